#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CodingCases.h"
#include "Flagvault/NativeDebugConfigItem.h"
#include "Flagvault/NativeQueryResponse.h"
#include "foundation/JSONDecoder.h"
#include "foundation/JSONEncoder.h"

namespace {

using flagvault_testing::expectFailure;
using flagvault_testing::Failure;
using Fields = std::array<std::string, 3>;
using Kind = DecodingError::Kind;

Fields fieldsOf(const NativeDebugConfigItem& item) {
    return {item.key(), item.type(), item.value()};
}

struct Reading {
    const char* json;
    std::optional<Fields> item;  // none: the reading fails as `failure` says
    Failure failure{};
};

const Reading kReadings[] = {
    {R"({"key":"k","type":"Bool","value":"true"})", Fields{"k", "Bool", "true"}},
    {R"({"value":"v","type":"Int","key":"k"})", Fields{"k", "Int", "v"}},
    {R"({"key":"k","type":"Int","value":"1","extra":[1,{"a":null}]})", Fields{"k", "Int", "1"}},
    {R"({"Type":7,"key":"k","type":"Float","value":"1.5"})", Fields{"k", "Float", "1.5"}},
    {R"({"key":"","type":"","value":""})", Fields{"", "", ""}},
    // The type is free text here: what names no type is the store's business.
    {R"({"key":"k","type":"bool","value":"yes"})", Fields{"k", "bool", "yes"}},
    {R"({"key":"k","type":"Int ","value":"1"})", Fields{"k", "Int ", "1"}},
    {R"({"key":"k","type":"Double","value":"1"})", Fields{"k", "Double", "1"}},
    // A Bool, Int or Float value is still a JSON string.
    {R"({"key":"k","type":"String","value":"42"})", Fields{"k", "String", "42"}},

    {R"({"Key":"k","type":"Int","value":"1"})", std::nullopt, {Kind::keyNotFound, {}}},
    {R"({"key":"k","TYPE":"Int","value":"1"})", std::nullopt, {Kind::keyNotFound, {}}},
    {R"({"key":"k","type":"Int","Value":"1"})", std::nullopt, {Kind::keyNotFound, {}}},
    {R"({})", std::nullopt, {Kind::keyNotFound, {}}},
    {R"({"key":"k","type":"Int"})", std::nullopt, {Kind::keyNotFound, {}}},
    {R"({"type":"Int","value":"1"})", std::nullopt, {Kind::keyNotFound, {}}},
    {R"(["k","Int","1"])", std::nullopt, {Kind::typeMismatch, {}}},
    {R"("k")", std::nullopt, {Kind::typeMismatch, {}}},
    {R"(1)", std::nullopt, {Kind::typeMismatch, {}}},
    {R"(true)", std::nullopt, {Kind::typeMismatch, {}}},
    {R"(null)", std::nullopt, {Kind::valueNotFound, {}}},
    {R"({"key":null,"type":"Int","value":"1"})", std::nullopt, {Kind::valueNotFound, {"key"}}},
    {R"({"key":"k","type":null,"value":"1"})", std::nullopt, {Kind::valueNotFound, {"type"}}},
    {R"({"key":"k","type":"Int","value":null})", std::nullopt, {Kind::valueNotFound, {"value"}}},
    {R"({"key":"k","type":"Int","value":42})", std::nullopt, {Kind::typeMismatch, {"value"}}},
    {R"({"key":"k","type":"Float","value":1.5})", std::nullopt, {Kind::typeMismatch, {"value"}}},
    {R"({"key":"k","type":"Bool","value":true})", std::nullopt, {Kind::typeMismatch, {"value"}}},
    {R"({"key":"k","type":"String","value":false})", std::nullopt, {Kind::typeMismatch, {"value"}}},
    {R"({"key":"k","type":"String","value":["v"]})", std::nullopt, {Kind::typeMismatch, {"value"}}},
    {R"({"key":"k","type":"String","value":{}})", std::nullopt, {Kind::typeMismatch, {"value"}}},
    {R"({"key":1,"type":"Int","value":"1"})", std::nullopt, {Kind::typeMismatch, {"key"}}},
    {R"({"key":"k","type":2,"value":"1"})", std::nullopt, {Kind::typeMismatch, {"type"}}},
    // The first member that fails is the one reported.
    {R"({"value":3,"type":null,"key":true})", std::nullopt, {Kind::typeMismatch, {"key"}}},
    {R"({"value":3,"type":null,"key":"k"})", std::nullopt, {Kind::valueNotFound, {"type"}}},
};

TEST(NativeDebugConfigItemTest, ReadsOnlyAnObjectOfThreeStringMembers) {
    for (const Reading& reading : kReadings) {
        SCOPED_TRACE(reading.json);
        auto read = [&] {
            return JSONDecoder().decode<std::shared_ptr<NativeDebugConfigItem>>(reading.json);
        };
        if (reading.item) {
            EXPECT_EQ(fieldsOf(*read()), *reading.item);
        } else {
            expectFailure(read, reading.failure);
        }
    }
}

TEST(NativeDebugConfigItemTest, WritesKeyTypeAndValueWithoutWhitespace) {
    auto item = NativeDebugConfigItem::make("volume", "Bool", "true");
    EXPECT_EQ(JSONEncoder().encode(item), R"({"key":"volume","type":"Bool","value":"true"})");
    EXPECT_EQ(JSONEncoder().encode(NativeDebugConfigItem::make("", "", "")),
              R"({"key":"","type":"","value":""})");
}

TEST(NativeDebugConfigItemTest, AwkwardTextsSurviveARoundTripInEveryMember) {
    for (const std::string& text : flagvault_testing::kAwkwardTexts) {
        SCOPED_TRACE(text);
        for (const Fields& fields :
             {Fields{text, "String", "v"}, Fields{"k", text, "v"}, Fields{"k", "Int", text}}) {
            std::string json =
                JSONEncoder().encode(NativeDebugConfigItem::make(fields[0], fields[1], fields[2]));
            EXPECT_EQ(json.find('\0'), std::string::npos) << "U+0000 must be escaped";
            EXPECT_EQ(fieldsOf(*JSONDecoder().decode<std::shared_ptr<NativeDebugConfigItem>>(json)),
                      fields);
        }
    }
}

// A class of the game's own: its items carry one more member, and it reads items only when
// they have it.
class StampedItem : public NativeDebugConfigItem {
  public:
    StampedItem(std::string key, std::string type, std::string value)
        : NativeDebugConfigItem(std::move(key), std::move(type), std::move(value)) {}
    explicit StampedItem(Decoder& decoder)
        : NativeDebugConfigItem(decoder),
          stamp_(decoder.container().decode<std::string>("stamp")) {}

    void encode(Encoder& encoder) const override {
        NativeDebugConfigItem::encode(encoder);
        encoder.container().encode("stamp", std::string_view("derived"));
    }

  private:
    std::string stamp_ = "derived";
};

TEST(NativeDebugConfigItemTest, ListElementsAreWrittenByTheirOwnClass) {
    NativeQueryResponse response({NativeDebugConfigItem::make("a", "Int", "1"),
                                  std::make_shared<StampedItem>("b", "Int", "2")});
    EXPECT_EQ(JSONEncoder().encode(response),
              R"({"items":[{"key":"a","type":"Int","value":"1"},)"
              R"({"key":"b","type":"Int","value":"2","stamp":"derived"}]})");
}

TEST(NativeDebugConfigItemTest, AListOfADerivedClassIsReadWithItsCreation) {
    JSONDecoder decoder;
    auto items = decoder.decode<std::vector<std::shared_ptr<StampedItem>>>(
        R"([{"key":"b","type":"Int","value":"2","stamp":"s"}])");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(fieldsOf(*items[0]), (Fields{"b", "Int", "2"}));
    // The base class's reading ignores the member that the derived one requires.
    expectFailure(
        [&] {
            decoder.decode<std::vector<std::shared_ptr<StampedItem>>>(
                R"([{"key":"b","type":"Int","value":"2"}])");
        },
        {Kind::keyNotFound, {"Index 0"}});
}

}  // namespace
