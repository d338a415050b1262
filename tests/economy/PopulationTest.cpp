// The workforce of a city: the meal and its rationing, the prediction of the next meal,
// the skilled workers' goods, growth, recruits and training, the labour pools and the
// population's saved record.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>

#include "CityFixture.h"
#include "economy/Population.h"

namespace city_test {
namespace {

// Runs a city's workforce through one step at a time and compares pools, worker count, labour and
// stock with figures worked out by hand. A test usually sets the three grades with SetWorkers,
// writes the warehouse directly, calls a step such as Eat, UseLabor or ConsumeGoods, and reads the
// result back as a Pool or an array of stocks. Three pools are in play: the total, the available,
// and the used or idle; labour weighs a worker at 1, 2 or 4 by grade. The closing tests turn the
// population into bytes and back, and check that a refused record leaves its target as it was.
class PopulationTest : public CityFixture {
protected:
    // The argument order is the order of the food arrays in MealCase and of FoodLeft, so the three
    // must change together. The casts are there because the warehouse holds 16-bit counts.
    void Food(int grain, int produce, int fish, int livestock, int canned) {
        city.fWarehouse[kGrain] = static_cast<int16_t>(grain);
        city.fWarehouse[kProduce] = static_cast<int16_t>(produce);
        city.fWarehouse[kFish] = static_cast<int16_t>(fish);
        city.fWarehouse[kLivestock] = static_cast<int16_t>(livestock);
        city.fWarehouse[kCannedFood] = static_cast<int16_t>(canned);
    }
    std::array<int, 5> FoodLeft() const {
        return {city.fWarehouse[kGrain], city.fWarehouse[kProduce], city.fWarehouse[kFish],
                city.fWarehouse[kLivestock], city.fWarehouse[kCannedFood]};
    }
};

// A plain copy of a labour pool in ints, so that expected values can be written as brace lists and
// subtracted without casts.
struct Pool {
    int untrained, trained, expert;
    bool operator==(const Pool&) const = default;
};

Pool Of(const TLaborPool& pool) { return {pool.fUntrained, pool.fTrained, pool.fExpert}; }

// GoogleTest finds this operator through Pool's namespace and prints the three counts when a
// comparison fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Pool& p) {
    return out << "(" << p.untrained << ", " << p.trained << ", " << p.expert << ")";
}

// --- the meal -------------------------------------------------------------------------------

struct MealCase {
    const char* name;
    Pool workers;
    std::array<int, 5> food; // grain, produce, fish, livestock, canned
    std::array<int, 5> left;
    // Counts people fed from another food's leftover. Canned food is not counted here: three
    // produce rations short and covered by cans still give 0.
    int substitutes;
    int starved;
    Pool total;
    // The substitute-fed are fed but idle this turn, so this pool adds up to the substitutes,
    // filled from the untrained upward.
    Pool used;
};

TEST_F(PopulationTest, TheMealRationsFoodAndCoversShortagesInItsOrder) {
    // For N workers the rations are (N + 1) / 2 grain, (N + 2) / 4 produce and N / 4 meat, in
    // whole numbers, which add up to N. Ten workers need 5, 3 and 2. In the second case 7 grain
    // leaves 2 over while 3 produce and 1 livestock are short; three cans cover three of those 4
    // rations and one leftover grain the last, so 1 grain stays and one worker goes idle.
    const MealCase cases[] = {
        {"rations met exactly", {10, 0, 0}, {5, 3, 0, 2, 0}, {0, 0, 0, 0, 0}, 0, 0, {10, 0, 0}, {0, 0, 0}},
        {"canned food then a grain leftover", {10, 0, 0}, {7, 0, 0, 1, 3}, {1, 0, 0, 0, 0}, 1, 0, {10, 0, 0}, {1, 0, 0}},
        {"canned food covers all", {10, 0, 0}, {5, 0, 0, 2, 10}, {0, 0, 0, 0, 7}, 0, 0, {10, 0, 0}, {0, 0, 0}},
        {"produce left over before meat", {8, 0, 0}, {0, 5, 5, 0, 0}, {0, 0, 2, 0, 0}, 4, 0, {8, 0, 0}, {4, 0, 0}},
        {"the hungry starve, the least skilled first", {4, 3, 3}, {0, 0, 0, 0, 2}, {0, 0, 0, 0, 0}, 0, 8, {0, 0, 2}, {0, 0, 0}},
        {"with no food all starve", {1, 2, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0, 4, {0, 0, 0}, {0, 0, 0}},
        {"the substitute-fed skilled go idle too", {1, 9, 0}, {5, 10, 0, 0, 0}, {0, 5, 0, 0, 0}, 2, 0, {1, 9, 0}, {1, 1, 0}},
        {"meat left: livestock capped at its old stock", {20, 0, 0}, {10, 5, 9, 1, 0}, {0, 0, 4, 1, 0}, 0, 0, {20, 0, 0}, {0, 0, 0}},
        {"meat left: fish capped at its old stock", {20, 0, 0}, {10, 5, 1, 9, 0}, {0, 0, 1, 4, 0}, 0, 0, {20, 0, 0}, {0, 0, 0}},
        {"meat left from fish alone becomes fish", {8, 0, 0}, {4, 2, 3, 0, 0}, {0, 0, 1, 0, 0}, 0, 0, {8, 0, 0}, {0, 0, 0}},
        {"an odd meat leftover gives livestock the larger half", {4, 0, 0}, {2, 1, 4, 4, 0}, {0, 0, 3, 4, 0}, 0, 0, {4, 0, 0}, {0, 0, 0}},
    };
    // Fish and livestock are eaten as one meat stock and split again afterwards: livestock gets
    // the larger half, but neither may exceed what it had before. With 9 fish, 1 livestock and 5
    // eaten, 5 remain; livestock's half would be 3, is capped at 1, and fish takes the other 4.
    for (const MealCase& c : cases) {
        // The same population serves the whole table, so workers and all five foods are set again
        // before each meal; otherwise the deaths and leftovers of one case would feed into the
        // next.
        Population().SetWorkers(static_cast<int16_t>(c.workers.untrained), static_cast<int16_t>(c.workers.trained),
                                static_cast<int16_t>(c.workers.expert));
        Food(c.food[0], c.food[1], c.food[2], c.food[3], c.food[4]);
        // Remembered because the meal must report a change of stock even when the warehouse was
        // empty and everyone starved.
        const int changes = city.stockChanges;

        Population().Eat();

        EXPECT_EQ(FoodLeft(), c.left) << c.name;
        EXPECT_EQ(city.fSubstituteFed, c.substitutes) << c.name;
        EXPECT_EQ(city.fStarved, c.starved) << c.name;
        EXPECT_EQ(Of(Population().fTotal), c.total) << c.name;
        EXPECT_EQ(Of(Population().fUsed), c.used) << c.name;
        const Pool total = c.total;
        // Whoever survived and is not idle must be available, so total minus used has to match
        // grade by grade.
        EXPECT_EQ(Of(Population().fAvailable), (Pool{total.untrained - c.used.untrained, total.trained - c.used.trained,
                                                      total.expert - c.used.expert}))
            << c.name;
        EXPECT_EQ(Population().fWorkers, total.untrained + total.trained + total.expert) << c.name;
        EXPECT_FLOAT_EQ(Population().fWorkersExact, static_cast<float>(Population().fWorkers)) << c.name;
        EXPECT_GT(city.stockChanges, changes) << c.name;
    }
}

TEST_F(PopulationTest, BeginTurnBringsTheIdleBackAndCountsLabourWithThePowerBonus) {
    Population().SetWorkers(10, 2, 1);
    // Thirteen workers need 7 grain, 3 produce and 3 meat. The 3 livestock cover the meat, two
    // cans cover two of the missing produce rations, and the eighth grain feeds the last worker as
    // a substitute.
    Food(8, 0, 0, 3, 2); // one ration short after canned food, fed from the grain: one idle
    Population().BeginTurn(3);
    EXPECT_EQ(Of(Population().fUsed), (Pool{1, 0, 0}));
    // Nine working untrained give 9, two trained 2 each, one expert 4, and the power bonus passed
    // to BeginTurn comes on top: 20 in all.
    EXPECT_EQ(Population().fLabor, 9 + 2 * 2 + 4 + 3);
    EXPECT_EQ(Population().fPowerBonus, 3);

    // Trained workers in training last turn and the idle are at work again after a full meal.
    Population().MarkUsed(2, 1);
    Food(10, 10, 10, 10, 0);
    // The earlier bonus of 3 must be replaced by 0, not kept or added to, so labour comes to 18.
    Population().BeginTurn(0);
    EXPECT_EQ(Of(Population().fUsed), (Pool{0, 0, 0}));
    EXPECT_EQ(Of(Population().fAvailable), (Pool{10, 2, 1}));
    EXPECT_EQ(Population().fLabor, 10 + 4 + 4);
}

TEST_F(PopulationTest, PredictionUsesTheRailwaysFoodAndChangesNothing) {
    // With exactly 20 workers the rations divide without rounding, which keeps the shortages below
    // easy to follow.
    Population().SetWorkers(20, 0, 0); // rations 10 grain, 5 produce, 5 meat
    power.SetTransport(kGrain, 8);
    power.SetTransport(kProduce, 5);
    power.SetTransport(kFish, 1);
    power.SetTransport(kLivestock, 1);
    Food(100, 100, 100, 100, 1); // the warehouse's food does not count, its canned food does

    // The whole city is recorded, not just the population, so a prediction that ate stock or moved
    // workers between pools would show up as a changed byte.
    const Bytes before = Record(city);
    // Both start at -1, a value no forecast gives, so the expected 0 proves that the call wrote
    // the result.
    int16_t substitute = -1;
    int16_t starving = -1;
    const int16_t result = Population().PredictEating(&substitute, &starving);

    // Short: 2 grain and 3 meat; 1 canned food; nothing left over to substitute.
    EXPECT_EQ(substitute, 0);
    EXPECT_EQ(starving, 4);
    EXPECT_EQ(result, 4);
    EXPECT_EQ(Record(city), before);

    // Nine produce against a ration of 5 leaves 4, just enough for the 4 people whom the single
    // can did not reach.
    power.SetTransport(kProduce, 9); // four produce left over
    Population().PredictEating(&substitute, &starving);
    EXPECT_EQ(substitute, 4);
    EXPECT_EQ(starving, 0);
}

// --- skilled workers' goods -------------------------------------------------------------------

struct GoodsCase {
    const char* name;
    int skilled;
    int16_t turn;
    std::array<int, 3> stock; // hardware, clothing, furniture
    std::array<int, 3> left;
    int16_t turnAfter;
    bool shortage;
};

// One good is used for every full ten skilled workers, starting at the saved turn and going round
// hardware, clothing, furniture. With 25 skilled from turn 0 that is two goods, hardware and
// clothing, and the next turn starts at furniture, 2. The turn moves on even when the good was
// missing.
TEST_F(PopulationTest, SkilledWorkersUseGoodsInRotation) {
    const GoodsCase cases[] = {
        {"25 skilled: hardware then clothing", 25, 0, {5, 5, 5}, {4, 4, 5}, 2, false},
        {"30 skilled from furniture", 30, 2, {5, 5, 5}, {4, 4, 4}, 2, false},
        {"a short good is set to 0", 10, 1, {5, 0, 5}, {5, 0, 5}, 2, true},
        {"a negative stock is set to 0", 10, 0, {-2, 5, 5}, {0, 5, 5}, 1, true},
        {"under ten skilled use nothing", 9, 1, {5, 5, 5}, {5, 5, 5}, 1, false},
        {"sixty skilled, twice round", 60, 0, {1, 5, 5}, {0, 3, 3}, 0, true},
    };
    // Sixty skilled go round twice: the first pass takes the only hardware, the second finds none
    // and reports a shortage, while clothing and furniture drop from 5 to 3 and the turn comes
    // back to 0.
    for (const GoodsCase& c : cases) {
        // The fifty untrained must not count towards the goods, and splitting the skilled between
        // trained and experts shows that both grades do.
        Population().SetWorkers(50, static_cast<int16_t>(c.skilled / 2), static_cast<int16_t>(c.skilled - c.skilled / 2));
        Population().fGoodsTurn = c.turn;
        city.fWarehouse[kHardware] = static_cast<int16_t>(c.stock[0]);
        city.fWarehouse[kClothing] = static_cast<int16_t>(c.stock[1]);
        city.fWarehouse[kFurniture] = static_cast<int16_t>(c.stock[2]);

        EXPECT_EQ(Population().ConsumeGoods(), c.shortage) << c.name;
        const std::array<int, 3> left = {city.fWarehouse[kHardware], city.fWarehouse[kClothing],
                                         city.fWarehouse[kFurniture]};
        EXPECT_EQ(left, c.left) << c.name;
        EXPECT_EQ(Population().fGoodsTurn, c.turnAfter) << c.name;
    }
}

// --- needs and growth -----------------------------------------------------------------------

TEST_F(PopulationTest, NeedsCountTheNewPopulationAndLeaveNoGoodsNeed) {
    Population().SetWorkers(10, 0, 0);
    // The value 7 marks the slots: GetNeeds has to clear the three consumer goods to 0 but leave
    // coal alone, so a general wipe of the table would fail here.
    for (const int16_t good : {kHardware, kClothing, kFurniture, kCoal}) Population().fNeeds[static_cast<size_t>(good)] = 7;
    TProductionOrder* newPop = city.Order(kOrderNewPop);
    ASSERT_NE(newPop, nullptr);
    // The three people on order are counted as if already present, so the needs are those of 13
    // workers, not 10.
    newPop->fQuantity = 3;

    const int16_t* needs = Population().GetNeeds();
    EXPECT_EQ(needs[kGrain], 7);     // (13 + 1) / 2
    EXPECT_EQ(needs[kProduce], 3);   // (13 + 2) / 4
    EXPECT_EQ(needs[kLivestock], 3); // 13 / 4
    EXPECT_EQ(needs[kHardware], 0);
    EXPECT_EQ(needs[kClothing], 0);
    EXPECT_EQ(needs[kFurniture], 0);
    EXPECT_EQ(needs[kCoal], 7); // untouched
}

TEST_F(PopulationTest, GrowthRateFollowsTheBandsAndTheBonus) {
    struct Case {
        int workers;
        int16_t bonus;
        float rate;
    };
    // The rate is the band's base plus the bonus in thousandths. The bonus is capped at 20 but may
    // be negative: 80 workers with bonus 500 give 1.005 + 0.020, and 30 workers with -5 give 1.012
    // - 0.005. The pairs such as 9 and 10 or 399 and 400 pin both sides of a band's edge.
    const Case cases[] = {
        {0, 0, 1.2f},    {9, 0, 1.2f},     {10, 0, 1.03f},   {14, 0, 1.03f},  {15, 0, 1.02f},
        {19, 0, 1.02f},  {20, 0, 1.015f},  {29, 0, 1.015f},  {30, 0, 1.012f}, {39, 0, 1.012f},
        {40, 0, 1.011f}, {59, 0, 1.011f},  {60, 0, 1.01f},   {79, 0, 1.01f},  {80, 0, 1.005f},
        {399, 0, 1.005f}, {400, 0, 1.0f},  {9, 10, 1.21f},   {9, 19, 1.219f}, {9, 20, 1.22f},
        {80, 500, 1.025f}, {400, 25, 1.0f}, {30, -5, 1.007f},
    };
    for (const Case& c : cases) {
        Population().SetWorkers(static_cast<int16_t>(c.workers), 0, 0);
        city.fGrowthBonus = c.bonus;
        EXPECT_NEAR(Population().GrowthRate(), c.rate, 1e-6) << c.workers << " workers, bonus " << c.bonus;
    }
    Population().SetWorkers(400, 0, 0);
    city.fGrowthBonus = 25;
    // Compared exactly, unlike the table, because from 400 workers on the bonus is ignored and the
    // population must not creep up by a rounding error.
    EXPECT_EQ(Population().GrowthRate(), 1.0f);
}

// --- recruits, training, new workers --------------------------------------------------------

TEST_F(PopulationTest, RecruitsAreTakenFromTheirGradeUpward) {
    struct Case {
        const char* name;
        int16_t grade;
        int16_t n;
        int16_t taken;
        Pool left;
        int laborDrop;
    };
    // Grades are named by their labour worth, 1, 2 and 4, which is why 3 is not a grade and takes
    // nobody. Asking for three of grade 1 takes both untrained and then one trained, costing 2 + 2
    // labour. A negative count returns people to the named grade and gives their labour back.
    const Case cases[] = {
        {"untrained, then trained", 1, 3, 3, {0, 1, 2}, 2 + 2},
        {"trained, then experts", 2, 3, 3, {2, 0, 1}, 4 + 4},
        {"all there is", 2, 9, 4, {2, 0, 0}, 4 + 8},
        {"experts never go down a grade", 4, 5, 2, {2, 2, 0}, 8},
        {"not a grade", 3, 2, 0, {2, 2, 2}, 0},
        {"sent back", 2, -2, -2, {2, 4, 2}, -4},
    };
    for (const Case& c : cases) {
        Population().SetWorkers(2, 2, 2);
        const int labor = Population().fLabor;
        // The return value is the number really taken, which may be less than asked: 9 requested
        // at grade 2 yields 4, since the two untrained are below that grade.
        EXPECT_EQ(Population().UseLabor(c.grade, c.n), c.taken) << c.name;
        EXPECT_EQ(Of(Population().fTotal), c.left) << c.name;
        EXPECT_EQ(Of(Population().fAvailable), c.left) << c.name;
        EXPECT_EQ(labor - Population().fLabor, c.laborDrop) << c.name;
        EXPECT_EQ(Population().fWorkers, 6 - c.taken) << c.name;
        EXPECT_FLOAT_EQ(Population().fWorkersExact, static_cast<float>(6 - c.taken)) << c.name;
    }
}

TEST_F(PopulationTest, TrainingAndNewWorkersChangeThePoolsAndLabour) {
    Population().SetWorkers(5, 3, 1); // labour 5 + 6 + 4
    // The first argument is the grade, the second the head count. Training removes two trained
    // workers from the available pool and their 4 labour, but they stay in the total and still
    // have to be fed.
    Population().MarkUsed(2, 2);
    EXPECT_EQ(Of(Population().fAvailable), (Pool{5, 1, 1}));
    EXPECT_EQ(Of(Population().fTotal), (Pool{5, 3, 1}));
    EXPECT_EQ(Population().fLabor, 15 - 4);

    Population().AddUntrained(4);
    EXPECT_EQ(Of(Population().fTotal), (Pool{9, 3, 1}));
    EXPECT_EQ(Of(Population().fAvailable), (Pool{9, 1, 1}));
    EXPECT_EQ(Population().fWorkers, 13);
    EXPECT_EQ(Population().fLabor, 11); // the newcomers work from the next turn

    // Experts count at once, unlike untrained newcomers: two of them lift labour from 11 by 2 * 4
    // to 19.
    Population().AddExpertWorkers(2);
    EXPECT_EQ(Of(Population().fTotal), (Pool{9, 3, 3}));
    EXPECT_EQ(Of(Population().fAvailable), (Pool{9, 1, 3}));
    EXPECT_EQ(Population().fWorkers, 15);
    EXPECT_EQ(Population().fLabor, 19);

    // Replaces the untrained count and keeps the 3 trained and 3 experts in the total, yet labour
    // becomes 6, the untrained alone.
    Population().ResetWorkers(6);
    EXPECT_EQ(Of(Population().fTotal), (Pool{6, 3, 3}));
    EXPECT_EQ(Population().fWorkers, 12);
    EXPECT_EQ(Population().fLabor, 6);
}

// One game's worth of changes to the workforce in a row, each from what the one before
// left: after every change the worker count is the total pool's, never below zero, and its
// exact copy is the same number.
TEST_F(PopulationTest, EveryChangeKeepsTheExactWorkerCountEqualToTheWholeOne) {
    struct Step {
        const char* name;
        std::function<void(TPopulationMgr&)> change;
        Pool total;
    };
    TProductionOrder* newPopulation = city.Order(kOrderNewPop);
    ASSERT_NE(newPopulation, nullptr);
    // The order of the steps matters, since each expected total builds on the one before it.
    // Inserting or removing a step shifts the totals that follow.
    const Step steps[] = {
        {"set", [](TPopulationMgr& p) { p.SetWorkers(2, 2, 2); }, {2, 2, 2}},
        {"new workers join untrained", [](TPopulationMgr& p) { p.AddUntrained(4); }, {6, 2, 2}},
        {"a disbanded civilian rejoins", [](TPopulationMgr& p) { p.AddExpertWorkers(1); }, {6, 2, 3}},
        {"the new population order completes",
         [&](TPopulationMgr&) {
             Food(0, 0, 0, 0, 5);
             city.fWarehouse[kClothing] = 5;
             city.fWarehouse[kFurniture] = 5;
             // A failed ASSERT here leaves just the lambda, not the test, so the checks after the
             // step still run and report the wrong total.
             ASSERT_TRUE(newPopulation->SetQuantity(1));
             newPopulation->Complete();
         },
         {7, 2, 3}},
        {"recruits leave", [](TPopulationMgr& p) { p.UseLabor(1, 3); }, {4, 2, 3}},
        {"recruits are sent back", [](TPopulationMgr& p) { p.UseLabor(1, -2); }, {6, 2, 3}},
        {"more recruits than there are", [](TPopulationMgr& p) { p.UseLabor(2, 40); }, {6, 0, 0}},
        {"nothing or less than nothing joins",
         [](TPopulationMgr& p) {
             p.AddUntrained(0);
             p.AddUntrained(-5);
             p.AddExpertWorkers(-2);
         },
         {6, 0, 0}},
        {"half of them starve", [&](TPopulationMgr& p) {
             // Six workers need 3 grain, 2 produce and 1 meat. The grain feeds three, nothing is
             // left over to substitute, and the other three die.
             Food(3, 0, 0, 0, 0);
             p.Eat();
         }, {3, 0, 0}},
        {"newcomers", [](TPopulationMgr& p) { p.AddUntrained(2); }, {5, 0, 0}},
        {"all of them starve", [&](TPopulationMgr& p) {
             Food(0, 0, 0, 0, 0);
             p.Eat();
         }, {0, 0, 0}},
        {"a famine with nobody left", [&](TPopulationMgr& p) { p.Eat(); }, {0, 0, 0}},
        {"a fresh start", [](TPopulationMgr& p) { p.ResetWorkers(4); }, {4, 0, 0}},
        {"civilians rejoin after it", [](TPopulationMgr& p) { p.AddExpertWorkers(2); }, {4, 0, 2}},
    };
    TPopulationMgr& p = Population();
    for (const Step& step : steps) {
        step.change(p);
        EXPECT_EQ(Of(p.fTotal), step.total) << step.name;
        EXPECT_EQ(p.fWorkers, p.fTotal.Workers()) << step.name;
        EXPECT_GE(p.fWorkers, 0) << step.name;
        EXPECT_EQ(p.fWorkersExact, static_cast<float>(p.fWorkers)) << step.name;

        // The saved record carries the same number twice: a short at 0, a float at 54.
        const Bytes bytes = Record(p);
        uint32_t exact = 0;
        // Builds the number from the highest address down, because the record is little-endian and
        // byte 57 holds the top eight bits.
        for (std::size_t i = 57; i >= 54; --i) exact = exact << 8 | bytes[i];
        EXPECT_EQ(std::bit_cast<float>(exact), static_cast<float>(p.fWorkers)) << step.name;
    }
}

TEST(LaborPool, TakesWorkersInGradeOrderAndSaysWhenItRanOut) {
    struct Case {
        const char* name;
        bool up;
        int16_t n;
        bool enough;
        Pool left;
        Pool moved;
    };
    // Every case starts from 3 untrained, 2 trained and 2 experts. Taking 4 upward empties the
    // untrained and moves one trained; taking 4 downward moves both experts and both trained.
    // Asking for 9 moves all seven and returns false, while asking for exactly 7 still returns
    // true.
    const Case cases[] = {
        {"up", true, 4, true, {0, 1, 2}, {3, 1, 0}},
        {"down", false, 4, true, {3, 0, 0}, {0, 2, 2}},
        {"up, all of it", true, 9, false, {0, 0, 0}, {3, 2, 2}},
        {"down, all of it", false, 7, true, {0, 0, 0}, {3, 2, 2}},
        {"nothing", true, 0, true, {3, 2, 2}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        TLaborPool from;
        from.fUntrained = 3;
        from.fTrained = 2;
        from.fExpert = 2;
        TLaborPool to;
        // The receiving pool starts with ten trained so that a transfer which overwrote the target
        // instead of adding to it would be noticed.
        to.fTrained = 10;
        const bool enough = c.up ? from.TakeLaborUp(&to, c.n) : from.TakeLaborDown(&to, c.n);
        EXPECT_EQ(enough, c.enough) << c.name;
        EXPECT_EQ(Of(from), c.left) << c.name;
        EXPECT_EQ(Of(to), (Pool{c.moved.untrained, c.moved.trained + 10, c.moved.expert})) << c.name;
    }
}

// --- the saved record -------------------------------------------------------------------------

TEST_F(PopulationTest, RecordIsSeventySixLittleEndianBytesAndReadsBack) {
    TPopulationMgr& p = Population();
    p.SetWorkers(300, 20, 5);
    p.MarkUsed(1, 2);
    // Written straight into the pool, so the available pool does not follow; total, available and
    // used then hold different numbers and a mix-up between them would show.
    p.fUsed.fTrained = 1;
    p.fPowerBonus = 7;
    p.fGoodsTurn = 2;
    p.fNeeds[kGrain] = 163;
    p.fNeeds[kGold] = -4;
    // Set apart from the whole count of 325 on purpose: writing stores this value as it stands,
    // and the correction happens on reading.
    p.fWorkersExact = 325.5f;

    const Bytes bytes = Record(p);
    ASSERT_EQ(bytes.size(), 76u);
    EXPECT_EQ(bytes[0], 325 & 0xFF);
    EXPECT_EQ(bytes[1], 325 >> 8);
    EXPECT_EQ(bytes[6], 2); // goods turn
    EXPECT_EQ(bytes[8 + 2 * kGrain], 163);
    // 325.5 = 0x43A2C000
    EXPECT_EQ((Bytes{bytes.begin() + 54, bytes.begin() + 58}), (Bytes{0x00, 0xC0, 0xA2, 0x43}));
    EXPECT_EQ((Bytes{bytes.begin() + 58, bytes.begin() + 64}), (Bytes{0x2C, 0x01, 20, 0, 5, 0}));

    TCity other;
    other.Init(&power);
    TPopulationMgr& read = *other.Population();
    ASSERT_TRUE(ReadRecord(read, bytes));
    // The owning city is not part of the record; a load must leave the pointer at the city that
    // does the reading.
    EXPECT_EQ(read.fCity, &other);
    EXPECT_EQ(Of(read.fAvailable), (Pool{298, 20, 5}));
    // An exact count that strayed from the whole one (as files of older builds have it, even
    // below zero) is read as the whole count; the rest of the record reads back as written.
    EXPECT_EQ(read.fWorkersExact, 325.0f);
    Bytes mended = bytes;
    const Bytes exact325 = {0x00, 0x80, 0xA2, 0x43}; // 325.0 = 0x43A28000
    std::copy(exact325.begin(), exact325.end(), mended.begin() + 54);
    EXPECT_EQ(Record(read), mended);
    for (const float stray : {-2.0f, -1.0f, 0.0f, 330.0f}) {
        // Starts from the untouched bytes each time, so just the four bytes of the exact count
        // differ and the same mended record is expected for every stray value.
        Bytes drifted = bytes;
        PutLongLE(drifted, 54, std::bit_cast<int32_t>(stray));
        ASSERT_TRUE(ReadRecord(read, drifted)) << stray;
        EXPECT_EQ(read.fWorkersExact, 325.0f) << stray;
        EXPECT_EQ(Record(read), mended) << stray;
    }
}

TEST_F(PopulationTest, BadRecordsAreRefusedAndChangeNothing) {
    Population().SetWorkers(8, 2, 1);
    const Bytes good = Record(Population());
    struct Case {
        const char* name;
        std::size_t at;
        int value;
    };
    // Offsets are those of the record: the worker count at 0, the goods turn at 6, then three
    // pools of three shorts from 58, 64 and 70. The good record holds 8 + 2 + 1 = 11 workers, so
    // 12 contradicts its pool.
    const Case cases[] = {
        {"a negative worker count", 0, -1},
        {"a worker count other than the pool's", 0, 12},
        {"a goods turn past the rotation", 6, 3},
        {"a negative goods turn", 6, -1},
        {"a negative total", 58, -1},
        {"a negative available count", 66, -3},
        {"a negative used count", 74, -1},
    };
    TPopulationMgr target;
    target.Init(&city);
    // The target differs from the good record in every grade, so a reader that stored some fields
    // before finding the bad one would be caught by the comparison.
    target.SetWorkers(1, 1, 1);
    const Bytes before = Record(target);
    for (const Case& c : cases) {
        Bytes bad = good;
        PutShortLE(bad, c.at, c.value);
        EXPECT_FALSE(ReadRecord(target, bad)) << c.name;
        EXPECT_EQ(Record(target), before) << c.name;
    }
    // One byte short of the full 76 must be refused as well, again without touching the target.
    EXPECT_FALSE(ReadRecord(target, Bytes(good.begin(), good.end() - 1)));
    EXPECT_EQ(Record(target), before);
}

} // namespace
} // namespace city_test
