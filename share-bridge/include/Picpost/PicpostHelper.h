// PicpostHelper: Picpost's class-level share operations, behind the exported functions of
// Picpost/Picpost.h. It keeps no state; nothing makes an instance of it.
//
// The runtime knows it as the root class "Picpost.PicpostHelper", with the class methods
// "CheckShareImageSupported" and "ShareImageWithImage:" (a UIImage), which do what the
// operations of the same names do, and the instance method "init", which answers the
// receiver.
//
// Threading: main thread only; it checks and switches nothing.
#pragma once

#include "Picpost/Picpost.h"
#include "runtime/NSObject.h"
#include "uikit/UIImage.h"

class PICPOST_EXPORT PicpostHelper : public NSObject {
  public:
    static Class runtimeClass();

    // CheckShareImageSupported: true; it tests nothing.
    static bool CheckShareImageSupported();

    // ShareImage: makes a share dialog for the image, presented from the first window's root
    // view controller (none when there is no window or it has no root view controller),
    // with a new FbShareSharingDelegat, and shows it when it can be shown. Answers whether
    // it could be shown; a null image can never be. Keeps nothing of the call.
    static bool ShareImage(UIImage* image);
};
