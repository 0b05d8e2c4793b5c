#include "foundation/RunLoop.h"

#include <stdexcept>

#include "QueueCore.h"
#include "foundation/DispatchQueue.h"

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the next item until the deadline; none when the deadline passes first, or at
// once when `wait` is false and the queue is empty.
Block<void()> nextItem(std::optional<Clock::time_point> deadline, bool wait);
void requireMainThread();

}  // namespace

bool RunLoop::runMainUntil(const std::function<bool()>& condition, std::optional<Duration> limit) {
    requireMainThread();
    std::optional<Clock::time_point> deadline;
    if (limit) deadline = Clock::now() + *limit;
    while (!condition()) {
        Block<void()> work = nextItem(deadline, true);
        if (!work) return condition();
        work();
    }
    return true;
}

bool RunLoop::runMainUntilIdle(std::optional<Duration> limit) {
    requireMainThread();
    std::optional<Clock::time_point> deadline;
    if (limit) deadline = Clock::now() + *limit;
    while (!deadline || Clock::now() < *deadline) {
        Block<void()> work = nextItem(deadline, false);
        if (!work) return true;
        work();
    }
    std::lock_guard lock(foundation::internal::mainQueueCore().mutex);
    return foundation::internal::mainQueueCore().work.empty();
}

namespace {

Block<void()> nextItem(std::optional<Clock::time_point> deadline, bool wait) {
    auto& core = foundation::internal::mainQueueCore();
    std::unique_lock lock(core.mutex);
    auto ready = [&] { return !core.work.empty(); };
    if (wait) {
        if (!deadline)
            core.wake.wait(lock, ready);
        else if (!core.wake.wait_until(lock, *deadline, ready))
            return {};
    } else if (!ready()) {
        return {};
    }
    Block<void()> work = std::move(core.work.front());
    core.work.pop_front();
    return work;
}

void requireMainThread() {
    if (!isMainThread()) throw std::logic_error("the main run loop runs only on the main thread");
}

}  // namespace
