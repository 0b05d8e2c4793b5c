#include "storekit/SKStoreProductViewController.h"

#include "runtime/ClassBuilder.h"

Class SKStoreProductViewController::runtimeClass() {
    static const Class cls =
        ClassBuilder("SKStoreProductViewController", UIViewController::runtimeClass())
            .instances<SKStoreProductViewController>()
            .build();
    return cls;
}

namespace {

[[maybe_unused]] const Class kRegisteredAtLoad = SKStoreProductViewController::runtimeClass();

}  // namespace
