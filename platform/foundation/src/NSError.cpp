#include "foundation/NSError.h"

#include <fmt/format.h>

#include "runtime/ClassBuilder.h"

Class NSError::runtimeClass() {
    static const Class cls = ClassBuilder("NSError", NSObjectClass()).instances<NSError>().build();
    return cls;
}

Strong<NSError> NSError::make(std::string domain, std::int64_t code,
                              PropertyValue::Dictionary userInfo) {
    auto error = Strong<NSError>::adopt(objc_cast<NSError>(class_createInstance(runtimeClass())));
    error->domain_ = std::move(domain);
    error->code_ = code;
    error->userInfo_ = std::move(userInfo);
    return error;
}

std::string NSError::localizedDescription() const {
    auto found = userInfo_.find(NSLocalizedDescriptionKey);
    if (found != userInfo_.end())
        if (const std::string* text = found->second.string()) return *text;
    return fmt::format("The operation couldn\u2019t be completed. ({} error {}.)", domain_, code_);
}

std::string NSError::description() const {
    std::string text =
        fmt::format("Error Domain={} Code={} \"{}\"", domain_, code_, localizedDescription());
    if (userInfo_.empty()) return text;
    text += " UserInfo={";
    const char* separator = "";
    for (const auto& [key, value] : userInfo_) {
        text += fmt::format("{}{}={}", separator, key, describe(value));
        separator = ", ";
    }
    return text + "}";
}
