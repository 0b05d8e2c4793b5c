#include "foundation/NSFileManager.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foundation/DeviceLayout.h"
#include "runtime/ClassBuilder.h"

namespace {

std::string quoted(const std::filesystem::path& path) {
    return "\u201c" + path.filename().string() + "\u201d";
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::absolute(path, ignored).parent_path();
}

// Renames without replacing. renameat2 refuses an existing destination atomically; where
// the file system lacks it, a hard link does the same for anything but a directory.
int renameNoReplace(const std::filesystem::path& source, const std::filesystem::path& destination) {
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (::link(source.c_str(), destination.c_str()) != 0) return errno;
    if (::unlink(source.c_str()) != 0) {
        int error = errno;
        ::unlink(destination.c_str());
        return error;
    }
    return 0;
}

Strong<NSError> moveError(int error, const std::filesystem::path& source,
                          const std::filesystem::path& destination) {
    std::string item = quoted(source);
    std::string folder = quoted(folderOf(destination));
    std::int64_t code = NSFileWriteUnknownError;
    std::string message = item + " couldn\u2019t be moved to " + folder + ".";
    switch (error) {
        case ENOENT:
            code = NSFileNoSuchFileError;
            message = item + " couldn\u2019t be moved to " + folder +
                      " because either the former doesn\u2019t exist, or the folder containing the "
                      "latter "
                      "doesn\u2019t exist.";
            break;
        case EEXIST:
        case ENOTEMPTY:
            code = NSFileWriteFileExistsError;
            message = item + " couldn\u2019t be moved to " + folder +
                      " because an item with the same name already exists.";
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            code = NSFileWriteNoPermissionError;
            message = item +
                      " couldn\u2019t be moved because you don\u2019t have permission to access " +
                      folder + ".";
            break;
        case ENOSPC:
        case EDQUOT:
            code = NSFileWriteOutOfSpaceError;
            message = item + " couldn\u2019t be moved to " + folder +
                      " because there isn\u2019t enough space.";
            break;
        default:
            break;
    }
    return NSError::make(NSCocoaErrorDomain, code,
                         {{NSLocalizedDescriptionKey, message},
                          {NSSourceFilePathErrorKey, source.string()},
                          {NSDestinationFilePathErrorKey, destination.string()},
                          {NSFilePathErrorKey, source.string()},
                          {NSDebugDescriptionErrorKey, std::string(std::strerror(error))}});
}

Strong<NSError> removeError(int error, const std::filesystem::path& path) {
    std::int64_t code = error == ENOENT ? NSFileNoSuchFileError
                        : error == EACCES || error == EPERM || error == EROFS
                            ? NSFileWriteNoPermissionError
                            : NSFileWriteUnknownError;
    std::string message =
        error == ENOENT ? quoted(path) + " couldn\u2019t be removed because it doesn\u2019t exist."
                        : quoted(path) + " couldn\u2019t be removed.";
    return NSError::make(NSCocoaErrorDomain, code,
                         {{NSLocalizedDescriptionKey, message},
                          {NSFilePathErrorKey, path.string()},
                          {NSDebugDescriptionErrorKey, std::string(std::strerror(error))}});
}

}  // namespace

Class NSFileManager::runtimeClass() {
    static const Class cls =
        ClassBuilder("NSFileManager", NSObjectClass()).instances<NSFileManager>().build();
    return cls;
}

NSFileManager* NSFileManager::defaultManager() {
    static NSFileManager* manager = objc_cast<NSFileManager>(class_createInstance(runtimeClass()));
    return manager;
}

bool NSFileManager::moveItemAtPath(const std::filesystem::path& source,
                                   const std::filesystem::path& destination,
                                   Strong<NSError>* error) const {
    int failure = renameNoReplace(source, destination);
    if (failure == 0) return true;
    if (error != nullptr) *error = moveError(failure, source, destination);
    return false;
}

bool NSFileManager::removeItemAtPath(const std::filesystem::path& path,
                                     Strong<NSError>* error) const {
    std::error_code failure;
    if (std::filesystem::symlink_status(path, failure).type() ==
        std::filesystem::file_type::not_found)
        failure = std::make_error_code(std::errc::no_such_file_or_directory);
    else if (!failure)
        std::filesystem::remove_all(path, failure);
    if (!failure) return true;
    if (error != nullptr) *error = removeError(failure.value(), path);
    return false;
}

bool NSFileManager::fileExistsAtPath(const std::filesystem::path& path) const {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

std::filesystem::path NSFileManager::temporaryDirectory() const {
    return device::temporaryDirectory();
}
