// SignInClient: the outside sign-in client. One process-wide instance does the interactive
// sign-in (it presents its own view), takes the redirect URL that ends one, keeps the
// signed-in user and signs it out.
//
// The redirect: the app's Info.plist names its sign-in redirect scheme under
// kSignInRedirectSchemeKey (a text; schemes compare without regard to letter case). A URL of
// that scheme is the client's, whatever its path; its query, read as form data ("+" is a
// space, percent escapes are decoded), ends the pending sign-in:
//
//   <scheme>:/callback?id_token=<token>   a user holding the token
//   <scheme>:/callback?error=canceled     SignInErrorCode::canceled (the player canceled)
//   <scheme>:/callback?error=<reason>     SignInErrorCode::failed, the reason in the text
//   anything else of the scheme           SignInErrorCode::failed
//
// "error" wins over "id_token".
//
// Threading: signIn, handleURL and completePendingSignIn present or dismiss the sign-in view,
// so they belong on the main thread like all UIKit work; signOut and currentUser may run on
// any thread. A completion runs on the client's own serial queue, never on the caller's
// thread and never before the call that ends the sign-in has returned; each completion is
// called exactly once and released right after.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

#include "foundation/DispatchQueue.h"
#include "foundation/NSError.h"
#include "foundation/NSURL.h"
#include "runtime/Block.h"
#include "runtime/Strong.h"
#include "signin/SignInResult.h"
#include "uikit/UIViewController.h"

inline constexpr const char* kSignInErrorDomain = "SignInErrorDomain";
inline constexpr const char* kSignInRedirectSchemeKey = "SignInRedirectScheme";

enum class SignInErrorCode : std::int64_t {
    failed = 1,      // the redirect reported a failure, or there was nothing to present from
    canceled = 2,    // the player canceled
    inProgress = 3,  // a sign-in was asked for while another one was still pending
};

// Called with a result or null and an error or null.
using SignInCompletion = Block<void(SignInResult* result, NSError* error)>;

class SignInClient : public NSObject {
  public:
    static Class runtimeClass();
    // Made on first use and kept for the life of the process.
    static SignInClient* sharedInstance();

    // Presents the sign-in view from the controller and returns at once; the completion
    // comes when the sign-in ends. While another sign-in is pending the new one is refused
    // with SignInErrorCode::inProgress and the pending one goes on; a null controller fails
    // with SignInErrorCode::failed.
    void signIn(UIViewController* presentingViewController, SignInCompletion completion);

    // True when the URL is the sign-in redirect (see above); it then ends the pending
    // sign-in, if there is one. False for any other URL, which is left alone.
    bool handleURL(const NSURL* url);

    // Forgets the signed-in user, if any; a pending sign-in goes on.
    void signOut();
    // The user of the last sign-in that ended with one and no error; null after signOut().
    Strong<SignInUser> currentUser() const;

    bool hasPendingSignIn() const;
    // Ends the pending sign-in with the outcome, as the sign-in view does when the player
    // finishes there: dismisses the view and hands the outcome to the completion. Any mix
    // of result and error passes as given. False when no sign-in was pending.
    bool completePendingSignIn(Strong<SignInResult> result, Strong<NSError> error);

  private:
    struct PendingSignIn {
        SignInCompletion completion;
        Strong<UIViewController> presenting;
        Strong<UIViewController> view;
    };

    void deliver(SignInCompletion completion, Strong<SignInResult> result,
                 Strong<NSError> error) const;

    mutable std::mutex mutex_;
    std::optional<PendingSignIn> pending_;  // guarded by mutex_
    Strong<SignInUser> currentUser_;        // guarded by mutex_
    DispatchQueue queue_ = DispatchQueue::serial("signin.client");
};
