/*
 * Checks how a notification request turns a push payload into content, and how that content
 * behaves when copied. requestOf decodes JSON text and builds a request from it, and shownFields
 * reduces the content to a comparable dictionary. The payload tests compare such dictionaries with
 * a baseline taken from an empty content, so a field that changes unexpectedly fails as well. The
 * other tests cover the user information and the independence of mutable copies, frozen copies and
 * requests.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "foundation/PropertyList.h"
#include "usernotifications/NotificationContentJSON.h"
#include "usernotifications/UNNotificationRequest.h"

namespace {

Strong<UNNotificationRequest> requestOf(const std::string& json) {
    PropertyValue payload = plist::decodeJson(json);
    // The decoded dictionary is dereferenced unchecked, so the JSON passed in must have an object
    // at its top level.
    return UNNotificationRequest::requestWithPayload("request-1", *payload.dictionary());
}

// What the content shows, as NotificationContentJSON writes it, without the user information.
PropertyValue::Dictionary shownFields(const UNNotificationContent& content) {
    PropertyValue::Dictionary fields = *notificationContentToJSONValue(content).dictionary();
    // The user information differs with every payload and would hide the comparison of the other
    // fields; it has a test of its own.
    fields.erase("userInfo");
    return fields;
}

struct Case {
    std::string json;
    PropertyValue::Dictionary fields;  // those that differ from an empty content's
    bool mutableContent;
};

TEST(UNNotificationRequestTest, ReadsTheApsDictionaryOfAPayload) {
    // Only the number 1 turns mutable-content on: 0, the string "1" and true do not. A value of
    // the wrong kind is dropped by itself without spoiling its neighbours, so a title of 1
    // disappears while the body "B" beside it stays. A sound given as a dictionary contributes its
    // name. Keys outside "aps" set no field.
    const Case cases[] = {
        {R"({"aps":{"alert":"just a body"}})", {{"body", "just a body"}}, false},
        {R"({"aps":{"alert":{"title":"T","subtitle":"S","body":"B"},"badge":3,"sound":"default",
             "thread-id":"deals","category":"promo","mutable-content":1}})",
         {{"title", "T"},
          {"subtitle", "S"},
          {"body", "B"},
          {"badge", 3},
          {"sound", "default"},
          {"threadIdentifier", "deals"},
          {"categoryIdentifier", "promo"}},
         true},
        {R"({"aps":{"sound":{"critical":1,"name":"siren.caf","volume":0.5}}})",
         {{"sound", "siren.caf"}},
         false},
        {R"({"aps":{"mutable-content":0}})", {}, false},
        {R"({"aps":{"mutable-content":"1"}})", {}, false},
        {R"({"aps":{"mutable-content":true}})", {}, false},
        {R"({"aps":{"alert":7,"badge":"3","sound":false,"thread-id":1,"category":[]}})", {}, false},
        {R"({"aps":{"alert":{"title":1,"body":"B"}}})", {{"body", "B"}}, false},
        {R"({"aps":"not a dictionary","title":"T"})", {}, false},
        {R"({"ct_mediaUrl":"https://example.com/a.jpg"})", {}, false},
    };
    const PropertyValue::Dictionary empty = shownFields(*UNNotificationContent::make());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto request = requestOf(c.json);
        EXPECT_EQ(request->identifier(), "request-1");
        PropertyValue::Dictionary expected = empty;
        // Overlays the row's fields on the baseline: for the first row the expectation is an empty
        // content whose body is "just a body".
        for (const auto& [key, value] : c.fields) expected[key] = value;
        EXPECT_EQ(shownFields(*request->content()), expected);
        EXPECT_EQ(request->isMutableContent(), c.mutableContent);
    }
}

TEST(UNNotificationRequestTest, TheUserInformationIsTheWholePayload) {
    const std::string json =
        R"({"aps":{"alert":"hi"},"notificationGroup":"g","wzrk_id":"1","n":null})";
    auto request = requestOf(json);
    ASSERT_NE(request->content()->userInfo(), nullptr);
    // The comparison covers the whole payload, so "aps", the custom keys and the null under "n"
    // must all survive.
    EXPECT_EQ(PropertyValue(request->content()->userInfo()->entries()), plist::decodeJson(json));

    auto empty = requestOf("{}");
    // An empty payload still yields a dictionary, unlike content that never had one, whose user
    // information is null.
    ASSERT_NE(empty->content()->userInfo(), nullptr);
    EXPECT_EQ(empty->content()->userInfo()->count(), 0u);
}

TEST(UNNotificationContentTest, UserInformationIsAbsentUntilSet) {
    auto content = UNMutableNotificationContent::make();
    EXPECT_EQ(content->userInfo(), nullptr);
    content->setUserInfo(NSDictionary::make());
    ASSERT_NE(content->userInfo(), nullptr);
    EXPECT_EQ(content->userInfo()->count(), 0u);
}

TEST(UNNotificationContentTest, AMutableCopyChangesApartFromItsOriginal) {
    auto original = requestOf(R"({"aps":{"alert":{"title":"T"},"thread-id":"a","badge":1}})");
    Strong<UNMutableNotificationContent> copy = original->content()->mutableCopy();
    EXPECT_EQ(copy->title(), "T");
    // Compares pointers: the copy shares the original's dictionary until another one is set.
    EXPECT_EQ(copy->userInfo(), original->content()->userInfo());
    copy->setTitle("changed");
    copy->setThreadIdentifier("b");
    copy->setBadge(std::nullopt);
    EXPECT_EQ(original->content()->title(), "T");
    EXPECT_EQ(original->content()->threadIdentifier(), "a");
    EXPECT_EQ(original->content()->badge(), 1);

    Strong<UNNotificationContent> frozen = copy->copy();
    copy->setTitle("again");
    EXPECT_EQ(frozen->title(), "changed");
    // Asks for the exact class, so a copy that was still of the mutable subclass would fail even
    // though its title is right.
    EXPECT_EQ(object_getClass(frozen.get()), UNNotificationContent::runtimeClass());
}

TEST(UNNotificationRequestTest, KeepsACopyOfItsContent) {
    auto content = UNMutableNotificationContent::make();
    content->setBody("before");
    auto request = UNNotificationRequest::requestWithIdentifier("r", *content);
    // Changing the content after the request was made must not show through, which requires the
    // request to copy it on creation.
    content->setBody("after");
    EXPECT_EQ(request->content()->body(), "before");
    EXPECT_FALSE(request->isMutableContent());
}

}  // namespace
