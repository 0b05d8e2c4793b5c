// device push and device show, run on the test extension bundles.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/DeviceLayout.h"
#include "foundation/testing/LocalHTTPServer.h"
#include "foundation/testing/RunProgram.h"
#include "foundation/testing/ScopedDeviceDirectory.h"

namespace {

using Outcome = ProgramOutcome;

// Every test runs on a fresh fixture, so each has its own device directory and its own payload
// counter.
class NotificationCommandsTest : public testing::Test {
  protected:
    // Puts the command itself at the front, so a test lists just the subcommand and what follows
    // it.
    Outcome device(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), REELWICK_DEVICE_COMMAND);
        return runProgram(std::move(arguments), scratch_);
    }

    // The counter rises before it is used: the first payload is payload1.json, the next
    // payload2.json, so one test can hold several. The stream is a temporary, closed at the end of
    // its statement, so the file is complete before any program reads it.
    std::string payloadFile(const std::string& json) {
        std::filesystem::path path = scratch_ / ("payload" + std::to_string(++payloads_) + ".json");
        std::ofstream(path) << json;
        return path.native();
    }

    // Must stay above scratch_, whose initialiser reads it; members are initialised in the order
    // of declaration.
    ScopedDeviceDirectory directory_;
    std::filesystem::path scratch_ = directory_.path() / "scratch";
    int payloads_ = 0;

    // An ofstream makes no directories, so scratch_ has to exist before the first payloadFile
    // call.
    void SetUp() override { std::filesystem::create_directories(scratch_); }
};

TEST_F(NotificationCommandsTest, PushPrintsTheContentWithItsStoredAttachment) {
    // Declared before the server because the handler captures it by reference and must not outlive
    // it.
    const std::string body(300'000, 'm');
    LocalHTTPServer server([&](httplib::Server& s) {
        s.Get("/clip", [&](const httplib::Request&, httplib::Response& r) {
            r.set_content(body, "video/mp4");
        });
    });
    // The URL comes from the running server, so the JSON is joined around it; the last piece
    // closes both the string and the object.
    std::string payload = payloadFile(
        R"({"aps":{"alert":{"title":"Sale","subtitle":"Today","body":"Spin"},"thread-id":"deals","mutable-content":1},)"
        R"("test":"download","media-url":")" +
        server.url("/clip") + "\"}");
    Outcome outcome = device({"push", REELWICK_TEST_SERVICE_APPEX, payload});
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    std::string store = device::notificationStore().native();
    // The payload's title is "Sale", so "attached" can only come from the extension, while the
    // other three fields pass through unchanged.
    EXPECT_NE(outcome.out.find(
                  "title: attached\nsubtitle: Today\nbody: Spin\nthread identifier: deals\n"),
              std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("user info: {\n    aps =     {\n"), std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("    media-url = " + server.url("/clip") + ";\n"), std::string::npos)
        << outcome.out;
    const std::string prefix = "attachment: \"media\" ";
    // The search includes this process's own store path, so it also fails if the command stored
    // the file elsewhere.
    std::size_t line = outcome.out.find(prefix + store + "/");
    ASSERT_NE(line, std::string::npos) << outcome.out;
    // Skips the prefix but not the store, which leaves a full path once the text is cut at the
    // line's end.
    std::string path = outcome.out.substr(line + prefix.size());
    path = path.substr(0, path.find('\n'));
    // "/clip" has no extension, so ".mp4" cannot have been taken from the URL; the response's
    // content type is video/mp4.
    EXPECT_EQ(std::filesystem::path(path).extension(), ".mp4");
    EXPECT_EQ(std::filesystem::file_size(path), body.size());
}

TEST_F(NotificationCommandsTest, PushPassesTheTimeLimitOn) {
    std::string payload = payloadFile(R"({"aps":{"alert":"B","mutable-content":1},"test":"late"})");
    Outcome outcome = device({"push", REELWICK_TEST_SERVICE_APPEX, payload, "--time-limit", "0.2"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // The alert is the plain string "B", so this title is not the payload's.
    EXPECT_NE(outcome.out.find("title: expired\n"), std::string::npos) << outcome.out;
}

TEST_F(NotificationCommandsTest, AnExtensionThatHoldsTheMainThreadIsNotWaitedFor) {
    std::string payload =
        payloadFile(R"({"aps":{"alert":{"title":"Own"},"mutable-content":1},"test":"block"})");
    Outcome outcome = device({"push", REELWICK_TEST_SERVICE_APPEX, payload, "--time-limit", "0.1"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // The payload's own title is printed and the status is still 0; the blocked extension shows up
    // on the error stream alone.
    EXPECT_NE(outcome.out.find("title: Own\n"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.err.find("held the main thread"), std::string::npos) << outcome.err;
}

TEST_F(NotificationCommandsTest, ShowPrintsWhatTheControllerDisplays) {
    std::string payload = payloadFile(R"({"aps":{"alert":{"title":"Look","body":"Here"}}})");
    Outcome outcome = device({"show", REELWICK_TEST_CONTENT_APPEX, payload});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // Compares the whole output, so an added, missing or reordered key fails the test.
    EXPECT_EQ(outcome.out,
              "{\n    body = Here;\n    mainQueueRan = 1;\n    title = Look;\n    viewLoadedFirst "
              "= 1;\n}\n");
}

TEST_F(NotificationCommandsTest, FailuresOfTheExtensionAreReported) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    const std::string bad = payloadFile("not json");
    const std::string good =
        payloadFile(R"({"aps":{"alert":"x","mutable-content":1},"test":"now"})");
    // Status 2 goes with a wrong argument count or an option without its value, status 1 with
    // arguments of the right shape whose content fails: "zero" as a limit gives 1, no limit after
    // the option gives 2.
    const Case cases[] = {
        {{"push", REELWICK_TEST_SERVICE_APPEX, bad}, 1, "the request is no JSON"},
        {{"push", REELWICK_TEST_SERVICE_APPEX, good, "--time-limit", "zero"}, 1, "--time-limit"},
        {{"push", REELWICK_TEST_SERVICE_APPEX, (scratch_ / "missing.json").native()},
         1,
         "cannot read"},
        {{"push", (scratch_ / "Nothing.appex").native(), good}, 1, "no bundle at"},
        {{"push", REELWICK_TEST_SERVICE_APPEX}, 2, "wrong number of arguments"},
        {{"push", REELWICK_TEST_SERVICE_APPEX, good, "--time-limit"}, 2, "needs a number"},
        {{"show", REELWICK_TEST_CONTENT_APPEX, good, "--time-limit", "1"},
         2,
         "wrong number of arguments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Outcome outcome = device(c.arguments);
        EXPECT_EQ(outcome.status, c.status);
        // A failed command must leave its standard output empty.
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
}

}  // namespace
