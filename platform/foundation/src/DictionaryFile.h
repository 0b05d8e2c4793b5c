// Dictionary files: property-list files whose top level is a dictionary (user defaults,
// device state), read whole and changed by read-modify-write steps that exclude each other
// across threads and processes.
#pragma once

#include <filesystem>
#include <functional>

#include "foundation/PropertyList.h"

namespace foundation::internal {

// The file's dictionary; empty when the file is missing, unreadable or not a dictionary.
PropertyValue::Dictionary readDictionaryFile(const std::filesystem::path& path);

// Reads the dictionary (as readDictionaryFile), lets `change` edit it and, when `change`
// answers true, writes it back atomically. The whole step holds an exclusive lock on the
// file's directory (created when missing), so concurrent steps on the files of one
// directory run one after another. Throws plist::Error when the file cannot be written;
// rethrows what `change` throws, leaving the file as it was.
void updateDictionaryFile(const std::filesystem::path& path, plist::Format format,
                          const std::function<bool(PropertyValue::Dictionary&)>& change);

// Removes the file under the same lock; false when there was none. Throws plist::Error.
bool removeDictionaryFile(const std::filesystem::path& path);

}  // namespace foundation::internal
