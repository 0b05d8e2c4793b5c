#include "sharing/SharePhotoContent.h"

#include "runtime/ClassBuilder.h"

Class SharePhotoContent::runtimeClass() {
    static const Class cls =
        ClassBuilder("SharePhotoContent", NSObjectClass()).instances<SharePhotoContent>().build();
    return cls;
}

Strong<SharePhotoContent> SharePhotoContent::make() {
    return Strong<SharePhotoContent>::adopt(
        objc_cast<SharePhotoContent>(class_createInstance(runtimeClass())));
}
