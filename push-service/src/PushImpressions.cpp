// The push impression: the engagement client made for the device, identities logged in from
// the shared identity map, and the notification recorded as viewed.
#include "NotificationService.h"
#include "ServiceMessages.h"
#include "engagement/EngagementClient.h"
#include "foundation/NSBundle.h"
#include "foundation/NSLog.h"
#include "foundation/NSUserDefaults.h"

namespace pushwren {
namespace {

constexpr const char* kAccountIdKey = "ct_accountId";
constexpr const char* kAccountTokenKey = "ct_accountToken";
constexpr const char* kAccountRegionKey = "ct_accountRegion";
constexpr const char* kDeviceIdKey = "ct_deviceId";
constexpr const char* kIdentityMapKey = "ct_identity_map";
constexpr const char* kIdentityProperty = "Identity";

// The suite name as the Info.plist holds it; a value that is no text counts as missing.
std::optional<std::string> appGroupName() {
    const PropertyValue* name =
        NSBundle::mainBundle()->objectForInfoDictionaryKey(kAppGroupNameKey);
    if (name == nullptr || name->string() == nullptr) return std::nullopt;
    return *name->string();
}

// The answer points into the map itself, so it holds only while that map lives unchanged. A
// missing key gives null and inserts nothing, which operator[] would do.
const PropertyValue* valueUnder(const PropertyValue::Dictionary& map, const std::string& key) {
    auto found = map.find(key);
    return found != map.end() ? &found->second : nullptr;
}

}  // namespace

bool NotificationService::isCleverTapPushNotification(
    const PropertyValue::Dictionary& payload) const {
    // The first key that matches ends the search. The match is at the start of the key and minds
    // case: "wzrk_id" counts, "WZRK_id" and "my_wzrk_id" do not, and an empty payload answers
    // false.
    for (const auto& [key, value] : payload)
        if (key.starts_with("W$") || key.starts_with("wzrk_")) return true;
    return false;
}

void NotificationService::handlePushImpressions(const PropertyValue::Dictionary& payload) {
    const std::optional<std::string> suiteName = appGroupName();
    // A missing group name does not stop the step here. The empty optional is passed on, and only
    // a null result ends it.
    Strong<NSUserDefaults> defaults = NSUserDefaults::initWithSuiteName(suiteName);
    if (!defaults) return;
    NSLog("[CleverTap] groupDefaults are found");

    const std::optional<std::string> accountId = defaults->stringForKey(kAccountIdKey);
    const std::optional<std::string> accountToken = defaults->stringForKey(kAccountTokenKey);
    const std::optional<std::string> deviceId = defaults->stringForKey(kDeviceIdKey);
    NSLog("[CleverTap] accountId: %@, deviceId: %@", accountId, deviceId);
    if (!accountId || !accountToken || !deviceId) return;

    const std::optional<std::string> region = defaults->stringForKey(kAccountRegionKey);
    // The id is used in two forms. With "-hDEV" stored, the client is made and logged in with
    // "DEV", while the comparison with the current id and the lookups in the identity map use the
    // whole "-hDEV". An override that answers none gives the empty text.
    const std::string deviceIdNoPrefix = messages::removePrefix(this, *deviceId).value_or("");
    NSLog("[CleverTap] accountRegion: %@, deviceIdNoPrefix: %@", region, deviceIdNoPrefix);

    Strong<EngagementConfiguration> configuration =
        region ? EngagementConfiguration::make(*accountId, *accountToken, *region)
               : EngagementConfiguration::make(*accountId, *accountToken);
    // The settings go in before the client is made, because instanceWithConfiguration is handed
    // this configuration.
    configuration->setLogLevel(1);
    EngagementClient::setDebugLevel(1);
    configuration->setUseCustomClientId(true);
    Strong<EngagementClient> client =
        EngagementClient::instanceWithConfiguration(*configuration, deviceIdNoPrefix);
    if (!client || !client->isEngagementPayload(payload)) {
        NSLog("[CleverTap] cleverTap instance is null");
        return;
    }

    const std::optional<std::string> current = client->currentClientId();
    NSLog("[CleverTap] currentId: %@", current);
    // Without a current id, or when it already equals the device's, both logins are skipped and
    // the view is still recorded.
    if (current && *current != *deviceId) {
        NSLog("[CleverTap] currentClientId: %@, deviceId: %@", *current, *deviceId);
        const std::optional<PropertyValue> map = defaults->objectForKey(kIdentityMapKey);
        if (map && map->dictionary() != nullptr) {
            // This reference and the pointers from valueUnder reach into the local map, which
            // therefore has to outlive both logins.
            const PropertyValue::Dictionary& identities = *map->dictionary();
            const PropertyValue* anonIdentity = valueUnder(identities, *current);
            // The old id's identity is logged in only while the client's profile has no Identity
            // yet, so one already set is not replaced by it.
            if (!client->profileProperty(kIdentityProperty) && anonIdentity != nullptr) {
                const std::string currentNoPrefix =
                    messages::removePrefix(this, *current).value_or("");
                NSLog("[CleverTap] anonIdentity: %@, noPrefix: %@", *current, currentNoPrefix);
                client->logIn({{kIdentityProperty, *anonIdentity}}, currentNoPrefix);
            }
            // This login depends on neither the profile nor the one above, and has to come second.
            // With "-hOLD" current and both ids in the map, OLD is logged in first and DEV last,
            // so the view recorded below falls under "-hDEV".
            if (const PropertyValue* identity = valueUnder(identities, *deviceId)) {
                NSLog("[CleverTap] currentIdentity: %@", *identity);
                client->logIn({{kIdentityProperty, *identity}}, deviceIdNoPrefix);
            }
        }
    }

    NSLog("[CleverTap] recording push impression");
    client->recordNotificationViewed(payload);
}

std::optional<std::string> NotificationService::removePrefix(
    std::optional<std::string_view> text) const {
    if (!text) return std::nullopt;
    // As many characters as the client's marker has (not bytes: a UTF-8 sequence goes whole);
    // what they are is not looked at.
    std::size_t start = 0;
    for (std::size_t dropped = 0; dropped < kCustomClientIdMarker.size() && start < text->size();
         ++dropped) {
        ++start;
        // UTF-8 continuation bytes have the form 10xxxxxx, so they are skipped with their lead
        // byte. "-hDEV" gives "DEV"; a two-byte letter followed by "-DEV" moves start to 2 and
        // then 3, and also gives "DEV".
        while (start < text->size() && (static_cast<unsigned char>((*text)[start]) & 0xC0) == 0x80)
            ++start;
    }
    // Both loops stop at the end of the text, so start is at most its size and substr cannot
    // throw; "-" gives the empty text.
    return std::string(text->substr(start));
}

}  // namespace pushwren
