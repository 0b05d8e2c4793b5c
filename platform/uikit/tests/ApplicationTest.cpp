/*
 * Checks the application object's URL, delegate and window handling, view loading in controllers,
 * the reported system version and numeric version comparison. The URL tests write an Info.plist,
 * install schemes on a temporary device and compare the answers before and after each change. The
 * application is reached through sharedApplication(), so tests that set a delegate or add windows
 * clear them again at the end. Delegates and controller subclasses are built at run time with
 * ClassBuilder, which lets the tests see whether calls go through the Objective-C runtime.
 */
#include <gtest/gtest.h>

#include "foundation/DeviceState.h"
#include "foundation/NSString.h"
#include "foundation/PropertyList.h"
#include "foundation/testing/ScopedDeviceDirectory.h"
#include "foundation/testing/ScopedMainBundle.h"
#include "runtime/ClassBuilder.h"
#include "uikit/UIApplication.h"
#include "uikit/UIDevice.h"

namespace {

// A fresh device and an app bundle whose Info.plist declares the queried schemes.
class ApplicationTest : public testing::Test {
  protected:
    void declareQueries(PropertyValue::Array schemes) {
        std::filesystem::create_directories(bundle_);
        plist::writeFile(
            bundle_ / "Info.plist",
            PropertyValue::Dictionary{{"CFBundleIdentifier", "com.example.app"},
                                      {"LSApplicationQueriesSchemes", std::move(schemes)}},
            plist::Format::xml);
    }

    // The order of these members matters: each is built from the one before it, and destruction
    // runs backwards, so the main bundle override ends before the device directory does.
    ScopedDeviceDirectory device_;
    std::filesystem::path bundle_ = device_.path() / "Example.app";
    ScopedMainBundle mainBundle_{bundle_};
};

TEST_F(ApplicationTest, CanOpenURLNeedsTheDeclaredSchemeAndAnInstalledHandler) {
    declareQueries({"tweakport", "Other"});
    auto url = NSURL::URLWithString("tweakport://");
    auto undeclared = NSURL::URLWithString("secret://open");
    // A null URL is also refused, so without this check the expectations of false below could pass
    // for the wrong reason.
    ASSERT_TRUE(url && undeclared);
    UIApplication* app = UIApplication::sharedApplication();

    EXPECT_FALSE(app->canOpenURL(url.get())) << "declared, nothing installed";
    device::installScheme("tweakport");
    // Installing the undeclared scheme too leaves the missing declaration as the only reason to
    // refuse it.
    device::installScheme("secret");
    EXPECT_TRUE(app->canOpenURL(url.get()));
    EXPECT_TRUE(app->canOpenURL(NSURL::URLWithString("TWEAKPORT://x").get()))
        << "schemes ignore case";
    EXPECT_FALSE(app->canOpenURL(undeclared.get())) << "installed, not declared";
    EXPECT_FALSE(app->canOpenURL(NSURL::URLWithString("relative/path").get()));
    EXPECT_FALSE(app->canOpenURL(nullptr));
}

// The parameters are the receiver, the selector and then one object for each colon in
// application:openURL:options:.
bool delegateAnswer(id, SEL, id, id, id) { return false; }

// Compares the URL instead of just returning true, so the test also shows that the URL arrives as
// the second message argument.
bool replacementAnswer(id, SEL, id, id url, id) {
    return objc_cast<NSURL>(url)->absoluteString() == "game://hooked";
}

TEST_F(ApplicationTest, OpenURLReachesTheDelegatesCurrentImplementation) {
    const SEL selector = sel_registerName("application:openURL:options:");
    Class delegateClass = ClassBuilder("OpenURLTestDelegate", NSObjectClass())
                              .instanceMethod("application:openURL:options:", &delegateAnswer)
                              .build();
    UIApplication* app = UIApplication::sharedApplication();
    app->setDelegate(newObject(delegateClass));
    auto url = NSURL::URLWithString("game://hooked");

    EXPECT_FALSE(app->openURL(url.get()));
    // The method is swapped after a first call through the same delegate. An implementation
    // remembered from setDelegate or from that call would still answer false.
    method_setImplementation(class_getInstanceMethod(delegateClass, selector),
                             reinterpret_cast<IMP>(&replacementAnswer));
    EXPECT_TRUE(app->openURL(url.get()));

    app->setDelegate(newObject(NSObjectClass()));
    EXPECT_FALSE(app->openURL(url.get())) << "a delegate without the method";
    app->setDelegate(nullptr);
    EXPECT_FALSE(app->openURL(url.get())) << "no delegate";
}

TEST_F(ApplicationTest, WindowsKeepTheirOrderAndRootControllers) {
    UIApplication* app = UIApplication::sharedApplication();
    auto root = newObject<UIViewController>(UIViewController::runtimeClass());
    app->addWindow(UIWindow::make());
    app->addWindow(nullptr);
    app->addWindow(UIWindow::make(root));
    // Three calls leave two windows because the null one is ignored. This is an assertion since
    // the next lines index into the list.
    ASSERT_EQ(app->windows().size(), 2u);
    EXPECT_EQ(app->windows()[0]->rootViewController(), nullptr);
    EXPECT_EQ(app->windows()[1]->rootViewController(), root.get());
    app->removeAllWindows();
    EXPECT_TRUE(app->windows().empty());
}

int loads = 0;
// Declared ahead because the method needs its class for the super call, while building the class
// needs the method's address.
Class countingControllerClass();
void countingViewDidLoad(id self, SEL sel) {
    ++loads;
    // Names the class that defines this method rather than the class of self; with the latter, a
    // subclass instance would find this same method again and recurse.
    msgSendSuper<void>(countingControllerClass(), self, sel);
}
Class countingControllerClass() {
    // The static keeps the class to one registration under its name, however often this is called.
    static const Class cls = ClassBuilder("CountingController", UIViewController::runtimeClass())
                                 .instanceMethod("viewDidLoad", &countingViewDidLoad)
                                 .build();
    return cls;
}

TEST(ViewController, ViewLoadsOnceThroughTheRuntime) {
    auto presenter = newObject<UIViewController>(UIViewController::runtimeClass());
    auto presented = newObject<UIViewController>(countingControllerClass());
    // Presenting and loadViewIfNeeded may each ask for the view, yet viewDidLoad must have run
    // once after both.
    presenter->presentViewController(presented);
    presented->loadViewIfNeeded();
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(presented->isViewLoaded());
    EXPECT_EQ(presenter->presentedViewController(), presented.get());
}

TEST(Device, SystemVersionComesFromTheDeviceSettings) {
    ScopedDeviceDirectory device;
    EXPECT_EQ(UIDevice::currentDevice().systemVersion(), "17.0");
    // Changed after a first read, so a version kept from that read would fail the second
    // expectation.
    device::setSystemVersion("13.4.1");
    EXPECT_EQ(UIDevice::currentDevice().systemVersion(), "13.4.1");
}

TEST(NumericComparison, OrdersNumbersByValue) {
    struct Case {
        const char* left;
        const char* right;
        NSComparisonResult expected;
    };
    // Plain text order would put "12.0" before "9.0" because '1' sorts before '9'. The other rows
    // cover an extra component, a leading zero, which does not count, and an empty string, which
    // sorts before a number.
    const Case cases[] = {
        {"9.0", "12.0", NSComparisonResult::NSOrderedAscending},
        {"12.0", "13.0", NSComparisonResult::NSOrderedAscending},
        {"13.0", "12.0", NSComparisonResult::NSOrderedDescending},
        {"12.0", "12.0", NSComparisonResult::NSOrderedSame},
        {"12.0.1", "12.0", NSComparisonResult::NSOrderedDescending},
        {"012.0", "12.0", NSComparisonResult::NSOrderedSame},
        {"17.0", "9.10", NSComparisonResult::NSOrderedDescending},
        {"", "1", NSComparisonResult::NSOrderedAscending},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
        EXPECT_EQ(compareNumeric(c.left, c.right), c.expected);
    }
}

}  // namespace
