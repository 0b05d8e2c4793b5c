// UNNotificationServiceExtension: the principal class of a notification service extension,
// which may change a remote notification's content before it is shown.
//
// An extension subclasses it in the runtime (ClassBuilder, with C++ instances deriving from
// this class), registers the subclass when its image loads (a static initializer), names it
// under "NSExtension" in its Info.plist (see usernotifications/NSExtensionMain.h), and
// overrides the two methods that the system sends, with exactly these signatures:
//
//   "didReceiveNotificationRequest:withContentHandler:"
//       void (id self, SEL, UNNotificationRequest* request, UNNotificationContentHandler handler)
//     Sent once, on the main thread. The extension hands back the content to show by calling
//     the handler, from any thread, now or later. Only the first call counts: the system
//     takes a copy of the content at that moment and moves its attachments' files into the
//     notification store before the handler returns; later calls do nothing. Handing back
//     null shows the request's own content.
//
//   "serviceExtensionTimeWillExpire"  void (id self, SEL)
//     Sent on the main thread when the time limit passes before a hand-back. The extension
//     should hand back its best attempt at once; after a short grace period the system
//     shows the request's own content.
//
// The base implementations hand back the request's content unchanged, and do nothing.
#pragma once

#include "runtime/Block.h"
#include "runtime/Strong.h"
#include "usernotifications/UNNotificationContent.h"
#include "usernotifications/UNNotificationRequest.h"

using UNNotificationContentHandler = Block<void(UNNotificationContent* content)>;

inline constexpr const char* kDidReceiveNotificationRequestSelector =
    "didReceiveNotificationRequest:withContentHandler:";
inline constexpr const char* kServiceExtensionTimeWillExpireSelector =
    "serviceExtensionTimeWillExpire";

class UNNotificationServiceExtension : public NSObject {
  public:
    static Class runtimeClass();
};
