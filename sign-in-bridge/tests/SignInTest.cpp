// Sign-in through the exported functions: the failure table, the callbacks' threads and
// strings, and the redirect road through the application's open-URL handler.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "GoogleSignInManager.h"
#include "LatchkinTesting.h"
#include "NativeUserResponse.h"
#include "foundation/JSONDecoder.h"
#include "foundation/LogCapture.h"
#include "foundation/UTF8.h"
#include "foundation/testing/ScopedDeviceDirectory.h"
#include "signin/testing/ScopedRedirectBundle.h"
#include "uikit/UIApplication.h"

namespace latchkin {
namespace {

using testing::DelegateShape;
using testing::GameCall;
using testing::GameCallbacks;
using testing::kRedirectScheme;
using testing::OriginalOpenUrl;

Strong<UIViewController> newController() {
    return newObject<UIViewController>(UIViewController::runtimeClass());
}

Strong<SignInResult> resultWithToken(std::string token) {
    return SignInResult::make(SignInUser::make(SignInToken::make(std::move(token))));
}

class SignInTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameCallbacks::clear();
        application_->removeAllWindows();
        application_->addWindow(UIWindow::make(root_));
    }
    void TearDown() override {
        // A sign-in left running would call back into the next test.
        const std::size_t made = GameCallbacks::calls().size();
        if (client_->completePendingSignIn(nullptr, nullptr)) {
            EXPECT_TRUE(GameCallbacks::waitForCalls(made + 1));
        }
        client_->signOut();
        GameCallbacks::clear();
        application_->removeAllWindows();
        application_->setDelegate(nullptr);
        GoogleSignInManager::setOriginalOpenUrlSelector(nullptr);
        GoogleSignInManager::setOriginalOpenUrlImplementation(nullptr);
        GoogleSignInManager::setLoggingEnabled(false);
    }

    static void signIn() {
        googleSignIn_signIn(&GameCallbacks::onSuccess, &GameCallbacks::onError);
    }

    // Signs in, ends the sign-in with the outcome, and answers every call so far once the
    // sign-in has called back.
    std::vector<GameCall> signInEndingWith(Strong<SignInResult> result, Strong<NSError> error) {
        const std::size_t made = GameCallbacks::calls().size();
        signIn();
        EXPECT_TRUE(client_->hasPendingSignIn());
        EXPECT_TRUE(client_->completePendingSignIn(std::move(result), std::move(error)));
        return GameCallbacks::waitForCalls(made + 1).value_or(std::vector<GameCall>{});
    }

    // One more sign-in, which succeeds: the client completes in order, so its callback
    // comes after any second callback of an earlier sign-in. Answers the calls before it.
    std::vector<GameCall> callsBeforeFence() {
        std::vector<GameCall> calls = signInEndingWith(resultWithToken("fence"), nullptr);
        EXPECT_FALSE(calls.empty());
        if (calls.empty()) return calls;
        EXPECT_TRUE(calls.back().success);
        EXPECT_EQ(calls.back().text(), R"({"idTokenString":"fence"})");
        calls.pop_back();
        return calls;
    }

    ScopedDeviceDirectory device_;
    ScopedRedirectBundle bundle_{device_.path(), kRedirectScheme};
    UIApplication* application_ = UIApplication::sharedApplication();
    SignInClient* client_ = SignInClient::sharedInstance();
    Strong<UIViewController> root_ = newController();
};

TEST_F(SignInTest, EachOutcomeMakesExactlyOneCallback) {
    const Strong<NSError> canceled =
        NSError::make(kSignInErrorDomain, static_cast<std::int64_t>(SignInErrorCode::canceled),
                      {{NSLocalizedDescriptionKey, "The sign-in was canceled."}});
    const Strong<NSError> foreign = NSError::make("SomeOtherDomain", -7);
    const Strong<NSError> illFormed =
        NSError::make(kSignInErrorDomain, static_cast<std::int64_t>(SignInErrorCode::failed),
                      {{NSLocalizedDescriptionKey, "The sign-in failed: \xff."}});
    struct Case {
        const char* name;
        Strong<SignInResult> result;
        Strong<NSError> error;
        bool success;
        std::int64_t code;
        std::string text;
    };
    const Case cases[] = {
        {"canceled", nullptr, canceled, false, 1,
         "Failed due to error: " + canceled->description()},
        {"other error", nullptr, foreign, false, 1,
         "Failed due to error: " + foreign->description()},
        {"error with a result", resultWithToken("t"), canceled, false, 1,
         "Failed due to error: " + canceled->description()},
        {"error text not UTF-8", nullptr, illFormed, false, 1,
         "Failed due to error: " + replacingInvalidUTF8(illFormed->description())},
        {"neither", nullptr, nullptr, false, 0, "Failed because result is null"},
        {"no user", SignInResult::make(nullptr), nullptr, false, 0, "Failed because token is null"},
        {"no token", SignInResult::make(SignInUser::make(nullptr)), nullptr, false, 0,
         "Failed because token is null"},
        {"token not UTF-8", resultWithToken("bad\xc3("), nullptr, false, 0,
         "Failed to encode user to json"},
        {"token", resultWithToken("eyJ.payload.sig"), nullptr, true, -1,
         R"({"idTokenString":"eyJ.payload.sig"})"},
    };
    GoogleSignInManager::setLoggingEnabled(true);
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameCallbacks::clear();
        signInEndingWith(c.result, c.error);
        const std::vector<GameCall> calls = callsBeforeFence();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].success, c.success);
        EXPECT_EQ(calls[0].code, c.code);
        EXPECT_EQ(calls[0].text(), c.text);
        EXPECT_NE(calls[0].thread, std::this_thread::get_id());
    }
    EXPECT_TRUE(log.texts().empty());  // sign-in writes no lines, whatever the switch says
}

TEST_F(SignInTest, TokenComesBackIntactThroughTheJson) {
    const std::string token =
        std::string("q\"b\\s/ \b\f\n\r\t\x01\x1f ") + '\0' + " \u00e9\u6f22\U0001F642";
    const std::vector<GameCall> calls = signInEndingWith(resultWithToken(token), nullptr);
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_TRUE(calls[0].success);
    const std::string json = calls[0].text();
    EXPECT_EQ(json.rfind(R"({"idTokenString":")", 0), 0u);
    EXPECT_EQ(json.substr(json.size() - 2), "\"}");
    EXPECT_TRUE(std::none_of(json.begin(), json.end(), [](unsigned char c) { return c < 0x20; }));
    EXPECT_EQ(JSONDecoder().decode<NativeUserResponse>(calls[0].text()).idTokenString, token);
}

TEST_F(SignInTest, NoWindowFailsAtOnceOnTheCallingThread) {
    application_->removeAllWindows();
    signIn();
    const std::vector<GameCall> calls =
        GameCallbacks::calls();  // no waiting: it came before the return
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].success);
    EXPECT_EQ(calls[0].code, 0);
    EXPECT_EQ(calls[0].text(), "There is no root view controller!");
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
    EXPECT_FALSE(client_->hasPendingSignIn());
}

TEST_F(SignInTest, OnlyTheFirstWindowCounts) {
    application_->removeAllWindows();
    Strong<UIViewController> later = newController();
    application_->addWindow(UIWindow::make(nullptr));
    application_->addWindow(UIWindow::make(later));
    signIn();
    const std::vector<GameCall> calls = GameCallbacks::calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, 0);
    EXPECT_EQ(calls[0].text(), "There is no root view controller!");
    EXPECT_FALSE(client_->hasPendingSignIn());
    EXPECT_EQ(later->presentedViewController(), nullptr);
}

TEST_F(SignInTest, PresentsFromTheRootViewControllerItself) {
    Strong<UIViewController> shown = newController();
    root_->presentViewController(shown);
    signIn();
    ASSERT_NE(root_->presentedViewController(), nullptr);
    EXPECT_EQ(object_getClass(root_->presentedViewController()),
              NSClassFromString("SignInViewController"));
    EXPECT_EQ(shown->presentedViewController(), nullptr);
    EXPECT_TRUE(GameCallbacks::calls().empty());  // it returned before any outcome
}

TEST_F(SignInTest, EveryStringIsANewBlock) {
    signInEndingWith(resultWithToken("same"), nullptr);
    std::vector<GameCall> calls = signInEndingWith(resultWithToken("same"), nullptr);
    application_->removeAllWindows();
    signIn();
    signIn();
    calls = GameCallbacks::calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_NE(calls[0].block, calls[1].block);
    EXPECT_NE(calls[2].block, calls[3].block);
    GameCallbacks::freeBlock(0);
    GameCallbacks::freeBlock(2);
    EXPECT_EQ(calls[1].text(), R"({"idTokenString":"same"})");
    EXPECT_EQ(calls[3].text(), "There is no root view controller!");
}

TEST_F(SignInTest, SecondSignInGoesToTheClientLikeTheFirst) {
    signIn();
    signIn();  // the client refuses it while the first runs
    std::optional<std::vector<GameCall>> calls = GameCallbacks::waitForCalls(1);
    ASSERT_TRUE(calls);
    EXPECT_EQ(calls->front().code, 1);
    EXPECT_EQ(calls->front().text().rfind("Failed due to error: ", 0), 0u);
    ASSERT_TRUE(client_->completePendingSignIn(resultWithToken("first"), nullptr));
    calls = GameCallbacks::waitForCalls(2);
    ASSERT_TRUE(calls);
    EXPECT_EQ(calls->back().text(), R"({"idTokenString":"first"})");
}

TEST_F(SignInTest, NullCallbacksAreSkipped) {
    googleSignIn_signIn(nullptr, nullptr);
    ASSERT_TRUE(client_->completePendingSignIn(resultWithToken("t"), nullptr));
    googleSignIn_signIn(nullptr, nullptr);
    ASSERT_TRUE(client_->completePendingSignIn(nullptr, nullptr));
    application_->removeAllWindows();
    googleSignIn_signIn(nullptr, nullptr);
    application_->addWindow(UIWindow::make(root_));
    EXPECT_TRUE(callsBeforeFence().empty());
}

TEST_F(SignInTest, SignOutForgetsTheUserAndCallsNothingBack) {
    googleSignIn_signOut();  // nobody signed in
    signInEndingWith(resultWithToken("t"), nullptr);
    ASSERT_TRUE(client_->currentUser());
    googleSignIn_signOut();
    EXPECT_FALSE(client_->currentUser());
    EXPECT_EQ(callsBeforeFence().size(), 1u);
}

TEST_F(SignInTest, RedirectThroughTheApplicationSignsIn) {
    Class cls = testing::makeDelegateClass("RedirectDelegate", DelegateShape::ownMethod);
    googleSignIn_initialize(class_getName(cls));
    application_->setDelegate(Strong<NSObject>::adopt(class_createInstance(cls)));
    OriginalOpenUrl::reset();
    struct Case {
        const char* query;
        bool success;
        std::string text;
    };
    for (const Case& c :
         {Case{"id_token=tok%22%5Cen%C3%A9+x", true, R"({"idTokenString":"tok\"\\ené x"})"},
          Case{"error=canceled", false, ""}}) {
        SCOPED_TRACE(c.query);
        GameCallbacks::clear();
        signIn();
        Strong<NSURL> redirect =
            NSURL::URLWithString(std::string(kRedirectScheme) + ":/callback?" + c.query);
        EXPECT_TRUE(application_->openURL(redirect.get()));
        std::optional<std::vector<GameCall>> calls = GameCallbacks::waitForCalls(1);
        ASSERT_TRUE(calls);
        EXPECT_EQ(calls->front().success, c.success);
        if (c.success) {
            EXPECT_EQ(calls->front().text(), c.text);
        } else {
            EXPECT_EQ(calls->front().code, 1);
            EXPECT_EQ(calls->front().text().rfind(
                          "Failed due to error: Error Domain=SignInErrorDomain Code=2 ", 0),
                      0u);
        }
    }
    EXPECT_TRUE(OriginalOpenUrl::calls().empty());
}

}  // namespace
}  // namespace latchkin
