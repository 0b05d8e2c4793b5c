// ErrorCode: the code that a failed sign-in hands to the game's onError, as its raw value.
#pragma once

#include <cstdint>
#include <optional>

namespace latchkin {

enum class ErrorCode : std::int64_t {
    undefined = 0,   // a failure that Latchkin finds itself
    userCancel = 1,  // any error that the sign-in client reports, whatever its kind
};

// The case of a raw value; none for a value that names no case.
constexpr std::optional<ErrorCode> errorCodeFromRawValue(std::int64_t rawValue) {
    switch (rawValue) {
        case static_cast<std::int64_t>(ErrorCode::undefined):
            return ErrorCode::undefined;
        case static_cast<std::int64_t>(ErrorCode::userCancel):
            return ErrorCode::userCancel;
        default:
            return std::nullopt;
    }
}

constexpr std::int64_t rawValue(ErrorCode code) { return static_cast<std::int64_t>(code); }

}  // namespace latchkin
