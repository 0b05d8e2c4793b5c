// The sign-in client as the bridge uses it: interactive sign-in from a view controller,
// the redirect URL that ends it, sign-out, and the completion's thread.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/testing/ScopedDeviceDirectory.h"
#include "signin/SignInClient.h"
#include "signin/testing/ScopedRedirectBundle.h"

namespace {

constexpr const char* kScheme = "com.example.reelwick";

struct Outcome {
    Strong<SignInResult> result;
    Strong<NSError> error;
    std::thread::id thread;
};

// Collects the calls of the completions it makes; they may outlive the test that made them.
class Completions {
  public:
    SignInCompletion make() {
        return [state = state_](SignInResult* result, NSError* error) {
            std::lock_guard lock(state->mutex);
            state->outcomes.push_back({Strong<SignInResult>::retain(result),
                                       Strong<NSError>::retain(error), std::this_thread::get_id()});
            state->changed.notify_all();
        };
    }

    // The calls so far, once there are at least `count` of them; none after a generous bound.
    std::optional<std::vector<Outcome>> waitFor(std::size_t count) const {
        std::unique_lock lock(state_->mutex);
        if (!state_->changed.wait_for(lock, std::chrono::seconds(30),
                                      [&] { return state_->outcomes.size() >= count; }))
            return std::nullopt;
        return state_->outcomes;
    }

    std::size_t count() const {
        std::lock_guard lock(state_->mutex);
        return state_->outcomes.size();
    }

  private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<Outcome> outcomes;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

Strong<UIViewController> newController() {
    return newObject<UIViewController>(UIViewController::runtimeClass());
}

Strong<NSURL> url(const std::string& text) {
    Strong<NSURL> parsed = NSURL::URLWithString(text);
    EXPECT_TRUE(parsed) << text;
    return parsed;
}

class SignInClientTest : public testing::Test {
  protected:
    void TearDown() override {
        // Leaves no sign-in pending for the next test; a late completion only reaches the
        // state of the test that made it.
        client_->completePendingSignIn(nullptr, nullptr);
        client_->signOut();
    }

    // Starts a sign-in whose completion only `completions` sees.
    void startSignIn(UIViewController* presenting, Completions& completions) {
        client_->signIn(presenting, completions.make());
    }

    // Ends the next sign-in through a redirect and answers its outcome.
    Outcome fence() {
        Completions fenced;
        Strong<UIViewController> presenting = newController();
        startSignIn(presenting.get(), fenced);
        EXPECT_TRUE(
            client_->handleURL(url(std::string(kScheme) + ":/callback?id_token=fence").get()));
        auto outcomes = fenced.waitFor(1);
        return outcomes ? outcomes->front() : Outcome{};
    }

    ScopedDeviceDirectory device_;
    ScopedRedirectBundle bundle_{device_.path(), kScheme};
    SignInClient* client_ = SignInClient::sharedInstance();
};

TEST_F(SignInClientTest, OneSharedInstance) {
    EXPECT_EQ(SignInClient::sharedInstance(), client_);
    EXPECT_EQ(object_getClass(client_), NSClassFromString("SignInClient"));
}

TEST_F(SignInClientTest, SignInPresentsItsViewAndCompletesOnItsOwnQueue) {
    Strong<UIViewController> presenting = newController();
    Completions completions;
    startSignIn(presenting.get(), completions);

    ASSERT_NE(presenting->presentedViewController(), nullptr);
    EXPECT_EQ(object_getClass(presenting->presentedViewController()),
              NSClassFromString("SignInViewController"));
    EXPECT_TRUE(client_->hasPendingSignIn());
    EXPECT_EQ(completions.count(), 0u);

    Strong<SignInResult> result = SignInResult::make(SignInUser::make(SignInToken::make("token")));
    EXPECT_TRUE(client_->completePendingSignIn(result, nullptr));
    EXPECT_EQ(presenting->presentedViewController(), nullptr);
    EXPECT_FALSE(client_->hasPendingSignIn());

    auto outcomes = completions.waitFor(1);
    ASSERT_TRUE(outcomes);
    ASSERT_EQ(outcomes->size(), 1u);
    EXPECT_EQ(outcomes->front().result, result);
    EXPECT_FALSE(outcomes->front().error);
    EXPECT_NE(outcomes->front().thread, std::this_thread::get_id());
    EXPECT_EQ(client_->currentUser().get(), result->user());

    // Serial delivery: the fence's completion comes after any stray second call.
    EXPECT_EQ(fence().result->user()->idToken()->tokenString(), "fence");
    EXPECT_EQ(completions.count(), 1u);
}

TEST_F(SignInClientTest, CompletesWithAnyMixOfResultAndError) {
    const Strong<NSError> error = NSError::make(kSignInErrorDomain, 7);
    const Strong<SignInResult> tokenless = SignInResult::make(SignInUser::make(nullptr));
    struct Case {
        const char* name;
        Strong<SignInResult> result;
        Strong<NSError> error;
    };
    for (const Case& c : {Case{"error", nullptr, error}, Case{"error and result", tokenless, error},
                          Case{"neither", nullptr, nullptr}, Case{"result", tokenless, nullptr}}) {
        SCOPED_TRACE(c.name);
        Strong<UIViewController> presenting = newController();
        Completions completions;
        startSignIn(presenting.get(), completions);
        ASSERT_TRUE(client_->completePendingSignIn(c.result, c.error));
        auto outcomes = completions.waitFor(1);
        ASSERT_TRUE(outcomes);
        EXPECT_EQ(outcomes->front().result, c.result);
        EXPECT_EQ(outcomes->front().error, c.error);
    }
}

struct RedirectCase {
    std::string url;
    bool taken;
    std::optional<std::string> token;                // the user's token, when it succeeds
    std::optional<SignInErrorCode> error;            // the error's code, when it fails
    std::optional<std::string> descriptionIncludes;  // a part of the error's text
};

class RedirectTest : public SignInClientTest, public testing::WithParamInterface<RedirectCase> {};

TEST_P(RedirectTest, EndsThePendingSignInOnlyForTheRedirectScheme) {
    const RedirectCase& c = GetParam();
    Strong<UIViewController> presenting = newController();
    Completions completions;
    startSignIn(presenting.get(), completions);

    EXPECT_EQ(client_->handleURL(url(c.url).get()), c.taken);
    if (!c.taken) {
        EXPECT_TRUE(client_->hasPendingSignIn());
        EXPECT_NE(presenting->presentedViewController(), nullptr);
        return;  // TearDown ends it
    }
    EXPECT_FALSE(client_->hasPendingSignIn());
    auto outcomes = completions.waitFor(1);
    ASSERT_TRUE(outcomes);
    const Outcome& outcome = outcomes->front();
    if (c.token) {
        ASSERT_TRUE(outcome.result && outcome.result->user() && outcome.result->user()->idToken());
        EXPECT_EQ(outcome.result->user()->idToken()->tokenString(), *c.token);
        EXPECT_FALSE(outcome.error);
    } else {
        EXPECT_FALSE(outcome.result);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->domain(), kSignInErrorDomain);
        EXPECT_EQ(outcome.error->code(), static_cast<std::int64_t>(*c.error));
        if (c.descriptionIncludes) {
            EXPECT_NE(outcome.error->localizedDescription().find(*c.descriptionIncludes),
                      std::string::npos);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Urls, RedirectTest,
    testing::Values(
        RedirectCase{
            "com.example.reelwick:/callback?id_token=eyJ.abc.def", true, "eyJ.abc.def", {}, {}},
        RedirectCase{"COM.Example.Reelwick:/callback?state=1&id_token=a%2Bb%20c+d%26",
                     true,
                     "a+b c d&",
                     {},
                     {}},
        RedirectCase{"com.example.reelwick:/callback?id_token=", true, "", {}, {}},
        RedirectCase{
            "com.example.reelwick:/callback?id_token=first&id_token=second", true, "first", {}, {}},
        RedirectCase{"com.example.reelwick:/callback?error=canceled",
                     true,
                     {},
                     SignInErrorCode::canceled,
                     {}},
        RedirectCase{"com.example.reelwick:/cb?id_token=x&error=canceled",
                     true,
                     {},
                     SignInErrorCode::canceled,
                     {}},
        RedirectCase{"com.example.reelwick:/callback?error=access_denied",
                     true,
                     {},
                     SignInErrorCode::failed,
                     "access_denied"},
        RedirectCase{"com.example.reelwick:/callback", true, {}, SignInErrorCode::failed, {}},
        RedirectCase{
            "com.example.reelwick:/callback#id_token=x", true, {}, SignInErrorCode::failed, {}},
        RedirectCase{"https://example.com/callback?id_token=x", false, {}, {}, {}},
        RedirectCase{"com.example.reelwick.other:/callback?id_token=x", false, {}, {}, {}},
        RedirectCase{"callback?id_token=x", false, {}, {}, {}}));

TEST_F(SignInClientTest, NoRedirectSchemeTakesNoUrl) {
    ScopedRedirectBundle schemeless(device_.path() / "schemeless", std::nullopt);
    EXPECT_FALSE(client_->handleURL(url(std::string(kScheme) + ":/callback?id_token=x").get()));
    EXPECT_FALSE(client_->handleURL(nullptr));
}

TEST_F(SignInClientTest, RedirectWithoutPendingSignInIsTakenAndChangesNothing) {
    EXPECT_TRUE(client_->handleURL(url(std::string(kScheme) + ":/callback?id_token=x").get()));
    EXPECT_FALSE(client_->currentUser());
    EXPECT_FALSE(client_->completePendingSignIn(nullptr, nullptr));
}

TEST_F(SignInClientTest, SecondSignInWhilePendingIsRefusedAndTheFirstGoesOn) {
    Strong<UIViewController> first = newController();
    Strong<UIViewController> second = newController();
    Completions firstCompletions;
    Completions secondCompletions;
    startSignIn(first.get(), firstCompletions);
    startSignIn(second.get(), secondCompletions);

    auto refused = secondCompletions.waitFor(1);
    ASSERT_TRUE(refused);
    ASSERT_TRUE(refused->front().error);
    EXPECT_EQ(refused->front().error->code(),
              static_cast<std::int64_t>(SignInErrorCode::inProgress));
    EXPECT_EQ(second->presentedViewController(), nullptr);
    EXPECT_TRUE(client_->hasPendingSignIn());

    EXPECT_TRUE(client_->handleURL(url(std::string(kScheme) + ":/callback?id_token=t").get()));
    auto outcomes = firstCompletions.waitFor(1);
    ASSERT_TRUE(outcomes);
    EXPECT_EQ(outcomes->front().result->user()->idToken()->tokenString(), "t");
}

TEST_F(SignInClientTest, NothingToPresentFromFails) {
    Completions completions;
    startSignIn(nullptr, completions);
    auto outcomes = completions.waitFor(1);
    ASSERT_TRUE(outcomes);
    ASSERT_TRUE(outcomes->front().error);
    EXPECT_EQ(outcomes->front().error->code(), static_cast<std::int64_t>(SignInErrorCode::failed));
    EXPECT_FALSE(client_->hasPendingSignIn());
}

TEST_F(SignInClientTest, SignOutForgetsTheUser) {
    EXPECT_TRUE(fence().result);
    ASSERT_TRUE(client_->currentUser());
    EXPECT_EQ(client_->currentUser()->idToken()->tokenString(), "fence");
    client_->signOut();
    EXPECT_FALSE(client_->currentUser());
    client_->signOut();
    EXPECT_FALSE(client_->currentUser());
}

TEST_F(SignInClientTest, FailedSignInKeepsTheEarlierUser) {
    fence();
    Strong<UIViewController> presenting = newController();
    Completions completions;
    startSignIn(presenting.get(), completions);
    EXPECT_TRUE(client_->handleURL(url(std::string(kScheme) + ":/callback?error=canceled").get()));
    ASSERT_TRUE(completions.waitFor(1));
    ASSERT_TRUE(client_->currentUser());
    EXPECT_EQ(client_->currentUser()->idToken()->tokenString(), "fence");
}

}  // namespace
