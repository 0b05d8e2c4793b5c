// The request step without a download: what is handed back at once, the thread identifier,
// the impression step's place, and the runtime's faces of the class.
#include <gtest/gtest.h>

#include "PushwrenTesting.h"
#include "foundation/DeviceState.h"
#include "runtime/MessageSend.h"

namespace pushwren::testing {
namespace {

// The order of the members matters: the device comes first, so that the service is made while
// Pushwren's bundle is the main one, and the probe is in place before any request. No account is
// stored, which makes the impression step stop early in these tests.
class RequestStepTest : public ::testing::Test {
  protected:
    // Runs the request step and answers what had come back when it returned.
    std::size_t receive(std::optional<PropertyValue::Dictionary> userInfo,
                        const std::string& threadIdentifier = "t0") {
        // Kept in a member so that the request outlives the call and a test can still compare its
        // content with the service's.
        request_ = requestWithUserInfo(std::move(userInfo), threadIdentifier);
        service_->didReceiveNotificationRequest(request_.get(), handBacks_.handler());
        return handBacks_.count();
    }
    // Use it only once something has been handed back, since the result of the wait is
    // dereferenced unchecked. After several requests it still gives the first content.
    Strong<UNNotificationContent> handedBack() const { return handBacks_.waitFor(1)->front(); }

    PushwrenDevice device_;
    DownloadProbe probe_;
    LogCapture log_;
    HandBacks handBacks_;
    Strong<NotificationService> service_ = makeService();
    Strong<UNNotificationRequest> request_;
};

// A request without user information takes the shortest way: no impression decision, no payload
// line and no download.
TEST_F(RequestStepTest, WithoutUserInformationTheCopyGoesBackAtOnceAndNothingIsLogged) {
    EXPECT_EQ(receive(std::nullopt), 1u);
    Strong<UNNotificationContent> content = handedBack();
    EXPECT_EQ(content->title(), "Reels");
    EXPECT_EQ(content->threadIdentifier(), "t0");
    // Compares addresses: the service works on a copy and not on the content that the request
    // holds.
    EXPECT_NE(static_cast<UNNotificationContent*>(service_->bestAttemptContent()),
              request_->content());
    // Compares the whole capture, so an untagged line would fail the test as well.
    EXPECT_EQ(log_.texts(), std::vector<std::string>{});
    EXPECT_EQ(probe_.started(), 0u);
}

// An empty dictionary is not the same as none. It is logged as "{" and "}" on two lines, after the
// decision not to record.
TEST_F(RequestStepTest, AnEmptyPayloadIsLoggedAndGoesBackAtOnceUnchanged) {
    EXPECT_EQ(receive(PropertyValue::Dictionary{}), 1u);
    EXPECT_EQ(cleverTapLines(log_), (std::vector<std::string>{
                                        "[CleverTap] Not recording push impression",
                                        "[CleverTap]/notificationService: userInfo={\n}",
                                    }));
    Strong<UNNotificationContent> content = handedBack();
    EXPECT_EQ(content->threadIdentifier(), "t0");
    EXPECT_EQ(content->body(), "Spin again");
    EXPECT_TRUE(content->attachments().empty());
}

// From 12.0 on the group replaces the thread "t0", while 11.4 keeps it. An empty text is still a
// text and clears the thread; a number, an array or another key leaves it alone.
TEST_F(RequestStepTest, NotificationGroupBecomesTheThreadIdentifier) {
    const struct {
        const char* systemVersion;
        PropertyValue::Dictionary payload;
        const char* thread;
    } cases[] = {
        {"17.0", {{"notificationGroup", "jackpot"}}, "jackpot"},
        {"12.0", {{"notificationGroup", "jackpot"}}, "jackpot"},
        {"11.4", {{"notificationGroup", "jackpot"}}, "t0"},
        {"17.0", {{"notificationGroup", ""}}, ""},
        {"17.0", {{"notificationGroup", 7}}, "t0"},
        {"17.0", {{"notificationGroup", PropertyValue::Array{"a"}}}, "t0"},
        {"17.0", {{"group", "jackpot"}}, "t0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.systemVersion << " " << describe(c.payload));
        device::setSystemVersion(c.systemVersion);
        // A separate recorder and service per case keep the count at 1, where the fixture's
        // recorder would go on counting from case to case.
        HandBacks handBacks;
        Strong<NotificationService> service = makeService();
        Strong<UNNotificationRequest> request = requestWithUserInfo(c.payload, "t0");
        service->didReceiveNotificationRequest(request.get(), handBacks.handler());
        ASSERT_EQ(handBacks.count(), 1u);
        EXPECT_EQ(handBacks.waitFor(1)->front()->threadIdentifier(), c.thread);
    }
}

// Both media values have to be present as texts before a download is tried. The cases leave out
// one of them or give it another type.
TEST_F(RequestStepTest, AMissingMediaValueHandsBackAtOnceWithTheThread) {
    const PropertyValue::Dictionary cases[] = {
        {{"ct_mediaUrl", "http://127.0.0.1:9/a.jpg"}},
        {{"ct_mediaType", "image"}},
        {{"ct_mediaUrl", 12}, {"ct_mediaType", "image"}},
        {{"ct_mediaUrl", "http://127.0.0.1:9/a.jpg"}, {"ct_mediaType", PropertyValue::Array{}}},
    };
    for (const PropertyValue::Dictionary& media : cases) {
        SCOPED_TRACE(describe(media));
        PropertyValue::Dictionary payload = media;
        // With this added, each case also shows that the thread is set on the way that skips the
        // download.
        payload["notificationGroup"] = "jackpot";
        HandBacks handBacks;
        Strong<UNNotificationRequest> request = requestWithUserInfo(payload);
        makeService()->didReceiveNotificationRequest(request.get(), handBacks.handler());
        ASSERT_EQ(handBacks.count(), 1u);
        EXPECT_EQ(handBacks.waitFor(1)->front()->threadIdentifier(), "jackpot");
        EXPECT_TRUE(handBacks.waitFor(1)->front()->attachments().empty());
    }
    // The probe lives through all four cases, so a single call of the load method in any of them
    // would show here.
    EXPECT_EQ(probe_.started(), 0u);
}

// Both values are texts, so the load method is called, unlike with a missing value, and the probe
// counts 1. Its completion runs before the method returns, so the content is already back when
// receive() counts.
TEST_F(RequestStepTest, ATextThatFormsNoUrlHandsBackThroughTheCompletionAtOnce) {
    EXPECT_EQ(receive(PropertyValue::Dictionary{{"ct_mediaUrl", "not a url"},
                                                {"ct_mediaType", "image"},
                                                {"notificationGroup", "jackpot"}}),
              1u);
    EXPECT_EQ(probe_.started(), 1u);
    EXPECT_TRUE(probe_.waitForCompletions(1));
    EXPECT_EQ(handedBack()->threadIdentifier(), "jackpot");
    EXPECT_TRUE(handedBack()->attachments().empty());
}

// The two keys are replaced independently. With only the URL key set, the type key reads as null
// and "ct_mediaType" is still the one looked up.
TEST_F(RequestStepTest, SetMediaKeysReplaceTheDefaultOnes) {
    msgSend<void, NSString*>(service_.get(), sel_registerName("setMediaUrlKey:"),
                             NSString::make("img").get());
    EXPECT_EQ(service_->mediaUrlKey()->utf8(), "img");
    EXPECT_EQ(service_->mediaTypeKey(), nullptr);

    // The default URL key no longer counts once "img" is set, so this request goes back without a
    // download.
    receive(PropertyValue::Dictionary{{"ct_mediaUrl", "not a url"}, {"ct_mediaType", "image"}});
    EXPECT_EQ(probe_.started(), 0u);
    // Here "img" supplies the URL text and the default key the type, which is enough to reach the
    // load method.
    receive(PropertyValue::Dictionary{{"img", "not a url"}, {"ct_mediaType", "image"}});
    EXPECT_EQ(probe_.started(), 1u);
    // Both requests end in a hand-back, the first directly and the second through the completion.
    EXPECT_EQ(handBacks_.count(), 2u);
}

// With no account stored, the impression step adds just two lines, and these stand between the
// decision and the payload line. The early stop does not hold up the content. The space in "push
// 1" is why the value is printed in quotes.
TEST_F(RequestStepTest, TheImpressionStepRunsBetweenTheDecisionAndThePayloadLine) {
    receive(PropertyValue::Dictionary{{"wzrk_id", "push 1"}});
    EXPECT_EQ(cleverTapLines(log_), (std::vector<std::string>{
                                        "[CleverTap] Recording push impression",
                                        "[CleverTap] groupDefaults are found",
                                        "[CleverTap] accountId: (null), deviceId: (null)",
                                        "[CleverTap]/notificationService: userInfo={\n"
                                        "    wzrk_id = \"push 1\";\n}",
                                    }));
    EXPECT_EQ(handBacks_.count(), 1u);
}

// Covers both moments at which there is nothing to hand back: before a request, when the service
// has no handler yet, and after the content has gone back.
TEST_F(RequestStepTest, AnExpiryAfterTheHandBackDoesNothing) {
    service_->serviceExtensionTimeWillExpire();  // before any request
    EXPECT_EQ(handBacks_.count(), 0u);
    receive(PropertyValue::Dictionary{});
    // Sent by selector, whereas the first expiry was a direct call, so both ways into the method
    // are covered.
    msgSend<void>(service_.get(), sel_registerName(kServiceExtensionTimeWillExpireSelector));
    EXPECT_EQ(handBacks_.count(), 1u);
}

// Reads the fields by message, so a renamed accessor or one missing from the runtime class fails
// here even though the direct C++ calls still work.
TEST_F(RequestStepTest, TheRuntimeKnowsTheClassAndItsFields) {
    Class cls = NSClassFromString("NotificationService");
    ASSERT_EQ(cls, NotificationService::runtimeClass());
    EXPECT_EQ(class_getSuperclass(cls), UNNotificationServiceExtension::runtimeClass());

    receive(PropertyValue::Dictionary{});
    auto content = msgSend<UNMutableNotificationContent*>(service_.get(),
                                                          sel_registerName("bestAttemptContent"));
    EXPECT_EQ(content, service_->bestAttemptContent());
    EXPECT_EQ(content->body(), "Spin again");
    auto handler =
        msgSend<UNNotificationContentHandler>(service_.get(), sel_registerName("contentHandler"));
    // The request has already brought the count to 1, so reaching 2 proves that the stored handler
    // leads to handBacks_. The null content is recorded like any other.
    handler(nullptr);  // the stored handler is the system's
    EXPECT_EQ(handBacks_.count(), 2u);
    // An unset key reads as null and not as the default name that is used for the lookup.
    EXPECT_EQ(msgSend<NSString*>(service_.get(), sel_registerName("mediaTypeKey")), nullptr);
}

// A known media type wins over the MIME type: "video" with image/gif gives ".mp4". Both
// comparisons are exact, so "Image" and "image " fall through to the MIME type, and "IMAGE/GIF"
// matches nothing. What matches nothing gives a lone "." and not an empty text.
TEST(FileExtensionTest, FollowsTheTableInOrder) {
    const struct {
        const char* mediaType;
        std::optional<std::string> mimeType;
        const char* extension;
    } cases[] = {
        {"image", "image/png", ".jpg"},   {"image", std::nullopt, ".jpg"},
        {"video", "image/gif", ".mp4"},   {"audio", "image/jpeg", ".mp3"},
        {"other", "image/jpeg", ".jpeg"}, {"other", "image/png", ".png"},
        {"other", "image/gif", ".gif"},   {"Image", "image/png", ".png"},
        {"other", "IMAGE/GIF", "."},      {"other", "text/html", "."},
        {"other", std::nullopt, "."},     {"", std::nullopt, "."},
        {"image ", "image/gif", ".gif"},  {"other", "image/gif ", "."},
    };
    Strong<NotificationService> service = makeService();
    const SEL selector = sel_registerName("fileExtensionForMediaType:mimeType:");
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mediaType << " " << c.mimeType.value_or("(none)"));
        // The argument strings are temporaries that last to the end of this whole statement, so
        // the raw pointers stay valid during the call. A missing MIME type is passed as null.
        auto extension = Strong<NSString>::adopt(msgSend<NSString*, NSString*, NSString*>(
            service.get(), selector, NSString::make(c.mediaType).get(),
            c.mimeType ? NSString::make(*c.mimeType).get() : nullptr));
        ASSERT_TRUE(extension);
        EXPECT_EQ(extension->utf8(), c.extension);
    }
}

// The two characters are dropped whatever they are, so "xyDEV" gives "DEV" just as "-hDEV" does. A
// shorter text gives an empty one, and null stays null.
TEST(RemovePrefixTest, DropsTheFirstTwoCharacters) {
    // The count is in characters and not in bytes: the longest case loses five bytes. Its literal
    // is split before DEV because a hex escape takes in all hex digits that follow, and D and E
    // are such digits.
    const struct {
        std::optional<std::string> text;
        std::optional<std::string> expected;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {"", ""},
        {"-", ""},
        {"-h", ""},
        {"-hDEV", "DEV"},
        {"xyDEV", "DEV"},
        {"\xC3\xA9\xE2\x82\xAC"
         "DEV",
         "DEV"},  // two characters of two and three bytes
        {"\xC3\xA9", ""},
    };
    Strong<NotificationService> service = makeService();
    const SEL selector = sel_registerName("removePrefix:");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("(none)"));
        auto result = Strong<NSString>::adopt(msgSend<NSString*, NSString*>(
            service.get(), selector, c.text ? NSString::make(*c.text).get() : nullptr));
        // Turns a null result into nullopt, so that it can't pass for an empty text.
        EXPECT_EQ(result ? std::optional(result->utf8()) : std::nullopt, c.expected);
    }
}

// One matching key is enough, whatever its value and whatever other keys stand beside it. The
// match is case-sensitive and only at the start of a key, so "my_wzrk_id" and "Wzrk_id" do not
// count. Nested dictionaries are not searched: "wzrk_x" inside aps gives false.
TEST(IsCleverTapPushNotificationTest, LooksForTheServicesKeyPrefixes) {
    const struct {
        PropertyValue::Dictionary payload;
        bool expected;
    } cases[] = {
        {{}, false},
        {{{"wzrk_pid", "1"}}, true},
        {{{"W$", 1}}, true},
        {{{"aps", PropertyValue::Dictionary{{"wzrk_x", 1}}}}, false},
        {{{"aps", 1}, {"x", 2}, {"wzrk_acct_id", 3}}, true},
        {{{"my_wzrk_id", 1}, {"xW$", 1}}, false},
        {{{"Wzrk_id", 1}, {"w$", 1}, {"WZRK_", 1}}, false},
    };
    Strong<NotificationService> service = makeService();
    const SEL selector = sel_registerName("isCleverTapPushNotification:");
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(PropertyValue(c.payload)));
        const bool answer = msgSend<bool, NSDictionary*>(service.get(), selector,
                                                         NSDictionary::make(c.payload).get());
        EXPECT_EQ(answer, c.expected);
    }
}

}  // namespace
}  // namespace pushwren::testing
