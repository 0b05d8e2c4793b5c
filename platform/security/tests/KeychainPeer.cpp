// keychain-peer: another app of the device, for tests that need a second process. It may
// use the one access group it is given.
//
//   keychain-peer add GROUP SERVICE ACCOUNT DATA       adds one item
//   keychain-peer read GROUP SERVICE ACCOUNT           prints the item's value data
//   keychain-peer add-many GROUP SERVICE PREFIX COUNT  once standard input ends, adds the
//                                                      items PREFIX0 to PREFIX<COUNT-1>, each
//                                                      with its number as data, and prints
//                                                      each number once its item is stored
//
// Exits 0 when every call succeeded, 1 at the first that did not (its status on standard
// error), 2 for a wrong command line.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "security/AccessGroups.h"
#include "security/SecItem.h"

namespace {

PropertyValue::Data bytes(std::string_view text) {
    return PropertyValue::Data(text.begin(), text.end());
}

PropertyValue::Dictionary itemQuery(const char* group, const char* service,
                                    std::string_view account) {
    return {{kSecClass, kSecClassGenericPassword},
            {kSecAttrAccessGroup, group},
            {kSecAttrService, service},
            {kSecAttrAccount, bytes(account)},
            {kSecAttrSynchronizable, kCFBooleanFalse}};
}

bool succeeded(OSStatus status) {
    if (status == errSecSuccess) return true;
    std::fprintf(stderr, "status %d\n", static_cast<int>(status));
    return false;
}

bool add(const char* group, const char* service, std::string_view account, std::string_view data) {
    PropertyValue::Dictionary attributes = itemQuery(group, service, account);
    attributes[kSecValueData] = bytes(data);
    return succeeded(SecItemAdd(attributes, nullptr));
}

bool read(const char* group, const char* service, const char* account) {
    PropertyValue::Dictionary asked = itemQuery(group, service, account);
    asked[kSecReturnData] = kCFBooleanTrue;
    PropertyValue result;
    if (!succeeded(SecItemCopyMatching(asked, &result))) return false;
    const PropertyValue::Data* data = result.as<PropertyValue::Data>();
    if (data == nullptr) return false;
    std::fwrite(data->data(), 1, data->size(), stdout);
    return true;
}

bool addMany(const char* group, const char* service, const char* prefix, int count) {
    while (std::getchar() != EOF) {
    }
    for (int i = 0; i < count; ++i) {
        std::string number = std::to_string(i);
        if (!add(group, service, prefix + number, number)) return false;
        std::printf("%s\n", number.c_str());
        std::fflush(stdout);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    std::string_view command = argv[1];
    security::ScopedAccessGroups groups(std::vector<std::string>{argv[2]});
    bool ok = false;
    if (command == "add" && argc == 6)
        ok = add(argv[2], argv[3], argv[4], argv[5]);
    else if (command == "read" && argc == 5)
        ok = read(argv[2], argv[3], argv[4]);
    else if (command == "add-many" && argc == 6)
        ok = addMany(argv[2], argv[3], argv[4], std::atoi(argv[5]));
    else
        return 2;
    return ok ? 0 : 1;
}
