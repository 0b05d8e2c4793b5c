// Latchkin as the game uses it: the framework loaded with dlopen and its four functions
// bound by name. This program links none of the framework's sources, so its runtime class
// is declared once, when the framework loads.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Latchkin/Latchkin.h"
#include "LatchkinTesting.h"
#include "foundation/LogCapture.h"
#include "foundation/testing/ScopedDeviceDirectory.h"
#include "runtime/MessageSend.h"
#include "signin/testing/ScopedRedirectBundle.h"
#include "uikit/UIApplication.h"

namespace latchkin {
namespace {

using testing::DelegateShape;
using testing::GameCall;
using testing::GameCallbacks;
using testing::kRedirectScheme;
using testing::OriginalOpenUrl;

// The framework, loaded once for the process and never closed: its class stays registered.
struct Framework {
    void (*initialize)(const char*) = nullptr;
    void (*signIn)(LatchkinSuccessCallback, LatchkinErrorCallback) = nullptr;
    void (*signOut)() = nullptr;
    void (*setLoggingEnabled)(bool) = nullptr;
    Class manager = nullptr;
    bool loggingAtLoad = true;

    static const Framework& get() {
        static const Framework framework = [] {
            Framework bound;
            void* handle = dlopen(LATCHKIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr) {
                ADD_FAILURE() << dlerror();
                return bound;
            }
            bound.initialize =
                reinterpret_cast<void (*)(const char*)>(dlsym(handle, "googleSignIn_initialize"));
            bound.signIn =
                reinterpret_cast<void (*)(LatchkinSuccessCallback, LatchkinErrorCallback)>(
                    dlsym(handle, "googleSignIn_signIn"));
            bound.signOut = reinterpret_cast<void (*)()>(dlsym(handle, "googleSignIn_signOut"));
            bound.setLoggingEnabled =
                reinterpret_cast<void (*)(bool)>(dlsym(handle, "googleSignIn_setLoggingEnabled"));
            bound.manager = NSClassFromString("Latchkin.GoogleSignInManager");
            if (bound.manager != nullptr)
                bound.loggingAtLoad =
                    msgSend<bool>(bound.manager, sel_registerName("isLoggingEnabled"));
            return bound;
        }();
        return framework;
    }
};

class LatchkinFrameworkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(latchkin_.initialize, nullptr);
        ASSERT_NE(latchkin_.signIn, nullptr);
        ASSERT_NE(latchkin_.signOut, nullptr);
        ASSERT_NE(latchkin_.setLoggingEnabled, nullptr);
        ASSERT_NE(latchkin_.manager, nullptr);
        resetHook();
        GameCallbacks::clear();
        application_->removeAllWindows();
        application_->addWindow(
            UIWindow::make(newObject<UIViewController>(UIViewController::runtimeClass())));
    }
    void TearDown() override {
        // A sign-in left running would call back into the next test.
        const std::size_t made = GameCallbacks::calls().size();
        if (SignInClient::sharedInstance()->completePendingSignIn(nullptr, nullptr)) {
            EXPECT_TRUE(GameCallbacks::waitForCalls(made + 1));
        }
        latchkin_.setLoggingEnabled(false);
        resetHook();
        GameCallbacks::clear();
        application_->removeAllWindows();
        application_->setDelegate(nullptr);
    }

    // Forgets an earlier test's hook through the class properties' setters, so that each
    // test's initialization runs whole.
    void resetHook() const {
        msgSend<void>(latchkin_.manager, sel_registerName("setOriginalOpenUrlSelector:"),
                      static_cast<SEL>(nullptr));
        msgSend<void>(latchkin_.manager, sel_registerName("setOriginalOpenUrlImplementation:"),
                      static_cast<bool (*)(id, SEL, id, id, id)>(nullptr));
    }

    const Framework& latchkin_ = Framework::get();
    ScopedDeviceDirectory device_;
    ScopedRedirectBundle bundle_{device_.path(), kRedirectScheme};
    UIApplication* application_ = UIApplication::sharedApplication();
};

TEST_F(LatchkinFrameworkTest, LoadsItsClassWithLoggingOff) {
    ASSERT_NE(latchkin_.manager, nullptr);
    EXPECT_FALSE(latchkin_.loggingAtLoad);
}

TEST_F(LatchkinFrameworkTest, SignsInThroughTheRedirect) {
    Class cls = testing::makeDelegateClass("GameAppDelegate", DelegateShape::ownMethod);
    application_->setDelegate(Strong<NSObject>::adopt(class_createInstance(cls)));
    OriginalOpenUrl::reset();
    latchkin_.setLoggingEnabled(true);
    LogCapture log;
    latchkin_.initialize(class_getName(cls));

    latchkin_.signIn(&GameCallbacks::onSuccess, &GameCallbacks::onError);
    EXPECT_TRUE(GameCallbacks::calls().empty());
    const std::string redirect = std::string(kRedirectScheme) + ":/oauth/callback";
    EXPECT_TRUE(application_->openURL(
        NSURL::URLWithString(redirect + "?state=s&id_token=header.body.sig").get()));

    std::optional<std::vector<GameCall>> calls = GameCallbacks::waitForCalls(1);
    ASSERT_TRUE(calls);
    ASSERT_EQ(calls->size(), 1u);
    EXPECT_TRUE(calls->front().success);
    EXPECT_EQ(calls->front().text(), R"({"idTokenString":"header.body.sig"})");
    EXPECT_NE(calls->front().thread, std::this_thread::get_id());
    EXPECT_TRUE(OriginalOpenUrl::calls().empty());
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{
                  "[GoogleSignIn - VERBOSE] Swizzling openUrl method",
                  "[GoogleSignIn - VERBOSE] Opened url absolute sting: '" + redirect + "'",
                  "[GoogleSignIn - VERBOSE] Url is handled by SignInClient",
              }));

    ASSERT_TRUE(SignInClient::sharedInstance()->currentUser());
    latchkin_.signOut();
    EXPECT_FALSE(SignInClient::sharedInstance()->currentUser());

    OriginalOpenUrl::setAnswer(false);
    EXPECT_FALSE(application_->openURL(NSURL::URLWithString("https://example.com/").get()));
    EXPECT_EQ(OriginalOpenUrl::calls().size(), 1u);
}

TEST_F(LatchkinFrameworkTest, NoWindowFailsBeforeReturning) {
    application_->removeAllWindows();
    latchkin_.signIn(&GameCallbacks::onSuccess, &GameCallbacks::onError);
    const std::vector<GameCall> calls = GameCallbacks::calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, 0);
    EXPECT_EQ(calls[0].text(), "There is no root view controller!");
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
}

}  // namespace
}  // namespace latchkin
