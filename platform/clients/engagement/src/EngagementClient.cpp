/*
 * Keeps an account's current client id, profiles and event queue in one property list file of the
 * app group's container. Queries read that file anew on each call, so several clients of one
 * account see each other's changes. Every change passes through change(), which hands an edit to
 * updateState and logs a storage failure instead of throwing it. A log-in or a viewed notification
 * queues its event inside the same edit that reads or sets the current client, so both are stored
 * together or not at all.
 */
#include "engagement/EngagementClient.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <random>

#include "EngagementStore.h"
#include "foundation/NSLog.h"
#include "foundation/PropertyList.h"
#include "runtime/ClassBuilder.h"

namespace {

using engagement::internal::readState;
using engagement::internal::updateState;
using engagement::internal::withoutNulls;

constexpr const char* kAccountIdKey = "AccountId";
constexpr const char* kRegionKey = "Region";
constexpr const char* kCurrentClientIdKey = "CurrentClientId";
constexpr const char* kProfilesKey = "Profiles";
constexpr const char* kEventsKey = "Events";
constexpr const char* kTypeKey = "Type";
constexpr const char* kClientIdKey = "ClientId";
constexpr const char* kProfileKey = "Profile";
constexpr const char* kPayloadKey = "Payload";

// Shared by all clients of the process; atomic because one thread may set it while another queues
// an event.
std::atomic<int> processDebugLevel{0};

std::string generatedClientId();
const std::string* currentClientIdOf(const PropertyValue::Dictionary& state);
PropertyValue::Dictionary dictionaryAt(const PropertyValue::Dictionary& dictionary,
                                       const std::string& key);

}  // namespace

Class EngagementClient::runtimeClass() {
    static const Class cls =
        ClassBuilder("EngagementClient", NSObjectClass()).instances<EngagementClient>().build();
    return cls;
}

void EngagementClient::setDebugLevel(int level) { processDebugLevel.store(level); }

int EngagementClient::debugLevel() { return processDebugLevel.load(); }

Strong<EngagementClient> EngagementClient::instanceWithConfiguration(
    const EngagementConfiguration& configuration, std::string_view customId) {
    // Refusals come before anything is written, so an incomplete configuration leaves no file
    // behind.
    if (configuration.accountId().empty() || configuration.accountToken().empty()) return nullptr;
    std::optional<std::string> group = engagement::internal::processAppGroup();
    if (!group) return nullptr;

    auto client = Strong<EngagementClient>::adopt(
        objc_cast<EngagementClient>(class_createInstance(runtimeClass())));
    client->accountId_ = configuration.accountId();
    client->logLevel_ = configuration.logLevel();
    client->useCustomClientId_ = configuration.useCustomClientId();
    client->stateFile_ = engagement::internal::stateFile(*group, configuration.accountId());

    // With custom ids off this makes a new random id each time, which is dropped below when the
    // file already names a current client.
    const std::optional<std::string> clientId = client->clientIdFor(customId);
    const std::optional<std::string>& region = configuration.region();
    // A failure to store is logged inside change(), so the caller still gets a client.
    client->change([&](PropertyValue::Dictionary& state) {
        state[kAccountIdKey] = client->accountId_;
        // The file follows the latest configuration: no region removes the stored one, while an
        // empty string is stored as it is.
        if (region)
            state[kRegionKey] = *region;
        else
            state.erase(kRegionKey);
        // The first id stays: with "-hDEV" stored, a later instance for "OTHER" changes nothing
        // here. Only a log-in replaces it.
        if (currentClientIdOf(state) == nullptr && clientId) state[kCurrentClientIdKey] = *clientId;
    });
    return client;
}

bool EngagementClient::isEngagementPayload(const PropertyValue::Dictionary& payload) const {
    // One top-level key is enough. The match is case-sensitive and at the start: "wzrk_pn" counts,
    // "x_wzrk_" and "WZRK_pn" do not.
    for (const auto& [key, value] : payload)
        if (key.starts_with("W$") || key.starts_with("wzrk_")) return true;
    return false;
}

std::optional<std::string> EngagementClient::currentClientId() const {
    // This copy must outlive the pointer taken from it, which points into the dictionary.
    const PropertyValue::Dictionary state = readState(stateFile_);
    const std::string* current = currentClientIdOf(state);
    if (current == nullptr) return std::nullopt;
    return *current;
}

std::optional<PropertyValue> EngagementClient::profileProperty(const std::string& key) const {
    const PropertyValue::Dictionary state = readState(stateFile_);
    const std::string* current = currentClientIdOf(state);
    if (current == nullptr) return std::nullopt;
    auto profiles = state.find(kProfilesKey);
    if (profiles == state.end()) return std::nullopt;
    const PropertyValue* profile = profiles->second.find(*current);
    const PropertyValue* value = profile != nullptr ? profile->find(key) : nullptr;
    if (value == nullptr) return std::nullopt;
    return *value;
}

void EngagementClient::logIn(const PropertyValue::Dictionary& profile, std::string_view customId) {
    const std::optional<std::string> clientId = clientIdFor(customId);
    // With custom ids on, an empty id ends the log-in with no change of client, profile or queue.
    if (!clientId) return;
    // A null in the profile is dropped before the merge, so it neither overwrites nor removes a
    // stored property.
    const PropertyValue kept = withoutNulls(profile);
    change([&](PropertyValue::Dictionary& state) {
        state[kCurrentClientIdKey] = *clientId;
        // dictionaryAt returns copies, so both levels are edited and then put back from the inside
        // out; without those assignments the merge would be lost.
        PropertyValue::Dictionary profiles = dictionaryAt(state, kProfilesKey);
        PropertyValue::Dictionary properties = dictionaryAt(profiles, *clientId);
        // New values win and the others stay: {a: 1, b: 2} merged with {b: 3} gives {a: 1, b: 3}.
        // The queued event carries only {b: 3}.
        for (const auto& [key, value] : *kept.dictionary()) properties[key] = value;
        profiles[*clientId] = std::move(properties);
        state[kProfilesKey] = std::move(profiles);
        queueEvent(state, clientId, {{kTypeKey, "logIn"}, {kProfileKey, kept}});
    });
}

void EngagementClient::recordNotificationViewed(const PropertyValue::Dictionary& payload) {
    const PropertyValue kept = withoutNulls(payload);
    change([&](PropertyValue::Dictionary& state) {
        // Read inside the edit, under the store's lock, so no log-in can come between finding the
        // current client and queueing the event.
        const std::string* current = currentClientIdOf(state);
        queueEvent(state, current != nullptr ? std::optional<std::string>(*current) : std::nullopt,
                   {{kTypeKey, "notificationViewed"}, {kPayloadKey, kept}});
    });
}

std::optional<std::string> EngagementClient::clientIdFor(std::string_view customId) const {
    // The custom id is ignored here, even when one is given.
    if (!useCustomClientId_) return generatedClientId();
    if (customId.empty()) return std::nullopt;
    return std::string(kCustomClientIdMarker) + std::string(customId);
}

void EngagementClient::change(const std::function<void(PropertyValue::Dictionary&)>& edit) const {
    try {
        updateState(stateFile_, edit);
    } catch (const plist::Error& error) {
        NSLog("[Engagement] cannot store the state of account %@: %@", accountId_, error.what());
    } catch (const std::filesystem::filesystem_error& error) {
        NSLog("[Engagement] cannot store the state of account %@: %@", accountId_, error.what());
    }
}

void EngagementClient::queueEvent(PropertyValue::Dictionary& state,
                                  const std::optional<std::string>& clientId,
                                  PropertyValue::Dictionary event) const {
    // Runs before the file is written, so the line tells of an event added to the edit, not of one
    // on disk.
    if (logLevel_ > 0 || debugLevel() > 0)
        NSLog("[Engagement] queued %@ for %@", *event.at(kTypeKey).string(), clientId);
    if (clientId) event[kClientIdKey] = *clientId;
    const PropertyValue& stored = state[kEventsKey];
    // A missing queue, or a value that is not an array, counts as an empty one.
    PropertyValue::Array events =
        stored.array() != nullptr ? *stored.array() : PropertyValue::Array{};
    events.push_back(std::move(event));
    // Drops from the front, where the oldest are: one event over the limit erases exactly one.
    if (events.size() > kMaximumQueuedEvents)
        events.erase(events.begin(), events.end() - kMaximumQueuedEvents);
    state[kEventsKey] = std::move(events);
}

namespace {

std::string generatedClientId() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device random;
    std::string id = "__";
    // Four draws of 32 bits give eight hex digits each, so the id is "__" and 32 digits.
    for (int i = 0; i < 32; i += 8) {
        std::uint32_t bits = random();
        for (int j = 0; j < 8; ++j, bits >>= 4) id += kHex[bits & 0xF];
    }
    return id;
}

// Null for a missing key and for a value that is no string. The pointer is valid only while that
// entry of the state is unchanged.
const std::string* currentClientIdOf(const PropertyValue::Dictionary& state) {
    auto current = state.find(kCurrentClientIdKey);
    return current != state.end() ? current->second.string() : nullptr;
}

// A copy of the dictionary under the key; empty when there is none or another kind of value.
PropertyValue::Dictionary dictionaryAt(const PropertyValue::Dictionary& dictionary,
                                       const std::string& key) {
    auto found = dictionary.find(key);
    if (found == dictionary.end() || found->second.dictionary() == nullptr) return {};
    return *found->second.dictionary();
}

}  // namespace
