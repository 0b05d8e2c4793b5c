// The content extension's run: the principal view controller is handed the notification,
// and what it then shows comes out.
#include "ExtensionRun.h"
#include "foundation/NSDictionary.h"
#include "foundation/RunLoop.h"
#include "uikit/UIViewController.h"
#include "usernotifications/UNNotificationContentExtension.h"

namespace usernotifications::internal {

int runContentExtension(const ExtensionRun& run) {
    Strong<UIViewController> controller = newObject<UIViewController>(run.principalClass);
    controller->loadViewIfNeeded();
    static const SEL didReceive = sel_registerName(kDidReceiveNotificationSelector);
    static const SEL displayedContent = sel_registerName(kDisplayedContentSelector);
    auto notification = UNNotification::make(run.request, std::chrono::system_clock::now());
    msgSend<void, UNNotification*>(controller.get(), didReceive, notification.get());
    RunLoop::runMainUntilIdle(run.timeLimit);

    PropertyValue::Dictionary shown;
    if (class_respondsToSelector(run.principalClass, displayedContent)) {
        id answer = msgSend<id>(controller.get(), displayedContent);
        if (answer != nullptr && isSubclass(object_getClass(answer), NSDictionary::runtimeClass()))
            shown = objc_cast<NSDictionary>(answer)->entries();
        else if (answer != nullptr)
            reportError(run.errors, "\"displayedContent\" answered no dictionary");
    }
    return writeJSONLine(shown, run);
}
}  // namespace usernotifications::internal
