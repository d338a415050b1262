/*
 * Keeps a town's record and works out the commodities it collects from its own tile and the tiles
 * around it. Gather clears the totals and refills them in one of three ways, and GrowWithAge then
 * adds manufactured goods on the strength of whatever totals it finds, so its result depends on
 * the gather that ran before it. The record is saved and loaded field by field in a fixed order,
 * and a loaded one is checked before the town takes it over.
 */
#include "map/Town.h"

#include <algorithm>
#include <cstring>

#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/RecordIo.h"
#include "economy/TechMgr.h"
#include "services/TurnEngine.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"

KV_IMPLEMENT_CLASS(TTown, TObject)

namespace {

// Oil becomes fuel in a town only once this technology is in effect for its owner.
constexpr int16_t kFuelTech = 20;

// Founding turn and age both come from here; without a turn engine the turn counts as 0.
int16_t CurrentTurn() { return TurnEngine() != nullptr ? TurnEngine()->TurnNumber() : int16_t{0}; }

void CopyName(std::array<char, kTownNameBytes>& to, const char* text) {
    // Clearing first wipes the rest of a longer old name and keeps the last byte zero, since the
    // copy stops one byte short of the array. Null text gives an empty name.
    to.fill('\0');
    if (text != nullptr) std::strncpy(to.data(), text, kTownNameMaxLength);
}

} // namespace

// A new town is either a port or a depot, and a name that is too long is cut to fit.
void TTown::Init(const char* name, int16_t tile, bool isPort, int16_t owner) {
    CopyName(fName, name);
    fTile = tile;
    fOwner = owner;
    fPort = isPort ? 1 : 0;
    fDepot = isPort ? 0 : 1;
    fFounded = CurrentTurn();
    fSpare1 = 0;
    fSpare2 = 0;
    fConnected = 0;
    fTotals.fill(0);
}

bool TTown::HasOpenPort() const {
    return fPort != 0 && gMapMgr != nullptr && gMapMgr->PortIsOpen(fTile);
}

// Unlike Init, this refuses a name that is too long and keeps the old one.
bool TTown::SetName(const char* text) {
    if (text == nullptr || std::strlen(text) > kTownNameMaxLength) return false;
    CopyName(fName, text);
    return true;
}

void TTown::ComputeTotals() { Gather(TGather::kNow); }
void TTown::ComputeProspectTotals() { Gather(TGather::kProspect); }
void TTown::ComputeMaximumTotals() { Gather(TGather::kMaximum); }

// An owner who is not a great power is reported and the old totals stay, while a missing map or
// home tile leaves them all at zero.
void TTown::Gather(TGather how) {
    if (fOwner < kFirstGreatPower || fOwner > kLastGreatPower) {
        FailAssertion("UTown", 170);
        return;
    }
    fHoldsCapital = 0;
    fTotals.fill(0);
    const TMapMgr* map = gMapMgr;
    const TileRec* home = map != nullptr ? map->GetTile(fTile) : nullptr;
    if (home == nullptr) return;
    const TTechMgr* tech = TechMgr();

    std::array<int, 7> tiles{};
    const auto neighbours = HexNeighbours(fTile);
    std::copy(neighbours.begin(), neighbours.end(), tiles.begin());
    tiles[6] = fTile;
    for (const int tile : tiles) {
        const TileRec* rec = map->GetTile(tile);
        if (rec == nullptr) continue;
        const bool sea = rec->fTerrain == kTerrainSea;
        const bool ours = rec->fOwner == fOwner;
        bool counts = false;
        // kNow takes sea of any owner, but land only if it is the owner's and in the town's
        // service area. kProspect has no sea clause and also admits the owner's tiles whose
        // service area is 255. kMaximum ignores service areas.
        switch (how) {
        case TGather::kNow: counts = sea || (ours && rec->fServiceArea == home->fServiceArea); break;
        case TGather::kProspect:
            counts = ours && (rec->fServiceArea == home->fServiceArea || rec->fServiceArea == 255);
            break;
        case TGather::kMaximum: counts = sea || ours; break;
        }
        if (!counts) continue;

        // Only the tile's specials yield anything: every other commodity's output is 0.
        for (int slot = 0; slot < kTileSpecialSlots; ++slot) {
            const int c = rec->fSpecials[slot];
            // A commodity that repeats the one in slot 0 is skipped, so the tile does not count it
            // twice.
            if (!IsCommodity(c) || (slot > 0 && rec->fSpecials[0] == c)) continue;
            int output = map->TileSpecialOutput(tile, slot);
            switch (how) {
            case TGather::kNow:
                // Without a port the town gets no fish from the specials.
                if (c == kFish && fPort == 0) output = 0;
                break;
            case TGather::kProspect:
                // A mine not yet developed is counted as if it had reached level 1.
                if (IsMinedCommodity(c) && map->GetDevelopmentLevel(tile, TMapMgr::kMineClass) == 0) {
                    output = kOutputByLevel[static_cast<size_t>(c)][1];
                }
                break;
            case TGather::kMaximum:
                // A special that yields something now is valued at the highest level the owner's
                // technology allows. The clamp keeps the limit inside the table; without a
                // technology manager level 0 is used.
                if (output != 0) {
                    const int limit = tech != nullptr ? tech->DevLimit(fOwner, static_cast<int16_t>(c)) : 0;
                    output = kOutputByLevel[static_cast<size_t>(c)]
                                           [static_cast<size_t>(std::clamp(limit, 0, kDevelopmentLevelCount - 1))];
                }
                break;
            }
            fTotals[static_cast<size_t>(c)] = static_cast<int16_t>(fTotals[static_cast<size_t>(c)] + output);
        }
        // Each counted tile with a river adds one fish to a port, so three such tiles add three.
        if (rec->fRiver != 0 && fPort != 0 && how != TGather::kProspect) ++fTotals[kFish];

        // The flag is set only if the capital's tile passed the tests above. The province's
        // counters go to consecutive commodities from kCannedFood on, but are left out of the
        // maximum.
        const ProvinceRec* province = sea ? nullptr : map->GetProvince(rec->fProvince);
        if (province != nullptr && province->fCapitalTile == tile) {
            fHoldsCapital = 1;
            if (how == TGather::kMaximum) continue;
            for (int i = 0; i < kProvinceDevelopCounters; ++i) {
                int16_t& total = fTotals[static_cast<size_t>(kCannedFood + i)];
                total = static_cast<int16_t>(total + province->fDevelopCounters[i]);
            }
        }
    }
}

// Materials grow at even ages from 6 on and finished goods at odd ages from 11 on, so one call
// never does both. Each good gains at most one per call.
void TTown::GrowWithAge() {
    const int age = CurrentTurn() - fFounded;
    const TGreatPower* power = GreatPowerCountry(fOwner);
    TCity* city = power != nullptr ? power->City() : nullptr;
    if (city == nullptr) return;
    auto total = [this](int c) -> int16_t& { return fTotals[static_cast<size_t>(c)]; };
    // Grows the counter by one while it is below every limit.
    auto grow = [&](int c, std::initializer_list<int> limits) {
        // A limit is the total at which growth stops. With 5 cotton, 2 wool and a clothing factory
        // of level 8, the limits are 2 and 7 / 2 = 3, so fabric stops at 2; a factory below level
        // 4 allows none.
        if (std::all_of(limits.begin(), limits.end(), [&](int limit) { return total(c) < limit; })) ++total(c);
    };

    if (age > 4 && age % 2 == 0) {
        const int fibres = total(kCotton) + total(kWool);
        if (fibres != 0) grow(kFabric, {city->GetBuildingLevel(kClothingFactory) / 4, fibres / 2});
        if (total(kTimber) != 0) grow(kLumber, {city->GetBuildingLevel(kFurnitureFactory) / 4, total(kTimber) / 2});
        // The scarcer of the two inputs sets the limit: 6 coal and 4 iron allow 2 steel.
        if (total(kCoal) != 0 && total(kIron) != 0)
            grow(kSteel, {city->GetBuildingLevel(kFactory) / 4, std::min(total(kCoal), total(kIron)) / 2});
        const TTechMgr* tech = TechMgr();
        if (total(kOil) != 0 && tech != nullptr && tech->State(kFuelTech, fOwner) == kTechInEffect)
            grow(kFuel, {total(kOil) / 2});
    }
    if (age > 9 && age % 2 != 0) {
        const int16_t* net = city->FoodNeedsNet();
        // The three needs are added together, and the sum limits each good separately.
        const int needs = net[kClothing] + net[kHardware] + net[kFurniture];
        for (const auto& [good, source] : {std::pair{kClothing, kFabric}, std::pair{kFurniture, kLumber},
                                          std::pair{kHardware, kSteel}}) {
            // Two units of material are needed per good; a single one gives 1 / 2 = 0 and no
            // growth.
            if (total(source) != 0) grow(good, {total(source) / 2, needs});
        }
    }
}

// ReadFrom takes the fields in this same order, so a change here needs the same change there. The
// depot flag goes last because some record versions end before it.
void TTown::WriteTo(TStream& stream) {
    stream.WriteBytes(fName.data(), kTownNameBytes);
    for (const int16_t value : {fTile, fSpare1, fSpare2, fFounded, fOwner}) stream.WriteShort(value);
    WriteShortsBE(stream, fTotals);
    for (const int32_t value : {fConnected, fPort, fHoldsCapital}) stream.WriteLong(value);
    stream.WriteLong(fDepot);
}

void TTown::ReadFrom(TStream& stream) {
    // The values go into a separate town first, and this one is assigned only after the last
    // check.
    TTown read;
    stream.ReadBytes(read.fName.data(), kTownNameBytes);
    read.fName[kTownNameMaxLength] = '\0'; // a full 16-byte name keeps its first 15 characters
    read.fTile = stream.ReadShort();
    read.fSpare1 = stream.ReadShort();
    read.fSpare2 = stream.ReadShort();
    read.fFounded = stream.ReadShort();
    read.fOwner = stream.ReadShort();
    ReadShortsBE(stream, read.fTotals);
    read.fConnected = stream.ReadLong();
    read.fPort = stream.ReadLong();
    read.fHoldsCapital = stream.ReadLong();
    // A record without this field counts as a depot, even when it is also a port.
    read.fDepot = RecordHasField(kTownRecordVersionDepot) ? stream.ReadLong() : 1;

    CheckRecord(read.fTile >= 0 && read.fTile < HexGrid::kTiles);
    // Gather accepts the same range of owners.
    CheckRecord(read.fOwner >= kFirstGreatPower && read.fOwner <= kLastGreatPower);
    CheckRecord(IsFlag(read.fConnected) && IsFlag(read.fPort) && IsFlag(read.fHoldsCapital) && IsFlag(read.fDepot));
    CheckRecord(std::all_of(read.fTotals.begin(), read.fTotals.end(), [](int16_t v) { return v >= 0; }));

    fName = read.fName;
    fTile = read.fTile;
    fSpare1 = read.fSpare1;
    fSpare2 = read.fSpare2;
    fFounded = read.fFounded;
    fOwner = read.fOwner;
    fTotals = read.fTotals;
    fConnected = read.fConnected;
    fPort = read.fPort;
    fHoldsCapital = read.fHoldsCapital;
    fDepot = read.fDepot;
}
