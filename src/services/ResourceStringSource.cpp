/*
 * Each lookup goes to the manager given at construction, else to whatever gResourceMgr is at that
 * moment, and an empty result counts as failure.
 */
#include "services/ResourceStringSource.h"

#include "gfx/ResourceMgr.h"

bool TResourceStringSource::GetString(int32_t id, std::string& out) {
    out.clear();
    const TResourceMgr* mgr = fMgr != nullptr ? fMgr : gResourceMgr;
    if (mgr == nullptr) return false;
    mgr->GetString(out, id);
    return !out.empty();
}

bool TResourceStringSource::GetOptionalString(int32_t id, std::string& out) {
    out.clear();
    const TResourceMgr* mgr = fMgr != nullptr ? fMgr : gResourceMgr;
    if (mgr == nullptr) return false;
    return mgr->GetOptionalString(out, id) && !out.empty();
}

void UseResourceStrings() {
    // Built without a manager, so it follows gResourceMgr even when that is replaced later.
    static TResourceStringSource source;
    SetStringSource(&source);
}
