// RunLoop: the main thread's run loop, which serves DispatchQueue::main().
//
// Both functions must be called on the main thread and throw std::logic_error elsewhere.
// Work that other threads hand to the main thread reaches it through
// DispatchQueue::main().async(...), which wakes the loop.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

class RunLoop {
  public:
    using Duration = std::chrono::steady_clock::duration;

    // Runs main-queue work until `condition` holds; the condition is tested before the first
    // item and after each one. Answers whether it held, false when `limit` passed first.
    // Without a limit it waits for work as long as the condition does not hold.
    static bool runMainUntil(const std::function<bool()>& condition,
                             std::optional<Duration> limit = std::nullopt);

    // Runs main-queue work, including work added meanwhile, until none is left or `limit`
    // has passed. Answers whether the queue was left empty.
    static bool runMainUntilIdle(std::optional<Duration> limit = std::nullopt);
};
