// The keychain access groups a process may use.
//
// An app or extension is granted the groups listed under "keychain-access-groups" (an array
// of texts) in the "entitlements.plist" property list of its main bundle; the first of them
// is where an item goes when an add names no group. A process without that list has no
// group, and every keychain call it makes answers errSecMissingEntitlement.
//
// A program outside a bundle (a test, a tool) sets its groups with ScopedAccessGroups
// instead; while one is alive it takes the place of the bundle's entitlements for the
// whole process.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace security {

struct EveryAccessGroup {};
// Every group, as the device's own tools act; an add must then name its group.
inline constexpr EveryAccessGroup kEveryAccessGroup{};

// ScopedAccessGroups grants the process exactly these groups until it ends, then restores
// what was granted before. Scopes nest and must end in the reverse order of their making.
// Thread-safe, but meant to be made before the threads that use the keychain start.
class ScopedAccessGroups {
  public:
    explicit ScopedAccessGroups(std::vector<std::string> groups);
    explicit ScopedAccessGroups(EveryAccessGroup);
    ScopedAccessGroups(const ScopedAccessGroups&) = delete;
    ScopedAccessGroups& operator=(const ScopedAccessGroups&) = delete;
    ~ScopedAccessGroups();

  private:
    std::size_t depth_;
};

}  // namespace security
