// The state of one queue, shared by its handles, its thread and the main run loop.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

#include "runtime/Block.h"

namespace foundation::internal {

struct QueueCore {
    explicit QueueCore(std::string label) : label(std::move(label)) {}

    const std::string label;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Block<void()>> work;  // guarded by mutex
    bool stopping = false;           // guarded by mutex; serial queues only
};

QueueCore& mainQueueCore();

}  // namespace foundation::internal
