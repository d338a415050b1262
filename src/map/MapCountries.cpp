// The map manager's questions about countries: which provinces touch, whose land shares a
// landmass, which provinces a country can reach, and what provinces and land are worth.

#include "economy/Country.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "economy/TradeMgr.h"
#include "services/Services.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"

#include <set>

namespace {

// A province's own value starts here, before specials, town and capital role are added. With town
// level 2 and no specials it comes to 200 + 2 * 500 = 1200.
constexpr int kPlainProvinceValue = 200;
constexpr int kTownLevelValue = 500;
constexpr int kPowerCapitalValue = 5000;
constexpr int kMinorCapitalValue = 2000;
constexpr int kGemsPrice = 500;
constexpr int kGoldPrice = 200;
// Land costs ten times the commodity's base price, so a base price of 30 gives 300. The gems and
// gold land prices below keep the same ratio to their fixed prices.
constexpr int kLandPriceFactor = 10;
constexpr int kGemsLandPrice = 5000;
constexpr int kGoldLandPrice = 2000;

// The overlord code of a minor nation, or -1 (independent) when it does not exist.
int OverlordOf(int country) {
    const TCountry* c = Country(country);
    return c != nullptr ? c->Overlord() : kIndependent;
}

// The owner is `country` itself or a minor nation that is its colony or in its empire.
bool OnSideOf(int owner, int country) {
    if (owner == country) return true;
    // A great power's land, or land tested against a minor nation, matches by direct ownership
    // only.
    if (!IsMinorId(owner) || !IsGreatPowerId(country)) return false;
    const int overlord = OverlordOf(owner);
    // An overlord code is one of two bases plus the power's id, so colony and empire members of
    // power 3 carry different codes and both must be tested.
    return overlord == kColonyBase + country || overlord == kEmpireBase + country;
}

// The market's base price of a traded commodity (the table's when no market runs).
int BasePrice(int commodity) {
    if (const TTradeMgr* market = TradeMgr()) return market->GetBasePrice(static_cast<int16_t>(commodity));
    // The table is indexed unchecked, so callers must pass a commodity it covers.
    return kBasePrices[static_cast<size_t>(commodity)];
}

} // namespace

// Only a's neighbour list is read, so the answer is symmetric only if the two lists agree.
bool TMapMgr::ProvincesAdjacent(int a, int b) const {
    const ProvinceRec* p = GetProvince(a);
    if (p == nullptr) return false;
    for (int i = 0; i < p->fNeighbourCount && i < kProvinceNeighbourSlots; ++i) {
        if (p->fNeighbours[i] == b) return true;
    }
    return false;
}

int TMapMgr::BorderTileToward(int province, int neighbour) const {
    const ProvinceRec* p = GetProvince(province);
    if (p == nullptr) return -1;
    for (int i = 0; i < kProvinceNeighbourSlots; ++i) {
        // Neighbour and border tile share a slot index. The test for a negative id keeps such a
        // request from matching a slot that holds the same negative value.
        if (p->fNeighbours[i] == neighbour && neighbour >= 0) return p->fBorderTiles[i];
    }
    return -1;
}

// Touching means having land on a common landmass id, not a shared border. Colonies and empire
// members count for both countries, and provinces with a negative landmass are ignored.
bool TMapMgr::LandmassesTouch(int countryA, int countryB) const {
    std::set<int> landmassesOfA;
    for (const ProvinceRec& p : fProvinces) {
        if (p.fLandmass >= 0 && OnSideOf(p.fOwner, countryA)) landmassesOfA.insert(p.fLandmass);
    }
    for (const ProvinceRec& p : fProvinces) {
        if (p.fLandmass >= 0 && OnSideOf(p.fOwner, countryB) && landmassesOfA.count(p.fLandmass) != 0) return true;
    }
    return false;
}

// True only when all three routes fail: a neighbour owned directly by the country, the country's
// own ownership of the province (with at least one neighbour listed), and an ocean zone on its
// coast. With no ocean loaded the last route fails too.
bool TMapMgr::ProvinceUnreachable(int province, int country) const {
    if (ProvinceBordersCountry(province, country, false)) return false;
    ProvinceNeighbourList neighbours{};
    if (NeighboursOwnedBy(province, country, neighbours) != 0) return false;
    return gOcean == nullptr || gOcean->ZoneOfCoastalProvince(province) == nullptr;
}

bool TMapMgr::CountriesBorder(int countryA, int countryB) const {
    const TCountry* a = Country(countryA);
    if (a == nullptr) return false;
    const TLongList& provinces = a->Provinces();
    // The province list is numbered from 1, so the last index is Count() itself.
    for (int32_t i = 1; i <= provinces.Count(); ++i) {
        if (ProvinceBordersCountry(provinces.At(i), countryB, false)) return true;
    }
    return false;
}

bool TMapMgr::ProvinceBordersCountry(int province, int country, bool withDependents) const {
    const ProvinceRec* p = GetProvince(province);
    if (p == nullptr) return false;
    const bool dependents = withDependents && IsGreatPowerId(country);
    for (int i = 0; i < p->fNeighbourCount && i < kProvinceNeighbourSlots; ++i) {
        const ProvinceRec* next = GetProvince(p->fNeighbours[i]);
        if (next == nullptr) continue;
        if (next->fOwner == country) return true;
        // Only empire members count as dependents here. Colonies do not, unlike in OnSideOf.
        if (dependents && IsMinorId(next->fOwner) && OverlordOf(next->fOwner) == kEmpireBase + country) return true;
    }
    return false;
}

// The country must own the province itself; the neighbours are copied whoever owns them. A result
// of 0 means either a different owner or no neighbours, and `out` is then left untouched.
int TMapMgr::NeighboursOwnedBy(int province, int country, ProvinceNeighbourList& out) const {
    const ProvinceRec* p = GetProvince(province);
    if (p == nullptr || p->fOwner != country) return 0;
    int count = 0;
    for (; count < p->fNeighbourCount && count < kProvinceNeighbourSlots; ++count) {
        out[static_cast<size_t>(count)] = p->fNeighbours[count];
    }
    return count;
}

int TMapMgr::ProvinceNeighboursOf(int province, int country, ProvinceNeighbourList& out,
                                  bool withDependents) const {
    const int count = NeighboursOwnedBy(province, country, out);
    if (count != 0 || !withDependents || !IsGreatPowerId(country)) return count;
    // A province has a single owner, so at most one minor nation can fill the list and the search
    // stops there.
    for (int minor = kFirstMinorId; minor < kCountryCount; ++minor) {
        if (OverlordOf(minor) != kEmpireBase + country) continue;
        if (const int found = NeighboursOwnedBy(province, minor, out); found != 0) return found;
    }
    return 0;
}

// The result has three states: -1 for no such province, 1 for an idle mobile unit, 0 otherwise.
// Testing it as a plain boolean would take -1 for yes.
int TMapMgr::ProvinceHasIdleArmy(int province) const {
    if (GetProvince(province) == nullptr) return -1;
    const IArmyMgr* army = Services().armyMgr;
    return army != nullptr && army->HasIdleMobileUnit(static_cast<int16_t>(province)) ? 1 : 0;
}

void TMapMgr::ComputeProvinceValues() {
    // The loops below index exactly kProvinceCount provinces. With any other size nothing is
    // computed and the earlier values stay.
    if (fProvinces.size() != static_cast<size_t>(kProvinceCount)) return;
    // Commodities given no price below stay at 0 and add nothing to a province.
    std::array<int, kCommodityCount> price{};
    for (int c = 0; c < kTradedCommodityCount; ++c) price[static_cast<size_t>(c)] = BasePrice(c);
    price[kGems] = kGemsPrice;
    price[kGold] = kGoldPrice;
    const TTechMgr* tech = TechMgr();
    // Without a technology manager oil counts as unknown and is left out of the values.
    const bool oilKnown = tech != nullptr && tech->IsTechAvailable(TMapMgr::kOilTechnology);

    // Each province's own value: its specials at those prices, its town, its capital role.
    std::array<int32_t, kProvinceCount> own{};
    for (int province = 0; province < kProvinceCount; ++province) {
        const ProvinceRec& p = fProvinces[static_cast<size_t>(province)];
        int32_t v = kPlainProvinceValue;
        for (int i = 0; i < p.fTileCount && i < kProvinceTileSlots; ++i) {
            const TileRec* tile = GetTile(p.fTiles[i]);
            if (tile == nullptr) continue;
            for (int slot = 0; slot < kTileSpecialSlots; ++slot) {
                const int special = tile->fSpecials[slot];
                if (!IsCommodity(special) || (special == kOil && !oilKnown)) continue;
                v += TileSpecialOutput(p.fTiles[i], slot) * price[static_cast<size_t>(special)];
            }
        }
        own[static_cast<size_t>(province)] = v + kTownLevelValue * p.fTownLevel;
    }
    for (int country = 0; country < kCountryCount; ++country) {
        const TCountry* c = Country(country);
        if (c == nullptr) continue;
        const int capital = c->GetCapitalProvince();
        if (capital < 0 || capital >= kProvinceCount) continue;
        own[static_cast<size_t>(capital)] += IsGreatPowerId(country) ? kPowerCapitalValue : kMinorCapitalValue;
    }

    // A tenth of each neighbour's own value joins it.
    int64_t sum = 0;
    // This pass reads only the finished own values, never fValue, so shares do not compound and
    // province order does not matter. A plain province of 200 beside one of 5700 ends at 200 + 570
    // = 770. Each share is rounded down separately.
    for (int province = 0; province < kProvinceCount; ++province) {
        ProvinceRec& p = fProvinces[static_cast<size_t>(province)];
        int32_t value = own[static_cast<size_t>(province)];
        for (int i = 0; i < p.fNeighbourCount && i < kProvinceNeighbourSlots; ++i) {
            const int next = p.fNeighbours[i];
            if (next >= 0 && next < kProvinceCount) value += own[static_cast<size_t>(next)] / 10;
        }
        p.fValue = value;
        sum += value;
    }
    fAverageValue = static_cast<int32_t>(sum / kProvinceCount);
}

// Each special slot adds its price once, whatever the tile's output or development; a tile without
// priced specials costs 0.
int TMapMgr::LandPrice(int tile) const {
    const TileRec* rec = GetTile(tile);
    if (rec == nullptr) return 0;
    int price = 0;
    for (const std::uint8_t special : rec->fSpecials) {
        if (special < kTradedCommodityCount)
            price += kLandPriceFactor * BasePrice(special);
        else if (special == kGems)
            price += kGemsLandPrice;
        else if (special == kGold)
            price += kGoldLandPrice;
    }
    return price;
}
