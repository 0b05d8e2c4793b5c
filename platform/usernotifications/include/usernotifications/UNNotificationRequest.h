// UNNotificationRequest: a notification's identifier and content, as the system hands it
// to an extension; UNNotification: a request as delivered, with its date.
//
// Immutable once made; may be shared between threads.
#pragma once

#include <chrono>
#include <string>

#include "foundation/PropertyValue.h"
#include "runtime/Strong.h"
#include "usernotifications/UNNotificationContent.h"

class UNNotificationRequest : public NSObject {
  public:
    static Class runtimeClass();

    // The request keeps a copy of the content, so later changes to it are not seen.
    static Strong<UNNotificationRequest> requestWithIdentifier(
        std::string identifier, const UNNotificationContent& content);

    // The request of a remote (APNs-style) payload. Its "aps" dictionary gives the alert,
    // either a text (the body) or a dictionary with "title", "subtitle" and "body", and
    // "badge", "sound" (a name, or a dictionary with "name"), "thread-id", "category" and
    // "mutable-content"; the user information is the whole payload, "aps" included, as on
    // the phone. Members of another kind than these, and a missing or non-dictionary "aps",
    // are left out, as if absent.
    static Strong<UNNotificationRequest> requestWithPayload(
        std::string identifier, const PropertyValue::Dictionary& payload);

    const std::string& identifier() const { return identifier_; }
    UNNotificationContent* content() const { return content_.get(); }
    // True when the payload's "mutable-content" was 1: only then may a service extension
    // change the content before it is shown.
    bool isMutableContent() const { return mutableContent_; }

  private:
    std::string identifier_;
    Strong<UNNotificationContent> content_;
    bool mutableContent_ = false;
};

class UNNotification : public NSObject {
  public:
    static Class runtimeClass();
    static Strong<UNNotification> make(Strong<UNNotificationRequest> request,
                                       std::chrono::system_clock::time_point date);

    UNNotificationRequest* request() const { return request_.get(); }
    std::chrono::system_clock::time_point date() const { return date_; }

  private:
    Strong<UNNotificationRequest> request_;
    std::chrono::system_clock::time_point date_;
};
