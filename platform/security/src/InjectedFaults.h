// The keychain calls' side of security/SecItemFaults.h.
#pragma once

#include <optional>

#include "security/SecItemFaults.h"

namespace security {

// The status a call of this kind must answer instead of running, when a fault fires now.
std::optional<OSStatus> takeInjectedFault(SecItemCall call);

}  // namespace security
