#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "foundation/NSURL.h"
#include "foundation/testing/PropertyValuePrinter.h"
#include "foundation/testing/ScopedDeviceDirectory.h"
#include "richpush/RichPushContentViewController.h"
#include "usernotifications/UNNotificationContentExtension.h"
#include "usernotifications/UNNotificationRequest.h"

namespace {

using Array = PropertyValue::Array;
using Dictionary = PropertyValue::Dictionary;
using Attachments = std::vector<Strong<UNNotificationAttachment>>;

PropertyValue titleView(std::string text) { return Dictionary{{"kind", "title"}, {"text", text}}; }
PropertyValue bodyView(std::string text) { return Dictionary{{"kind", "body"}, {"text", text}}; }
PropertyValue imageView(const std::filesystem::path& path, std::int64_t width,
                        std::int64_t height) {
    return Dictionary{
        {"kind", "image"}, {"path", path.string()}, {"width", width}, {"height", height}};
}
PropertyValue layoutOf(Array views) { return Dictionary{{"views", std::move(views)}}; }

Strong<UNNotification> notificationWith(std::string title, std::string body,
                                        Attachments attachments = {}) {
    Strong<UNMutableNotificationContent> content = UNMutableNotificationContent::make();
    content->setTitle(std::move(title));
    content->setBody(std::move(body));
    content->setAttachments(std::move(attachments));
    return UNNotification::make(UNNotificationRequest::requestWithIdentifier("id", *content),
                                std::chrono::system_clock::now());
}

void receive(RichPushContentViewController* controller, UNNotification* notification) {
    static const SEL selector = sel_registerName(kDidReceiveNotificationSelector);
    msgSend<void, UNNotification*>(controller, selector, notification);
}

// What the system reads after delivering a notification.
PropertyValue displayed(RichPushContentViewController* controller) {
    static const SEL selector = sel_registerName(kDisplayedContentSelector);
    NSDictionary* shown = msgSend<NSDictionary*>(controller, selector);
    return shown != nullptr ? PropertyValue(shown->entries()) : PropertyValue();
}

class RichPushContentViewControllerTest : public ::testing::Test {
  protected:
    Strong<RichPushContentViewController> makeController() {
        return newObject<RichPushContentViewController>(
            RichPushContentViewController::runtimeClass());
    }

    std::filesystem::path writeFile(const std::string& name, const uikit::test::Bytes& bytes) {
        std::filesystem::path path = device_.path() / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static Strong<UNNotificationAttachment> attachmentAt(const std::filesystem::path& path) {
        Strong<UNNotificationAttachment> attachment =
            UNNotificationAttachment::attachmentWithIdentifier(
                path.filename().string(), NSURL::fileURLWithPath(path.string()).get(), nullptr);
        EXPECT_TRUE(attachment) << path;
        return attachment;
    }

    ScopedDeviceDirectory device_;
};

TEST_F(RichPushContentViewControllerTest, ViewDidLoadSetsUpAnEmptyLayout) {
    Strong<RichPushContentViewController> controller = makeController();
    EXPECT_EQ(controller->layout(), nullptr);
    EXPECT_EQ(displayed(controller.get()), PropertyValue());

    controller->loadViewIfNeeded();

    EXPECT_EQ(displayed(controller.get()), layoutOf({}));
}

TEST_F(RichPushContentViewControllerTest, LaysOutTheFirstAttachmentsImageThenTitleAndBody) {
    const uikit::test::Fixture& png = uikit::test::fixture("png-rgba");
    const uikit::test::Fixture& gif = uikit::test::fixture("gif");
    struct Case {
        std::string name;
        std::string title;
        std::string body;
        // Makes the attachments in order, and the views they should give.
        std::function<std::pair<Attachments, Array>()> media;
    };
    const Case cases[] = {
        {"texts only", "Big win", "Spin again",
         [] {
             return std::pair{Attachments{}, Array{}};
         }},
        {"empty title", "", "Spin again",
         [] {
             return std::pair{Attachments{}, Array{}};
         }},
        {"empty body", "Big win", "",
         [] {
             return std::pair{Attachments{}, Array{}};
         }},
        {"png", "Big win", "Spin again",
         [&] {
             auto path = writeFile("media.png", png.bytes);
             return std::pair{Attachments{attachmentAt(path)},
                              Array{imageView(path, png.width, png.height)}};
         }},
        {"gif, then a png", "", "Spin again",
         [&] {
             auto first = writeFile("first.gif", gif.bytes);
             auto second = writeFile("second.png", png.bytes);
             return std::pair{Attachments{attachmentAt(first), attachmentAt(second)},
                              Array{imageView(first, gif.width, gif.height)}};
         }},
        {"sound, then a png", "Big win", "Spin again",
         [&] {
             auto sound = writeFile("sound.mp3", {1, 2, 3});
             auto image = writeFile("image.png", png.bytes);
             return std::pair{Attachments{attachmentAt(sound), attachmentAt(image)}, Array{}};
         }},
        {"png header without pixels", "Big win", "Spin again",
         [&] {
             auto path = writeFile("truncated.png", uikit::test::pngHeader(4, 4));
             return std::pair{Attachments{attachmentAt(path)}, Array{}};
         }},
        {"no image in a .jpg", "Big win", "Spin again",
         [&] {
             auto path = writeFile("text.jpg", {'h', 'e', 'l', 'l', 'o'});
             return std::pair{Attachments{attachmentAt(path)}, Array{}};
         }},
        {"png removed since", "Big win", "Spin again",
         [&] {
             auto path = writeFile("gone.png", png.bytes);
             Attachments attachments{attachmentAt(path)};
             std::filesystem::remove(path);
             return std::pair{std::move(attachments), Array{}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [attachments, expected] = c.media();
        if (!c.title.empty()) expected.push_back(titleView(c.title));
        if (!c.body.empty()) expected.push_back(bodyView(c.body));
        Strong<RichPushContentViewController> controller = makeController();
        controller->loadViewIfNeeded();

        receive(controller.get(), notificationWith(c.title, c.body, attachments).get());

        EXPECT_EQ(displayed(controller.get()), layoutOf(expected));
    }
}

TEST_F(RichPushContentViewControllerTest, LoadsItsViewWhenANotificationComesFirst) {
    Strong<RichPushContentViewController> controller = makeController();

    receive(controller.get(), notificationWith("Big win", "Spin again").get());

    EXPECT_TRUE(controller->isViewLoaded());
    EXPECT_EQ(displayed(controller.get()),
              layoutOf({titleView("Big win"), bodyView("Spin again")}));
}

TEST_F(RichPushContentViewControllerTest, EachNotificationReplacesTheLayoutAndNullKeepsIt) {
    Strong<RichPushContentViewController> controller = makeController();
    controller->loadViewIfNeeded();
    receive(controller.get(), notificationWith("First", "One").get());
    receive(controller.get(), notificationWith("Second", "").get());
    EXPECT_EQ(displayed(controller.get()), layoutOf({titleView("Second")}));

    receive(controller.get(), nullptr);

    EXPECT_EQ(displayed(controller.get()), layoutOf({titleView("Second")}));
}

TEST_F(RichPushContentViewControllerTest, AnswersTheLayoutItKeeps) {
    Strong<RichPushContentViewController> controller = makeController();
    receive(controller.get(), notificationWith("Big win", "").get());
    static const SEL selector = sel_registerName(kDisplayedContentSelector);

    NSDictionary* first = msgSend<NSDictionary*>(controller.get(), selector);
    NSDictionary* second = msgSend<NSDictionary*>(controller.get(), selector);

    EXPECT_EQ(first, controller->layout());
    EXPECT_EQ(first, second);
}

}  // namespace
