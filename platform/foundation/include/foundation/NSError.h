// NSError: an immutable error object: a domain, a code and a user-information dictionary.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/PropertyValue.h"
#include "runtime/Strong.h"

inline constexpr const char* NSCocoaErrorDomain = "NSCocoaErrorDomain";
inline constexpr const char* NSPOSIXErrorDomain = "NSPOSIXErrorDomain";

// User-information keys.
inline constexpr const char* NSLocalizedDescriptionKey = "NSLocalizedDescription";
inline constexpr const char* NSFilePathErrorKey = "NSFilePath";
inline constexpr const char* NSSourceFilePathErrorKey = "NSSourceFilePathErrorKey";
inline constexpr const char* NSDestinationFilePathErrorKey = "NSDestinationFilePath";
inline constexpr const char* NSDebugDescriptionErrorKey = "NSDebugDescription";

// Codes of NSCocoaErrorDomain.
inline constexpr std::int64_t NSFileNoSuchFileError = 4;
inline constexpr std::int64_t NSFileWriteUnknownError = 512;
inline constexpr std::int64_t NSFileWriteNoPermissionError = 513;
inline constexpr std::int64_t NSFileWriteFileExistsError = 516;
inline constexpr std::int64_t NSFileWriteOutOfSpaceError = 640;
inline constexpr std::int64_t NSExecutableLoadError = 3587;

class NSError : public NSObject {
  public:
    static Class runtimeClass();
    static Strong<NSError> make(std::string domain, std::int64_t code,
                                PropertyValue::Dictionary userInfo = {});

    const std::string& domain() const { return domain_; }
    std::int64_t code() const { return code_; }
    const PropertyValue::Dictionary& userInfo() const { return userInfo_; }

    // The user information's NSLocalizedDescriptionKey text, else
    // "The operation couldn’t be completed. (<domain> error <code>.)".
    std::string localizedDescription() const;
    // Error Domain=<domain> Code=<code> "<localized description>" UserInfo={key=value, ...},
    // without " UserInfo={...}" when the user information is empty.
    std::string description() const override;

  private:
    std::string domain_;
    std::int64_t code_ = 0;
    PropertyValue::Dictionary userInfo_;
};
