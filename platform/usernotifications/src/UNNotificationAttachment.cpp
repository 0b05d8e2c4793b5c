#include "usernotifications/UNNotificationAttachment.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>

#include "foundation/NSURLSession.h"
#include "runtime/ClassBuilder.h"

// A download may be as large as the largest attachment, and no larger.
static_assert(kVideoAttachmentLimit == kMaximumDownloadLength);

namespace {

struct FileKind {
    std::string_view extension;
    UNNotificationAttachmentKind kind;
    std::string_view type;
    std::uint64_t limit;
};

constexpr FileKind kFileKinds[] = {
    {"jpg", UNNotificationAttachmentKind::image, "image/jpeg", kImageAttachmentLimit},
    {"jpeg", UNNotificationAttachmentKind::image, "image/jpeg", kImageAttachmentLimit},
    {"png", UNNotificationAttachmentKind::image, "image/png", kImageAttachmentLimit},
    {"gif", UNNotificationAttachmentKind::image, "image/gif", kImageAttachmentLimit},
    {"mp3", UNNotificationAttachmentKind::audio, "audio/mpeg", kAudioAttachmentLimit},
    {"m4a", UNNotificationAttachmentKind::audio, "audio/mp4", kAudioAttachmentLimit},
    {"wav", UNNotificationAttachmentKind::audio, "audio/wav", kAudioAttachmentLimit},
    {"aif", UNNotificationAttachmentKind::audio, "audio/aiff", kAudioAttachmentLimit},
    {"aiff", UNNotificationAttachmentKind::audio, "audio/aiff", kAudioAttachmentLimit},
    {"mp4", UNNotificationAttachmentKind::video, "video/mp4", kVideoAttachmentLimit},
    {"m4v", UNNotificationAttachmentKind::video, "video/x-m4v", kVideoAttachmentLimit},
    {"mpg", UNNotificationAttachmentKind::video, "video/mpeg", kVideoAttachmentLimit},
    {"mpeg", UNNotificationAttachmentKind::video, "video/mpeg", kVideoAttachmentLimit},
    {"avi", UNNotificationAttachmentKind::video, "video/x-msvideo", kVideoAttachmentLimit},
};

const FileKind* kindOfPath(const std::filesystem::path& path);
// The size of the regular file at the path, or -1 when it cannot be opened for reading.
long long readableFileSize(const std::filesystem::path& path);
Strong<UNNotificationAttachment> refuse(Strong<NSError>* error, std::int64_t code,
                                        std::string_view description, const std::string& path);

}  // namespace

Class UNNotificationAttachment::runtimeClass() {
    static const Class cls = ClassBuilder("UNNotificationAttachment", NSObjectClass())
                                 .instances<UNNotificationAttachment>()
                                 .build();
    return cls;
}

Strong<UNNotificationAttachment> UNNotificationAttachment::attachmentWithIdentifier(
    std::string identifier, NSURL* url, NSDictionary* options, Strong<NSError>* error) {
    if (url == nullptr || !url->isFileURL())
        return refuse(error, UNErrorCodeAttachmentInvalidURL, "Invalid attachment file URL",
                      url != nullptr ? url->absoluteString() : "");
    const std::string path = url->path();
    long long size = readableFileSize(path);
    if (size < 0)
        return refuse(error, UNErrorCodeAttachmentInvalidURL, "Invalid attachment file URL", path);
    const FileKind* kind = kindOfPath(path);
    if (kind == nullptr)
        return refuse(error, UNErrorCodeAttachmentUnrecognizedType,
                      "Unrecognized attachment file type", path);
    if (size == 0 || static_cast<unsigned long long>(size) > kind->limit)
        return refuse(error, UNErrorCodeAttachmentInvalidFileSize, "Invalid attachment file size",
                      path);

    auto attachment = Strong<UNNotificationAttachment>::adopt(
        objc_cast<UNNotificationAttachment>(class_createInstance(runtimeClass())));
    attachment->identifier_ = std::move(identifier);
    attachment->url_ = Strong<NSURL>::retain(url);
    attachment->options_ = Strong<NSDictionary>::retain(options);
    attachment->kind_ = kind->kind;
    attachment->type_ = kind->type;
    if (error != nullptr) *error = nullptr;
    return attachment;
}

namespace {

const FileKind* kindOfPath(const std::filesystem::path& path) {
    std::string extension = path.extension().native();
    if (extension.size() < 2) return nullptr;  // none, or "." alone
    extension.erase(0, 1);
    for (const FileKind& kind : kFileKinds)
        if (kind.extension.size() == extension.size() &&
            ::strncasecmp(kind.extension.data(), extension.data(), extension.size()) == 0)
            return &kind;
    return nullptr;
}

long long readableFileSize(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat info {};
    bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular ? static_cast<long long>(info.st_size) : -1;
}

Strong<UNNotificationAttachment> refuse(Strong<NSError>* error, std::int64_t code,
                                        std::string_view description, const std::string& path) {
    if (error != nullptr) {
        PropertyValue::Dictionary userInfo{{NSLocalizedDescriptionKey, std::string(description)}};
        if (!path.empty()) userInfo.emplace(NSFilePathErrorKey, path);
        *error = NSError::make(UNErrorDomain, code, std::move(userInfo));
    }
    return nullptr;
}

}  // namespace
