// Every test of the program runs with a fresh, empty device directory.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/testing/ScopedDeviceDirectory.h"

namespace {

class FreshDeviceDirectory : public testing::Environment {
  public:
    void SetUp() override { directory_ = std::make_unique<ScopedDeviceDirectory>(); }
    void TearDown() override { directory_.reset(); }

  private:
    std::unique_ptr<ScopedDeviceDirectory> directory_;
};

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new FreshDeviceDirectory);

}  // namespace
