#include "engine/GameWorldHooks.h"

#include <memory>

#include "engine/Preferences.h"
#include "engine/SimMgr.h"
#include "host/AssetMgr.h"
#include "map/CivMgr.h"
#include "map/Unit.h"

namespace {

TGameWorldHooks gGameWorldHooks;

// Closes a table with the asset manager that opened it.
struct TableCloser {
    TAssetMgr* assets;
    void operator()(TTableStream* table) const { assets->CloseTable(table); }
};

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
    TAssetMgr* assets = gAssetMgr;
    if (assets == nullptr) {
        return false;
    }
    const std::unique_ptr<TTableStream, TableCloser> table(assets->LoadTableResource(name),
                                                           TableCloser{assets});
    if (table == nullptr) {
        return false;
    }
    const std::int32_t length = assets->GetTableLength(table.get());
    std::vector<std::uint8_t> read(static_cast<std::size_t>(length));
    std::int32_t count = length;
    if (assets->ReadTable(table.get(), read.data(), &count) != 0 || count != length) {
        return false;
    }
    bytes = std::move(read);
    return true;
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
