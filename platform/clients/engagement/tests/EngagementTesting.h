// A fresh device whose main bundle is entitled to one app group, for the client's tests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engagement/EngagementClient.h"
#include "foundation/DeviceLayout.h"
#include "foundation/PropertyList.h"
#include "foundation/testing/ScopedDeviceDirectory.h"
#include "foundation/testing/ScopedMainBundle.h"

// Starts with "group.", without which the client would find no app group.
inline constexpr const char* kTestAppGroup = "group.com.example.engagement";

// The bundle lies inside the device directory, so both go together.
class EntitledDevice {
  public:
    // By default the bundle is entitled to the test group. Passing std::nullopt gives a bundle
    // without an entitlements file, which is not the same as one with an empty list.
    explicit EntitledDevice(std::optional<PropertyValue> entitlements =
                                PropertyValue::Dictionary{
                                    {kAppGroupsEntitlement, PropertyValue::Array{kTestAppGroup}}})
        : bundle_(makeBundle(device_.path() / "Example.appex", entitlements)) {}

    // The state file of an account whose id needs no escaping.
    static std::filesystem::path stateFile(std::string_view accountId) {
        // Spells the path out instead of asking the client's code, so that a change of the layout
        // makes tests fail.
        return device::appGroupContainer(kTestAppGroup) / "Library" / "Engagement" /
               (std::string(accountId) + ".plist");
    }

    static PropertyValue::Dictionary state(std::string_view accountId) {
        // Unlike the client's readState, this lets plist::Error through, so a broken file fails
        // the test instead of passing for an empty state.
        std::optional<PropertyValue> state = plist::readFile(stateFile(accountId));
        return state && state->dictionary() != nullptr ? *state->dictionary()
                                                       : PropertyValue::Dictionary{};
    }

    static PropertyValue::Array events(std::string_view accountId) {
        const PropertyValue::Dictionary all = state(accountId);
        // A missing queue and an empty one look the same to the caller.
        auto events = all.find("Events");
        return events != all.end() && events->second.array() != nullptr ? *events->second.array()
                                                                        : PropertyValue::Array{};
    }

  private:
    static std::filesystem::path makeBundle(const std::filesystem::path& path,
                                            const std::optional<PropertyValue>& entitlements) {
        std::filesystem::create_directories(path);
        if (entitlements)
            plist::writeFile(path / "entitlements.plist", *entitlements, plist::Format::xml);
        return path;
    }

    // Must be declared before the bundle: members are built in this order and destroyed in
    // reverse, and the bundle's folder is made inside this directory.
    ScopedDeviceDirectory device_;
    ScopedMainBundle bundle_;
};

// Turns custom ids on, so "DEV" becomes the client id "-hDEV" and an empty string gives none. The
// result is null when the device has no usable app group.
inline Strong<EngagementClient> customInstance(std::string_view customId,
                                               std::string accountId = "ACC-1") {
    Strong<EngagementConfiguration> configuration =
        EngagementConfiguration::make(std::move(accountId), "secret-token");
    configuration->setUseCustomClientId(true);
    return EngagementClient::instanceWithConfiguration(*configuration, customId);
}
