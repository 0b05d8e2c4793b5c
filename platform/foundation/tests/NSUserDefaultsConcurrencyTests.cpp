#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "foundation/NSUserDefaults.h"
#include "foundation/testing/ScopedDeviceDirectory.h"

namespace {

// Writers of one domain each read, change and write the whole file; the lock keeps any of
// them from writing over another's change.
TEST(NSUserDefaultsConcurrencyTest, ConcurrentWritersLoseNoKey) {
    ScopedDeviceDirectory device;
    constexpr int kThreads = 8;
    constexpr int kKeysEach = 20;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            Strong<NSUserDefaults> defaults =
                NSUserDefaults::initWithSuiteName("group.com.example.shared");
            for (int k = 0; k < kKeysEach; ++k)
                defaults->setObject(k, "key-" + std::to_string(t) + "-" + std::to_string(k));
        });
    for (std::thread& writer : writers) writer.join();
    EXPECT_EQ(NSUserDefaults::initWithSuiteName("group.com.example.shared")
                  ->dictionaryRepresentation()
                  .size(),
              static_cast<std::size_t>(kThreads * kKeysEach));
}

}  // namespace
