// DispatchQueue: a queue that runs work in the order it was added, one item at a time.
//
// - DispatchQueue::main() is served by the main thread (the process's first thread) while
//   it runs the main run loop (foundation/RunLoop.h); its work runs only there.
// - DispatchQueue::serial(label) makes a queue with a thread of its own. When the last copy
//   of the handle goes away, the work still queued runs to its end and the thread stops; it
//   is joined, or, when the last copy goes away inside the queue's own work, detached to
//   finish by itself.
//
// Handles are cheap to copy and may be used from any thread. Work must not throw: an
// exception that escapes it ends the process, as on the platform.
//
// Once-only initialisation needs no queue: a function-local static (or std::call_once) is
// made exactly once, by whichever thread comes first, and the others wait for it.
#pragma once

#include <memory>
#include <string>

#include "runtime/Block.h"

namespace foundation::internal {
struct QueueCore;
class SerialQueueOwner;
}  // namespace foundation::internal

class DispatchQueue {
  public:
    static DispatchQueue main();
    static DispatchQueue serial(std::string label);

    // Adds the work at the end of the queue and returns at once. An empty block is dropped.
    void async(Block<void()> work) const;
    // True when the caller runs on this queue: for the main queue, on the main thread; for
    // a serial queue, inside one of its work items.
    bool isCurrent() const;

    friend bool operator==(const DispatchQueue& a, const DispatchQueue& b) {
        return a.core_ == b.core_;
    }

  private:
    DispatchQueue(std::shared_ptr<foundation::internal::SerialQueueOwner> owner,
                  foundation::internal::QueueCore* core);

    std::shared_ptr<foundation::internal::SerialQueueOwner> owner_;  // none for the main queue
    foundation::internal::QueueCore* core_;
};

// True on the process's first thread.
bool isMainThread();
