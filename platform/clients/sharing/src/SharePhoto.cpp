#include "sharing/SharePhoto.h"

#include "runtime/ClassBuilder.h"

Class SharePhoto::runtimeClass() {
    static const Class cls =
        ClassBuilder("SharePhoto", NSObjectClass()).instances<SharePhoto>().build();
    return cls;
}

Strong<SharePhoto> SharePhoto::make(Strong<UIImage> image, bool userGenerated) {
    auto photo =
        Strong<SharePhoto>::adopt(objc_cast<SharePhoto>(class_createInstance(runtimeClass())));
    photo->image_ = std::move(image);
    photo->userGenerated_ = userGenerated;
    return photo;
}
