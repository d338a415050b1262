// The constant tables against the other places that give the same figures: each test holds
// the other place's figures as they stand there and checks ours entry by entry; where the two
// are known to differ, the test lists the difference, so any other disagreement fails. Then
// the invariants that code relies on: merchant and warship classes, well-formed recruitment
// rows, the new city's shipyard slots and unit orders, and the order names' field size.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "economy/Tables.h"

namespace tables_test {

namespace {

std::string Lower(const char* text) {
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

template <std::size_t N> bool Contains(const int16_t (&values)[N], int16_t v) {
    return std::find(std::begin(values), std::end(values), v) != std::end(values);
}

// ---- Base prices ---------------------------------------------------------------------------

// The market's floor rule: a price never falls below a tenth of its base price, with the
// floors it names.
TEST(TablesAgree, BasePricesWithTheMarketFloors) {
    struct Floor {
        TCommodity commodity;
        int16_t floor;
    };
    constexpr Floor kFloors[] = {{kCoal, 10}, {kClothing, 90}};
    for (const Floor& f : kFloors) {
        EXPECT_EQ(kBasePrices[static_cast<std::size_t>(f.commodity)], 10 * f.floor)
            << "commodity " << f.commodity;
    }
}

// ---- Order names ---------------------------------------------------------------------------

// The order kinds as the production order table names them, and the commodity names of the
// market's and the raw materials' lists (which write them in lower case).
TEST(TablesAgree, OrderNamesWithTheOrderTableAndTheCommodityLists) {
    struct Named {
        int16_t kind;
        const char* name;
    };
    constexpr Named kOrderTable[] = {
        {7, "Food"},          {8, "Fabric"},     {9, "Lumber"},      {10, "Paper"},
        {11, "Steel"},        {12, "Fuel"},      {13, "Clothing"},   {14, "Furniture"},
        {15, "Hardware"},     {16, "Arms"},      {23, "Trained"},    {24, "Professionals"},
        {32, "Sappers"},      {51, "Transport Cap"}, {52, "Power"},  {60, "New Pop"},
    };
    for (const Named& n : kOrderTable) {
        EXPECT_STREQ(kOrderNames[static_cast<std::size_t>(n.kind)], n.name) << "kind " << n.kind;
    }

    constexpr const char* kCommodityLists[kCommodityCount] = {
        "cotton", "wool",   "timber",    "coal",      "iron",     "horses", "oil",   "food",
        "fabric", "lumber", "paper",     "steel",     "fuel",     "clothing", "furniture",
        "hardware", "arms", "grain",     "produce",   "fish",     "livestock", "gems", "gold",
    };
    for (std::size_t c = 0; c < std::size(kCommodityLists); ++c) {
        EXPECT_EQ(Lower(kOrderNames[c]), kCommodityLists[c]) << "commodity " << c;
    }
}

// ---- Recruitment costs ---------------------------------------------------------------------

// Figures of the cost rows that other rules state: the unit upgrade rule's example, the
// sappers' and the civilians' orders in the production order table. kUnstated marks a figure
// the place does not give.
constexpr int16_t kUnstated = INT16_MIN;

struct RecruitFigures {
    const char* where;
    bool civilian;
    int16_t row;
    int16_t input1;
    int16_t amount1;
    int16_t cash;
    int16_t grade;
};

void ExpectRow(const TRecruitCost& row, const RecruitFigures& f) {
    SCOPED_TRACE(std::string(f.where) + ", row " + std::to_string(f.row));
    EXPECT_EQ(row.type, f.row);
    EXPECT_EQ(row.input1, f.input1);
    EXPECT_EQ(row.amount1, f.amount1);
    if (f.cash != kUnstated) {
        EXPECT_EQ(row.cash, f.cash);
    }
    if (f.grade != kUnstated) {
        EXPECT_EQ(row.grade, f.grade);
    }
}

TEST(TablesAgree, RecruitCostsWithTheUpgradeRuleAndTheOrderTable) {
    constexpr RecruitFigures kUnitFigures[] = {
        {"upgrading type 3 to type 11", false, 11, kArms, 2, 2000, kUnstated},
        {"the sappers' order", false, 24, kArms, 2, 5000, 4},
    };
    for (const RecruitFigures& f : kUnitFigures) {
        ExpectRow(kUnitCosts[static_cast<std::size_t>(f.row)], f);
    }
    for (int16_t kind = 0; kind < kCivilianKindCount; ++kind) {
        const RecruitFigures f{"the civilian orders", true, kind, kPaper, 2, kUnstated, 4};
        ExpectRow(kCivilianCosts[static_cast<std::size_t>(kind)], f);
    }

    // The grades as the unit services list them, and as the city's services and the armory
    // panel number them (untrained, trained, expert): those call the expert grade 3. The cost
    // table's 4, the expert's labour points, holds.
    constexpr int16_t kUnitServiceGrades[] = {1, 2, 4};
    constexpr int16_t kCityServiceGrades[] = {1, 2, 3};
    struct GradeDifference {
        int16_t ours;
        int16_t theirs;
    };
    constexpr GradeDifference kKnownGradeDifferences[] = {{4, 3}};
    auto cityGrade = [&](int16_t grade) {
        for (const GradeDifference& d : kKnownGradeDifferences) {
            if (d.ours == grade) return d.theirs;
        }
        return grade;
    };
    auto expectGrades = [&](const auto& rows) {
        for (const TRecruitCost& row : rows) {
            EXPECT_TRUE(Contains(kUnitServiceGrades, row.grade)) << "row " << row.type;
            EXPECT_TRUE(Contains(kCityServiceGrades, cityGrade(row.grade))) << "row " << row.type;
        }
    };
    expectGrades(kUnitCosts);
    expectGrades(kCivilianCosts);
}

// ---- Ship materials ------------------------------------------------------------------------

using MaterialRow = std::array<int16_t, kShipMaterialColumns>;

// The naval rules' copy, rows lumber, fabric, arms, steel, coal, fuel; columns class 0..15.
constexpr std::array<MaterialRow, kShipMaterialCount> kNavalMaterials = {{
    {0, 4, 7, 5, 8, 6, 6, 6, 4, 8, 0, 2, 0, 0, 0, 0},
    {0, 2, 3, 2, 3, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 2, 5, 0, 0, 3, 6, 15, 0, 8, 24, 18, 10, 0},
    {0, 0, 0, 0, 0, 0, 2, 0, 0, 4, 10, 8, 6, 30, 22, 0},
    {0, 0, 0, 0, 0, 0, 10, 0, 10, 10, 20, 20, 20, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 20, 0},
}};

// Known difference: there the steel, coal and fuel rows stand one column to the right from
// class 5 on, each column reading what ours holds for the class before it. Ours, which the
// production orders and the shipyard panel give, holds.
struct ShiftedRow {
    std::size_t row;
    std::size_t fromColumn;
};
constexpr ShiftedRow kNavalShiftedRows[] = {{3, 5}, {4, 5}, {5, 5}};

// The shipyard panel's copy, by commodity in its order.
struct CommodityMaterials {
    TCommodity commodity;
    MaterialRow perClass;
};
constexpr CommodityMaterials kShipyardMaterials[] = {
    {kFabric, {0, 2, 3, 2, 3, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {kLumber, {0, 4, 7, 5, 8, 6, 6, 6, 4, 8, 0, 2, 0, 0, 0, 0}},
    {kArms, {0, 0, 0, 2, 5, 0, 0, 3, 6, 15, 0, 8, 24, 18, 10, 0}},
    {kSteel, {0, 0, 0, 0, 0, 2, 0, 0, 4, 10, 8, 6, 30, 22, 0, 0}},
    {kCoal, {0, 0, 0, 0, 0, 10, 0, 10, 10, 20, 20, 20, 0, 0, 0, 0}},
    {kFuel, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 20, 0, 0}},
};

TEST(TablesAgree, ShipMaterialsWithTheNavalRulesAndTheShipyard) {
    for (std::size_t row = 0; row < kShipMaterialCount; ++row) {
        std::size_t shiftFrom = kShipMaterialColumns;
        for (const ShiftedRow& s : kNavalShiftedRows) {
            if (s.row == row) shiftFrom = s.fromColumn;
        }
        for (std::size_t c = 0; c < kShipMaterialColumns; ++c) {
            const std::size_t ours = c >= shiftFrom ? c - 1 : c;
            EXPECT_EQ(kNavalMaterials[row][c], kShipMaterials[row][ours])
                << "naval rules: row " << row << ", class " << c;
        }
    }

    ASSERT_EQ(std::size(kShipyardMaterials), kShipMaterialCount);
    for (const CommodityMaterials& m : kShipyardMaterials) {
        const auto* good = std::find(kShipMaterialGoods.begin(), kShipMaterialGoods.end(),
                                     m.commodity);
        ASSERT_NE(good, kShipMaterialGoods.end()) << "commodity " << m.commodity;
        const auto row = static_cast<std::size_t>(good - kShipMaterialGoods.begin());
        EXPECT_EQ(kShipMaterials[row], m.perClass) << "shipyard: commodity " << m.commodity;
    }
}

// ---- Ship classes --------------------------------------------------------------------------

// What other rules say of the classes: the merchant classes the class table names, the
// battle kind of each class (none for a merchant), the naval military value of each class
// (none for a merchant), and the reference row's figures that the ship attributes are
// scaled by (gun 500 x range 7, hull 1200 x 100 / vulnerability 60, manoeuvre 5, arms 10).
TEST(TablesAgree, ShipClassesWithTheMerchantListBattleKindsValuesAndScales) {
    constexpr int16_t kMerchantClasses[] = {1, 2, 5, 6, 10};
    constexpr std::array<int16_t, kShipClassCount> kBattleKinds = {-1, -1, -1, 0, 1, -1, -1,
                                                                   2,  3,  4,  -1, 5, 6, 7};
    constexpr std::array<int32_t, kShipClassCount> kNavalValues = {
        0, 0, 0, 150, 300, 0, 0, 200, 400, 650, 0, 450, 1500, 1200};
    for (int16_t c = 1; c < kShipClassCount; ++c) {
        const auto i = static_cast<std::size_t>(c);
        const bool merchant = kShipClasses[i].line == -1;
        EXPECT_EQ(merchant, Contains(kMerchantClasses, c)) << "class " << c;
        EXPECT_EQ(merchant, kBattleKinds[i] == -1) << "class " << c;
        EXPECT_EQ(ShipClassKind(c), kBattleKinds[i]) << "class " << c;
        EXPECT_EQ(IsWarshipClass(c), !merchant) << "class " << c;
        EXPECT_EQ(merchant, kNavalValues[i] == 0) << "class " << c;
    }

    const TShipClass& reference = kShipClasses[kShipClassCount];
    EXPECT_EQ(reference.gunPower, 500);
    EXPECT_EQ(reference.gunRange, 7);
    EXPECT_EQ(reference.maxHull, 1200);
    EXPECT_EQ(reference.vulnerability, 60);
    EXPECT_EQ(reference.manoeuvre, 5);
    EXPECT_EQ(kShipMaterials[2][kShipClassCount], 10); // arms
}

// ---- Unit types ----------------------------------------------------------------------------

// The class rule of the map units and the battle screens (types 0..23 type mod 8, engineers
// 8, generals 9), written out by type, and the category the armory panel shows for each type.
TEST(TablesAgree, UnitTypesWithTheClassRuleAndTheArmory) {
    constexpr std::array<int16_t, kUnitTypeCount> kClassRule = {
        0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 8, 9, 9, 9};
    constexpr std::array<int16_t, kUnitTypeCount> kArmoryCategories = {
        1, 2, 1, 1, 3, 2, 2, 1, 1, 2, 1, 1, 3, 2, 2, 1, 1, 2, 1, 1, 3, 3, 2, 1, 1, 2, 3, 2, 2, 2};
    for (int t = 0; t < kUnitTypeCount; ++t) {
        const auto i = static_cast<std::size_t>(t);
        EXPECT_EQ(kUnitTypes[i].unitClass, kClassRule[i]) << "type " << t;
        EXPECT_EQ(UnitTypeClass(t), kClassRule[i]) << "type " << t;
        EXPECT_EQ(kUnitTypes[i].iconCategory, kArmoryCategories[i]) << "type " << t;
    }
    EXPECT_EQ(UnitTypeClass(-1), 0);
    EXPECT_EQ(UnitTypeClass(kUnitTypeCount), 0);
}

// The rating (stat 6) of the combat attributes restates the military value for types
// 16..26. Known difference: for the first two generations and the generals the rating has
// figures of its own; the army's value (a province's army value, garrison strength,
// military power) is the unit table's.
TEST(TablesAgree, UnitValuesWithTheRatingStat) {
    struct RatingDifference {
        int type;
        int16_t rating;
    };
    constexpr RatingDifference kKnownRatingDifferences[] = {
        {0, 60},  {1, 110},  {2, 120},  {3, 154},  {4, 148},  {5, 206},  {6, 167},  {7, 240},
        {8, 90},  {9, 205},  {10, 220}, {11, 260}, {12, 240}, {13, 280}, {14, 272}, {15, 420},
        {27, 0},  {28, 0},   {29, 0},
    };
    for (int t = 0; t < kUnitTypeCount; ++t) {
        const auto i = static_cast<std::size_t>(t);
        int32_t rating = kUnitTypes[i].value;
        for (const RatingDifference& d : kKnownRatingDifferences) {
            if (d.type == t) rating = d.rating;
        }
        EXPECT_EQ(kUnitStats[i][kStatRating], rating) << "type " << t;
    }
}

// ---- Invariants code relies on -------------------------------------------------------------

TEST(TablesInvariants, EveryShipClassIsAMerchantOrAWarship) {
    for (int c = 1; c < kShipClassCount; ++c) {
        const TShipClass& k = kShipClasses[static_cast<std::size_t>(c)];
        SCOPED_TRACE("class " + std::to_string(c));
        if (k.line == -1) {
            EXPECT_EQ(k.gunPower, 0);
            EXPECT_GT(k.cargo, 0);
            EXPECT_EQ(k.reach, 0);
            EXPECT_EQ(kShipMaterials[2][static_cast<std::size_t>(c)], 0); // arms
        } else {
            EXPECT_GT(k.gunPower, 0);
            EXPECT_GE(k.line, 0);
            EXPECT_LE(k.line, 3);
            EXPECT_GE(k.reach, 1);
            EXPECT_LE(k.reach, 4);
        }
        EXPECT_GT(k.speed, 0); // travel times divide by it
    }
}

TEST(TablesInvariants, RecruitRowsNameTheirTypeAGradeAndCommodities) {
    auto check = [](const auto& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TRecruitCost& r = rows[i];
            SCOPED_TRACE("row " + std::to_string(i));
            EXPECT_EQ(r.type, static_cast<int16_t>(i));
            EXPECT_TRUE(r.grade == 1 || r.grade == 2 || r.grade == 4);
            EXPECT_GE(r.cash, 0);
            for (auto [input, amount] :
                 {std::pair{r.input1, r.amount1}, std::pair{r.input2, r.amount2}}) {
                EXPECT_TRUE(input == kNoInput || IsCommodity(input)) << "input " << input;
                EXPECT_EQ(amount > 0, input != kNoInput) << "input " << input;
            }
        }
    };
    check(kUnitCosts);
    check(kCivilianCosts);
}

// The new city's shipyard slots hold buildable classes, each in the slot the technology's
// class-to-slot table gives it; its unit orders 25..31 recruit the classes 1..7 of the first
// generation and order 32 the sappers, an engineer type.
TEST(TablesInvariants, NewCityOrdersNameValidClassesAndTypes) {
    constexpr std::array<int16_t, kShipClassCount> kSlotOfClass = {0, 0, 1, 4, 5, 2, 3,
                                                                   6, 7, 7, 2, 6, 7, 6};
    for (std::size_t slot = 0; slot < kStartingShipSlots.size(); ++slot) {
        const int16_t c = kStartingShipSlots[slot];
        if (c == 0) continue;
        ASSERT_TRUE(IsShipClass(c)) << "slot " << slot;
        EXPECT_EQ(kSlotOfClass[static_cast<std::size_t>(c)], static_cast<int16_t>(slot))
            << "class " << c;
    }

    for (std::size_t k = 0; k < kStartingUnitOrderTypes.size(); ++k) {
        const int16_t t = kStartingUnitOrderTypes[k];
        ASSERT_TRUE(IsUnitType(t)) << "order " << k;
        EXPECT_EQ(UnitTypeClass(t), k < 7 ? static_cast<int16_t>(k + 1) : 8) << "order " << k;
    }
}

TEST(TablesInvariants, OrderNamesFitTheirThirtyByteField) {
    for (std::size_t k = 0; k < kOrderNames.size(); ++k) {
        ASSERT_NE(kOrderNames[k], nullptr) << "kind " << k;
        EXPECT_LE(std::strlen(kOrderNames[k]) + 1, 30u) << "kind " << k;
        EXPECT_GT(std::strlen(kOrderNames[k]), 0u) << "kind " << k;
    }
}

} // namespace

} // namespace tables_test
