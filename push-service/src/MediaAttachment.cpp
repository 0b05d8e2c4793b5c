// The media path: the file extension, the download and the attachment. Nothing here logs.
#include "NotificationService.h"
#include "ServiceMessages.h"
#include "foundation/NSFileManager.h"

namespace pushwren {

std::string NotificationService::fileExtensionForMediaType(
    std::string_view mediaType, const std::optional<std::string>& mimeType) const {
    std::string_view extension;
    if (mediaType == "image")
        extension = "jpg";
    else if (mediaType == "video")
        extension = "mp4";
    else if (mediaType == "audio")
        extension = "mp3";
    else if (mimeType == "image/jpeg")
        extension = "jpeg";
    else if (mimeType == "image/png")
        extension = "png";
    else if (mimeType == "image/gif")
        extension = "gif";
    return "." + std::string(extension);
}

void NotificationService::loadAttachment(std::string_view urlString, Strong<NSString> mediaType,
                                         AttachmentCompletion completion) {
    Strong<NSURL> url = NSURL::URLWithString(urlString);
    if (!url) {
        completion(nullptr);
        return;
    }
    // A session for this download only; the running task keeps it alive.
    Strong<NSURLSession> session = NSURLSession::sessionWithConfiguration(
        NSURLSessionConfiguration::defaultSessionConfiguration().get());
    session
        ->downloadTaskWithURL(url.get(),
                              onMediaDownloaded(std::move(mediaType), std::move(completion)))
        ->resume();
}

NSURLSessionDownloadCompletion NotificationService::onMediaDownloaded(
    Strong<NSString> mediaType, AttachmentCompletion completion) {
    return [service = Strong<NotificationService>::retain(this), mediaType = std::move(mediaType),
            completion = std::move(completion)](NSURL* location, NSURLResponse* response,
                                                NSError* error) {
        // Any transfer that completes counts, whatever its HTTP status.
        if (error != nullptr || location == nullptr) {
            completion(nullptr);
            return;
        }
        const std::string extension = messages::fileExtensionForMediaType(
            service.get(), mediaType.get(),
            response != nullptr ? response->MIMEType() : std::nullopt);
        // Moved within this call: the session deletes the file once it returns. When the move
        // fails, the attachment below refuses the missing file.
        Strong<NSURL> moved = location->URLByAppendingToPath(extension);
        NSFileManager::defaultManager()->moveItemAtPath(location->path(), moved->path());
        completion(
            UNNotificationAttachment::attachmentWithIdentifier("", moved.get(), nullptr).get());
    };
}

}  // namespace pushwren
