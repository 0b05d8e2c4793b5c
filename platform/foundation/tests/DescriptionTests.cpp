#include <gtest/gtest.h>

#include "foundation/Description.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSError.h"
#include "foundation/PropertyValue.h"
#include "foundation/testing/PropertyValuePrinter.h"

namespace {

using Dictionary = PropertyValue::Dictionary;
using Array = PropertyValue::Array;

struct DescribeCase {
    const char* name;
    PropertyValue value;
    std::string expected;
};

TEST(DescribeTest, PrintsEachKindInThePlatformForm) {
    const PropertyValue::Date epoch2001{std::chrono::seconds(978307200)};
    const DescribeCase cases[] = {
        {"top-level text as itself", "a b \"c\"", "a b \"c\""},
        {"empty top-level text", "", ""},
        {"integer", std::int64_t{-42}, "-42"},
        {"real", 1.5, "1.5"},
        {"booleans", Array{true, false}, "(\n    1,\n    0\n)"},
        {"null", PropertyValue::Null{}, "<null>"},
        {"data", PropertyValue::Data{0x01, 0xab}, "{length = 2, bytes = 0x01ab}"},
        {"date", epoch2001, "2001-01-01 00:00:00 +0000"},
        {"empty dictionary", Dictionary{}, "{\n}"},
        {"empty array", Array{}, "(\n)"},
        {"bare and quoted texts",
         Dictionary{{"plain", "https://a.example/x-1.jpg"},
                    {"spaced", "two words"},
                    {"empty", ""},
                    {"odd key!", "$_ok"}},
         "{\n    empty = \"\";\n    \"odd key!\" = $_ok;\n    plain = https://a.example/x-1.jpg;\n"
         "    spaced = \"two words\";\n}"},
        {"escapes keep the text on its line", Array{"say \"hi\"\\\n\t\x01", "caf\xc3\xa9"},
         "(\n    \"say \\\"hi\\\"\\\\\\n\\t\\U0001\",\n    \"caf\xc3\xa9\"\n)"},
        {"nested collections begin at their level's indentation",
         Dictionary{{"aps", Dictionary{{"alert", "hello"}, {"badge", 1}}},
                    {"list", Array{"a", Array{}}}},
         "{\n    aps =     {\n        alert = hello;\n        badge = 1;\n    };\n"
         "    list =     (\n        a,\n                (\n        )\n    );\n}"},
        {"dictionary inside an array", Array{Dictionary{{"k", "v"}}},
         "(\n        {\n        k = v;\n    }\n)"},
    };
    for (const DescribeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(c.value), c.expected);
    }
}

// The console log's "%@" finds these by argument-dependent lookup.
static_assert(Describable<PropertyValue>);
static_assert(Describable<PropertyValue::Dictionary>);

TEST(DescribeTest, DictionaryObjectDescribesItsEntries) {
    Strong<NSDictionary> options = NSDictionary::make({{"source", "com.example"}, {"open", true}});
    EXPECT_EQ(options->description(), "{\n    open = 1;\n    source = com.example;\n}");
    ASSERT_NE(options->objectForKey("open"), nullptr);
    EXPECT_EQ(*options->objectForKey("open"), PropertyValue(true));
    EXPECT_EQ(options->objectForKey("missing"), nullptr);
}

TEST(DescribeTest, ErrorDescriptionUsesTheLocalizedDescription) {
    struct ErrorCase {
        const char* name;
        Strong<NSError> error;
        std::string localized;
        std::string description;
    };
    const ErrorCase cases[] = {
        {"no user information", NSError::make("com.example", 7),
         "The operation couldn\u2019t be completed. (com.example error 7.)",
         "Error Domain=com.example Code=7 \"The operation couldn\u2019t be completed. (com.example "
         "error 7.)\""},
        {"localized description given",
         NSError::make(NSCocoaErrorDomain, 4,
                       {{NSLocalizedDescriptionKey, "Gone."}, {NSFilePathErrorKey, "/a b"}}),
         "Gone.",
         "Error Domain=NSCocoaErrorDomain Code=4 \"Gone.\" UserInfo={NSFilePath=/a b, "
         "NSLocalizedDescription=Gone.}"},
        {"a description that is no text is not used",
         NSError::make("d", -1, {{NSLocalizedDescriptionKey, 3}}),
         "The operation couldn\u2019t be completed. (d error -1.)",
         "Error Domain=d Code=-1 \"The operation couldn\u2019t be completed. (d error -1.)\" "
         "UserInfo={NSLocalizedDescription=3}"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.error->localizedDescription(), c.localized);
        EXPECT_EQ(c.error->description(), c.description);
    }
}

}  // namespace
