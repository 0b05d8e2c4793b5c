#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/LogCapture.h"
#include "foundation/NSLog.h"
#include "foundation/testing/ScopedDeviceDirectory.h"

namespace {

// Sends stderr to a file for the object's life.
class ScopedStderrFile {
  public:
    explicit ScopedStderrFile(const std::string& path)
        : saved_(::dup(STDERR_FILENO)),
          file_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)) {
        ::dup2(file_, STDERR_FILENO);
    }
    ~ScopedStderrFile() {
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        ::close(file_);
    }

  private:
    int saved_;
    int file_;
};

// Long lines, so that a line split into several writes would show.
TEST(LogConcurrencyTest, LinesOfConcurrentThreadsNeverInterleave) {
    constexpr int kThreads = 8;
    constexpr int kLinesPerThread = 200;
    constexpr std::size_t kLength = 5000;
    ScopedDeviceDirectory scratch;
    const std::string path = (scratch.path() / "stderr.txt").string();
    LogCapture capture;
    {
        ScopedStderrFile redirect(path);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t] {
                const std::string text(kLength, static_cast<char>('a' + t));
                for (int i = 0; i < kLinesPerThread; ++i) NSLog("%@", text);
            });
        }
        for (std::thread& thread : threads) thread.join();
    }

    auto wellFormed = [&](const std::string& text) {
        return text.size() == kLength && text.find_first_not_of(text[0]) == std::string::npos;
    };
    const std::vector<std::string> texts = capture.texts();
    ASSERT_EQ(texts.size(), std::size_t{kThreads * kLinesPerThread});
    for (const std::string& text : texts) ASSERT_TRUE(wellFormed(text));

    std::ifstream written(path);
    std::string line;
    std::size_t count = 0;
    while (std::getline(written, line)) {
        ++count;
        const std::size_t textStart = line.find("] ");
        ASSERT_NE(textStart, std::string::npos);
        ASSERT_TRUE(wellFormed(line.substr(textStart + 2))) << "line " << count;
    }
    EXPECT_EQ(count, texts.size());
}

}  // namespace
