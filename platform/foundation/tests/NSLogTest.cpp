/*
 * Captures what NSLog writes with LogCapture and compares either the whole line or only the
 * message after its prefix. The tests fix the shape of the prefix, the printed form of several
 * kinds of argument, and what nested captures see. A capture has to exist before the NSLog calls
 * it is meant to record, so it comes first in each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <regex>
#include <string>

#include "foundation/LogCapture.h"
#include "foundation/NSLog.h"
#include "foundation/NSString.h"
#include "foundation/NSURL.h"

namespace {

using testing::ElementsAre;

// "%%" is a literal percent sign and takes no argument, so the count is 2 and not 3.
static_assert(foundation::internal::countLogPlaceholders("%@ and %@, 100%%") == 2);

struct Temperature {
    int degrees;
};
// NSLog prints a Temperature through this overload: Temperature{21} comes out as "21 degrees".
std::string describe(const Temperature& temperature) {
    return std::to_string(temperature.degrees) + " degrees";
}

TEST(NSLogTest, LineHasDateTimeProcessIdsThenText) {
    LogCapture capture;
    NSLog("[CleverTap] %@", "hello");
    ASSERT_EQ(capture.lines().size(), 1u);
    // regex_match has to consume the whole line, so extra text before the date or after "hello"
    // fails the test. The brackets hold the process id, a colon and the id of the calling thread.
    const std::regex shape(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} )" +
                           std::string(program_invocation_short_name) + "\\[" +
                           std::to_string(::getpid()) + ":" + std::to_string(::gettid()) +
                           "\\] \\[CleverTap\\] hello");
    EXPECT_TRUE(std::regex_match(capture.lines()[0], shape)) << capture.lines()[0];
    EXPECT_THAT(capture.texts(), ElementsAre("[CleverTap] hello"));
}

TEST(NSLogTest, ArgumentsPrintAsTheyAreAndMissingValuesAsNull) {
    LogCapture capture;
    // The argument holds placeholders of its own, and they come out unchanged: inserted text is
    // not scanned again.
    NSLog("Opened url absolute sting: '%@'", "tweakport://x?100%25%@%d%s%n");
    // "%%" shrinks to one sign in the format but stays two characters in an argument, which gives
    // "100% of %%".
    NSLog("100%% of %@", std::string("%%"));
    NSLog("%@|%@|%@|%@|%@", static_cast<const char*>(nullptr), std::optional<std::string>(),
          Strong<NSString>(), static_cast<id>(nullptr), nullptr);
    NSLog("%@ %@", std::optional<std::string>("set"), std::string_view("view"));
    NSLog("%@ %@", NSString::make("object"), NSURL::URLWithString("https://h/p?q"));
    NSLog("%@ %@ %@ %@ %@", 42, -7L, 2.5, true, false);
    NSLog("%@", Temperature{21});
    NSLog("two\nlines");
    EXPECT_THAT(
        capture.texts(),
        ElementsAre("Opened url absolute sting: 'tweakport://x?100%25%@%d%s%n'", "100% of %%",
                    "(null)|(null)|(null)|(null)|(null)", "set view", "object https://h/p?q",
                    "42 -7 2.5 true false", "21 degrees", "two\nlines"));
}

TEST(NSLogTest, NestedCapturesEachSeeTheLinesOfTheirOwnLife) {
    LogCapture outer;
    NSLog("first");
    {
        LogCapture inner;
        NSLog("second");
        EXPECT_THAT(inner.texts(), ElementsAre("second"));
    }
    NSLog("third");
    EXPECT_THAT(outer.texts(), ElementsAre("first", "second", "third"));
}

}  // namespace
