// TestNotificationViewController ("NotificationTests.TestNotificationViewController"): a
// content extension's controller that shows the notification's title and body, whether its
// view was loaded first, and a mark set by work it posts to the main queue.
#include "foundation/DispatchQueue.h"
#include "foundation/NSDictionary.h"
#include "runtime/ClassBuilder.h"
#include "uikit/UIViewController.h"
#include "usernotifications/UNNotificationContentExtension.h"
#include "usernotifications/UNNotificationRequest.h"

namespace {

class TestNotificationViewController : public UIViewController {
  public:
    // Filled on receipt, with one more member added later from the main queue.
    PropertyValue::Dictionary shown;
    // Keeps the returned dictionary alive, as displayedContent gives out only a raw pointer.
    Strong<NSDictionary> answer;
};

// Whether the view is loaded is read at this moment, so it records if loading came before the
// notification.
void didReceiveNotification(id self, SEL, UNNotification* notification) {
    auto& controller = *objc_cast<TestNotificationViewController>(self);
    UNNotificationContent* content = notification->request()->content();
    controller.shown = {{"title", content->title()},
                        {"body", content->body()},
                        {"viewLoadedFirst", controller.isViewLoaded()}};
    auto retained = Strong<TestNotificationViewController>::retain(&controller);
    // Posted, not run here: the mark appears only if the main queue is run afterwards. The
    // captured reference keeps the controller alive until then.
    DispatchQueue::main().async(
        [retained] { retained->shown.insert_or_assign("mainQueueRan", true); });
}

// Makes a dictionary from what is there at the time of the call. Asked before the main queue has
// run, it would lack "mainQueueRan". A second call replaces the first answer.
NSDictionary* displayedContent(id self, SEL) {
    auto& controller = *objc_cast<TestNotificationViewController>(self);
    controller.answer = NSDictionary::make(controller.shown);
    return controller.answer.get();
}

// Registers the controller during static initialisation, so a bundle can name it without other
// code referring to it.
[[maybe_unused]] const Class kTestNotificationViewController =
    ClassBuilder("TestNotificationViewController", UIViewController::runtimeClass(),
                 "NotificationTests")
        .instances<TestNotificationViewController>()
        .instanceMethod(kDidReceiveNotificationSelector, &didReceiveNotification)
        .instanceMethod(kDisplayedContentSelector, &displayedContent)
        .build();

}  // namespace
