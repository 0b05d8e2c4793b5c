/*
 * Pins down what the SecItem calls answer and what they leave stored: which attributes make an
 * item unique, what an omitted attribute means to an add or a search, and which dictionaries are
 * refused. Each test starts on a fresh device and mostly checks twice, first the status of a call,
 * then the items read back. Two tables, one of item pairs and one of refused dictionaries, feed
 * the parameterized tests; the rest build their own items.
 */
#include <gtest/gtest.h>

#include "KeychainTesting.h"

namespace keychain_testing {
namespace {

// Two items added one after the other: the second is a new item, or the first again.
struct UniquenessCase {
    const char* name;
    Place first;
    Place second;
    // Also decides what is expected afterwards: success means two items, errSecDuplicateItem means
    // one.
    OSStatus secondAdd;
};
// GoogleTest finds this function by its argument's type and shows the name in messages, not the
// raw content.
void PrintTo(const UniquenessCase& c, std::ostream* os) { *os << c.name; }

// Accounts are compared byte by byte. C3 A9 and "e" followed by CC 81 both display as an accented
// e, yet they are different accounts, and Data{0} is one zero byte, not an empty account. The next
// three rows change one other attribute each.
const UniquenessCase kUniquenessCases[] = {
    {"LetterCase", {bytes("Alpha")}, {bytes("alpha")}, errSecSuccess},
    {"PrecomposedAndDecomposed", {bytes("Caf\xC3\xA9")}, {bytes("Cafe\xCC\x81")}, errSecSuccess},
    {"TrailingSpace", {bytes("Alpha")}, {bytes("Alpha ")}, errSecSuccess},
    {"EmptyAndNul", {bytes("")}, {Data{0}}, errSecSuccess},
    {"OtherService", {bytes("Alpha")}, {bytes("Alpha"), kOtherService}, errSecSuccess},
    {"OtherGroup", {bytes("Alpha")}, {bytes("Alpha"), kService, kOtherGroup}, errSecSuccess},
    {"Synchronizable", {bytes("Alpha")}, {bytes("Alpha"), kService, kGroup, true}, errSecSuccess},
    {"SameAccount", {bytes("Alpha")}, {bytes("Alpha")}, errSecDuplicateItem},
    {"SameEmptyAccount", {bytes("")}, {bytes("")}, errSecDuplicateItem},
};

class UniquenessTest : public KeychainTest, public ::testing::WithParamInterface<UniquenessCase> {};

// The four are account, service, access group and the synchronizable flag.
TEST_P(UniquenessTest, SecondAddMakesItsOwnItemUnlessAllFourAttributesAreEqual) {
    const UniquenessCase& c = GetParam();
    ASSERT_EQ(add(c.first, "first"), errSecSuccess);
    EXPECT_EQ(add(c.second, "second"), c.secondAdd);

    bool distinct = c.secondAdd == errSecSuccess;
    EXPECT_EQ(read(c.first), "first");
    // After a duplicate, both places name the same item, which still holds the first data.
    EXPECT_EQ(read(c.second), distinct ? "second" : "first");
    EXPECT_EQ(allItems().size(), distinct ? 2u : 1u);
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Accounts, UniquenessTest, ::testing::ValuesIn(kUniquenessCases),
                         [](const auto& info) { return std::string(info.param.name); });

using SecItemTest = KeychainTest;

// An add without an account stores the empty account, not a missing one, so naming the empty
// account finds the item and adding it again is a duplicate.
TEST_F(SecItemTest, TheEmptyAccountIsZeroBytesAndAnAddWithoutAccountTakesIt) {
    Dictionary withoutAccount{{kSecClass, kSecClassGenericPassword},
                              {kSecAttrService, kService},
                              {kSecAttrAccessGroup, kGroup},
                              {kSecValueData, bytes("value")}};
    ASSERT_EQ(SecItemAdd(withoutAccount, nullptr), errSecSuccess);
    EXPECT_EQ(read({Data{}}), "value");
    EXPECT_EQ(add({Data{}}, "again"), errSecDuplicateItem);
}

TEST_F(SecItemTest, DuplicateAddKeepsTheStoredItem) {
    ASSERT_EQ(add({bytes("key")}, "stored"), errSecSuccess);
    EXPECT_EQ(add({bytes("key")}, "other"), errSecDuplicateItem);
    EXPECT_EQ(read({bytes("key")}), "stored");
}

TEST_F(SecItemTest, UpdateChangesOnlyTheValueData) {
    Place place{bytes("key")};
    Place neighbour{bytes("other")};
    ASSERT_EQ(add(place, "old"), errSecSuccess);
    ASSERT_EQ(add(neighbour, "untouched"), errSecSuccess);

    // The query names all four unique attributes, so it can match this item alone.
    EXPECT_EQ(SecItemUpdate(query(place), {{kSecValueData, bytes("new")}}), errSecSuccess);

    PropertyValue::Array items = allItems();
    ASSERT_EQ(items.size(), 2u);
    // Comparing the whole dictionary also catches an attribute that the update dropped, added or
    // changed.
    PropertyValue::Dictionary expected{
        {kSecClass, kSecClassGenericPassword}, {kSecAttrAccount, bytes("key")},
        {kSecAttrService, kService},           {kSecAttrAccessGroup, kGroup},
        {kSecAttrSynchronizable, false},       {kSecValueData, bytes("new")}};
    // "key" comes before "other" both in the order of adding and by its bytes.
    EXPECT_EQ(items[0], PropertyValue(expected));
    EXPECT_EQ(read(neighbour), "untouched");
}

TEST_F(SecItemTest, UpdateOfNothingOrIntoAnotherItemChangesNothing) {
    ASSERT_EQ(add({bytes("a")}, "a"), errSecSuccess);
    ASSERT_EQ(add({bytes("b")}, "b"), errSecSuccess);
    EXPECT_EQ(SecItemUpdate(query({bytes("missing")}), {{kSecValueData, bytes("x")}}),
              errSecItemNotFound);
    // Renaming "a" to "b" would leave two items with the same four attributes, so the update is
    // refused and both keep their data.
    EXPECT_EQ(SecItemUpdate(query({bytes("a")}), {{kSecAttrAccount, bytes("b")}}),
              errSecDuplicateItem);
    EXPECT_EQ(read({bytes("a")}), "a");
    EXPECT_EQ(read({bytes("b")}), "b");
}

TEST_F(SecItemTest, DeleteOfOneItemLeavesTheOthers) {
    ASSERT_EQ(add({bytes("gone")}, "1"), errSecSuccess);
    ASSERT_EQ(add({bytes("kept")}, "2"), errSecSuccess);
    // Leaves out the synchronizable flag, which query() would set; the delete still finds the
    // item, as it is not synchronizable.
    Dictionary one{{kSecClass, kSecClassGenericPassword},
                   {kSecAttrAccount, bytes("gone")},
                   {kSecAttrService, kService},
                   {kSecAttrAccessGroup, kGroup}};
    EXPECT_EQ(SecItemDelete(one), errSecSuccess);
    EXPECT_EQ(read({bytes("gone")}), std::nullopt);
    EXPECT_EQ(read({bytes("kept")}), "2");
    // The same delete now matches nothing, which is an error status and not a quiet success.
    EXPECT_EQ(SecItemDelete(one), errSecItemNotFound);
}

TEST_F(SecItemTest, DeleteOfAServiceAndGroupLeavesOtherServicesGroupsAndSynchronizableItems) {
    // The empty account is among them because a search without an account must match it along with
    // the others, whereas in an add the missing account means just the empty one.
    for (const char* account : {"a", "b", ""}) ASSERT_EQ(add({bytes(account)}, "x"), errSecSuccess);
    // Each place differs from the deleted item "a" in one attribute only: the service, the group,
    // then the flag. A delete that ignored one of them would lose that item.
    const Place kept[] = {{bytes("a"), kOtherService},
                          {bytes("a"), kService, kOtherGroup},
                          {bytes("a"), kService, kGroup, true}};
    for (const Place& place : kept) ASSERT_EQ(add(place, "kept"), errSecSuccess);

    Dictionary all{{kSecClass, kSecClassGenericPassword},
                   {kSecAttrService, kService},
                   {kSecAttrAccessGroup, kGroup}};
    // One call removes all three items and answers a single status.
    EXPECT_EQ(SecItemDelete(all), errSecSuccess);

    EXPECT_EQ(allItems().size(), std::size(kept));
    for (const Place& place : kept) EXPECT_EQ(read(place), "kept");
    EXPECT_EQ(SecItemDelete(all), errSecItemNotFound);
}

TEST_F(SecItemTest, CopyWithMatchLimitOneAnswersTheValueDataOfOneItem) {
    ASSERT_EQ(add({bytes("a")}, "first"), errSecSuccess);
    ASSERT_EQ(add({bytes("b")}, "second"), errSecSuccess);
    // Names no access group, so the search runs over the groups the fixture lets the process use.
    Dictionary asked{{kSecClass, kSecClassGenericPassword},
                     {kSecAttrService, kService},
                     {kSecMatchLimit, kSecMatchLimitOne},
                     {kSecReturnData, kCFBooleanTrue}};
    PropertyValue result;
    ASSERT_EQ(SecItemCopyMatching(asked, &result), errSecSuccess);
    ASSERT_NE(result.as<Data>(), nullptr);
    // Either item will do, since the limit does not say which match is answered.
    EXPECT_TRUE(*result.as<Data>() == bytes("first") || *result.as<Data>() == bytes("second"));

    // The limit also sets the shape of the result: one match came back as bare data, while all
    // matches come back as an array, here of bare data because no attributes are asked for.
    asked[kSecMatchLimit] = kSecMatchLimitAll;
    ASSERT_EQ(SecItemCopyMatching(asked, &result), errSecSuccess);
    // The array comparison fixes the order too, "a" before "b".
    EXPECT_EQ(result, PropertyValue(PropertyValue::Array{bytes("first"), bytes("second")}));
}

TEST_F(SecItemTest, CopyOfNothingAnswersNotFoundAndANullResult) {
    // Starts with old content, so a call that left the result alone on failure would be noticed.
    PropertyValue result = bytes("stale");
    Dictionary asked = query({bytes("missing")});
    asked[kSecReturnData] = kCFBooleanTrue;
    EXPECT_EQ(SecItemCopyMatching(asked, &result), errSecItemNotFound);
    EXPECT_TRUE(result.isNull());
}

TEST_F(SecItemTest, ASearchWithoutSynchronizableMatchesOnlyItemsThatAreNot) {
    Place synchronized{bytes("a"), kService, kGroup, true};
    ASSERT_EQ(add(synchronized, "synced"), errSecSuccess);
    // Service and group are left out as well, so only the missing flag can keep this search from
    // the stored item.
    Dictionary unnamed{{kSecClass, kSecClassGenericPassword}, {kSecAttrAccount, bytes("a")}};

    // A null result is allowed here, as only the status matters.
    EXPECT_EQ(SecItemCopyMatching(unnamed, nullptr), errSecItemNotFound);
    EXPECT_EQ(SecItemUpdate(unnamed, {{kSecValueData, bytes("x")}}), errSecItemNotFound);
    EXPECT_EQ(SecItemDelete(unnamed), errSecItemNotFound);
    EXPECT_EQ(read(synchronized), "synced");

    // With the flag named as true, the same dictionary matches the item that three calls just
    // missed.
    unnamed[kSecAttrSynchronizable] = kCFBooleanTrue;
    EXPECT_EQ(SecItemDelete(unnamed), errSecSuccess);
    EXPECT_EQ(read(synchronized), std::nullopt);
}

// Dictionaries that a call does not take.
struct ParamCase {
    const char* name;
    enum { kAdd, kCopy, kUpdate, kDelete } call;
    // For kUpdate this is the change to make, not the search; for the other calls it is their only
    // dictionary.
    Dictionary dictionary;
};
void PrintTo(const ParamCase& c, std::ostream* os) { *os << c.name; }

// Rows cover a missing or different class, values of the wrong type, an unknown key or limit, and
// keys used in the wrong call. Value data can be stored but not searched for, and the match limit
// that a copy takes is refused in a delete. A change must not be empty or name the class.
const ParamCase kParamCases[] = {
    {"AddWithoutClass", ParamCase::kAdd, {{kSecAttrAccount, bytes("a")}}},
    {"AddOfAnotherClass", ParamCase::kAdd, {{kSecClass, "internet-password"}}},
    {"AccountAsNumber",
     ParamCase::kAdd,
     {{kSecClass, kSecClassGenericPassword}, {kSecAttrAccount, 7}}},
    {"UnknownKey", ParamCase::kAdd, {{kSecClass, kSecClassGenericPassword}, {"label", "x"}}},
    {"SynchronizableAsText",
     ParamCase::kCopy,
     {{kSecClass, kSecClassGenericPassword}, {kSecAttrSynchronizable, "yes"}}},
    {"UnknownMatchLimit",
     ParamCase::kCopy,
     {{kSecClass, kSecClassGenericPassword}, {kSecMatchLimit, "two"}}},
    {"ValueDataInSearch",
     ParamCase::kDelete,
     {{kSecClass, kSecClassGenericPassword}, {kSecValueData, bytes("x")}}},
    {"MatchLimitInDelete",
     ParamCase::kDelete,
     {{kSecClass, kSecClassGenericPassword}, {kSecMatchLimit, kSecMatchLimitAll}}},
    {"EmptyChange", ParamCase::kUpdate, {}},
    {"ClassInChange", ParamCase::kUpdate, {{kSecClass, kSecClassGenericPassword}}},
};

class ParamTest : public KeychainTest, public ::testing::WithParamInterface<ParamCase> {};

TEST_P(ParamTest, AnswersParamAndTouchesNothing) {
    ASSERT_EQ(add({bytes("a")}, "stored"), errSecSuccess);
    const ParamCase& c = GetParam();
    PropertyValue result;
    // Starts as success, so a row whose call never ran would fail the check below.
    OSStatus status = errSecSuccess;
    switch (c.call) {
        case ParamCase::kAdd:
            status = SecItemAdd(c.dictionary, &result);
            break;
        case ParamCase::kCopy:
            status = SecItemCopyMatching(c.dictionary, &result);
            break;
        case ParamCase::kUpdate:
            // The search is valid and finds the stored item, so errSecParam can only come from the
            // change.
            status = SecItemUpdate(query({bytes("a")}), c.dictionary);
            break;
        case ParamCase::kDelete:
            status = SecItemDelete(c.dictionary);
            break;
    }
    EXPECT_EQ(status, errSecParam);
    // Says something for add and copy, which are given the result; the other two calls do not take
    // one.
    EXPECT_TRUE(result.isNull());
    // An add that stored something before refusing would make two items, and a delete that went
    // ahead would leave none.
    EXPECT_EQ(allItems().size(), 1u);
    EXPECT_EQ(read({bytes("a")}), "stored");
}

INSTANTIATE_TEST_SUITE_P(Dictionaries, ParamTest, ::testing::ValuesIn(kParamCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keychain_testing
