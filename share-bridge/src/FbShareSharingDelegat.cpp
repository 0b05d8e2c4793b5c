/*
 * Registers the share dialog's delegate class with the runtime and drops every outcome it is told
 * of. A message from the sharer lands in one of three free functions, which cast the receiver and
 * pass the call to a member whose body is empty. Loading the library builds the class, before
 * make() or a lookup by name needs it.
 */
#include "Picpost/FbShareSharingDelegat.h"

#include "runtime/ClassBuilder.h"
#include "sharing/SharingDelegate.h"

namespace {

void onCompleted(id self, SEL, NSObject* sharer, NSDictionary* results) {
    objc_cast<FbShareSharingDelegat>(self)->sharerDidComplete(sharer, results);
}
void onFailed(id self, SEL, NSObject* sharer, NSError* error) {
    objc_cast<FbShareSharingDelegat>(self)->sharerDidFail(sharer, error);
}
void onCancelled(id self, SEL, NSObject* sharer) {
    objc_cast<FbShareSharingDelegat>(self)->sharerDidCancel(sharer);
}

[[maybe_unused]] const Class kLoaded = FbShareSharingDelegat::runtimeClass();

}  // namespace

Class FbShareSharingDelegat::runtimeClass() {
    static const Class cls = ClassBuilder("FbShareSharingDelegat", nullptr, "Picpost")
                                 .instances<FbShareSharingDelegat>()
                                 .protocol(kSharingDelegateProtocol)
                                 .instanceMethod(kSharerDidCompleteSelector, &onCompleted)
                                 .instanceMethod(kSharerDidFailSelector, &onFailed)
                                 .instanceMethod(kSharerDidCancelSelector, &onCancelled)
                                 .build();
    return cls;
}

Strong<FbShareSharingDelegat> FbShareSharingDelegat::make() {
    // class_createInstance answers a reference the caller already owns, so adopt takes it over;
    // retaining it would leave one too many.
    return Strong<FbShareSharingDelegat>::adopt(
        objc_cast<FbShareSharingDelegat>(class_createInstance(runtimeClass())));
}

void FbShareSharingDelegat::sharerDidComplete(NSObject*, NSDictionary*) {}
void FbShareSharingDelegat::sharerDidFail(NSObject*, NSError*) {}
void FbShareSharingDelegat::sharerDidCancel(NSObject*) {}
