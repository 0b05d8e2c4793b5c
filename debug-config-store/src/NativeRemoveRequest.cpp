#include "Flagvault/NativeRemoveRequest.h"

namespace {

constexpr std::string_view kKeysKey = "keys";

}  // namespace

NativeRemoveRequest::NativeRemoveRequest(Decoder& decoder)
    : keys_(decoder.container().decode<std::vector<std::string>>(kKeysKey)) {}

void NativeRemoveRequest::encode(Encoder& encoder) const {
    encoder.container().encode(kKeysKey, keys_);
}
