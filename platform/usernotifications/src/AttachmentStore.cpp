#include "AttachmentStore.h"

#include <filesystem>
#include <system_error>

#include "foundation/DeviceLayout.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSLog.h"

namespace usernotifications::internal {
namespace {

bool moveFile(const std::filesystem::path& source, const std::filesystem::path& destination);

}  // namespace

Strong<UNNotificationContent> storeAttachments(const UNNotificationContent& content,
                                               const std::string& requestIdentifier) {
    Strong<UNMutableNotificationContent> stored = content.mutableCopy();
    if (content.attachments().empty()) return stored->copy();
    std::vector<Strong<UNNotificationAttachment>> kept;
    std::filesystem::path folder;
    try {
        folder = device::notificationStore() / requestIdentifier;
        std::filesystem::create_directories(folder);
    } catch (const std::filesystem::filesystem_error& error) {
        NSLog("Attachments not stored: %@", std::string(error.what()));
        stored->setAttachments({});
        return stored->copy();
    }
    std::size_t index = 0;
    for (const Strong<UNNotificationAttachment>& attachment : content.attachments()) {
        std::filesystem::path source = attachment->URL()->path();
        std::filesystem::path destination =
            folder / (std::to_string(index++) + "-" + source.filename().native());
        if (!moveFile(source, destination)) {
            NSLog("Attachment %@ not stored: its file %@ cannot be moved", attachment->identifier(),
                  source.native());
            continue;
        }
        Strong<NSURL> url = NSURL::fileURLWithPath(destination.native());
        Strong<NSError> error;
        auto moved = UNNotificationAttachment::attachmentWithIdentifier(
            attachment->identifier(), url.get(), attachment->options(), &error);
        if (!moved) {
            NSLog("Attachment %@ not stored: %@", attachment->identifier(),
                  error->localizedDescription());
            std::error_code ignored;
            std::filesystem::remove(destination, ignored);
            continue;
        }
        kept.push_back(std::move(moved));
    }
    stored->setAttachments(std::move(kept));
    return stored->copy();
}

namespace {

bool moveFile(const std::filesystem::path& source, const std::filesystem::path& destination) {
    if (NSFileManager::defaultManager()->moveItemAtPath(source, destination)) return true;
    std::error_code error;
    if (!std::filesystem::is_regular_file(source, error)) return false;
    if (!std::filesystem::copy_file(source, destination, error)) return false;
    std::filesystem::remove(source, error);
    return true;
}

}  // namespace
}  // namespace usernotifications::internal
