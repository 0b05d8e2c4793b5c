#include "Picpost/PicpostHelper.h"

#include "Picpost/FbShareSharingDelegat.h"
#include "runtime/ClassBuilder.h"
#include "sharing/ShareDialog.h"
#include "sharing/SharePhoto.h"
#include "sharing/SharePhotoContent.h"
#include "uikit/UIApplication.h"

namespace {

id init(id self, SEL) { return self; }
bool checkShareImageSupported(id, SEL) { return PicpostHelper::CheckShareImageSupported(); }
bool shareImageWithImage(id, SEL, UIImage* image) { return PicpostHelper::ShareImage(image); }

Strong<UIViewController> firstRootViewController();

// Registered when the framework loads, so that the class can be found by name.
[[maybe_unused]] const Class kLoaded = PicpostHelper::runtimeClass();

}  // namespace

Class PicpostHelper::runtimeClass() {
    static const Class cls = ClassBuilder("PicpostHelper", nullptr, "Picpost")
                                 .instances<PicpostHelper>()
                                 .instanceMethod("init", &init)
                                 .classMethod("CheckShareImageSupported", &checkShareImageSupported)
                                 .classMethod("ShareImageWithImage:", &shareImageWithImage)
                                 .build();
    return cls;
}

bool PicpostHelper::CheckShareImageSupported() { return true; }

bool PicpostHelper::ShareImage(UIImage* image) {
    Strong<SharePhoto> photo =
        SharePhoto::make(Strong<UIImage>::retain(image), /*userGenerated=*/true);
    Strong<SharePhotoContent> content = SharePhotoContent::make();
    content->setPhotos({std::move(photo)});
    // Named in order: the arguments of one call would be made in no fixed order.
    Strong<UIViewController> presenter = firstRootViewController();
    Strong<FbShareSharingDelegat> delegate = FbShareSharingDelegat::make();
    Strong<ShareDialog> dialog =
        ShareDialog::make(std::move(presenter), std::move(content), std::move(delegate));
    const bool canShow = dialog->canShow();
    if (canShow) dialog->show();  // its own answer says nothing more to the game
    return canShow;
}

namespace {

// Only the first window counts, and only its own root view controller.
Strong<UIViewController> firstRootViewController() {
    const auto& windows = UIApplication::sharedApplication()->windows();
    if (windows.empty()) return nullptr;
    return Strong<UIViewController>::retain(windows.front()->rootViewController());
}

}  // namespace
