#include "Flagvault/NativeQueryResponse.h"

namespace {

constexpr std::string_view kItemsKey = "items";

}  // namespace

NativeQueryResponse::NativeQueryResponse(Decoder& decoder)
    : items_(decoder.container().decode<std::vector<std::shared_ptr<NativeDebugConfigItem>>>(
          kItemsKey)) {}

void NativeQueryResponse::encode(Encoder& encoder) const {
    encoder.container().encode(kItemsKey, items_);
}
