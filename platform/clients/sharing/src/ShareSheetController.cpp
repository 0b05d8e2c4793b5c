#include "sharing/ShareSheetController.h"

#include "runtime/ClassBuilder.h"
#include "uikit/UIApplication.h"

namespace {

UIViewController* presenterOf(const UIViewController* sheet);

}  // namespace

Class ShareSheetController::runtimeClass() {
    static const Class cls = ClassBuilder("ShareSheetController", UIViewController::runtimeClass())
                                 .instances<ShareSheetController>()
                                 .build();
    return cls;
}

Strong<ShareSheetController> ShareSheetController::make(Strong<ShareDialog> dialog) {
    Strong<ShareSheetController> sheet = newObject<ShareSheetController>(runtimeClass());
    sheet->dialog_ = std::move(dialog);
    return sheet;
}

void ShareSheetController::complete(const PropertyValue::Dictionary& results) {
    if (Strong<ShareDialog> dialog = finish()) dialog->reportCompleted(results);
}

void ShareSheetController::fail(Strong<NSError> error) {
    if (Strong<ShareDialog> dialog = finish()) dialog->reportFailed(error.get());
}

void ShareSheetController::cancel() {
    if (Strong<ShareDialog> dialog = finish()) dialog->reportCancelled();
}

Strong<ShareDialog> ShareSheetController::finish() {
    if (finished_) return nullptr;
    finished_ = true;
    Strong<ShareDialog> dialog = dialog_;
    // The presenter may hold the last reference to this sheet: nothing of it is touched after.
    if (UIViewController* presenter = presenterOf(this))
        presenter->dismissPresentedViewController();
    return dialog;
}

namespace {

// The controller in the application's windows that presents the sheet. The sheet keeps no
// reference to its presenter, which holds the sheet: the two would keep each other alive.
UIViewController* presenterOf(const UIViewController* sheet) {
    for (const Strong<UIWindow>& window : UIApplication::sharedApplication()->windows()) {
        for (UIViewController* controller = window->rootViewController(); controller != nullptr;
             controller = controller->presentedViewController()) {
            if (controller->presentedViewController() == sheet) return controller;
        }
    }
    return nullptr;
}

}  // namespace
