// DeviceState: the device-wide state that the platform reads and the `device` command
// edits: the URL schemes that installed apps handle, and the device settings. Stored in the
// files that foundation/DeviceLayout.h names.
//
// Every call reads the file anew, so a change made by another process is seen at once.
// Changes are read-modify-write steps under a lock on the file's directory, written
// atomically, so concurrent changes from several threads or processes are never lost and
// no file is ever left half-written. A missing or unreadable file reads as empty (no
// schemes, default settings). Changes throw plist::Error (foundation/PropertyList.h) when
// the file cannot be written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace device {

// URL schemes. A scheme is a letter followed by letters, digits, '+', '-' and '.'; schemes
// compare without regard to letter case and are stored in lower case.
bool isValidScheme(std::string_view scheme);

// The installed schemes, in lower case and sorted.
std::vector<std::string> installedSchemes();
bool isSchemeInstalled(std::string_view scheme);
// Adds a scheme; false when it was installed already. Throws std::invalid_argument for a
// scheme that is not valid.
bool installScheme(std::string_view scheme);
// Removes a scheme; false when it was not installed.
bool uninstallScheme(std::string_view scheme);

// Device settings.
inline constexpr std::string_view kDefaultSystemVersion = "17.0";

// A system version: numbers separated by dots, such as "17.0" or "16.4.1".
bool isValidSystemVersion(std::string_view version);

// The system version text; kDefaultSystemVersion when none is set.
std::string systemVersion();
// Throws std::invalid_argument for a version that is not valid.
void setSystemVersion(std::string_view version);

}  // namespace device
