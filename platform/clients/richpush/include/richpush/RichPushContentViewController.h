// RichPushContentViewController: a ready-made view controller for notification content
// extensions (usernotifications/UNNotificationContentExtension.h). It serves as an
// extension's principal class by itself or through a runtime subclass.
//
// "viewDidLoad" sets it up with an empty layout. Each "didReceiveNotification:" lays the
// notification's content out anew, top to bottom: the first attachment's image, when that
// attachment is an image whose file decodes, then the title and the body, each only when
// not empty. "displayedContent" answers the layout:
//
//   {"views": [{"kind": "image", "path": "/…/media.png", "width": 640, "height": 480},
//              {"kind": "title", "text": "…"},
//              {"kind": "body", "text": "…"}]}
//
// The width and height are the image's, in pixels. The image file is read and decoded when
// the notification arrives (at most kImageAttachmentLimit bytes); one that is gone, larger or
// undecodable is left out. Nothing of the payload is read.
//
// Threading: main thread only, like UIKit.
#pragma once

#include "foundation/NSDictionary.h"
#include "runtime/Strong.h"
#include "uikit/UIViewController.h"

class UNNotification;

class RichPushContentViewController : public UIViewController {
  public:
    static Class runtimeClass();

    // The layout that "displayedContent" answers; null until the view has loaded.
    NSDictionary* layout() const { return layout_.get(); }

  private:
    static void viewDidLoad(id self, SEL selector);
    // Loads the view first when it has not loaded yet, as a view controller does on first
    // use of its view. A null notification leaves the layout as it is.
    static void didReceiveNotification(id self, SEL selector, UNNotification* notification);
    static NSDictionary* displayedContent(id self, SEL selector);

    Strong<NSDictionary> layout_;
};
