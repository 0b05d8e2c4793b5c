#include <gtest/gtest.h>

#include <fstream>

#include "foundation/NSBundle.h"
#include "foundation/PropertyList.h"
#include "foundation/testing/PropertyValuePrinter.h"
#include "foundation/testing/ScopedDeviceDirectory.h"
#include "foundation/testing/ScopedMainBundle.h"

namespace {

using Dictionary = PropertyValue::Dictionary;

// A bundle directory holding an Info.plist with these entries.
std::filesystem::path makeBundle(const std::filesystem::path& path, const Dictionary& info) {
    std::filesystem::create_directories(path);
    plist::writeFile(path / "Info.plist", info, plist::Format::xml);
    return path;
}

TEST(NSBundleTest, BundleOfAnExecutableIsItsNearestAppOrExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/d/Reelwick.app/Reelwick", "/d/Reelwick.app"},
        {"/d/Reelwick.app/PlugIns/Pushwren.appex/Pushwren",
         "/d/Reelwick.app/PlugIns/Pushwren.appex"},
        {"/d/Reelwick.app/Frameworks/Engine.framework/bin/tool", "/d/Reelwick.app"},
        {"/usr/bin/program", ""},
        {"/d/app/appex/program", ""},
        {"program", ""},
    };
    for (const auto& [executable, bundle] : cases) {
        SCOPED_TRACE(executable);
        EXPECT_EQ(NSBundle::bundlePathForExecutable(executable), std::filesystem::path(bundle));
    }
}

TEST(NSBundleTest, PlainProgramHasAnEmptyMainBundle) {
    NSBundle* main = NSBundle::mainBundle();
    EXPECT_TRUE(main->bundlePath().empty());
    EXPECT_TRUE(main->infoDictionary().empty());
    EXPECT_EQ(main->bundleIdentifier(), nullptr);
    EXPECT_TRUE(main->isLoaded());
    EXPECT_EQ(NSBundle::mainBundle(), main);
}

TEST(NSBundleTest, ScopedMainBundleSetsAndRestoresTheMainBundle) {
    ScopedDeviceDirectory scratch;
    std::filesystem::path path =
        makeBundle(scratch.path() / "Pushwren.appex",
                   {{"CFBundleIdentifier", "com.example.Pushwren"}, {"AppGroupName", "group.x"}});
    NSBundle* plain = NSBundle::mainBundle();
    {
        ScopedMainBundle main(path);
        ASSERT_NE(NSBundle::mainBundle()->bundleIdentifier(), nullptr);
        EXPECT_EQ(*NSBundle::mainBundle()->bundleIdentifier(), "com.example.Pushwren");
        EXPECT_EQ(*NSBundle::mainBundle()->objectForInfoDictionaryKey("AppGroupName"),
                  PropertyValue("group.x"));
        EXPECT_EQ(NSBundle::mainBundle(), NSBundle::bundleWithPath(path));
    }
    EXPECT_EQ(NSBundle::mainBundle(), plain);
}

TEST(NSBundleTest, OneObjectPerDirectory) {
    ScopedDeviceDirectory scratch;
    std::filesystem::path path =
        makeBundle(scratch.path() / "A.framework", {{"CFBundleIdentifier", 5}});
    NSBundle* bundle = NSBundle::bundleWithPath(path);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(NSBundle::bundleWithPath(path.string() + "/"), bundle);
    EXPECT_EQ(NSBundle::bundleWithPath(path / ".." / "A.framework"), bundle);
    EXPECT_EQ(bundle->bundleIdentifier(), nullptr);  // not a text
    EXPECT_EQ(NSBundle::bundleWithPath(scratch.path() / "missing"), nullptr);
    EXPECT_EQ(NSBundle::bundleWithPath(path / "Info.plist"), nullptr);
}

TEST(NSBundleTest, UnreadableInfoPlistGivesAnEmptyDictionary) {
    ScopedDeviceDirectory scratch;
    std::filesystem::create_directories(scratch.path() / "B.framework");
    std::ofstream(scratch.path() / "B.framework" / "Info.plist") << "not a property list";
    EXPECT_TRUE(NSBundle::bundleWithPath(scratch.path() / "B.framework")->infoDictionary().empty());
}

TEST(NSBundleTest, LoadsTheExecutableOnceAndFindsThePrincipalClass) {
    ScopedDeviceDirectory scratch;
    std::filesystem::path path = makeBundle(
        scratch.path() / "Widget.framework",
        {{"CFBundleExecutable", "Widget"}, {"NSPrincipalClass", "FoundationTestPrincipal"}});
    std::filesystem::copy_file(REELWICK_TEST_PRINCIPAL_MODULE, path / "Widget");
    NSBundle* bundle = NSBundle::bundleWithPath(path);
    EXPECT_FALSE(bundle->isLoaded());
    EXPECT_EQ(NSClassFromString("FoundationTestPrincipal"), nullptr);

    Class principal = bundle->principalClass();
    ASSERT_NE(principal, nullptr);
    EXPECT_STREQ(class_getName(principal), "FoundationTestPrincipal");
    EXPECT_TRUE(bundle->isLoaded());
    EXPECT_EQ(bundle->executablePath(), path / "Widget");
    EXPECT_TRUE(bundle->load());  // already loaded: the image's class is not declared twice
    EXPECT_EQ(bundle->principalClass(), principal);
}

TEST(NSBundleTest, BundlesThatCannotLoadSayWhy) {
    ScopedDeviceDirectory scratch;
    struct LoadCase {
        const char* name;
        Dictionary info;
        const char* executableContent;  // null: no executable file
        std::int64_t code;
    };
    const LoadCase cases[] = {
        {"no executable named", {{"NSPrincipalClass", "NSObject"}}, nullptr, NSFileNoSuchFileError},
        {"named executable missing",
         {{"CFBundleExecutable", "Gone"}},
         nullptr,
         NSFileNoSuchFileError},
        {"executable is no library",
         {{"CFBundleExecutable", "Text"}},
         "plain text",
         NSExecutableLoadError},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path path =
            makeBundle(scratch.path() / (std::string(c.name) + ".bundle"), c.info);
        if (c.executableContent != nullptr)
            std::ofstream(path / c.info.at("CFBundleExecutable").string()->c_str())
                << c.executableContent;
        NSBundle* bundle = NSBundle::bundleWithPath(path);
        Strong<NSError> error;
        EXPECT_FALSE(bundle->load(&error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), NSCocoaErrorDomain);
        EXPECT_EQ(error->code(), c.code);
        EXPECT_FALSE(bundle->isLoaded());
        EXPECT_EQ(bundle->principalClass(), nullptr);
    }
}

}  // namespace
