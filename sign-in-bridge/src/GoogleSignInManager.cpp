#include "GoogleSignInManager.h"

#include <cstdint>
#include <string_view>

#include "DuplicateAsCString.h"
#include "ErrorCode.h"
#include "NativeUserResponse.h"
#include "foundation/NSString.h"
#include "runtime/ClassBuilder.h"
#include "runtime/MessageSend.h"
#include "uikit/UIApplication.h"

namespace latchkin {
namespace {

bool& loggingEnabled() {
    static bool enabled = false;
    return enabled;
}

void report(LatchkinErrorCallback onError, ErrorCode code, std::string_view message) {
    if (onError != nullptr) onError(rawValue(code), duplicateAsCString(message));
}

// The runtime's faces of the class-level operations.
id init(id self, SEL selector) {
    return msgSendSuper<id>(GoogleSignInManager::runtimeClass(), self, selector);
}
void signIn(id, SEL, LatchkinSuccessCallback onSuccess, LatchkinErrorCallback onError) {
    GoogleSignInManager::signIn(onSuccess, onError);
}
void signOut(id, SEL) { GoogleSignInManager::signOut(); }
void setLoggingEnabled(id, SEL, bool enabled) { GoogleSignInManager::setLoggingEnabled(enabled); }
bool isLoggingEnabled(id, SEL) { return GoogleSignInManager::isLoggingEnabled(); }
void setIsLoggingEnabled(id, SEL, bool enabled) {
    GoogleSignInManager::setIsLoggingEnabled(enabled);
}
void initializeInternal(id, SEL, NSString* name) {
    GoogleSignInManager::initializeInternal(name != nullptr ? name->utf8() : std::string());
}
OpenUrlImplementation originalOpenUrlImplementation(id, SEL) {
    return GoogleSignInManager::originalOpenUrlImplementation();
}
void setOriginalOpenUrlImplementation(id, SEL, OpenUrlImplementation implementation) {
    GoogleSignInManager::setOriginalOpenUrlImplementation(implementation);
}
SEL originalOpenUrlSelector(id, SEL) { return GoogleSignInManager::originalOpenUrlSelector(); }
void setOriginalOpenUrlSelector(id, SEL, SEL selector) {
    GoogleSignInManager::setOriginalOpenUrlSelector(selector);
}

// Registered when the framework loads, so that the class can be found by name.
[[maybe_unused]] const Class kRegisteredAtLoad = GoogleSignInManager::runtimeClass();

}  // namespace

Class GoogleSignInManager::runtimeClass() {
    static const Class cls =
        ClassBuilder("GoogleSignInManager", NSObjectClass(), "Latchkin")
            .instances<GoogleSignInManager>()
            .instanceMethod("init", &init)
            .instanceMethod("swizzledOpenUrl:open:options:", &GoogleSignInManager::swizzledOpenUrl)
            .classMethod("signIn::", &latchkin::signIn)
            .classMethod("signOut", &latchkin::signOut)
            .classMethod("setLoggingEnabled:", &latchkin::setLoggingEnabled)
            .classMethod("isLoggingEnabled", &latchkin::isLoggingEnabled)
            .classMethod("setIsLoggingEnabled:", &latchkin::setIsLoggingEnabled)
            .classMethod("initializeInternal:", &latchkin::initializeInternal)
            .classMethod("originalOpenUrlImplementation", &latchkin::originalOpenUrlImplementation)
            .classMethod("setOriginalOpenUrlImplementation:",
                         &latchkin::setOriginalOpenUrlImplementation)
            .classMethod("originalOpenUrlSelector", &latchkin::originalOpenUrlSelector)
            .classMethod("setOriginalOpenUrlSelector:", &latchkin::setOriginalOpenUrlSelector)
            .classProperty(
                "isLoggingEnabled",
                {.type = "B", .getter = "isLoggingEnabled", .setter = "setIsLoggingEnabled:"})
            .classProperty("originalOpenUrlImplementation",
                           {.type = "^?",
                            .getter = "originalOpenUrlImplementation",
                            .setter = "setOriginalOpenUrlImplementation:"})
            .classProperty("originalOpenUrlSelector", {.type = ":",
                                                       .getter = "originalOpenUrlSelector",
                                                       .setter = "setOriginalOpenUrlSelector:"})
            .build();
    return cls;
}

void GoogleSignInManager::signIn(LatchkinSuccessCallback onSuccess, LatchkinErrorCallback onError) {
    const auto& windows = UIApplication::sharedApplication()->windows();
    UIViewController* root = windows.empty() ? nullptr : windows.front()->rootViewController();
    if (root == nullptr) {
        report(onError, ErrorCode::undefined, "There is no root view controller!");
        return;
    }
    SignInClient::sharedInstance()->signIn(root, handleSignInCompletion(onSuccess, onError));
}

void GoogleSignInManager::signOut() { SignInClient::sharedInstance()->signOut(); }

void GoogleSignInManager::setLoggingEnabled(bool enabled) { loggingEnabled() = enabled; }

bool GoogleSignInManager::isLoggingEnabled() { return loggingEnabled(); }

void GoogleSignInManager::setIsLoggingEnabled(bool enabled) { loggingEnabled() = enabled; }

SignInCompletion GoogleSignInManager::handleSignInCompletion(LatchkinSuccessCallback onSuccess,
                                                             LatchkinErrorCallback onError) {
    return [onSuccess, onError](SignInResult* result, NSError* error) {
        if (error != nullptr) {
            report(onError, ErrorCode::userCancel, "Failed due to error: " + error->description());
            return;
        }
        if (result == nullptr) {
            report(onError, ErrorCode::undefined, "Failed because result is null");
            return;
        }
        const SignInToken* token = result->user() != nullptr ? result->user()->idToken() : nullptr;
        if (token == nullptr) {
            report(onError, ErrorCode::undefined, "Failed because token is null");
            return;
        }
        const std::optional<std::string> json = NativeUserResponse(token->tokenString()).jsonText();
        if (!json) {
            report(onError, ErrorCode::undefined, "Failed to encode user to json");
            return;
        }
        if (onSuccess != nullptr) onSuccess(duplicateAsCString(*json));
    };
}

}  // namespace latchkin
