/*
 * Tests the extension main from end to end: a bundle's Info.plist, a request and arguments go in,
 * and a status, output and error text come out. Service tests pick the behaviour of
 * TestNotificationService through the payload's "test" member, then compare the JSON that was
 * shown and the counters the service keeps. The other tests cover refused input, which must end
 * with status 2 before a service is made, and a content extension's controller.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestNotificationService.h"
#include "foundation/DeviceLayout.h"
#include "foundation/PropertyList.h"
#include "foundation/testing/LocalHTTPServer.h"
#include "foundation/testing/ScopedMainBundle.h"
#include "usernotifications/NSExtensionMain.h"

namespace {

// The part before the dot is the module name that the test classes pass to ClassBuilder; the
// extension main finds the class by the full name.
constexpr const char* kService = "NotificationTests.TestNotificationService";
constexpr const char* kController = "NotificationTests.TestNotificationViewController";

struct Outcome {
    int status;
    std::string output;
    std::string errors;

    // Decodes anew on each call and returns a value, so a pointer from find() on the result dies
    // with the statement. Tests that keep such pointers store the value in a local first.
    PropertyValue shown() const { return plist::decodeJson(output); }
    std::string text(const std::string& key) const {
        PropertyValue value = shown();
        const PropertyValue* member = value.find(key);
        return member != nullptr && member->string() != nullptr ? *member->string() : "<none>";
    }
};

PropertyValue::Dictionary extensionInfo(const std::string& point, const std::string& principal) {
    return {{"NSExtension", PropertyValue::Dictionary{{"NSExtensionPointIdentifier", point},
                                                      {"NSExtensionPrincipalClass", principal}}}};
}

// The extra part is raw JSON placed after the "test" member, so it must begin with a comma, as in
// ,"media-url":"...". The payload sets "mutable-content" to 1, without which the service would not
// be run.
std::string payload(const std::string& behaviour, const std::string& extra = "") {
    return R"({"aps":{"alert":{"title":"T","body":"B"},"thread-id":"t","mutable-content":1},"test":")" +
           behaviour + "\"" + extra + "}";
}

class ExtensionMainTest : public testing::Test {
  protected:
    // The counters are static and outlive a test, so each test starts them from zero.
    void SetUp() override { TestNotificationServiceCounters::reset(); }

    // Runs a new bundle with this Info.plist on the request; bundles are read once per path,
    // so each run gets a path of its own.
    Outcome run(const PropertyValue::Dictionary& info, const std::string& request,
                std::vector<std::string_view> arguments = {}) {
        static int count = 0;
        std::filesystem::path bundle =
            device::directory() / "Bundles" / ("Test" + std::to_string(++count) + ".appex");
        plist::writeFile(bundle / "Info.plist", info, plist::Format::xml);
        // Must stay in scope until the extension main has returned, as that reads the main bundle.
        ScopedMainBundle scoped(bundle);
        std::istringstream input(request);
        std::ostringstream output, errors;
        int status = runNotificationExtension(arguments, input, output, errors);
        return {status, output.str(), errors.str()};
    }
    Outcome runService(const std::string& request, std::vector<std::string_view> arguments = {}) {
        return run(extensionInfo(kServiceExtensionPointIdentifier, kService), request,
                   std::move(arguments));
    }
};

// The service changes its copy right after handing it back, so this passes only if the content is
// captured during the handler call. The user info must equal the whole request, with "aps" and
// "test" in it.
TEST_F(ExtensionMainTest, ShowsTheContentAsItWasHandedBack) {
    const std::string request = payload("now");
    Outcome result = runService(request);
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.text("title"), "handed back");  // not "changed after"
    EXPECT_EQ(result.text("body"), "B");
    EXPECT_EQ(result.text("threadIdentifier"), "t");
    EXPECT_EQ(*result.shown().find("userInfo"), plist::decodeJson(request));
    EXPECT_EQ(result.output.back(), '\n');
    EXPECT_EQ(TestNotificationServiceCounters::made, 1);
    EXPECT_EQ(TestNotificationServiceCounters::received, 1);
    EXPECT_EQ(TestNotificationServiceCounters::expired, 0);
}

// The handler is called from the service's own queue, possibly after didReceive has returned. No
// expiry may be counted, so the wait has to end with the hand-back and not with the time limit.
TEST_F(ExtensionMainTest, AHandBackFromAnotherThreadIsWaitedFor) {
    Outcome result = runService(payload("queue"));
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.text("title"), "from the queue");
    EXPECT_EQ(TestNotificationServiceCounters::expired, 0);
}

TEST_F(ExtensionMainTest, OnlyTheFirstHandBackCounts) {
    Outcome result = runService(payload("twice"));
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.text("title"), "first");
}

// "T" is the title in the payload, so null falls back to the request's content instead of showing
// nothing.
TEST_F(ExtensionMainTest, AHandBackOfNullShowsTheRequestsContent) {
    Outcome result = runService(payload("null"));
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.text("title"), "T");
}

// "expire-now" answers inside the expiry call, while "late" answers from a queue and may do so
// after that call has returned. Both must still be shown, so the main may not give up as soon as
// the call is over.
TEST_F(ExtensionMainTest, AtTheTimeLimitTheExtensionIsToldAndItsHandBackIsWaitedFor) {
    for (const char* behaviour : {"late", "expire-now"}) {
        SCOPED_TRACE(behaviour);
        // SetUp runs once for the test and not for each round; without this the second round would
        // count two expiries.
        TestNotificationServiceCounters::reset();
        Outcome result = runService(payload(behaviour), {"--time-limit", "0.2"});
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(result.text("title"), "expired");
        EXPECT_EQ(result.text("threadIdentifier"), "t");
        EXPECT_EQ(TestNotificationServiceCounters::expired, 1);
    }
}

// The service ignores "never" both on receipt and at expiry, so the payload's title is shown. The
// attachments are then an empty array, not null.
TEST_F(ExtensionMainTest, WithoutAHandBackTheRequestsOwnContentIsShown) {
    Outcome result = runService(payload("never"), {"--time-limit", "0.1"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.text("title"), "T");
    EXPECT_TRUE(result.shown().find("attachments")->array()->empty());
    EXPECT_EQ(TestNotificationServiceCounters::expired, 1);
}

TEST_F(ExtensionMainTest, AttachmentsMoveIntoTheNotificationStore) {
    std::filesystem::path source = device::temporaryDirectory() / "picture.jpg";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the extension looks for the file.
    std::ofstream(source) << "jpeg bytes";
    Outcome result = runService(payload("attach", R"(,"attach-path":")" + source.native() + "\""));
    ASSERT_EQ(result.status, 0) << result.errors;

    // Kept in a local because the attachments reference below points into it.
    const PropertyValue shown = result.shown();
    const PropertyValue::Array& attachments = *shown.find("attachments")->array();
    ASSERT_EQ(attachments.size(), 1u);
    EXPECT_EQ(*attachments[0].find("identifier"), PropertyValue("media"));
    EXPECT_EQ(*attachments[0].find("type"), PropertyValue("image/jpeg"));
    std::filesystem::path stored = *attachments[0].find("path")->string();
    // The file lies one directory below the store, hence the two steps up.
    EXPECT_EQ(stored.parent_path().parent_path(), device::notificationStore());
    EXPECT_EQ(stored.filename(), "0-picture.jpg");
    // The file must be moved and not copied, so the source has to be gone.
    EXPECT_FALSE(std::filesystem::exists(source));
    std::ifstream in(stored);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "jpeg bytes");
}

TEST_F(ExtensionMainTest, ADownloadedAttachmentIsShownFromTheStore) {
    // Declared before the server, whose handler refers to it, so that it is destroyed after the
    // server.
    const std::string body(200'000, 'v');
    LocalHTTPServer server([&](httplib::Server& s) {
        s.Get("/clip", [&](const httplib::Request&, httplib::Response& r) {
            r.set_content(body, "video/mp4");
        });
    });
    Outcome result =
        runService(payload("download", R"(,"media-url":")" + server.url("/clip") + "\""));
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.text("title"), "attached");
    const PropertyValue shown = result.shown();
    const PropertyValue::Array& attachments = *shown.find("attachments")->array();
    ASSERT_EQ(attachments.size(), 1u);
    std::filesystem::path stored = *attachments[0].find("path")->string();
    // The ending comes from the service, which renames the finished download to its path plus
    // ".mp4" before attaching it.
    EXPECT_EQ(stored.extension(), ".mp4");
    EXPECT_EQ(std::filesystem::file_size(stored), body.size());
    // Neither the download nor its renamed file may stay behind. The directory must be wholly
    // empty, so a leftover from elsewhere would fail this too.
    EXPECT_TRUE(std::filesystem::is_empty(device::temporaryDirectory()));
}

// Had the service run, "now" would have set the title to "handed back". The title is empty because
// a text alert fills only the body, and the errors must name the missing key although the status
// is 0.
TEST_F(ExtensionMainTest, APayloadThatIsNotMutableIsShownWithoutTheExtension) {
    Outcome result = runService(R"({"aps":{"alert":"plain"},"test":"now"})");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.text("body"), "plain");
    EXPECT_EQ(result.text("title"), "");
    EXPECT_NE(result.errors.find("mutable-content"), std::string::npos);
    EXPECT_EQ(TestNotificationServiceCounters::made, 0);
}

TEST_F(ExtensionMainTest, ARequestThatIsNoJSONObjectEndsWithStatusTwo) {
    // The last case is a valid JSON object, so only its length can get it refused: 8 bytes before
    // the padding and 2 after it make it 10 longer than the limit.
    const std::pair<std::string, std::string> cases[] = {
        {"", "no JSON"},
        {"{", "no JSON"},
        {"not json", "no JSON"},
        {"[1,2]", "no JSON object"},
        {"\"text\"", "no JSON object"},
        {R"({"pad":")" + std::string(kMaximumPayloadLength, 'x') + "\"}", "longer than 4096 bytes"},
    };
    for (const auto& [request, message] : cases) {
        SCOPED_TRACE(request.substr(0, 20));
        Outcome result = runService(request);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.output, "");
        EXPECT_NE(result.errors.find(message), std::string::npos) << result.errors;
    }
    EXPECT_EQ(TestNotificationServiceCounters::made, 0);
}

TEST_F(ExtensionMainTest, APayloadAtTheLengthLimitIsTaken) {
    // The padding goes in right after the opening brace. Its key, quotes, colon and comma take 9
    // bytes, so the filler is the limit less the request less 9: with a request of 91 bytes and a
    // limit of 4096 that is 3996, and 91 + 9 + 3996 = 4096.
    std::string request = payload("now");
    request.insert(
        1, R"("pad":")" + std::string(kMaximumPayloadLength - request.size() - 9, 'x') + "\",");
    ASSERT_EQ(request.size(), kMaximumPayloadLength);
    EXPECT_EQ(runService(request).status, 0);
}

TEST_F(ExtensionMainTest, BadArgumentsEndWithStatusTwo) {
    // Covers a missing value, zero, a negative, no number, an unknown option, a value too large,
    // and text after the number. "nan" needs a case of its own because it compares false with
    // every bound, so a plain range test can let it through.
    const std::vector<std::string_view> cases[] = {
        {"--time-limit"}, {"--time-limit", "0"},   {"--time-limit", "-1"},  {"--time-limit", "abc"},
        {"--verbose"},    {"--time-limit", "1e9"}, {"--time-limit", "nan"}, {"--time-limit", "2s"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.back());
        Outcome result = runService(payload("now"), arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.errors.find("NSExtensionMain: "), std::string::npos);
    }
    EXPECT_EQ(TestNotificationServiceCounters::made, 0);
}

TEST_F(ExtensionMainTest, ABundleWithoutTheKeysEndsWithStatusTwo) {
    using Dictionary = PropertyValue::Dictionary;
    // The cases go from the outside in: the dictionary, its two texts, the extension point, the
    // class name, the class's base and at last its methods. Plain UIViewController has the right
    // base but lacks the content extension's methods.
    const std::pair<Dictionary, std::string> cases[] = {
        {{}, "no \"NSExtension\""},
        {{{"NSExtension", "text"}}, "no \"NSExtension\""},
        {{{"NSExtension", Dictionary{{"NSExtensionPrincipalClass", kService}}}}, "needs the texts"},
        {{{"NSExtension",
           Dictionary{{"NSExtensionPointIdentifier", kServiceExtensionPointIdentifier}}}},
         "needs the texts"},
        {extensionInfo("some.other.point", kService), "no notification extension point"},
        {extensionInfo(kServiceExtensionPointIdentifier, "NotificationTests.Missing"),
         "not registered"},
        {extensionInfo(kServiceExtensionPointIdentifier, kController),
         "no subclass of UNNotificationServiceExtension"},
        {extensionInfo(kContentExtensionPointIdentifier, kService),
         "no subclass of UIViewController"},
        {extensionInfo(kContentExtensionPointIdentifier, "UIViewController"), "does not answer"},
    };
    for (const auto& [info, message] : cases) {
        SCOPED_TRACE(message);
        Outcome result = run(info, payload("now"));
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.output, "");
        EXPECT_NE(result.errors.find(message), std::string::npos) << result.errors;
    }
    // Two of the refused bundles name the real service class, which must not have been
    // instantiated either.
    EXPECT_EQ(TestNotificationServiceCounters::made, 0);
}

// The payload has no "mutable-content", which a content extension doesn't need. The whole value is
// compared, so a missing or additional member fails, and "mainQueueRan" is there only if the main
// queue ran before the controller was asked for its content.
TEST_F(ExtensionMainTest, AContentExtensionShowsWhatItsControllerDisplays) {
    Outcome result = run(extensionInfo(kContentExtensionPointIdentifier, kController),
                         R"({"aps":{"alert":{"title":"T","body":"B"}}})");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(
        result.shown(),
        PropertyValue(PropertyValue::Dictionary{
            {"title", "T"}, {"body", "B"}, {"viewLoadedFirst", true}, {"mainQueueRan", true}}));
}

}  // namespace
