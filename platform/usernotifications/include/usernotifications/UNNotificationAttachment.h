// UNNotificationAttachment: a media file shown with a notification.
//
// The kind comes from the file name's extension, compared without regard to letter case:
//
//   images  jpg jpeg png gif          at most kImageAttachmentLimit bytes
//   audio   mp3 m4a wav aif aiff      at most kAudioAttachmentLimit bytes
//   video   mp4 m4v mpg mpeg avi      at most kVideoAttachmentLimit bytes
//
// Making an attachment checks the file as it is then. When the extension hands its content
// back, the system moves each attachment's file into the device's notification store
// (device::notificationStore()); the file must still be where the attachment says.
//
// Immutable once made; may be shared between threads.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/NSDictionary.h"
#include "foundation/NSError.h"
#include "foundation/NSURL.h"
#include "runtime/Strong.h"

inline constexpr const char* UNErrorDomain = "UNErrorDomain";
inline constexpr std::int64_t UNErrorCodeAttachmentInvalidURL =
    100;  // no file URL, or no readable file
inline constexpr std::int64_t UNErrorCodeAttachmentUnrecognizedType =
    101;  // an extension of no kind above
inline constexpr std::int64_t UNErrorCodeAttachmentInvalidFileSize =
    102;  // empty, or over its kind's limit

inline constexpr std::uint64_t kImageAttachmentLimit = 10ull * 1024 * 1024;
inline constexpr std::uint64_t kAudioAttachmentLimit = 5ull * 1024 * 1024;
inline constexpr std::uint64_t kVideoAttachmentLimit = 50ull * 1024 * 1024;

enum class UNNotificationAttachmentKind { image, audio, video };

class UNNotificationAttachment : public NSObject {
  public:
    static Class runtimeClass();

    // attachmentWithIdentifier:URL:options:error: the attachment of the file at a file URL,
    // or null, with an error of UNErrorDomain in *error when asked for, when the file is
    // refused. The identifier may be empty. The options are kept as given.
    static Strong<UNNotificationAttachment> attachmentWithIdentifier(
        std::string identifier, NSURL* url, NSDictionary* options,
        Strong<NSError>* error = nullptr);

    const std::string& identifier() const { return identifier_; }
    NSURL* URL() const { return url_.get(); }
    NSDictionary* options() const { return options_.get(); }
    UNNotificationAttachmentKind kind() const { return kind_; }
    // The file's media type, such as "image/jpeg".
    const std::string& type() const { return type_; }

  private:
    std::string identifier_;
    Strong<NSURL> url_;
    Strong<NSDictionary> options_;
    UNNotificationAttachmentKind kind_ = UNNotificationAttachmentKind::image;
    std::string type_;
};
