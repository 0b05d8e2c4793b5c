// The attribute dictionaries of the keychain calls, read and checked for kinds.
#pragma once

#include <optional>
#include <string>

#include "foundation/PropertyValue.h"

namespace security {

// Which call a dictionary is given to; each takes its own set of keys.
enum class DictionaryRole {
    kAdd,     // SecItemAdd's attributes
    kSearch,  // SecItemUpdate's and SecItemDelete's query
    kCopy,    // SecItemCopyMatching's query
    kChange,  // SecItemUpdate's changes
};

struct ItemDictionary {
    std::optional<PropertyValue::Data> account;
    std::optional<std::string> service;
    std::optional<std::string> accessGroup;
    std::optional<bool> synchronizable;
    std::optional<PropertyValue::Data> valueData;
    bool matchAll = false;
    bool returnData = false;
    bool returnAttributes = false;
};

// The dictionary's content, or none when it holds a key that its role does not take, a
// value of the wrong kind, or lacks the generic-password class where the role needs it.
std::optional<ItemDictionary> readItemDictionary(const PropertyValue::Dictionary& dictionary,
                                                 DictionaryRole role);

}  // namespace security
