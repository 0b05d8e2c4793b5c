// The impression step: each stop with exactly its lines, the configuration's two forms, the
// identity log-ins from the shared map, and the recording.
#include <gtest/gtest.h>

#include "PushwrenTesting.h"
#include "engagement/EngagementClient.h"
#include "foundation/DeviceLayout.h"
#include "foundation/PropertyList.h"
#include "foundation/testing/PropertyValuePrinter.h"

namespace pushwren::testing {
namespace {

using Lines = std::vector<std::string>;

// The default payload of run(). Its wzrk_id key is what gets the payload taken as an impression:
// the test that passes the aps part alone ends without an instance.
const PropertyValue::Dictionary kPayload{{"wzrk_id", "push-1"},
                                         {"aps", PropertyValue::Dictionary{{"alert", "Hi"}}}};

// The lines logged before an instance is looked for, when the account is the one from SetUp. The
// region is (null) because setAccount writes no region, and DEV is -hDEV without its first two
// characters. Tests that change the account or the region can't use this and spell their lines
// out.
const Lines kHead{"[CleverTap] groupDefaults are found",
                  "[CleverTap] accountId: ACC-1, deviceId: -hDEV",
                  "[CleverTap] accountRegion: (null), deviceIdNoPrefix: DEV"};

// Takes head by value, so that appending the tail leaves the shared kHead as it was.
Lines operator+(Lines head, const Lines& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The form in which a log-in is found in the stored event queue. The identity stays a
// PropertyValue, so a number such as 42 has to be stored as a number and would not match the text
// "42".
PropertyValue logIn(const std::string& clientId, const PropertyValue& identity) {
    return PropertyValue::Dictionary{
        {"Type", "logIn"},
        {"ClientId", clientId},
        {"Profile", PropertyValue::Dictionary{{"Identity", identity}}}};
}

// The form of a stored impression of kPayload. The ClientId key is written even when clientId is
// empty, so an event that has no client id can't be built with this.
PropertyValue viewed(const std::string& clientId) {
    return PropertyValue::Dictionary{
        {"Type", "notificationViewed"}, {"ClientId", clientId}, {"Payload", kPayload}};
}

// device_ is constructed before SetUp runs, so the account lands in the defaults of that test's
// fresh device. Tests that need another app group name use the plain suite below and make their
// own device.
class PushImpressionsTest : public ::testing::Test {
  protected:
    void SetUp() override { PushwrenDevice::setAccount("ACC-1", "tok-secret", "-hDEV"); }
    // The debug level belongs to the class and not to one client object, so it is put back to 0
    // instead of being left for the next test.
    void TearDown() override { EngagementClient::setDebugLevel(0); }

    // Runs the step on a new service and returns the lines of this one run, since the capture
    // lives only as long as the call. Stored events are not reset in the same way: they add up
    // over repeated runs in one test.
    Lines run(const PropertyValue::Dictionary& payload = kPayload) {
        LogCapture log;
        makeService()->handlePushImpressions(payload);
        // Looks through the whole capture and not just the tagged lines, because cleverTapLines
        // would drop a text without the tag and hide a token in it.
        for (const std::string& text : log.texts())
            EXPECT_EQ(text.find("tok-secret"), std::string::npos) << text;
        return cleverTapLines(log);
    }

    // Makes the engagement client's current id "-h" + `customId` before the step runs,
    // with an identity in its profile when one is given.
    static void makeCurrent(const std::string& customId,
                            std::optional<PropertyValue> identity = std::nullopt) {
        Strong<EngagementConfiguration> configuration =
            EngagementConfiguration::make("ACC-1", "tok-secret");
        // Set before the instance call below, which is where the configuration and the custom id
        // are handed over together.
        configuration->setUseCustomClientId(true);
        Strong<EngagementClient> client =
            EngagementClient::instanceWithConfiguration(*configuration, customId);
        // This log-in queues an event of its own, ahead of whatever the step adds. A test that
        // passes an identity has to expect it first, as with logIn("-hOLD", "known").
        if (identity) client->logIn({{"Identity", *identity}}, customId);
    }

    // Accepts any property value, so that a test can also store a map of the wrong type. In a
    // proper map the keys are full device ids, with the "-h" in front.
    static void setIdentityMap(const PropertyValue& map) {
        PushwrenDevice::groupDefaults()->setObject(map, "ct_identity_map");
    }

    // Gives an empty array when no state was stored, so comparing with an empty array also holds
    // if no client was ever made.
    static PropertyValue::Array events() { return PushwrenDevice::engagementEvents("ACC-1"); }

    PushwrenDevice device_;
};

// With these names not even the "groupDefaults are found" line appears, so the step ends before
// its first log line. The loop needs a new device per name because the name is written into the
// bundle's Info.plist.
TEST(PushImpressionsSuiteTest, NoSuiteStopsWithoutALine) {
    for (const char* name : {"NSGlobalDomain", kBundleIdentifier, "group.bad/name"}) {
        SCOPED_TRACE(name);
        PushwrenDevice device{PropertyValue(name)};
        LogCapture log;
        makeService()->handlePushImpressions(kPayload);
        EXPECT_EQ(cleverTapLines(log), Lines{});
    }
}

// A name that is not a text, here the number 5, has the same effect as a missing key.
TEST(PushImpressionsSuiteTest, WithoutAppGroupNameTheStandardDefaultsServe) {
    for (const std::optional<PropertyValue>& name :
         {std::optional<PropertyValue>(), std::optional<PropertyValue>(PropertyValue(5))}) {
        SCOPED_TRACE(name ? describe(*name) : "missing");
        PushwrenDevice device{name};
        // These values show which defaults are read: the run below still logs (null) for both ids
        // although the group holds them.
        PushwrenDevice::setAccount("ACC-1", "tok-secret", "-hDEV");  // in the group: not read
        {
            // The inner scope ends this capture before the second one begins, so the later lines
            // come from the second run alone.
            LogCapture log;
            makeService()->handlePushImpressions(kPayload);
            EXPECT_EQ(cleverTapLines(log),
                      (Lines{"[CleverTap] groupDefaults are found",
                             "[CleverTap] accountId: (null), deviceId: (null)"}));
        }
        Strong<NSUserDefaults> standard = NSUserDefaults::standardUserDefaults();
        // Checks that the values below go into the bundle's own domain and not into the group,
        // which would make the second run prove nothing.
        ASSERT_EQ(standard->domain(), kBundleIdentifier);
        standard->setObject("ACC-9", "ct_accountId");
        standard->setObject("tok", "ct_accountToken");
        standard->setObject("-hSTD", "ct_deviceId");
        LogCapture log;
        makeService()->handlePushImpressions(kPayload);
        const Lines lines = cleverTapLines(log);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[1], "[CleverTap] accountId: ACC-9, deviceId: -hSTD");
        EXPECT_EQ(lines.back(), "[CleverTap] recording push impression");
    }
}

// Covers a value of the wrong type and a removed key for each of the three entries. In the token
// case the account line looks complete, because the token is not printed; only the missing region
// line shows that the step stopped.
TEST_F(PushImpressionsTest, AMissingAccountTextStopsAfterTheAccountLine) {
    const struct {
        const char* key;
        const char* accountLine;
    } cases[] = {
        {"ct_accountId", "[CleverTap] accountId: (null), deviceId: -hDEV"},
        {"ct_accountToken", "[CleverTap] accountId: ACC-1, deviceId: -hDEV"},
        {"ct_deviceId", "[CleverTap] accountId: ACC-1, deviceId: (null)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Restores all three entries, since the case before has removed one of them.
        PushwrenDevice::setAccount("ACC-1", "tok-secret", "-hDEV");
        PushwrenDevice::groupDefaults()->setObject(7, c.key);  // not a text: missing
        EXPECT_EQ(run(), (Lines{"[CleverTap] groupDefaults are found", c.accountLine}));
        PushwrenDevice::groupDefaults()->removeObjectForKey(c.key);
        EXPECT_EQ(run(), (Lines{"[CleverTap] groupDefaults are found", c.accountLine}));
    }
    // Checked once after six runs on the same device, as a single stray event from any of them
    // would still be in the queue.
    EXPECT_EQ(events(), PropertyValue::Array{});
}

// An empty token is a text, so it passes the check for missing values and the region line is
// logged. The stop comes later, when no instance is made from it.
TEST_F(PushImpressionsTest, NoInstanceStopsAfterTheRegionLine) {
    PushwrenDevice::groupDefaults()->setObject("", "ct_accountToken");  // present, refused
    EXPECT_EQ(run(), (kHead + Lines{"[CleverTap] cleverTap instance is null"}));
    EXPECT_EQ(events(), PropertyValue::Array{});
}

// The account is complete here, yet the payload without wzrk_id ends with the same line as a
// refused token. The log alone does not tell the two apart.
TEST_F(PushImpressionsTest, AnInstanceThatDoesNotTakeThePayloadRecordsNothing) {
    EXPECT_EQ(run({{"aps", PropertyValue::Dictionary{{"alert", "Hi"}}}}),
              kHead + Lines{"[CleverTap] cleverTap instance is null"});
    EXPECT_EQ(events(), PropertyValue::Array{});
}

// An empty region counts as present: it is logged as nothing after the colon and stored as an
// empty text. The missing case comes last on the same device, so it also checks that no Region
// remains from the runs before.
TEST_F(PushImpressionsTest, TheStoredRegionSelectsTheConfigurationForm) {
    const struct {
        std::optional<std::string> region;
        const char* regionLine;
    } cases[] = {
        {"eu1", "[CleverTap] accountRegion: eu1, deviceIdNoPrefix: DEV"},
        {"", "[CleverTap] accountRegion: , deviceIdNoPrefix: DEV"},
        {std::nullopt, "[CleverTap] accountRegion: (null), deviceIdNoPrefix: DEV"},
    };
    const std::filesystem::path stateFile =
        device::appGroupContainer(kAppGroup) / "Library" / "Engagement" / "ACC-1.plist";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region.value_or("(missing)"));
        if (c.region)
            PushwrenDevice::groupDefaults()->setObject(*c.region, "ct_accountRegion");
        else
            PushwrenDevice::groupDefaults()->removeObjectForKey("ct_accountRegion");
        const Lines lines = run();
        // Stops the test here if there are too few lines, because lines[2] would then read past
        // the end.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[2], c.regionLine);
        const std::optional<PropertyValue> state = plist::readFile(stateFile);
        ASSERT_TRUE(state);
        const PropertyValue* stored = state->find("Region");
        // An absent key becomes nullopt, which keeps it distinct from a stored empty text.
        EXPECT_EQ(stored != nullptr ? std::optional(*stored->string()) : std::nullopt, c.region);
    }
}

// The map holds an identity for -hDEV, so a step that read it would leave a logIn event in the
// queue. Only the impression is there, because the current id already equals the device id.
TEST_F(PushImpressionsTest, CurrentIdOfTheDeviceRecordsWithoutReadingTheMap) {
    setIdentityMap(PropertyValue::Dictionary{{"-hDEV", "player-1"}});
    EXPECT_EQ(run(), (kHead + Lines{"[CleverTap] currentId: -hDEV",
                                    "[CleverTap] recording push impression"}));
    EXPECT_EQ(events(), PropertyValue::Array{viewed("-hDEV")});
}

// Dropping two characters from "-h" leaves an empty custom id, and the client then has no current
// id. That null differs from "-h" but still starts no log-in, although the map has an entry for
// it.
TEST_F(PushImpressionsTest, NoCurrentIdRecordsWithoutReadingTheMap) {
    PushwrenDevice::groupDefaults()->setObject("-h", "ct_deviceId");  // no custom id
    setIdentityMap(PropertyValue::Dictionary{{"-h", "player-1"}});
    EXPECT_EQ(
        run(),
        (Lines{"[CleverTap] groupDefaults are found", "[CleverTap] accountId: ACC-1, deviceId: -h",
               "[CleverTap] accountRegion: (null), deviceIdNoPrefix: ",
               "[CleverTap] currentId: (null)", "[CleverTap] recording push impression"}));
    // Built by hand, since viewed() would add a ClientId key that this event must not have.
    const PropertyValue::Array expected{
        PropertyValue::Dictionary{{"Type", "notificationViewed"}, {"Payload", kPayload}}};
    EXPECT_EQ(events(), expected);
}

// The order matters: anon-7 is logged in under -hOLD first, then player-1 under -hDEV. The second
// log-in moves the client to the device's id, which is why the impression is stored under -hDEV.
TEST_F(PushImpressionsTest, AnotherCurrentIdLogsInBothIdentities) {
    makeCurrent("OLD");
    setIdentityMap(PropertyValue::Dictionary{{"-hOLD", "anon-7"}, {"-hDEV", "player-1"}});
    EXPECT_EQ(run(), (kHead + Lines{"[CleverTap] currentId: -hOLD",
                                    "[CleverTap] currentClientId: -hOLD, deviceId: -hDEV",
                                    "[CleverTap] anonIdentity: -hOLD, noPrefix: OLD",
                                    "[CleverTap] currentIdentity: player-1",
                                    "[CleverTap] recording push impression"}));
    EXPECT_EQ(events(), (PropertyValue::Array{logIn("-hOLD", "anon-7"), logIn("-hDEV", "player-1"),
                                              viewed("-hDEV")}));
}

// The "known" event comes from makeCurrent and not from the step. As the profile already has an
// identity, anon-7 is left unused and no anonIdentity line appears, while the log-in for -hDEV
// still takes place.
TEST_F(PushImpressionsTest, AProfileWithAnIdentitySkipsTheAnonymousLogIn) {
    makeCurrent("OLD", PropertyValue("known"));
    setIdentityMap(PropertyValue::Dictionary{{"-hOLD", "anon-7"}, {"-hDEV", 42}});
    EXPECT_EQ(run(), (kHead + Lines{"[CleverTap] currentId: -hOLD",
                                    "[CleverTap] currentClientId: -hOLD, deviceId: -hDEV",
                                    "[CleverTap] currentIdentity: 42",
                                    "[CleverTap] recording push impression"}));
    EXPECT_EQ(events(),
              (PropertyValue::Array{logIn("-hOLD", "known"), logIn("-hDEV", 42), viewed("-hDEV")}));
}

// Without an entry for -hDEV there is no second log-in, so the client stays on the old id and the
// impression is stored under -hOLD.
TEST_F(PushImpressionsTest, AValueOnlyUnderCurrentLogsInOnlyThatOne) {
    makeCurrent("OLD");
    setIdentityMap(PropertyValue::Dictionary{{"-hOLD", "anon-7"}});
    EXPECT_EQ(run(), (kHead + Lines{"[CleverTap] currentId: -hOLD",
                                    "[CleverTap] currentClientId: -hOLD, deviceId: -hDEV",
                                    "[CleverTap] anonIdentity: -hOLD, noPrefix: OLD",
                                    "[CleverTap] recording push impression"}));
    EXPECT_EQ(events(), (PropertyValue::Array{logIn("-hOLD", "anon-7"), viewed("-hOLD")}));
}

// The text and the array both contain ids that a lookup could hit, so it is the type of the map
// that rules them out.
TEST_F(PushImpressionsTest, AMapThatIsNoDictionaryLogsNothingInAndStillRecords) {
    const std::optional<PropertyValue> maps[] = {
        PropertyValue("-hDEV"), PropertyValue(PropertyValue::Array{"-hOLD", "-hDEV"}),
        std::nullopt};
    // Needed only once: no run logs anybody in, so -hOLD stays current through all three.
    makeCurrent("OLD");
    for (const std::optional<PropertyValue>& map : maps) {
        SCOPED_TRACE(map ? describe(*map) : "missing");
        if (map)
            setIdentityMap(*map);
        else
            PushwrenDevice::groupDefaults()->removeObjectForKey("ct_identity_map");
        EXPECT_EQ(run(), (kHead + Lines{"[CleverTap] currentId: -hOLD",
                                        "[CleverTap] currentClientId: -hOLD, deviceId: -hDEV",
                                        "[CleverTap] recording push impression"}));
    }
    EXPECT_EQ(events(), (PropertyValue::Array{viewed("-hOLD"), viewed("-hOLD"), viewed("-hOLD")}));
}

// Seven lines: the decision, the three of kHead, the current id, the recording and the payload.
// The first and the sixth differ only in the capital R, so a comparison that ignored case would
// mix them up.
TEST_F(PushImpressionsTest, AFullPathLogsBothRecordingLines) {
    LogCapture log;
    Strong<UNNotificationRequest> request = requestWithUserInfo(kPayload);
    HandBacks handBacks;
    makeService()->didReceiveNotificationRequest(request.get(), handBacks.handler());
    const Lines lines = cleverTapLines(log);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines.front(), "[CleverTap] Recording push impression");
    EXPECT_EQ(lines[5], "[CleverTap] recording push impression");
    EXPECT_TRUE(lines[6].starts_with("[CleverTap]/notificationService: userInfo={")) << lines[6];
    // kPayload has no media keys, so the content is back before the call returns and no wait is
    // needed.
    EXPECT_EQ(handBacks.count(), 1u);
    EXPECT_EQ(events(), PropertyValue::Array{viewed("-hDEV")});
}

}  // namespace
}  // namespace pushwren::testing
