// The built extension as the system runs it: `device push` on Pushwren's bundle, with the
// payload's media served on 127.0.0.1 and the account in the app group's defaults.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>

#include "engagement/EngagementClient.h"
#include "foundation/DeviceLayout.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/PropertyList.h"
#include "foundation/testing/LocalHTTPServer.h"
#include "foundation/testing/PropertyValuePrinter.h"
#include "foundation/testing/ScopedDeviceDirectory.h"
#include "foundation/testing/ScopedMainBundle.h"

namespace {

// The extension finds its account only if its Info.plist names this same group under
// kAppGroupNameKey.
constexpr const char* kAppGroup = "group.com.quenfold.reelwick";

struct CommandResult {
    int status = -1;
    std::string output;
};

// Collects standard output only. The status stays -1 when the pipe cannot be opened, and is -1
// again when the command did not exit normally, so neither case passes for an exit code of 0.
CommandResult runCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    // A count of 0, at the end or on an error, ends the loop. Reading to the end before pclose
    // keeps a command with much output from blocking on a full pipe.
    while (std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, count);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string fileText(const std::filesystem::path& path) {
    // A file that cannot be opened reads as the empty text, not as a failure.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

TEST(PushwrenEndToEndTest, DevicePushShowsTheAttachmentAndRecordsTheImpression) {
    ScopedDeviceDirectory device;
    LocalHTTPServer server([](httplib::Server& routes) {
        routes.Get("/reel.png", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("reel image bytes", "image/png");
        });
    });

    Strong<NSUserDefaults> defaults = NSUserDefaults::initWithSuiteName(kAppGroup);
    defaults->setObject("ACC-1", "ct_accountId");
    defaults->setObject("tok-secret", "ct_accountToken");
    defaults->setObject("eu1", "ct_accountRegion");
    defaults->setObject("-hDEV", "ct_deviceId");
    // The map's keys carry the "-h" marker, as the stored device id does, because the impression
    // step looks ids up whole.
    defaults->setObject(PropertyValue::Dictionary{{"-hOLD", "anon-7"}, {"-hDEV", "player-1"}},
                        "ct_identity_map");
    {
        // An earlier run of the client left another id current.
        ScopedMainBundle bundle(REELWICK_PUSHWREN_APPEX);
        Strong<EngagementConfiguration> configuration =
            EngagementConfiguration::make("ACC-1", "tok-secret", "eu1");
        configuration->setUseCustomClientId(true);
        // The id is given without its marker and becomes "-hOLD". That differs from the stored
        // "-hDEV", which is what sends the pushed extension through its login branch.
        ASSERT_TRUE(EngagementClient::instanceWithConfiguration(*configuration, "OLD"));
    }

    const PropertyValue::Dictionary payload{
        {"aps", PropertyValue::Dictionary{{"alert", "Spin again"}, {"mutable-content", 1}}},
        {"wzrk_id", "push-1"},
        {"notificationGroup", "jackpot"},
        {"ct_mediaUrl", server.url("/reel.png")},
        {"ct_mediaType", "image"}};
    const std::filesystem::path payloadFile = device.path() / "payload.json";
    std::ofstream(payloadFile) << plist::encodeJson(PropertyValue(payload));

    const CommandResult result =
        runCommand(fmt::format("'{}' push '{}' '{}'", REELWICK_DEVICE_COMMAND,
                               REELWICK_PUSHWREN_APPEX, payloadFile.string()));
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("body: Spin again\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("thread identifier: jackpot\n"), std::string::npos)
        << result.output;

    std::smatch attachment;
    // The two quotes stand for the attachment's empty identifier. The dot does not match a line
    // end, so the group takes just the path.
    ASSERT_TRUE(std::regex_search(result.output, attachment, std::regex("attachment: \"\" (.*)\n")))
        << result.output;
    const std::filesystem::path stored = attachment[1].str();
    // The server says image/png, yet the name ends in ".jpg": the media type "image" decides
    // before the MIME type is looked at.
    EXPECT_EQ(stored.extension(), ".jpg");
    EXPECT_TRUE(stored.string().starts_with(device::notificationStore().string())) << stored;
    EXPECT_EQ(fileText(stored), "reel image bytes");
    EXPECT_EQ(server.requestCount(), 1);

    const std::filesystem::path stateFile =
        device::appGroupContainer(kAppGroup) / "Library" / "Engagement" / "ACC-1.plist";
    const std::optional<PropertyValue> state = plist::readFile(stateFile);
    ASSERT_TRUE(state);
    // The order matters: the old id's login, then the device's, then the view under the device's
    // id. The view holds the whole payload, not only its engagement keys.
    const PropertyValue::Array expected{
        PropertyValue::Dictionary{{"Type", "logIn"},
                                  {"ClientId", "-hOLD"},
                                  {"Profile", PropertyValue::Dictionary{{"Identity", "anon-7"}}}},
        PropertyValue::Dictionary{{"Type", "logIn"},
                                  {"ClientId", "-hDEV"},
                                  {"Profile", PropertyValue::Dictionary{{"Identity", "player-1"}}}},
        PropertyValue::Dictionary{
            {"Type", "notificationViewed"}, {"ClientId", "-hDEV"}, {"Payload", payload}}};
    EXPECT_EQ(*state->find("Events"), PropertyValue(expected));
    EXPECT_EQ(*state->find("Region"), PropertyValue("eu1"));
    // The search means something only because the state file was read above; a missing file would
    // give an empty text and pass too.
    EXPECT_EQ(fileText(stateFile).find("tok-secret"), std::string::npos);
}

}  // namespace
