// The notification store's side of a hand-back: each attachment's file moves into the
// request's folder of the store (device::notificationStore()).
#pragma once

#include <string>

#include "runtime/Strong.h"
#include "usernotifications/UNNotificationContent.h"

namespace usernotifications::internal {

// A copy of the content whose attachments name their files in the store. The files are
// moved, or copied and then removed where a move cannot be made (across file systems). An
// attachment whose file cannot be stored, or is no longer accepted as an attachment (it has
// changed since), is left out, with a line in the console log. `requestIdentifier` must be
// a valid file name.
Strong<UNNotificationContent> storeAttachments(const UNNotificationContent& content,
                                               const std::string& requestIdentifier);

}  // namespace usernotifications::internal
