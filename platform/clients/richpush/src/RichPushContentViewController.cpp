#include "richpush/RichPushContentViewController.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "uikit/UIImage.h"
#include "usernotifications/UNNotificationContentExtension.h"
#include "usernotifications/UNNotificationRequest.h"

namespace {

PropertyValue::Dictionary layoutOf(const UNNotificationContent& content);
std::optional<PropertyValue> imageViewOf(const UNNotificationAttachment& attachment);
std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path,
                                                  std::uint64_t limit);

}  // namespace

Class RichPushContentViewController::runtimeClass() {
    static const Class cls =
        ClassBuilder("RichPushContentViewController", UIViewController::runtimeClass())
            .instances<RichPushContentViewController>()
            .instanceMethod("viewDidLoad", &viewDidLoad)
            .instanceMethod(kDidReceiveNotificationSelector, &didReceiveNotification)
            .instanceMethod(kDisplayedContentSelector, &displayedContent)
            .build();
    return cls;
}

void RichPushContentViewController::viewDidLoad(id self, SEL selector) {
    msgSendSuper<void>(runtimeClass(), self, selector);
    objc_cast<RichPushContentViewController>(self)->layout_ =
        NSDictionary::make({{"views", PropertyValue::Array{}}});
}

void RichPushContentViewController::didReceiveNotification(id self, SEL,
                                                           UNNotification* notification) {
    auto* controller = objc_cast<RichPushContentViewController>(self);
    controller->loadViewIfNeeded();
    if (notification == nullptr || notification->request() == nullptr ||
        notification->request()->content() == nullptr)
        return;
    controller->layout_ = NSDictionary::make(layoutOf(*notification->request()->content()));
}

NSDictionary* RichPushContentViewController::displayedContent(id self, SEL) {
    return objc_cast<RichPushContentViewController>(self)->layout_.get();
}

namespace {

PropertyValue::Dictionary layoutOf(const UNNotificationContent& content) {
    PropertyValue::Array views;
    if (!content.attachments().empty())
        if (std::optional<PropertyValue> image = imageViewOf(*content.attachments().front()))
            views.push_back(std::move(*image));
    if (!content.title().empty())
        views.push_back(PropertyValue::Dictionary{{"kind", "title"}, {"text", content.title()}});
    if (!content.body().empty())
        views.push_back(PropertyValue::Dictionary{{"kind", "body"}, {"text", content.body()}});
    return {{"views", std::move(views)}};
}

// The file is read as it is now: it may have changed or gone since the attachment was made.
// An image whose pixels cannot be decoded would show as an empty frame, so it is left out.
std::optional<PropertyValue> imageViewOf(const UNNotificationAttachment& attachment) {
    if (attachment.kind() != UNNotificationAttachmentKind::image || attachment.URL() == nullptr)
        return std::nullopt;
    const std::string path = attachment.URL()->path();
    std::optional<std::vector<std::uint8_t>> bytes = readFile(path, kImageAttachmentLimit);
    if (!bytes) return std::nullopt;
    Strong<UIImage> image = UIImage::initWithData(NSData::make(std::move(*bytes)));
    if (!image || image->pixels().empty()) return std::nullopt;
    return PropertyValue::Dictionary{{"kind", "image"},
                                     {"path", path},
                                     {"width", std::int64_t{image->width()}},
                                     {"height", std::int64_t{image->height()}}};
}

// The whole file, or none when it cannot be read or holds more than `limit` bytes.
std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path,
                                                  std::uint64_t limit) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return std::nullopt;
    const std::streamoff size = file.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > limit) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), size);
    if (file.gcount() != size) return std::nullopt;
    return bytes;
}

}  // namespace
