// Shared by the keychain tests: a fresh device directory per test, and short ways to make
// and read items.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "foundation/testing/ScopedDeviceDirectory.h"
#include "security/AccessGroups.h"
#include "security/SecItem.h"

namespace keychain_testing {

using Data = PropertyValue::Data;
using Dictionary = PropertyValue::Dictionary;

inline const std::string kService = "com.example.service";
inline const std::string kOtherService = "com.example.other-service";
inline const std::string kGroup = "group.com.example.shared";
inline const std::string kOtherGroup = "group.com.example.other";

inline Data bytes(std::string_view text) { return Data(text.begin(), text.end()); }

// Where an item is: its unique attributes.
struct Place {
    Data account;
    std::string service = kService;
    std::string group = kGroup;
    bool synchronizable = false;
};

inline Dictionary query(const Place& place) {
    return {{kSecClass, kSecClassGenericPassword},
            {kSecAttrAccount, place.account},
            {kSecAttrService, place.service},
            {kSecAttrAccessGroup, place.group},
            {kSecAttrSynchronizable, place.synchronizable}};
}

inline OSStatus add(const Place& place, std::string_view data) {
    Dictionary attributes = query(place);
    attributes[kSecValueData] = bytes(data);
    return SecItemAdd(attributes, nullptr);
}

// The item's value data as text; none when the copy does not succeed.
inline std::optional<std::string> read(const Place& place) {
    Dictionary asked = query(place);
    asked[kSecMatchLimit] = kSecMatchLimitOne;
    asked[kSecReturnData] = kCFBooleanTrue;
    PropertyValue result;
    if (SecItemCopyMatching(asked, &result) != errSecSuccess) return std::nullopt;
    const Data* data = result.as<Data>();
    if (data == nullptr) return std::nullopt;
    return std::string(data->begin(), data->end());
}

// Every item of the device, whatever the groups of the caller: attribute dictionaries with
// their value data, those not synchronizable first.
inline PropertyValue::Array allItems() {
    security::ScopedAccessGroups every(security::kEveryAccessGroup);
    PropertyValue::Array items;
    for (bool synchronizable : {false, true}) {
        PropertyValue result;
        OSStatus status = SecItemCopyMatching({{kSecClass, kSecClassGenericPassword},
                                               {kSecAttrSynchronizable, synchronizable},
                                               {kSecMatchLimit, kSecMatchLimitAll},
                                               {kSecReturnAttributes, kCFBooleanTrue},
                                               {kSecReturnData, kCFBooleanTrue}},
                                              &result);
        if (status == errSecSuccess && result.array() != nullptr)
            items.insert(items.end(), result.array()->begin(), result.array()->end());
    }
    return items;
}

// A fresh device in which the process may use kGroup and kOtherGroup.
class KeychainTest : public ::testing::Test {
  protected:
    ScopedDeviceDirectory device_;
    security::ScopedAccessGroups groups_{std::vector<std::string>{kGroup, kOtherGroup}};
};

}  // namespace keychain_testing
