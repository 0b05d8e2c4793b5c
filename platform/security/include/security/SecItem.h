// Keychain Services: generic-password items, shared by every process of the device.
//
// Each call takes attribute dictionaries keyed by the constants below and answers a status.
// An item is unique by its account bytes, service, access group and synchronizable
// attribute. A search (copy, update, delete) matches the items whose attributes equal every
// attribute it names; one that names no synchronizable attribute matches only items that
// are not synchronizable, and one that names no access group matches the groups the
// process is entitled to (see security/AccessGroups.h).
//
// Kinds of values: the class, service, access group and match limit are text; the account
// is data (text is taken as its UTF-8 bytes); the value data is data; the synchronizable
// attribute and the return flags are booleans. A key that the call does not take, or a
// value of another kind, answers errSecParam.
//
// Threading: any thread. The calls of one process run one at a time; the calls of other
// processes see a finished call's effect at once. Each call is atomic and durable: a crash
// of a process never loses what a finished call stored, nor half-applies a call.
#pragma once

#include <cstdint>

#include "foundation/PropertyValue.h"

using OSStatus = std::int32_t;

inline constexpr OSStatus errSecSuccess = 0;
inline constexpr OSStatus errSecIO = -36;  // the keychain's storage could not be used
inline constexpr OSStatus errSecParam = -50;
inline constexpr OSStatus errSecDuplicateItem = -25299;
inline constexpr OSStatus errSecItemNotFound = -25300;
inline constexpr OSStatus errSecMissingEntitlement = -34018;

// Dictionary keys.
inline constexpr const char* kSecClass = "class";
inline constexpr const char* kSecAttrAccount = "account";
inline constexpr const char* kSecAttrService = "service";
inline constexpr const char* kSecAttrAccessGroup = "access-group";
inline constexpr const char* kSecAttrSynchronizable = "synchronizable";
inline constexpr const char* kSecValueData = "value-data";
inline constexpr const char* kSecMatchLimit = "match-limit";
inline constexpr const char* kSecReturnData = "return-data";
inline constexpr const char* kSecReturnAttributes = "return-attributes";

// Values.
inline constexpr const char* kSecClassGenericPassword = "generic-password";
inline constexpr const char* kSecMatchLimitOne = "match-limit-one";
inline constexpr const char* kSecMatchLimitAll = "match-limit-all";
inline constexpr bool kCFBooleanTrue = true;
inline constexpr bool kCFBooleanFalse = false;

// SecItemAdd adds one item. Absent attributes take their defaults: the empty account (zero
// bytes), the empty service, the process's first access group, not synchronizable, empty
// value data. errSecDuplicateItem when the item exists; errSecMissingEntitlement when the
// process may not use the group. With kSecReturnData or kSecReturnAttributes, `result`
// (when not null) receives the new item as SecItemCopyMatching would give it.
OSStatus SecItemAdd(const PropertyValue::Dictionary& attributes, PropertyValue* result);

// SecItemCopyMatching finds the items that `query` matches, at most one unless
// kSecMatchLimit is kSecMatchLimitAll. `result` (when not null) receives, for one item, its
// value data (kSecReturnData), or a dictionary of its attributes, with its value data under
// kSecValueData when both are asked (kSecReturnAttributes); for kSecMatchLimitAll, an array
// of these. It is null when nothing is asked for or the call fails. errSecItemNotFound when
// nothing matches.
OSStatus SecItemCopyMatching(const PropertyValue::Dictionary& query, PropertyValue* result);

// SecItemUpdate changes every item that `query` matches: only the attributes and value
// data that `changes` holds (never the class). errSecItemNotFound when nothing matches;
// errSecDuplicateItem, changing nothing, when a changed item would equal another;
// errSecParam when `changes` is empty.
OSStatus SecItemUpdate(const PropertyValue::Dictionary& query,
                       const PropertyValue::Dictionary& changes);

// SecItemDelete deletes every item that `query` matches; errSecItemNotFound when none.
OSStatus SecItemDelete(const PropertyValue::Dictionary& query);
