#include "Flagvault/NativeSetRequest.h"

namespace {

constexpr std::string_view kItemsKey = "items";

}  // namespace

NativeSetRequest::NativeSetRequest(Decoder& decoder)
    : items_(decoder.container().decode<std::vector<std::shared_ptr<NativeDebugConfigItem>>>(
          kItemsKey)) {}

void NativeSetRequest::encode(Encoder& encoder) const {
    encoder.container().encode(kItemsKey, items_);
}
