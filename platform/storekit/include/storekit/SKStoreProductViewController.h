// SKStoreProductViewController: the system's store product sheet, a view controller with
// nothing of its own. Registered with the runtime when the library loads, so that
// categories naming it attach at once.
#pragma once

#include "uikit/UIViewController.h"

class SKStoreProductViewController : public UIViewController {
  public:
    static Class runtimeClass();
};
