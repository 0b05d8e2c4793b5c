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

}  // namespace device
