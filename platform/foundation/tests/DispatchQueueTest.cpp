#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/DispatchQueue.h"
#include "foundation/RunLoop.h"

namespace {

using namespace std::chrono_literals;
constexpr auto kBound = 30s;  // generous: only a hang reaches it

TEST(DispatchQueueTest, SerialQueueRunsWorkInOrderOnItsOwnThread) {
    DispatchQueue queue = DispatchQueue::serial("test.order");
    DispatchQueue other = DispatchQueue::serial("test.other");
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    bool onQueue = true, onOther = false, onMain = false;
    for (int i = 0; i < 500; ++i) {
        queue.async([&, i] {
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
            onQueue = onQueue && queue.isCurrent();
            onOther = onOther || other.isCurrent();
            onMain = onMain || DispatchQueue::main().isCurrent();
        });
    }
    std::promise<void> done;
    queue.async([&] { done.set_value(); });
    ASSERT_EQ(done.get_future().wait_for(kBound), std::future_status::ready);

    ASSERT_EQ(order.size(), 500u);
    for (int i = 0; i < 500; ++i) ASSERT_EQ(order[i], i);
    EXPECT_NE(threads.front(), std::this_thread::get_id());
    for (std::thread::id thread : threads) ASSERT_EQ(thread, threads.front());
    EXPECT_TRUE(onQueue);
    EXPECT_FALSE(onOther);
    EXPECT_FALSE(onMain);
    EXPECT_FALSE(queue.isCurrent());
}

TEST(DispatchQueueTest, ReleasingTheLastHandleRunsTheQueuedWorkThenStops) {
    std::atomic<int> ran{0};
    {
        DispatchQueue queue = DispatchQueue::serial("test.drain");
        for (int i = 0; i < 100; ++i) queue.async([&] { ran.fetch_add(1); });
    }
    EXPECT_EQ(ran.load(), 100);
}

// A handle that the queue's own work holds last: its release happens on the queue's thread.
TEST(DispatchQueueTest, LastHandleReleasedByItsOwnWorkDoesNotHang) {
    struct Notifier {
        std::promise<void>* released;
        ~Notifier() { released->set_value(); }
    };
    struct LastHandle {
        LastHandle(std::promise<void>& released, DispatchQueue queue)
            : notifier{&released}, queue(std::move(queue)) {}
        Notifier notifier;  // destroyed after the queue
        DispatchQueue queue;
    };
    std::promise<void> gate, released;
    std::optional<DispatchQueue> queue = DispatchQueue::serial("test.self");
    auto last = std::make_shared<LastHandle>(released, *queue);
    queue->async([opened = gate.get_future().share()] { opened.wait(); });
    queue->async([last] {});
    last.reset();
    queue.reset();
    gate.set_value();  // only the queued work holds the queue now
    EXPECT_EQ(released.get_future().wait_for(kBound), std::future_status::ready);
}

TEST(DispatchQueueTest, MainRunLoopRunsMainWorkUntilTheConditionHolds) {
    DispatchQueue worker = DispatchQueue::serial("test.worker");
    bool done = false;
    bool ranOnMain = false;
    worker.async([&] {
        DispatchQueue::main().async([&] {
            ranOnMain = DispatchQueue::main().isCurrent() && isMainThread();
            done = true;
        });
    });
    EXPECT_TRUE(RunLoop::runMainUntil([&] { return done; }, kBound));
    EXPECT_TRUE(ranOnMain);
}

TEST(DispatchQueueTest, MainRunLoopGivesUpAtItsLimit) {
    EXPECT_FALSE(RunLoop::runMainUntil([] { return false; }, 20ms));
}

TEST(DispatchQueueTest, MainRunLoopRunsUntilNothingIsLeft) {
    std::vector<int> order;
    DispatchQueue::main().async([&] {
        order.push_back(1);
        DispatchQueue::main().async([&] { order.push_back(3); });
    });
    DispatchQueue::main().async([&] { order.push_back(2); });
    EXPECT_TRUE(RunLoop::runMainUntilIdle(kBound));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(DispatchQueueTest, MainRunLoopRefusesOtherThreads) {
    bool refused = false;
    std::thread([&] {
        try {
            RunLoop::runMainUntilIdle();
        } catch (const std::logic_error&) {
            refused = true;
        }
    }).join();
    EXPECT_TRUE(refused);
    EXPECT_TRUE(DispatchQueue::main().isCurrent());  // tests run on the main thread
}

}  // namespace
