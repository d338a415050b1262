#pragma once
// The game's constant tables: commodities and their base prices, the city buildings, the
// production order kinds and their names, the recruitment costs of units and civilians,
// the military unit types with their classes and combat attributes, the ship classes and
// the goods a shipyard spends on them, and the starting warehouse. Every part of the game
// reads these tables from here.

#include <array>
#include <cstdint>

// ---- Commodities -------------------------------------------------------------------------

inline constexpr int kCommodityCount = 23;
// Commodities 0..16 are traded on the world market; 17..22 never are.
inline constexpr int kTradedCommodityCount = 17;

enum TCommodity : int16_t {
    kCotton = 0,
    kWool = 1,
    kTimber = 2,
    kCoal = 3,
    kIron = 4,
    kHorses = 5,
    kOil = 6,
    kCannedFood = 7,
    kFabric = 8,
    kLumber = 9,
    kPaper = 10,
    kSteel = 11,
    kFuel = 12,
    kClothing = 13,
    kFurniture = 14,
    kHardware = 15,
    kArms = 16,
    kGrain = 17,
    kProduce = 18,
    kFish = 19,
    kLivestock = 20,
    kGems = 21,
    kGold = 22,
};

inline constexpr bool IsCommodity(int c) { return c >= 0 && c < kCommodityCount; }

// The world market's starting and base price of each traded commodity.
extern const std::array<int16_t, kTradedCommodityCount> kBasePrices;

// What a tile special of each commodity yields at development level 0..3.
inline constexpr int kDevelopmentLevelCount = 4;
extern const std::array<std::array<int8_t, kDevelopmentLevelCount>, kCommodityCount> kOutputByLevel;
// Coal, iron, oil, gems and gold are mined: their tiles' development is the mine level
// (development class 1); every other special is farmed (class 0).
inline constexpr bool IsMinedCommodity(int c) {
    return c == kCoal || c == kIron || c == kOil || c == kGems || c == kGold;
}

// ---- City buildings ----------------------------------------------------------------------

inline constexpr int kBuildingCount = 16;

enum TBuilding : int16_t {
    kTextileMill = 0,
    kClothingFactory = 1,
    kSteelMill = 2,
    kFactory = 3, // hardware and arms
    kLumberMill = 4, // lumber and paper
    kFurnitureFactory = 5,
    kOilRefinery = 6,
    kShipyard = 7,
    kArmory = 8,
    kTrainingSchool = 9,
    kUniversity = 10,
    kPowerPlant = 11,
    kCannery = 12,
    kWarehouseBuilding = 13,
    kRailyard = 14,
    kHousing = 15,
};

inline constexpr bool IsBuilding(int b) { return b >= 0 && b < kBuildingCount; }

// The four-character code of each building (the city screens' subview tags); housing has
// none (0).
extern const std::array<uint32_t, kBuildingCount> kBuildingCodes;

// ---- Production order kinds ----------------------------------------------------------------

inline constexpr int kOrderKindCount = 61;
// Kinds 0..22 make the commodity of the same index; the named kinds below.
inline constexpr int16_t kOrderTrained = 23;
inline constexpr int16_t kOrderProfessionals = 24;
inline constexpr int16_t kFirstUnitOrder = 25;      // 25..32 military units
inline constexpr int16_t kGeneralOrder = 33;        // no order exists
inline constexpr int16_t kFirstCivilianOrder = 34;  // 34..42 civilian kinds 0..8
inline constexpr int16_t kLastCivilianOrder = 42;
inline constexpr int16_t kFirstShipOrder = 43;      // 43..50 shipyard slots
inline constexpr int16_t kLastShipOrder = 50;
inline constexpr int16_t kOrderTransportCap = 51;
inline constexpr int16_t kOrderPower = 52;
inline constexpr int16_t kFirstExpansionOrder = 53; // 53..59 buildings 0..6
inline constexpr int16_t kLastExpansionOrder = 59;
inline constexpr int16_t kOrderNewPop = 60;

inline constexpr bool IsOrderKind(int k) { return k >= 0 && k < kOrderKindCount; }

// The name of each order kind (each fits a 30-byte field with its terminating NUL).
extern const std::array<const char*, kOrderKindCount> kOrderNames;

// The ship class of each of the eight shipyard slots (kinds 43..50) in a new city;
// 0 = the slot has no class yet.
extern const std::array<int16_t, 8> kStartingShipSlots;

// ---- Recruitment costs ---------------------------------------------------------------------

inline constexpr int kUnitTypeCount = 30;
inline constexpr int kCivilianKindCount = 9;
inline constexpr int16_t kNoInput = -1;

// What recruiting one unit takes: up to two input commodities with their amounts, cash,
// and one worker of the labour grade (1 untrained, 2 trained, 4 expert).
struct TRecruitCost {
    int16_t type;
    int16_t input1;
    int16_t amount1;
    int16_t input2;
    int16_t amount2;
    int16_t cash;
    int16_t grade;
};

// One row per military unit type 0..29.
extern const std::array<TRecruitCost, kUnitTypeCount> kUnitCosts;
// One row per civilian kind 0..8 (every row: 2 paper and one expert).
extern const std::array<TRecruitCost, kCivilianKindCount> kCivilianCosts;
// The unit type of each military unit order, kinds 25..32, in a new city.
extern const std::array<int16_t, 8> kStartingUnitOrderTypes;

// The civilian kind whose work raises the development of each commodity's specials, as
// the computer's improvers choose them (-1: none): farmers (2) for cotton, grain and
// produce, ranchers (5) for wool and livestock, foresters (3) for timber, miners (0) for
// coal, iron, gems and gold, drillers (8) for oil.
inline constexpr std::array<int8_t, kCommodityCount> kImproverKindOf = {
    2, 5, 3, 0, 0, -1, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 2, -1, 5, 0, 0,
};

// ---- What civilians' work costs ---------------------------------------------------------

// A railway, by the terrain of the tile it leads to (open, forest, hills, mountains, swamp,
// sea, desert, farmland).
inline constexpr std::array<int32_t, 8> kRailwayCosts = {100, 150, 200, 400, 300, 0, 150, 100};
inline constexpr int32_t kDepotCost = 2000;
inline constexpr int32_t kPortCost = 3000;
// A fort, by the number of forts the province has already; a fourth is never built.
inline constexpr std::array<int32_t, 3> kFortCosts = {5000, 7500, 10000};
inline constexpr int32_t kDevelopCost = 100;

// ---- Military unit types ------------------------------------------------------------------

// Unit types 0..29: three generations of eight types (0..7, 8..15, 16..23; a unit's
// generation is type / 8), then the engineers 24..26 and the generals 27..29.
inline constexpr bool IsUnitType(int t) { return t >= 0 && t < kUnitTypeCount; }

// Unit classes 0..9: a type of generations 0..2 has the class of its place in the generation
// (type mod 8); class 0 is the garrison, which never leaves its province; the engineers are
// class 8 and the generals class 9. A province lists its units in ascending class.
inline constexpr int kUnitClassCount = 10;

// What the army code knows of a unit type: land combat, the tactical battle and the army's
// valuation read it.
struct TUnitType {
    const char* abbreviation; // the short type label; "" for the types that have none
    int16_t unitClass;        // `UnitClass`, 0..9
    int16_t iconCategory;     // 1..3: the smallest and largest over a stack pick its icon
    int32_t value;            // military value: a province's army value, garrison strength
                              // and the weight of a unit in its country's military power
    int16_t range;            // tactical range; weighs the early volleys of an automatic battle
    int16_t movement;         // tactical move allowance; weighs the later volleys
    float attack;             // multiplies the unit's fire
    float defenceScale;       // scales the damage the unit takes
    int16_t siege;            // siege points: each lets one more percent of the fire through
                              // the enemy's fortifications
    bool artillery;
    bool dugIn;               // digs in when it defends a province
    bool foot;                // a foot soldier
};

extern const std::array<TUnitType, kUnitTypeCount> kUnitTypes;

int16_t UnitTypeClass(int unitType); // 0 outside 0..29

// The seven combat attributes of each unit type, which the computer players weigh when they
// raise and assign armies, and their bases: a stat's percentage is stat x 100 / base. Stats 0..4
// are what an army mission asks for; stat 5 raises defence, attack and mobility in step with the
// province's strength factor (the light troops have it); stat 6 has no base and so no
// percentage.
inline constexpr int kUnitStatCount = 7;

enum TUnitStat : int16_t {
    kStatDefence = 0,
    kStatAttack = 1,
    kStatBustFort = 2,
    kStatBombard = 3,
    kStatMobility = 4,
    kStatSkirmish = 5,
    kStatRating = 6,
};

extern const std::array<std::array<int16_t, kUnitStatCount>, kUnitTypeCount> kUnitStats;
extern const std::array<int16_t, kUnitStatCount> kUnitStatBases;

// ---- Ship classes --------------------------------------------------------------------------

// Ship classes 1..13 (0 = none); row 14 of the class table holds reference values, and the
// material table has 16 columns (classes 14 and 15 are never built).
inline constexpr int kShipClassCount = 14;
inline constexpr int kShipClassRows = 15;
inline constexpr int kShipMaterialColumns = 16;

struct TShipClass {
    int32_t gunPower;     // 0 for merchant classes
    int32_t gunRange;
    int32_t vulnerability; // percent
    int32_t maxHull;
    int32_t manoeuvre;
    int32_t cargo;        // merchant classes only
    int32_t line;         // -1 merchant, 0..3 the lines of warships
    int32_t speed;        // sea zones per turn
    int32_t reach;        // range bands 1..4 of the automatic battle, 0 for merchants
};

extern const std::array<TShipClass, kShipClassRows> kShipClasses;

inline constexpr bool IsShipClass(int c) { return c >= 0 && c < kShipClassCount; }

// The six goods a shipyard spends on one ship, in the rows of kShipMaterials.
inline constexpr int kShipMaterialCount = 6;
extern const std::array<int16_t, kShipMaterialCount> kShipMaterialGoods; // lumber .. fuel
extern const std::array<std::array<int16_t, kShipMaterialColumns>, kShipMaterialCount> kShipMaterials;

// One column of the class table by its number: 0 gun power, 1 range, 2 vulnerability, 3 maximum
// hull, 4 manoeuvre, 5 cargo, 6 line, 7 speed, 8 battle reach; 0 outside classes 0..14 or
// columns 0..8 (row 14, the reference row, is readable here).
inline constexpr int kShipClassColumns = 9;
int32_t ShipClassField(int shipClass, int column);
int32_t ShipClassGunPower(int shipClass); // 0 outside 0..13
int32_t ShipClassSpeed(int shipClass);
int32_t ShipClassCargo(int shipClass);
int32_t ShipClassRange(int shipClass);
int32_t ShipClassVulnerability(int shipClass);
int32_t ShipClassMaxHull(int shipClass);
int32_t ShipClassManoeuvre(int shipClass);
int32_t ShipClassReach(int shipClass);
int32_t ShipClassLine(int shipClass); // -1 for the merchant classes and outside 0..13
inline bool IsWarshipClass(int shipClass) { return shipClass >= 1 && shipClass < 14 && ShipClassLine(shipClass) >= 0; }

// The battle kind 0..7 of each class (-1 for a merchant class and class 0), and each kind's
// two-letter abbreviation.
inline constexpr int kShipKindCount = 8;
extern const std::array<int16_t, kShipClassCount> kShipClassKinds;
extern const std::array<const char*, kShipKindCount> kShipKindAbbreviations;
int16_t ShipClassKind(int shipClass); // -1 outside 0..13
// The arms a shipyard spends on one ship of the class (its row of kShipMaterials); 0
// outside 0..13.
int32_t ShipClassArms(int shipClass);

// The military value of a warship of each class 0..13 in its country's military power
// (0 for the merchant classes).
extern const std::array<int32_t, kShipClassCount> kShipClassMilitaryValue;

// ---- Starting warehouse --------------------------------------------------------------------

// Five rows of 23 stocks: a human power takes the row of its difficulty, a computer power
// row 1.
inline constexpr int kStartingStockRows = 5;
extern const std::array<std::array<int16_t, kCommodityCount>, kStartingStockRows> kStartingStock;
