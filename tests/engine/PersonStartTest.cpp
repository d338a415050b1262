// A person's great power at the start of a game: once its capital is established its
// interior adviser makes the first transport allotment, as a computer power's minister
// does, so the railways feed the capital's workers from the first turn even when the person
// gives no orders.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "../support/HeadlessGame.h"
#include "../support/TransportAllotment.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/Population.h"
#include "economy/Tables.h"
#include "services/GameObjects.h"

namespace person_start_test {

namespace {

TGreatPower* PowerOf(int16_t id) { return dynamic_cast<TGreatPower*>(GreatPowerObject(id)); }

int16_t WorkersOf(const TGreatPower& power) {
    const TCity* city = power.City();
    return city != nullptr && city->Population() != nullptr ? city->Population()->fWorkers : int16_t{0};
}

struct PersonGame {
    uint32_t seed;
    int16_t person;
};

class PersonStart : public ::testing::TestWithParam<PersonGame> {};

// The person gives no orders at all: the allotment is the adviser's, the supply it moves
// keeps the capital fed, and no worker starves through the first six turns.
TEST_P(PersonStart, TheAdvisersFirstAllotmentFeedsTheCapital) {
    const PersonGame& param = GetParam();
    HeadlessGame game(param.seed, WorldNameOf(param.seed));
    game.PlayedByPerson(param.person, 1);
    ASSERT_TRUE(game.Start());
    const TGreatPower* power = PowerOf(param.person);
    ASSERT_NE(power, nullptr);
    ASSERT_TRUE(power->IsHuman());
    const Allotment allotment = AllotmentOf(*power);
    EXPECT_EQ(allotment, FirstAllotmentOf(*power));
    EXPECT_GT(allotment[kGrain] + allotment[kProduce] + allotment[kLivestock] + allotment[kFish], 0)
        << "food reaches the capital by rail";

    const int16_t workers = WorkersOf(*power);
    ASSERT_GT(workers, 0);
    while (game.Turn() < 6) {
        ASSERT_TRUE(game.PlayTurn());
        power = PowerOf(param.person);
        ASSERT_NE(power, nullptr);
        EXPECT_GE(WorkersOf(*power), workers) << "turn " << game.Turn();
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, PersonStart,
                         ::testing::Values(PersonGame{7, 0}, PersonGame{3, 3}, PersonGame{21, 5}),
                         [](const ::testing::TestParamInfo<PersonGame>& info) {
                             return "Seed" + std::to_string(info.param.seed) + "Power" +
                                    std::to_string(info.param.person);
                         });

} // namespace

} // namespace person_start_test
