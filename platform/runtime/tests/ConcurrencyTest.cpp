#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "TestClasses.h"
#include "runtime/Strong.h"

namespace {

// Sends run on several threads while another thread replaces and adds methods; every send
// sees one of the implementations, never a torn state.
TEST(RuntimeConcurrency, SendsWhileMethodsChange) {
    const SEL value = sel_registerName("value");
    Class base = ClassBuilder(uniqueClassName("Racing"), NSObjectClass())
                     .instanceMethod("value", &answer<1>)
                     .build();
    auto object = newObject(base);
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};

    std::vector<std::thread> senders;
    for (int i = 0; i < 4; ++i) {
        senders.emplace_back([&] {
            while (!done.load()) {
                int answer = msgSend<int>(object.get(), value);
                if (answer != 1 && answer != 2) ++bad;
            }
        });
    }
    Method method = class_getInstanceMethod(base, value);
    for (int i = 0; i < 2000; ++i) {
        method_setImplementation(method, reinterpret_cast<IMP>(i % 2 ? &answer<1> : &answer<2>));
        class_addMethod(base, sel_registerName("extra" + std::to_string(i)),
                        reinterpret_cast<IMP>(&answer<1>), "i16@0:8");
    }
    done = true;
    for (auto& sender : senders) sender.join();
    EXPECT_EQ(bad.load(), 0);
}

TEST(RuntimeConcurrency, RetainAndReleaseFromManyThreads) {
    static std::atomic<int> freed{0};
    struct Tracked : NSObject {
        ~Tracked() override { ++freed; }
    };
    Class cls =
        ClassBuilder(uniqueClassName("Tracked"), NSObjectClass()).instances<Tracked>().build();
    Strong<NSObject> shared = newObject(cls);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([copy = shared]() mutable {
            for (int n = 0; n < 10000; ++n) Strong<NSObject> local = copy;
        });
    for (auto& thread : threads) thread.join();
    shared = nullptr;
    EXPECT_EQ(freed.load(), 1);
}

}  // namespace
