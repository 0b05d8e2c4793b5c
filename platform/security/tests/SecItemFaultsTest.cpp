/*
 * Checks that ScopedSecItemFault makes a chosen kind of SecItem call answer a given status in
 * place of its work. Each table row pairs a kind with a function that makes such a call, and each
 * test runs once per row on a device that already holds one stored item. Together they pin down
 * that a fault fires once, after the calls it lets through, for its own kind and within its scope.
 */
#include <gtest/gtest.h>

#include <functional>

#include "KeychainTesting.h"
#include "security/SecItemFaults.h"

namespace keychain_testing {
namespace {

using security::ScopedSecItemFault;
using security::SecItemCall;

constexpr OSStatus kInjected = -25308;

const Place kStored{bytes("stored")};

// One call of each kind, each of which succeeds on the stored item when no fault fires.
struct FaultCase {
    const char* name;
    SecItemCall call;
    // May be given null, when a test looks at the status alone.
    std::function<OSStatus(PropertyValue* result)> run;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

const FaultCase kFaultCases[] = {
    {"Add", SecItemCall::kAdd,
     [](PropertyValue* result) {
         // The counter gives each run a new account, new0, then new1; a repeated one would answer
         // errSecDuplicateItem instead of succeeding.
         static int next = 0;
         Dictionary attributes = query({bytes("new" + std::to_string(next++))});
         attributes[kSecReturnData] = kCFBooleanTrue;
         return SecItemAdd(attributes, result);
     }},
    {"CopyMatching", SecItemCall::kCopyMatching,
     [](PropertyValue* result) {
         Dictionary asked = query(kStored);
         asked[kSecReturnData] = kCFBooleanTrue;
         return SecItemCopyMatching(asked, result);
     }},
    {"Update", SecItemCall::kUpdate,
     [](PropertyValue*) {
         return SecItemUpdate(query(kStored), {{kSecValueData, bytes("updated")}});
     }},
    {"Delete", SecItemCall::kDelete, [](PropertyValue*) { return SecItemDelete(query(kStored)); }},
};

class SecItemFaultsTest : public KeychainTest, public ::testing::WithParamInterface<FaultCase> {
  protected:
    // Without this item the copy, update and delete would answer errSecItemNotFound.
    void SetUp() override { ASSERT_EQ(add(kStored, "value"), errSecSuccess); }
};

TEST_P(SecItemFaultsTest, TheNextCallAnswersTheStatusOnceAndTouchesNothing) {
    const FaultCase& c = GetParam();
    // Taken before the fault is set, because allItems() makes copy calls itself and would use up a
    // CopyMatching fault.
    PropertyValue::Array before = allItems();
    PropertyValue result;
    {
        ScopedSecItemFault fault(c.call, kInjected);
        EXPECT_EQ(c.run(&result), kInjected);
        EXPECT_TRUE(result.isNull());
        // By now the fault has fired, so the copies made here go through.
        EXPECT_EQ(allItems(), before);
    }
    EXPECT_EQ(c.run(&result), errSecSuccess);
}

TEST_P(SecItemFaultsTest, CountsDownTheCallsOfItsKind) {
    const FaultCase& c = GetParam();
    // With a count of 2, calls one and two go through, the third answers kInjected and the fourth
    // works again.
    ScopedSecItemFault fault(c.call, kInjected, 2);
    for (OSStatus expected : {errSecSuccess, errSecSuccess, kInjected, errSecSuccess}) {
        OSStatus status = c.run(nullptr);
        EXPECT_EQ(status, expected);
        // Puts back what a delete let through took away; an add is not counted here.
        if (c.call == SecItemCall::kDelete && status == errSecSuccess) {
            ASSERT_EQ(add(kStored, "value"), errSecSuccess);
        }
    }
}

TEST_P(SecItemFaultsTest, LeavesOtherKindsAloneAndEndsWithItsScope) {
    const FaultCase& c = GetParam();
    {
        ScopedSecItemFault fault(c.call, kInjected);
        // The table has Delete last, so the copy and the update still find the stored item.
        for (const FaultCase& other : kFaultCases) {
            if (other.call != c.call) {
                EXPECT_EQ(other.run(nullptr), errSecSuccess) << other.name;
            }
        }
    }
    // The loop deleted the item unless Delete is the kind under test; then it was skipped and the
    // item is still there.
    ASSERT_EQ(add(kStored, "value"),
              c.call == SecItemCall::kDelete ? errSecDuplicateItem : errSecSuccess);
    // The fault never fired in its scope, so this success shows that it did not outlive it.
    EXPECT_EQ(c.run(nullptr), errSecSuccess);
}

INSTANTIATE_TEST_SUITE_P(Calls, SecItemFaultsTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keychain_testing
