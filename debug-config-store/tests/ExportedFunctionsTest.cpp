// The five functions, bound by name from the framework as the game binds them. This program
// does not link Flagvault: the framework's state is the one the game would see.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "CodingCases.h"
#include "foundation/DeviceState.h"
#include "foundation/PropertyList.h"
#include "foundation/testing/ScopedDeviceDirectory.h"
#include "foundation/testing/ScopedMainBundle.h"
#include "security/AccessGroups.h"
#include "security/SecItem.h"

extern char** environ;

namespace {

using namespace std::string_literals;
using nlohmann::ordered_json;

const std::string kService = "com.quenfold.Flagvault";
const std::string kGroup = "group.com.quenfold.debugconfig";

struct Functions {
    bool (*isAvailable)();
    void (*clear)();
    char* (*query)(const char*);
    void (*set)(const char*);
    void (*remove)(const char*);
};

template <class F>
F bind(void* framework, const char* name) {
    void* symbol = dlsym(framework, name);
    if (symbol == nullptr) {
        ADD_FAILURE() << "no symbol " << name << ": " << dlerror();
        std::abort();
    }
    return reinterpret_cast<F>(symbol);
}

const Functions& flagvault() {
    static const Functions functions = [] {
        void* framework = dlopen(FLAGVAULT_FRAMEWORK_PATH, RTLD_NOW | RTLD_LOCAL);
        if (framework == nullptr) {
            ADD_FAILURE() << "cannot load the framework: " << dlerror();
            std::abort();
        }
        return Functions{bind<bool (*)()>(framework, "flagvault_isAvailable"),
                         bind<void (*)()>(framework, "flagvault_clear"),
                         bind<char* (*)(const char*)>(framework, "flagvault_query"),
                         bind<void (*)(const char*)>(framework, "flagvault_set"),
                         bind<void (*)(const char*)>(framework, "flagvault_remove")};
    }();
    return functions;
}

// The query's answer, whose block this frees as the game does.
std::string query(const char* request) {
    char* answer = flagvault().query(request);
    EXPECT_NE(answer, nullptr);
    if (answer == nullptr) return {};
    std::string text(answer);
    std::free(answer);
    return text;
}
std::string query(const std::string& request) { return query(request.c_str()); }

std::string queryKeys(const std::vector<std::string>& keys) {
    return query(ordered_json{{"keys", keys}}.dump());
}

struct Item {
    std::string key, type, value;
};

ordered_json itemsJSON(const std::vector<Item>& items) {
    ordered_json list = ordered_json::array();
    for (const Item& item : items)
        list.push_back({{"key", item.key}, {"type", item.type}, {"value", item.value}});
    return {{"items", list}};
}

// The answer a query of these items gives, and the set request that stores them: one form.
std::string itemsText(const std::vector<Item>& items) { return itemsJSON(items).dump(); }

void set(const std::vector<Item>& items) { flagvault().set(itemsText(items).c_str()); }

// The value data of the item of the account bytes; none when there is none.
std::optional<std::string> stored(const std::string& account,
                                  const std::string& service = kService) {
    security::ScopedAccessGroups every(security::kEveryAccessGroup);
    PropertyValue result;
    OSStatus status =
        SecItemCopyMatching({{kSecClass, kSecClassGenericPassword},
                             {kSecAttrAccount, PropertyValue::Data(account.begin(), account.end())},
                             {kSecAttrService, service},
                             {kSecAttrAccessGroup, kGroup},
                             {kSecMatchLimit, kSecMatchLimitOne},
                             {kSecReturnData, kCFBooleanTrue}},
                            &result);
    const PropertyValue::Data* data = result.as<PropertyValue::Data>();
    if (status != errSecSuccess || data == nullptr) return std::nullopt;
    return std::string(data->begin(), data->end());
}

// Runs the device command, as a person setting up the device would; its exit status.
int runDeviceCommand(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), REELWICK_DEVICE_COMMAND);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A fresh device on which the process holds the store's access group. The process never
// asks for availability itself: that answer is kept for its life (see the availability
// tests, which ask in child processes).
class ExportedFunctionsTest : public ::testing::Test {
  protected:
    ScopedDeviceDirectory device_;
    security::ScopedAccessGroups groups_{std::vector<std::string>{kGroup}};
};

const std::vector<Item> kStored = {{"a", "Int", "1"}, {"b", "Bool", "true"}};

TEST_F(ExportedFunctionsTest, ARequestThatDoesNotReadIsNotServed) {
    set(kStored);
    const char* const requests[] = {
        nullptr,
        "",
        " ",
        "{",
        "not json",
        "{}",
        "[]",
        "null",
        R"(["a"])",
        R"({"Keys":["a"]})",
        R"({"keys":"a"})",
        R"({"keys":null})",
        R"({"keys":["a",1]})",
        R"({"keys":["a",null]})",
        R"({"keys":["a",["b"]]})",
        R"({"keys":["a"]} extra)",
        "{\"keys\":[\"a\"]}\xff",
    };
    for (const char* request : requests) {
        SCOPED_TRACE(request == nullptr ? "(null)" : request);
        EXPECT_EQ(query(request), "{}");
        flagvault().remove(request);
        EXPECT_EQ(queryKeys({"a", "b"}), itemsText(kStored)) << "nothing is removed";
    }
}

TEST_F(ExportedFunctionsTest, ASetRequestThatDoesNotReadStoresNothing) {
    const std::string first = R"({"key":"a","type":"Int","value":"1"})";
    const std::string requests[] = {
        "",
        "{}",
        "[]",
        "not json",
        "[" + first + "]",
        R"({"Items":[)" + first + "]}",
        R"({"items":)" + first + "}",
        R"({"items":[)" + first + R"(,{"key":"b","type":"Int"}]})",
        R"({"items":[)" + first + R"(,{"key":"b","type":"Int","value":2}]})",
        R"({"items":[)" + first + R"(,{"key":"b","type":"Bool","value":true}]})",
        R"({"items":[)" + first + R"(,null]})",
        R"({"items":[)" + first + "]}\xff",
    };
    flagvault().set(nullptr);
    for (const std::string& request : requests) {
        SCOPED_TRACE(request);
        flagvault().set(request.c_str());
        EXPECT_EQ(queryKeys({"a", "b"}), R"({"items":[]})");
    }
}

TEST_F(ExportedFunctionsTest, ASetIsQueriedAndARemoveDeletes) {
    EXPECT_EQ(queryKeys({}), R"({"items":[]})");
    EXPECT_EQ(queryKeys({"a"}), R"({"items":[]})");
    set({{"a", "Bool", "true"}});
    EXPECT_EQ(queryKeys({"a"}), R"({"items":[{"key":"a","type":"Bool","value":"true"}]})");
    flagvault().remove(R"({"keys":[]})");
    EXPECT_EQ(queryKeys({"a"}), R"({"items":[{"key":"a","type":"Bool","value":"true"}]})");
    flagvault().remove(R"({"keys":["a"]})");
    EXPECT_EQ(queryKeys({"a"}), R"({"items":[]})");
}

TEST_F(ExportedFunctionsTest, AnItemOfNoTypeIsSkippedAndTheOthersStored) {
    set({{"a", "Int", "1"}, {"b", "bool", "true"}, {"c", "String", "x"}});
    EXPECT_EQ(queryKeys({"a", "b", "c"}), itemsText({{"a", "Int", "1"}, {"c", "String", "x"}}));
}

TEST_F(ExportedFunctionsTest, AQueryAnswersInKeyOrderWithRepeats) {
    set({{"a", "Int", "1"}, {"b", "Int", "2"}, {"a", "Float", "3"}});
    EXPECT_EQ(queryKeys({"b", "gone", "a", "b"}),
              itemsText({{"b", "Int", "2"}, {"a", "Float", "3"}, {"b", "Int", "2"}}));
}

TEST_F(ExportedFunctionsTest, EveryAnswerIsANewBlockForTheCaller) {
    set(kStored);
    for (const char* request : {R"({"keys":["a"]})", "no request"}) {
        SCOPED_TRACE(request);
        char* first = flagvault().query(request);
        char* second = flagvault().query(request);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second);
        EXPECT_STREQ(first, second);
        std::string text = first;
        std::free(first);
        EXPECT_EQ(second, text) << "freeing one answer leaves the other";
        std::free(second);
        EXPECT_EQ(query(request), text);
    }
}

TEST_F(ExportedFunctionsTest, AwkwardTextsRoundTripAndAnAnswerStoresTheSameItemsAgain) {
    // The two Unicode forms of one accented key are two items.
    std::vector<std::string> keys = flagvault_testing::kAwkwardTexts;
    keys.insert(keys.end(), {"caf\u00e9", "cafe\u0301"});
    std::vector<Item> items;
    for (std::size_t i = 0; i < keys.size(); ++i)
        items.push_back({keys[i], "String", keys[keys.size() - 1 - i]});
    set(items);
    std::string answer = queryKeys(keys);
    EXPECT_EQ(answer, itemsText(items));
    EXPECT_NE(answer.find(R"(\u0000)"), std::string::npos) << "U+0000 reaches the game escaped";

    flagvault().clear();
    EXPECT_EQ(queryKeys(keys), R"({"items":[]})");
    flagvault().set(answer.c_str());
    EXPECT_EQ(queryKeys(keys), answer);

    flagvault().set("{}");
    EXPECT_EQ(queryKeys(keys), answer);

    std::string request =
        ordered_json{{"keys", std::vector<std::string>(keys.begin(), keys.begin() + 3)}}.dump();
    flagvault().remove(request.c_str());
    EXPECT_EQ(queryKeys(keys), itemsText(std::vector<Item>(items.begin() + 3, items.end())));
}

TEST_F(ExportedFunctionsTest, UPlus0000ReachesTheKeychainAsThatCharacter) {
    flagvault().set(R"({"items":[{"key":"a\u0000b","type":"String","value":"x\u0000y"}]})");
    EXPECT_EQ(stored("a\0b"s), "{\"type\":\"String\",\"value\":\"x\\u0000y\"}");
    EXPECT_EQ(stored("a"), std::nullopt);
    EXPECT_EQ(query(R"({"keys":["a\u0000b"]})"),
              R"({"items":[{"key":"a\u0000b","type":"String","value":"x\u0000y"}]})");
}

TEST_F(ExportedFunctionsTest, BytesThatAreNotUTF8AreReadAsTheReplacementCharacterInsideStrings) {
    const std::string replacement = "\xEF\xBF\xBD";
    flagvault().set("{\"items\":[{\"key\":\"k\xff\",\"type\":\"String\",\"value\":\"v\xc3\"}]}");
    EXPECT_EQ(stored("k" + replacement), R"({"type":"String","value":"v)" + replacement + "\"}");
    std::string found = itemsText({{"k" + replacement, "String", "v" + replacement}});
    EXPECT_EQ(query("{\"keys\":[\"k\xff\"]}"), found);
    EXPECT_EQ(queryKeys({"k" + replacement}), found);

    // Outside a string, the same bytes make the text no JSON.
    EXPECT_EQ(query("{\"keys\":[\"k\xff\"]\xff}"), "{}");
    flagvault().remove("{\"keys\":[\"k\xff\"]\xff}");
    flagvault().set("{\"items\":[{\"key\":\"z\",\"type\":\"String\",\"value\":\"v\"}]\xff}");
    EXPECT_EQ(queryKeys({"k" + replacement, "z"}), found);
}

TEST_F(ExportedFunctionsTest, AnItemAnotherAppWroteBadlyIsLeftOutUntilReplaced) {
    ASSERT_EQ(runDeviceCommand({"keychain", "add", "--service", kService, "--group", kGroup,
                                "--account", "bad", "--data", R"({"type":"Int","value":7})"}),
              0);
    ASSERT_EQ(runDeviceCommand({"keychain", "add", "--service", kService, "--group", kGroup,
                                "--account", "worse", "--data", "not json"}),
              0);
    set({{"good", "Int", "1"}});
    EXPECT_EQ(queryKeys({"bad", "good", "worse"}), itemsText({{"good", "Int", "1"}}));

    set({{"bad", "Int", "7"}});
    EXPECT_EQ(queryKeys({"bad"}), itemsText({{"bad", "Int", "7"}}));
    flagvault().remove(R"({"keys":["worse"]})");
    EXPECT_EQ(stored("worse"), std::nullopt);
}

TEST_F(ExportedFunctionsTest, ClearDeletesTheStoresItemsOnly) {
    set(kStored);
    ASSERT_EQ(runDeviceCommand({"keychain", "add", "--service", kService, "--group", kGroup,
                                "--account", "foreign", "--data", "x"}),
              0);
    ASSERT_EQ(runDeviceCommand({"keychain", "add", "--service", "com.quenfold.Other", "--group",
                                kGroup, "--account", "a", "--data", "kept"}),
              0);
    flagvault().clear();
    EXPECT_EQ(queryKeys({"a", "b"}), R"({"items":[]})");
    EXPECT_EQ(stored("foreign"), std::nullopt);
    EXPECT_EQ(stored("a", "com.quenfold.Other"), "kept");
}

// Availability: each case in a child process of its own, which asks three times, changing
// the installed handler between the first ask and the others.
struct Availability {
    bool declared;   // the app's Info.plist lists "tweakport" among its queried schemes
    bool installed;  // an app of the device handles "tweakport"
    bool available;
};

class AvailabilityTest : public ExportedFunctionsTest,
                         public ::testing::WithParamInterface<Availability> {};

TEST_P(AvailabilityTest, IsTestedOnceAndGivenForTheProcesssLife) {
    const Availability& availability = GetParam();
    std::filesystem::path app = device_.path() / "Reelwick.app";
    PropertyValue::Array schemes{"otherapp"};
    if (availability.declared) schemes.push_back("tweakport");
    plist::writeFile(
        app / "Info.plist",
        PropertyValue(PropertyValue::Dictionary{{"LSApplicationQueriesSchemes", schemes}}),
        plist::Format::xml);
    ScopedMainBundle bundle(app);
    if (availability.installed) device::installScheme("tweakport");
    device::installScheme("otherapp");

    auto askThrice = [&] {
        bool first = flagvault().isAvailable();
        if (availability.installed)
            device::uninstallScheme("tweakport");
        else
            device::installScheme("tweakport");
        bool second = flagvault().isAvailable();
        bool third = flagvault().isAvailable();
        std::_Exit(first | second << 1 | third << 2);
    };
    EXPECT_EXIT(askThrice(), ::testing::ExitedWithCode(availability.available ? 7 : 0), "");
}

INSTANTIATE_TEST_SUITE_P(ExportedFunctionsTest, AvailabilityTest,
                         ::testing::Values(Availability{true, true, true},
                                           Availability{true, false, false},
                                           Availability{false, true, false},
                                           Availability{false, false, false}),
                         [](const ::testing::TestParamInfo<Availability>& info) {
                             return std::string(info.param.declared ? "Declared" : "Undeclared") +
                                    (info.param.installed ? "Installed" : "NotInstalled");
                         });

}  // namespace
