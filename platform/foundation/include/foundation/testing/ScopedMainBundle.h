// ScopedMainBundle: makes NSBundle::mainBundle() the bundle at a path for the object's life,
// then restores the previous main bundle. For tests, which run outside any bundle.
#pragma once

#include <filesystem>
#include <optional>

#include "foundation/NSBundle.h"

class ScopedMainBundle {
  public:
    explicit ScopedMainBundle(const std::filesystem::path& bundlePath)
        : previous_(NSBundle::overrideMainBundlePath(bundlePath)) {}
    ScopedMainBundle(const ScopedMainBundle&) = delete;
    ScopedMainBundle& operator=(const ScopedMainBundle&) = delete;
    ~ScopedMainBundle() { NSBundle::overrideMainBundlePath(previous_); }

  private:
    std::optional<std::filesystem::path> previous_;
};
