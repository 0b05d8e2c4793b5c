/*
 * Checks NSUserDefaults against real property list files in a scratch device directory: which
 * suite names give a domain, where each domain's file lies, and how reads and writes treat its
 * content. The fixture installs a main bundle with the identifier "com.example.app", which names
 * the standard domain. Several tests write or inspect the file directly with plist functions,
 * because the file and not the object is the state that counts.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/DeviceLayout.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/PropertyList.h"
#include "foundation/testing/PropertyValuePrinter.h"
#include "foundation/testing/ScopedDeviceDirectory.h"
#include "foundation/testing/ScopedMainBundle.h"

namespace {

using Dictionary = PropertyValue::Dictionary;

class NSUserDefaultsTest : public ::testing::Test {
  protected:
    // Runs after the members below are built, so Info.plist is written when main_ already points
    // at the bundle but before a test body asks for the identifier.
    NSUserDefaultsTest() {
        std::filesystem::create_directories(bundlePath_);
        plist::writeFile(bundlePath_ / "Info.plist",
                         Dictionary{{"CFBundleIdentifier", "com.example.app"}}, plist::Format::xml);
    }

    // Order matters: bundlePath_ is computed from device_ and main_ takes bundlePath_, so they
    // have to be declared in this sequence. Destruction runs in reverse, and the directory goes
    // last.
    ScopedDeviceDirectory device_;
    std::filesystem::path bundlePath_ = device_.path() / "bundles" / "Example.app";
    ScopedMainBundle main_{bundlePath_};
};

TEST_F(NSUserDefaultsTest, SuiteNamesChooseTheDomain) {
    struct SuiteCase {
        std::optional<std::string_view> suite;
        const char* domain;  // null: no suite
    };
    // No name means the standard domain, yet naming that domain or NSGlobalDomain outright is
    // refused. So are an empty name and names such as ".." or one with slashes: the name becomes
    // part of a file path, and these could lead out of the directory.
    const SuiteCase cases[] = {
        {std::nullopt, "com.example.app"},
        {"com.example.app", nullptr},
        {"NSGlobalDomain", nullptr},
        {"group.com.example.shared", "group.com.example.shared"},
        {"com.example.other", "com.example.other"},
        {"", nullptr},
        {"..", nullptr},
        {"group./../../escape", nullptr},
    };
    for (const SuiteCase& c : cases) {
        SCOPED_TRACE(c.suite ? std::string(*c.suite) : "no name");
        Strong<NSUserDefaults> defaults = NSUserDefaults::initWithSuiteName(c.suite);
        if (c.domain == nullptr) {
            EXPECT_FALSE(defaults);
            continue;
        }
        ASSERT_TRUE(defaults);
        EXPECT_EQ(defaults->domain(), c.domain);
    }
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->domain(), "com.example.app");
}

TEST_F(NSUserDefaultsTest, DomainsLiveWhereTheLayoutSays) {
    // An app group has a container of its own, while the standard domain goes to the device's
    // Preferences directory. The same key is written to both, each in its own file.
    NSUserDefaults::initWithSuiteName("group.com.example.shared")->setObject("v", "k");
    NSUserDefaults::standardUserDefaults()->setObject("v", "k");
    EXPECT_TRUE(
        std::filesystem::is_regular_file(
            device_.path() / "Containers/Shared/AppGroup/group.com.example.shared/Library/"
                             "Preferences/group.com.example.shared.plist"));
    std::filesystem::path standard = device_.path() / "Preferences/com.example.app.plist";
    EXPECT_TRUE(std::filesystem::is_regular_file(standard));
    EXPECT_EQ(plist::readFile(standard), PropertyValue(Dictionary{{"k", "v"}}));
}

TEST_F(NSUserDefaultsTest, TypedReadsAnswerOnlyTheirKind) {
    Strong<NSUserDefaults> defaults = NSUserDefaults::initWithSuiteName("group.com.example.shared");
    defaults->setObject("acct", "ct_accountId");
    defaults->setObject(42, "number");
    defaults->setObject(Dictionary{{"-habc", "player"}}, "ct_identity_map");

    EXPECT_EQ(defaults->stringForKey("ct_accountId"), "acct");
    // The stored 42 is not turned into "42": a value of another kind reads as if the key were
    // missing.
    EXPECT_EQ(defaults->stringForKey("number"), std::nullopt);
    EXPECT_EQ(defaults->stringForKey("missing"), std::nullopt);
    EXPECT_EQ(defaults->dictionaryForKey("ct_identity_map"), (Dictionary{{"-habc", "player"}}));
    EXPECT_EQ(defaults->dictionaryForKey("ct_accountId"), std::nullopt);
    EXPECT_EQ(defaults->objectForKey("number"), PropertyValue(42));
    EXPECT_EQ(defaults->objectForKey("missing"), std::nullopt);
}

TEST_F(NSUserDefaultsTest, EveryReadSeesTheFileAsItIsNow) {
    Strong<NSUserDefaults> defaults = NSUserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults->stringForKey("k"), std::nullopt);
    // Changes the file behind the object's back. The next read has to show it, so an earlier miss
    // may not be remembered.
    plist::writeFile(defaults->path(), Dictionary{{"k", "from outside"}}, plist::Format::xml);
    EXPECT_EQ(defaults->stringForKey("k"), "from outside");

    {
        // The same object now finds nothing, so it works out its path on each read and does not
        // keep the one it started with. When this scope ends, the first directory counts again.
        ScopedDeviceDirectory other;  // another device: nothing stored there
        EXPECT_EQ(defaults->stringForKey("k"), std::nullopt);
    }
    EXPECT_EQ(defaults->stringForKey("k"), "from outside");
}

TEST_F(NSUserDefaultsTest, WritesAndDeletesKeepOtherKeys) {
    Strong<NSUserDefaults> defaults = NSUserDefaults::standardUserDefaults();
    // Replaces the whole domain. From {a: 1, b: 2} the next calls add c, remove a and then remove
    // b, which leaves {c: "x"}.
    defaults->setPersistentDomain({{"a", 1}, {"b", 2}});
    defaults->setObject("x", "c");
    defaults->removeObjectForKey("a");
    defaults->setObject(PropertyValue::Null{}, "b");  // a null removes, like nil
    EXPECT_EQ(defaults->dictionaryRepresentation(), (Dictionary{{"c", "x"}}));

    // A null on its own removes the key, but a null inside an array cannot be stored and throws.
    // The stored values stay as they were before the call.
    EXPECT_THROW(defaults->setObject(PropertyValue::Array{PropertyValue::Null{}}, "d"),
                 plist::Error);
    EXPECT_EQ(defaults->dictionaryRepresentation(), (Dictionary{{"c", "x"}}));

    // True only if there was something to remove, so the second call returns false. Reading
    // afterwards gives an empty dictionary and no error.
    EXPECT_TRUE(defaults->removePersistentDomain());
    EXPECT_FALSE(std::filesystem::exists(defaults->path()));
    EXPECT_FALSE(defaults->removePersistentDomain());
    EXPECT_TRUE(defaults->dictionaryRepresentation().empty());
}

TEST_F(NSUserDefaultsTest, UnreadableFileReadsAsEmptyAndIsReplacedByAWrite) {
    Strong<NSUserDefaults> defaults = NSUserDefaults::standardUserDefaults();
    // Nothing has been stored yet, so the directory has to be made by hand before the broken file
    // can be placed there.
    std::filesystem::create_directories(defaults->path().parent_path());
    std::ofstream(defaults->path()) << "bplist00 broken";
    EXPECT_EQ(defaults->objectForKey("k"), std::nullopt);
    defaults->setObject("v", "k");
    EXPECT_EQ(defaults->dictionaryRepresentation(), (Dictionary{{"k", "v"}}));
}

TEST(NSUserDefaultsPlainProgramTest, StandardDomainIsTheProgramName) {
    // No main bundle is installed here, so the domain falls back to the name of the test program.
    // Renaming the test executable breaks these expectations.
    ScopedDeviceDirectory device;
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->domain(), "foundation_data_tests");
    EXPECT_EQ(NSUserDefaults::initWithSuiteName("foundation_data_tests")->domain(),
              "foundation_data_tests");
}

}  // namespace
