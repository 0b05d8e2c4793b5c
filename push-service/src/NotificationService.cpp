/*
 * Takes a push request, adjusts a mutable copy of its content and hands that back once, with the
 * downloaded media attached if it arrives in time. didReceiveNotificationRequest opens a Delivery
 * record, applies the thread identifier, deals with the impression, and then either starts the
 * download or hands back at once. The end of the download and the expiry of the time both lead to
 * handBack, where the record's mutex and flag let only the first one through. The functions in
 * faces adapt runtime calls, with their raw and possibly null pointers, to the C++ members.
 */
#include "NotificationService.h"

#include <mutex>
#include <utility>
#include <vector>

#include "ServiceMessages.h"
#include "foundation/NSLog.h"
#include "runtime/ClassBuilder.h"
#include "uikit/UIDevice.h"

namespace pushwren {

// One request's hand-back.
struct NotificationService::Delivery {
    std::mutex mutex;
    // Changed only by the system's thread, under mutex.
    UNNotificationContentHandler handler;
    // A download that ends adds its attachment to this object, under the mutex.
    Strong<UNMutableNotificationContent> content;
    bool handedBack = false;  // guarded by mutex
};

namespace {

NotificationService* self(id object) { return objc_cast<NotificationService>(object); }

const std::string* textUnder(const NSDictionary& payload, const std::string& key);
Strong<NSString> adoptedText(const std::optional<std::string>& text);

// The runtime's faces of the members.
namespace faces {

NSString* mediaUrlKey(id object, SEL) { return self(object)->mediaUrlKey(); }
void setMediaUrlKey(id object, SEL, NSString* key) {
    // The argument is a borrowed pointer, so it is retained before the member keeps it. The other
    // object setters do the same.
    self(object)->setMediaUrlKey(Strong<NSString>::retain(key));
}
NSString* mediaTypeKey(id object, SEL) { return self(object)->mediaTypeKey(); }
void setMediaTypeKey(id object, SEL, NSString* key) {
    self(object)->setMediaTypeKey(Strong<NSString>::retain(key));
}
UNNotificationContentHandler contentHandler(id object, SEL) {
    return self(object)->contentHandler();
}
void setContentHandler(id object, SEL, UNNotificationContentHandler handler) {
    self(object)->setContentHandler(std::move(handler));
}
UNMutableNotificationContent* bestAttemptContent(id object, SEL) {
    return self(object)->bestAttemptContent();
}
void setBestAttemptContent(id object, SEL, UNMutableNotificationContent* content) {
    self(object)->setBestAttemptContent(Strong<UNMutableNotificationContent>::retain(content));
}
void didReceiveNotificationRequest(id object, SEL, UNNotificationRequest* request,
                                   UNNotificationContentHandler handler) {
    self(object)->didReceiveNotificationRequest(request, std::move(handler));
}
void serviceExtensionTimeWillExpire(id object, SEL) {
    self(object)->serviceExtensionTimeWillExpire();
}
// A null media type becomes an empty string, which matches no known type, so the MIME type
// decides: null with "image/png" gives ".png". If that is null too, the result is just ".".
NSString* fileExtensionForMediaType(id object, SEL, NSString* mediaType, NSString* mimeType) {
    std::optional<std::string> mime;
    if (mimeType != nullptr) mime = mimeType->utf8();
    return NSString::make(self(object)->fileExtensionForMediaType(
                              mediaType != nullptr ? mediaType->utf8() : std::string(), mime))
        .release();
}
void loadAttachmentForUrlString(id object, SEL, NSString* urlString, NSString* mediaType,
                                AttachmentCompletion completion) {
    // The completion must run even when there is nothing to load, since the request's hand-back
    // depends on it.
    if (urlString == nullptr || mediaType == nullptr) {
        completion(nullptr);
        return;
    }
    self(object)->loadAttachment(urlString->utf8(), Strong<NSString>::retain(mediaType),
                                 std::move(completion));
}
bool isCleverTapPushNotification(id object, SEL, NSDictionary* payload) {
    // A null payload is answered with false without asking the member.
    return payload != nullptr && self(object)->isCleverTapPushNotification(payload->entries());
}
void handlePushImpressions(id object, SEL, NSDictionary* payload) {
    self(object)->handlePushImpressions(payload != nullptr ? payload->entries()
                                                           : PropertyValue::Dictionary{});
}
NSString* removePrefix(id object, SEL, NSString* text) {
    std::optional<std::string_view> given;
    if (text != nullptr) given = text->utf8();
    // Null and empty text stay distinct: null goes in as no value, and a result without a value
    // comes back as null.
    return adoptedText(self(object)->removePrefix(given)).release();
}

}  // namespace faces

// Registered when the extension's image loads, so that the extension main finds it by name.
[[maybe_unused]] const Class kRegisteredAtLoad = NotificationService::runtimeClass();

}  // namespace

Class NotificationService::runtimeClass() {
    // A function-local static, so the class is built once on the first call, whichever caller that
    // is; later calls return the same one. The initializer of kRegisteredAtLoad makes a call while
    // the image loads.
    static const Class cls =
        ClassBuilder("NotificationService", UNNotificationServiceExtension::runtimeClass())
            .instances<NotificationService>()
            .instanceMethod("mediaUrlKey", &faces::mediaUrlKey)
            .instanceMethod("setMediaUrlKey:", &faces::setMediaUrlKey)
            .instanceMethod("mediaTypeKey", &faces::mediaTypeKey)
            .instanceMethod("setMediaTypeKey:", &faces::setMediaTypeKey)
            .instanceMethod("contentHandler", &faces::contentHandler)
            .instanceMethod("setContentHandler:", &faces::setContentHandler)
            .instanceMethod("bestAttemptContent", &faces::bestAttemptContent)
            .instanceMethod("setBestAttemptContent:", &faces::setBestAttemptContent)
            .instanceMethod(kDidReceiveNotificationRequestSelector,
                            &faces::didReceiveNotificationRequest)
            .instanceMethod(kServiceExtensionTimeWillExpireSelector,
                            &faces::serviceExtensionTimeWillExpire)
            .instanceMethod("fileExtensionForMediaType:mimeType:",
                            &faces::fileExtensionForMediaType)
            .instanceMethod("loadAttachmentForUrlString:withType:completionHandler:",
                            &faces::loadAttachmentForUrlString)
            .instanceMethod("isCleverTapPushNotification:", &faces::isCleverTapPushNotification)
            .instanceMethod("handlePushImpressions:", &faces::handlePushImpressions)
            .instanceMethod("removePrefix:", &faces::removePrefix)
            .build();
    return cls;
}

// The getters take no lock: only the system's thread, which calls them, changes these two.
UNNotificationContentHandler NotificationService::contentHandler() const {
    return delivery_ ? delivery_->handler : UNNotificationContentHandler();
}

void NotificationService::setContentHandler(UNNotificationContentHandler handler) {
    // Creates a record when there is none, so the setters also work before a request arrives. The
    // next request replaces that record along with whatever was set in it.
    Delivery& current = delivery();
    std::lock_guard lock(current.mutex);
    current.handler = std::move(handler);
}

UNMutableNotificationContent* NotificationService::bestAttemptContent() const {
    return delivery_ ? delivery_->content.get() : nullptr;
}

void NotificationService::setBestAttemptContent(Strong<UNMutableNotificationContent> content) {
    Delivery& current = delivery();
    std::lock_guard lock(current.mutex);
    current.content = std::move(content);
}

void NotificationService::didReceiveNotificationRequest(UNNotificationRequest* request,
                                                        UNNotificationContentHandler handler) {
    UNNotificationContent* received = request != nullptr ? request->content() : nullptr;
    // A new record, so that a download still pending for an earlier request keeps its own.
    delivery_ = std::make_shared<Delivery>();
    delivery_->handler = std::move(handler);
    // A copy, so that the changes below do not reach the content the request itself holds.
    if (received != nullptr) delivery_->content = received->mutableCopy();
    // Until the download starts, only this thread knows the new record.
    UNMutableNotificationContent* content = delivery_->content.get();

    NSDictionary* payload = content != nullptr ? content->userInfo() : nullptr;
    // Covers a missing request as well as content without user information. The handler still gets
    // its one call, with whatever content there is.
    if (payload == nullptr) {
        handBack(*delivery_, nullptr);
        return;
    }
    // The comparison goes by number, not by character: "9.3" comes before "12.0", though as plain
    // text it would sort after it. Anything but ascending means 12.0 or later.
    if (compareNumeric(UIDevice::currentDevice().systemVersion(), "12.0") !=
        NSComparisonResult::NSOrderedAscending) {
        // Without a text under this key, the thread identifier from the payload stays as it was.
        if (const std::string* group = textUnder(*payload, kNotificationGroupKey))
            content->setThreadIdentifier(*group);
    }
    if (messages::isCleverTapPushNotification(this, payload)) {
        NSLog("[CleverTap] Recording push impression");
        messages::handlePushImpressions(this, payload);
    } else {
        NSLog("[CleverTap] Not recording push impression");
    }
    NSLog("[CleverTap]/notificationService: userInfo=%@", payload);

    // A key set on the service takes precedence over the default one.
    const std::string* url =
        textUnder(*payload, mediaUrlKey_ ? mediaUrlKey_->utf8() : kDefaultMediaUrlKey);
    const std::string* type =
        textUnder(*payload, mediaTypeKey_ ? mediaTypeKey_->utf8() : kDefaultMediaTypeKey);
    // Both texts are needed; with either missing, the content goes back at once without an
    // attachment. The completion is given this request's record, not the member, which may point
    // to a later record by the time the download ends.
    if (url != nullptr && type != nullptr)
        messages::loadAttachment(this, *url, NSString::make(*type).get(),
                                 onAttachmentLoaded(delivery_));
    else
        handBack(*delivery_, nullptr);
}

void NotificationService::serviceExtensionTimeWillExpire() {
    // Hands back the content without waiting for the download. If the download finishes
    // afterwards, its attachment is ignored; if it finished before, this call does nothing.
    if (delivery_) handBack(*delivery_, nullptr);
}

AttachmentCompletion NotificationService::onAttachmentLoaded(std::shared_ptr<Delivery> delivery) {
    // The captures keep the service and the record alive until the download is over, even if a new
    // request has replaced delivery_ meanwhile.
    return [service = Strong<NotificationService>::retain(this), delivery = std::move(delivery)](
               UNNotificationAttachment* attachment) { service->handBack(*delivery, attachment); };
}

void NotificationService::handBack(Delivery& delivery, UNNotificationAttachment* attachment) {
    // Held until the handler returns, so a competing call waits and then finds the flag set. The
    // mutex is not recursive: the handler must not call back, on the same thread, into anything
    // that locks this record, such as setBestAttemptContent.
    std::lock_guard lock(delivery.mutex);
    if (delivery.handedBack) return;
    delivery.handedBack = true;
    // Without an attachment the content keeps those it has. The handler below runs either way, and
    // receives null when there is no content.
    if (attachment != nullptr && delivery.content)
        delivery.content->setAttachments({Strong<UNNotificationAttachment>::retain(attachment)});
    delivery.handler(delivery.content.get());
}

NotificationService::Delivery& NotificationService::delivery() {
    // Creates the record on first use, so the returned reference is valid even before any request.
    if (!delivery_) delivery_ = std::make_shared<Delivery>();
    return *delivery_;
}

namespace {

// Payload values of another kind than text count as missing.
const std::string* textUnder(const NSDictionary& payload, const std::string& key) {
    // An absent key and a value such as a number both give null, so callers need a single check.
    // An empty string is still text and gives a pointer.
    const PropertyValue* value = payload.objectForKey(key);
    return value != nullptr ? value->string() : nullptr;
}

Strong<NSString> adoptedText(const std::optional<std::string>& text) {
    return text ? NSString::make(*text) : nullptr;
}

}  // namespace
}  // namespace pushwren
