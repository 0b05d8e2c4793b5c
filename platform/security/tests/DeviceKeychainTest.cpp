/*
 * Runs the device command's keychain subcommand as a child process and compares its exit status
 * and output with the items this process adds and reads through the SecItem calls. Both sides meet
 * in the fixture's device directory, which the child learns from its environment. The tests expect
 * 0 for success, 1 for a duplicate add or a delete that finds nothing, and 2 for a wrong command
 * line.
 */
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "KeychainTesting.h"

namespace keychain_testing {
namespace {

const std::string kDevice = DEVICE_COMMAND_PATH;

// The device command acting on the fixture's device, whose keychain this process also uses.
class DeviceKeychainTest : public KeychainTest {
  protected:
    std::pair<int, std::string> keychain(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "keychain");
        return runToEnd(kDevice, arguments);
    }
};

TEST_F(DeviceKeychainTest, AddListAndDeleteActOnTheItemsAppsSee) {
    const std::string payload = R"({"type":"String","value":"on"})";
    ASSERT_EQ(keychain({"add", "--service", kService, "--group", kGroup, "--account", "alpha",
                        "--data", payload})
                  .first,
              0);
    EXPECT_EQ(read({bytes("alpha")}), payload);
    // The account is taken, so the command fails, and the read after it shows that "x" did not
    // replace the payload.
    EXPECT_EQ(keychain({"add", "--service", kService, "--group", kGroup, "--account", "alpha",
                        "--data", "x"})
                  .first,
              1);
    EXPECT_EQ(read({bytes("alpha")}), payload);

    // A tab and a backslash in the account, and a newline and a byte that is never valid UTF-8 in
    // the data, would spoil a tab-separated list if printed raw.
    ASSERT_EQ(add({bytes("a\tb\\"), kService, kOtherGroup}, "\xff\n"), errSecSuccess);
    ASSERT_EQ(add({bytes(""), kOtherService, kGroup}, "caf\xC3\xA9"), errSecSuccess);
    // Rows are expected by service, then group, not in the order of adding: "other-service" sorts
    // before "service", and "other" before "shared". The tab in the account comes out as \t, its
    // backslash doubled and the byte as \xff, while valid UTF-8 stays as it is. The empty account
    // leaves two tabs side by side.
    EXPECT_EQ(keychain({"list"}),
              std::pair(0, kOtherService + "\t" + kGroup + "\t\tcaf\xC3\xA9\n" +            //
                               kService + "\t" + kOtherGroup + "\ta\\tb\\\\\t\\xff\\n\n" +  //
                               kService + "\t" + kGroup + "\talpha\t" + payload + "\n"));
    EXPECT_EQ(keychain({"list", "--service", kService, "--group", kGroup}),
              std::pair(0, kService + "\t" + kGroup + "\talpha\t" + payload + "\n"));
    // A list that matches nothing still succeeds, unlike a delete.
    EXPECT_EQ(keychain({"list", "--group", "group.com.example.none"}), std::pair(0, std::string()));

    EXPECT_EQ(
        keychain({"delete", "--service", kService, "--group", kGroup, "--account", "alpha"}).first,
        0);
    EXPECT_EQ(read({bytes("alpha")}), std::nullopt);
    EXPECT_EQ(
        keychain({"delete", "--service", kService, "--group", kGroup, "--account", "alpha"}).first,
        1);
    // The two items added through the SecItem calls remain.
    EXPECT_EQ(allItems().size(), 2u);
}

TEST_F(DeviceKeychainTest, DeleteWithoutAccountDeletesTheWholeServiceOfTheGroup) {
    for (const char* account : {"a", "b"}) ASSERT_EQ(add({bytes(account)}, "x"), errSecSuccess);
    ASSERT_EQ(add({bytes("a"), kOtherService}, "kept"), errSecSuccess);
    EXPECT_EQ(keychain({"delete", "--service", kService, "--group", kGroup}).first, 0);
    EXPECT_EQ(keychain({"list"}), std::pair(0, kOtherService + "\t" + kGroup + "\ta\tkept\n"));
}

TEST_F(DeviceKeychainTest, BadUsageExitsTwoAndChangesNothing) {
    ASSERT_EQ(add({bytes("a")}, "x"), errSecSuccess);
    // In order: no subcommand, an unknown one, --data left out, --data without its value, an
    // option given twice, an option list does not take, and a delete without its group or its
    // service.
    const std::vector<std::string> kCases[] = {
        {},
        {"frob"},
        {"add", "--service", kService, "--group", kGroup, "--account", "b"},
        {"add", "--service", kService, "--group", kGroup, "--account", "b", "--data"},
        {"add", "--service", kService, "--service", kService, "--group", kGroup, "--account", "b",
         "--data", "x"},
        {"list", "--account", "a"},
        {"delete", "--service", kService},
        {"delete", "--group", kGroup, "--account", "a"},
    };
    for (const std::vector<std::string>& arguments : kCases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        // Only standard output is piped, so a message on standard error does not enter the
        // comparison.
        EXPECT_EQ(keychain(arguments), std::pair(2, std::string()));
    }
    // An add that went through would make two items, and a delete that went through would leave
    // none.
    EXPECT_EQ(allItems().size(), 1u);
}

}  // namespace
}  // namespace keychain_testing
