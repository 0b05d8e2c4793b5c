// KeycainDebugConfigItem: the payload of one keychain item of the store, the item's type and
// its value text. The key is not in it: it is the keychain item's account.
//
// JSON form, shared with every app of the access group: {"type":"Int","value":"42"}, the
// type one of the four raw values, the value a JSON string. Reading finds the members by
// exact name in any order and ignores all others; "type" is read first, and a missing,
// null or wrongly kinded member, or a type name that is none of the four, fails the
// reading with the coder's DecodingError. A plain value; any thread.
#pragma once

#include <string>

#include "Flagvault/DebugConfigItemType.h"
#include "Flagvault/FlagvaultExport.h"
#include "foundation/Coding.h"

class FLAGVAULT_EXPORT KeycainDebugConfigItem {
  public:
    KeycainDebugConfigItem(DebugConfigItemType type, std::string value);
    // Reads the payload's object; throws DecodingError.
    explicit KeycainDebugConfigItem(Decoder& decoder);

    DebugConfigItemType type() const { return type_; }
    const std::string& value() const { return value_; }

    // Writes "type", then "value"; throws EncodingError when the coder fails.
    void encode(Encoder& encoder) const;

  private:
    KeycainDebugConfigItem(const KeyedDecodingContainer& members);

    DebugConfigItemType type_;
    std::string value_;
};
