/*
 * Answers the four keychain calls by reading their dictionaries, checking the process's access
 * groups and running one database operation. Each call goes through runCall, which deals with the
 * result, injected faults and exceptions, so the bodies just return a status. The order inside a
 * body is fixed: malformed dictionaries are refused first, then groups outside the grant, and the
 * database is opened last, so a refused call never reaches it. Searches share filterFor, which
 * narrows them to permitted groups, and resultFor shapes what an add or a copy hands back.
 */
#include "security/SecItem.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AccessGrant.h"
#include "InjectedFaults.h"
#include "ItemDictionary.h"
#include "KeychainDatabase.h"

using security::AccessGrant;
using security::DictionaryRole;
using security::ItemDictionary;
using security::ItemFilter;
using security::KeychainDatabase;
using security::KeychainItem;
using security::SecItemCall;

namespace {

// Runs one call: an injected fault answers first, and nothing but a status leaves.
template <class Body>
OSStatus runCall(SecItemCall call, PropertyValue* result, Body&& body) {
    // Cleared before anything can fail, so a caller who ignores the status finds null rather than
    // a value left from an earlier call.
    if (result != nullptr) *result = PropertyValue();
    // Taken before the dictionaries are read, so even a call with malformed arguments uses up a
    // pending fault or one of its skips.
    if (auto injected = security::takeInjectedFault(call)) return *injected;
    try {
        return body();
    } catch (const std::exception&) {
        // The database could not be opened or used; the call took no effect.
        return errSecIO;
    }
}

// The filter of a search, with the groups it may reach; errSecMissingEntitlement when it
// names a group the process may not use, or the process may use none.
OSStatus filterFor(const ItemDictionary& query, const AccessGrant& grant, ItemFilter& filter) {
    if (query.accessGroup) {
        if (!grant.allows(*query.accessGroup)) return errSecMissingEntitlement;
        filter.accessGroups = std::vector<std::string>{*query.accessGroup};
    } else if (!grant.everyGroup) {
        // An empty list would match no row, and the call would answer errSecItemNotFound instead
        // of telling the caller that it lacks the entitlement.
        if (grant.groups.empty()) return errSecMissingEntitlement;
        filter.accessGroups = grant.groups;
    }
    filter.account = query.account;
    filter.service = query.service;
    // A query that doesn't mention synchronizable finds just the items stored with false; it does
    // not mean either kind.
    filter.synchronizable = query.synchronizable.value_or(false);
    return errSecSuccess;
}

// An item as a copy or an add gives it back.
PropertyValue resultFor(KeychainItem&& item, const ItemDictionary& asked) {
    // Callers check asksForResult first, so when attributes are not wanted the data is, and it is
    // returned bare, not in a dictionary.
    if (!asked.returnAttributes) return std::move(item.data);
    PropertyValue::Dictionary attributes{
        {kSecClass, kSecClassGenericPassword},
        {kSecAttrAccount, std::move(item.account)},
        {kSecAttrService, std::move(item.service)},
        {kSecAttrAccessGroup, std::move(item.accessGroup)},
        {kSecAttrSynchronizable, item.synchronizable},
    };
    if (asked.returnData) attributes.emplace(kSecValueData, std::move(item.data));
    return attributes;
}

bool asksForResult(const ItemDictionary& dictionary) {
    return dictionary.returnData || dictionary.returnAttributes;
}

}  // namespace

OSStatus SecItemAdd(const PropertyValue::Dictionary& attributes, PropertyValue* result) {
    return runCall(SecItemCall::kAdd, result, [&] {
        auto read = security::readItemDictionary(attributes, DictionaryRole::kAdd);
        if (!read) return errSecParam;
        AccessGrant grant = security::processAccessGrant();
        // Points into read or grant, so both must outlive its use. A default group goes through
        // the same allows check as a named one.
        const std::string* group = read->accessGroup ? &*read->accessGroup : grant.defaultGroup();
        // With no group named and no default, a grant of every group can't settle where the item
        // belongs, so the arguments are at fault; otherwise the process has no group to use.
        if (group == nullptr) return grant.everyGroup ? errSecParam : errSecMissingEntitlement;
        if (!grant.allows(*group)) return errSecMissingEntitlement;
        // Missing attributes are stored as empty values and false, and they count for uniqueness.
        // Two adds that give nothing but the class and different data therefore collide, and the
        // second answers errSecDuplicateItem.
        KeychainItem item{read->account.value_or(PropertyValue::Data()), read->service.value_or(""),
                          *group, read->synchronizable.value_or(false),
                          read->valueData.value_or(PropertyValue::Data())};
        bool added = false;
        KeychainDatabase::use([&](KeychainDatabase& db) { added = db.insert(item); });
        if (!added) return errSecDuplicateItem;
        // The item is moved from here, so this has to come after the insert.
        if (result != nullptr && asksForResult(*read)) *result = resultFor(std::move(item), *read);
        return errSecSuccess;
    });
}

OSStatus SecItemCopyMatching(const PropertyValue::Dictionary& query, PropertyValue* result) {
    return runCall(SecItemCall::kCopyMatching, result, [&] {
        auto asked = security::readItemDictionary(query, DictionaryRole::kCopy);
        if (!asked) return errSecParam;
        ItemFilter filter;
        if (OSStatus status = filterFor(*asked, security::processAccessGrant(), filter))
            return status;
        std::vector<KeychainItem> items;
        KeychainDatabase::use([&](KeychainDatabase& db) {
            // With a limit of one, the item returned is the first in select's order: by service,
            // then access group, then account.
            items = db.select(filter, asked->matchAll ? std::nullopt : std::optional<int>(1));
        });
        // Checked before looking at what was asked for, so a query that wants no result still
        // tells whether an item exists.
        if (items.empty()) return errSecItemNotFound;
        if (result == nullptr || !asksForResult(*asked)) return errSecSuccess;
        // The limit decides the shape, not the number found: with kSecMatchLimitAll a single match
        // still comes back as an array of one.
        if (!asked->matchAll) {
            *result = resultFor(std::move(items.front()), *asked);
        } else {
            PropertyValue::Array found;
            found.reserve(items.size());
            for (KeychainItem& item : items) found.push_back(resultFor(std::move(item), *asked));
            *result = std::move(found);
        }
        return errSecSuccess;
    });
}

OSStatus SecItemUpdate(const PropertyValue::Dictionary& query,
                       const PropertyValue::Dictionary& changes) {
    return runCall(SecItemCall::kUpdate, nullptr, [&] {
        auto search = security::readItemDictionary(query, DictionaryRole::kSearch);
        auto change = security::readItemDictionary(changes, DictionaryRole::kChange);
        // An empty set of changes would leave the UPDATE statement without assignments, which
        // SQLite rejects as a syntax error.
        if (!search || !change || changes.empty()) return errSecParam;
        AccessGrant grant = security::processAccessGrant();
        // The group the items would move to is checked here; filterFor checks the groups they are
        // searched in. Both must be permitted. This must also precede the moves out of change
        // below.
        if (change->accessGroup && !grant.allows(*change->accessGroup))
            return errSecMissingEntitlement;
        ItemFilter filter;
        if (OSStatus status = filterFor(*search, grant, filter)) return status;
        security::ItemChanges changed{std::move(change->account), std::move(change->service),
                                      std::move(change->accessGroup), change->synchronizable,
                                      std::move(change->valueData)};
        std::optional<int> count;
        KeychainDatabase::use([&](KeychainDatabase& db) { count = db.update(filter, changed); });
        // No count and a count of 0 differ: none means that items would have become equal. Setting
        // account "c" on items "a" and "b" of one service and group gives none and leaves both as
        // they were.
        if (!count) return errSecDuplicateItem;
        return *count == 0 ? errSecItemNotFound : errSecSuccess;
    });
}

OSStatus SecItemDelete(const PropertyValue::Dictionary& query) {
    return runCall(SecItemCall::kDelete, nullptr, [&] {
        auto read = security::readItemDictionary(query, DictionaryRole::kSearch);
        if (!read) return errSecParam;
        ItemFilter filter;
        if (OSStatus status = filterFor(*read, security::processAccessGrant(), filter))
            return status;
        // Every match is deleted, not just the first, since a delete's query can't carry a limit.
        int count = 0;
        KeychainDatabase::use([&](KeychainDatabase& db) { count = db.remove(filter); });
        return count == 0 ? errSecItemNotFound : errSecSuccess;
    });
}
