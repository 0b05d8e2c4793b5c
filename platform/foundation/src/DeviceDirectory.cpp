#include "foundation/DeviceDirectory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace device {
namespace {

std::filesystem::path defaultDirectory() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0')
        return std::filesystem::path(data) / "reelwick-device";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share" / "reelwick-device";
}

}  // namespace

std::filesystem::path directory() {
    const char* chosen = std::getenv(kDirectoryVariable);
    std::filesystem::path path =
        chosen != nullptr && *chosen != '\0' ? std::filesystem::path(chosen) : defaultDirectory();
    if (!std::filesystem::is_directory(path)) {
        std::filesystem::create_directories(path.parent_path());
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            throw std::filesystem::filesystem_error("cannot create the device directory", path,
                                                    std::error_code(errno, std::generic_category()));
    }
    return path;
}

}  // namespace device
