/*
 * Runs blocks in order on serial queues, each with a thread of its own, and gives access to the
 * main queue. Handles share a SerialQueueOwner, while the QueueCore with the pending work is
 * shared between owner and thread. async adds a block under the core's mutex and wakes the thread,
 * which takes one block at a time. When the last handle goes, the owner asks the thread to stop,
 * and it does so once the queue is empty.
 */
#include "foundation/DispatchQueue.h"

#include <pthread.h>
#include <unistd.h>

#include <thread>

#include "QueueCore.h"

namespace foundation::internal {

// Owns a serial queue's thread: the last handle's release stops it.
class SerialQueueOwner {
  public:
    explicit SerialQueueOwner(std::string label)
        : core_(std::make_shared<QueueCore>(std::move(label))), thread_(serve, core_) {}
    SerialQueueOwner(const SerialQueueOwner&) = delete;
    SerialQueueOwner& operator=(const SerialQueueOwner&) = delete;
    ~SerialQueueOwner();

    QueueCore* core() const { return core_.get(); }

  private:
    static void serve(std::shared_ptr<QueueCore> core);

    // Declared before thread_ because members are initialized in this order and the thread starts
    // with a copy of it.
    std::shared_ptr<QueueCore> core_;  // the thread holds a reference of its own
    std::thread thread_;
};

namespace {
thread_local const QueueCore* currentQueue = nullptr;
}  // namespace

SerialQueueOwner::~SerialQueueOwner() {
    {
        // Setting the flag under the mutex keeps it from slipping between the thread's test and
        // its wait, which would lose the wakeup.
        std::lock_guard lock(core_->mutex);
        core_->stopping = true;
    }
    core_->wake.notify_one();
    // A block may release the last handle on the queue's own thread, which cannot join itself. Any
    // other thread waits here until the queued work has run.
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    else
        thread_.join();
}

void SerialQueueOwner::serve(std::shared_ptr<QueueCore> core) {
    // Linux allows 16 bytes for a thread name, including the ending zero.
    pthread_setname_np(pthread_self(), core->label.substr(0, 15).c_str());
    currentQueue = core.get();
    std::unique_lock lock(core->mutex);
    while (true) {
        core->wake.wait(lock, [&] { return !core->work.empty() || core->stopping; });
        // Tests the work and not the flag, so blocks queued before the stop still run.
        if (core->work.empty()) return;
        Block<void()> work = std::move(core->work.front());
        core->work.pop_front();
        // Unlocked while the block runs and is destroyed, since either may call async or end the
        // owner, and both take this mutex.
        lock.unlock();
        work();
        work = {};  // may release the last handle; that only detaches this thread
        lock.lock();
    }
}

QueueCore& mainQueueCore() {
    static auto* core = new QueueCore("main");  // work may arrive during exit
    return *core;
}

}  // namespace foundation::internal

using foundation::internal::QueueCore;
using foundation::internal::SerialQueueOwner;

DispatchQueue::DispatchQueue(std::shared_ptr<SerialQueueOwner> owner, QueueCore* core)
    : owner_(std::move(owner)), core_(core) {}

DispatchQueue DispatchQueue::main() {
    return DispatchQueue(nullptr, &foundation::internal::mainQueueCore());
}

DispatchQueue DispatchQueue::serial(std::string label) {
    auto owner = std::make_shared<SerialQueueOwner>(std::move(label));
    // Fetched before the move below leaves owner null.
    QueueCore* core = owner->core();
    return DispatchQueue(std::move(owner), core);
}

void DispatchQueue::async(Block<void()> work) const {
    if (!work) return;  // does nothing; kept off the queue so an empty item means none
    {
        std::lock_guard lock(core_->mutex);
        core_->work.push_back(std::move(work));
    }
    core_->wake.notify_one();
}

// The main queue has no owner and is recognized by its thread; a serial queue by the pointer that
// serve stored for its thread.
bool DispatchQueue::isCurrent() const {
    if (owner_ == nullptr) return isMainThread();
    return foundation::internal::currentQueue == core_;
}

bool isMainThread() {
    // On Linux the main thread's ID equals the process ID. The answer is kept per thread, saving
    // the system calls later.
    thread_local const bool main = ::gettid() == ::getpid();
    return main;
}
