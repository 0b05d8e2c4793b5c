/*
 * Keeps at most one pending fault per kind of keychain call, in a process-wide table under one
 * mutex. A ScopedSecItemFault arms its call's slot, takeInjectedFault counts down the skips and
 * then fires once, and the destructor disarms what has not fired.
 */
#include "security/SecItemFaults.h"

#include <array>
#include <cstdint>
#include <mutex>

#include "InjectedFaults.h"

namespace security {
namespace {

struct PendingFault {
    std::uint64_t owner = 0;  // the scope that armed it; 0 when none is pending
    int skip = 0;
    OSStatus status = errSecSuccess;
};

struct Faults {
    std::mutex mutex;
    std::uint64_t lastOwner = 0;
    std::array<PendingFault, 4> pending;
};

Faults& faults() {
    static Faults instance;
    return instance;
}

PendingFault& pendingFor(Faults& all, SecItemCall call) {
    return all.pending[static_cast<std::size_t>(call)];
}

}  // namespace

ScopedSecItemFault::ScopedSecItemFault(SecItemCall call, OSStatus status, int skip) : call_(call) {
    Faults& all = faults();
    std::lock_guard lock(all.mutex);
    pendingFor(all, call) = {++all.lastOwner, skip < 0 ? 0 : skip, status};
    owner_ = all.lastOwner;
}

ScopedSecItemFault::~ScopedSecItemFault() {
    Faults& all = faults();
    std::lock_guard lock(all.mutex);
    PendingFault& pending = pendingFor(all, call_);
    // A later scope may have taken over the slot; its fault must survive the end of this one.
    if (pending.owner == owner_) pending = {};
}

std::optional<OSStatus> takeInjectedFault(SecItemCall call) {
    Faults& all = faults();
    std::lock_guard lock(all.mutex);
    PendingFault& pending = pendingFor(all, call);
    if (pending.owner == 0) return std::nullopt;
    // With skip 2, two calls run normally and the third gets the status.
    if (pending.skip > 0) {
        --pending.skip;
        return std::nullopt;
    }
    OSStatus status = pending.status;
    pending = {};
    return status;
}

}  // namespace security
