#include "Flagvault/KeycainDebugConfigItem.h"

#include <utility>

namespace {

constexpr std::string_view kTypeKey = "type";
constexpr std::string_view kValueKey = "value";

}  // namespace

KeycainDebugConfigItem::KeycainDebugConfigItem(DebugConfigItemType type, std::string value)
    : type_(type), value_(std::move(value)) {}

KeycainDebugConfigItem::KeycainDebugConfigItem(Decoder& decoder)
    : KeycainDebugConfigItem(decoder.container()) {}

// "type" is declared, so read, first: a payload whose two members are both bad fails on it.
KeycainDebugConfigItem::KeycainDebugConfigItem(const KeyedDecodingContainer& members)
    : type_(members.decode<DebugConfigItemType>(kTypeKey)),
      value_(members.decode<std::string>(kValueKey)) {}

void KeycainDebugConfigItem::encode(Encoder& encoder) const {
    KeyedEncodingContainer members = encoder.container();
    members.encode(kTypeKey, type_);
    members.encode(kValueKey, value_);
}
