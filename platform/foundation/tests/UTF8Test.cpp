#include <gtest/gtest.h>

#include <string>

#include "foundation/UTF8.h"

namespace {

constexpr const char* kR = "\xEF\xBF\xBD";  // U+FFFD

struct RepairCase {
    const char* name;
    std::string input;
    std::string expected;
};

std::string r(int count) {
    std::string replacements;
    for (int i = 0; i < count; ++i) replacements += kR;
    return replacements;
}

TEST(UTF8Test, ReplacesEachMaximalIllFormedSubpartOnce) {
    const RepairCase cases[] = {
        {"ascii", "plain text", "plain text"},
        {"two-byte", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"three-byte", "\xE2\x82\xAC 5", "\xE2\x82\xAC 5"},
        {"four-byte", "\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!"},
        {"boundaries U+D7FF U+E000 U+FFFF U+10000 U+10FFFF",
         "\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         "\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        {"NUL is well-formed", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"lone continuation byte",
         "a\x80"
         "b",
         "a" + r(1) + "b"},
        {"two lone continuation bytes", "\x80\xBF", r(2)},
        {"truncated two-byte at end", "a\xC3", "a" + r(1)},
        {"truncated three-byte before ASCII", "\xE2\x82z", r(1) + "z"},
        {"truncated four-byte", "\xF0\x9F\x98", r(1)},
        {"truncated sequence before another lead", "\xE2\x82\xC3\xA9", r(1) + "\xC3\xA9"},
        {"overlong two-byte (C0)", "\xC0\xAF", r(2)},
        {"overlong two-byte (C1)", "\xC1\xBF", r(2)},
        {"overlong three-byte", "\xE0\x80\xAF", r(3)},
        {"overlong four-byte", "\xF0\x80\x80\xAF", r(4)},
        {"surrogate", "\xED\xA0\x80", r(3)},
        {"low surrogate", "\xED\xBF\xBF", r(3)},
        {"above U+10FFFF", "\xF4\x90\x80\x80", r(4)},
        {"F5 lead", "\xF5\x80\x80\x80", r(4)},
        {"FF byte", "x\xFFy", "x" + r(1) + "y"},
        {"FE FF pair", "\xFE\xFF", r(2)},
        // The example of the Unicode Standard, section 3.9 (U+FFFD substitution).
        {"standard's example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         "a" + r(3) + "b" + r(1) + "c" + r(2) + "d"},
    };
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replacingInvalidUTF8(c.input), c.expected);
        EXPECT_EQ(isValidUTF8(c.input), c.input == c.expected);
        EXPECT_TRUE(isValidUTF8(replacingInvalidUTF8(c.input)));
    }
}

TEST(UTF8Test, WellFormedLengthAtMeasuresOneSequence) {
    const std::string bytes = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xE2\x82\x80\xBF";
    const std::pair<std::size_t, std::size_t> cases[] = {
        {0, 1}, {1, 2}, {2, 0}, {3, 3}, {6, 4}, {10, 3}, {13, 0},
    };
    for (const auto& [at, length] : cases) {
        SCOPED_TRACE(at);
        EXPECT_EQ(wellFormedLengthAt(bytes, at), length);
    }
    EXPECT_EQ(wellFormedLengthAt("\xE2\x82", 0), 0u) << "truncated at the end";
}

TEST(UTF8Test, CStringStopsAtItsNulAndNullGivesEmptyText) {
    EXPECT_EQ(stringFromCString(nullptr), "");
    EXPECT_EQ(stringFromCString(""), "");
    const char bytes[] =
        "k\xFF"
        "ey\0ignored";
    EXPECT_EQ(stringFromCString(bytes), "k" + r(1) + "ey");
}

}  // namespace
