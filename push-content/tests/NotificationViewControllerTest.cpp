/*
 * Checks that the content extension's controller adds nothing to the rich-push controller but a
 * forwarding "viewDidLoad", and that the bundle names it as principal class. The message tests
 * swap method implementations in the runtime through ScopedImplementation and log what arrives in
 * the shared arrivals list. As a replacement is a bare function pointer without captured state,
 * the list and richPushSetUp are globals. The fixture empties the list before each test, and each
 * replacement is undone when its scope ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "NotificationViewController.h"
#include "foundation/NSBundle.h"
#include "foundation/testing/PropertyValuePrinter.h"
#include "foundation/testing/ScopedDeviceDirectory.h"
#include "usernotifications/NSExtensionMain.h"
#include "usernotifications/UNNotificationContentExtension.h"

namespace {

const SEL kViewDidLoad = sel_registerName("viewDidLoad");

// Every "viewDidLoad" that reached a replaced implementation, in order.
struct Arrival {
    Class cls;
    id receiver;
    bool operator==(const Arrival&) const = default;
};
std::vector<Arrival> arrivals;

// Replaces a class's own implementation of a method until the end of the scope.
class ScopedImplementation {
  public:
    // The class must implement the selector itself: the lookup also searches superclasses, and
    // would then replace an inherited method for every class that shares it. previous_ is
    // initialized from method_, so the two members must stay declared in this order.
    ScopedImplementation(Class cls, SEL selector, IMP imp)
        : method_(class_getInstanceMethod(cls, selector)),
          previous_(method_setImplementation(method_, imp)) {}
    // A copy would restore the old implementation a second time, possibly while the original is
    // still meant to be in force.
    ScopedImplementation(const ScopedImplementation&) = delete;
    ScopedImplementation& operator=(const ScopedImplementation&) = delete;
    ~ScopedImplementation() { method_setImplementation(method_, previous_); }

    IMP previous() const { return previous_; }

  private:
    Method method_;
    IMP previous_;
};

// Stands in for the class's set-up: records the arrival and does nothing more.
template <Class (*cls)()>
void recordOnly(id self, SEL) {
    // The class comes in as a template argument because an IMP receives only the receiver and the
    // selector; each instantiation thus knows which class it stands for.
    arrivals.push_back({cls(), self});
}

Class richPushClass() { return RichPushContentViewController::runtimeClass(); }
Class viewControllerClass() { return UIViewController::runtimeClass(); }

// Records the arrival, then runs the set-up it replaces.
IMP richPushSetUp = nullptr;
void recordThenSetUp(id self, SEL selector) {
    arrivals.push_back({richPushClass(), self});
    // The stored pointer is cast back to the method's real signature before the call. It must have
    // been set from previous() before any message arrives.
    reinterpret_cast<void (*)(id, SEL)>(richPushSetUp)(self, selector);
}

class NotificationViewControllerTest : public ::testing::Test {
  protected:
    void SetUp() override { arrivals.clear(); }

    static Strong<NotificationViewController> makeController() {
        return newObject<NotificationViewController>(NotificationViewController::runtimeClass());
    }

    ScopedDeviceDirectory device_;
};

TEST_F(NotificationViewControllerTest, IsTheRichPushControllerWithOnlyItsOwnViewDidLoad) {
    Class cls = NotificationViewController::runtimeClass();
    // The runtime finds the class under the name with the module prefix, while its type name below
    // is the bare one.
    EXPECT_EQ(NSClassFromString("PushwrenContent.NotificationViewController"), cls);
    EXPECT_STREQ(class_getTypeName(cls), "NotificationViewController");
    EXPECT_EQ(class_getSuperclass(cls), RichPushContentViewController::runtimeClass());
    // An inherited method is found as the same Method in both classes, so a difference proves an
    // override. The loop below uses the reverse: equality proves that the class does not override
    // these two.
    EXPECT_NE(class_getInstanceMethod(cls, kViewDidLoad),
              class_getInstanceMethod(richPushClass(), kViewDidLoad));
    for (const char* inherited : {kDidReceiveNotificationSelector, kDisplayedContentSelector}) {
        SCOPED_TRACE(inherited);
        SEL selector = sel_registerName(inherited);
        EXPECT_EQ(class_getInstanceMethod(cls, selector),
                  class_getInstanceMethod(richPushClass(), selector));
    }
}

TEST_F(NotificationViewControllerTest, ViewDidLoadReachesTheRichPushSetUpOnce) {
    ScopedImplementation spy(richPushClass(), kViewDidLoad,
                             reinterpret_cast<IMP>(&recordThenSetUp));
    // Has to come before the view is loaded, since recordThenSetUp calls through this pointer.
    richPushSetUp = spy.previous();
    Strong<NotificationViewController> controller = makeController();

    controller->loadViewIfNeeded();

    // Exactly one entry: forwarding twice would run the set-up twice and add a second.
    EXPECT_EQ(arrivals, (std::vector<Arrival>{{richPushClass(), controller.get()}}));
    ASSERT_NE(controller->layout(), nullptr);
    Strong<RichPushContentViewController> plain =
        newObject<RichPushContentViewController>(richPushClass());
    // This load passes through the replacement too and adds another arrival, which is harmless as
    // the list has already been compared. The plain controller's layout is the reference the
    // subclass must match.
    plain->loadViewIfNeeded();
    EXPECT_EQ(PropertyValue(controller->layout()->entries()),
              PropertyValue(plain->layout()->entries()));
}

TEST_F(NotificationViewControllerTest, ViewDidLoadDoesNothingButPassItOn) {
    ScopedImplementation richPush(richPushClass(), kViewDidLoad,
                                  reinterpret_cast<IMP>(&recordOnly<&richPushClass>));
    ScopedImplementation viewController(viewControllerClass(), kViewDidLoad,
                                        reinterpret_cast<IMP>(&recordOnly<&viewControllerClass>));
    Strong<NotificationViewController> controller = makeController();

    // Sends the message directly instead of loading the view, so that a loaded view afterwards
    // could only be the doing of "viewDidLoad" itself.
    msgSend<void>(controller.get(), kViewDidLoad);

    EXPECT_EQ(arrivals, (std::vector<Arrival>{{richPushClass(), controller.get()}}));
    EXPECT_EQ(controller->layout(), nullptr);
    EXPECT_FALSE(controller->isViewLoaded());
    EXPECT_EQ(controller->presentedViewController(), nullptr);
}

TEST_F(NotificationViewControllerTest, TheBundleNamesItAsTheContentExtensionsPrincipalClass) {
    NSBundle* bundle = NSBundle::bundleWithPath(PUSHWREN_CONTENT_BUNDLE);
    ASSERT_NE(bundle, nullptr);
    ASSERT_NE(bundle->bundleIdentifier(), nullptr);
    EXPECT_EQ(*bundle->bundleIdentifier(), "com.quenfold.reelwick.PushwrenContent");
    EXPECT_EQ(bundle->executablePath(), bundle->bundlePath() / "PushwrenContent");
    const PropertyValue* minimumSystem = bundle->objectForInfoDictionaryKey("MinimumOSVersion");
    ASSERT_NE(minimumSystem, nullptr);
    EXPECT_EQ(*minimumSystem, PropertyValue("13.0"));
    const PropertyValue* extension = bundle->objectForInfoDictionaryKey(kExtensionKey);
    ASSERT_NE(extension, nullptr);
    // Compares the whole dictionary, so an extra key in the bundle's extension entry fails as well
    // as a wrong one.
    EXPECT_EQ(*extension,
              PropertyValue(PropertyValue::Dictionary{
                  {kExtensionPointIdentifierKey, kContentExtensionPointIdentifier},
                  {kExtensionPrincipalClassKey, "PushwrenContent.NotificationViewController"}}));
}

}  // namespace
