// What security/AccessGroups.h grants, as the keychain calls check it.
#pragma once

#include <string>
#include <vector>

namespace security {

struct AccessGrant {
    bool everyGroup = false;
    std::vector<std::string> groups;  // in entitlement order, when not everyGroup

    bool allows(const std::string& group) const;
    // Where an add that names no group puts its item; null when there is no such group.
    const std::string* defaultGroup() const;
};

// The groups this process may use now.
AccessGrant processAccessGrant();

}  // namespace security
