// FbShareSharingDelegat: the delegate of each share dialog. Every callback does nothing,
// so the outcome of a share reaches nobody.
//
// The runtime knows it as the root class "Picpost.FbShareSharingDelegat", conforming to the
// sharing delegate protocol (sharing/SharingDelegate.h), whose three methods call the
// members below. Any thread may call them: they touch nothing.
#pragma once

#include "Picpost/Picpost.h"
#include "foundation/NSDictionary.h"
#include "foundation/NSError.h"
#include "runtime/Strong.h"

class PICPOST_EXPORT FbShareSharingDelegat : public NSObject {
  public:
    static Class runtimeClass();
    static Strong<FbShareSharingDelegat> make();

    void sharerDidComplete(NSObject* sharer, NSDictionary* results);
    void sharerDidFail(NSObject* sharer, NSError* error);
    void sharerDidCancel(NSObject* sharer);
};
