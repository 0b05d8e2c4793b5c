// GoogleSignInManager: Latchkin's class-level operations, behind the exported functions of
// Latchkin/Latchkin.h. It keeps no instance state and nothing makes an instance of it; its
// process-wide state is the logging switch and the open-URL hook's two saved values.
//
// The runtime knows it as "Latchkin.GoogleSignInManager", a subclass of NSObject, with the
// class methods "signIn::", "signOut", "setLoggingEnabled:", "initializeInternal:" (a string
// object), the class properties "isLoggingEnabled", "originalOpenUrlImplementation" and
// "originalOpenUrlSelector" with their accessors, and the instance methods "init" (the
// root's) and "swizzledOpenUrl:open:options:" ("B40@0:8@16@24@32"), the hook.
//
// Threading: the main thread, as the game and UIKit call it, except for a sign-in's
// completion, which runs on the thread where the client calls it. Nothing here locks.
#pragma once

#include <string>

#include "Latchkin/Latchkin.h"
#include "runtime/NSObject.h"
#include "signin/SignInClient.h"

namespace latchkin {

// The app delegate's "application:openURL:options:": the receiver, the selector, then the
// application, the URL and the options dictionary.
using OpenUrlImplementation = bool (*)(id self, SEL selector, id application, id url, id options);

class GoogleSignInManager : public NSObject {
  public:
    static Class runtimeClass();

    // signIn: hands the root view controller of the application's first window to the
    // sign-in client's interactive sign-in, with handleSignInCompletion's completion, and
    // returns. With no window, or no root view controller in the first one, calls onError
    // with ErrorCode::undefined and "There is no root view controller!" before returning,
    // and the client is not asked.
    static void signIn(LatchkinSuccessCallback onSuccess, LatchkinErrorCallback onError);
    // signOut: asks the client to sign the current user out; nothing else.
    static void signOut();

    // The logging switch: false at load; the last store wins.
    static void setLoggingEnabled(bool enabled);
    static bool isLoggingEnabled();
    static void setIsLoggingEnabled(bool enabled);

    // handleSignInCompletion: the completion of one sign-in, holding its callbacks. It makes
    // exactly one callback, directly on the thread that calls it, with a new malloc'd
    // string: onError(userCancel, "Failed due to error: <description>") for an error;
    // onError(undefined, ...) for no result, no token, or a record that cannot be written;
    // else onSuccess with the NativeUserResponse's JSON. A null callback is skipped.
    static SignInCompletion handleSignInCompletion(LatchkinSuccessCallback onSuccess,
                                                   LatchkinErrorCallback onError);

    // initializeInternal: hooks "application:openURL:options:" of the class with this
    // run-time name: replaces the implementation that the class answers (its own or its
    // nearest superclass's, which then serves every subclass that does not override it) and
    // saves it, or adds the hook to the class when neither it nor its instances answer the
    // selector. Changes nothing for an unknown name or when the runtime refuses the
    // addition; reports such failures only in its error lines.
    //
    // Once an initialization has found its class, later ones change nothing and write
    // nothing: the hook serves one class, and its own implementation is never saved as the
    // replaced one.
    static void initializeInternal(const std::string& appDelegateClassName);

    // The hook's saved state; empty (null) until initialization sets it.
    static OpenUrlImplementation originalOpenUrlImplementation();
    static void setOriginalOpenUrlImplementation(OpenUrlImplementation implementation);
    static SEL originalOpenUrlSelector();
    static void setOriginalOpenUrlSelector(SEL selector);

    // swizzledOpenUrl: the hook, run as the app delegate's method. Offers the URL to the
    // sign-in client and answers true when the client takes it; else answers what
    // callOriginalOpenUrl answers.
    static bool swizzledOpenUrl(id self, SEL selector, id application, id url, id options);
    // callOriginalOpenUrl: the saved implementation's answer for the same receiver and
    // arguments (sent with the saved selector, or "application:openURL:options:" when only
    // the implementation was set from outside), or true when none was saved.
    static bool callOriginalOpenUrl(id self, id application, id url, id options);
};

}  // namespace latchkin
