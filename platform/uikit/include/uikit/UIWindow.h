// UIWindow: a window with an optional root view controller.
#pragma once

#include "runtime/Strong.h"
#include "uikit/UIViewController.h"

class UIWindow : public NSObject {
  public:
    static Class runtimeClass();
    static Strong<UIWindow> make(Strong<UIViewController> rootViewController = nullptr);

    UIViewController* rootViewController() const { return root_.get(); }
    // Replaces the old root, releasing this window's reference to it; null leaves the window
    // without a root. The controller's view is not loaded here.
    void setRootViewController(Strong<UIViewController> controller) {
        root_ = std::move(controller);
    }

  private:
    Strong<UIViewController> root_;
};
