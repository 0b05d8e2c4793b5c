#include <gtest/gtest.h>

#include "foundation/PropertyList.h"

namespace {

TEST(PropertyValueJSONTest, WritesCompactJSONThatReadsBackTheSame) {
    const PropertyValue value = PropertyValue::Dictionary{
        {"text", "a \"quoted\"\ntext"},
        {"numbers", PropertyValue::Array{-3, 0.5, std::int64_t{9007199254740993}}},
        {"flags", PropertyValue::Array{true, false}},
        {"nothing", PropertyValue::Null{}},
        {"nested", PropertyValue::Dictionary{{"empty", PropertyValue::Array{}}}},
    };
    const std::string json = plist::encodeJson(value);
    EXPECT_EQ(json, R"({"flags":[true,false],"nested":{"empty":[]},"nothing":null,)"
                    R"("numbers":[-3,0.5,9007199254740993],"text":"a \"quoted\"\ntext"})");
    EXPECT_EQ(plist::decodeJson(json), value);
}

TEST(PropertyValueJSONTest, ReplacesIllFormedUTF8AndRefusesDatesAndData) {
    EXPECT_EQ(plist::encodeJson(std::string("bad \xff byte")), "\"bad \xEF\xBF\xBD byte\"");
    EXPECT_THROW(plist::encodeJson(PropertyValue::Dictionary{{"d", PropertyValue::Data{1, 2}}}),
                 plist::Error);
    EXPECT_THROW(plist::encodeJson(PropertyValue::Array{PropertyValue::Date{}}), plist::Error);
}

}  // namespace
