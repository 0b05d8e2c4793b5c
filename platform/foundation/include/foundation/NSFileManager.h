// NSFileManager: moves and removals of files, and the device's temporary directory.
//
// Failures answer false and, when asked for, an NSError of NSCocoaErrorDomain whose code
// tells the cause (NSFileNoSuchFileError, NSFileWriteFileExistsError,
// NSFileWriteNoPermissionError, NSFileWriteOutOfSpaceError, else NSFileWriteUnknownError)
// and whose user information names the paths. Any thread may use the manager.
#pragma once

#include <filesystem>

#include "foundation/NSError.h"
#include "runtime/Strong.h"

class NSFileManager : public NSObject {
  public:
    static Class runtimeClass();
    // Made on first use and kept for the life of the process.
    static NSFileManager* defaultManager();

    // Renames a file or directory, in one atomic step, to `destination`. Never replaces:
    // fails when the destination exists, as it does when the source is missing, when the
    // destination's folder is missing, or when the two lie on different file systems.
    bool moveItemAtPath(const std::filesystem::path& source,
                        const std::filesystem::path& destination,
                        Strong<NSError>* error = nullptr) const;

    // Removes a file, or a directory with everything in it.
    bool removeItemAtPath(const std::filesystem::path& path,
                          Strong<NSError>* error = nullptr) const;

    bool fileExistsAtPath(const std::filesystem::path& path) const;

    // The device's temporary directory (device::temporaryDirectory()), created when missing.
    std::filesystem::path temporaryDirectory() const;
};
