// Messages that NotificationService's operations send to the instance for one another, as
// on the platform, so that an overriding or replaced method takes part.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "NotificationService.h"

namespace pushwren::messages {

bool isCleverTapPushNotification(NotificationService* service, NSDictionary* payload);
void handlePushImpressions(NotificationService* service, NSDictionary* payload);
void loadAttachment(NotificationService* service, std::string_view urlString, NSString* mediaType,
                    AttachmentCompletion completion);
std::string fileExtensionForMediaType(NotificationService* service, NSString* mediaType,
                                      const std::optional<std::string>& mimeType);
std::optional<std::string> removePrefix(NotificationService* service,
                                        std::optional<std::string_view> text);

}  // namespace pushwren::messages
