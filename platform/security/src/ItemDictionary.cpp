/*
 * Turns a caller's keychain dictionary into a typed ItemDictionary, or into nothing when any entry
 * is unacceptable. readItemDictionary looks each key up in kRules, checks that the rule covers the
 * caller's role, and lets the rule's reader check the value and copy it into the result. The
 * readers see one entry at a time, so what concerns the dictionary as a whole, the presence of
 * kSecClass, is checked after the loop.
 */
#include "ItemDictionary.h"

#include <string_view>

#include "security/SecItem.h"

namespace security {
namespace {

using Data = PropertyValue::Data;

// Reads one entry into `into`; false when the value is not of the key's kind.
using EntryReader = bool (*)(const PropertyValue& value, ItemDictionary& into);

struct KeyRule {
    const char* key;
    unsigned roles;  // bits of DictionaryRole
    EntryReader read;
};

// Turns a role into a one-bit mask: kCopy has the value 2, so its bit is 1 << 2 = 4, and kQueries
// is 2 | 4 = 6.
constexpr unsigned bit(DictionaryRole role) { return 1u << static_cast<unsigned>(role); }

// Sets of roles.
constexpr unsigned kAdd = bit(DictionaryRole::kAdd);
constexpr unsigned kCopy = bit(DictionaryRole::kCopy);
constexpr unsigned kQueries = bit(DictionaryRole::kSearch) | kCopy;
constexpr unsigned kChange = bit(DictionaryRole::kChange);
constexpr unsigned kAttributes = kAdd | kQueries | kChange;

bool readText(const PropertyValue& value, std::optional<std::string>& into) {
    const std::string* text = value.string();
    if (text == nullptr) return false;
    into = *text;
    return true;
}

bool readFlag(const PropertyValue& value, bool& into) {
    const bool* flag = value.as<bool>();
    if (flag == nullptr) return false;
    into = *flag;
    return true;
}

bool readData(const PropertyValue& value, std::optional<Data>& into) {
    if (const Data* data = value.as<Data>()) {
        into = *data;
        return true;
    }
    return false;
}

// Only generic passwords are kept; the class is checked, not stored.
bool readClass(const PropertyValue& value, ItemDictionary&) {
    const std::string* name = value.string();
    return name != nullptr && *name == kSecClassGenericPassword;
}

// Text is kept as its bytes, so an account given as the string "key" and one given as the three
// bytes of "key" name the same item.
bool readAccount(const PropertyValue& value, ItemDictionary& into) {
    if (const std::string* text = value.string()) {
        into.account = Data(text->begin(), text->end());
        return true;
    }
    return readData(value, into.account);
}

bool readSynchronizable(const PropertyValue& value, ItemDictionary& into) {
    bool flag = false;
    if (!readFlag(value, flag)) return false;
    into.synchronizable = flag;
    return true;
}

// A limit other than the two constants, a number included, fails the whole dictionary. With no
// limit entry matchAll stays false, which means one item.
bool readMatchLimit(const PropertyValue& value, ItemDictionary& into) {
    const std::string* limit = value.string();
    if (limit == nullptr) return false;
    into.matchAll = *limit == kSecMatchLimitAll;
    return into.matchAll || *limit == kSecMatchLimitOne;
}

// A key missing here is refused in every role. A key is refused in the roles its mask leaves out:
// kSecMatchLimit in a delete's query, for instance, or kSecClass among an update's changes.
const KeyRule kRules[] = {
    {kSecClass, kAdd | kQueries, readClass},
    {kSecAttrAccount, kAttributes, readAccount},
    {kSecAttrService, kAttributes,
     [](const PropertyValue& value, ItemDictionary& into) {
         return readText(value, into.service);
     }},
    {kSecAttrAccessGroup, kAttributes,
     [](const PropertyValue& value, ItemDictionary& into) {
         return readText(value, into.accessGroup);
     }},
    {kSecAttrSynchronizable, kAttributes, readSynchronizable},
    {kSecValueData, kAdd | kChange,
     [](const PropertyValue& value, ItemDictionary& into) {
         return readData(value, into.valueData);
     }},
    {kSecMatchLimit, kCopy, readMatchLimit},
    {kSecReturnData, kAdd | kCopy,
     [](const PropertyValue& value, ItemDictionary& into) {
         return readFlag(value, into.returnData);
     }},
    {kSecReturnAttributes, kAdd | kCopy,
     [](const PropertyValue& value, ItemDictionary& into) {
         return readFlag(value, into.returnAttributes);
     }},
};

const KeyRule* ruleFor(std::string_view key) {
    for (const KeyRule& rule : kRules)
        if (key == rule.key) return &rule;
    return nullptr;
}

}  // namespace

std::optional<ItemDictionary> readItemDictionary(const PropertyValue::Dictionary& dictionary,
                                                 DictionaryRole role) {
    ItemDictionary read;
    for (const auto& [key, value] : dictionary) {
        const KeyRule* rule = ruleFor(key);
        // The order matters: the null test guards the two uses of rule after it, and the role is
        // settled before a reader writes into the result.
        if (rule == nullptr || (rule->roles & bit(role)) == 0 || !rule->read(value, read))
            return std::nullopt;
    }
    if (role != DictionaryRole::kChange && !dictionary.contains(kSecClass)) return std::nullopt;
    return read;
}

}  // namespace security
