#include "AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace foundation::internal {
namespace {

[[noreturn]] void fail(const char* what, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(what, path,
                                            std::error_code(error, std::generic_category()));
}

void syncDirectory(const std::filesystem::path& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // the rename is done; a directory that cannot be synced is no error
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool writeFully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;  // a write of nothing would only spin
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path directory = path.parent_path().empty() ? "." : path.parent_path();
    std::filesystem::create_directories(directory);
    std::string temporary = (directory / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) fail("cannot create a temporary file", temporary, errno);
    try {
        if (!writeFully(fd, bytes)) fail("cannot write", temporary, errno);
        if (::fsync(fd) != 0) fail("cannot flush", temporary, errno);
        int closed = ::close(fd);
        fd = -1;
        if (closed != 0) fail("cannot close", temporary, errno);
        if (::rename(temporary.c_str(), path.c_str()) != 0) fail("cannot replace", path, errno);
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    syncDirectory(directory);
}

}  // namespace foundation::internal
