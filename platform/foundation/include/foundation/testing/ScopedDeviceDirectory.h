// ScopedDeviceDirectory: points $REELWICK_DEVICE_DIR at a new, empty temporary directory for
// the object's life, then restores the variable's old value (or its absence) and removes
// the directory. For tests; create it before starting threads, as it changes the
// environment.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "foundation/DeviceDirectory.h"

class ScopedDeviceDirectory {
  public:
    ScopedDeviceDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "reelwick-device-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(),
                                    "cannot create a device directory");
        path_ = pattern;
        if (const char* old = std::getenv(device::kDirectoryVariable)) previous_ = old;
        ::setenv(device::kDirectoryVariable, path_.c_str(), 1);
    }
    ScopedDeviceDirectory(const ScopedDeviceDirectory&) = delete;
    ScopedDeviceDirectory& operator=(const ScopedDeviceDirectory&) = delete;
    ~ScopedDeviceDirectory() {
        if (previous_)
            ::setenv(device::kDirectoryVariable, previous_->c_str(), 1);
        else
            ::unsetenv(device::kDirectoryVariable);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::optional<std::string> previous_;
};
