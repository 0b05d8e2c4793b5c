// ShareDialog: shares photo content through the device's sharing app, in the one mode this
// client has. Made with the view controller to present from (or none), the content and the
// delegate; nothing else can be set.
//
// Lifetime: the dialog holds its content and delegate. Once shown, it lives as long as its
// sheet (sharing/ShareSheetController.h), which the presenting controller holds, so the
// delegate hears the outcome even when its maker has let go of both.
//
// Threading: main thread only, like UIKit.
#pragma once

#include <cstdint>

#include "foundation/NSError.h"
#include "foundation/PropertyValue.h"
#include "runtime/Strong.h"
#include "sharing/SharePhotoContent.h"
#include "uikit/UIViewController.h"

// The errors a dialog reports itself (other failures come from the sharing app).
inline constexpr const char* kShareErrorDomain = "ShareErrorDomain";
inline constexpr std::int64_t kShareErrorCannotShow = 1;   // can-show answered false
inline constexpr std::int64_t kShareErrorNoPresenter = 2;  // no view controller to present from

// The URL scheme of the sharing app; a dialog can show only while the device has an
// installed app that handles it (foundation/DeviceState.h).
inline constexpr const char* kSharingAppScheme = "sharingapp";

class ShareDialog : public NSObject {
  public:
    static Class runtimeClass();
    static Strong<ShareDialog> make(Strong<UIViewController> fromViewController,
                                    Strong<SharePhotoContent> content, Strong<NSObject> delegate);

    // The controller given at creation; none once the dialog is shown (its sheet then
    // belongs to the presenting controller).
    UIViewController* fromViewController() const { return fromViewController_.get(); }
    SharePhotoContent* content() const { return content_.get(); }
    NSObject* delegate() const { return delegate_.get(); }
    bool isShown() const { return shown_; }

    // canShow: true when the content holds a photo with an image and the device has an app
    // installed for kSharingAppScheme. Reads the device state anew; a device directory that
    // cannot be read answers false.
    bool canShow() const;

    // show: presents the dialog's sheet from the controller given at creation, else from the
    // root view controller of the application's top (last) window, and answers true; the
    // outcome reaches the delegate when the sheet is answered. A dialog is shown once: a
    // later call answers false and does nothing. When it cannot show (canShow() is false, or
    // there is no controller to present from) it tells the delegate at once that the share
    // failed (kShareErrorDomain) and answers false.
    bool show();

  private:
    friend class ShareSheetController;

    // How the share ended, told to the delegate.
    void reportCompleted(const PropertyValue::Dictionary& results);
    void reportFailed(NSError* error);
    void reportCancelled();

    Strong<UIViewController> fromViewController_;
    Strong<SharePhotoContent> content_;
    Strong<NSObject> delegate_;
    bool shown_ = false;
};
