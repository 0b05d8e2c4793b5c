/*
 * Turns a push payload into a request with its own notification content, and pairs a request with
 * a date as a notification. requestWithPayload fills a mutable content from the payload, then goes
 * through requestWithIdentifier, which stores a copy. The helpers at the end look up single values
 * and return null or an empty optional for those of another form, so an odd member doesn't make
 * the whole request fail.
 */
#include "usernotifications/UNNotificationRequest.h"

#include "runtime/ClassBuilder.h"

namespace {

void readAlert(const PropertyValue& alert, UNMutableNotificationContent& content);
std::optional<std::string> soundName(const PropertyValue& sound);
const std::string* textAt(const PropertyValue& dictionary, const std::string& key);

}  // namespace

Class UNNotificationRequest::runtimeClass() {
    static const Class cls = ClassBuilder("UNNotificationRequest", NSObjectClass())
                                 .instances<UNNotificationRequest>()
                                 .build();
    return cls;
}

Strong<UNNotificationRequest> UNNotificationRequest::requestWithIdentifier(
    std::string identifier, const UNNotificationContent& content) {
    auto request = Strong<UNNotificationRequest>::adopt(
        objc_cast<UNNotificationRequest>(class_createInstance(runtimeClass())));
    request->identifier_ = std::move(identifier);
    // The request holds a copy, so later changes to the caller's content don't reach it.
    request->content_ = content.copy();
    return request;
}

Strong<UNNotificationRequest> UNNotificationRequest::requestWithPayload(
    std::string identifier, const PropertyValue::Dictionary& payload) {
    Strong<UNMutableNotificationContent> content = UNMutableNotificationContent::make();
    // The whole payload is kept, "aps" included, so that an extension can read its own keys from
    // it.
    content->setUserInfo(NSDictionary::make(payload));
    bool mutableContent = false;
    auto aps = payload.find("aps");
    if (aps != payload.end() && aps->second.dictionary() != nullptr) {
        const PropertyValue& values = aps->second;
        if (const PropertyValue* alert = values.find("alert")) readAlert(*alert, *content);
        // A badge that isn't held as a 64-bit integer, such as the text "3", leaves the content's
        // badge unset.
        if (const PropertyValue* badge = values.find("badge"))
            if (const auto* number = badge->as<std::int64_t>()) content->setBadge(*number);
        if (const PropertyValue* sound = values.find("sound")) content->setSound(soundName(*sound));
        if (const std::string* thread = textAt(values, "thread-id"))
            content->setThreadIdentifier(*thread);
        if (const std::string* category = textAt(values, "category"))
            content->setCategoryIdentifier(*category);
        // Only the integer 1 turns this on; 0, 2 or the text "1" leave it false.
        if (const PropertyValue* flag = values.find("mutable-content"))
            mutableContent = flag->as<std::int64_t>() != nullptr && *flag->as<std::int64_t>() == 1;
    }
    // The content is copied in this call, so the setters above must have run before it.
    Strong<UNNotificationRequest> request = requestWithIdentifier(std::move(identifier), *content);
    request->mutableContent_ = mutableContent;
    return request;
}

Class UNNotification::runtimeClass() {
    static const Class cls =
        ClassBuilder("UNNotification", NSObjectClass()).instances<UNNotification>().build();
    return cls;
}

Strong<UNNotification> UNNotification::make(Strong<UNNotificationRequest> request,
                                            std::chrono::system_clock::time_point date) {
    auto notification = Strong<UNNotification>::adopt(
        objc_cast<UNNotification>(class_createInstance(runtimeClass())));
    notification->request_ = std::move(request);
    notification->date_ = date;
    return notification;
}

namespace {

// A text alert fills the body alone: "plain" gives the body "plain" and leaves the title as it
// was. Otherwise the three texts are looked up by key, and a missing one leaves its field
// untouched.
void readAlert(const PropertyValue& alert, UNMutableNotificationContent& content) {
    if (const std::string* body = alert.string()) {
        content.setBody(*body);
        return;
    }
    if (const std::string* title = textAt(alert, "title")) content.setTitle(*title);
    if (const std::string* subtitle = textAt(alert, "subtitle")) content.setSubtitle(*subtitle);
    if (const std::string* body = textAt(alert, "body")) content.setBody(*body);
}

// Takes the plain form, such as "default", or a dictionary with a "name". With neither, the caller
// sets the sound to nullopt.
std::optional<std::string> soundName(const PropertyValue& sound) {
    if (const std::string* name = sound.string()) return *name;
    if (const std::string* name = textAt(sound, "name")) return *name;
    return std::nullopt;
}

// The result points into the dictionary, so it is good only while that lives unchanged. Null
// stands for a missing key as well as for a value that is no text.
const std::string* textAt(const PropertyValue& dictionary, const std::string& key) {
    const PropertyValue* value = dictionary.find(key);
    return value != nullptr ? value->string() : nullptr;
}

}  // namespace
