#include "DictionaryFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace foundation::internal {
namespace {

// An exclusive advisory lock on a directory, held for the object's life. flock locks
// belong to the open file description, so two threads of one process exclude each other
// as well as two processes do.
class DirectoryLock {
  public:
    explicit DirectoryLock(const std::filesystem::path& directory) {
        std::error_code ignored;
        std::filesystem::create_directories(directory, ignored);
        fd_ = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) throw plist::Error(failure("cannot open", directory));
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            std::string message = failure("cannot lock", directory);
            ::close(fd_);
            throw plist::Error(message);
        }
    }
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock() { ::close(fd_); }  // closing releases the lock

  private:
    static std::string failure(const char* what, const std::filesystem::path& directory) {
        return fmt::format("{} {}: {}", what, directory.string(), std::strerror(errno));
    }

    int fd_ = -1;
};

std::filesystem::path directoryOf(const std::filesystem::path& path) {
    return path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
}

}  // namespace

PropertyValue::Dictionary readDictionaryFile(const std::filesystem::path& path) {
    try {
        std::optional<PropertyValue> value = plist::readFile(path);
        if (value && value->dictionary() != nullptr) return *value->dictionary();
    } catch (const plist::Error&) {
        // An unreadable file holds nothing that can be read; the next write replaces it.
    }
    return {};
}

void updateDictionaryFile(const std::filesystem::path& path, plist::Format format,
                          const std::function<bool(PropertyValue::Dictionary&)>& change) {
    DirectoryLock lock(directoryOf(path));
    PropertyValue::Dictionary dictionary = readDictionaryFile(path);
    if (change(dictionary)) plist::writeFile(path, PropertyValue(std::move(dictionary)), format);
}

bool removeDictionaryFile(const std::filesystem::path& path) {
    std::error_code missing;
    if (!std::filesystem::is_directory(directoryOf(path), missing)) return false;
    DirectoryLock lock(directoryOf(path));
    std::error_code error;
    bool removed = std::filesystem::remove(path, error);
    if (error)
        throw plist::Error(fmt::format("cannot remove {}: {}", path.string(), error.message()));
    return removed;
}

}  // namespace foundation::internal
