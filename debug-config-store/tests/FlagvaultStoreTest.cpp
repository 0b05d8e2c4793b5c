#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Flagvault/Flagvault.h"
#include "Flagvault/FlagvaultStore.h"
#include "foundation/DeviceState.h"
#include "foundation/PropertyList.h"
#include "foundation/testing/ScopedDeviceDirectory.h"
#include "foundation/testing/ScopedMainBundle.h"
#include "security/AccessGroups.h"
#include "security/SecItem.h"
#include "security/SecItemFaults.h"

namespace {

using namespace std::string_literals;
using Data = PropertyValue::Data;
using Dictionary = PropertyValue::Dictionary;
using Fields = std::array<std::string, 3>;
using Items = std::vector<Fields>;
// Spelled out: a braced list alone would also fit the store's private per-key operations.
using Keys = std::vector<std::string>;
using security::SecItemCall;

const std::string kService = "com.quenfold.Flagvault";
const std::string kGroup = "group.com.quenfold.debugconfig";
const std::string kOtherService = "com.quenfold.Other";
const std::string kOtherGroup = "group.com.quenfold.other";

Data bytes(std::string_view text) { return Data(text.begin(), text.end()); }

std::vector<std::shared_ptr<NativeDebugConfigItem>> items(const Items& fields) {
    std::vector<std::shared_ptr<NativeDebugConfigItem>> made;
    for (const Fields& f : fields) made.push_back(NativeDebugConfigItem::make(f[0], f[1], f[2]));
    return made;
}

Items query(const Keys& keys) {
    Items found;
    for (const auto& item : Flagvault::query(keys))
        found.push_back({item->key(), item->type(), item->value()});
    return found;
}

// Where a keychain item is, as another app of the device names it.
struct Place {
    std::string account;
    std::string service = kService;
    std::string group = kGroup;
};

Dictionary search(const Place& place) {
    return {{kSecClass, kSecClassGenericPassword},
            {kSecAttrAccount, bytes(place.account)},
            {kSecAttrService, place.service},
            {kSecAttrAccessGroup, place.group},
            {kSecAttrSynchronizable, kCFBooleanFalse}};
}

// Writes an item as another app of the group would, whatever its payload.
void addForeign(const Place& place, std::string_view payload) {
    Dictionary attributes = search(place);
    attributes[kSecValueData] = bytes(payload);
    ASSERT_EQ(SecItemAdd(attributes, nullptr), errSecSuccess);
}

// The item's value data, as any app of the device reads it; none when it is not stored.
std::optional<std::string> stored(const Place& place) {
    security::ScopedAccessGroups every(security::kEveryAccessGroup);
    Dictionary asked = search(place);
    asked[kSecMatchLimit] = kSecMatchLimitOne;
    asked[kSecReturnData] = kCFBooleanTrue;
    PropertyValue result;
    if (SecItemCopyMatching(asked, &result) != errSecSuccess) return std::nullopt;
    const Data* data = result.as<Data>();
    return data == nullptr ? std::nullopt
                           : std::optional<std::string>(std::string(data->begin(), data->end()));
}

// Every item of the device, synchronizable or not, as attribute dictionaries with their
// value data.
PropertyValue::Array allItems() {
    security::ScopedAccessGroups every(security::kEveryAccessGroup);
    PropertyValue::Array all;
    for (bool synchronizable : {false, true}) {
        PropertyValue result;
        SecItemCopyMatching({{kSecClass, kSecClassGenericPassword},
                             {kSecAttrSynchronizable, synchronizable},
                             {kSecMatchLimit, kSecMatchLimitAll},
                             {kSecReturnAttributes, kCFBooleanTrue},
                             {kSecReturnData, kCFBooleanTrue}},
                            &result);
        if (result.array() != nullptr)
            all.insert(all.end(), result.array()->begin(), result.array()->end());
    }
    return all;
}

// A fresh device, on which the process holds the store's access group and one other.
class FlagvaultStoreTest : public ::testing::Test {
  protected:
    ScopedDeviceDirectory device_;
    security::ScopedAccessGroups groups_{std::vector<std::string>{kGroup, kOtherGroup}};
};

TEST_F(FlagvaultStoreTest, ASetItemIsOneGenericPasswordOfTheSharedForm) {
    Flagvault::set(items({{"volume", "Int", "42"}}));
    PropertyValue::Array all = allItems();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0],
              PropertyValue(Dictionary{{kSecClass, kSecClassGenericPassword},
                                       {kSecAttrAccount, bytes("volume")},
                                       {kSecAttrService, kService},
                                       {kSecAttrAccessGroup, kGroup},
                                       {kSecAttrSynchronizable, false},
                                       {kSecValueData, bytes(R"({"type":"Int","value":"42"})")}}));
    EXPECT_EQ(query({"volume"}), (Items{{"volume", "Int", "42"}}));
}

TEST_F(FlagvaultStoreTest, ALaterSetOfAKeyReplacesItsTypeAndValue) {
    Flagvault::set(items({{"speed", "Int", "1"}}));
    Flagvault::set(items({{"speed", "Float", "2.5"}}));
    EXPECT_EQ(query({"speed"}), (Items{{"speed", "Float", "2.5"}}));

    Flagvault::set(items({{"mode", "String", "first"}, {"mode", "Bool", "true"}}));
    EXPECT_EQ(query({"mode"}), (Items{{"mode", "Bool", "true"}}));
    EXPECT_EQ(allItems().size(), 2u);
}

TEST_F(FlagvaultStoreTest, AnItemWhoseTypeNamesNoTypeIsSkippedAndTheOthersStored) {
    for (const char* type : {"bool", "Double", "", "Int ", "STRING"}) {
        SCOPED_TRACE(type);
        Flagvault::clear();
        Flagvault::set(items({{"b", "Int", "1"}}));
        Flagvault::set(items({{"a", "String", "x"}, {"b", type, "true"}, {"c", "Float", "2.5"}}));
        EXPECT_EQ(query({"a", "b", "c"}),
                  (Items{{"a", "String", "x"}, {"b", "Int", "1"}, {"c", "Float", "2.5"}}));
    }
}

TEST_F(FlagvaultStoreTest, AQueryAnswersInKeyOrderRepeatsIncludedAbsentKeysLeftOut) {
    Flagvault::set(items({{"a", "Bool", "true"}, {"b", "Int", "7"}}));
    EXPECT_EQ(query({"b", "missing", "a", "b"}),
              (Items{{"b", "Int", "7"}, {"a", "Bool", "true"}, {"b", "Int", "7"}}));
    EXPECT_EQ(query({}), Items{});
    EXPECT_EQ(query({"missing", "other"}), Items{});
}

TEST_F(FlagvaultStoreTest, KeysAreTheSameItemOnlyWhenTheirBytesAreEqual) {
    const std::vector<std::string> keys = {"Alpha", "alpha", "caf\u00e9", "cafe\u0301",
                                           "a",     "a ",    "",          "nul\0"s};
    Items set;
    for (std::size_t i = 0; i < keys.size(); ++i)
        set.push_back({keys[i], "Int", std::to_string(i)});
    Flagvault::set(items(set));
    EXPECT_EQ(query(keys), set);
    EXPECT_EQ(allItems().size(), keys.size());
    EXPECT_EQ(stored({""}), R"({"type":"Int","value":"6"})")
        << "the empty key's account is zero bytes";
}

TEST_F(FlagvaultStoreTest, APayloadThatDoesNotReadIsLeftOutButReplacedAndDeleted) {
    const char* const payloads[] = {
        "not json",
        "",
        "\xff\xfe",
        "[1]",
        R"("Int")",
        R"({"type":"bool","value":"x"})",
        R"({"type":"Int","value":42})",
        R"({"value":"x"})",
        R"({"Type":"Int","Value":"1"})",
    };
    for (const char* payload : payloads) {
        SCOPED_TRACE(payload);
        Flagvault::clear();
        Flagvault::set(items({{"good", "Int", "1"}}));
        addForeign({"bad"}, payload);
        addForeign({"bad too"}, payload);
        addForeign({"bad three"}, payload);

        EXPECT_EQ(query({"bad", "good", "bad too"}), (Items{{"good", "Int", "1"}}));
        EXPECT_EQ(stored({"bad"}), payload) << "the query leaves the item as it is";

        Flagvault::set(items({{"bad", "String", "mine"}}));
        EXPECT_EQ(query({"bad"}), (Items{{"bad", "String", "mine"}}));
        Flagvault::remove(Keys{"bad too"});
        EXPECT_EQ(stored({"bad too"}), std::nullopt);
        Flagvault::clear();
        EXPECT_EQ(stored({"bad three"}), std::nullopt);
    }
}

TEST_F(FlagvaultStoreTest, FurtherMembersOfAnotherAppsPayloadAreIgnoredAndDoNotSurviveASet) {
    addForeign({"k"}, R"({"key":"other","value":"v","note":[1],"type":"Bool"})");
    EXPECT_EQ(query({"k"}), (Items{{"k", "Bool", "v"}}));
    Flagvault::set(items({{"k", "Bool", "w"}}));
    EXPECT_EQ(stored({"k"}), R"({"type":"Bool","value":"w"})");
}

TEST_F(FlagvaultStoreTest, ClearDeletesTheServiceInTheGroupOnly) {
    Flagvault::set(items({{"a", "Int", "1"}, {"b", "Int", "2"}}));
    addForeign({"foreign"}, "whatever another app writes");
    addForeign({"a", kOtherService, kGroup}, "other service");
    addForeign({"a", kService, kOtherGroup}, "other group");

    Flagvault::clear();
    EXPECT_EQ(query({"a", "b"}), Items{});
    EXPECT_EQ(stored({"foreign"}), std::nullopt);
    EXPECT_EQ(stored({"a", kOtherService, kGroup}), "other service");
    EXPECT_EQ(stored({"a", kService, kOtherGroup}), "other group");
    EXPECT_EQ(allItems().size(), 2u);
}

TEST_F(FlagvaultStoreTest, RemoveDeletesEachNamedKeyOfTheServiceInTheGroup) {
    Flagvault::set(items({{"a", "Int", "1"}, {"b", "Int", "2"}, {"c", "Int", "3"}}));
    addForeign({"a", kOtherService, kGroup}, "other service");
    Flagvault::remove(Keys{});
    EXPECT_EQ(allItems().size(), 4u);

    Flagvault::remove(Keys{"a", "missing", "a", "c"});
    EXPECT_EQ(query({"a", "b", "c"}), (Items{{"b", "Int", "2"}}));
    EXPECT_EQ(stored({"a", kOtherService, kGroup}), "other service");
}

TEST_F(FlagvaultStoreTest, WithoutTheAccessGroupSetsAreLostQueriesEmptyAndDeletesVain) {
    Flagvault::set(items({{"kept", "Int", "1"}}));
    for (const std::vector<std::string>& granted :
         {std::vector<std::string>{kOtherGroup}, std::vector<std::string>{}}) {
        SCOPED_TRACE(granted.size());
        {
            security::ScopedAccessGroups refused(granted);
            Flagvault::set(items({{"lost", "Int", "2"}, {"kept", "Int", "3"}}));
            EXPECT_EQ(query({"kept"}), Items{});
            Flagvault::remove(Keys{"kept"});
            Flagvault::clear();
        }
        EXPECT_EQ(query({"kept", "lost"}), (Items{{"kept", "Int", "1"}}));
    }
}

// Each status a fault makes the add answer, as the status table has it: only a duplicate
// leads on to the update.
TEST_F(FlagvaultStoreTest, AnAddThatFailsOtherwiseThanAsADuplicateEndsTheItemsSet) {
    for (OSStatus status :
         {errSecIO, errSecParam, errSecMissingEntitlement, errSecItemNotFound, errSecSuccess}) {
        SCOPED_TRACE(status);
        Flagvault::clear();
        Flagvault::set(items({{"old", "Int", "1"}}));
        {
            security::ScopedSecItemFault failAdd(SecItemCall::kAdd, status);
            Flagvault::set(items({{"new", "Int", "2"}, {"next", "Int", "3"}}));
        }
        {
            security::ScopedSecItemFault failAdd(SecItemCall::kAdd, status);
            Flagvault::set(items({{"old", "Int", "4"}}));
        }
        EXPECT_EQ(query({"new", "next", "old"}),
                  (Items{{"next", "Int", "3"}, {"old", "Int", "1"}}));
    }
}

TEST_F(FlagvaultStoreTest, AFailedUpdateKeepsTheOldPayloadAndTheListGoesOn) {
    Flagvault::set(items({{"old", "Int", "1"}, {"other", "Int", "2"}}));
    {
        security::ScopedSecItemFault failUpdate(SecItemCall::kUpdate, errSecIO);
        Flagvault::set(
            items({{"old", "Float", "9"}, {"other", "Float", "8"}, {"new", "Bool", "true"}}));
    }
    EXPECT_EQ(query({"old", "other", "new"}),
              (Items{{"old", "Int", "1"}, {"other", "Float", "8"}, {"new", "Bool", "true"}}));
}

TEST_F(FlagvaultStoreTest, AReadThatFailsOrGivesNoDataLeavesOnlyItsKeyOut) {
    Flagvault::set(items({{"a", "Int", "1"}, {"b", "Int", "2"}}));
    for (OSStatus status :
         {errSecIO, errSecItemNotFound, errSecMissingEntitlement, errSecSuccess}) {
        SCOPED_TRACE(status);
        security::ScopedSecItemFault failRead(SecItemCall::kCopyMatching, status, 1);
        EXPECT_EQ(query({"a", "b", "a"}), (Items{{"a", "Int", "1"}, {"a", "Int", "1"}}));
    }
}

TEST_F(FlagvaultStoreTest, AFailedDeleteIsIgnoredAndTheListGoesOn) {
    Flagvault::set(items({{"a", "Int", "1"}, {"b", "Int", "2"}}));
    {
        security::ScopedSecItemFault failDelete(SecItemCall::kDelete, errSecIO);
        Flagvault::remove(Keys{"a", "b"});
    }
    EXPECT_EQ(query({"a", "b"}), (Items{{"a", "Int", "1"}}));
    {
        security::ScopedSecItemFault failDelete(SecItemCall::kDelete, errSecIO);
        Flagvault::clear();
    }
    EXPECT_EQ(query({"a"}), (Items{{"a", "Int", "1"}}));
}

// Availability is tested once per process, so each case runs in a child process of its own
// (the test process itself never asks).
class FlagvaultAvailabilityTest : public FlagvaultStoreTest {
  protected:
    // An app bundle whose Info.plist declares the "tweakport" query scheme.
    void declareTweakport() {
        std::filesystem::path app = device_.path() / "Reelwick.app";
        plist::writeFile(app / "Info.plist",
                         PropertyValue(Dictionary{
                             {"LSApplicationQueriesSchemes", PropertyValue::Array{"tweakport"}}}),
                         plist::Format::xml);
        bundle_.emplace(app);
    }

    std::optional<ScopedMainBundle> bundle_;
};

// Whether the store serves a set, a query, a remove and a clear: it does whatever the
// availability answer.
bool storeServes() {
    Flagvault::set(items({{"k", "Int", "1"}, {"l", "Int", "2"}}));
    bool stored = query({"k", "l"}) == Items{{"k", "Int", "1"}, {"l", "Int", "2"}};
    Flagvault::remove(Keys{"k"});
    bool removed = query({"k", "l"}) == Items{{"l", "Int", "2"}};
    Flagvault::clear();
    return stored && removed && query({"l"}).empty();
}

TEST_F(FlagvaultAvailabilityTest, TheClassAndTheExportedFunctionShareOneAnswerThatGatesNothing) {
    declareTweakport();
    device::installScheme("tweakport");
    auto availableFirst = [] {
        bool first = Flagvault::isAvailable();
        device::uninstallScheme("tweakport");
        bool second = flagvault_isAvailable();
        std::_Exit(first && second && storeServes() ? 0 : 1);
    };
    EXPECT_EXIT(availableFirst(), ::testing::ExitedWithCode(0), "");

    device::uninstallScheme("tweakport");
    auto unavailableFirst = [] {
        bool first = flagvault_isAvailable();
        device::installScheme("tweakport");
        bool second = Flagvault::isAvailable();
        std::_Exit(!first && !second && storeServes() ? 0 : 1);
    };
    EXPECT_EXIT(unavailableFirst(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
