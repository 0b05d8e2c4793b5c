// device keychain: the device's keychain items, seen and changed as another app of their
// access group would, with the right to every group. Like such an app, it names no
// synchronizable attribute, so it sees and changes the items that are not synchronizable:
// every item that the device's apps write.

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "Command.h"
#include "foundation/UTF8.h"
#include "security/AccessGroups.h"
#include "security/SecItem.h"

namespace devicetool {
namespace {

using Data = PropertyValue::Data;

struct Options {
    std::optional<std::string_view> service;
    std::optional<std::string_view> group;
    std::optional<std::string_view> account;
    std::optional<std::string_view> data;
};

// "--name VALUE" pairs, each name at most once and one of `allowed`.
Options readOptions(Arguments arguments, std::initializer_list<std::string_view> allowed,
                    std::string_view command) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        std::string_view name = arguments[i];
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
            throw UsageError(fmt::format("\"keychain {}\" takes no \"{}\"", command, name));
        if (i + 1 == arguments.size()) throw UsageError(fmt::format("\"{}\" needs a value", name));
        std::optional<std::string_view>& slot = name == "--service"   ? options.service
                                                : name == "--group"   ? options.group
                                                : name == "--account" ? options.account
                                                                      : options.data;
        if (slot) throw UsageError(fmt::format("\"{}\" is given twice", name));
        slot = arguments[i + 1];
    }
    return options;
}

std::string_view required(const std::optional<std::string_view>& value, std::string_view name,
                          std::string_view command) {
    if (!value) throw UsageError(fmt::format("\"keychain {}\" needs \"{}\"", command, name));
    return *value;
}

Data bytes(std::string_view text) { return Data(text.begin(), text.end()); }

// The bytes as one field of a line: a backslash, the control characters and the bytes that
// are not UTF-8 are escaped, so that every field can be told apart and read back.
std::string printable(std::string_view bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size();) {
        auto byte = static_cast<unsigned char>(bytes[i]);
        std::size_t length = wellFormedLengthAt(bytes, i);
        if (length > 1) {
            text += bytes.substr(i, length);
            i += length;
            continue;
        }
        if (byte == '\\')
            text += "\\\\";
        else if (byte == '\t')
            text += "\\t";
        else if (byte == '\n')
            text += "\\n";
        else if (byte == '\r')
            text += "\\r";
        else if (byte < 0x20 || byte >= 0x7F)
            text += fmt::format("\\x{:02x}", byte);
        else
            text += static_cast<char>(byte);
        ++i;
    }
    return text;
}

std::string printable(const PropertyValue* value) {
    if (value == nullptr) return {};
    if (const std::string* text = value->string()) return printable(*text);
    if (const Data* data = value->as<Data>())
        return printable(
            std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    return {};
}

[[noreturn]] void refused(OSStatus status) {
    throw Failure(fmt::format("the keychain answered status {}", status));
}

PropertyValue::Dictionary search(const Options& options) {
    PropertyValue::Dictionary query{{kSecClass, kSecClassGenericPassword}};
    if (options.service) query.emplace(kSecAttrService, std::string(*options.service));
    if (options.group) query.emplace(kSecAttrAccessGroup, std::string(*options.group));
    if (options.account) query.emplace(kSecAttrAccount, bytes(*options.account));
    return query;
}

// One line per item: service, access group, account and value data, separated by tabs.
void list(Arguments arguments) {
    PropertyValue::Dictionary query =
        search(readOptions(arguments, {"--service", "--group"}, "list"));
    query.emplace(kSecMatchLimit, kSecMatchLimitAll);
    query.emplace(kSecReturnAttributes, kCFBooleanTrue);
    query.emplace(kSecReturnData, kCFBooleanTrue);
    PropertyValue items;
    OSStatus status = SecItemCopyMatching(query, &items);
    if (status == errSecItemNotFound) return;
    if (status != errSecSuccess || items.array() == nullptr) refused(status);
    for (const PropertyValue& item : *items.array())
        fmt::print("{}\t{}\t{}\t{}\n", printable(item.find(kSecAttrService)),
                   printable(item.find(kSecAttrAccessGroup)), printable(item.find(kSecAttrAccount)),
                   printable(item.find(kSecValueData)));
}

void add(Arguments arguments) {
    Options options =
        readOptions(arguments, {"--service", "--group", "--account", "--data"}, "add");
    required(options.service, "--service", "add");
    required(options.group, "--group", "add");
    required(options.account, "--account", "add");
    PropertyValue::Dictionary attributes = search(options);
    attributes.emplace(kSecAttrSynchronizable, kCFBooleanFalse);
    attributes.emplace(kSecValueData, bytes(required(options.data, "--data", "add")));
    OSStatus status = SecItemAdd(attributes, nullptr);
    if (status == errSecDuplicateItem)
        throw Failure("an item of this service, group and account exists; delete it first");
    if (status != errSecSuccess) refused(status);
}

void remove(Arguments arguments) {
    Options options = readOptions(arguments, {"--service", "--group", "--account"}, "delete");
    required(options.service, "--service", "delete");
    required(options.group, "--group", "delete");
    OSStatus status = SecItemDelete(search(options));
    if (status == errSecItemNotFound) throw Failure("no item matches");
    if (status != errSecSuccess) refused(status);
}

void run(Arguments arguments) {
    if (arguments.empty()) throw UsageError("no keychain command given");
    security::ScopedAccessGroups every(security::kEveryAccessGroup);
    std::string_view command = arguments[0];
    Arguments rest = arguments.subspan(1);
    if (command == "list") return list(rest);
    if (command == "add") return add(rest);
    if (command == "delete") return remove(rest);
    throw UsageError(fmt::format("unknown keychain command \"{}\"", command));
}

}  // namespace

extern const CommandGroup kKeychainGroup{
    "keychain",
    "  device keychain list [--service S] [--group G]\n"
    "  device keychain add --service S --group G --account TEXT --data TEXT\n"
    "  device keychain delete --service S --group G [--account TEXT]\n"
    "      acts on every access group, on items that are not synchronizable. list prints\n"
    "      one line per item: service, group, account and data, tab-separated; \\ is\n"
    "      written \\\\, tab, line feed and return \\t \\n \\r, other control bytes and\n"
    "      bytes that are not UTF-8 \\xNN\n",
    run,
};

}  // namespace devicetool
