/*
 * Finds the directory that holds the device's state and creates it when missing. The variable
 * named by kDirectoryVariable wins, then XDG_DATA_HOME, then HOME, then the working directory; an
 * empty value of the first two counts as unset.
 */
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
    return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share" /
           "reelwick-device";
}

}  // namespace

std::filesystem::path directory() {
    const char* chosen = std::getenv(kDirectoryVariable);
    std::filesystem::path path =
        chosen != nullptr && *chosen != '\0' ? std::filesystem::path(chosen) : defaultDirectory();
    if (!path.has_filename()) path = path.parent_path();  // "dir/" is "dir", made with its mode
    if (std::filesystem::is_directory(path)) return path;
    // Missing parents get the default mode; only the last directory is made with mode 0700.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    makePrivateDirectory(path, "cannot create the device directory");
    return path;
}

void makePrivateDirectory(const std::filesystem::path& path, const char* failure) {
    if (::mkdir(path.c_str(), 0700) == 0) return;
    // Saved at once, because the is_directory call may change errno.
    const int error = errno;
    // Another thread or process may have made the directory first, which is fine; a plain file of
    // that name is an error.
    if (error == EEXIST && std::filesystem::is_directory(path)) return;
    throw std::filesystem::filesystem_error(failure, path,
                                            std::error_code(error, std::generic_category()));
}

}  // namespace device
