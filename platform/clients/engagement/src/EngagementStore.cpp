/*
 * Finds the process's app group, derives an account's state file from it, and reads and rewrites
 * that file. A change is a read, an edit and a write under one exclusive lock on the folder, which
 * keeps concurrent changes from overwriting each other. Reading alone takes no lock and treats
 * unreadable content as an empty state.
 */
#include "EngagementStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engagement/EngagementClient.h"
#include "foundation/DeviceLayout.h"
#include "foundation/NSBundle.h"
#include "foundation/PropertyList.h"

namespace engagement::internal {
namespace {

constexpr const char* kEntitlementsFile = "entitlements.plist";

// Holds an exclusive flock on a directory; the lock goes with the descriptor.
class DirectoryLock {
  public:
    explicit DirectoryLock(const std::filesystem::path& directory)
        : descriptor_(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (descriptor_ < 0) fail(directory);
        while (::flock(descriptor_, LOCK_EX) != 0) {
            // A signal can interrupt the wait for another holder, which is no failure, so the call
            // is repeated.
            if (errno == EINTR) continue;
            // close() may change errno, so the cause is kept for the exception. The descriptor
            // must be closed here because a constructor that throws gets no destructor call.
            const int error = errno;
            ::close(descriptor_);
            errno = error;
            fail(directory);
        }
    }
    // A copy would close the same descriptor twice.
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock() { ::close(descriptor_); }

  private:
    [[noreturn]] static void fail(const std::filesystem::path& directory) {
        throw std::filesystem::filesystem_error("cannot lock", directory,
                                                std::error_code(errno, std::generic_category()));
    }

    int descriptor_;
};

bool isFileNameByte(char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '_' || byte == '-';
}

// The account id as a file name that names exactly one file of the directory.
std::string fileNameOf(std::string_view accountId) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name;
    for (char byte : accountId) {
        if (isFileNameByte(byte)) {
            name += byte;
        } else {
            // Unsigned, since a negative char would index before the table. The byte 0xC3 gives
            // "%C3". As '%' and '.' are escaped too, "../x" becomes "%2E%2E%2Fx" and cannot leave
            // the folder.
            const auto value = static_cast<unsigned char>(byte);
            name += '%';
            name += kHex[value >> 4];
            name += kHex[value & 0xF];
        }
    }
    return name + ".plist";
}

}  // namespace

std::optional<std::string> processAppGroup() {
    const std::filesystem::path& bundle = NSBundle::mainBundle()->bundlePath();
    if (bundle.empty()) return std::nullopt;
    std::optional<PropertyValue> entitlements;
    try {
        entitlements = plist::readFile(bundle / kEntitlementsFile);
    } catch (const plist::Error&) {
        return std::nullopt;
    }
    const PropertyValue* groups =
        entitlements ? entitlements->find(kAppGroupsEntitlement) : nullptr;
    if (groups == nullptr || groups->array() == nullptr) return std::nullopt;
    for (const PropertyValue& group : *groups->array()) {
        const std::string* name = group.string();
        // Entries that are no string or no valid group name are passed over, not taken as an
        // error.
        if (name != nullptr && device::isAppGroup(*name) && device::isValidDomain(*name))
            return *name;
    }
    return std::nullopt;
}

std::filesystem::path stateFile(std::string_view appGroup, std::string_view accountId) {
    return device::appGroupContainer(appGroup) / "Library" / "Engagement" / fileNameOf(accountId);
}

PropertyValue::Dictionary readState(const std::filesystem::path& file) {
    std::optional<PropertyValue> state;
    try {
        state = plist::readFile(file);
    } catch (const plist::Error&) {
        return {};
    }
    if (!state || state->dictionary() == nullptr) return {};
    return *state->dictionary();
}

void updateState(const std::filesystem::path& file,
                 const std::function<void(PropertyValue::Dictionary&)>& edit) {
    // The folder must exist before it can be opened for the lock.
    std::filesystem::create_directories(file.parent_path());
    // Taken before the read and held until after the write. Otherwise two callers could start from
    // the same state and the later write would drop the earlier change.
    DirectoryLock lock(file.parent_path());
    PropertyValue::Dictionary state = readState(file);
    edit(state);
    plist::writeFile(file, PropertyValue(std::move(state)), plist::Format::xml);
}

PropertyValue withoutNulls(const PropertyValue& value) {
    if (const PropertyValue::Dictionary* dictionary = value.dictionary()) {
        PropertyValue::Dictionary kept;
        // Works at every depth: {a: null, b: [1, null, 2]} becomes {b: [1, 2]}, so later array
        // elements move up. A null passed in directly comes back as it is.
        for (const auto& [key, item] : *dictionary)
            if (!item.isNull()) kept.emplace(key, withoutNulls(item));
        return kept;
    }
    if (const PropertyValue::Array* array = value.array()) {
        PropertyValue::Array kept;
        for (const PropertyValue& item : *array)
            if (!item.isNull()) kept.push_back(withoutNulls(item));
        return kept;
    }
    return value;
}

}  // namespace engagement::internal
