// Two store product sheet methods that the system may send on its own; answering them
// keeps a sheet from failing with an unrecognized selector. Neither does anything.

#include "runtime/Runtime.h"
#include "runtime/TypeEncoding.h"

namespace {

void sceneDisconnected(id /*self*/, SEL /*_cmd*/, id /*scene*/) {}

void appWillTerminate(id /*self*/, SEL /*_cmd*/) {}

const CategoryMethod kReelwickMethods[] = {
    {"sceneDisconnected:", reinterpret_cast<IMP>(&sceneDisconnected),
     encodeType<void(id, SEL, id)>().c_str()},
    {"appWillTerminate", reinterpret_cast<IMP>(&appWillTerminate),
     encodeType<void(id, SEL)>().c_str()},
};

// Attached when the executable loads, as the platform attaches a category.
[[maybe_unused]] const bool kAttached = [] {
    objc_attachCategory("SKStoreProductViewController", "Reelwick", kReelwickMethods);
    return true;
}();

}  // namespace
