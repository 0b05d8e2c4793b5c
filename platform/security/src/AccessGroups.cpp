#include "security/AccessGroups.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>

#include "AccessGrant.h"
#include "foundation/NSBundle.h"
#include "foundation/PropertyList.h"

namespace security {
namespace {

constexpr const char* kEntitlementsFile = "entitlements.plist";
constexpr const char* kAccessGroupsKey = "keychain-access-groups";

struct Grants {
    std::mutex mutex;
    std::vector<AccessGrant> scoped;  // innermost last
    // The main bundle's entitlements, read once per bundle: they are fixed when it is built.
    std::optional<std::filesystem::path> bundlePath;
    AccessGrant bundleGrant;
};

Grants& grants() {
    static Grants instance;
    return instance;
}

std::size_t push(AccessGrant grant) {
    Grants& all = grants();
    std::lock_guard lock(all.mutex);
    all.scoped.push_back(std::move(grant));
    return all.scoped.size() - 1;
}

// The groups a bundle's entitlements grant: the texts of their list; none for a missing or
// unreadable file, and none for a program outside any bundle.
AccessGrant readEntitlements(const std::filesystem::path& bundle) {
    AccessGrant grant;
    if (bundle.empty()) return grant;
    std::optional<PropertyValue> entitlements;
    try {
        entitlements = plist::readFile(bundle / kEntitlementsFile);
    } catch (const plist::Error&) {
        return grant;
    }
    const PropertyValue* groups = entitlements ? entitlements->find(kAccessGroupsKey) : nullptr;
    if (groups == nullptr || groups->array() == nullptr) return grant;
    for (const PropertyValue& group : *groups->array())
        if (const std::string* name = group.string()) grant.groups.push_back(*name);
    return grant;
}

}  // namespace

bool AccessGrant::allows(const std::string& group) const {
    return everyGroup || std::find(groups.begin(), groups.end(), group) != groups.end();
}

const std::string* AccessGrant::defaultGroup() const {
    return everyGroup || groups.empty() ? nullptr : &groups.front();
}

AccessGrant processAccessGrant() {
    Grants& all = grants();
    std::lock_guard lock(all.mutex);
    if (!all.scoped.empty()) return all.scoped.back();
    std::filesystem::path bundle = NSBundle::mainBundle()->bundlePath();
    if (all.bundlePath != bundle) {
        all.bundleGrant = readEntitlements(bundle);
        all.bundlePath = std::move(bundle);
    }
    return all.bundleGrant;
}

ScopedAccessGroups::ScopedAccessGroups(std::vector<std::string> groups)
    : depth_(push({false, std::move(groups)})) {}

ScopedAccessGroups::ScopedAccessGroups(EveryAccessGroup) : depth_(push({true, {}})) {}

ScopedAccessGroups::~ScopedAccessGroups() {
    Grants& all = grants();
    std::lock_guard lock(all.mutex);
    all.scoped.resize(std::min(all.scoped.size(), depth_));
}

}  // namespace security
