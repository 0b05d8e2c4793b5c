#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "foundation/DeviceState.h"
#include "foundation/NSDictionary.h"
#include "foundation/testing/ScopedDeviceDirectory.h"
#include "runtime/ClassBuilder.h"
#include "sharing/ShareDialog.h"
#include "sharing/ShareSheetController.h"
#include "sharing/SharingDelegate.h"
#include "uikit/UIApplication.h"

namespace {

// A delegate that keeps what it is told, in order.
class RecordingDelegate : public NSObject {
  public:
    struct Call {
        std::string selector;
        NSObject* sharer = nullptr;
        PropertyValue::Dictionary results;
        std::string errorDomain;
        std::int64_t errorCode = 0;
    };

    static Class runtimeClass();
    static Strong<RecordingDelegate> make() { return newObject<RecordingDelegate>(runtimeClass()); }

    std::vector<Call> calls;
};

void didComplete(id self, SEL sel, NSObject* sharer, NSDictionary* results) {
    objc_cast<RecordingDelegate>(self)->calls.push_back(
        {sel_getName(sel), sharer, results->entries(), {}, 0});
}
void didFail(id self, SEL sel, NSObject* sharer, NSError* error) {
    objc_cast<RecordingDelegate>(self)->calls.push_back(
        {sel_getName(sel), sharer, {}, error->domain(), error->code()});
}
void didCancel(id self, SEL sel, NSObject* sharer) {
    objc_cast<RecordingDelegate>(self)->calls.push_back({sel_getName(sel), sharer, {}, {}, 0});
}
id initDelegate(id self, SEL) { return self; }

Class RecordingDelegate::runtimeClass() {
    static const Class cls = ClassBuilder("RecordingSharingDelegate", NSObjectClass())
                                 .instances<RecordingDelegate>()
                                 .protocol(kSharingDelegateProtocol)
                                 .instanceMethod("init", &initDelegate)
                                 .instanceMethod(kSharerDidCompleteSelector, &didComplete)
                                 .instanceMethod(kSharerDidFailSelector, &didFail)
                                 .instanceMethod(kSharerDidCancelSelector, &didCancel)
                                 .build();
    return cls;
}

Strong<UIImage> smallImage() {
    return UIImage::initWithData(NSData::make(uikit::test::fixture("png-rgba").bytes));
}

Strong<SharePhotoContent> contentOf(std::vector<Strong<SharePhoto>> photos) {
    Strong<SharePhotoContent> content = SharePhotoContent::make();
    content->setPhotos(std::move(photos));
    return content;
}

Strong<SharePhotoContent> photoContent() {
    return contentOf({SharePhoto::make(smallImage(), true)});
}

ShareSheetController* sheetOn(const UIViewController* presenter) {
    UIViewController* presented = presenter->presentedViewController();
    if (presented == nullptr || object_getClass(presented) != ShareSheetController::runtimeClass())
        return nullptr;
    return objc_cast<ShareSheetController>(presented);
}

class ShareDialogTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(device::installScheme(kSharingAppScheme));
        root_ = newObject<UIViewController>(UIViewController::runtimeClass());
        UIApplication::sharedApplication()->addWindow(UIWindow::make(root_));
    }
    void TearDown() override { UIApplication::sharedApplication()->removeAllWindows(); }

    ScopedDeviceDirectory device_;
    Strong<UIViewController> root_;
    Strong<RecordingDelegate> delegate_ = RecordingDelegate::make();
};

TEST_F(ShareDialogTest, CanShowNeedsAPhotoWithAnImageAndTheSharingApp) {
    struct Case {
        const char* name;
        Strong<SharePhotoContent> content;
        bool appInstalled;
        bool canShow;
    };
    const Case cases[] = {
        {"a photo with an image", photoContent(), true, true},
        {"the sharing app not installed", photoContent(), false, false},
        {"no content", nullptr, true, false},
        {"no photos", contentOf({}), true, false},
        {"a photo without an image", contentOf({SharePhoto::make(nullptr, true)}), true, false},
        {"a null photo, then one with an image",
         contentOf({nullptr, SharePhoto::make(smallImage(), false)}), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.appInstalled) device::uninstallScheme(kSharingAppScheme);
        EXPECT_EQ(ShareDialog::make(root_, c.content, delegate_)->canShow(), c.canShow);
        device::installScheme(kSharingAppScheme);
    }
}

TEST_F(ShareDialogTest, ShowPresentsFromTheGivenController) {
    Strong<UIViewController> other = newObject<UIViewController>(UIViewController::runtimeClass());
    UIApplication::sharedApplication()->addWindow(UIWindow::make(other));
    Strong<ShareDialog> dialog = ShareDialog::make(root_, photoContent(), delegate_);

    EXPECT_TRUE(dialog->show());
    ShareSheetController* sheet = sheetOn(root_.get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->dialog(), dialog.get());
    EXPECT_TRUE(sheet->isViewLoaded());
    EXPECT_EQ(other->presentedViewController(), nullptr);
    EXPECT_TRUE(dialog->isShown());
    EXPECT_EQ(dialog->fromViewController(), nullptr)
        << "the presenter holds the sheet, not the dialog";
    EXPECT_TRUE(delegate_->calls.empty()) << "the outcome comes when the sheet is answered";
}

TEST_F(ShareDialogTest, WithoutAControllerShowPresentsFromTheTopWindow) {
    Strong<UIViewController> top = newObject<UIViewController>(UIViewController::runtimeClass());
    UIApplication::sharedApplication()->addWindow(UIWindow::make(top));

    EXPECT_TRUE(ShareDialog::make(nullptr, photoContent(), delegate_)->show());
    EXPECT_NE(sheetOn(top.get()), nullptr);
    EXPECT_EQ(root_->presentedViewController(), nullptr);
}

TEST_F(ShareDialogTest, AShowThatCannotPresentReportsAFailureAtOnce) {
    struct Case {
        const char* name;
        bool appInstalled;
        bool withWindows;
        std::int64_t code;
    };
    const Case cases[] = {
        {"cannot show", false, true, kShareErrorCannotShow},
        {"nowhere to present from", true, false, kShareErrorNoPresenter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.appInstalled) device::uninstallScheme(kSharingAppScheme);
        if (!c.withWindows) UIApplication::sharedApplication()->removeAllWindows();
        Strong<RecordingDelegate> delegate = RecordingDelegate::make();
        Strong<ShareDialog> dialog = ShareDialog::make(nullptr, photoContent(), delegate);

        EXPECT_FALSE(dialog->show());
        ASSERT_EQ(delegate->calls.size(), 1u);
        EXPECT_EQ(delegate->calls[0].selector, kSharerDidFailSelector);
        EXPECT_EQ(delegate->calls[0].sharer, dialog.get());
        EXPECT_EQ(delegate->calls[0].errorDomain, kShareErrorDomain);
        EXPECT_EQ(delegate->calls[0].errorCode, c.code);
        EXPECT_FALSE(dialog->isShown());
        EXPECT_EQ(root_->presentedViewController(), nullptr);
        device::installScheme(kSharingAppScheme);
    }
}

TEST_F(ShareDialogTest, ADialogIsShownOnce) {
    Strong<ShareDialog> dialog = ShareDialog::make(root_, photoContent(), delegate_);
    ASSERT_TRUE(dialog->show());
    UIViewController* first = root_->presentedViewController();

    EXPECT_FALSE(dialog->show());
    EXPECT_EQ(root_->presentedViewController(), first);
    EXPECT_TRUE(delegate_->calls.empty());
}

TEST_F(ShareDialogTest, TheSheetsAnswerReachesTheDelegateOnceAndDismissesIt) {
    enum class Answer { kComplete, kFail, kCancel };
    struct Case {
        const char* name;
        Answer answer;
        const char* selector;
    };
    const Case cases[] = {
        {"completed", Answer::kComplete, kSharerDidCompleteSelector},
        {"failed", Answer::kFail, kSharerDidFailSelector},
        {"cancelled", Answer::kCancel, kSharerDidCancelSelector},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Strong<RecordingDelegate> delegate = RecordingDelegate::make();
        NSObject* dialog = nullptr;
        {
            // The maker lets go of the dialog and the delegate at once, as a caller may.
            Strong<ShareDialog> made = ShareDialog::make(root_, photoContent(), delegate);
            dialog = made.get();
            ASSERT_TRUE(made->show());
        }
        ShareSheetController* shown = sheetOn(root_.get());
        ASSERT_NE(shown, nullptr);
        Strong<ShareSheetController> sheet = Strong<ShareSheetController>::retain(shown);
        auto answer = [&] {
            switch (c.answer) {
                case Answer::kComplete:
                    sheet->complete({{"postId", "42"}});
                    break;
                case Answer::kFail:
                    sheet->fail(NSError::make("SharingAppErrorDomain", 7));
                    break;
                case Answer::kCancel:
                    sheet->cancel();
                    break;
            }
        };
        answer();
        answer();

        EXPECT_EQ(root_->presentedViewController(), nullptr);
        EXPECT_TRUE(sheet->isFinished());
        ASSERT_EQ(delegate->calls.size(), 1u);
        EXPECT_EQ(delegate->calls[0].selector, c.selector);
        EXPECT_EQ(delegate->calls[0].sharer, dialog);
        if (c.answer == Answer::kComplete) {
            EXPECT_EQ(delegate->calls[0].results, (PropertyValue::Dictionary{{"postId", "42"}}));
        }
        if (c.answer == Answer::kFail) {
            EXPECT_EQ(delegate->calls[0].errorCode, 7);
        }
    }
}

TEST_F(ShareDialogTest, ASheetAnsweredAfterItsWindowWentAwayStillTellsTheDelegate) {
    ASSERT_TRUE(ShareDialog::make(root_, photoContent(), delegate_)->show());
    Strong<ShareSheetController> sheet = Strong<ShareSheetController>::retain(sheetOn(root_.get()));
    UIApplication::sharedApplication()->removeAllWindows();
    root_ = nullptr;

    sheet->cancel();
    ASSERT_EQ(delegate_->calls.size(), 1u);
    EXPECT_EQ(delegate_->calls[0].selector, kSharerDidCancelSelector);
}

TEST_F(ShareDialogTest, ADelegateThatAnswersNoCallbackIsToldNothing) {
    Strong<NSObject> plain = newObject(NSObjectClass());
    ASSERT_TRUE(ShareDialog::make(root_, photoContent(), plain)->show());
    ShareSheetController* sheet = sheetOn(root_.get());
    ASSERT_NE(sheet, nullptr);
    sheet->complete({});
    EXPECT_EQ(root_->presentedViewController(), nullptr);
}

}  // namespace
