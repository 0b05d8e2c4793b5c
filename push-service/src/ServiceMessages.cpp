/*
 * Turns plain C++ calls into runtime messages to the instance, wrapping texts as NSString objects
 * on the way out and unwrapping the answers on the way back. Each function registers its selector
 * once, in a local static, and names the method's signature in the template arguments of msgSend.
 * Those types must match the method behind the selector, since a selector is only a name.
 */
#include "ServiceMessages.h"

#include "runtime/MessageSend.h"

namespace pushwren::messages {
namespace {

Strong<NSString> textObject(std::optional<std::string_view> text) {
    return text ? NSString::make(*text) : nullptr;
}

}  // namespace

bool isCleverTapPushNotification(NotificationService* service, NSDictionary* payload) {
    static const SEL selector = sel_registerName("isCleverTapPushNotification:");
    return msgSend<bool, NSDictionary*>(service, selector, payload);
}

void handlePushImpressions(NotificationService* service, NSDictionary* payload) {
    static const SEL selector = sel_registerName("handlePushImpressions:");
    msgSend<void, NSDictionary*>(service, selector, payload);
}

void loadAttachment(NotificationService* service, std::string_view urlString, NSString* mediaType,
                    AttachmentCompletion completion) {
    static const SEL selector =
        sel_registerName("loadAttachmentForUrlString:withType:completionHandler:");
    // The temporary NSString lives until the end of this full expression, so it covers the whole
    // send.
    msgSend<void, NSString*, NSString*, AttachmentCompletion>(
        service, selector, NSString::make(urlString).get(), mediaType, std::move(completion));
}

std::string fileExtensionForMediaType(NotificationService* service, NSString* mediaType,
                                      const std::optional<std::string>& mimeType) {
    static const SEL selector = sel_registerName("fileExtensionForMediaType:mimeType:");
    // The answer arrives as a reference the caller owns; adopting it takes that one over without
    // adding another. Null becomes the empty text here, whereas removePrefix keeps it as none.
    auto extension = Strong<NSString>::adopt(msgSend<NSString*, NSString*, NSString*>(
        service, selector, mediaType, textObject(mimeType).get()));
    return extension ? extension->utf8() : std::string();
}

std::optional<std::string> removePrefix(NotificationService* service,
                                        std::optional<std::string_view> text) {
    static const SEL selector = sel_registerName("removePrefix:");
    auto result = Strong<NSString>::adopt(
        msgSend<NSString*, NSString*>(service, selector, textObject(text).get()));
    if (!result) return std::nullopt;
    return result->utf8();
}

}  // namespace pushwren::messages
