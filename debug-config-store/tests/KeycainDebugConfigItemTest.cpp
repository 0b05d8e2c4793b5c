#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "CodingCases.h"
#include "Flagvault/KeycainDebugConfigItem.h"
#include "foundation/JSONDecoder.h"
#include "foundation/JSONEncoder.h"

namespace {

using flagvault_testing::expectFailure;
using flagvault_testing::Failure;
using Kind = DecodingError::Kind;
using Payload = std::pair<DebugConfigItemType, std::string>;

struct Reading {
    const char* json;
    std::optional<Payload> payload;  // none: the reading fails as `failure` says
    Failure failure{};
};

const Reading kReadings[] = {
    {R"({"type":"Int","value":"42"})", Payload{DebugConfigItemType::Int, "42"}},
    {R"({"value":"x","type":"String"})", Payload{DebugConfigItemType::String, "x"}},
    {R"({"key":"other","type":"Bool","value":"true","note":{}})",
     Payload{DebugConfigItemType::Bool, "true"}},
    // The value text is not the type's business.
    {R"({"type":"Int","value":"not a number"})", Payload{DebugConfigItemType::Int, "not a number"}},
    {R"({"type":"Float","value":""})", Payload{DebugConfigItemType::Float, ""}},
    {R"({"Type":"x","type":"Bool","VALUE":1,"value":"no"})",
     Payload{DebugConfigItemType::Bool, "no"}},

    {R"({"type":"bool","value":"true"})", std::nullopt, {Kind::dataCorrupted, {"type"}}},
    {R"({"type":"Double","value":"1"})", std::nullopt, {Kind::dataCorrupted, {"type"}}},
    {R"({"type":" Int","value":"1"})", std::nullopt, {Kind::dataCorrupted, {"type"}}},
    {R"({"type":"","value":"1"})", std::nullopt, {Kind::dataCorrupted, {"type"}}},
    {R"({"type":1,"value":"1"})", std::nullopt, {Kind::typeMismatch, {"type"}}},
    {R"({"type":true,"value":"1"})", std::nullopt, {Kind::typeMismatch, {"type"}}},
    {R"({"type":["Int"],"value":"1"})", std::nullopt, {Kind::typeMismatch, {"type"}}},
    {R"({"type":null,"value":"1"})", std::nullopt, {Kind::valueNotFound, {"type"}}},
    {R"({"type":"Int","value":42})", std::nullopt, {Kind::typeMismatch, {"value"}}},
    {R"({"type":"Bool","value":true})", std::nullopt, {Kind::typeMismatch, {"value"}}},
    {R"({"type":"Int","value":{}})", std::nullopt, {Kind::typeMismatch, {"value"}}},
    {R"({"type":"Int","value":null})", std::nullopt, {Kind::valueNotFound, {"value"}}},
    {R"({"type":"Int"})", std::nullopt, {Kind::keyNotFound, {}}},
    {R"({"value":"1"})", std::nullopt, {Kind::keyNotFound, {}}},
    {R"({"Type":"Int","Value":"1"})", std::nullopt, {Kind::keyNotFound, {}}},
    {R"({})", std::nullopt, {Kind::keyNotFound, {}}},
    // Both bad: "type" is read first.
    {R"({"value":1,"type":1})", std::nullopt, {Kind::typeMismatch, {"type"}}},
    {R"(["Int","1"])", std::nullopt, {Kind::typeMismatch, {}}},
    {R"("Int")", std::nullopt, {Kind::typeMismatch, {}}},
    {R"(null)", std::nullopt, {Kind::valueNotFound, {}}},
    {R"(not json)", std::nullopt, {Kind::dataCorrupted, {}}},
    {R"({"type":"Int","value":"1"} {})", std::nullopt, {Kind::dataCorrupted, {}}},
    {"", std::nullopt, {Kind::dataCorrupted, {}}},
};

TEST(KeycainDebugConfigItemTest, ReadsOnlyAKnownTypeAndAStringValue) {
    for (const Reading& reading : kReadings) {
        SCOPED_TRACE(reading.json);
        auto read = [&] { return JSONDecoder().decode<KeycainDebugConfigItem>(reading.json); };
        if (reading.payload) {
            KeycainDebugConfigItem record = read();
            EXPECT_EQ(Payload(record.type(), record.value()), *reading.payload);
        } else {
            expectFailure(read, reading.failure);
        }
    }
}

TEST(KeycainDebugConfigItemTest, WritesExactlyTypeThenValue) {
    EXPECT_EQ(JSONEncoder().encode(KeycainDebugConfigItem(DebugConfigItemType::Int, "42")),
              R"({"type":"Int","value":"42"})");
}

TEST(KeycainDebugConfigItemTest, EveryTypeAndAwkwardTextSurvivesARoundTrip) {
    for (DebugConfigItemType type : {DebugConfigItemType::String, DebugConfigItemType::Bool,
                                     DebugConfigItemType::Int, DebugConfigItemType::Float}) {
        for (const std::string& text : flagvault_testing::kAwkwardTexts) {
            SCOPED_TRACE(std::string(type.rawValue()) + " " + text);
            std::string json = JSONEncoder().encode(KeycainDebugConfigItem(type, text));
            KeycainDebugConfigItem back = JSONDecoder().decode<KeycainDebugConfigItem>(json);
            EXPECT_EQ(back.type(), type);
            EXPECT_EQ(back.value(), text);
        }
    }
}

}  // namespace
