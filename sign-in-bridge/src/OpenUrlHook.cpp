// The open-URL hook of GoogleSignInManager: its installation and the hook itself.
#include <string>
#include <string_view>

#include "ConsoleLog.h"
#include "GoogleSignInManager.h"
#include "foundation/NSURL.h"
#include "runtime/MessageSend.h"

namespace latchkin {
namespace {

constexpr std::string_view kOpenUrlSelector = "application:openURL:options:";
constexpr std::string_view kHookSelector = "swizzledOpenUrl:open:options:";

// The hook's state, made on first use and kept for the process's life. Written only by
// initialization (or the class properties' setters), read by the hook.
OpenUrlImplementation& savedImplementation() {
    static OpenUrlImplementation implementation = nullptr;
    return implementation;
}

SEL& savedSelector() {
    static SEL selector = nullptr;
    return selector;
}

void installHook(Class cls);
std::string_view withoutQueryOrFragment(const NSURL* url);

}  // namespace

void GoogleSignInManager::initializeInternal(const std::string& appDelegateClassName) {
    if (savedSelector() != nullptr) return;
    logVerbose("Swizzling openUrl method");
    Class cls = NSClassFromString(appDelegateClassName);
    if (cls == nullptr) {
        logError("Class '{}' not found", appDelegateClassName);
        return;
    }
    savedSelector() = sel_registerName(kOpenUrlSelector);
    installHook(cls);
}

OpenUrlImplementation GoogleSignInManager::originalOpenUrlImplementation() {
    return savedImplementation();
}

void GoogleSignInManager::setOriginalOpenUrlImplementation(OpenUrlImplementation implementation) {
    savedImplementation() = implementation;
}

SEL GoogleSignInManager::originalOpenUrlSelector() { return savedSelector(); }

void GoogleSignInManager::setOriginalOpenUrlSelector(SEL selector) { savedSelector() = selector; }

bool GoogleSignInManager::swizzledOpenUrl(id self, SEL, id application, id url, id options) {
    const NSURL* link = objc_cast<NSURL>(url);
    logVerbose("Opened url absolute sting: '{}'", withoutQueryOrFragment(link));
    if (SignInClient::sharedInstance()->handleURL(link)) {
        logVerbose("Url is handled by SignInClient");
        return true;
    }
    return callOriginalOpenUrl(self, application, url, options);
}

bool GoogleSignInManager::callOriginalOpenUrl(id self, id application, id url, id options) {
    OpenUrlImplementation original = savedImplementation();
    if (original == nullptr) {
        logVerbose("There was no original openUrl method, returning 'true'");
        return true;
    }
    logVerbose("Calling original openUrl method");
    SEL selector =
        savedSelector() != nullptr ? savedSelector() : sel_registerName(kOpenUrlSelector);
    return original(self, selector, application, url, options);
}

namespace {

// Puts the hook in place on the class, or writes why the runtime refused it.
void installHook(Class cls) {
    const SEL selector = savedSelector();
    const Class manager = GoogleSignInManager::runtimeClass();
    const SEL hookSelector = sel_registerName(kHookSelector);
    const IMP hook = class_getMethodImplementation(manager, hookSelector);
    if (Method method = class_getInstanceMethod(cls, selector)) {
        // A class that runs the hook already keeps what was saved for it: saving the hook as
        // the original would make it call itself.
        if (method_getImplementation(method) != hook)
            savedImplementation() =
                reinterpret_cast<OpenUrlImplementation>(method_setImplementation(method, hook));
        return;
    }
    static const SEL respondsSelector = sel_registerName("instancesRespondToSelector:");
    if (msgSend<bool>(cls, respondsSelector, selector)) return;
    const char* types = method_getTypeEncoding(class_getInstanceMethod(manager, hookSelector));
    if (!class_addMethod(cls, selector, hook, types))
        logError("Can't swizzle selector '{}' of class '{}'", NSStringFromSelector(selector),
                 class_getTypeName(cls));
}

// The URL's absolute string up to its query or fragment, which may carry secrets.
std::string_view withoutQueryOrFragment(const NSURL* url) {
    if (url == nullptr) return {};
    std::string_view text = url->absoluteString();
    return text.substr(0, text.find_first_of("?#"));
}

}  // namespace
}  // namespace latchkin
