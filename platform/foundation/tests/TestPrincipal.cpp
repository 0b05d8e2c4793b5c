// A loadable bundle executable for the bundle tests: loading it registers its class.
#include "runtime/ClassBuilder.h"

namespace {

class TestPrincipal : public NSObject {};

[[maybe_unused]] const Class kTestPrincipal =
    ClassBuilder("FoundationTestPrincipal", NSObjectClass()).instances<TestPrincipal>().build();

}  // namespace
