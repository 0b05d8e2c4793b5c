// SharePhoto: one photo to share, an image and whether the user made it.
//
// Threading: immutable once made; may be read from any thread.
#pragma once

#include "runtime/Strong.h"
#include "uikit/UIImage.h"

class SharePhoto : public NSObject {
  public:
    static Class runtimeClass();
    // make: a photo of the image (which may be null: a photo without an image, which no
    // dialog can show).
    static Strong<SharePhoto> make(Strong<UIImage> image, bool userGenerated);

    UIImage* image() const { return image_.get(); }
    bool isUserGenerated() const { return userGenerated_; }

  private:
    Strong<UIImage> image_;
    bool userGenerated_ = false;
};
