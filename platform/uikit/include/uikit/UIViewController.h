// UIViewController: a view controller that loads its view once, through the runtime
// method "viewDidLoad" (subclasses override it and pass it on to super with msgSendSuper),
// and that can present one other controller.
//
// Threading: main thread only, like the platform's.
#pragma once

#include "runtime/Strong.h"

class UIViewController : public NSObject {
  public:
    static Class runtimeClass();

    // Sends "viewDidLoad" the first time; later calls do nothing.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return viewLoaded_; }

    // Presents a controller from this one, loading its view; replaces any presented one.
    void presentViewController(Strong<UIViewController> controller);
    void dismissPresentedViewController();
    UIViewController* presentedViewController() const { return presented_.get(); }

  private:
    bool viewLoaded_ = false;
    Strong<UIViewController> presented_;
};
