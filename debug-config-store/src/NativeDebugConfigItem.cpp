#include "Flagvault/NativeDebugConfigItem.h"

#include <utility>

namespace {

constexpr std::string_view kKeyKey = "key";
constexpr std::string_view kTypeKey = "type";
constexpr std::string_view kValueKey = "value";

}  // namespace

NativeDebugConfigItem::NativeDebugConfigItem(std::string key, std::string type, std::string value)
    : key_(std::move(key)), type_(std::move(type)), value_(std::move(value)) {}

NativeDebugConfigItem::NativeDebugConfigItem(Decoder& decoder)
    : NativeDebugConfigItem(decoder.container()) {}

// Members are initialised in declaration order, so the first member that fails ends the
// reading and the later ones are not read.
NativeDebugConfigItem::NativeDebugConfigItem(const KeyedDecodingContainer& members)
    : key_(members.decode<std::string>(kKeyKey)),
      type_(members.decode<std::string>(kTypeKey)),
      value_(members.decode<std::string>(kValueKey)) {}

NativeDebugConfigItem::~NativeDebugConfigItem() = default;

std::shared_ptr<NativeDebugConfigItem> NativeDebugConfigItem::make(std::string key,
                                                                   std::string type,
                                                                   std::string value) {
    return std::make_shared<NativeDebugConfigItem>(std::move(key), std::move(type),
                                                   std::move(value));
}

void NativeDebugConfigItem::encode(Encoder& encoder) const {
    KeyedEncodingContainer members = encoder.container();
    members.encode(kKeyKey, key_);
    members.encode(kTypeKey, type_);
    members.encode(kValueKey, value_);
}
