#include "sharing/ShareDialog.h"

#include <algorithm>
#include <exception>

#include "foundation/DeviceState.h"
#include "foundation/NSDictionary.h"
#include "runtime/ClassBuilder.h"
#include "sharing/ShareSheetController.h"
#include "sharing/SharingDelegate.h"
#include "uikit/UIApplication.h"

namespace {

bool sharingAppInstalled();
UIViewController* topRootViewController();
Strong<NSError> dialogError(std::int64_t code, const char* description);

}  // namespace

Class ShareDialog::runtimeClass() {
    static const Class cls =
        ClassBuilder("ShareDialog", NSObjectClass()).instances<ShareDialog>().build();
    return cls;
}

Strong<ShareDialog> ShareDialog::make(Strong<UIViewController> fromViewController,
                                      Strong<SharePhotoContent> content,
                                      Strong<NSObject> delegate) {
    auto dialog =
        Strong<ShareDialog>::adopt(objc_cast<ShareDialog>(class_createInstance(runtimeClass())));
    dialog->fromViewController_ = std::move(fromViewController);
    dialog->content_ = std::move(content);
    dialog->delegate_ = std::move(delegate);
    return dialog;
}

bool ShareDialog::canShow() const {
    if (!content_) return false;
    const auto& photos = content_->photos();
    bool hasImage = std::any_of(photos.begin(), photos.end(), [](const Strong<SharePhoto>& photo) {
        return photo && photo->image();
    });
    return hasImage && sharingAppInstalled();
}

bool ShareDialog::show() {
    if (shown_) return false;
    if (!canShow()) {
        reportFailed(dialogError(kShareErrorCannotShow,
                                 "The dialog needs a photo with an image and the sharing app.")
                         .get());
        return false;
    }
    UIViewController* presenter =
        fromViewController_ ? fromViewController_.get() : topRootViewController();
    if (presenter == nullptr) {
        reportFailed(dialogError(kShareErrorNoPresenter,
                                 "There is no view controller to present the dialog from.")
                         .get());
        return false;
    }
    shown_ = true;
    // The presenter now holds the sheet, and the sheet holds this dialog: keeping the
    // presenter here as well would make a cycle that outlives the presentation.
    Strong<UIViewController> keepPresenter = std::move(fromViewController_);
    presenter->presentViewController(ShareSheetController::make(Strong<ShareDialog>::retain(this)));
    return true;
}

void ShareDialog::reportCompleted(const PropertyValue::Dictionary& results) {
    static const SEL selector = sel_registerName(kSharerDidCompleteSelector);
    Strong<NSDictionary> dictionary = NSDictionary::make(results);
    if (class_respondsToSelector(object_getClass(delegate_.get()), selector))
        msgSend<void, NSObject*, NSDictionary*>(delegate_.get(), selector, this, dictionary.get());
}

void ShareDialog::reportFailed(NSError* error) {
    static const SEL selector = sel_registerName(kSharerDidFailSelector);
    if (class_respondsToSelector(object_getClass(delegate_.get()), selector))
        msgSend<void, NSObject*, NSError*>(delegate_.get(), selector, this, error);
}

void ShareDialog::reportCancelled() {
    static const SEL selector = sel_registerName(kSharerDidCancelSelector);
    if (class_respondsToSelector(object_getClass(delegate_.get()), selector))
        msgSend<void, NSObject*>(delegate_.get(), selector, this);
}

namespace {

bool sharingAppInstalled() {
    try {
        return device::isSchemeInstalled(kSharingAppScheme);
    } catch (const std::exception&) {
        return false;  // no device directory: nothing is installed
    }
}

UIViewController* topRootViewController() {
    const auto& windows = UIApplication::sharedApplication()->windows();
    return windows.empty() ? nullptr : windows.back()->rootViewController();
}

Strong<NSError> dialogError(std::int64_t code, const char* description) {
    return NSError::make(kShareErrorDomain, code, {{NSLocalizedDescriptionKey, description}});
}

}  // namespace
