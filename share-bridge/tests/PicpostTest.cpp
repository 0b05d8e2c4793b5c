// Picpost as the game uses it: the framework loaded with dlopen and its functions bound by
// name, the platform driven through its own API and a fresh device directory.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "foundation/DeviceState.h"
#include "foundation/LogCapture.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSError.h"
#include "foundation/PropertyList.h"
#include "foundation/testing/ScopedDeviceDirectory.h"
#include "runtime/MessageSend.h"
#include "sharing/ShareDialog.h"
#include "sharing/ShareSheetController.h"
#include "sharing/SharingDelegate.h"
#include "uikit/UIApplication.h"
#include "uikit/UIImage.h"

namespace {

using uikit::test::Bytes;
using uikit::test::fixture;

// The framework, loaded once for the process and never closed: its classes stay registered.
struct Picpost {
    bool (*checkShareImageSupported)() = nullptr;
    bool (*shareImage)(const std::uint8_t*, std::int32_t) = nullptr;

    // The lambda runs on the first call and its result is kept, so a failed load is reported once
    // and later calls get the same null pointers. Loading also runs the framework's static
    // initializers, which register its classes for the tests that look them up by name.
    static const Picpost& get() {
        static const Picpost picpost = [] {
            void* handle = dlopen(PICPOST_LIBRARY, RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr) {
                ADD_FAILURE() << dlerror();
                return Picpost{};
            }
            Picpost bound;
            bound.checkShareImageSupported = reinterpret_cast<bool (*)()>(
                dlsym(handle, "picpostHelper_checkShareImageSupported"));
            bound.shareImage = reinterpret_cast<bool (*)(const std::uint8_t*, std::int32_t)>(
                dlsym(handle, "picpostHelper_shareImage"));
            return bound;
        }();
        return picpost;
    }
};

// Shares bytes from a buffer of the game's, overwritten and freed as soon as the call returns.
bool shareFromGameBuffer(const Bytes& bytes) {
    // A separate heap block, because the caller's vector outlives the call and would hide a late
    // read.
    auto* buffer = static_cast<std::uint8_t*>(std::malloc(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    const bool shown = Picpost::get().shareImage(buffer, static_cast<std::int32_t>(bytes.size()));
    std::memset(buffer, 0, bytes.size());
    std::free(buffer);
    return shown;
}

Strong<UIViewController> newController() {
    return newObject<UIViewController>(UIViewController::runtimeClass());
}

// Answers the share sheet presented from this controller, or null when there is none. A null
// presenter is a real case: a window without a root view controller hands one in. The classes are
// compared for identity, so a subclass of the sheet's class would not count.
ShareSheetController* sheetOn(const UIViewController* presenter) {
    UIViewController* presented =
        presenter == nullptr ? nullptr : presenter->presentedViewController();
    if (presented == nullptr || object_getClass(presented) != ShareSheetController::runtimeClass())
        return nullptr;
    return objc_cast<ShareSheetController>(presented);
}

// Each test starts with its own device directory, the sharing app installed and no windows.
// device_ is a member, so it is in place before SetUp installs the scheme and outlives TearDown.
// The application object belongs to the process, so windows left behind would reach the next test.
class PicpostTest : public testing::Test {
  protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so no test calls through a
        // null function pointer.
        ASSERT_NE(Picpost::get().shareImage, nullptr);
        ASSERT_NE(Picpost::get().checkShareImageSupported, nullptr);
        device::installScheme(kSharingAppScheme);
    }
    void TearDown() override { UIApplication::sharedApplication()->removeAllWindows(); }

    // Adds a window, with a new root view controller or none; answers the controller.
    UIViewController* addWindow(bool withRoot) {
        Strong<UIViewController> root = withRoot ? newController() : nullptr;
        // The window gets a copy of the strong reference, so root still holds its controller on
        // the next line. The caller receives a plain pointer that keeps nothing alive: do not use
        // it after removeAllWindows.
        UIApplication::sharedApplication()->addWindow(UIWindow::make(root));
        return root.get();
    }

    // Every share sheet presented from a root view controller of the application's windows.
    static std::vector<ShareSheetController*> shownSheets() {
        std::vector<ShareSheetController*> sheets;
        for (const Strong<UIWindow>& window : UIApplication::sharedApplication()->windows())
            if (ShareSheetController* sheet = sheetOn(window->rootViewController()))
                sheets.push_back(sheet);
        return sheets;
    }

    ScopedDeviceDirectory device_;
};

// The answer must not depend on state, so it is asked again after a share that works, one refused
// for its bytes, and the removal of the sharing app.
TEST_F(PicpostTest, ShareImageSupportedIsTrueBeforeAnyShareAndAfter) {
    EXPECT_TRUE(Picpost::get().checkShareImageSupported());
    addWindow(true);
    shareFromGameBuffer(fixture("png-rgba").bytes);
    shareFromGameBuffer({'n', 'o'});
    device::uninstallScheme(kSharingAppScheme);
    EXPECT_TRUE(Picpost::get().checkShareImageSupported());
}

// The windows a case starts with.
enum class Windows {
    kOne,               // one window with a root view controller
    kNone,              // no window at all
    kFirstWithoutRoot,  // three: the first without a root view controller
    kTwo,               // two, both with a root view controller
};

// Where the sheet must appear: on no controller, or on the root of window 0, 1, 2.
constexpr int kNotShown = -1;

// One row of the table. The defaults describe a refusal under good conditions: a window with a
// root and the app installed, yet answer false and nothing shown. A row that gives only a name,
// bytes and length is therefore refused for its input alone.
struct ShareCase {
    const char* name;
    std::optional<Bytes> bytes;          // none: a null pointer
    std::optional<std::int32_t> length;  // none: the size of the bytes
    Windows windows = Windows::kOne;
    bool appInstalled = true;
    bool answer = false;
    int shownOn = kNotShown;
};

Bytes textBytes() {
    const std::string text = "This is a caption, not an image.";
    return Bytes(text.begin(), text.end());
}

Bytes firstBytes(const Bytes& bytes, std::size_t count) {
    return Bytes(bytes.begin(), bytes.begin() + count);
}

// The PNG cuts fall inside the header: 8 bytes are the signature alone, and 20 add the first
// chunk's 4-byte length, its 4-byte type and the 4-byte width, ending before the height. Being
// able to show and being seen are separate: with no window the answer is true though no sheet is
// found, and without the app it is false.
std::vector<ShareCase> shareCases() {
    const Bytes png = fixture("png-rgba").bytes;
    return {
        {"null pointer, length 0", std::nullopt, 0},
        {"null pointer, positive length", std::nullopt, 64},
        {"null pointer, negative length", std::nullopt, -1},
        {"zero length", png, 0},
        {"length -1", png, -1},
        {"most negative length", png, INT32_MIN},
        {"text", textBytes(), std::nullopt},
        {"truncated PNG header", firstBytes(png, 20), std::nullopt},
        {"PNG signature only", firstBytes(png, 8), std::nullopt},
        {"PNG", png, std::nullopt, Windows::kOne, true, true, 0},
        {"JPEG", fixture("jpeg-colour").bytes, std::nullopt, Windows::kOne, true, true, 0},
        {"GIF", fixture("gif").bytes, std::nullopt, Windows::kOne, true, true, 0},
        {"lossless WebP", fixture("webp-lossless").bytes, std::nullopt, Windows::kOne, true, true,
         0},
        {"lossy WebP", fixture("webp-lossy").bytes, std::nullopt, Windows::kOne, true, true, 0},
        {"dialog cannot show", png, std::nullopt, Windows::kOne, false, false, kNotShown},
        {"no window", png, std::nullopt, Windows::kNone, true, true, kNotShown},
        // No controller goes to the dialog, which then presents from the top window.
        {"first window without root", png, std::nullopt, Windows::kFirstWithoutRoot, true, true, 2},
        {"only the first window counts", png, std::nullopt, Windows::kTwo, true, true, 0},
    };
}

TEST_F(PicpostTest, ShareAnswersAsTheFailureTableSays) {
    for (const ShareCase& c : shareCases()) {
        SCOPED_TRACE(c.name);
        // The rows run in one test, so each must reset what an earlier one changed: the windows
        // here, and below the sharing app, which "dialog cannot show" removes just before the
        // window rows need it.
        UIApplication::sharedApplication()->removeAllWindows();
        std::vector<UIViewController*> roots;
        switch (c.windows) {
            case Windows::kOne:
                roots = {addWindow(true)};
                break;
            case Windows::kNone:
                break;
            case Windows::kFirstWithoutRoot:
                // A braced list is evaluated from left to right, so an index in roots is also the
                // window's index. Entry 0 is null here, and the sheet is expected on entry 2, the
                // last window added.
                roots = {addWindow(false), addWindow(true), addWindow(true)};
                break;
            case Windows::kTwo:
                roots = {addWindow(true), addWindow(true)};
                break;
        }
        if (c.appInstalled)
            device::installScheme(kSharingAppScheme);
        else
            device::uninstallScheme(kSharingAppScheme);

        bool answer = false;
        {
            // Opened after the windows and the app are set up and checked before the block ends,
            // so only lines logged during this share count.
            LogCapture log;
            if (!c.bytes) {
                answer = Picpost::get().shareImage(nullptr, c.length.value_or(0));
            } else {
                // Exactly as many bytes as there are, so that reading past them is caught.
                auto* buffer = static_cast<std::uint8_t*>(std::malloc(c.bytes->size()));
                std::memcpy(buffer, c.bytes->data(), c.bytes->size());
                // A row's own length wins over the real size: the whole PNG goes in with 0, -1 or
                // INT32_MIN, and only the length can be the reason to refuse it.
                answer = Picpost::get().shareImage(
                    buffer, c.length.value_or(static_cast<std::int32_t>(c.bytes->size())));
                std::free(buffer);
            }
            EXPECT_TRUE(log.lines().empty()) << "no outcome is logged";
        }

        EXPECT_EQ(answer, c.answer);
        const std::vector<ShareSheetController*> sheets = shownSheets();
        if (c.shownOn == kNotShown) {
            EXPECT_TRUE(sheets.empty());
        } else {
            // One sheet over all windows, together with a sheet on the expected root, means that
            // none appeared elsewhere. A failed ASSERT here ends the test, so later rows do not
            // run.
            ASSERT_EQ(sheets.size(), 1u);
            EXPECT_NE(sheetOn(roots[static_cast<std::size_t>(c.shownOn)]), nullptr);
        }
    }
}

TEST_F(PicpostTest, TheDialogSharesOneUserGeneratedPhotoOfACopyOfTheBytes) {
    UIViewController* root = addWindow(true);
    const uikit::test::Fixture& image = fixture("png-rgba");
    ASSERT_TRUE(shareFromGameBuffer(image.bytes));

    ShareSheetController* sheet = sheetOn(root);
    ASSERT_NE(sheet, nullptr);
    ShareDialog* dialog = sheet->dialog();
    ASSERT_NE(dialog->content(), nullptr);
    ASSERT_EQ(dialog->content()->photos().size(), 1u);
    const SharePhoto* photo = dialog->content()->photos()[0].get();
    EXPECT_TRUE(photo->isUserGenerated());
    ASSERT_NE(photo->image(), nullptr);
    EXPECT_EQ(photo->image()->width(), image.width);
    EXPECT_EQ(photo->image()->height(), image.height);
    // The pixels are decoded only now, long after the game's buffer was overwritten and
    // freed: they come from Picpost's own copy (under ASan, a read of the freed buffer fails).
    const std::span<const std::uint8_t> pixels = photo->image()->pixels();
    // The four-iterator form compares lengths too, so missing or extra pixel bytes fail as well as
    // wrong ones.
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), image.pixels.begin(), image.pixels.end()));
}

TEST_F(PicpostTest, TwoSharesMakeTwoDialogsWithTwoDelegates) {
    UIViewController* root = addWindow(true);
    ASSERT_TRUE(shareFromGameBuffer(fixture("png-rgba").bytes));
    // Retained because the second share replaces this sheet on the root. While it is alive it can
    // still be asked for its dialog, and its address cannot be reused by the second sheet, which
    // would spoil the comparison below.
    Strong<ShareSheetController> first = Strong<ShareSheetController>::retain(sheetOn(root));
    ASSERT_TRUE(shareFromGameBuffer(fixture("jpeg-colour").bytes));
    ShareSheetController* second = sheetOn(root);
    ASSERT_TRUE(first);
    ASSERT_NE(second, nullptr);

    EXPECT_NE(first.get(), second);
    EXPECT_NE(first->dialog(), second->dialog());
    NSObject* firstDelegate = first->dialog()->delegate();
    NSObject* secondDelegate = second->dialog()->delegate();
    // ShareImage moves its only reference to the delegate into the dialog, so the delegate must
    // still be reachable from there after the call has returned.
    ASSERT_NE(firstDelegate, nullptr);
    ASSERT_NE(secondDelegate, nullptr);
    EXPECT_NE(firstDelegate, secondDelegate);
    for (NSObject* delegate : {firstDelegate, secondDelegate}) {
        EXPECT_STREQ(class_getName(object_getClass(delegate)), "Picpost.FbShareSharingDelegat");
        EXPECT_TRUE(class_conformsToProtocol(object_getClass(delegate), kSharingDelegateProtocol));
    }
}

TEST_F(PicpostTest, TheDelegatesCallbacksDoNothing) {
    enum class Answer { kComplete, kFail, kCancel };
    for (Answer answer : {Answer::kComplete, Answer::kFail, Answer::kCancel}) {
        SCOPED_TRACE(static_cast<int>(answer));
        // An answer takes its sheet down, so each round needs a new window and a new share.
        UIApplication::sharedApplication()->removeAllWindows();
        UIViewController* root = addWindow(true);
        ASSERT_TRUE(shareFromGameBuffer(fixture("png-rgba").bytes));
        // Answering dismisses the sheet, so this reference keeps it alive while its own member
        // function runs.
        Strong<ShareSheetController> sheet = Strong<ShareSheetController>::retain(sheetOn(root));
        ASSERT_TRUE(sheet);

        LogCapture log;
        // The sheet's answer reaches the delegate through the runtime.
        switch (answer) {
            case Answer::kComplete:
                sheet->complete({{"postId", "1"}});
                break;
            case Answer::kFail:
                sheet->fail(NSError::make("SharingAppErrorDomain", 3));
                break;
            case Answer::kCancel:
                sheet->cancel();
                break;
        }
        EXPECT_TRUE(log.lines().empty());
        // The sheet is gone and the window and its root are the same as before: no callback
        // presented or replaced anything.
        EXPECT_EQ(root->presentedViewController(), nullptr);
        ASSERT_EQ(UIApplication::sharedApplication()->windows().size(), 1u);
        EXPECT_EQ(UIApplication::sharedApplication()->windows()[0]->rootViewController(), root);
    }
}

TEST_F(PicpostTest, TheDelegateAnswersEachCallbackByName) {
    Class cls = NSClassFromString("Picpost.FbShareSharingDelegat");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(class_getSuperclass(cls), nullptr);
    for (const char* selector :
         {kSharerDidCompleteSelector, kSharerDidFailSelector, kSharerDidCancelSelector})
        EXPECT_TRUE(class_respondsToSelector(cls, sel_registerName(selector))) << selector;

    // class_createInstance hands over an owned reference, so it is adopted and not retained.
    Strong<NSObject> delegate = Strong<NSObject>::adopt(class_createInstance(cls));
    Strong<NSObject> sharer = newObject(NSObjectClass());
    Strong<NSDictionary> results = NSDictionary::make({{"postId", "9"}});
    Strong<NSError> error = NSError::make("SharingAppErrorDomain", 1);
    LogCapture log;
    // The template arguments of msgSend are the return type, then the types that follow the
    // receiver and the selector. They must match the function registered for the selector, here
    // onCompleted.
    msgSend<void, NSObject*, NSDictionary*>(
        delegate.get(), sel_registerName(kSharerDidCompleteSelector), sharer.get(), results.get());
    msgSend<void, NSObject*, NSError*>(delegate.get(), sel_registerName(kSharerDidFailSelector),
                                       sharer.get(), error.get());
    msgSend<void, NSObject*>(delegate.get(), sel_registerName(kSharerDidCancelSelector),
                             sharer.get());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PicpostTest, TheHelperClassDoesWhatTheFunctionsDo) {
    Class cls = NSClassFromString("Picpost.PicpostHelper");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(class_getSuperclass(cls), nullptr);
    EXPECT_STREQ(class_getTypeName(cls), "PicpostHelper");
    EXPECT_TRUE(msgSend<bool>(cls, sel_registerName("CheckShareImageSupported")));

    Strong<NSObject> helper = Strong<NSObject>::adopt(class_createInstance(cls));
    EXPECT_EQ(msgSend<id>(helper.get(), sel_registerName("init")), helper.get());

    UIViewController* root = addWindow(true);
    const SEL share = sel_registerName("ShareImageWithImage:");
    Strong<UIImage> image = UIImage::initWithData(NSData::make(fixture("gif").bytes));
    ASSERT_TRUE(image);
    EXPECT_TRUE(msgSend<bool>(cls, share, image.get()));
    ShareSheetController* sheet = sheetOn(root);
    ASSERT_NE(sheet, nullptr);
    // The very same object, not an equal one: the helper retains the image it is given.
    EXPECT_EQ(sheet->dialog()->content()->photos()[0]->image(), image.get());

    // The earlier sheet must go first, or the last check would find it instead of the outcome of
    // the null share.
    root->dismissPresentedViewController();
    // The cast gives the null argument the method's parameter type; a bare nullptr would be
    // deduced as std::nullptr_t. ShareImage builds a dialog even for a null image, and canShow is
    // what answers false.
    EXPECT_FALSE(msgSend<bool>(cls, share, static_cast<UIImage*>(nullptr)))
        << "no image, nothing to show";
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(PicpostTest, TheBundleSaysItRunsFromSystem11) {
    // PICPOST_LIBRARY is the path of the executable inside the bundle, so Info.plist is looked for
    // beside it.
    const std::filesystem::path plistPath =
        std::filesystem::path(PICPOST_LIBRARY).parent_path() / "Info.plist";
    const std::optional<PropertyValue> info = plist::readFile(plistPath);
    ASSERT_TRUE(info);
    const PropertyValue* minimum = info->find("MinimumOSVersion");
    ASSERT_NE(minimum, nullptr);
    ASSERT_NE(minimum->string(), nullptr);
    // Compared as text: the plist must hold the string 11.0, so a plain 11 would fail.
    EXPECT_EQ(*minimum->string(), "11.0");
    const PropertyValue* executable = info->find("CFBundleExecutable");
    ASSERT_NE(executable, nullptr);
    EXPECT_EQ(executable->string() ? *executable->string() : "", "Picpost");
    EXPECT_EQ(std::filesystem::path(PICPOST_LIBRARY).parent_path().filename(), "Picpost.framework");
}

}  // namespace
