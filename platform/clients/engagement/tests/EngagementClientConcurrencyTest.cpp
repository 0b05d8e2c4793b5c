// Changes to one account from several threads at once: none is lost.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "EngagementTesting.h"

namespace {

// Each thread has a client of its own, so the threads meet only in the state file and its lock.
TEST(EngagementClientConcurrencyTest, ConcurrentRecordsAreAllKept) {
    EntitledDevice device;
    constexpr int kThreads = 6;
    constexpr int kRecords = 15;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            Strong<EngagementClient> client = customInstance("DEV");
            for (int i = 0; i < kRecords; ++i) {
                // The numbers never overlap: thread 0 records 0 to 14, thread 5 records 75 to 89.
                // A set of 90 therefore means that no record was lost.
                client->recordNotificationViewed({{"W$n", t * kRecords + i}});
                if (i == 0) client->logIn({{"Identity", t}}, "T" + std::to_string(t));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();

    std::set<std::int64_t> recorded;
    int logIns = 0;
    for (const PropertyValue& event : EntitledDevice::events("ACC-1")) {
        if (*event.find("Type") == PropertyValue("logIn")) {
            ++logIns;
            continue;
        }
        recorded.insert(*event.find("Payload")->find("W$n")->as<std::int64_t>());
    }
    // The 6 log-ins and 90 records must fit within kMaximumQueuedEvents, or the oldest would be
    // dropped and these counts fall short.
    EXPECT_EQ(logIns, kThreads);
    EXPECT_EQ(recorded.size(), static_cast<std::size_t>(kThreads * kRecords));
}

}  // namespace
