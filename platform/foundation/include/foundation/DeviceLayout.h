// DeviceLayout: where each part of the simulated device's state lives inside the device
// directory (device::directory(), $REELWICK_DEVICE_DIR). This header is the one place that
// fixes the layout; everything else asks it for paths.
//
//   <dir>/Preferences/<domain>.plist        an app's standard user defaults; the domain is
//                                           the app's bundle identifier (a program outside
//                                           any bundle uses its process name)
//   <dir>/Containers/Shared/AppGroup/<group>/
//                                           an app group's shared container ("group.*")
//       Library/Preferences/<group>.plist   the app group's shared user defaults
//   <dir>/schemes.plist                     the URL schemes that installed apps handle: a
//                                           dictionary whose "Schemes" is an array of
//                                           lower-case scheme names
//   <dir>/settings.plist                    device settings: a dictionary whose
//                                           "SystemVersion" is the system version text
//   <dir>/keychain.db                       the keychain: every item of the device, in one
//                                           SQLite database (mode 0600)
//   <dir>/tmp/                              temporary files (NSFileManager's temporary
//                                           directory)
//   <dir>/Notifications/<request>/          the notification store: the attachment files of
//                                           each delivered notification, by its request
//                                           identifier
//
// User-defaults files are binary property lists, the device's own files XML ones; readers
// take either form. Every file is replaced atomically, never rewritten in place.
//
// Paths are computed anew on each call, so a change of $REELWICK_DEVICE_DIR is seen at once.
// Functions that return a path throw std::filesystem::filesystem_error when the device
// directory cannot be created.
#pragma once

#include <filesystem>
#include <string_view>

#include "foundation/DeviceDirectory.h"

namespace device {

inline constexpr std::string_view kAppGroupPrefix = "group.";

// True for the name of an app group: one that begins "group.".
bool isAppGroup(std::string_view domain);

// True for a name that can name a user-defaults domain: 1 to 255 printable ASCII characters
// other than '/', and not "." or "..", so that it names exactly one file of the layout.
bool isValidDomain(std::string_view domain);

// The user-defaults file of a domain: an app group's in its container, any other domain's
// under Preferences. Throws std::invalid_argument for a domain that is not valid.
std::filesystem::path preferencesFile(std::string_view domain);

// An app group's shared container. Throws std::invalid_argument unless `group` is a valid
// app group name.
std::filesystem::path appGroupContainer(std::string_view group);

std::filesystem::path schemesFile();
std::filesystem::path settingsFile();
std::filesystem::path keychainFile();

// The temporary directory, created (mode 0700) when missing.
std::filesystem::path temporaryDirectory();

// The notification store, created (mode 0700) when missing.
std::filesystem::path notificationStore();

}  // namespace device
