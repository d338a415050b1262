/*
 * Turns numbers typed into a window into new land units or ships on the map. Each Pose function
 * builds its window, fills in the labels, poses it, reads the fields in a callback and hands the
 * counts to the matching Place function. Labels and fields are found through tags computed from an
 * index, so the loops here and the letters in the window templates must agree. Nothing is stored
 * between calls; the results go into the game through the new units and ships themselves.
 */
#include "screens/army/PlaceUnits.h"

#include <algorithm>

#include "economy/Country.h"
#include "framework/NumberText.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Ocean.h"
#include "map/Unit.h"
#include "military/Ship.h"
#include "screens/tech/PoseWindow.h"
#include "services/StringSource.h"
#include "services/TurnEngine.h"

namespace {

constexpr int kShipLabels = 29;
constexpr std::int32_t kMostPerField = 255;

// Packs four characters into one number, the first in the highest byte. "num" with index 2 gives
// the bytes n, u, m, c. The index must be small enough for 'a' + index to stay within one byte, or
// it would spill into the third letter.
std::int32_t LetterTag(const char (&prefix)[4], int index) {
    return (static_cast<std::int32_t>(static_cast<unsigned char>(prefix[0])) << 24) |
           (static_cast<std::int32_t>(static_cast<unsigned char>(prefix[1])) << 16) |
           (static_cast<std::int32_t>(static_cast<unsigned char>(prefix[2])) << 8) | ('a' + index);
}

// The strings are counted from 1 and the tags from 0, hence index + 1. A label the window lacks is
// skipped, so a caller may run past the labels that exist.
void Label(TView* root, int index, std::int16_t list) {
    if (auto* label = dynamic_cast<TStaticText*>(root->FindSubView(PlaceLabelTag(index))))
        label->SetText(GetGameString(list, static_cast<std::int16_t>(index + 1)), false);
}

// The field's number within 0..255; 0 when there is no field.
std::int16_t FieldCount(TView* root, std::int32_t tag) {
    auto* field = dynamic_cast<TNumberText*>(root->FindSubView(tag));
    if (!field) return 0;
    // The clamp comes before the narrowing: 70000 becomes 255, where narrowing first would give
    // 4464.
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(field->GetValue(), 0, kMostPerField));
}

} // namespace

std::int32_t PlaceFieldTag(int index) { return LetterTag("num", index); }
std::int32_t PlaceLabelTag(int index) { return LetterTag("nam", index); }

void LabelPlaceArmyUnits(TView* root) {
    if (!root) return;
    for (int type = 0; type < kUnitTypeCount; ++type) Label(root, type, kUnitTypeNameList);
}

UnitTypeCounts ReadPlaceArmyUnits(TView* root) {
    UnitTypeCounts counts{};
    if (!root) return counts;
    for (int type = 0; type < kUnitTypeCount; ++type)
        counts[static_cast<std::size_t>(type)] = FieldCount(root, PlaceFieldTag(type));
    return counts;
}

int PlaceArmyUnits(std::int16_t province, const UnitTypeCounts& counts) {
    // The range is tested before the lookup, so GetProvince is not asked for a number off the map.
    const ProvinceRec* record =
        gMapMgr && province >= 0 && province < kProvinceCount ? gMapMgr->GetProvince(province) : nullptr;
    TCountry* owner = record ? Country(record->fOwner) : nullptr;
    if (!owner) return 0;
    int made = 0;
    for (int type = 0; type < kUnitTypeCount; ++type)
        for (int n = 0; n < counts[static_cast<std::size_t>(type)]; ++n) {
            auto* unit = new TMilitaryUnit();
            unit->Init(static_cast<std::int16_t>(type), province, record->fOwner, 0);
            ++made;
        }
    // Called once after the loops, so the whole batch exists by then, and not at all when nothing
    // was made.
    if (made > 0) owner->NameNewUnits();
    return made;
}

void LabelPlaceShips(TView* root) {
    if (!root) return;
    for (int index = 0; index < kShipLabels; ++index) Label(root, index, kShipClassNameList);
}

void ReadPlaceShips(TView* root, std::int16_t& owner, ShipClassCounts& counts) {
    // Both results are reset before the first return, so the caller's earlier values never survive
    // a failed read.
    owner = -1;
    counts = {};
    if (!root) return;
    if (auto* field = dynamic_cast<TNumberText*>(root->FindSubView(MakeId("owne"))))
        owner = static_cast<std::int16_t>(std::clamp<std::int32_t>(field->GetValue(), -1, kMostPerField));
    for (int shipClass = 0; shipClass < kShipClassCount; ++shipClass)
        counts[static_cast<std::size_t>(shipClass)] = FieldCount(root, PlaceFieldTag(shipClass));
}

int PlaceShips(std::int16_t owner, TZone* zone, const ShipClassCounts& counts) {
    if (!zone || owner < 0 || owner >= kGreatPowerCount) return 0;
    int made = 0;
    // Only ships that NewShip really returns are counted, so the answer can be lower than the sum
    // of the counts.
    for (int shipClass = 0; shipClass < kShipClassCount; ++shipClass)
        for (int n = 0; n < counts[static_cast<std::size_t>(shipClass)]; ++n)
            if (NewShip(static_cast<std::int16_t>(shipClass), zone, owner, nullptr)) ++made;
    return made;
}

void PoseArmyUnitsWindow(std::int16_t tile) {
    const TileRec* record = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (!record) return;
    TWindow* window = BuildTemplateWindow(kPlaceArmyUnitsWindow);
    if (!window) return;
    LabelPlaceArmyUnits(window);
    UnitTypeCounts counts{};
    // The fields are read inside the callback into a local that outlives the window, which is not
    // touched after this call. If the callback does not run, the counts stay zero and nothing is
    // placed.
    PoseAndFreeWindow(window, [&] { counts = ReadPlaceArmyUnits(window); });
    PlaceArmyUnits(record->fProvince, counts);
}

bool PoseShipsWindow(TZone* zone) {
    TWindow* window = BuildTemplateWindow(kPlaceShipsWindow);
    if (!window) return false;
    LabelPlaceShips(window);
    // With -1 as the starting owner, PlaceShips makes nothing unless the callback has read a valid
    // one.
    std::int16_t owner = -1;
    ShipClassCounts counts{};
    PoseAndFreeWindow(window, [&] { ReadPlaceShips(window, owner, counts); });
    const bool made = PlaceShips(owner, zone, counts) > 0;
    if (made && gOcean) gOcean->UpdateSeaZoneVisibility();
    return made;
}
