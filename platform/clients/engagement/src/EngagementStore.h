// Where and how the engagement client keeps an account's state (see
// engagement/EngagementClient.h for the file's layout).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/PropertyValue.h"

namespace engagement::internal {

// The process's app group: the first "group." entry of the main bundle's app-group
// entitlement; none for a process without one.
std::optional<std::string> processAppGroup();

// The state file of an account in an app group's container. Throws std::invalid_argument
// for a group that is no valid app group name.
std::filesystem::path stateFile(std::string_view appGroup, std::string_view accountId);

// The state; empty when the file is missing or holds no dictionary.
PropertyValue::Dictionary readState(const std::filesystem::path& file);

// Reads the state, lets `edit` change it and writes it back atomically, all under an
// exclusive lock on the file's directory (created when missing). Throws plist::Error or
// std::filesystem::filesystem_error when the state cannot be stored; the file is then left
// as it was.
void updateState(const std::filesystem::path& file,
                 const std::function<void(PropertyValue::Dictionary&)>& edit);

// The value with every null left out: of dictionaries as missing keys, of arrays as missing
// elements.
PropertyValue withoutNulls(const PropertyValue& value);

}  // namespace engagement::internal
