#include "usernotifications/NotificationContentJSON.h"

#include <stdexcept>
#include <string>

namespace {

PropertyValue optionalValue(const auto& value) {
    if (!value) return PropertyValue::Null{};
    return PropertyValue(*value);
}

const PropertyValue& member(const PropertyValue& value, const std::string& key);
std::string textMember(const PropertyValue& value, const std::string& key);

}  // namespace

PropertyValue notificationContentToJSONValue(const UNNotificationContent& content) {
    PropertyValue::Array attachments;
    for (const Strong<UNNotificationAttachment>& attachment : content.attachments())
        attachments.push_back(PropertyValue::Dictionary{{"identifier", attachment->identifier()},
                                                        {"path", attachment->URL()->path()},
                                                        {"type", attachment->type()}});
    PropertyValue userInfo = PropertyValue::Null{};
    if (NSDictionary* info = content.userInfo()) userInfo = info->entries();
    return PropertyValue::Dictionary{
        {"title", content.title()},
        {"subtitle", content.subtitle()},
        {"body", content.body()},
        {"badge", optionalValue(content.badge())},
        {"sound", optionalValue(content.sound())},
        {"categoryIdentifier", content.categoryIdentifier()},
        {"threadIdentifier", content.threadIdentifier()},
        {"userInfo", std::move(userInfo)},
        {"attachments", std::move(attachments)},
    };
}

Strong<UNNotificationContent> notificationContentFromJSONValue(const PropertyValue& value) {
    if (value.dictionary() == nullptr) throw std::invalid_argument("the content is no JSON object");
    Strong<UNMutableNotificationContent> content = UNMutableNotificationContent::make();
    content->setTitle(textMember(value, "title"));
    content->setSubtitle(textMember(value, "subtitle"));
    content->setBody(textMember(value, "body"));
    content->setCategoryIdentifier(textMember(value, "categoryIdentifier"));
    content->setThreadIdentifier(textMember(value, "threadIdentifier"));
    const PropertyValue& badge = member(value, "badge");
    if (const auto* number = badge.as<std::int64_t>())
        content->setBadge(*number);
    else if (!badge.isNull())
        throw std::invalid_argument("\"badge\" is neither an integer nor null");
    const PropertyValue& sound = member(value, "sound");
    if (const std::string* name = sound.string())
        content->setSound(*name);
    else if (!sound.isNull())
        throw std::invalid_argument("\"sound\" is neither a text nor null");
    const PropertyValue& userInfo = member(value, "userInfo");
    if (const auto* entries = userInfo.dictionary())
        content->setUserInfo(NSDictionary::make(*entries));
    else if (!userInfo.isNull())
        throw std::invalid_argument("\"userInfo\" is neither an object nor null");
    const PropertyValue::Array* list = member(value, "attachments").array();
    if (list == nullptr) throw std::invalid_argument("\"attachments\" is no array");
    std::vector<Strong<UNNotificationAttachment>> attachments;
    for (const PropertyValue& entry : *list) {
        if (entry.dictionary() == nullptr)
            throw std::invalid_argument("an attachment is no JSON object");
        Strong<NSURL> url = NSURL::fileURLWithPath(textMember(entry, "path"));
        if (auto attachment = UNNotificationAttachment::attachmentWithIdentifier(
                textMember(entry, "identifier"), url.get(), nullptr))
            attachments.push_back(std::move(attachment));
    }
    content->setAttachments(std::move(attachments));
    return content->copy();
}

namespace {

const PropertyValue& member(const PropertyValue& value, const std::string& key) {
    const PropertyValue* found = value.find(key);
    if (found == nullptr) throw std::invalid_argument("the content has no \"" + key + "\"");
    return *found;
}

std::string textMember(const PropertyValue& value, const std::string& key) {
    const std::string* text = member(value, key).string();
    if (text == nullptr) throw std::invalid_argument("\"" + key + "\" is no text");
    return *text;
}

}  // namespace
