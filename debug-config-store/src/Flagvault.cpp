// The store's keychain work: each call is given exactly the attributes that its dictionary
// names, and only a duplicate add and a read's success are looked at.
#include <exception>
#include <string_view>

#include "Flagvault/DebugConfigItemType.h"
#include "Flagvault/FlagvaultStore.h"
#include "Flagvault/KeycainDebugConfigItem.h"
#include "foundation/JSONDecoder.h"
#include "foundation/JSONEncoder.h"
#include "foundation/NSURL.h"
#include "security/SecItem.h"
#include "uikit/UIApplication.h"

namespace {

constexpr const char* kService = "com.quenfold.Flagvault";
constexpr const char* kAccessGroup = "group.com.quenfold.debugconfig";
constexpr std::string_view kTweakportURL = "tweakport://";

using Dictionary = PropertyValue::Dictionary;

Dictionary itemOf(std::string_view key);
bool canOpenTweakport();

}  // namespace

bool Flagvault::isAvailable() {
    std::optional<bool>& answer = isAvaliable();
    if (!answer) answer = canOpenTweakport();
    return *answer;
}

void Flagvault::set(const std::vector<std::shared_ptr<NativeDebugConfigItem>>& items) {
    for (const auto& item : items)
        if (item) set(*item);
}

std::vector<std::shared_ptr<NativeDebugConfigItem>> Flagvault::query(
    const std::vector<std::string>& keys) {
    std::vector<std::shared_ptr<NativeDebugConfigItem>> found;
    for (const std::string& key : keys)
        if (auto item = query(key)) found.push_back(std::move(item));
    return found;
}

void Flagvault::remove(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) remove(key);
}

void Flagvault::clear() {
    SecItemDelete({{kSecClass, kSecClassGenericPassword},
                   {kSecAttrService, kService},
                   {kSecAttrAccessGroup, kAccessGroup}});
}

void Flagvault::set(const NativeDebugConfigItem& item) {
    std::optional<DebugConfigItemType> type = DebugConfigItemType::fromRawValue(item.type());
    if (!type) return;
    PropertyValue::Data payload;
    try {
        std::string text = jsonEncoder().encode(KeycainDebugConfigItem(*type, item.value()));
        payload.assign(text.begin(), text.end());
    } catch (const EncodingError&) {
        return;
    }
    Dictionary search = itemOf(item.key());
    Dictionary attributes = search;
    attributes.emplace(kSecValueData, payload);
    if (SecItemAdd(attributes, nullptr) != errSecDuplicateItem) return;
    SecItemUpdate(search, {{kSecValueData, std::move(payload)}});
}

std::shared_ptr<NativeDebugConfigItem> Flagvault::query(const std::string& key) {
    Dictionary read = itemOf(key);
    read.emplace(kSecMatchLimit, kSecMatchLimitOne);
    read.emplace(kSecReturnData, kCFBooleanTrue);
    PropertyValue result;
    if (SecItemCopyMatching(read, &result) != errSecSuccess) return nullptr;
    const PropertyValue::Data* data = result.as<PropertyValue::Data>();
    if (data == nullptr) return nullptr;
    try {
        auto payload = jsonDecoder().decode<KeycainDebugConfigItem>(*data);
        return NativeDebugConfigItem::make(key, std::string(payload.type().rawValue()),
                                           payload.value());
    } catch (const DecodingError&) {
        return nullptr;
    }
}

void Flagvault::remove(const std::string& key) {
    Dictionary deleteOne = itemOf(key);
    deleteOne.erase(kSecAttrSynchronizable);
    SecItemDelete(deleteOne);
}

std::optional<bool>& Flagvault::isAvaliable() {
    static std::optional<bool> answer;
    return answer;
}

const JSONEncoder& Flagvault::jsonEncoder() {
    static const JSONEncoder encoder;
    return encoder;
}

const JSONDecoder& Flagvault::jsonDecoder() {
    static const JSONDecoder decoder;
    return decoder;
}

namespace {

// Class, account, service, access group and not synchronizable: the one item of a key. The
// account is the key's UTF-8 bytes as data, zero bytes for the empty key.
Dictionary itemOf(std::string_view key) {
    return {{kSecClass, kSecClassGenericPassword},
            {kSecAttrAccount, PropertyValue::Data(key.begin(), key.end())},
            {kSecAttrService, kService},
            {kSecAttrAccessGroup, kAccessGroup},
            {kSecAttrSynchronizable, kCFBooleanFalse}};
}

bool canOpenTweakport() {
    try {
        Strong<NSURL> url = NSURL::URLWithString(kTweakportURL);
        return url && UIApplication::sharedApplication()->canOpenURL(url.get());
    } catch (const std::exception&) {
        return false;  // the device's state could not be read: nothing opens
    }
}

}  // namespace
