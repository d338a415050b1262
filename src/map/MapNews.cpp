/*
 * Passes map changes on as tile or province numbers, once Network() finds a network game and
 * Tells() accepts the record's owner. ShareTownSite works through the other two functions, so on a
 * client, neighbours owned by others drop out there.
 */
#include "map/MapNews.h"

#include <algorithm>
#include <array>

#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "services/Services.h"
#include "services/TurnEngine.h"

namespace {

// A non-null result also means the engine and gMapMgr exist, which the callers rely on.
IMultiplayerMgr* Network() {
    const ITurnEngine* engine = TurnEngine();
    return engine != nullptr && engine->IsNetworkGame() && gMapMgr != nullptr ? Services().multiplayerMgr : nullptr;
}

// A client tells only of its own power's land; the rest is the host's to tell.
bool Tells(int owner) {
    // Needs an engine, so callers get a non-null Network() first.
    const ITurnEngine* engine = TurnEngine();
    return !engine->IsClient() || owner == engine->LocalPlayerPower();
}

} // namespace

void ShareTile(int tile) {
    IMultiplayerMgr* network = Network();
    const TileRec* rec = network != nullptr ? gMapMgr->GetTile(tile) : nullptr;
    if (rec != nullptr && Tells(rec->fOwner)) network->SendTileNews(static_cast<int16_t>(tile));
}

void ShareProvince(int province) {
    IMultiplayerMgr* network = Network();
    const ProvinceRec* rec = network != nullptr ? gMapMgr->GetProvince(province) : nullptr;
    if (rec != nullptr && Tells(rec->fOwner)) network->SendProvinceNews(static_cast<int16_t>(province));
}

void ShareTownSite(int tile) {
    if (Network() == nullptr || !TileOnMap(tile)) return;
    std::array<int, 7> site{};
    site[0] = tile;
    const auto neighbours = HexNeighbours(tile);
    std::copy(neighbours.begin(), neighbours.end(), site.begin() + 1);
    for (const int at : site) ShareTile(at);
    // Provinces follow the tiles; ShareProvince tests the province record's owner, not the tile's.
    for (const int at : site) {
        const TileRec* rec = gMapMgr->GetTile(at);
        if (rec != nullptr && (rec->fSite & (kSiteNationalCapital | kSiteProvinceCapital)) != 0) ShareProvince(rec->fProvince);
    }
}
