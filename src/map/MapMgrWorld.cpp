// World creation: the new world's passes after the generator (or the fixed political
// map) has laid out terrain and owners: specials, provinces with capitals and names,
// landmasses, the coal and iron guarantee, sea zones, and the bits the map screens draw
// from.

#include "map/MapMgr.h"

#include "services/Names.h"
#include "framework/Failure.h"
#include "framework/Random.h"
#include "map/MapRandom.h"
#include "map/Ocean.h"
#include "map/PoliticalMap.h"
#include "map/Rivers.h"
#include "map/WorldGenerator.h"
#include "map/WorldHooks.h"
#include "port/plat/MessageBox.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr int kTiles = HexGrid::kTiles;
constexpr int kColumns = HexGrid::kColumns;

// The world-generation screen shown while the fixed map is built.
constexpr int kWorldGenerationScreen = 960;

// Codes 0 to 6 lie below 8, so BuildProvinces can record them as bits in a province's
// fSpecialKinds. Codes 17 to 22 stay above that limit and get no bit there.
constexpr std::uint8_t kCotton = 0, kWool = 1, kTimber = 2, kCoal = 3, kIron = 4, kHorses = 5,
                       kOil = 6, kGrain = 17, kProduce = 18, kFish = 19, kLivestock = 20,
                       kGems = 21, kGold = 22;

// A tile whose terrain is still unset counts as no land, just like sea, so it makes neither coast
// nor fish beside it.
bool IsLandTerrain(int terrain) { return terrain != kTerrainSea && terrain != kTerrainNotSet; }

// ReadPoliticalMap relies on this not returning: it indexes the table without any size test of its
// own right after its two checks.
[[noreturn]] void RefusePoliticalMap(const std::string& message) {
    plat::ShowMessageBox(message, "Failure", plat::MbIcon::Warning);
    KV_FAILURE(1, 0);
}

} // namespace

// ---- NewWorld --------------------------------------------------------------------------------

void TMapMgr::NewWorld(bool skip, const char* worldName) {
    // The order of the passes matters. Specials come before provinces, which collect them and
    // clear them at capitals; provinces come before the coal and iron pass, which finds a power's
    // tiles through them. With skip set and no fixed map, nothing is generated and the later
    // passes run on the cleared world.
    TWorldHooks& hooks = WorldHooks();
    ClearWorld();
    auto maker = std::make_unique<TMapMaker>(*this);
    const bool fixedMap = hooks.UseFixedMap();
    bool generated = false;

    if (fixedMap) {
        // Set before the table is read, because the join and border passes hand this flag to
        // HexStep when they look up neighbours.
        fFixedMap = 1;
        maker->fFixedMap = 1;
        // The fixed map draws its capitals and art from the world's sequence and its
        // province and sea names from the names' sequence: both start from the clock, as
        // a generated world's start from its name, never from where a game before left them.
        TMapMaker::SeedWorldRandom(hooks.CurrentTime());
        ReadPoliticalMap();
        // A separate loop after the whole table is in, since both calls read neighbours on all six
        // sides, including tiles with higher numbers.
        for (int tile = 0; tile < kTiles; ++tile) {
            ComputeTerrainJoins(tile);
            ComputeBorderBits(tile, 0);
        }
        hooks.ShowScreen(kWorldGenerationScreen);
        maker->BuildSeaZones(true);
    } else if (!skip) {
        if (worldName) {
            fWorldName = worldName;
        } else {
            // Without a name from the caller one is drawn, and holding Shift lets the player
            // change it. This has to be settled before MakeWorld, which is given the name.
            fWorldName = RandomName(static_cast<std::int16_t>(GameRandom() % 7));
            if (hooks.IsShiftDown())
                hooks.PickPlanetName(fWorldName);
        }
        fFixedMap = 0;
        maker->fFixedMap = 0;
        maker->MakeWorld(fWorldName);
        generated = true;
    }

    hooks.AdvanceGlobe();
    if (generated) {
        // Specials are rolled for generated worlds only. The original owner is copied here too,
        // because ReadPoliticalMap fills it in itself for the fixed map.
        for (int tile = 0; tile < kTiles; ++tile)
            AssignSpecials(tile);
        for (TileRec& t : fTiles)
            t.fOriginalOwner = t.fOwner;
    }
    hooks.AdvanceGlobe();
    BuildProvinces();
    // Needs the neighbour lists and counts that BuildProvinces has just filled.
    if (fixedMap)
        NumberLandmasses();
    hooks.AdvanceGlobe();
    if (generated) {
        EnsureCoalAndIron();
        hooks.AdvanceGlobe();
    }
    // A skipped world has built no sea zones, so there is nothing to hand over.
    if (gOcean && (fixedMap || generated))
        maker->HandOverZones(*gOcean);
    hooks.ReseedGameRandom();
    gNameRandomSeed = hooks.CurrentTime();
    hooks.AdvanceGlobe();
    // A generated world gets its joins this late because they compare fVariant and terrain between
    // neighbours, and the specials, the capitals and the coal and iron pass all change those. Run
    // earlier, the joins would describe tiles that no longer look that way.
    if (generated) {
        for (int tile = 0; tile < kTiles; ++tile) {
            ComputeTerrainJoins(tile);
            ComputeBorderBits(tile, 0);
        }
    }
    hooks.AdvanceGlobe();
    hooks.RebuildMapDrawing();
    hooks.AdvanceGlobe();
    fWorldMade = 1;
}

// Gives callers a world record to work on even if none was made. It passes skip, so no terrain is
// generated; once fWorldMade is set, later calls leave the world alone and at most rebuild the
// drawing.
void TMapMgr::EnsureWorld() {
    if (!fWorldMade)
        NewWorld(true, nullptr);
    if (!fMiniMapDrawn)
        WorldHooks().RebuildMapDrawing();
}

void TMapMgr::ReadPoliticalMap() {
    std::vector<std::uint8_t> table;
    if (!WorldHooks().LoadDataTable("political.map", table))
        RefusePoliticalMap("The data table \"political.map\" is missing.");
    if (const std::string problem = CheckPoliticalMap(table); !problem.empty())
        RefusePoliticalMap(problem);
    // A code below kPoliticalMapCountries is both the owner and the key to the province. Higher
    // codes are sea, but are still stored as the owner. Terrain is written before TileVariant is
    // called because the variant is worked out from it.
    for (int tile = 0; tile < kTiles; ++tile) {
        const std::uint8_t code = table[static_cast<std::size_t>(tile)];
        TileRec& t = fTiles[static_cast<std::size_t>(tile)];
        t.fOwner = t.fOriginalOwner = code;
        if (code < kPoliticalMapCountries) {
            t.fTerrain = kTerrainOpen;
            t.fProvince = static_cast<std::int16_t>(PoliticalMapProvince(code));
            t.fVariant = static_cast<TTileVariant>(TileVariant(tile));
        } else {
            t.fTerrain = kTerrainSea;
            t.fVariant = static_cast<TTileVariant>(TileVariant(tile));
        }
    }
}

// ---- Provinces -------------------------------------------------------------------------------

void TMapMgr::BuildProvinces() {
    const bool historical = WorldHooks().HistoricalNames();
    MakeCityName(-1, historical);

    // Tiles are visited in rising order, so a province's fTiles is sorted and its first entry is
    // its lowest tile number. That first tile later supplies the province's owner.
    for (int tile = 0; tile < kTiles; ++tile) {
        ProvinceRec* p = GetProvince(fTiles[static_cast<std::size_t>(tile)].fProvince);
        if (!p)
            continue;
        // A province holds at most 32 tiles; the fixed map's table is checked for that and
        // a generated province stays far below it.
        if (p->fTileCount < kProvinceTileSlots)
            p->fTiles[p->fTileCount++] = static_cast<std::int16_t>(tile);
    }

    for (int province = 0; province < kProvinceCount; ++province) {
        ProvinceRec& p = fProvinces[static_cast<std::size_t>(province)];
        // A first slot of -1 marks a province without tiles. It is passed over, and gets no owner,
        // name or capital.
        if (p.fTiles[0] == -1)
            continue;
        const TileRec& first = fTiles[static_cast<std::size_t>(p.fTiles[0])];
        p.fOwner = p.fOriginalOwner = first.fOwner;
        // A name that is already there is kept, so only unnamed provinces draw one.
        if (p.fName.empty())
            p.fName = MakeCityName(first.fOwner, historical);

        std::vector<int> interior;
        std::vector<int> interiorFarm;
        for (int i = 0; i < p.fTileCount; ++i) {
            const int tile = p.fTiles[i];
            const TileRec& t = fTiles[static_cast<std::size_t>(tile)];
            // Interior means that no neighbour belongs to another province. Sea or unassigned
            // tiles with a negative province do not count against it, so a coastal tile can still
            // be interior.
            bool isInterior = true;
            for (std::int16_t n : HexNeighbours(tile)) {
                if (n < 0)
                    continue;
                const int other = fTiles[static_cast<std::size_t>(n)].fProvince;
                if (other < 0 || other == province)
                    continue;
                isInterior = false;
                const auto slots = std::begin(p.fNeighbours);
                const auto end = std::end(p.fNeighbours);
                // Each neighbouring province is entered once, at its first contact. The border
                // tile kept under the same index is the tile on the other province's side. When
                // the slots are full, further neighbours are dropped.
                if (std::find(slots, end, other) != end)
                    continue;
                const auto empty = std::find(slots, end, std::int16_t{-1});
                if (empty != end) {
                    *empty = static_cast<std::int16_t>(other);
                    p.fBorderTiles[empty - slots] = n;
                }
            }
            // Folds the tile's specials into a bit set: iron, code 4, sets 0x10, while grain, code
            // 17, fails the test below 8 and sets nothing.
            for (std::uint8_t special : t.fSpecials)
                if (special != kNoSpecial && (special & 31) < 8)
                    p.fSpecialKinds = static_cast<std::uint8_t>(p.fSpecialKinds | (1u << (special & 31)));
            if (isInterior) {
                interior.push_back(tile);
                if (t.fTerrain == kTerrainOpen || t.fTerrain == kTerrainFarmland)
                    interiorFarm.push_back(tile);
            }
        }

        // A capital chosen beforehand is kept. Otherwise the pick is random among interior open or
        // farm tiles, then among any interior tiles, and last among all tiles of the province, so
        // a province with tiles always gets one.
        if (p.fCapitalTile == -1) {
            int capital;
            if (!interiorFarm.empty())
                capital = interiorFarm[static_cast<std::size_t>(MapRandomMod(static_cast<int>(interiorFarm.size())))];
            else if (!interior.empty())
                capital = interior[static_cast<std::size_t>(MapRandomMod(static_cast<int>(interior.size())))];
            else
                capital = p.fTiles[MapRandomMod(p.fTileCount)];
            TileRec& c = fTiles[static_cast<std::size_t>(capital)];
            if (c.fTerrain != kTerrainOpen)
                c.fTerrain = kTerrainOpen;
            // Specials must be cleared and the site flags set before the variant is computed
            // below: TileVariant tests cotton, horses and livestock first and gives 14 for a
            // capital only when none of them is present.
            c.fSpecials[0] = c.fSpecials[1] = kNoSpecial;
            p.fCapitalTile = static_cast<std::int16_t>(capital);
            c.fSite = kSiteProvinceCapital;
            c.fSite = static_cast<TSiteFlags>(c.fSite | kSiteCapitalCity);
            c.fVariant = static_cast<TTileVariant>(TileVariant(capital));
        }
        ChooseMarkerTiles(province);
        // Slots fill from the front without gaps, so the count is the position of the first -1, or
        // the slot total if there is none.
        p.fNeighbourCount = 0;
        while (p.fNeighbourCount < kProvinceNeighbourSlots && p.fNeighbours[p.fNeighbourCount] != -1)
            ++p.fNeighbourCount;
    }
}

// Picks two of the six tiles round the capital. Marker 1 is the best land tile of the same
// province; marker 0 is the best of what is left, inside the province or not. A marker stays -1 if
// no tile is found for it.
void TMapMgr::ChooseMarkerTiles(int province) {
    ProvinceRec* p = GetProvince(province);
    if (!p || !GetTile(p->fCapitalTile))
        return;
    // Preference by terrain: open 10, forest 4, hills 7, mountains 6, swamp 8, sea 0,
    // desert 9, farmland 5.
    static constexpr int kPreference[8] = {10, 4, 7, 6, 8, 0, 9, 5};
    const auto preference = [&](int tile) {
        const int terrain = fTiles[static_cast<std::size_t>(tile)].fTerrain;
        // Terrain values past the table, such as one not set, score 0 like sea.
        return terrain < 8 ? kPreference[terrain] : 0;
    };
    const auto inProvince = [&](int tile) { return fTiles[static_cast<std::size_t>(tile)].fProvince == province; };
    std::array<int, 6> around{};
    for (int d = 0; d < 6; ++d)
        around[static_cast<std::size_t>(d)] = HexStep(p->fCapitalTile, d, fFixedMap != 0);

    int inner = -1;
    // Requiring more than 1 rules out sea and unknown terrain. Ties keep the tile found first in
    // direction order.
    for (int n : around)
        if (n >= 0 && inProvince(n) && preference(n) > 1 && (inner < 0 || preference(n) > preference(inner)))
            inner = n;
    // The other marker: the best remaining neighbour, tiles of the province first. Its
    // runner-up stands in for the first marker beside a one-tile province.
    int outer = -1, runnerUp = -1;
    // The bonus of 20 exceeds the highest preference, 10, so a tile of the province beats every
    // tile outside it: swamp inside scores 28, open land outside only 10.
    const auto score = [&](int tile) { return preference(tile) + (inProvince(tile) ? 20 : 0); };
    for (int n : around) {
        if (n < 0 || n == inner)
            continue;
        if (outer < 0 || score(n) > score(outer)) {
            runnerUp = outer;
            outer = n;
        } else if (runnerUp < 0 || score(n) > score(runnerUp)) {
            runnerUp = n;
        }
    }
    p->fMarkerTiles[1] = static_cast<std::int16_t>(inner >= 0 ? inner : runnerUp);
    p->fMarkerTiles[0] = static_cast<std::int16_t>(outer);
}

// Numbers groups of connected provinces from 0. A province without a number opens a new group and
// floods it through its neighbours, so by the time the loop reaches the rest of that group they
// are already numbered.
void TMapMgr::NumberLandmasses() {
    int landmass = 0;
    for (int province = 0; province < kProvinceCount; ++province) {
        ProvinceRec& p = fProvinces[static_cast<std::size_t>(province)];
        if (p.fTiles[0] == -1 || p.fLandmass != -1)
            continue;
        p.fLandmass = static_cast<std::int8_t>(landmass);
        for (int i = 0; i < p.fNeighbourCount; ++i)
            FloodLandmass(p.fNeighbours[i], landmass);
        ++landmass;
    }
}

// Spreads one landmass number with an explicit stack instead of recursion. A province may be
// pushed several times; the test after popping skips those already numbered, which is also what
// ends the walk on circular neighbour lists.
void TMapMgr::FloodLandmass(int province, int landmass) {
    std::vector<int> stack{province};
    while (!stack.empty()) {
        ProvinceRec* p = GetProvince(stack.back());
        stack.pop_back();
        if (!p || p->fLandmass == landmass)
            continue;
        p->fLandmass = static_cast<std::int8_t>(landmass);
        for (int i = 0; i < p->fNeighbourCount; ++i)
            stack.push_back(p->fNeighbours[i]);
    }
}

// ---- Specials --------------------------------------------------------------------------------

void TMapMgr::AssignSpecials(int tile) {
    // Each test in an else-if chain draws a fresh number, so a chance applies only to what the
    // tests before it left over. The draws come from the world's random sequence: adding, dropping
    // or reordering one changes all that follows in that world.
    TileRec* t = GetTile(tile);
    if (!t)
        return;
    const auto d100 = [] { return MapRandomMod(100); };
    std::uint8_t* slot = &t->fSpecials[0];
    switch (t->fTerrain) {
    case kTerrainOpen:
        // Cotton takes 10 in 100. Horses take 5 in 100 of the rest, 4.5 overall, and only for
        // great powers, though the number is drawn before the owner is tested. Livestock then
        // takes 36 in 100 of what remains.
        if (d100() <= 9)
            *slot = kCotton;
        else if (d100() <= 4 && t->fOwner <= kLastGreatPower)
            *slot = kHorses;
        else if (d100() < 36)
            *slot = kLivestock;
        break;
    case kTerrainForest:
        *slot = kTimber;
        break;
    case kTerrainHills:
        // Wool takes 12 in 100; a fifth of the other 88 get a mineral, about 17.6 in 100, split
        // evenly between iron and coal.
        if (d100() <= 11)
            *slot = kWool;
        else if (d100() < 20)
            *slot = d100() >= 50 ? kIron : kCoal;
        break;
    case kTerrainMountains:
        if (d100() < 20) {
            *slot = d100() >= 50 ? kIron : kCoal;
            // With coal or iron in the first slot, gold or gems go to the second, so the tile can
            // hold both. Without it they go to the first slot.
            slot = &t->fSpecials[1];
        }
        // Great powers can find gold but not gems. Elsewhere gems take 10 in 100 and gold 15 in
        // 100 of the rest, 13.5 overall.
        if (t->fOwner <= kLastGreatPower) {
            if (d100() < 15)
                *slot = kGold;
        } else if (d100() <= 9) {
            *slot = kGems;
        } else if (d100() < 15) {
            *slot = kGold;
        }
        break;
    case kTerrainSwamp:
    case kTerrainDesert:
        if (d100() < 15)
            *slot = kOil;
        break;
    case kTerrainSea:
        // Fish appear only beside land, and one land neighbour is enough. The inner break leaves
        // the direction loop, not the switch.
        for (int d = 0; d < 6; ++d)
            if (const TileRec* n = GetTile(HexStep(tile, d, fFixedMap != 0)); n && IsLandTerrain(n->fTerrain)) {
                *slot = kFish;
                break;
            }
        break;
    case kTerrainFarmland:
        *slot = d100() > 65 ? kProduce : kGrain;
        break;
    default:
        break;
    }
    t->fVariant = static_cast<TTileVariant>(TileVariant(tile));
}

// Gives every great power that owns tiles one coal and one iron if it lacks them, preferring hills
// or mountains. It can still come up empty: a power with a single open tile gets coal there, and
// that tile is then refused for iron.
void TMapMgr::EnsureCoalAndIron() {
    constexpr int kHillsVariant = 8;
    constexpr int kMountainsVariant = 9;
    constexpr int kRandomTries = 1024;
    for (int g = kFirstGreatPower; g <= kLastGreatPower; ++g) {
        std::vector<int> tiles;
        for (const ProvinceRec& p : fProvinces)
            if (p.fOwner == g)
                for (int i = 0; i < p.fTileCount; ++i)
                    tiles.push_back(p.fTiles[i]);
        if (tiles.empty())
            continue;
        const auto holds = [&](std::uint8_t special) {
            return std::any_of(tiles.begin(), tiles.end(), [&](int tile) {
                const TileRec& t = fTiles[static_cast<std::size_t>(tile)];
                return t.fSpecials[0] == special || t.fSpecials[1] == special;
            });
        };
        const auto give = [&](std::uint8_t special, std::uint8_t other) {
            if (holds(special))
                return;
            const auto variant = [&](int tile) { return fTiles[static_cast<std::size_t>(tile)].fVariant; };
            int chosen = -1;
            // Variant 8 is hills without wool, and the first slot must be free, so this first
            // choice overwrites no first special. It takes the first match in province and tile
            // order, without a random draw.
            for (int tile : tiles)
                if ((variant(tile) == kMountainsVariant || variant(tile) == kHillsVariant) &&
                    fTiles[static_cast<std::size_t>(tile)].fSpecials[0] == kNoSpecial) {
                    chosen = tile;
                    break;
                }
            // Else a random tile that is neither hills nor mountains. The draws are
            // bounded, and the tile given the other guaranteed mineral is not taken, so
            // coal and iron never replace each other.
            const auto usable = [&](int tile) {
                const TileRec& t = fTiles[static_cast<std::size_t>(tile)];
                return t.fVariant != kHillsVariant && t.fVariant != kMountainsVariant &&
                       t.fSpecials[0] != other;
            };
            for (int i = 0; i < kRandomTries && chosen < 0; ++i) {
                const int tile = tiles[static_cast<std::size_t>(MapRandomMod(static_cast<int>(tiles.size())))];
                if (usable(tile))
                    chosen = tile;
            }
            // If all the draws missed, a plain scan finds a usable tile whenever one exists.
            for (std::size_t i = 0; i < tiles.size() && chosen < 0; ++i)
                if (usable(tiles[i]))
                    chosen = tiles[i];
            if (chosen < 0)
                return;
            TileRec& t = fTiles[static_cast<std::size_t>(chosen)];
            t.fSpecials[0] = special;
            // Whatever the tile held is replaced, and its picture with it: an open tile with
            // livestock drops from variant 3 to 1 when it receives coal.
            t.fSpecials[1] = kNoSpecial;
            t.fVariant = static_cast<TTileVariant>(TileVariant(chosen));
        };
        // Iron is handed out second and sees the coal just placed, through both the free-slot test
        // and the test against the other mineral.
        give(kCoal, kIron);
        give(kIron, kCoal);
    }
}

// Derives the picture number from terrain, first special, site flags and, for desert, the row.
// fVariant is a stored copy of this, so code that changes one of those must store it again. The
// second special has no influence.
int TMapMgr::TileVariant(int tile) const {
    const TileRec* t = GetTile(tile);
    if (!t)
        return 0;
    const std::uint8_t special = t->fSpecials[0];
    const int row = tile / kColumns;
    switch (t->fTerrain) {
    case kTerrainOpen:
        if (special == kCotton)
            return 2;
        if (special == kHorses)
            return 4;
        if (special == kLivestock)
            return 3;
        return (t->fSite & kSiteProvinceCapital) ? 14 : 1;
    case kTerrainForest:
        return 13;
    case kTerrainHills:
        return special == kWool ? 7 : 8;
    case kTerrainMountains:
        return 9;
    case kTerrainSwamp:
        return 10;
    case kTerrainDesert:
        // Desert in rows 0 to 14 and from 46 on gets its own picture. Only variant 11, the rows
        // between, receives edge art in ComputeTerrainJoins.
        return row <= 14 || row >= 46 ? 12 : 11;
    case kTerrainFarmland:
        return special == kGrain ? 5 : 6;
    default:
        return 0;
    }
}

// Averages the columns and rows of a country's tiles, rounding down, and returns the tile at that
// spot, which need not belong to the country. Returns -1 if no tile counts.
int TMapMgr::CountryCenterTile(int owner, int mode) const {
    if (fTiles.empty())
        return -1;
    // A live country with a capital counts only the land on the capital's landmass.
    int landmass = -2;
    if (owner >= 0 && owner <= kLastCountry) {
        const int capital = WorldHooks().CapitalTile(owner);
        if (const TileRec* c = GetTile(capital))
            if (const ProvinceRec* p = GetProvince(c->fProvince))
                landmass = p->fLandmass;
    }
    const auto counts = [&](const TileRec& t) {
        if (t.fOwner != owner)
            return false;
        if (landmass == -2)
            return true;
        const ProvinceRec* p = GetProvince(t.fProvince);
        return p && p->fLandmass == landmass;
    };
    long long count = 0, columns = 0, rows = 0;
    int west = 0, east = 0;
    for (int tile = 0; tile < kTiles; ++tile) {
        if (!counts(fTiles[static_cast<std::size_t>(tile)]))
            continue;
        const int column = tile % kColumns;
        ++count;
        columns += column;
        rows += tile / kColumns;
        west += column < 25 ? 1 : 0;
        east += column > 83 ? 1 : 0;
    }
    if (count == 0)
        return -1;
    // Tiles near both side edges suggest a country lying across the seam, where a plain average
    // would land mid-map. With 108 columns, three tiles at column 100 and one at 2 would average
    // 75.
    if (west && east) {
        if (mode == 0) {
            count = columns = rows = 0;
            for (int tile = 0; tile < kTiles; ++tile) {
                if (fTiles[static_cast<std::size_t>(tile)].fOwner != owner)
                    continue;
                int column = tile % kColumns;
                // Mode 0 pulls the tiles of the smaller side to the edge of the larger one. In the
                // example above column 2 becomes 107 and the average is 101. With equal counts
                // nothing is moved.
                if (east > west && column < 54)
                    column = kColumns - 1;
                else if (west > east && column >= 55)
                    column = 0;
                ++count;
                columns += column;
                rows += tile / kColumns;
            }
        } else {
            // Other modes move the western tiles one map width to the right: (302 + 108) / 4 gives
            // 102. The remainder taken at the end brings an average past the last column back onto
            // the map.
            columns += 108LL * west;
        }
    }
    return static_cast<int>((columns / count) % kColumns + (rows / count) * kColumns);
}

// ---- Bits the map screens draw from ----------------------------------------------------------

void TMapMgr::ComputeBorderBits(int tile, int mode) {
    TileRec* t = GetTile(tile);
    if (!t)
        return;
    const bool fixed = fFixedMap != 0;
    const bool all = mode != 2;
    std::array<const TileRec*, 6> n{};
    for (int d = 0; d < 6; ++d)
        n[static_cast<std::size_t>(d)] = GetTile(HexStep(tile, d, fixed));
    const bool sea = t->fTerrain == kTerrainSea;
    for (int d = 0; d < 6; ++d) {
        const std::uint8_t bit = HexDirectionBit(d);
        const TileRec* o = n[static_cast<std::size_t>(d)];
        // The edge of the map counts as a country border, in every mode.
        if (!o) {
            t->fCountryBorders |= bit;
            continue;
        }
        const bool otherSea = o->fTerrain == kTerrainSea;
        if (!sea) {
            if (otherSea) {
                if (all)
                    t->fCoastSides |= bit;
            } else {
                if (o->fOwner != t->fOwner)
                    t->fCountryBorders |= bit;
                if (all && o->fProvince != t->fProvince)
                    t->fProvinceBorders |= bit;
            }
        } else if (mode == 0 && otherSea && o->fOwner != t->fOwner) {
            t->fCountryBorders |= bit;
        }
    }
    if (sea) {
        // Where two adjoining land neighbours of a sea tile differ in owner or province, their
        // border runs into this tile, and the bit of the first of the two records it.
        for (int d = 0; d < 6; ++d) {
            const TileRec* a = n[static_cast<std::size_t>(d)];
            const TileRec* b = n[static_cast<std::size_t>((d + 1) % 6)];
            if (!a || !b || a->fTerrain == kTerrainSea || b->fTerrain == kTerrainSea)
                continue;
            if (a->fOwner != b->fOwner)
                t->fCountryBorders |= HexDirectionBit(d);
            if (all && a->fProvince != b->fProvince)
                t->fProvinceBorders |= HexDirectionBit(d);
        }
    }
    // The corners between NE and E and between E and SE.
    const auto differ = [&](int a, int b, bool province) {
        const TileRec* x = n[static_cast<std::size_t>(a)];
        const TileRec* y = n[static_cast<std::size_t>(b)];
        // One missing neighbour counts as different, two missing ones as the same.
        if (!x || !y)
            return x != y;
        return province ? x->fProvince != y->fProvince : x->fOwner != y->fOwner;
    };
    const auto corners = [&](std::uint8_t& border, bool province) {
        // A corner is set only where three parties meet: with owner 1 here, 2 to the NE and 3 to
        // the E it is set, but with 2 on both sides it is not.
        if ((border & 0x03) == 0x03 && differ(kHexNE, kHexE, province))
            border |= kBorderCornerNE_E;
        if ((border & 0x06) == 0x06 && differ(kHexE, kHexSE, province))
            border |= kBorderCornerE_SE;
    };
    corners(t->fCountryBorders, false);
    if (all)
        corners(t->fProvinceBorders, true);
}

// Must run once per tile and in rising tile order. It reads art already chosen to the west and
// north, and replaces the raw river code with an art code: a second run would take art code 11 for
// raw code 11 and turn it into 44 or 45.
void TMapMgr::ComputeTerrainJoins(int tile) {
    TileRec* t = GetTile(tile);
    if (!t)
        return;
    const bool fixed = fFixedMap != 0;
    std::array<TileRec*, 6> n{};
    for (int d = 0; d < 6; ++d)
        n[static_cast<std::size_t>(d)] = GetTile(HexStep(tile, d, fixed));
    const auto land = [](const TileRec* x) { return x && IsLandTerrain(x->fTerrain); };

    if (t->fTerrain == kTerrainSea) {
        bool coast = false;
        for (int d = 0; d < 6; ++d) {
            if (!land(n[static_cast<std::size_t>(d)]))
                continue;
            coast = true;
            t->fEdgeSides |= HexDirectionBit(d);
            if (MapCoin())
                t->fArtVariant |= HexDirectionBit(d);
        }
        if (coast) {
            if (t->fRiver)
                t->fRiver = static_cast<std::uint8_t>(RiverArtCode(tile));
            return;
        }
        // Open sea: now and then a decoration, often continuing one to the north.
        const TileRec* west = n[kHexW];
        // A decoration directly to the west, or no tile there, rules one out here, so decorations
        // do not sit side by side.
        if (!west || west->fArtVariant != 0)
            return;
        const int r = MapRandomMod(100);
        const int nw = n[kHexNW] ? n[kHexNW]->fArtVariant : 0;
        const int ne = n[kHexNE] ? n[kHexNE]->fArtVariant : 0;
        if (nw == 0 && ne == 0) {
            // With nothing to the north, 4 in 100 tiles start a decoration, numbered 1 to 4. Below
            // an existing one the chance is 8 in 100, and the number steps on from it, with 4
            // followed by 1.
            if (r < 4)
                t->fArtVariant = static_cast<std::uint8_t>(1 + (MapRandom() & 3));
        } else if (r <= 7) {
            int v = (nw != 0 ? nw : ne) + 1;
            if (v <= 0 || v >= 5)
                v = 1;
            t->fArtVariant = static_cast<std::uint8_t>(v);
        }
        return;
    }

    for (int d = 0; d < 6; ++d) {
        const TileRec* o = n[static_cast<std::size_t>(d)];
        if (!o)
            continue;
        const std::uint8_t bit = HexDirectionBit(d);
        if (o->fVariant == t->fVariant)
            t->fSameVariantSides |= bit;
        // Hills join other hills even when wool gives them different variants, 7 and 8. Where
        // hills meet mountains, both tiles mark the shared side.
        if (t->fTerrain == kTerrainHills) {
            if (o->fTerrain == kTerrainMountains)
                t->fEdgeSides |= bit;
            else if (o->fTerrain == kTerrainHills)
                t->fSameVariantSides |= bit;
        } else if (t->fTerrain == kTerrainMountains && o->fTerrain == kTerrainHills) {
            t->fEdgeSides |= bit;
        }
    }
    if (t->fTerrain == kTerrainMountains && MapCoin())
        t->fArtVariant = 1;
    if (t->fVariant == 11) {
        // Desert edges: the last desert neighbour decides by whether the neighbours before
        // and after it (round the tile) are desert too.
        const auto desert = [&](int d) {
            const TileRec* o = n[static_cast<std::size_t>((d + 6) % 6)];
            return o && o->fTerrain == kTerrainDesert;
        };
        // Desert at directions 1, 2 and 3 only: the last is 3, with desert before it but not
        // after, which gives 2. Desert at 5 and 0 only: the last is 5, with desert after it, which
        // gives 3. A lone desert neighbour gives 0.
        for (int d = 0; d < 6; ++d) {
            if (!desert(d))
                continue;
            const bool before = desert(d - 1);
            const bool after = desert(d + 1);
            t->fArtVariant = static_cast<std::uint8_t>(before && after ? 1 : before ? 2 : after ? 3 : 0);
        }
    }
    if (t->fRiver) {
        int code = RiverArtCode(tile);
        if (code >= 27 && code <= kRiverLastArtPiece)
            code -= 16;
        t->fRiver = static_cast<std::uint8_t>(code);
    }
}

// Turns a raw river code into the number of an art piece whose texture matches the pieces beside
// it. It relies on those neighbours having been converted already; codes without a case come back
// unchanged.
int TMapMgr::RiverArtCode(int tile) {
    const TileRec* t = GetTile(tile);
    if (!t)
        return 0;
    const int raw = t->fRiver;
    const bool sea = t->fTerrain == kTerrainSea;
    const int w = tile >= 1 ? fTiles[static_cast<std::size_t>(tile - 1)].fRiver : 0;
    // For a tile in the last column this is the first tile of the same row, its neighbour across
    // the seam. The value is used only in that column.
    const int x = tile >= kColumns - 1 ? fTiles[static_cast<std::size_t>(tile - (kColumns - 1))].fRiver : 0;
    const bool lastColumn = tile % kColumns == kColumns - 1;
    const auto in = [](int code, std::initializer_list<int> set) {
        return std::find(set.begin(), set.end(), code) != set.end();
    };
    // Sets A and B hold pieces that fix the texture for the tile to their east: 15, 21, 44 and 52
    // are first frames from bySeam, 16, 22, 45 and 53 second ones. C and D do the same towards the
    // west for the frames from byWest. New pieces must be added to the matching sets.
    const auto inA = [&](int c) { return in(c, {15, 17, 19, 21, 31, 33, 35, 37, 44, 52}); };
    const auto inB = [&](int c) { return in(c, {16, 18, 20, 22, 32, 34, 36, 38, 45, 53}); };
    const auto inC = [&](int c) { return in(c, {13, 17, 18, 23, 29, 33, 34, 39, 48, 56}); };
    const auto inD = [&](int c) { return in(c, {14, 19, 20, 24, 30, 35, 36, 40, 49, 57}); };
    // A piece with a frame for each of two textures: follow the tile to the west.
    const auto byWest = [&](int first, int second) {
        // Raw code 3 beside a western 15 becomes 13, beside a western 16 it becomes 14, and
        // otherwise a coin decides.
        if (inA(w))
            return first;
        if (inB(w))
            return second;
        return MapCoin() ? second : first;
    };
    // Follow the tile across the seam in the last column, else pick one.
    const auto bySeam = [&](int first, int second) {
        if (lastColumn) {
            if (inC(x))
                return first;
            if (inD(x))
                return second;
        }
        return MapCoin() ? (lastColumn ? second : first) : (lastColumn ? first : second);
    };
    if (sea) {
        switch (raw) {
        case 16: return 55;
        case 17: return byWest(56, 57);
        case 18: return 58;
        case 19: return 51;
        case 20: return bySeam(52, 53);
        case 21: return 54;
        default: return raw;
        }
    }
    switch (raw) {
    case 1: return 11;
    case 2: return 12;
    case 3: return byWest(13, 14);
    case 4: return bySeam(15, 16);
    case 5:
        // This piece has to match on both sides, hence four frames: 17 and 18 follow a first frame
        // to the west, 19 and 20 a second; 17 and 19 offer the first texture to the east, 18 and
        // 20 the second.
        if (lastColumn)
            return inA(w) ? (inC(x) ? 17 : 18) : (inC(x) ? 19 : 20);
        return inA(w) ? (MapCoin() ? 17 : 18) : (MapCoin() ? 19 : 20);
    case 6: return bySeam(21, 22);
    case 7: return byWest(23, 24);
    case 8: return 25;
    case 9: return 26;
    case 10: return 43;
    case 11: return bySeam(44, 45);
    case 12: return 46;
    case 13: return 47;
    case 14: return byWest(48, 49);
    case 15: return 50;
    default: return raw;
    }
}
