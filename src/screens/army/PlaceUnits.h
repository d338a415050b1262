#pragma once
// The map screen's developer windows that place units: window 9460 asks for a number of
// land units of each of the 30 types for the clicked tile's province, window 9462 for the
// owner and a number of ships of each ship class that has a field, for the selected zone.
//
// The fields are tagged "num" plus a letter from "a" (type or class 0) on, their labels
// "nam" plus the same letter; lookups take the first view with a tag. Every number read is
// kept within 0..255 whatever was typed.

#include <array>
#include <cstdint>

#include "economy/Tables.h"

class TView;
class TZone;

inline constexpr std::int16_t kPlaceArmyUnitsWindow = 9460;
inline constexpr std::int16_t kPlaceShipsWindow = 9462;

using UnitTypeCounts = std::array<std::int16_t, kUnitTypeCount>;
using ShipClassCounts = std::array<std::int16_t, kShipClassCount>;

// The tag of field `index` or its label: "num" / "nam" plus "a" + index.
std::int32_t PlaceFieldTag(int index);
std::int32_t PlaceLabelTag(int index);

// Labels the 30 pairs with the unit type names (string list 10007, entries 1..30).
void LabelPlaceArmyUnits(TView* root);
// The counts typed for types 0..29 (0 where a field is missing).
UnitTypeCounts ReadPlaceArmyUnits(TView* root);
// Raises the counted units in the province for its owner and has the owner name them;
// answers how many were made (none for a province off the map or without an owner in the
// game).
int PlaceArmyUnits(std::int16_t province, const UnitTypeCounts& counts);

// Labels every "nam" + letter 0..28 there is with the ship class names (string list 10006,
// entries 1..29).
void LabelPlaceShips(TView* root);
// The owner typed into "owne" (-1 when it is missing) and the counts of classes 0..13
// (0 where a field is missing).
void ReadPlaceShips(TView* root, std::int16_t& owner, ShipClassCounts& counts);
// Builds the counted warships for the owner in the zone; answers how many were made. An
// owner that is not a great power (0..6), or no zone, places nothing.
int PlaceShips(std::int16_t owner, TZone* zone, const ShipClassCounts& counts);

// The developer's clicks: the window is built, labelled, posed, read, and the units are
// made (army mode: the tile's province; navy mode: the zone, then its fleet is selected
// again when a ship was made).
void PoseArmyUnitsWindow(std::int16_t tile);
// Answers whether any ship was made.
bool PoseShipsWindow(TZone* zone);
