// UNNotificationContent: what a notification shows: texts, badge, sound, category, thread,
// user information and attachments. UNMutableNotificationContent is the form an extension
// edits.
//
// The user information is optional: a content made from a push payload has the whole
// payload as its user information; one made in code has none until it is set, which is not
// the same as an empty dictionary.
//
// Threading: a content that nobody changes may be read from any thread; a mutable content
// must be changed and read by one thread at a time (its owner's lock or queue).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/NSDictionary.h"
#include "runtime/Strong.h"
#include "usernotifications/UNNotificationAttachment.h"

class UNMutableNotificationContent;

class UNNotificationContent : public NSObject {
  public:
    static Class runtimeClass();
    // An empty content: empty texts, no badge, sound or user information.
    static Strong<UNNotificationContent> make();

    const std::string& title() const { return title_; }
    const std::string& subtitle() const { return subtitle_; }
    const std::string& body() const { return body_; }
    const std::optional<std::int64_t>& badge() const { return badge_; }
    // The sound's name ("default" for the default sound); none for a silent notification.
    const std::optional<std::string>& sound() const { return sound_; }
    const std::string& categoryIdentifier() const { return categoryIdentifier_; }
    const std::string& threadIdentifier() const { return threadIdentifier_; }
    // Null when the content has none.
    NSDictionary* userInfo() const { return userInfo_.get(); }
    const std::vector<Strong<UNNotificationAttachment>>& attachments() const {
        return attachments_;
    }

    // Copies that share the attachments and the user information, which are immutable.
    Strong<UNNotificationContent> copy() const;
    Strong<UNMutableNotificationContent> mutableCopy() const;

  protected:
    void copyInto(UNNotificationContent& other) const;

    std::string title_;
    std::string subtitle_;
    std::string body_;
    std::optional<std::int64_t> badge_;
    std::optional<std::string> sound_;
    std::string categoryIdentifier_;
    std::string threadIdentifier_;
    Strong<NSDictionary> userInfo_;
    std::vector<Strong<UNNotificationAttachment>> attachments_;
};

class UNMutableNotificationContent : public UNNotificationContent {
  public:
    static Class runtimeClass();
    static Strong<UNMutableNotificationContent> make();

    void setTitle(std::string title) { title_ = std::move(title); }
    void setSubtitle(std::string subtitle) { subtitle_ = std::move(subtitle); }
    void setBody(std::string body) { body_ = std::move(body); }
    void setBadge(std::optional<std::int64_t> badge) { badge_ = badge; }
    void setSound(std::optional<std::string> sound) { sound_ = std::move(sound); }
    void setCategoryIdentifier(std::string identifier) {
        categoryIdentifier_ = std::move(identifier);
    }
    void setThreadIdentifier(std::string identifier) { threadIdentifier_ = std::move(identifier); }
    void setUserInfo(Strong<NSDictionary> userInfo) { userInfo_ = std::move(userInfo); }
    // Replaces the whole list.
    void setAttachments(std::vector<Strong<UNNotificationAttachment>> attachments) {
        attachments_ = std::move(attachments);
    }
};
