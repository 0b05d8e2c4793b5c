// Fault injection for tests: makes a chosen keychain call answer a chosen status, so that
// a caller's handling of a failed add, update, read or delete can be shown for real.
//
// The faulty call answers the status at once: it reads and writes nothing, and leaves its
// result null. Each kind of call counts down on its own.
#pragma once

#include <cstdint>

#include "security/SecItem.h"

namespace security {

enum class SecItemCall { kAdd, kUpdate, kCopyMatching, kDelete };

// ScopedSecItemFault lets `skip` calls of the kind pass, then makes the next one answer
// `status`, once. Ending the scope withdraws a fault that has not fired. One fault per kind
// at a time: a new one replaces the pending one. Thread-safe.
class ScopedSecItemFault {
  public:
    ScopedSecItemFault(SecItemCall call, OSStatus status, int skip = 0);
    ScopedSecItemFault(const ScopedSecItemFault&) = delete;
    ScopedSecItemFault& operator=(const ScopedSecItemFault&) = delete;
    ~ScopedSecItemFault();

  private:
    SecItemCall call_;
    std::uint64_t owner_;  // tells this scope's fault from a later one of the same kind
};

}  // namespace security
