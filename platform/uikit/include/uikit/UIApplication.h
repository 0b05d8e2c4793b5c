// UIApplication: the process's one application object, its delegate and its windows.
//
// Threading: main thread only, like the platform's; nothing here locks.
#pragma once

#include <vector>

#include "foundation/NSDictionary.h"
#include "foundation/NSURL.h"
#include "runtime/Strong.h"
#include "uikit/UIWindow.h"

class UIApplication : public NSObject {
  public:
    static Class runtimeClass();
    // Made on first use and kept for the life of the process.
    static UIApplication* sharedApplication();

    NSObject* delegate() const { return delegate_.get(); }
    void setDelegate(Strong<NSObject> delegate) { delegate_ = std::move(delegate); }

    // The windows in the order they were added; a null window is not added.
    const std::vector<Strong<UIWindow>>& windows() const { return windows_; }
    void addWindow(Strong<UIWindow> window);
    void removeAllWindows();

    // True only when the URL's scheme is listed under the main bundle's
    // "LSApplicationQueriesSchemes" and an installed app of the device handles it.
    bool canOpenURL(const NSURL* url) const;

    // Hands the URL to the delegate's "application:openURL:options:" through the runtime, so
    // that a replaced implementation runs, and answers what it answers; false without a
    // delegate that responds to it.
    bool openURL(NSURL* url, NSDictionary* options = nullptr);

  private:
    Strong<NSObject> delegate_;
    std::vector<Strong<UIWindow>> windows_;
};
