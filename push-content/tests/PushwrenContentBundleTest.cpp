/*
 * Runs the built content extension end to end through the device command and compares what it
 * prints. Each test hands a payload to show(), which writes it to a file, starts the command on
 * the bundle and returns the exit status and captured output. The controller's code therefore runs
 * in another process, and only its printed layout is visible here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/PropertyValue.h"
#include "foundation/testing/RunProgram.h"
#include "foundation/testing/ScopedDeviceDirectory.h"

namespace {

using Array = PropertyValue::Array;
using Dictionary = PropertyValue::Dictionary;

using Outcome = ProgramOutcome;

class PushwrenContentBundleTest : public ::testing::Test {
  protected:
    // `device show` of the built bundle with the payload, in the test's device directory.
    Outcome show(const std::string& payload) {
        const std::filesystem::path payloadFile = scratch_.path() / "payload.json";
        // The temporary stream closes at the end of this statement, so the payload is complete on
        // disk before the command starts.
        std::ofstream(payloadFile, std::ios::binary) << payload;
        return runProgram(
            {REELWICK_DEVICE_COMMAND, "show", PUSHWREN_CONTENT_BUNDLE, payloadFile.string()},
            scratch_.path());
    }

    ScopedDeviceDirectory scratch_;  // the payload and the captured output, outside the device
    ScopedDeviceDirectory device_;   // made last, so the one the command sees
};

TEST_F(PushwrenContentBundleTest, ShowsWhatTheControllerLaysOut) {
    const PropertyValue title = Dictionary{{"kind", "title"}, {"text", "Big win"}};
    const PropertyValue body = Dictionary{{"kind", "body"}, {"text", "Spin again"}};
    struct Case {
        std::string payload;
        Array views;
    };
    // Absent texts produce no view, so a payload with only a body gives one entry and an empty one
    // gives none. Quotes, percent signs and "%@" must come through literally, not as a format.
    const Case cases[] = {
        {R"({"aps":{"alert":{"title":"Big win","body":"Spin again"}}})", {title, body}},
        {R"({"aps":{"alert":"Spin again"}})", {body}},
        {R"({"aps":{"alert":{"title":"Big win"},"mutable-content":1},)"
         R"("ct_mediaUrl":"http://127.0.0.1:9/a.png","ct_mediaType":"image"})",
         {title}},
        {R"({"aps":{"alert":{"title":"\"Jackpot\" 100%","body":"%@ \u00e9"}}})",
         {Dictionary{{"kind", "title"}, {"text", "\"Jackpot\" 100%"}},
          Dictionary{{"kind", "body"}, {"text", "%@ \u00e9"}}}},
        {R"({})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        Outcome outcome = show(c.payload);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        // The output must match to the byte, including the single closing newline.
        EXPECT_EQ(outcome.out, describe(Dictionary{{"views", c.views}}) + "\n");
    }
}

TEST_F(PushwrenContentBundleTest, APayloadThatIsNoObjectShowsNothing) {
    Outcome outcome = show("[1, 2]");
    // Valid JSON is not enough: an array at the top level ends in failure with nothing on standard
    // output.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
}

}  // namespace
