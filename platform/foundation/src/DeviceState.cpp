/*
 * Keeps the installed URL schemes and the system version in two property-list files. Reads take
 * the file as it stands and drop or replace entries that are not valid, so a damaged file acts
 * like an empty one. Changes run inside updateDictionaryFile, whose lock covers reading, editing
 * and writing; the lambda's answer says whether to write at all.
 */
#include "foundation/DeviceState.h"

#include <algorithm>
#include <stdexcept>

#include "DictionaryFile.h"
#include "foundation/DeviceLayout.h"

namespace device {
namespace {

using foundation::internal::readDictionaryFile;
using foundation::internal::updateDictionaryFile;

constexpr const char* kSchemesKey = "Schemes";
constexpr const char* kSystemVersionKey = "SystemVersion";

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Changes ASCII letters only and does not depend on the locale.
std::string lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

// The result is lowercase, sorted and free of duplicates, which the binary searches below rely on.
// Entries that are not strings or not valid schemes are skipped: "Foo", 7, "bar", "foo" gives
// "bar", "foo".
std::vector<std::string> schemesIn(const PropertyValue::Dictionary& file) {
    std::vector<std::string> schemes;
    auto found = file.find(kSchemesKey);
    if (found == file.end() || found->second.array() == nullptr) return schemes;
    for (const PropertyValue& entry : *found->second.array())
        if (const std::string* scheme = entry.string(); scheme != nullptr && isValidScheme(*scheme))
            schemes.push_back(lowercase(*scheme));
    std::sort(schemes.begin(), schemes.end());
    schemes.erase(std::unique(schemes.begin(), schemes.end()), schemes.end());
    return schemes;
}

// Replaces the whole list, so entries that schemesIn skipped vanish from the file at the next
// change; other keys stay.
void storeSchemes(PropertyValue::Dictionary& file, const std::vector<std::string>& schemes) {
    file[kSchemesKey] = PropertyValue::Array(schemes.begin(), schemes.end());
}

}  // namespace

// A scheme starts with a letter, so "web+app" passes while "1app" and the empty string do not.
bool isValidScheme(std::string_view scheme) {
    if (scheme.empty() || !isAsciiLetter(scheme.front())) return false;
    return std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return isAsciiLetter(c) || isAsciiDigit(c) || c == '+' || c == '-' || c == '.';
    });
}

std::vector<std::string> installedSchemes() { return schemesIn(readDictionaryFile(schemesFile())); }

bool isSchemeInstalled(std::string_view scheme) {
    if (!isValidScheme(scheme)) return false;
    std::vector<std::string> schemes = installedSchemes();
    return std::binary_search(schemes.begin(), schemes.end(), lowercase(scheme));
}

// Answers false when the scheme was there already, in any letter case; the file is then not
// written.
bool installScheme(std::string_view scheme) {
    if (!isValidScheme(scheme))
        throw std::invalid_argument("not a URL scheme: " + std::string(scheme));
    bool added = false;
    updateDictionaryFile(schemesFile(), plist::Format::xml, [&](PropertyValue::Dictionary& file) {
        // Uses the dictionary read under the lock. A list fetched before the lock could miss
        // another process's change and overwrite it.
        std::vector<std::string> schemes = schemesIn(file);
        std::string lower = lowercase(scheme);
        auto position = std::lower_bound(schemes.begin(), schemes.end(), lower);
        if (position != schemes.end() && *position == lower) return false;
        // Inserting at the lower bound keeps the list sorted.
        schemes.insert(position, lower);
        storeSchemes(file, schemes);
        // Sets the outer result and, as the lambda's answer, asks for the write.
        return added = true;
    });
    return added;
}

// Unlike installScheme, treats an invalid name as one that is simply not installed.
bool uninstallScheme(std::string_view scheme) {
    if (!isValidScheme(scheme)) return false;
    bool removed = false;
    updateDictionaryFile(schemesFile(), plist::Format::xml, [&](PropertyValue::Dictionary& file) {
        std::vector<std::string> schemes = schemesIn(file);
        auto position = std::find(schemes.begin(), schemes.end(), lowercase(scheme));
        if (position == schemes.end()) return false;
        schemes.erase(position);
        storeSchemes(file, schemes);
        return removed = true;
    });
    return removed;
}

// Accepts groups of digits joined by single dots. expectDigit is true at the start and after a
// dot, so "17.4" passes, while "", ".4", "17." and "17..4" fail.
bool isValidSystemVersion(std::string_view version) {
    bool expectDigit = true;
    for (char c : version) {
        if (isAsciiDigit(c))
            expectDigit = false;
        else if (c == '.' && !expectDigit)
            expectDigit = true;
        else
            return false;
    }
    return !expectDigit && version.size() <= 64;
}

// A missing, non-string or invalid entry falls back to the default, so callers get a well-formed
// version from a hand-edited file too.
std::string systemVersion() {
    PropertyValue::Dictionary settings = readDictionaryFile(settingsFile());
    auto found = settings.find(kSystemVersionKey);
    if (found != settings.end())
        if (const std::string* version = found->second.string();
            version != nullptr && isValidSystemVersion(*version))
            return *version;
    return std::string(kDefaultSystemVersion);
}

void setSystemVersion(std::string_view version) {
    if (!isValidSystemVersion(version))
        throw std::invalid_argument("not a system version: " + std::string(version));
    updateDictionaryFile(settingsFile(), plist::Format::xml,
                         [&](PropertyValue::Dictionary& settings) {
                             settings[kSystemVersionKey] = std::string(version);
                             return true;
                         });
}

}  // namespace device
