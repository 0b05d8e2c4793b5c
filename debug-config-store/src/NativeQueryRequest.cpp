#include "Flagvault/NativeQueryRequest.h"

namespace {

constexpr std::string_view kKeysKey = "keys";

}  // namespace

NativeQueryRequest::NativeQueryRequest(Decoder& decoder)
    : keys_(decoder.container().decode<std::vector<std::string>>(kKeysKey)) {}

void NativeQueryRequest::encode(Encoder& encoder) const {
    encoder.container().encode(kKeysKey, keys_);
}
