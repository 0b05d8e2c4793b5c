#include <gtest/gtest.h>

#include <string>

#include "ErrorCode.h"
#include "NativeUserResponse.h"
#include "foundation/JSONDecoder.h"

namespace latchkin {
namespace {

TEST(NativeUserResponseTest, WritesOneCompactMember) {
    EXPECT_EQ(NativeUserResponse("eyJhbGciOi.J9.sig").jsonText(),
              R"({"idTokenString":"eyJhbGciOi.J9.sig"})");
    EXPECT_EQ(NativeUserResponse("").jsonText(), R"({"idTokenString":""})");
    EXPECT_EQ(NativeUserResponse(R"(a"b\c/d)").jsonText(), R"({"idTokenString":"a\"b\\c/d"})");
}

TEST(NativeUserResponseTest, TokenComesBackIntactThroughTheJson) {
    const std::string tokens[] = {
        "plain.jwt.token",
        "quote\" backslash\\ slash/",
        std::string("controls \b\f\n\r\t \x01\x1f and a NUL ") + '\0' + " inside",
        "non-ASCII: \u00e9\u00df\u00fc \u6f22\u5b57 \U0001F642",
        "%@ %d {} \u2028\u2029",
    };
    for (const std::string& token : tokens) {
        SCOPED_TRACE(token);
        const std::optional<std::string> json = NativeUserResponse(token).jsonText();
        ASSERT_TRUE(json);
        EXPECT_EQ(json->find('\0'), std::string::npos);  // escaped, so the C string is whole
        // Nothing but the string between the object's tokens.
        EXPECT_EQ(json->rfind(R"({"idTokenString":")", 0), 0u);
        EXPECT_EQ(json->substr(json->size() - 2), "\"}");
        EXPECT_EQ(JSONDecoder().decode<NativeUserResponse>(*json).idTokenString, token);
    }
}

TEST(NativeUserResponseTest, TokenThatIsNotUtf8CannotBeWritten) {
    EXPECT_EQ(NativeUserResponse("bad \xff byte").jsonText(), std::nullopt);
    EXPECT_EQ(NativeUserResponse("cut \xe6\xbc").jsonText(), std::nullopt);
}

TEST(NativeUserResponseTest, ReadsOnlyAnExactStringMember) {
    EXPECT_EQ(JSONDecoder().decode<NativeUserResponse>(R"({"idTokenString":"t"})").idTokenString,
              "t");
    EXPECT_EQ(JSONDecoder()
                  .decode<NativeUserResponse>(R"({"other":1,"idTokenString":"t","x":[null]})")
                  .idTokenString,
              "t");
    for (const char* json :
         {R"({})", R"({"IdTokenString":"t"})", R"({"idtokenstring":"t"})",
          R"({"idTokenString":null})", R"({"idTokenString":1})", R"({"idTokenString":true})",
          R"({"idTokenString":["t"]})", R"(["t"])", R"("t")", "", "{\"idTokenString\":\"t\""}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(JSONDecoder().decode<NativeUserResponse>(std::string_view(json)),
                     DecodingError);
    }
}

TEST(ErrorCodeTest, RawValues) {
    EXPECT_EQ(rawValue(ErrorCode::undefined), 0);
    EXPECT_EQ(rawValue(ErrorCode::userCancel), 1);
    EXPECT_EQ(errorCodeFromRawValue(0), ErrorCode::undefined);
    EXPECT_EQ(errorCodeFromRawValue(1), ErrorCode::userCancel);
    for (std::int64_t other : {std::int64_t{-1}, std::int64_t{2}, INT64_MAX, INT64_MIN}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(errorCodeFromRawValue(other), std::nullopt);
    }
}

}  // namespace
}  // namespace latchkin
