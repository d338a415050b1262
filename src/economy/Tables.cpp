/*
 * Holds the fixed figures that the rest of the program looks up by number, with a few functions
 * that read them behind a range check. The tables are tied together only by position: a row's
 * index is itself the commodity, order kind, unit type or ship class, so moving a row hands its
 * figures to another entry. Indexing an array directly is unchecked, while the unit and ship
 * functions answer a number outside their range with a fixed fallback. The ship tables depend on
 * one another most: a class leads to a kind, a kind to an abbreviation, and the material rows
 * follow the order of kShipMaterialGoods.
 */
#include "economy/Tables.h"

#include <cstddef>

namespace {

// Packs four characters into one number with the first in the highest byte, so "text" becomes
// 0x74657874. The parameter type takes exactly four characters and the terminating NUL; a literal
// of another length does not compile.
constexpr uint32_t Code(const char (&c)[5]) {
    // The step through uint8_t stops a negative char from being sign-extended over the bytes above
    // it.
    return (static_cast<uint32_t>(static_cast<uint8_t>(c[0])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c[1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c[2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(c[3]));
}

} // namespace

// Indexed by commodity, then by development level. Coal, iron, oil, gems and gold yield nothing at
// level 0, so their tiles must be developed first: coal at level 2 gives 4, gems at level 2 give
// 2. Horses stay at 1 whatever the level, and the manufactured goods 7..16 keep zero rows so that
// the commodity number can index the table directly.
const std::array<std::array<int8_t, kDevelopmentLevelCount>, kCommodityCount> kOutputByLevel = {{
    {1, 2, 3, 4}, // cotton
    {1, 2, 3, 4}, // wool
    {1, 2, 3, 4}, // timber
    {0, 2, 4, 6}, // coal
    {0, 2, 4, 6}, // iron
    {1, 1, 1, 1}, // horses
    {0, 2, 4, 6}, // oil
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, // 7..11
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, // 12..16
    {1, 2, 3, 4}, // grain
    {1, 2, 3, 4}, // produce
    {1, 2, 3, 4}, // fish
    {1, 2, 3, 4}, // livestock
    {0, 1, 2, 3}, // gems
    {0, 1, 2, 3}, // gold
}};

// Has entries for commodities 0..16 only, so a loop over all 23 commodities must stop at
// kTradedCommodityCount before reading it. Prices step from 100 to 300 to 900 with the stage of
// manufacture; horses, at 300, are the exception among the raw materials.
const std::array<int16_t, kTradedCommodityCount> kBasePrices = {
    100, 100, 100, 100, 100, 300, 100, 100, 300, // cotton .. fabric
    300, 300, 300, 300, 900, 900, 900, 900,      // lumber .. arms
};

// In the order of TBuilding. The closing 0 belongs to housing and keeps the array as long as the
// enum.
const std::array<uint32_t, kBuildingCount> kBuildingCodes = {
    Code("text"), Code("clof"), Code("stee"), Code("fact"), Code("lumb"), Code("furf"),
    Code("oilr"), Code("ship"), Code("armo"), Code("trai"), Code("univ"), Code("powp"),
    Code("cann"), Code("ware"), Code("rail"), 0,
};

// The position is the order kind, so the groups must keep the lengths that the kind constants
// assume. Kind 36 is 34 + 2, civilian kind 2, "Farmers"; kind 55 is 53 + 2, building 2,
// "SteelMill". "General" fills place 33 although nothing can be ordered there, because without it
// every later name would shift by one.
const std::array<const char*, kOrderKindCount> kOrderNames = {
    "Cotton", "Wool", "Timber", "Coal", "Iron", "Horses", "Oil", "Food", "Fabric", "Lumber",
    "Paper", "Steel", "Fuel", "Clothing", "Furniture", "Hardware", "Arms", "grain", "produce",
    "fish", "livestock", "gems", "gold",
    "Trained", "Professionals",
    "Lt Inf", "Line Inf", "Hvy Inf", "Lt Cav", "Hvy Cav", "Lt Arty", "Hvy Arty", "Sappers",
    "General",
    "Miners", "Prospectors", "Farmers", "Foresters", "Engineers", "Ranchers", "Fishermen",
    "Developers", "Drillers",
    "Ship 1", "Ship 2", "Ship 3", "Ship 4", "Ship 5", "Ship 6", "Ship 7", "Ship 8",
    "Transport Cap", "Power", "Textile Mill", "Clothing Factory", "SteelMill",
    "Hardware Factory", "Lumberyard", "Furniture Factory", "Oil Refinery", "New Pop",
};

// Kinds 43 and 44 start with the merchant classes 1 and 2, kinds 47 and 48 with the warship
// classes 3 and 4. The other four slots hold 0, which is not a class that can be built.
const std::array<int16_t, 8> kStartingShipSlots = {1, 2, 0, 0, 3, 4, 0, 0};

namespace {
constexpr int16_t A = kArms;
constexpr int16_t H = kHorses;
constexpr int16_t F = kFuel;
constexpr int16_t P = kPaper;
// Stands in an input column when a row needs no such good; the amount beside it is then 0. Being
// -1, it fails IsCommodity and must not be used as an index.
constexpr int16_t N = kNoInput;
} // namespace

// The first column repeats the row number and has to stay equal to it. Row 21 reads: 10 arms, 4
// fuel, 5000 cash and one trained worker. The garrison types 0, 8 and 16 take only an untrained
// worker. Cash is a 16-bit field, so no price can exceed 32767.
const std::array<TRecruitCost, kUnitTypeCount> kUnitCosts = {{
    {0, N, 0, N, 0, 0, 1},
    {1, A, 1, N, 0, 200, 1},
    {2, A, 1, N, 0, 500, 1},
    {3, A, 1, N, 0, 1000, 2},
    {4, A, 1, H, 1, 100, 1},
    {5, A, 1, H, 1, 500, 2},
    {6, A, 2, H, 1, 1000, 2},
    {7, A, 2, N, 0, 1000, 2},
    {8, N, 0, N, 0, 0, 1},
    {9, A, 2, N, 0, 1500, 1},
    {10, A, 2, N, 0, 1500, 1},
    {11, A, 2, N, 0, 2000, 2},
    {12, A, 2, H, 1, 1000, 1},
    {13, A, 2, H, 1, 1500, 2},
    {14, A, 4, H, 1, 2000, 2},
    {15, A, 4, H, 1, 2000, 2},
    {16, N, 0, N, 0, 0, 1},
    {17, A, 4, N, 0, 2000, 2},
    {18, A, 4, N, 0, 2000, 2},
    {19, A, 4, N, 0, 3000, 2},
    {20, A, 4, F, 4, 2000, 2},
    {21, A, 10, F, 4, 5000, 2},
    {22, A, 6, F, 4, 2000, 2},
    {23, A, 8, N, 0, 5000, 2},
    {24, A, 2, N, 0, 5000, 4},
    {25, A, 2, N, 0, 6000, 4},
    {26, A, 3, N, 0, 7000, 4},
    {27, N, 0, N, 0, 9000, 4},
    {28, N, 0, N, 0, 9000, 4},
    {29, N, 0, N, 0, 9000, 4},
}};

// The rows differ only in cash, from 500 to 2000.
const std::array<TRecruitCost, kCivilianKindCount> kCivilianCosts = {{
    {0, P, 2, N, 0, 1500, 4},
    {1, P, 2, N, 0, 500, 4},
    {2, P, 2, N, 0, 1000, 4},
    {3, P, 2, N, 0, 1000, 4},
    {4, P, 2, N, 0, 2000, 4},
    {5, P, 2, N, 0, 1000, 4},
    {6, P, 2, N, 0, 1000, 4},
    {7, P, 2, N, 0, 2000, 4},
    {8, P, 2, N, 0, 1500, 4},
}};

// Kinds 25..31 begin with types 1..7 and kind 32 with type 24. Type 0, the garrison of the first
// generation, is in no slot.
const std::array<int16_t, 8> kStartingUnitOrderTypes = {1, 2, 3, 4, 5, 6, 7, 24};

// For types 0..23 the class column must equal type mod 8. The flags do not follow from the class:
// type 20 is a foot unit that digs in, while types 4 and 12 of the same class are neither. Siege
// points are separate from the artillery flag too, since types 22 and 23 are artillery with none
// and types 24..26 have 5 without being artillery.
const std::array<TUnitType, kUnitTypeCount> kUnitTypes = {{
    // abbreviation, class, icon, value, range, movement, attack, defence scale, siege,
    // artillery, dug in, foot
    {"MinMen", 0, 1, 70, 5, 40, 50.0f, 0.0025f, 0, false, true, true},
    {"Skirm", 1, 2, 137, 5, 60, 50.0f, 0.0015f, 0, false, true, true},
    {"Reg", 2, 1, 135, 5, 40, 100.0f, 0.002f, 0, false, true, true},
    {"Gren", 3, 1, 164, 5, 40, 125.0f, 0.002f, 0, false, true, true},
    {"Hussy", 4, 3, 165, 3, 110, 75.0f, 0.0015f, 0, false, false, false},
    {"Cuir", 5, 2, 211, 3, 90, 150.0f, 0.002f, 0, false, false, false},
    {"Lt Arty", 6, 2, 193, 9, 40, 35.0f, 0.004f, 2, true, true, false},
    {"Arty", 7, 1, 300, 11, 30, 50.0f, 0.005f, 2, true, true, false},
    {"Milit", 0, 1, 95, 8, 40, 75.0f, 0.0025f, 0, false, true, true},
    {"Rang", 1, 2, 243, 8, 60, 100.0f, 0.0015f, 0, false, true, true},
    {"RInf", 2, 1, 230, 8, 40, 150.0f, 0.0015f, 0, false, true, true},
    {"Guard", 3, 1, 265, 8, 40, 175.0f, 0.0015f, 0, false, true, true},
    {"Scout", 4, 3, 230, 5, 110, 100.0f, 0.0015f, 0, false, false, false},
    {"Carb", 5, 2, 275, 5, 90, 200.0f, 0.002f, 0, false, false, false},
    {"F-Arty", 6, 2, 323, 12, 40, 50.0f, 0.003f, 2, true, true, false},
    {"S-Arty", 7, 1, 549, 14, 30, 80.0f, 0.0035f, 2, true, true, false},
    {"Cons", 0, 1, 170, 10, 50, 100.0f, 0.0015f, 0, false, true, true},
    {"Cmdo", 1, 2, 450, 10, 70, 150.0f, 0.001f, 0, false, true, true},
    {"Inf", 2, 1, 471, 10, 50, 225.0f, 0.001f, 0, false, true, true},
    {"MGnr", 3, 1, 495, 10, 40, 250.0f, 0.001f, 0, false, true, true},
    {"MInf", 4, 3, 493, 10, 110, 225.0f, 0.0015f, 0, false, true, true},
    {"Armr", 5, 3, 1010, 12, 90, 600.0f, 0.001f, 0, false, false, false},
    {"MArty", 6, 2, 715, 15, 80, 80.0f, 0.001f, 0, true, true, false},
    {"RGun", 7, 1, 913, 17, 30, 100.0f, 0.001f, 0, true, true, false},
    {"Sapp", 8, 1, 193, 5, 40, 25.0f, 0.003f, 5, false, true, true},
    {"Sabo", 8, 2, 260, 8, 40, 40.0f, 0.0025f, 5, false, true, true},
    {"Engi", 8, 3, 360, 10, 50, 60.0f, 0.0015f, 5, false, true, true},
    {"Gnrl", 9, 2, 200, 0, 90, 0.0f, 0.001f, 0, false, false, false},
    {"", 9, 2, 200, 0, 90, 0.0f, 0.001f, 0, false, false, false},
    {"", 9, 2, 200, 0, 90, 0.0f, 0.001f, 0, false, false, false},
}};

// An invalid type gives 0, which is also the garrison's class, so a caller that must tell them
// apart has to test IsUnitType itself.
int16_t UnitTypeClass(int unitType) {
    return IsUnitType(unitType) ? kUnitTypes[static_cast<std::size_t>(unitType)].unitClass : 0;
}

// The rating in the last column equals the value in kUnitTypes for types 16..26 but differs for
// types 0..15, so neither column can replace the other.
const std::array<std::array<int16_t, kUnitStatCount>, kUnitTypeCount> kUnitStats = {{
    // defence, attack, bust fort, bombard, mobility, skirmish, rating
    {30, 20, 1, 1, 10, 0, 60},
    {50, 25, 1, 1, 35, 75, 110},
    {75, 35, 1, 1, 10, 0, 120},
    {94, 50, 1, 1, 10, 0, 154},
    {38, 40, 1, 1, 70, 50, 148},
    {56, 100, 1, 1, 50, 0, 206},
    {13, 20, 40, 42, 10, 0, 167},
    {15, 20, 60, 70, 5, 0, 240},
    {45, 30, 1, 1, 15, 0, 90},
    {100, 55, 1, 1, 50, 125, 205},
    {150, 55, 1, 1, 15, 0, 220},
    {175, 70, 1, 1, 15, 0, 260},
    {50, 70, 1, 1, 100, 100, 240},
    {75, 140, 1, 1, 65, 0, 280},
    {25, 25, 65, 71, 15, 0, 272},
    {34, 30, 95, 132, 5, 0, 420},
    {100, 50, 1, 1, 20, 0, 170},
    {225, 105, 1, 1, 70, 200, 450},
    {338, 113, 1, 1, 20, 0, 471},
    {375, 100, 1, 1, 20, 0, 495},
    {225, 113, 1, 1, 150, 0, 493},
    {375, 250, 1, 1, 100, 0, 1010},
    {120, 64, 105, 142, 70, 0, 715},
    {150, 30, 130, 201, 10, 0, 913},
    {13, 10, 155, 1, 10, 0, 193},
    {24, 16, 205, 1, 15, 0, 260},
    {60, 30, 255, 1, 20, 0, 360},
    {0, 0, 0, 0, 0, 0, 0}, // the generals
    {0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0},
}};

// Type 2 has defence 75 against a base of 150, which makes 50 percent; type 18 with 338 makes 225,
// so percentages may pass 100. The last base is 0 and must never be a divisor.
const std::array<int16_t, kUnitStatCount> kUnitStatBases = {150, 150, 65, 75, 100, 250, 0};

const std::array<TShipClass, kShipClassRows> kShipClasses = {{
    // gun, range, vulnerability, hull, manoeuvre, cargo, line, speed, reach
    {0, 0, 0, 0, 0, 0, -1, 0, 0},
    {0, 0, 100, 600, 0, 2, -1, 1, 0},
    {0, 0, 95, 1000, 0, 4, -1, 1, 0},
    {300, 5, 90, 900, 4, 0, 1, 3, 1},
    {600, 6, 80, 1700, 3, 0, 0, 2, 1},
    {0, 0, 95, 900, 0, 8, -1, 1, 0},
    {0, 0, 100, 600, 0, 4, -1, 1, 0},
    {300, 7, 80, 700, 7, 0, 2, 5, 2},
    {500, 8, 45, 1200, 5, 0, 3, 3, 2},
    {1000, 10, 40, 1800, 6, 0, 1, 4, 3},
    {0, 0, 75, 1200, 0, 16, -1, 1, 0},
    {600, 9, 50, 1000, 8, 0, 2, 6, 3},
    {2000, 13, 30, 2800, 7, 0, 0, 5, 4},
    {1800, 13, 45, 2200, 9, 0, 1, 6, 4},
    {500, 7, 60, 1200, 5, 3, 0, 3, 2}, // reference row
}};

// Fixes the row order of kShipMaterials: a change here needs the same change there and in
// ShipClassArms. Read down a column for one ship: class 13 takes 18 arms, 22 steel and 20 fuel.
const std::array<int16_t, kShipMaterialCount> kShipMaterialGoods = {kLumber, kFabric, kArms,
                                                                     kSteel,  kCoal,   kFuel};

// Columns: ship class 0..15.
const std::array<std::array<int16_t, kShipMaterialColumns>, kShipMaterialCount> kShipMaterials = {{
    {0, 4, 7, 5, 8, 6, 6, 6, 4, 8, 0, 2, 0, 0, 0, 0},      // lumber
    {0, 2, 3, 2, 3, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0},      // fabric
    {0, 0, 0, 2, 5, 0, 0, 3, 6, 15, 0, 8, 24, 18, 10, 0},  // arms
    {0, 0, 0, 0, 0, 2, 0, 0, 4, 10, 8, 6, 30, 22, 0, 0},   // steel
    {0, 0, 0, 0, 0, 10, 0, 10, 10, 20, 20, 20, 0, 0, 0, 0}, // coal
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 20, 0, 0},    // fuel
}};

// Accepts classes 0..13 only, so the reference row 14 gives 0 here, although ShipClassField(14, 0)
// gives 500.
int32_t ShipClassGunPower(int shipClass) {
    return IsShipClass(shipClass) ? kShipClasses[static_cast<std::size_t>(shipClass)].gunPower : 0;
}

int32_t ShipClassSpeed(int shipClass) {
    return IsShipClass(shipClass) ? kShipClasses[static_cast<std::size_t>(shipClass)].speed : 0;
}

int32_t ShipClassCargo(int shipClass) {
    return IsShipClass(shipClass) ? kShipClasses[static_cast<std::size_t>(shipClass)].cargo : 0;
}

int32_t ShipClassField(int shipClass, int column) {
    // The 0 returned on failure is also a genuine line number, so column 6 cannot signal a bad
    // class by itself.
    if (shipClass < 0 || shipClass >= kShipClassRows || column < 0 || column >= kShipClassColumns) return 0;
    const TShipClass& k = kShipClasses[static_cast<std::size_t>(shipClass)];
    // The order of this list is the column numbering, and the functions below pass those numbers
    // as literals.
    const std::array<int32_t, kShipClassColumns> row = {k.gunPower, k.gunRange, k.vulnerability,
                                                        k.maxHull,  k.manoeuvre, k.cargo,
                                                        k.line,     k.speed,     k.reach};
    return row[static_cast<std::size_t>(column)];
}

// The extra range check matters because ShipClassField accepts row 14: without it this would
// return 7 for class 14 instead of 0.
int32_t ShipClassRange(int shipClass) { return IsShipClass(shipClass) ? ShipClassField(shipClass, 1) : 0; }
int32_t ShipClassVulnerability(int shipClass) { return IsShipClass(shipClass) ? ShipClassField(shipClass, 2) : 0; }
int32_t ShipClassMaxHull(int shipClass) { return IsShipClass(shipClass) ? ShipClassField(shipClass, 3) : 0; }
int32_t ShipClassManoeuvre(int shipClass) { return IsShipClass(shipClass) ? ShipClassField(shipClass, 4) : 0; }
int32_t ShipClassReach(int shipClass) { return IsShipClass(shipClass) ? ShipClassField(shipClass, 8) : 0; }
// Falls back to -1, since 0 is a real line of warships.
int32_t ShipClassLine(int shipClass) { return IsShipClass(shipClass) ? ShipClassField(shipClass, 6) : -1; }

// The kinds count upwards over the warship classes alone, leaving -1 exactly where the line is -1.
// Class 9 has kind 4, whose abbreviation is "IB".
const std::array<int16_t, kShipClassCount> kShipClassKinds = {-1, -1, -1, 0, 1, -1, -1, 2, 3, 4, -1, 5, 6, 7};
const std::array<const char*, kShipKindCount> kShipKindAbbreviations = {"FF", "SL", "RD", "IC",
                                                                        "IB", "CL", "BB", "BC"};

// Test the result for -1 before using it as an index into kShipKindAbbreviations.
int16_t ShipClassKind(int shipClass) {
    return IsShipClass(shipClass) ? kShipClassKinds[static_cast<std::size_t>(shipClass)] : int16_t{-1};
}

int32_t ShipClassArms(int shipClass) {
    constexpr std::size_t kArmsRow = 2; // the row of kArms in kShipMaterialGoods
    return IsShipClass(shipClass) ? kShipMaterials[kArmsRow][static_cast<std::size_t>(shipClass)] : 0;
}

const std::array<int32_t, kShipClassCount> kShipClassMilitaryValue = {0,   0, 0,   150, 300,  0,    0,
                                                                      200, 400, 650, 0, 450, 1500, 1200};

// Columns follow the commodity numbers. Row 0 alone holds raw materials, food crops or arms; rows
// 1..4 begin with processed goods only, and row 4 has no clothing or furniture either. No row
// holds any fuel.
const std::array<std::array<int16_t, kCommodityCount>, kStartingStockRows> kStartingStock = {{
    {15, 15, 30, 15, 15, 5, 0, 20, 20, 20, 20, 20, 0, 10, 10, 10, 10, 10, 5, 0, 5, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 20, 10, 15, 8, 10, 0, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 15, 10, 20, 6, 15, 0, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 10, 8, 15, 4, 10, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 5, 6, 10, 2, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
}};
