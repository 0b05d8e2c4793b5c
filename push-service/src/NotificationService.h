// NotificationService: Pushwren's principal class, the runtime subclass "NotificationService"
// of UNNotificationServiceExtension. For each notification request it sets the thread from
// the payload, has the push impression recorded with the engagement service, downloads and
// attaches the payload's media, and hands the content back.
//
// Runtime methods (the C++ members below do the work):
//   "didReceiveNotificationRequest:withContentHandler:", "serviceExtensionTimeWillExpire"
//   "mediaUrlKey", "setMediaUrlKey:", "mediaTypeKey", "setMediaTypeKey:"   NSString*
//   "contentHandler", "setContentHandler:"         UNNotificationContentHandler
//   "bestAttemptContent", "setBestAttemptContent:" UNMutableNotificationContent*
//   "fileExtensionForMediaType:mimeType:"        NSString* (NSString*, NSString* or null)
//   "loadAttachmentForUrlString:withType:completionHandler:"
//                                                void (NSString*, NSString*, AttachmentCompletion)
//   "isCleverTapPushNotification:"               bool (NSDictionary*)
//   "handlePushImpressions:"                     void (NSDictionary*)
//   "removePrefix:"                              NSString* (NSString* or null)
// Getters answer objects the instance keeps; the two methods that make a text answer a new
// reference, which the caller owns. The operations reach one another through these messages.
//
// Threading: the system calls the two entry methods, the fields' accessors belong to its
// thread, and nothing else on the instance is locked. Each request's hand-back is guarded
// by a lock of its own: testing and setting its handed-back record, adding the attachment
// and calling the handler are one step, so the content goes back exactly once, whichever of
// the request step, the download's completion (on the download's queue) and the expiry
// comes first. Each completion hands back its own request's content, also when the
// instance has been given another request meanwhile. The handler runs under that lock, so it
// must not call the two setters or the expiry of the request in hand.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/NSDictionary.h"
#include "foundation/NSString.h"
#include "foundation/NSURLSession.h"
#include "runtime/Block.h"
#include "runtime/Strong.h"
#include "usernotifications/UNNotificationAttachment.h"
#include "usernotifications/UNNotificationContent.h"
#include "usernotifications/UNNotificationServiceExtension.h"

namespace pushwren {

// The payload keys of the media when no others are set, and of the thread.
inline constexpr const char* kDefaultMediaUrlKey = "ct_mediaUrl";
inline constexpr const char* kDefaultMediaTypeKey = "ct_mediaType";
inline constexpr const char* kNotificationGroupKey = "notificationGroup";
// The Info.plist key that names the app group whose user defaults hold the account.
inline constexpr const char* kAppGroupNameKey = "AppGroupName";

// Takes the attachment made of the downloaded media, or none.
using AttachmentCompletion = Block<void(UNNotificationAttachment* attachment)>;

class NotificationService : public UNNotificationServiceExtension {
  public:
    static Class runtimeClass();

    // Payload keys of the media's URL and type; none until set, and the request step then
    // uses kDefaultMediaUrlKey and kDefaultMediaTypeKey.
    NSString* mediaUrlKey() const { return mediaUrlKey_.get(); }
    void setMediaUrlKey(Strong<NSString> key) { mediaUrlKey_ = std::move(key); }
    NSString* mediaTypeKey() const { return mediaTypeKey_.get(); }
    void setMediaTypeKey(Strong<NSString> key) { mediaTypeKey_ = std::move(key); }

    // The handler and the mutable copy of the request in hand (empty and none before the
    // first request). The setters change what that request's hand-back uses.
    UNNotificationContentHandler contentHandler() const;
    void setContentHandler(UNNotificationContentHandler handler);
    UNMutableNotificationContent* bestAttemptContent() const;
    void setBestAttemptContent(Strong<UNMutableNotificationContent> content);

    // The request step: stores the handler and a mutable copy of the content, then hands
    // the copy back at once (no payload, or a media value missing) or after the download
    // that it starts. Before the download it sets the thread identifier and runs the
    // impression step, which logs.
    void didReceiveNotificationRequest(UNNotificationRequest* request,
                                       UNNotificationContentHandler handler);
    // Hands back the copy of the request in hand as it stands, unless it went back already.
    void serviceExtensionTimeWillExpire();

    // "." and the extension of the media type ("image", "video", "audio") or else of the
    // MIME type ("image/jpeg", "image/png", "image/gif"); "." alone for any other.
    std::string fileExtensionForMediaType(std::string_view mediaType,
                                          const std::optional<std::string>& mimeType) const;

    // Downloads the URL on a session of its own and calls the completion once, on the
    // session's queue, with the attachment of the downloaded file (named with the media
    // type's extension) or none; at once, with none, when the text is no URL.
    void loadAttachment(std::string_view urlString, Strong<NSString> mediaType,
                        AttachmentCompletion completion);

    // True when a key of the payload begins "W$" or "wzrk_".
    bool isCleverTapPushNotification(const PropertyValue::Dictionary& payload) const;
    // Records the push impression with the engagement service, first logging in the
    // identities of the shared identity map where the client's current id is not the
    // device's. Reads the account from the user defaults of the app group named under
    // kAppGroupNameKey in the main bundle's Info.plist; stops, logging what it found, when
    // something it needs is missing. Never logs the account token.
    void handlePushImpressions(const PropertyValue::Dictionary& payload);
    // The text without its first two characters (the custom-id marker); the empty text for
    // one shorter than that; none for none.
    std::optional<std::string> removePrefix(std::optional<std::string_view> text) const;

  private:
    struct Delivery;

    AttachmentCompletion onAttachmentLoaded(std::shared_ptr<Delivery> delivery);
    NSURLSessionDownloadCompletion onMediaDownloaded(Strong<NSString> mediaType,
                                                     AttachmentCompletion completion);
    // Hands the delivery's content back unless it went back already, first making the
    // attachment, when there is one, its only attachment.
    static void handBack(Delivery& delivery, UNNotificationAttachment* attachment);
    // The request in hand, made empty when there is none yet.
    Delivery& delivery();

    Strong<NSString> mediaUrlKey_;
    Strong<NSString> mediaTypeKey_;
    std::shared_ptr<Delivery> delivery_;
};

}  // namespace pushwren
