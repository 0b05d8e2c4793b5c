// SignInViewController: the view that the client presents while a sign-in is pending.
#pragma once

#include "uikit/UIViewController.h"

class SignInViewController : public UIViewController {
  public:
    static Class runtimeClass();
};
