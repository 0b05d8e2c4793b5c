/*
 * Checks that access groups bound what each keychain call can reach, first with grants set
 * directly by ScopedAccessGroups and then with grants read from an app bundle's entitlements. The
 * fixture stores two items that differ in group and data, then runs each test under a grant of
 * kGroup alone. Tests widen the grant for a moment to see what is really stored, because under the
 * narrow one a foreign item can't be read at all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "KeychainTesting.h"
#include "foundation/PropertyList.h"
#include "foundation/testing/ScopedMainBundle.h"

namespace keychain_testing {
namespace {

const std::string kForeignGroup = "group.com.example.foreign";

// The process may use kGroup only; an item of kForeignGroup is stored beforehand.
class AccessGroupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // groups_ is a member, so its narrow grant is already in force when SetUp runs; without
        // this wider one the add of foreign_ would be refused.
        security::ScopedAccessGroups every(security::kEveryAccessGroup);
        ASSERT_EQ(add(foreign_, "foreign"), errSecSuccess);
        ASSERT_EQ(add(own_, "own"), errSecSuccess);
    }

    // Every item is as SetUp left it.
    void expectUntouched() {
        security::ScopedAccessGroups every(security::kEveryAccessGroup);
        EXPECT_EQ(allItems().size(), 2u);
        EXPECT_EQ(read(foreign_), "foreign");
        EXPECT_EQ(read(own_), "own");
    }

    // Declared first and so destroyed last, after the grant in groups_ has ended.
    ScopedDeviceDirectory device_;
    // Same account and service as own_, so nothing but the group tells the two items apart.
    Place foreign_{bytes("key"), kService, kForeignGroup};
    Place own_{bytes("key"), kService, kGroup};
    security::ScopedAccessGroups groups_{std::vector<std::string>{kGroup}};
};

TEST_F(AccessGroupTest, EveryCallNamingAnotherGroupIsRefusedAndTouchesNothing) {
    Place fresh{bytes("new"), kService, kForeignGroup};
    PropertyValue result;
    Dictionary copy = query(foreign_);
    copy[kSecReturnData] = kCFBooleanTrue;

    EXPECT_EQ(add(fresh, "x"), errSecMissingEntitlement);
    EXPECT_EQ(SecItemCopyMatching(copy, &result), errSecMissingEntitlement);
    EXPECT_TRUE(result.isNull());
    EXPECT_EQ(SecItemUpdate(query(foreign_), {{kSecValueData, bytes("x")}}),
              errSecMissingEntitlement);
    // The query is permitted and would find own_; it is the group in the changes that gets the
    // call refused.
    EXPECT_EQ(SecItemUpdate(query(own_), {{kSecAttrAccessGroup, kForeignGroup}}),
              errSecMissingEntitlement);
    EXPECT_EQ(SecItemDelete(query(foreign_)), errSecMissingEntitlement);
    expectUntouched();
}

TEST_F(AccessGroupTest, ASearchNamingNoGroupReachesOnlyTheGrantedOnes) {
    Dictionary anyGroup{{kSecClass, kSecClassGenericPassword},
                        {kSecAttrAccount, bytes("key")},
                        {kSecMatchLimit, kSecMatchLimitAll},
                        {kSecReturnData, kCFBooleanTrue}};
    PropertyValue result;
    ASSERT_EQ(SecItemCopyMatching(anyGroup, &result), errSecSuccess);
    // An array of one, because the limit is all. Had the search reached the foreign item, which
    // has the same account, its data would be here too.
    EXPECT_EQ(result, PropertyValue(PropertyValue::Array{bytes("own")}));

    // A delete's query takes neither of these keys; left in, they would turn the answer into
    // errSecParam.
    anyGroup.erase(kSecMatchLimit);
    anyGroup.erase(kSecReturnData);
    EXPECT_EQ(SecItemDelete(anyGroup), errSecSuccess);
    security::ScopedAccessGroups every(security::kEveryAccessGroup);
    EXPECT_EQ(read(foreign_), "foreign");
    EXPECT_EQ(read(own_), std::nullopt);
}

TEST_F(AccessGroupTest, AnAddNamingNoGroupGoesToTheFirstGrantedGroup) {
    // kOtherGroup comes first and is not in the fixture's grant, so the item can land there only
    // through this list and its order.
    security::ScopedAccessGroups two(std::vector<std::string>{kOtherGroup, kGroup});
    ASSERT_EQ(
        SecItemAdd({{kSecClass, kSecClassGenericPassword}, {kSecValueData, bytes("v")}}, nullptr),
        errSecSuccess);
    // The add gave no account or service, so the item is stored, and looked up, with both empty.
    EXPECT_EQ(read({Data{}, "", kOtherGroup}), "v");
}

TEST(AccessGroupRefusal, AProcessWithoutGroupsIsRefusedBeforeTheKeychainIsOpened) {
    ScopedDeviceDirectory device;
    security::ScopedAccessGroups none(std::vector<std::string>{});
    Dictionary unnamed{{kSecClass, kSecClassGenericPassword}};

    EXPECT_EQ(SecItemAdd(unnamed, nullptr), errSecMissingEntitlement);
    EXPECT_EQ(SecItemCopyMatching(unnamed, nullptr), errSecMissingEntitlement);
    // The changes must be well formed and not empty, or errSecParam would come before the check of
    // the groups.
    EXPECT_EQ(SecItemUpdate(unnamed, {{kSecValueData, bytes("x")}}), errSecMissingEntitlement);
    EXPECT_EQ(SecItemDelete(unnamed), errSecMissingEntitlement);
    // Opening the keychain creates its file in this directory, so an empty directory shows that
    // the refusals came earlier.
    EXPECT_TRUE(std::filesystem::is_empty(device.path()));
}

// An app bundle in the device directory, with an entitlements file of this content (none
// when empty).
std::filesystem::path makeBundle(const ScopedDeviceDirectory& device,
                                 std::string_view entitlements) {
    std::filesystem::path bundle = device.path() / "Apps" / "Game.app";
    std::filesystem::create_directories(bundle);
    if (!entitlements.empty())
        std::ofstream(bundle / "entitlements.plist", std::ios::binary) << entitlements;
    return bundle;
}

TEST(BundleEntitlements, AnAppMayUseTheTextGroupsItsEntitlementsList) {
    ScopedDeviceDirectory device;
    // The number is passed over without spoiling the list: kOtherGroup before it becomes the
    // default group, and kGroup after it is still granted.
    PropertyValue::Array groups{kOtherGroup, 7, kGroup};
    ScopedMainBundle main(makeBundle(
        device, plist::encode(Dictionary{{"keychain-access-groups", groups}}, plist::Format::xml)));

    ASSERT_EQ(
        SecItemAdd({{kSecClass, kSecClassGenericPassword}, {kSecValueData, bytes("v")}}, nullptr),
        errSecSuccess);
    EXPECT_EQ(read({Data{}, "", kOtherGroup}), "v");
    EXPECT_EQ(add({bytes("a"), kService, kGroup}, "x"), errSecSuccess);
    EXPECT_EQ(add({bytes("a"), kService, kForeignGroup}, "x"), errSecMissingEntitlement);
}

TEST(BundleEntitlements, EntitlementsWithoutAListOfGroupsGrantNone) {
    // In turn: no file at all, content that can't be parsed, a list under another key, and the
    // right key holding a text instead of a list. The last two name kGroup itself, so a lenient
    // reader would let the add below succeed.
    const std::pair<const char*, std::string> kFiles[] = {
        {"NoFile", ""},
        {"NotAPropertyList", "keychain-access-groups = group.com.example.shared"},
        {"NoList",
         plist::encode(Dictionary{{"other", PropertyValue::Array{kGroup}}}, plist::Format::xml)},
        {"NotAList",
         plist::encode(Dictionary{{"keychain-access-groups", kGroup}}, plist::Format::binary)},
    };
    for (const auto& [name, content] : kFiles) {
        SCOPED_TRACE(name);
        // Each case gets its own directory and bundle, so no entitlements file carries over from
        // the case before.
        ScopedDeviceDirectory device;
        ScopedMainBundle main(makeBundle(device, content));
        EXPECT_EQ(add({bytes("a"), kService, kGroup}, "x"), errSecMissingEntitlement);
        // This query names no group, so it tests the empty grant itself; with any group granted,
        // the empty keychain would answer errSecItemNotFound.
        EXPECT_EQ(SecItemDelete({{kSecClass, kSecClassGenericPassword}}), errSecMissingEntitlement);
    }
}

}  // namespace
}  // namespace keychain_testing
