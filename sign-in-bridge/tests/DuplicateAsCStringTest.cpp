#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DuplicateAsCString.h"

namespace latchkin {
namespace {

TEST(DuplicateAsCStringTest, NewUtf8BlockUpToTheFirstNul) {
    struct Case {
        std::string text;
        std::string copied;
    };
    const Case cases[] = {
        {"", ""},
        {"Failed because result is null", "Failed because result is null"},
        {"caf\u00e9 \U0001F642", "caf\u00e9 \U0001F642"},
        {std::string("before") + '\0' + "after", "before"},
        {"bad \xff byte, cut \xe2\x82", "bad \uFFFD byte, cut \uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copied);
        char* first = duplicateAsCString(c.text);
        char* second = duplicateAsCString(c.text);
        EXPECT_NE(first, second);
        EXPECT_EQ(std::string(first), c.copied);
        std::free(first);
        EXPECT_EQ(std::string(second), c.copied);
        std::free(second);
    }
}

}  // namespace
}  // namespace latchkin
