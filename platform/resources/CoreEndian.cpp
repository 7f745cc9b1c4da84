/*
 * Keeps one process-wide table from a (domain, type) pair to a converter and its refCon.
 * Installing changes the table, looking up reads it, and flipWithRegistered goes through the
 * lookup, so it runs whichever converter was registered last. The table takes no lock, so its
 * users must not run at the same time on several threads.
 */
#include "platform/resources/CoreEndian.h"

#include <map>
#include <utility>

namespace qn::res {
namespace {

struct Entry {
    CoreEndianFlipProc proc;
    void* refCon;
};

// Function-local so that registration from another translation unit's static
// initialiser finds the table constructed.
std::map<std::pair<uint32_t, uint32_t>, Entry>& registry() {
    static std::map<std::pair<uint32_t, uint32_t>, Entry> table;
    return table;
}

} // namespace

int32_t CoreEndianInstallFlipper(uint32_t domain, uint32_t type, CoreEndianFlipProc proc, void* refCon) {
    if (domain == 0) return kFlipParamErr;
    auto key = std::make_pair(domain, type);
    if (proc == nullptr)
        registry().erase(key);
    else
        registry()[key] = Entry{proc, refCon};
    return 0;
}

int32_t CoreEndianGetFlipper(uint32_t domain, uint32_t type, CoreEndianFlipProc* proc, void** refCon) {
    auto it = registry().find(std::make_pair(domain, type));
    if (it == registry().end()) {
        // A miss clears only *proc; *refCon keeps whatever the caller had in it.
        if (proc) *proc = nullptr;
        return kFlipParamErr;
    }
    if (proc) *proc = it->second.proc;
    if (refCon) *refCon = it->second.refCon;
    return 0;
}

int32_t flipWithRegistered(uint32_t callerDomain, uint32_t type, int16_t id, void* data, std::size_t size,
                           bool currentlyNative) {
    CoreEndianFlipProc proc = nullptr;
    void* refCon = nullptr;
    // The lookup uses kResourceDomain whatever callerDomain is; callerDomain only reaches the
    // converter as an argument.
    if (CoreEndianGetFlipper(kResourceDomain, type, &proc, &refCon) != 0 || proc == nullptr) return 0;
    return proc(callerDomain, type, id, data, size, currentlyNative, refCon);
}

} // namespace qn::res
