/*
 * Defines the base class of service extensions, whose default is to hand the request's content
 * back unchanged and at once. A subclass replaces this by registering its own functions under the
 * same two selectors.
 */
#include "usernotifications/UNNotificationServiceExtension.h"

#include "runtime/ClassBuilder.h"

namespace {

void didReceiveNotificationRequest(id, SEL, UNNotificationRequest* request,
                                   UNNotificationContentHandler handler) {
    handler(request != nullptr ? request->content() : nullptr);
}

// Nothing is left to do at expiry, as the default above calls the handler before it returns.
void serviceExtensionTimeWillExpire(id, SEL) {}

}  // namespace

Class UNNotificationServiceExtension::runtimeClass() {
    static const Class cls =
        ClassBuilder("UNNotificationServiceExtension", NSObjectClass())
            .instances<UNNotificationServiceExtension>()
            .instanceMethod(kDidReceiveNotificationRequestSelector, &didReceiveNotificationRequest)
            .instanceMethod(kServiceExtensionTimeWillExpireSelector,
                            &serviceExtensionTimeWillExpire)
            .build();
    return cls;
}
