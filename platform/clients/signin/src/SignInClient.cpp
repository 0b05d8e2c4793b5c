#include "signin/SignInClient.h"

#include <fmt/format.h>
#include <uriparser/Uri.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "SignInViewController.h"
#include "foundation/NSBundle.h"
#include "runtime/ClassBuilder.h"

namespace {

struct RedirectOutcome {
    Strong<SignInResult> result;
    Strong<NSError> error;
};

bool isRedirect(const NSURL& url);
RedirectOutcome redirectOutcome(const NSURL& url);
Strong<NSError> signInError(SignInErrorCode code, std::string description);

}  // namespace

Class SignInClient::runtimeClass() {
    static const Class cls =
        ClassBuilder("SignInClient", NSObjectClass()).instances<SignInClient>().build();
    return cls;
}

SignInClient* SignInClient::sharedInstance() {
    // Never released: completions may still be running on its queue while the process exits.
    static SignInClient* const client = newObject<SignInClient>(runtimeClass()).release();
    return client;
}

void SignInClient::signIn(UIViewController* presentingViewController, SignInCompletion completion) {
    if (presentingViewController == nullptr) {
        deliver(std::move(completion), nullptr,
                signInError(SignInErrorCode::failed,
                            "There is no view controller to present the sign-in from."));
        return;
    }
    Strong<UIViewController> view =
        newObject<UIViewController>(SignInViewController::runtimeClass());
    {
        std::unique_lock lock(mutex_);
        if (pending_) {
            lock.unlock();
            deliver(std::move(completion), nullptr,
                    signInError(SignInErrorCode::inProgress, "A sign-in is already in progress."));
            return;
        }
        pending_ = PendingSignIn{std::move(completion),
                                 Strong<UIViewController>::retain(presentingViewController), view};
    }
    presentingViewController->presentViewController(std::move(view));
}

bool SignInClient::handleURL(const NSURL* url) {
    if (url == nullptr || !isRedirect(*url)) return false;
    RedirectOutcome outcome = redirectOutcome(*url);
    completePendingSignIn(std::move(outcome.result), std::move(outcome.error));
    return true;
}

void SignInClient::signOut() {
    std::lock_guard lock(mutex_);
    currentUser_ = nullptr;
}

Strong<SignInUser> SignInClient::currentUser() const {
    std::lock_guard lock(mutex_);
    return currentUser_;
}

bool SignInClient::hasPendingSignIn() const {
    std::lock_guard lock(mutex_);
    return pending_.has_value();
}

bool SignInClient::completePendingSignIn(Strong<SignInResult> result, Strong<NSError> error) {
    std::optional<PendingSignIn> finished;
    {
        std::lock_guard lock(mutex_);
        if (!pending_) return false;
        finished = std::exchange(pending_, std::nullopt);
        if (!error && result && result->user() != nullptr)
            currentUser_ = Strong<SignInUser>::retain(result->user());
    }
    if (finished->presenting->presentedViewController() == finished->view.get())
        finished->presenting->dismissPresentedViewController();
    deliver(std::move(finished->completion), std::move(result), std::move(error));
    return true;
}

void SignInClient::deliver(SignInCompletion completion, Strong<SignInResult> result,
                           Strong<NSError> error) const {
    queue_.async([completion = std::move(completion), result = std::move(result),
                  error = std::move(error)] { completion(result.get(), error.get()); });
}

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool isRedirect(const NSURL& url) {
    const PropertyValue* configured =
        NSBundle::mainBundle()->objectForInfoDictionaryKey(kSignInRedirectSchemeKey);
    const std::string* scheme = configured != nullptr ? configured->string() : nullptr;
    return scheme != nullptr && !scheme->empty() && url.scheme() &&
           equalsIgnoringCase(*url.scheme(), *scheme);
}

// The query's items, decoded; the first item of each name wins.
std::map<std::string, std::string, std::less<>> queryItems(
    const std::optional<std::string>& query) {
    std::map<std::string, std::string, std::less<>> items;
    UriQueryListA* list = nullptr;
    int count = 0;
    if (!query || uriDissectQueryMallocA(&list, &count, query->data(),
                                         query->data() + query->size()) != URI_SUCCESS)
        return items;
    for (const UriQueryListA* item = list; item != nullptr; item = item->next)
        if (item->key != nullptr)
            items.emplace(item->key, item->value != nullptr ? item->value : "");
    uriFreeQueryListA(list);
    return items;
}

RedirectOutcome redirectOutcome(const NSURL& url) {
    const auto items = queryItems(url.query());
    if (auto reason = items.find("error"); reason != items.end()) {
        if (reason->second == "canceled")
            return {nullptr, signInError(SignInErrorCode::canceled, "The sign-in was canceled.")};
        return {nullptr, signInError(SignInErrorCode::failed,
                                     fmt::format("The sign-in failed: {}.", reason->second))};
    }
    if (auto token = items.find("id_token"); token != items.end())
        return {SignInResult::make(SignInUser::make(SignInToken::make(token->second))), nullptr};
    return {nullptr,
            signInError(SignInErrorCode::failed, "The redirect carried no sign-in result.")};
}

Strong<NSError> signInError(SignInErrorCode code, std::string description) {
    return NSError::make(kSignInErrorDomain, static_cast<std::int64_t>(code),
                         {{NSLocalizedDescriptionKey, PropertyValue(std::move(description))}});
}

}  // namespace
