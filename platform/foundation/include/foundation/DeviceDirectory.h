// The simulated device's state directory: $REELWICK_DEVICE_DIR, else
// $XDG_DATA_HOME/reelwick-device, else ~/.local/share/reelwick-device. Created with mode
// 0700 on first use; read anew on each call, so a test may point it elsewhere at any time.
#pragma once

#include <filesystem>

namespace device {

inline constexpr const char* kDirectoryVariable = "REELWICK_DEVICE_DIR";

// The directory, created when missing. Throws std::filesystem::filesystem_error when it
// cannot be created.
std::filesystem::path directory();

// Creates the directory with mode 0700 unless a directory is there already; its parent must
// exist. Throws std::filesystem::filesystem_error, with `failure` as its message, otherwise
// (a file in the way included).
void makePrivateDirectory(const std::filesystem::path& path, const char* failure);

}  // namespace device
