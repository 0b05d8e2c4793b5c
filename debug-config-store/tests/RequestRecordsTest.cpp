// The query request and the remove request share one form, {"keys":[...]}; the set request
// and the query response share the other, {"items":[...]}. Each table runs against both
// records of its form.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Flagvault/NativeQueryRequest.h"
#include "Flagvault/NativeQueryResponse.h"
#include "Flagvault/NativeRemoveRequest.h"
#include "Flagvault/NativeSetRequest.h"
#include "foundation/JSONDecoder.h"
#include "foundation/JSONEncoder.h"

namespace {

using Keys = std::vector<std::string>;
using Fields = std::array<std::string, 3>;
using Items = std::vector<Fields>;

template <class Record>
Items fieldsOf(const Record& record) {
    Items items;
    for (const auto& item : record.items())
        items.push_back({item->key(), item->type(), item->value()});
    return items;
}

std::vector<std::shared_ptr<NativeDebugConfigItem>> makeItems(const Items& items) {
    std::vector<std::shared_ptr<NativeDebugConfigItem>> made;
    for (const Fields& fields : items)
        made.push_back(NativeDebugConfigItem::make(fields[0], fields[1], fields[2]));
    return made;
}

// Readings that fail for every record, whatever its member.
const char* const kNoRecord[] = {
    "", "{", "not json", "[]", "null", "true", "1", "\"keys\"", "{}", R"({"keys":["a"]} {})",
};

template <class Record>
class KeysRecordTest : public ::testing::Test {};
using KeysRecords = ::testing::Types<NativeQueryRequest, NativeRemoveRequest>;
TYPED_TEST_SUITE(KeysRecordTest, KeysRecords);

struct KeysReading {
    const char* json;
    std::optional<Keys> keys;  // none: the reading fails
};

const KeysReading kKeysReadings[] = {
    {R"({"keys":[]})", Keys{}},
    {R"({"keys":["a","b","a"]})", Keys{"a", "b", "a"}},
    {R"({"keys":["", " a", "a ", "A"]})", Keys{"", " a", "a ", "A"}},
    {R"({"items":[1],"keys":["a"],"other":null})", Keys{"a"}},
    {R"({"keys":["caf\u00e9","cafe\u0301","\u0000"]})",
     Keys{"caf\u00e9", "cafe\u0301", std::string(1, '\0')}},
    {R"(["a","b"])", std::nullopt},
    {R"({"Keys":["a"]})", std::nullopt},
    {R"({"KEYS":["a"]})", std::nullopt},
    {R"({"key":["a"]})", std::nullopt},
    {R"({"items":["a"]})", std::nullopt},
    {R"({"keys":null})", std::nullopt},
    {R"({"keys":"a"})", std::nullopt},
    {R"({"keys":1})", std::nullopt},
    {R"({"keys":true})", std::nullopt},
    {R"({"keys":false})", std::nullopt},
    {R"({"keys":{"a":"b"}})", std::nullopt},
    {R"({"keys":["a",null]})", std::nullopt},
    {R"({"keys":["a",1]})", std::nullopt},
    {R"({"keys":[true,"a"]})", std::nullopt},
    {R"({"keys":["a",["b"]]})", std::nullopt},
    {R"({"keys":["a",{}]})", std::nullopt},
};

TYPED_TEST(KeysRecordTest, ReadsAnObjectWhoseKeysAreAllStrings) {
    for (const KeysReading& reading : kKeysReadings) {
        SCOPED_TRACE(reading.json);
        if (reading.keys)
            EXPECT_EQ(JSONDecoder().decode<TypeParam>(reading.json).keys(), *reading.keys);
        else
            EXPECT_THROW(JSONDecoder().decode<TypeParam>(reading.json), DecodingError);
    }
    for (const char* json : kNoRecord) {
        SCOPED_TRACE(json);
        EXPECT_THROW(JSONDecoder().decode<TypeParam>(json), DecodingError);
    }
}

TYPED_TEST(KeysRecordTest, WritesItsKeysInOrderAndReadsThemBack) {
    EXPECT_EQ(JSONEncoder().encode(TypeParam(Keys{})), R"({"keys":[]})");
    Keys keys{"b", "a", "b", "", "line\n\"quoted\""};
    std::string json = JSONEncoder().encode(TypeParam(keys));
    EXPECT_EQ(json, R"({"keys":["b","a","b","","line\n\"quoted\""]})");
    EXPECT_EQ(JSONDecoder().decode<TypeParam>(json).keys(), keys);
}

template <class Record>
class ItemsRecordTest : public ::testing::Test {};
using ItemsRecords = ::testing::Types<NativeSetRequest, NativeQueryResponse>;
TYPED_TEST_SUITE(ItemsRecordTest, ItemsRecords);

struct ItemsReading {
    const char* json;
    std::optional<Items> items;  // none: the reading fails
};

const ItemsReading kItemsReadings[] = {
    {R"({"items":[]})", Items{}},
    {R"({"items":[{"key":"a","type":"Int","value":"1"},{"value":"2","key":"a","type":"Float"}]})",
     Items{{"a", "Int", "1"}, {"a", "Float", "2"}}},
    {R"({"keys":[1],"items":[{"key":"a","type":"bool","value":"x"}],"extra":{}})",
     Items{{"a", "bool", "x"}}},
    {R"([{"key":"a","type":"Int","value":"1"}])", std::nullopt},
    {R"({"Items":[{"key":"a","type":"Int","value":"1"}]})", std::nullopt},
    {R"({"item":[{"key":"a","type":"Int","value":"1"}]})", std::nullopt},
    {R"({"keys":["a"]})", std::nullopt},
    {R"({"items":{"key":"a","type":"Int","value":"1"}})", std::nullopt},
    {R"({"items":null})", std::nullopt},
    {R"({"items":"a"})", std::nullopt},
    {R"({"items":[{"key":"a","type":"Int","value":"1"},{"key":"b","type":"Int"}]})", std::nullopt},
    {R"({"items":[{"key":"a","type":"Int","value":"1"},{"key":"b","type":"Int","value":2}]})",
     std::nullopt},
    {R"({"items":[{"key":"b","type":"Bool","value":false},{"key":"a","type":"Int","value":"1"}]})",
     std::nullopt},
    {R"({"items":[{"key":"a","type":"Int","value":"1"},null]})", std::nullopt},
    {R"({"items":[{"key":"a","type":"Int","value":"1"},["b","Int","2"]]})", std::nullopt},
    {R"({"items":["a"]})", std::nullopt},
};

TYPED_TEST(ItemsRecordTest, ReadsAnObjectWhoseItemsAllRead) {
    for (const ItemsReading& reading : kItemsReadings) {
        SCOPED_TRACE(reading.json);
        if (reading.items)
            EXPECT_EQ(fieldsOf(JSONDecoder().decode<TypeParam>(reading.json)), *reading.items);
        else
            EXPECT_THROW(JSONDecoder().decode<TypeParam>(reading.json), DecodingError);
    }
    for (const char* json : kNoRecord) {
        SCOPED_TRACE(json);
        EXPECT_THROW(JSONDecoder().decode<TypeParam>(json), DecodingError);
    }
}

TYPED_TEST(ItemsRecordTest, WritesItsItemsInOrderAndReadsThemBack) {
    EXPECT_EQ(JSONEncoder().encode(TypeParam({})), R"({"items":[]})");
    Items items{{"b", "Int", "2"}, {"a", "String", "x\\y/z"}, {"b", "Int", "2"}};
    std::string json = JSONEncoder().encode(TypeParam(makeItems(items)));
    EXPECT_EQ(
        json,
        R"({"items":[{"key":"b","type":"Int","value":"2"},)"
        R"({"key":"a","type":"String","value":"x\\y/z"},{"key":"b","type":"Int","value":"2"}]})");
    EXPECT_EQ(fieldsOf(JSONDecoder().decode<TypeParam>(json)), items);
}

TEST(RequestRecordsTest, ARecordHoldsTheListItWasGiven) {
    auto items = makeItems({{"a", "Int", "1"}, {"a", "Int", "1"}});
    NativeSetRequest request(items);
    EXPECT_EQ(request.items(), items);
}

}  // namespace
