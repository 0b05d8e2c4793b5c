// The JSON form of a notification content, in which the extension main hands the shown
// content to the system (usernotifications/NSExtensionMain.h). Every member is present:
//
//   {"title": "…", "subtitle": "…", "body": "…", "badge": 3 or null, "sound": "default" or null,
//    "categoryIdentifier": "…", "threadIdentifier": "…", "userInfo": {…} or null,
//    "attachments": [{"identifier": "…", "path": "/…", "type": "image/jpeg"}, …]}
#pragma once

#include "foundation/PropertyValue.h"
#include "runtime/Strong.h"
#include "usernotifications/UNNotificationContent.h"

PropertyValue notificationContentToJSONValue(const UNNotificationContent& content);

// The content that such a value describes. Attachments are made anew from their files, so
// a file that is gone or no longer accepted leaves its attachment out. Throws
// std::invalid_argument, naming the member, for a value not of this form.
Strong<UNNotificationContent> notificationContentFromJSONValue(const PropertyValue& value);
