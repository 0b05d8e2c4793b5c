// Writing files whole: every byte of a write, and atomic replacement of a file's content, so
// that no reader ever sees a half-written file.
#pragma once

#include <filesystem>
#include <string_view>

namespace foundation::internal {

// Writes every byte, going on after interruptions and short writes; false, with errno set,
// when a write fails.
bool writeFully(int fd, std::string_view bytes);

// Writes the bytes to a new temporary file (mode 0600) beside `path`, flushes it to disk,
// renames it over `path` and flushes the directory. Missing parent directories are created.
// Throws std::filesystem::filesystem_error; the old file is then left as it was and the
// temporary file is removed.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace foundation::internal
