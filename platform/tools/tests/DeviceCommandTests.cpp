#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "foundation/DeviceState.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/PropertyList.h"
#include "foundation/testing/PropertyValuePrinter.h"
#include "foundation/testing/RunProgram.h"
#include "foundation/testing/ScopedDeviceDirectory.h"

namespace {

using Dictionary = PropertyValue::Dictionary;

using Outcome = ProgramOutcome;

class DeviceCommandTest : public ::testing::Test {
  protected:
    // Runs the built command with these arguments in the test's device directory.
    Outcome device(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), REELWICK_DEVICE_COMMAND);
        return runProgram(std::move(arguments), scratch_.path());
    }

    void expectSuccess(const std::vector<std::string>& arguments, const std::string& out = "") {
        Outcome outcome = device(arguments);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.out, out);
    }

    ScopedDeviceDirectory scratch_;  // for files the tests make, outside the device
    ScopedDeviceDirectory device_;   // made last, so the one the command sees
};

TEST_F(DeviceCommandTest, DefaultsRoundTrip) {
    expectSuccess({"defaults", "write", "group.com.example.shared", "ct_accountId", "acct 1"});
    expectSuccess({"defaults", "write", "group.com.example.shared", "ct_identity_map", "-dict",
                   "-habc", "player", "-hdef", "other one"});
    expectSuccess({"defaults", "read", "group.com.example.shared", "ct_accountId"}, "acct 1\n");
    expectSuccess({"defaults", "read", "group.com.example.shared"},
                  "{\n    ct_accountId = \"acct 1\";\n    ct_identity_map =     {\n"
                  "        -habc = player;\n        -hdef = \"other one\";\n    };\n}\n");

    Strong<NSUserDefaults> shared = NSUserDefaults::initWithSuiteName("group.com.example.shared");
    EXPECT_EQ(shared->stringForKey("ct_accountId"), "acct 1");
    EXPECT_EQ(shared->dictionaryForKey("ct_identity_map"),
              (Dictionary{{"-habc", "player"}, {"-hdef", "other one"}}));

    expectSuccess({"defaults", "delete", "group.com.example.shared", "ct_accountId"});
    EXPECT_EQ(shared->stringForKey("ct_accountId"), std::nullopt);
    expectSuccess({"defaults", "delete", "group.com.example.shared"});
    EXPECT_TRUE(shared->dictionaryRepresentation().empty());

    EXPECT_EQ(device({"defaults", "read", "group.com.example.shared"}).status, 1);
    EXPECT_EQ(device({"defaults", "delete", "group.com.example.shared"}).status, 1);
    expectSuccess({"defaults", "write", "com.example.app", "k", "v"});
    EXPECT_EQ(device({"defaults", "read", "com.example.app", "other"}).status, 1);
    EXPECT_EQ(device({"defaults", "delete", "com.example.app", "other"}).status, 1);
    EXPECT_EQ(NSUserDefaults::forDomain("com.example.app")->stringForKey("k"), "v");
}

TEST_F(DeviceCommandTest, ImportReplacesTheDomainFromAPropertyListOrJson) {
    expectSuccess({"defaults", "write", "group.x", "old", "gone after import"});

    std::filesystem::path binary = scratch_.path() / "values.plist";
    plist::writeFile(binary, Dictionary{{"n", 3}, {"list", PropertyValue::Array{"a", true}}},
                     plist::Format::binary);
    expectSuccess({"defaults", "import", "group.x", binary.string()});
    EXPECT_EQ(NSUserDefaults::forDomain("group.x")->dictionaryRepresentation(),
              (Dictionary{{"n", 3}, {"list", PropertyValue::Array{"a", true}}}));

    std::filesystem::path json = scratch_.path() / "values.json";
    std::ofstream(json) << R"({"ct_accountId": "A", "ct_identity_map": {"-hx": "p"}})";
    expectSuccess({"defaults", "import", "group.x", json.string()});
    EXPECT_EQ(NSUserDefaults::forDomain("group.x")->dictionaryRepresentation(),
              (Dictionary{{"ct_accountId", "A"}, {"ct_identity_map", Dictionary{{"-hx", "p"}}}}));

    std::ofstream(scratch_.path() / "list.json") << "[1, 2]";
    std::ofstream(scratch_.path() / "null.json") << R"({"a": null})";
    std::ofstream(scratch_.path() / "neither") << "key = value";
    for (const char* file : {"missing", "list.json", "null.json", "neither"}) {
        SCOPED_TRACE(file);
        Outcome outcome =
            device({"defaults", "import", "group.x", (scratch_.path() / file).string()});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.err, "");
    }
    EXPECT_EQ(NSUserDefaults::forDomain("group.x")->stringForKey("ct_accountId"),
              "A");  // left as it was
}

TEST_F(DeviceCommandTest, SchemesAndSettings) {
    expectSuccess({"schemes", "list"});
    expectSuccess({"schemes", "add", "tweakport://"});
    expectSuccess({"schemes", "add", "FB123"});
    expectSuccess({"schemes", "list"}, "fb123\ntweakport\n");
    EXPECT_TRUE(device::isSchemeInstalled("tweakport"));
    expectSuccess({"schemes", "remove", "fb123"});
    EXPECT_EQ(device({"schemes", "remove", "fb123"}).status, 1);
    expectSuccess({"schemes", "list"}, "tweakport\n");

    expectSuccess({"settings", "system-version"}, "17.0\n");
    expectSuccess({"settings", "system-version", "16.4"});
    expectSuccess({"settings", "system-version"}, "16.4\n");
    EXPECT_EQ(device::systemVersion(), "16.4");
}

TEST_F(DeviceCommandTest, BadUsageExitsTwoWithTheUsage) {
    const std::vector<std::string> cases[] = {
        {},
        {"frobnicate"},
        {"defaults"},
        {"defaults", "frob"},
        {"defaults", "read"},
        {"defaults", "read", "d", "k", "extra"},
        {"defaults", "read", "../escape"},
        {"defaults", "write", "d", "k"},
        {"defaults", "write", "d", "k", "v", "extra"},
        {"defaults", "write", "d", "k", "-dict", "lonely"},
        {"defaults", "write", "a/b", "k", "v"},
        {"defaults", "import", "d"},
        {"defaults", "delete"},
        {"schemes", "add"},
        {"schemes", "add", "1abc"},
        {"schemes", "list", "extra"},
        {"settings", "system-version", "seventeen"},
        {"settings", "other"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        std::string line;
        for (const std::string& argument : arguments) line += argument + " ";
        SCOPED_TRACE(line);
        Outcome outcome = device(arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find("usage:"), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
    EXPECT_TRUE(std::filesystem::is_empty(device_.path()));  // nothing was written
    expectSuccess({"--help"}, device({"help"}).out);
}

}  // namespace
