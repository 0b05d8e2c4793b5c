/*
 * Tests the JSON form of notification content in both directions. A fully filled content must
 * encode to an exact text and survive the way back, unset values must appear as null, and a member
 * that is missing or of the wrong form must be refused with an error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "foundation/DeviceDirectory.h"
#include "foundation/PropertyList.h"
#include "usernotifications/NotificationContentJSON.h"

namespace {

TEST(NotificationContentJSONTest, EveryMemberIsWrittenAndReadBack) {
    std::filesystem::path file = device::directory() / "round-trip.png";
    std::ofstream(file) << "png";
    Strong<NSURL> url = NSURL::fileURLWithPath(file.native());
    auto content = UNMutableNotificationContent::make();
    content->setTitle("T");
    content->setSubtitle("S");
    content->setBody("B");
    content->setBadge(4);
    content->setSound("default");
    content->setCategoryIdentifier("C");
    content->setThreadIdentifier("thread");
    content->setUserInfo(
        NSDictionary::make({{"k", PropertyValue::Array{1, "two", PropertyValue::Null{}}}}));
    content->setAttachments(
        {UNNotificationAttachment::attachmentWithIdentifier("pic", url.get(), nullptr)});

    PropertyValue value = notificationContentToJSONValue(*content);
    // The exact text pins the member names and their alphabetical order. The path is pasted in as
    // it is, so it must hold no character that JSON would escape.
    EXPECT_EQ(
        plist::encodeJson(value),
        R"({"attachments":[{"identifier":"pic","path":")" + file.native() +
            R"(","type":"image/png"}],"badge":4,"body":"B","categoryIdentifier":"C","sound":"default",)"
            R"("subtitle":"S","threadIdentifier":"thread","title":"T","userInfo":{"k":[1,"two",null]}})");

    // Goes through text and not just the value, so what is lost in encoding or decoding shows up
    // too. Comparing the JSON values then covers every member written.
    Strong<UNNotificationContent> back =
        notificationContentFromJSONValue(plist::decodeJson(plist::encodeJson(value)));
    EXPECT_EQ(notificationContentToJSONValue(*back), value);
}

// Unset values are written as null members, not left out; find() would otherwise give no member to
// test.
TEST(NotificationContentJSONTest, AbsentValuesAreNull) {
    PropertyValue value = notificationContentToJSONValue(*UNNotificationContent::make());
    EXPECT_TRUE(value.find("badge")->isNull());
    EXPECT_TRUE(value.find("sound")->isNull());
    EXPECT_TRUE(value.find("userInfo")->isNull());
    Strong<UNNotificationContent> back = notificationContentFromJSONValue(value);
    EXPECT_EQ(back->userInfo(), nullptr);
    EXPECT_EQ(back->badge(), std::nullopt);
}

TEST(NotificationContentJSONTest, AValueOfAnotherFormIsRefusedNamingTheMember) {
    PropertyValue valid = notificationContentToJSONValue(*UNNotificationContent::make());
    // The text "3" is not converted to a badge. Null is refused for the attachments, though it is
    // valid for the badge, sound and user info.
    const std::pair<std::string, PropertyValue> changes[] = {
        {"title", 1},
        {"badge", "3"},
        {"sound", true},
        {"userInfo", "x"},
        {"attachments", PropertyValue::Null{}},
    };
    for (const auto& [key, wrong] : changes) {
        SCOPED_TRACE(key);
        // A fresh copy of the valid value for each round, so that only one member is wrong at a
        // time.
        PropertyValue::Dictionary changed = *valid.dictionary();
        changed[key] = wrong;
        try {
            notificationContentFromJSONValue(changed);
            // Reached only if the call above did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(key), std::string::npos) << error.what();
        }
        // Leaving the member out is refused as well, even where null would be accepted.
        changed.erase(key);
        EXPECT_THROW(notificationContentFromJSONValue(changed), std::invalid_argument);
    }
    EXPECT_THROW(notificationContentFromJSONValue(PropertyValue::Array{}), std::invalid_argument);
}

}  // namespace
