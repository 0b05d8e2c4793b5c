#include <gtest/gtest.h>

#include <fstream>

#include "foundation/DeviceLayout.h"
#include "foundation/DeviceState.h"
#include "foundation/testing/ScopedDeviceDirectory.h"

namespace {

TEST(DeviceStateTest, SchemesAreKeptWithoutRegardToCase) {
    ScopedDeviceDirectory device;
    EXPECT_TRUE(device::installedSchemes().empty());
    EXPECT_TRUE(device::installScheme("Tweakport"));
    EXPECT_TRUE(device::installScheme("fb123+x.y-z"));
    EXPECT_FALSE(device::installScheme("TWEAKPORT"));
    EXPECT_EQ(device::installedSchemes(), (std::vector<std::string>{"fb123+x.y-z", "tweakport"}));
    EXPECT_TRUE(device::isSchemeInstalled("tweakPort"));
    EXPECT_FALSE(device::isSchemeInstalled("other"));
    EXPECT_TRUE(std::filesystem::is_regular_file(device.path() / "schemes.plist"));

    EXPECT_TRUE(device::uninstallScheme("TweakPort"));
    EXPECT_FALSE(device::uninstallScheme("tweakport"));
    EXPECT_EQ(device::installedSchemes(), (std::vector<std::string>{"fb123+x.y-z"}));
}

TEST(DeviceStateTest, InvalidSchemesAreRefused) {
    ScopedDeviceDirectory device;
    for (const char* scheme : {"", "1abc", "tweak port", "tweakport://", "a/b", "\xc3\xa9"}) {
        SCOPED_TRACE(scheme);
        EXPECT_FALSE(device::isValidScheme(scheme));
        EXPECT_THROW(device::installScheme(scheme), std::invalid_argument);
        EXPECT_FALSE(device::isSchemeInstalled(scheme));
    }
    EXPECT_TRUE(device::installedSchemes().empty());
}

TEST(DeviceStateTest, SystemVersionDefaultsAndChanges) {
    ScopedDeviceDirectory device;
    EXPECT_EQ(device::systemVersion(), "17.0");
    device::setSystemVersion("16.4.1");
    EXPECT_EQ(device::systemVersion(), "16.4.1");
    for (const char* version : {"", "17", "17.", ".1", "1..2", "17.0b", "-1"}) {
        SCOPED_TRACE(version);
        EXPECT_EQ(device::isValidSystemVersion(version), std::string_view(version) == "17");
    }
    EXPECT_THROW(device::setSystemVersion("seventeen"), std::invalid_argument);
    EXPECT_EQ(device::systemVersion(), "16.4.1");

    std::ofstream(device::settingsFile()) << "garbage";
    EXPECT_EQ(device::systemVersion(), "17.0");
}

TEST(DeviceLayoutTest, DomainNamesNameOneFileEach) {
    ScopedDeviceDirectory device;
    EXPECT_EQ(device::preferencesFile("com.example.app"),
              device.path() / "Preferences/com.example.app.plist");
    EXPECT_EQ(
        device::preferencesFile("group.a"),
        device.path() / "Containers/Shared/AppGroup/group.a/Library/Preferences/group.a.plist");
    const std::string tooLong(256, 'a');
    for (const char* domain : {"", ".", "..", "a/b", "with space", "tab\t", tooLong.c_str()}) {
        SCOPED_TRACE(domain);
        EXPECT_FALSE(device::isValidDomain(domain));
        EXPECT_THROW(device::preferencesFile(domain), std::invalid_argument);
    }
    EXPECT_THROW(device::appGroupContainer("com.example.app"), std::invalid_argument);
}

}  // namespace
