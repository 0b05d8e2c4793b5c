#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Flagvault/DebugConfigItemType.h"
#include "foundation/JSONDecoder.h"
#include "foundation/JSONEncoder.h"

namespace {

struct NamedCase {
    DebugConfigItemType type;
    const char* rawValue;
};

const NamedCase kCases[] = {
    {DebugConfigItemType::String, "String"},
    {DebugConfigItemType::Bool, "Bool"},
    {DebugConfigItemType::Int, "Int"},
    {DebugConfigItemType::Float, "Float"},
};

TEST(DebugConfigItemTypeTest, EachCaseIsItsRawValueInEveryForm) {
    for (const NamedCase& named : kCases) {
        SCOPED_TRACE(named.rawValue);
        EXPECT_EQ(named.type.rawValue(), named.rawValue);
        EXPECT_EQ(DebugConfigItemType::fromRawValue(named.rawValue), named.type);
        std::string json = std::string("\"") + named.rawValue + "\"";
        EXPECT_EQ(JSONEncoder().encode(named.type), json);
        EXPECT_EQ(JSONDecoder().decode<DebugConfigItemType>(json), named.type);
    }
}

TEST(DebugConfigItemTypeTest, TextsThatNameNoCaseGiveNoneAndFailToRead) {
    for (const char* text : {"string", "BOOL", "bool", " Int", "Float ", "", "Double", "0", "1"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DebugConfigItemType::fromRawValue(text), std::nullopt);
        try {
            JSONDecoder().decode<DebugConfigItemType>(JSONEncoder().encode(std::string(text)));
            ADD_FAILURE() << "read as a type";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
        }
    }
}

TEST(DebugConfigItemTypeTest, OnlyAJSONStringReads) {
    // A number never reads as a position, not even one from 0 to 3.
    for (const char* json :
         {"null", "0", "1", "3", "true", "false", "[\"Int\"]", "{\"type\":\"Int\"}"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(JSONDecoder().decode<DebugConfigItemType>(json), DecodingError);
    }
}

TEST(DebugConfigItemTypeTest, EqualityIsByCaseAndHashingByRawValueText) {
    for (const NamedCase& a : kCases) {
        EXPECT_EQ(std::hash<DebugConfigItemType>()(a.type),
                  std::hash<std::string_view>()(a.rawValue));
        for (const NamedCase& b : kCases)
            EXPECT_EQ(a.type == b.type, a.rawValue == std::string_view(b.rawValue));
    }
}

}  // namespace
