/*
 * Fetches a text by id through the global resource manager, answering false while there is none.
 */
#include "engine/ResourceStringSource.h"

#include "gfx/ResourceMgr.h"

bool TResourceStringSource::GetString(int32_t id, std::string& out) {
    out.clear();
    if (!gResourceMgr) return false;
    gResourceMgr->GetString(out, id);
    return !out.empty();
}

void UseResourceStrings() {
    static TResourceStringSource source;
    SetStringSource(&source);
}
