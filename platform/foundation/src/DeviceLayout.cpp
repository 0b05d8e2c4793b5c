/*
 * Maps domains and kinds of state to paths below the device directory. Each path function calls
 * directory(), which may create that directory or throw; the temporary directory and notification
 * store are also created themselves, while the other paths need not exist.
 */
#include "foundation/DeviceLayout.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace device {

bool isAppGroup(std::string_view domain) { return domain.starts_with(kAppGroupPrefix); }

// The name becomes one path component, so a slash, "." and ".." are refused, as are spaces,
// control characters and non-ASCII bytes.
bool isValidDomain(std::string_view domain) {
    if (domain.empty() || domain.size() > 255 || domain == "." || domain == "..") return false;
    return std::all_of(domain.begin(), domain.end(),
                       [](char c) { return c > ' ' && c < 0x7f && c != '/'; });
}

std::filesystem::path appGroupContainer(std::string_view group) {
    if (!isAppGroup(group) || !isValidDomain(group))
        throw std::invalid_argument("not an app group name: " + std::string(group));
    return directory() / "Containers" / "Shared" / "AppGroup" / std::string(group);
}

// An app group keeps its preferences inside its shared container, other domains in one common
// directory. The check comes before the name is used in a path.
std::filesystem::path preferencesFile(std::string_view domain) {
    if (!isValidDomain(domain))
        throw std::invalid_argument("not a user-defaults domain: " + std::string(domain));
    std::string file = std::string(domain) + ".plist";
    if (isAppGroup(domain)) return appGroupContainer(domain) / "Library" / "Preferences" / file;
    return directory() / "Preferences" / file;
}

std::filesystem::path schemesFile() { return directory() / "schemes.plist"; }

std::filesystem::path settingsFile() { return directory() / "settings.plist"; }

std::filesystem::path keychainFile() { return directory() / "keychain.db"; }

std::filesystem::path temporaryDirectory() {
    std::filesystem::path path = directory() / "tmp";
    makePrivateDirectory(path, "cannot create the temporary directory");
    return path;
}

std::filesystem::path notificationStore() {
    std::filesystem::path path = directory() / "Notifications";
    makePrivateDirectory(path, "cannot create the notification store");
    return path;
}

}  // namespace device
