/*
 * Builds the controller's runtime class once, on the first call of runtimeClass(), and makes that
 * call during static initialization.
 */
#include "NotificationViewController.h"

#include "runtime/ClassBuilder.h"

namespace {

void passViewDidLoadToSuper(id self, SEL selector) {
    // Names this class instead of asking self for its class, so the search starts above this class
    // whatever the receiver is.
    msgSendSuper<void>(NotificationViewController::runtimeClass(), self, selector);
}

[[maybe_unused]] const Class kRegistered = NotificationViewController::runtimeClass();

}  // namespace

Class NotificationViewController::runtimeClass() {
    static const Class cls =
        ClassBuilder("NotificationViewController", RichPushContentViewController::runtimeClass(),
                     "PushwrenContent")
            .instances<NotificationViewController>()
            .instanceMethod("viewDidLoad", &passViewDidLoadToSuper)
            .build();
    return cls;
}
