// Shared by the record tests: a table row of JSON that must read, or fail with a given
// DecodingError, and the texts whose round trips every record must survive.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/CodingError.h"

namespace flagvault_testing {

using namespace std::string_literals;

// How a reading must fail: the error's kind and where the coder stood.
struct Failure {
    DecodingError::Kind kind;
    std::vector<std::string> codingPath;
};

// Runs `read`, which must throw DecodingError as `failure` says.
template <class Read>
void expectFailure(Read&& read, const Failure& failure) {
    try {
        read();
        ADD_FAILURE() << "the reading succeeded";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), failure.kind) << error.what();
        EXPECT_EQ(error.codingPath(), failure.codingPath) << error.what();
    }
}

// Texts that JSON must escape or carry as UTF-8: quotation marks, backslashes, solidus
// characters, line breaks, other control characters, U+0000 and non-ASCII letters.
inline const std::vector<std::string> kAwkwardTexts = {
    "",
    "say \"hi\"",
    "C:\\dir\\file",
    "a/b//c</script>",
    "line\nbreak\r\nend",
    "\t\b\f\x01\x1f\x7f",
    "nul\0inside"s,
    "Grüße, 日本語, café, 🎰",
};

}  // namespace flagvault_testing
