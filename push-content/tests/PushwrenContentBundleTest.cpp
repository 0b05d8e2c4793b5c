#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/PropertyValue.h"
#include "foundation/testing/ScopedDeviceDirectory.h"

extern char** environ;

namespace {

using Array = PropertyValue::Array;
using Dictionary = PropertyValue::Dictionary;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

class PushwrenContentBundleTest : public ::testing::Test {
  protected:
    // `device show` of the built bundle with the payload, in the test's device directory.
    Outcome show(const std::string& payload) {
        const std::filesystem::path payloadFile = scratch_.path() / "payload.json";
        std::ofstream(payloadFile, std::ios::binary) << payload;
        const std::filesystem::path out = scratch_.path() / "stdout";
        const std::filesystem::path err = scratch_.path() / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::vector<std::string> arguments{REELWICK_DEVICE_COMMAND, "show", PUSHWREN_CONTENT_BUNDLE,
                                           payloadFile.string()};
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        Outcome outcome;
        int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            return outcome;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = contentOf(out);
        outcome.err = contentOf(err);
        return outcome;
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
        EXPECT_EQ(outcome.out, describe(Dictionary{{"views", c.views}}) + "\n");
    }
}

TEST_F(PushwrenContentBundleTest, APayloadThatIsNoObjectShowsNothing) {
    Outcome outcome = show("[1, 2]");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
}

}  // namespace
