// The service extension's run: the request goes in, the first content handed back comes
// out, within the time limit.
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "AttachmentStore.h"
#include "ExtensionRun.h"
#include "foundation/DispatchQueue.h"
#include "foundation/RunLoop.h"
#include "usernotifications/NSExtensionMain.h"
#include "usernotifications/NotificationContentJSON.h"
#include "usernotifications/UNNotificationServiceExtension.h"

namespace usernotifications::internal {
namespace {

using Clock = std::chrono::steady_clock;

// How long after the grace period the watchdog waits for a main thread that the extension
// holds.
constexpr auto kWatchdogMargin = std::chrono::seconds(1);

// The hand-back of one request, shared by the content handler (any thread), the main thread
// and the watchdog. The lock makes "first hand-back wins" and "ended" one step each.
class HandBack {
  public:
    explicit HandBack(Strong<UNNotificationRequest> request) : request_(std::move(request)) {}

    // The content handler: the first call before the end stores the attachments and keeps
    // the content; every other call does nothing.
    void handBack(UNNotificationContent* content);
    // Runs the main queue until a hand-back or the deadline; true when one came.
    bool waitOnMain(Clock::time_point deadline);
    // Waits, on any thread, for the end or the deadline; true when the end came.
    bool waitForEnd(Clock::time_point deadline);
    // Ends the request and answers the content to show: the one handed back, else the
    // request's own. Null when the request had ended already.
    Strong<UNNotificationContent> end();

  private:
    const Strong<UNNotificationRequest> request_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Strong<UNNotificationContent> handedBack_;  // guarded by mutex_
    bool ended_ = false;                        // guarded by mutex_
};

}  // namespace

int runServiceExtension(const ExtensionRun& run) {
    if (!run.request->isMutableContent()) {
        reportError(run.errors, "the payload's \"mutable-content\" is not 1: shown as it came");
        return writeJSONLine(notificationContentToJSONValue(*run.request->content()), run);
    }
    auto handBack = std::make_shared<HandBack>(run.request);
    const Clock::time_point deadline = Clock::now() + run.timeLimit;
    const Clock::time_point graceEnd = deadline + kExpiryGracePeriod;
    std::thread watchdog([handBack, &run, graceEnd] {
        if (handBack->waitForEnd(graceEnd + kWatchdogMargin)) return;
        Strong<UNNotificationContent> shown = handBack->end();
        if (!shown) return;
        reportError(run.errors, "the extension held the main thread past its time");
        std::_Exit(writeJSONLine(notificationContentToJSONValue(*shown), run));
    });

    Strong<NSObject> extension = newObject(run.principalClass);
    static const SEL didReceive = sel_registerName(kDidReceiveNotificationRequestSelector);
    static const SEL willExpire = sel_registerName(kServiceExtensionTimeWillExpireSelector);
    UNNotificationContentHandler handler = [handBack](UNNotificationContent* content) {
        handBack->handBack(content);
    };
    msgSend<void, UNNotificationRequest*, UNNotificationContentHandler>(extension.get(), didReceive,
                                                                        run.request.get(), handler);
    if (!handBack->waitOnMain(deadline)) {
        msgSend<void>(extension.get(), willExpire);
        handBack->waitOnMain(graceEnd);
    }
    Strong<UNNotificationContent> shown = handBack->end();
    watchdog.join();  // when it ended the request first, it also ends the process
    return writeJSONLine(notificationContentToJSONValue(*shown), run);
}

namespace {

void HandBack::handBack(UNNotificationContent* content) {
    {
        std::lock_guard lock(mutex_);
        if (ended_ || handedBack_) return;
        handedBack_ = storeAttachments(content != nullptr ? *content : *request_->content(),
                                       request_->identifier());
    }
    changed_.notify_all();
    DispatchQueue::main().async([] {});  // wakes the main run loop to test for the hand-back
}

bool HandBack::waitOnMain(Clock::time_point deadline) {
    auto handedBack = [this] {
        std::lock_guard lock(mutex_);
        return static_cast<bool>(handedBack_);
    };
    Clock::time_point now = Clock::now();
    if (now >= deadline) return handedBack();
    return RunLoop::runMainUntil(handedBack, deadline - now);
}

bool HandBack::waitForEnd(Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return changed_.wait_until(lock, deadline, [this] { return ended_; });
}

Strong<UNNotificationContent> HandBack::end() {
    Strong<UNNotificationContent> shown;
    {
        std::lock_guard lock(mutex_);
        if (ended_) return nullptr;
        ended_ = true;
        shown =
            handedBack_ ? handedBack_ : Strong<UNNotificationContent>::retain(request_->content());
    }
    changed_.notify_all();
    return shown;
}

}  // namespace
}  // namespace usernotifications::internal
