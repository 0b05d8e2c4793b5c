#include "NativeUserResponse.h"

#include "foundation/JSONEncoder.h"
#include "foundation/UTF8.h"

namespace latchkin {

NativeUserResponse::NativeUserResponse(Decoder& decoder)
    : idTokenString(decoder.container().decode<std::string>(kIdTokenStringKey)) {}

void NativeUserResponse::encode(Encoder& encoder) const {
    encoder.container().encode(kIdTokenStringKey, idTokenString);
}

std::optional<std::string> NativeUserResponse::jsonText() const {
    std::string text;
    try {
        text = JSONEncoder().encode(*this);
    } catch (const EncodingError&) {
        return std::nullopt;
    }
    if (!isValidUTF8(text)) return std::nullopt;
    return text;
}

}  // namespace latchkin
