// The engagement client's instances, client ids, profiles and event queue, as seen through
// its calls and its state file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "EngagementTesting.h"
#include "foundation/LogCapture.h"
#include "foundation/testing/PropertyValuePrinter.h"

namespace {

class EngagementClientTest : public testing::Test {
  protected:
    // The debug level is process-wide, so a raised one would add log lines to the tests that
    // follow.
    void TearDown() override { EngagementClient::setDebugLevel(0); }

    // The test framework makes a new fixture for each test, so each starts without a state file.
    EntitledDevice device_;
};

TEST_F(EngagementClientTest, RefusesAnInstanceWithoutAccountIdOrToken) {
    const struct {
        const char* accountId;
        const char* token;
    } cases[] = {{"", "token"}, {"ACC-1", ""}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.accountId << "' '" << c.token << "'");
        EXPECT_FALSE(EngagementClient::instanceWithConfiguration(
            *EngagementConfiguration::make(c.accountId, c.token), "DEV"));
    }
    // Not even the group's container was created, so the refusal came before any write.
    EXPECT_FALSE(std::filesystem::exists(device::appGroupContainer(kTestAppGroup)));
}

// Uses no fixture because each case needs a device with entitlements of its own.
TEST(EngagementClientWithoutAppGroupTest, RefusesAnInstance) {
    const PropertyValue::Dictionary noGroup{{kAppGroupsEntitlement, PropertyValue::Array{}}};
    // Two entries that must both be passed over: a string without the "group." prefix and a
    // number.
    const PropertyValue::Dictionary notAGroup{
        {kAppGroupsEntitlement, PropertyValue::Array{"com.example.notagroup", 7}}};
    // The three cases are a bundle without an entitlements file, an empty group list and a list
    // with no usable group.
    for (const std::optional<PropertyValue>& entitlements :
         {std::optional<PropertyValue>(), std::optional<PropertyValue>(noGroup),
          std::optional<PropertyValue>(notAGroup)}) {
        SCOPED_TRACE(entitlements ? describe(*entitlements) : "no entitlements");
        EntitledDevice device(entitlements);
        EXPECT_FALSE(customInstance("DEV"));
    }
}

TEST_F(EngagementClientTest, TheFirstCustomIdBecomesCurrentAndStays) {
    Strong<EngagementClient> first = customInstance("DEV");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->currentClientId(), "-hDEV");

    // The second instance finds "-hDEV" in the file and keeps it, so its own id goes unused.
    Strong<EngagementClient> second = customInstance("OTHER");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->currentClientId(), "-hDEV");
    EXPECT_EQ(first->currentClientId(), "-hDEV");
    // Another account has its own file, so there "DEV" is the first id again.
    EXPECT_EQ(customInstance("DEV", "ACC-2")->currentClientId(), "-hDEV");
    EXPECT_EQ(EntitledDevice::state("ACC-1").at("AccountId"), PropertyValue("ACC-1"));
}

TEST_F(EngagementClientTest, WithoutCustomIdsTheClientMakesItsOwn) {
    // The configuration does not turn custom ids on, so "DEV" must be ignored and a random id
    // made.
    Strong<EngagementClient> client = EngagementClient::instanceWithConfiguration(
        *EngagementConfiguration::make("ACC-1", "token"), "DEV");
    ASSERT_TRUE(client);
    const std::optional<std::string> current = client->currentClientId();
    ASSERT_TRUE(current);
    EXPECT_TRUE(std::regex_match(*current, std::regex("__[0-9a-f]{32}"))) << *current;

    // "NEW" is ignored as well: the log-in makes a second random id, which has to differ from the
    // first.
    client->logIn({{"Identity", "player"}}, "NEW");
    const std::optional<std::string> loggedIn = client->currentClientId();
    ASSERT_TRUE(loggedIn);
    EXPECT_TRUE(std::regex_match(*loggedIn, std::regex("__[0-9a-f]{32}"))) << *loggedIn;
    EXPECT_NE(*loggedIn, *current);
}

TEST_F(EngagementClientTest, AnEmptyCustomIdGivesNoClientId) {
    // The instance is still created; it just has no id to make current.
    Strong<EngagementClient> client = customInstance("");
    ASSERT_TRUE(client);
    EXPECT_EQ(client->currentClientId(), std::nullopt);
    EXPECT_EQ(client->profileProperty("Identity"), std::nullopt);

    // Without an id the log-in is dropped whole, so no event may appear in the queue either.
    client->logIn({{"Identity", "player"}}, "");
    EXPECT_EQ(client->currentClientId(), std::nullopt);
    EXPECT_TRUE(EntitledDevice::events("ACC-1").empty());
}

TEST_F(EngagementClientTest, ALogInMakesItsIdCurrentWithTheProfile) {
    Strong<EngagementClient> client = customInstance("DEV");
    EXPECT_EQ(client->profileProperty("Identity"), std::nullopt);

    // The null property must be missing from both the stored profile and the queued event.
    client->logIn({{"Identity", "anon"}, {"Gone", PropertyValue::Null{}}}, "OLD");
    EXPECT_EQ(client->currentClientId(), "-hOLD");
    EXPECT_EQ(client->profileProperty("Identity"), PropertyValue("anon"));
    EXPECT_EQ(client->profileProperty("Gone"), std::nullopt);

    // Switches to another client, whose profile starts empty and takes a number where the first
    // had a string.
    client->logIn({{"Identity", 42}}, "DEV");
    EXPECT_EQ(client->currentClientId(), "-hDEV");
    EXPECT_EQ(client->profileProperty("Identity"), PropertyValue(42));

    // Oldest first, each event with the id that its own log-in made current.
    const PropertyValue::Array expected{
        PropertyValue::Dictionary{{"Type", "logIn"},
                                  {"ClientId", "-hOLD"},
                                  {"Profile", PropertyValue::Dictionary{{"Identity", "anon"}}}},
        PropertyValue::Dictionary{{"Type", "logIn"},
                                  {"ClientId", "-hDEV"},
                                  {"Profile", PropertyValue::Dictionary{{"Identity", 42}}}}};
    EXPECT_EQ(EntitledDevice::events("ACC-1"), expected);
    const PropertyValue::Dictionary profiles =
        *EntitledDevice::state("ACC-1").at("Profiles").dictionary();
    // The first client's profile outlives the switch to the second.
    EXPECT_EQ(profiles.at("-hOLD"), PropertyValue(PropertyValue::Dictionary{{"Identity", "anon"}}));
}

TEST_F(EngagementClientTest, RecordsAViewedNotificationForTheCurrentClient) {
    // Holds a null inside a dictionary and one inside an array, to show that nested nulls are left
    // out too.
    const PropertyValue::Dictionary payload{
        {"wzrk_id", "1"},
        {"aps", PropertyValue::Dictionary{{"alert", "Hi"}, {"none", PropertyValue::Null{}}}},
        {"list", PropertyValue::Array{1, PropertyValue::Null{}, 2}}};
    customInstance("DEV")->recordNotificationViewed(payload);
    // This instance brings no id, yet its event belongs to "-hDEV", because the current client is
    // read from the file.
    customInstance("")->recordNotificationViewed({{"W$x", 1}});

    const PropertyValue::Dictionary kept{{"wzrk_id", "1"},
                                         {"aps", PropertyValue::Dictionary{{"alert", "Hi"}}},
                                         {"list", PropertyValue::Array{1, 2}}};
    const PropertyValue::Array expected{
        PropertyValue::Dictionary{
            {"Type", "notificationViewed"}, {"ClientId", "-hDEV"}, {"Payload", kept}},
        PropertyValue::Dictionary{{"Type", "notificationViewed"},
                                  {"ClientId", "-hDEV"},
                                  {"Payload", PropertyValue::Dictionary{{"W$x", 1}}}}};
    EXPECT_EQ(EntitledDevice::events("ACC-1"), expected);
}

// The event is queued all the same, just without a "ClientId" key.
TEST_F(EngagementClientTest, AccountWithoutCurrentIdRecordsWithoutOne) {
    customInstance("", "ACC-3")->recordNotificationViewed({{"W$x", 1}});
    const PropertyValue::Array expected{PropertyValue::Dictionary{
        {"Type", "notificationViewed"}, {"Payload", PropertyValue::Dictionary{{"W$x", 1}}}}};
    EXPECT_EQ(EntitledDevice::events("ACC-3"), expected);
}

TEST_F(EngagementClientTest, KeepsTheRegionOfTheLastInstance) {
    // Makes an instance with the given region and returns the one then found in the file; none
    // when the key is missing.
    auto withRegion = [](std::optional<std::string> region) {
        Strong<EngagementConfiguration> configuration =
            region ? EngagementConfiguration::make("ACC-1", "token", *region)
                   : EngagementConfiguration::make("ACC-1", "token");
        configuration->setUseCustomClientId(true);
        EXPECT_EQ(configuration->region(), region);
        EngagementClient::instanceWithConfiguration(*configuration, "DEV");
        auto stored = EntitledDevice::state("ACC-1");
        auto found = stored.find("Region");
        return found == stored.end() ? std::nullopt : std::optional(*found->second.string());
    };
    // The three calls share one file, so their order matters: the empty region must replace "eu1",
    // and the missing one must remove the key.
    EXPECT_EQ(withRegion("eu1"), "eu1");
    EXPECT_EQ(withRegion(""), "");
    EXPECT_EQ(withRegion(std::nullopt), std::nullopt);
}

TEST_F(EngagementClientTest, NeverStoresTheToken) {
    // customInstance configures "secret-token", the text looked for at the end.
    Strong<EngagementClient> client = customInstance("DEV");
    client->logIn({{"Identity", "player"}}, "DEV");
    client->recordNotificationViewed({{"W$x", 1}});
    std::ifstream file(EntitledDevice::stateFile("ACC-1"));
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    // Shows that the file was really read; otherwise the missing token would prove nothing.
    EXPECT_NE(bytes.find("-hDEV"), std::string::npos);
    EXPECT_EQ(bytes.find("secret-token"), std::string::npos);
}

TEST_F(EngagementClientTest, AnAccountIdNamesOneFileOfTheFolder) {
    // The id has path separators, dots and a letter of two bytes in UTF-8, all of which must be
    // escaped.
    Strong<EngagementClient> client = customInstance("DEV", "../../x/é.");
    ASSERT_TRUE(client);
    client->recordNotificationViewed({{"W$x", 1}});
    const std::filesystem::path folder =
        device::appGroupContainer(kTestAppGroup) / "Library" / "Engagement";
    EXPECT_TRUE(std::filesystem::exists(folder / "%2E%2E%2F%2E%2E%2Fx%2F%C3%A9%2E.plist"));
    // A single entry in the folder means that the id led to one file and that the writes left
    // nothing else there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST_F(EngagementClientTest, DropsAChangeThatCannotBeStoredAndSaysSo) {
    Strong<EngagementClient> client = customInstance("DEV");
    ASSERT_TRUE(client);
    // Starts after the instance is made, so only the log-in can add lines.
    LogCapture log;
    // XML cannot hold a NUL character, so the write fails. The explicit length of 3 keeps the
    // string from ending at the NUL.
    client->logIn({{"Identity", std::string("a\0b", 3)}}, "NEW");
    // The new id was set in the same edit as the profile, so it is lost with it.
    EXPECT_EQ(client->currentClientId(), "-hDEV");
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_TRUE(
        log.texts()[0].starts_with("[Engagement] cannot store the state of account ACC-1: "))
        << log.texts()[0];
}

TEST_F(EngagementClientTest, AStateFileThatIsNoPropertyListReadsAsEmpty) {
    std::filesystem::create_directories(EntitledDevice::stateFile("ACC-1").parent_path());
    // The broken file counts as an empty state, so creating the instance replaces it and "DEV"
    // becomes the first id.
    std::ofstream(EntitledDevice::stateFile("ACC-1")) << "not a property list";
    Strong<EngagementClient> client = customInstance("DEV");
    EXPECT_EQ(client->currentClientId(), "-hDEV");
}

TEST_F(EngagementClientTest, TheQueueKeepsTheNewestEvents) {
    Strong<EngagementClient> client = customInstance("DEV");
    // Runs once more than the limit, from 0 up to and including kMaximumQueuedEvents, so exactly
    // the event numbered 0 is pushed out.
    for (std::size_t i = 0; i <= kMaximumQueuedEvents; ++i)
        client->recordNotificationViewed({{"W$n", static_cast<std::int64_t>(i)}});
    const PropertyValue::Array events = EntitledDevice::events("ACC-1");
    ASSERT_EQ(events.size(), kMaximumQueuedEvents);
    EXPECT_EQ(*events.front().find("Payload")->find("W$n"), PropertyValue(1));
    EXPECT_EQ(*events.back().find("Payload")->find("W$n"),
              PropertyValue(static_cast<std::int64_t>(kMaximumQueuedEvents)));
}

TEST_F(EngagementClientTest, LogsQueuedEventsAboveLevelZero) {
    // Returns the lines logged while a client is made, logs in and records a notification, at the
    // given process-wide and per-client levels.
    auto queuedLines = [](int debugLevel, int logLevel) {
        EngagementClient::setDebugLevel(debugLevel);
        Strong<EngagementConfiguration> configuration =
            EngagementConfiguration::make("ACC-1", "secret-token");
        configuration->setUseCustomClientId(true);
        configuration->setLogLevel(logLevel);
        // Set up before the instance, so the expected lines also show that making one logs
        // nothing.
        LogCapture log;
        Strong<EngagementClient> client =
            EngagementClient::instanceWithConfiguration(*configuration, "DEV");
        client->logIn({{"Identity", "player"}}, "DEV");
        client->recordNotificationViewed({{"W$x", 1}});
        return log.texts();
    };
    const std::vector<std::string> lines{"[Engagement] queued logIn for -hDEV",
                                         "[Engagement] queued notificationViewed for -hDEV"};
    // Either level above zero is enough; with both at zero nothing is logged.
    EXPECT_EQ(queuedLines(0, 0), std::vector<std::string>{});
    EXPECT_EQ(queuedLines(1, 0), lines);
    EXPECT_EQ(queuedLines(0, 1), lines);
}

TEST_F(EngagementClientTest, TellsTheServicesPayloads) {
    const struct {
        PropertyValue::Dictionary payload;
        bool expected;
    } cases[] = {
        {{}, false},
        {{{"wzrk_pn", true}}, true},
        {{{"W$id", 1}}, true},
        {{{"aps", 1}, {"wzrk_", 1}}, true},
        {{{"x_wzrk_", 1}, {"aW$", 1}}, false},
        {{{"WZRK_pn", 1}, {"w$id", 1}}, false},
    };
    Strong<EngagementClient> client = customInstance("DEV");
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(PropertyValue(c.payload)));
        EXPECT_EQ(client->isEngagementPayload(c.payload), c.expected);
    }
}

}  // namespace
