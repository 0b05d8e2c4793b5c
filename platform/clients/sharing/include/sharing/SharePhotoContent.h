// SharePhotoContent: what a share dialog shares, a list of photos; new content holds none.
//
// Threading: main thread only, like the dialog that uses it.
#pragma once

#include <vector>

#include "runtime/Strong.h"
#include "sharing/SharePhoto.h"

class SharePhotoContent : public NSObject {
  public:
    static Class runtimeClass();
    static Strong<SharePhotoContent> make();

    const std::vector<Strong<SharePhoto>>& photos() const { return photos_; }
    void setPhotos(std::vector<Strong<SharePhoto>> photos) { photos_ = std::move(photos); }

  private:
    std::vector<Strong<SharePhoto>> photos_;
};
