// ShareSheetController: the view a shown dialog presents, where the person completes,
// cancels or fails the share. It holds its dialog, so the dialog and its delegate live while
// the sheet is up.
//
// Threading: main thread only, like UIKit.
#pragma once

#include "foundation/NSError.h"
#include "foundation/PropertyValue.h"
#include "runtime/Strong.h"
#include "sharing/ShareDialog.h"
#include "uikit/UIViewController.h"

class ShareSheetController : public UIViewController {
  public:
    static Class runtimeClass();
    static Strong<ShareSheetController> make(Strong<ShareDialog> dialog);

    ShareDialog* dialog() const { return dialog_.get(); }
    bool isFinished() const { return finished_; }

    // Each of these ends the share, once: the sheet is dismissed from the controller of the
    // application's windows that presents it, and the dialog's delegate is told. Calls after
    // the first do nothing.
    void complete(const PropertyValue::Dictionary& results);
    void fail(Strong<NSError> error);
    void cancel();

  private:
    // finish: marks the share ended and dismisses the sheet, which may free it; answers the
    // dialog to tell, or none when the share had ended already.
    Strong<ShareDialog> finish();

    Strong<ShareDialog> dialog_;
    bool finished_ = false;
};
