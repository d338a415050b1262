#include "engine/GameWorldHooks.h"

#include "engine/AssetService.h"
#include "engine/Preferences.h"
#include "engine/SimMgr.h"
#include "map/CivMgr.h"
#include "map/Unit.h"

namespace {

TGameWorldHooks gGameWorldHooks;

} // namespace

bool TGameWorldHooks::UseFixedMap() { return gSimMgr != nullptr && gSimMgr->fUseFixedMap != 0; }

bool TGameWorldHooks::HistoricalNames() {
    return gSimMgr != nullptr && gSimMgr->fPrefs[kPrefHistoricalNames] != 0;
}

void TGameWorldHooks::ReseedGameRandom() {
    if (gSimMgr != nullptr) {
        gSimMgr->SeedRandom();
    }
}

std::uint32_t TGameWorldHooks::CurrentTime() { return CurrentSeconds(); }

bool TGameWorldHooks::LoadDataTable(const std::string& name, std::vector<std::uint8_t>& bytes) {
    return ReadDataTable(name, bytes);
}

std::int32_t TGameWorldHooks::StreamVersion() {
    return gStreamVersion >= 0 ? gStreamVersion : kNewestStreamVersion;
}

void InstallGameWorldHooks() { SetWorldHooks(&gGameWorldHooks); }

void RemoveGameWorldHooks() {
    if (&WorldHooks() == &gGameWorldHooks) {
        SetWorldHooks(nullptr);
    }
}

void TGameWorldHooks::CompleteCivilianOrder(TCivUnit& unit) {
    if (TCivMgr* civilians = CivMgr()) civilians->CompleteOrder(unit);
}

int TGameWorldHooks::SelectedCivilianTile() {
    const TCivMgr* civilians = CivMgr();
    const TCivUnit* unit = civilians != nullptr ? civilians->Selected() : nullptr;
    return unit != nullptr ? unit->Location() : -1;
}
