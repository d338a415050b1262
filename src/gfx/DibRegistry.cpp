/*
 * Keeps a process-wide map from number to bitmap pointer without owning the bitmaps, so each must
 * be unregistered before deletion or lookups would return a dangling pointer.
 */
#include "gfx/DibRegistry.h"

#include <map>

namespace {

struct Registry {
    std::map<std::int32_t, CDib*> byIdentity;
    std::int32_t next = kFirstDibIdentity;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

std::int32_t RegisterDib(CDib* dib) {
    if (!dib) return 0;
    Registry& registry = TheRegistry();
    // After the last positive identity the numbering would wrap: the bitmap stays unnamed.
    if (registry.next <= 0) return 0;
    const std::int32_t identity = registry.next;
    // Adding 1 to INT32_MAX would overflow, so 0 marks the numbers as used up.
    registry.next = identity == INT32_MAX ? 0 : identity + 1;
    registry.byIdentity[identity] = dib;
    return identity;
}

void UnregisterDib(const CDib* dib) {
    if (!dib) return;
    auto& entries = TheRegistry().byIdentity;
    // The map is keyed by identity, so finding a pointer takes a linear walk; returning right
    // after the erase avoids using the invalidated iterator.
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->second == dib) {
            entries.erase(it);
            return;
        }
    }
}

CDib* FindRegisteredDib(std::int32_t identity) {
    const auto& entries = TheRegistry().byIdentity;
    const auto found = entries.find(identity);
    return found == entries.end() ? nullptr : found->second;
}

std::int32_t RegisteredDibIdentity(const CDib* dib) {
    if (!dib) return 0;
    for (const auto& [identity, entry] : TheRegistry().byIdentity)
        if (entry == dib) return identity;
    return 0;
}
