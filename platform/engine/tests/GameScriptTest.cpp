#include <gtest/gtest.h>

#include "GameScript.h"

namespace {

using engine::Bytes;
using engine::Step;

TEST(GameScript, ReadsEachKindOfStepAndArgument) {
    auto steps = engine::parseScript(
        "# a comment\n"
        "\n"
        "call flagvault_set '{\"items\":[]}'\n"
        "call googleSignIn_setLoggingEnabled true\n"
        "call googleSignIn_initialize \"App\\u0041 \\\"quoted\\\"\"\n"
        "call some_number -42\n"
        "call picpostHelper_shareImage sample-image\n"
        "  open-url 'game://x?y=1'  \r\n"
        "wait-callback");
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(std::get<std::string>(steps[0].arguments[0]), "{\"items\":[]}");
    EXPECT_EQ(std::get<bool>(steps[1].arguments[0]), true);
    EXPECT_EQ(std::get<std::string>(steps[2].arguments[0]), "AppA \"quoted\"");
    EXPECT_EQ(std::get<std::int64_t>(steps[3].arguments[0]), -42);
    EXPECT_FALSE(std::get<Bytes>(steps[4].arguments[0]).bytes.empty());
    EXPECT_EQ(steps[5].kind, Step::Kind::openURL);
    EXPECT_EQ(steps[5].name, "game://x?y=1");
    EXPECT_EQ(steps[6].kind, Step::Kind::waitCallback);
    EXPECT_EQ(steps[6].line, 9);
}

TEST(GameScript, ABadLineNamesItsNumber) {
    struct Case {
        const char* script;
        int line;
    };
    const Case cases[] = {
        {"call ok\njump now", 2},
        {"call\n", 1},
        {"# fine\ncall f 'unterminated", 2},
        {"call f bare-word", 1},
        {"call f 'a'b", 1},
        {"call f \"\\q\"", 1},
        {"open-url", 1},
        {"open-url 12", 1},
        {"\n\nwait-callback now", 3},
        {"call f file:/no/such/file", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            engine::parseScript(c.script);
            ADD_FAILURE() << "no error";
        } catch (const engine::ScriptError& error) {
            EXPECT_EQ(error.line(), c.line);
            EXPECT_TRUE(
                std::string(error.what()).starts_with("line " + std::to_string(c.line) + ": "));
        }
    }
}

TEST(GameScript, TheDefaultScriptReads) {
    EXPECT_GT(engine::parseScript(engine::defaultScript()).size(), 10u);
}

}  // namespace
