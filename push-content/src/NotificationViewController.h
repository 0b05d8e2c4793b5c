// NotificationViewController ("PushwrenContent.NotificationViewController"): the principal
// class of the content extension. Everything it shows is the rich-push content view
// controller's; its one method, "viewDidLoad", only passes the message on to it.
#pragma once

#include "richpush/RichPushContentViewController.h"

class NotificationViewController final : public RichPushContentViewController {
  public:
    // Registered when the image loads, so that the extension main finds the class by name.
    static Class runtimeClass();
};
