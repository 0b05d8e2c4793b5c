#include "foundation/NSLog.h"

#include <fmt/format.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <mutex>

#include "AtomicFile.h"
#include "foundation/LogCapture.h"

struct LogCaptureAccess {
    static void add(LogCapture& capture, std::string whole, std::size_t textStart) {
        capture.lines_.push_back({std::move(whole), textStart});
    }
    static const std::vector<LogCapture::Line>& lines(const LogCapture& capture) {
        return capture.lines_;
    }
};

namespace {

// Serialises the writes to stderr and guards the list of captures and their lines.
std::mutex& logMutex() {
    static std::mutex* mutex = new std::mutex;  // outlives threads that log during exit
    return *mutex;
}

std::vector<LogCapture*>& activeCaptures() {
    static auto* captures = new std::vector<LogCapture*>;
    return *captures;
}

std::string linePrefix();

}  // namespace

namespace foundation::internal {

void writeLogLine(std::string_view format, std::span<const std::string> arguments) {
    std::string line = linePrefix();
    const std::size_t textStart = line.size();
    auto argument = arguments.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            ++i;
            if (format[i] == '@')
                line += *argument++;
            else
                line += '%';
        } else {
            line += format[i];
        }
    }
    line += '\n';

    // One write for the whole line where the descriptor takes it; the lock keeps the rest of
    // a long line ahead of other lines of this process. A closed or failing stderr drops it.
    std::lock_guard lock(logMutex());
    foundation::internal::writeFully(STDERR_FILENO, line);
    line.pop_back();
    for (LogCapture* capture : activeCaptures()) LogCaptureAccess::add(*capture, line, textStart);
}

}  // namespace foundation::internal

LogCapture::LogCapture() {
    std::lock_guard lock(logMutex());
    activeCaptures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(logMutex());
    std::erase(activeCaptures(), this);
}

std::vector<std::string> LogCapture::texts() const {
    std::lock_guard lock(logMutex());
    std::vector<std::string> texts;
    for (const Line& line : lines_) texts.push_back(line.whole.substr(line.textStart));
    return texts;
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(logMutex());
    std::vector<std::string> lines;
    for (const Line& line : lines_) lines.push_back(line.whole);
    return lines;
}

namespace {

// "2024-05-01 12:34:56.789 name[pid:tid] "
std::string linePrefix() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    return fmt::format("{}.{:03} {}[{}:{}] ", stamp, milliseconds, program_invocation_short_name,
                       ::getpid(), ::gettid());
}

}  // namespace
