/*
 * Keeps the application's windows and delegate and decides what happens to URLs. A query needs
 * both the main bundle's declaration and an installed handler, while opening skips those checks
 * and goes straight to the delegate by message. The two are independent, so openURL can succeed
 * where canOpenURL answers false.
 */
#include "uikit/UIApplication.h"

#include <algorithm>
#include <cctype>

#include "foundation/DeviceState.h"
#include "foundation/NSBundle.h"
#include "runtime/ClassBuilder.h"

namespace {

// Takes each character as unsigned char because tolower is undefined for other negative values.
std::string lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Whether the main bundle's Info.plist lists the scheme under "LSApplicationQueriesSchemes".
bool isQueryDeclared(std::string_view scheme) {
    const PropertyValue* declared =
        NSBundle::mainBundle()->objectForInfoDictionaryKey("LSApplicationQueriesSchemes");
    // A missing key and a value that is no array both count as nothing declared.
    const PropertyValue::Array* schemes = declared == nullptr ? nullptr : declared->array();
    if (schemes == nullptr) return false;
    const std::string wanted = lowercase(scheme);
    // Both sides are lowercased, so an entry "Maps" matches the scheme "maps"; entries that are
    // not strings are passed over.
    return std::any_of(schemes->begin(), schemes->end(), [&](const PropertyValue& entry) {
        const std::string* text = entry.string();
        return text != nullptr && lowercase(*text) == wanted;
    });
}

}  // namespace

Class UIApplication::runtimeClass() {
    static const Class cls =
        ClassBuilder("UIApplication", NSObjectClass()).instances<UIApplication>().build();
    return cls;
}

UIApplication* UIApplication::sharedApplication() {
    static UIApplication* application =
        objc_cast<UIApplication>(class_createInstance(runtimeClass()));
    return application;
}

void UIApplication::addWindow(Strong<UIWindow> window) {
    if (window) windows_.push_back(std::move(window));
}

void UIApplication::removeAllWindows() { windows_.clear(); }

bool UIApplication::canOpenURL(const NSURL* url) const {
    if (url == nullptr || !url->scheme()) return false;
    const std::string& scheme = *url->scheme();
    // The declaration is tested first, so the device is not asked about an undeclared scheme.
    return isQueryDeclared(scheme) && device::isSchemeInstalled(scheme);
}

bool UIApplication::openURL(NSURL* url, NSDictionary* options) {
    static const SEL selector = sel_registerName("application:openURL:options:");
    NSObject* target = delegate_.get();
    if (target == nullptr || !class_respondsToSelector(object_getClass(target), selector))
        return false;
    Strong<NSDictionary> noOptions = options == nullptr ? NSDictionary::make() : nullptr;
    return msgSend<bool>(target, selector, static_cast<id>(this), static_cast<id>(url),
                         static_cast<id>(options != nullptr ? options : noOptions.get()));
}
