// EngagementClient: the outside engagement service's client, as an app or extension uses it:
// an instance per account and client id, the current client id and its profile, log-ins
// with an identity, and notifications recorded as viewed.
//
// Nothing is sent anywhere: the client keeps its state and its queue of events per account
// in a property-list file (XML) in the shared container of the process's app group, the
// first "group." entry of kAppGroupsEntitlement in the main bundle's entitlements
// ("entitlements.plist"):
//
//   <app group container>/Library/Engagement/<account id>.plist
//
// (in the file name, account-id bytes other than ASCII letters, digits, '_' and '-' are
// written as %XX). Its dictionary:
//
//   "AccountId"        the account id
//   "Region"           the region of the last instance made, when it had one
//   "CurrentClientId"  the current client id, absent until an instance or a log-in gives one
//   "Profiles"         client id -> that client's profile properties
//   "Events"           the queue, oldest first, at most kMaximumQueuedEvents:
//                        {"Type" = "logIn"; "ClientId" = id; "Profile" = {...}}
//                        {"Type" = "notificationViewed"; "ClientId" = id; "Payload" = {...}}
//                      ("ClientId" is absent when there was none)
//
// Nulls in profiles and payloads are left out, since a property list holds none. The token
// is never written.
//
// Client ids: with a configuration that uses custom client ids, the id for a custom id is
// kCustomClientIdMarker followed by it, and an empty custom id gives none; otherwise the
// client makes an id of its own ("__" and 32 hex digits) and the custom id is not looked at.
//
// Threading: any call may run on any thread. Each change is one read-modify-write of the
// file under an exclusive lock on its directory, so changes from several threads and
// processes are never lost; reads read the file anew, so a change from elsewhere is seen at
// once. Failure: a change that cannot be stored (no container, a value a property list
// cannot hold) is dropped whole and logged; a file that is no property list reads as empty.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engagement/EngagementConfiguration.h"
#include "foundation/PropertyValue.h"
#include "runtime/Strong.h"

inline constexpr std::string_view kCustomClientIdMarker = "-h";
inline constexpr const char* kAppGroupsEntitlement = "application-groups";
inline constexpr std::size_t kMaximumQueuedEvents = 100;

class EngagementClient : public NSObject {
  public:
    static Class runtimeClass();

    // The process-wide debug level, 0 at start. Above 0 (or above 0 in an instance's
    // configuration), instances log each event they queue, without its content.
    static void setDebugLevel(int level);
    static int debugLevel();

    // The instance for the configuration's account. When the account has no current client
    // id yet, the id for `customId` becomes its current one. None when the account id or
    // the token is empty, or when the process has no app group to keep the state in.
    static Strong<EngagementClient> instanceWithConfiguration(
        const EngagementConfiguration& configuration, std::string_view customId);

    // True when the payload is the service's own: one of its keys begins "W$" or "wzrk_".
    bool isEngagementPayload(const PropertyValue::Dictionary& payload) const;

    // The account's current client id in full form; none when it has none.
    std::optional<std::string> currentClientId() const;
    // A property of the current client's profile; none when it has no such property.
    std::optional<PropertyValue> profileProperty(const std::string& key) const;

    // Makes the id for `customId` the current one, merges the properties into its profile
    // and queues a "logIn" event. Does nothing when `customId` gives no id.
    void logIn(const PropertyValue::Dictionary& profile, std::string_view customId);

    // Queues a "notificationViewed" event for the current client with the whole payload.
    void recordNotificationViewed(const PropertyValue::Dictionary& payload);

  private:
    std::optional<std::string> clientIdFor(std::string_view customId) const;
    // Applies the change to the account's state as one locked step; logs a failure.
    void change(const std::function<void(PropertyValue::Dictionary&)>& edit) const;
    // Appends the event, with its client id when there is one, to the queue of `state`, and
    // logs it when the levels ask for it.
    void queueEvent(PropertyValue::Dictionary& state, const std::optional<std::string>& clientId,
                    PropertyValue::Dictionary event) const;

    std::string accountId_;
    int logLevel_ = 0;
    bool useCustomClientId_ = false;
    std::filesystem::path stateFile_;
};
