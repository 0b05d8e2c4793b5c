// NativeUserResponse: what a successful sign-in hands to the game, as the JSON object
// {"idTokenString":"<token>"}, written and read with the platform's JSON coder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/Coding.h"

namespace latchkin {

struct NativeUserResponse {
    static constexpr std::string_view kIdTokenStringKey = "idTokenString";

    explicit NativeUserResponse(std::string idTokenString)
        : idTokenString(std::move(idTokenString)) {}
    // Reads the object's "idTokenString" (exactly that name, a JSON string); other members
    // are ignored. Throws DecodingError.
    explicit NativeUserResponse(Decoder& decoder);
    void encode(Encoder& encoder) const;

    // The record's JSON text, compact, as UTF-8; none when the coder cannot write it (a
    // token that is not valid UTF-8).
    std::optional<std::string> jsonText() const;

    const std::string idTokenString;  // the ID token's text, as the sign-in client gives it
};

}  // namespace latchkin
