// Whole games with one great power played by a person whose turns play themselves (automated
// turns, as "run off turns" plays them: every screen passes on, nobody is asked anything), at
// difficulties 0 and 1, on generated worlds and the fixed map, with every invariant checked
// after every step: KV_SOAK_SEEDS=n plays n seeds of each in place of the few of a normal run.
// At difficulty 0 the person keeps the introductory bid on food every turn, so it asks the
// computer power it relates to best for food, and that power may add 4 units to its warehouse
// and sell them: the ledger accounts for them, and still finds goods the request does not
// explain.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "../support/HeadlessGame.h"
#include "../support/HeadlessSoak.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "economy/TradeMgr.h"
#include "services/GameObjects.h"
#include "services/ScreenNumbers.h"
#include "engine/SimMgr.h"

namespace soak_person_test {

namespace {

constexpr uint32_t kFirstSeed = 101;
constexpr int kNormalSeeds = 2;

// The great power the person plays in the game of a seed: every power in turn.
int16_t PersonOf(uint32_t seed) { return static_cast<int16_t>(seed % kGreatPowerCount); }

std::string Describe(const HeadlessWorld& world) {
    return "seed " + std::to_string(world.seed) + (world.fixedMap ? " on the fixed map" : " on " + WorldNameOf(world.seed));
}

struct PersonGame {
    bool fixedMap;
    int32_t difficulty;
};

void PrintTo(const PersonGame& game, std::ostream* os) {
    *os << (game.fixedMap ? "the fixed map" : "generated worlds") << " at difficulty " << game.difficulty;
}

class SoakPerson : public ::testing::TestWithParam<PersonGame> {};

// Every seed is played, and every failure reported.
TEST_P(SoakPerson, GamesPlayToTheirEndKeepingEveryInvariant) {
    std::vector<std::string> failures;
    const uint32_t first = SoakFirstSeed(kFirstSeed);
    for (int i = 0; i < SoakSeedCount(kNormalSeeds); ++i) {
        const HeadlessWorld world{first + static_cast<uint32_t>(i), GetParam().fixedMap};
        HeadlessGame game(world);
        const int16_t person = PersonOf(world.seed);
        game.PlayedByPerson(person, GetParam().difficulty);
        const std::string failure = PlaySoakGame(game);
        if (!failure.empty()) {
            failures.push_back(Describe(world) + ", person " + std::to_string(person) + " at difficulty " +
                               std::to_string(GetParam().difficulty) + ": " + failure);
        }
    }
    EXPECT_EQ(failures, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Games, SoakPerson,
                         ::testing::Values(PersonGame{false, 0}, PersonGame{true, 0}, PersonGame{false, 1},
                                           PersonGame{true, 1}),
                         [](const ::testing::TestParamInfo<PersonGame>& info) {
                             return std::string(info.param.fixedMap ? "FixedMap" : "Generated") + "Difficulty" +
                                    std::to_string(info.param.difficulty);
                         });

// The harness gives the power to a person at this machine and the rest to the computer, at the
// difficulty asked, on both maps (the fixed map makes its managers again in the world's
// phase); at difficulty 0 the kick-off gives the person its introductory bids, among them food.
TEST(SoakPersonHarness, StartsWithThePowerPlayedByAPersonAtTheDifficultyAsked) {
    struct Case {
        HeadlessWorld world;
        int16_t person;
        int32_t difficulty;
    };
    for (const Case& c : {Case{{kFirstSeed, false}, 0, 0}, Case{{kFirstSeed, true}, 4, 0}, Case{{kFirstSeed, false}, 6, 1},
                          Case{{kFirstSeed, true}, 2, 1}}) {
        SCOPED_TRACE(Describe(c.world) + ", person " + std::to_string(c.person) + " at difficulty " +
                     std::to_string(c.difficulty));
        HeadlessGame game(c.world);
        game.PlayedByPerson(c.person, c.difficulty);
        ASSERT_TRUE(game.Start()) << "stopped in phase " << game.lastStuck;
        EXPECT_EQ(gSimMgr->fLocalPower, c.person);
        EXPECT_EQ(gSimMgr->fDifficulty, c.difficulty);
        for (int16_t g = 0; g < kGreatPowerCount; ++g) {
            EXPECT_EQ(GreatPowerCountry(g)->IsHuman(), g == c.person) << "power " << g;
        }
        EXPECT_EQ(GreatPowerCountry(c.person)->LastOrder(kCannedFood) < 0, c.difficulty == 0);
        ASSERT_TRUE(game.PlayToEnd(3));
        EXPECT_EQ(game.Turn(), 3);
    }
    // A game with no person after one with a person.
    HeadlessGame game(HeadlessWorld{kFirstSeed, false});
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(gSimMgr->fLocalPower, -1);
    for (int16_t g = 0; g < kGreatPowerCount; ++g) EXPECT_FALSE(GreatPowerCountry(g)->IsHuman()) << "power " << g;
}

// A person whose country comes under another's rule is out of power: the game is over in the
// city phase (the high scores, the message), and a soak counts that as a sound end.
TEST(SoakPersonHarness, APersonsGameEndsWhenItsRulerLosesPower) {
    constexpr int16_t kPerson = 0;
    constexpr int16_t kOverlord = 4;
    HeadlessGame game(HeadlessWorld{kFirstSeed, false});
    game.PlayedByPerson(kPerson, 0);
    game.CheckEveryPhase(true);
    ASSERT_TRUE(game.Start()) << "stopped in phase " << game.lastStuck;
    ASSERT_TRUE(game.PlayToEnd(3)) << game.Broken();
    // The person's country comes under another power, as a conquest would leave it.
    GreatPowerCountry(kPerson)->ChangeOverlord(kOverlord, kJoinEmpire);
    ASSERT_TRUE(game.PlayToEnd()) << game.Broken();
    EXPECT_EQ(SoakEnding(game), "");
    EXPECT_EQ(game.EndPhase(), kPhEverybodyDoCity);
    EXPECT_EQ(game.EndTurn(), 3); // ousted in the city phase of the turn it happened in
    const CallLog& log = game.h.services.log;
    EXPECT_NE(std::find(log.begin(), log.end(), "ShowScreen " + std::to_string(kScreenHighScores) + " 0"), log.end());
}

// --- the market round and a person's requests ----------------------------------------------

// The warehouses at the start of each market round, taken after every step: tells when a step
// ended a round and what the round changed.
class MarketRounds {
public:
    // After every step: true when this step ended a market round.
    bool Ended() {
        const bool trading = gSimMgr->fPhaseRunning == kPhEverybodyDoTrade;
        if (!trading) {
            for (int16_t g = 0; g < kGreatPowerCount; ++g) {
                for (int16_t c = 0; c < kCommodityCount; ++c) fStart[At(g)][At(c)] = Power(g).GetStock(c);
            }
            return false;
        }
        return TradeMgr() != nullptr && TradeMgr()->ResolutionStep() >= kResolutionDone;
    }
    // What the round changed of a power's good.
    int32_t Gained(int16_t g, int16_t c) const { return Power(g).GetStock(c) - fStart[At(g)][At(c)]; }

    static TGreatPower& Power(int16_t g) { return *GreatPowerCountry(g); }

private:
    static size_t At(int i) { return static_cast<size_t>(i); }
    std::array<std::array<int32_t, kCommodityCount>, kGreatPowerCount> fStart{};
};

// The units of a good a power sold in this round.
int32_t SoldThisRound(int16_t g, int16_t c) {
    int32_t sold = 0;
    int16_t kind = 0, units = 0, partner = 0, price = 0;
    for (int32_t n = 1; MarketRounds::Power(g).GetTradeNotice(c, n, kind, units, partner, price); ++n) {
        if (kind == kTradeNoticeSold && units > 0) sold += units;
    }
    return sold;
}

// The computer power that sold food a person asked it for in a round that just ended: its
// warehouse gained food in the market. -1 when none did.
int16_t PowerThatAnswered(const MarketRounds& rounds) {
    for (int16_t g = 0; g < kGreatPowerCount; ++g) {
        if (!MarketRounds::Power(g).IsHuman() && rounds.Gained(g, kCannedFood) > 0) return g;
    }
    return -1;
}

constexpr int16_t kPerson = 0;

// A person at difficulty 0 asks for food every turn; the powers asked sell what they added for
// it, and the ledger finds nothing wrong with the market. On the world of seed 107 powers
// answer in three rounds of the sixteen turns (seed 101's world, as the generator now makes
// it, gives none).
constexpr uint32_t kAnsweredSeed = 107;

TEST(SoakPersonLedger, ComputerPowersSellWhatAPersonAskedForAndTheLedgerAgrees) {
    HeadlessGame game(HeadlessWorld{kAnsweredSeed, false});
    game.PlayedByPerson(kPerson, 0);
    MarketRounds rounds;
    int answered = 0;
    game.afterStep = [&] {
        if (rounds.Ended() && PowerThatAnswered(rounds) >= 0) ++answered;
    };
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.PlayToEnd(16));
    EXPECT_EQ(game.LedgerProblems(), std::vector<std::string>{});
    EXPECT_GT(answered, 0) << "no power sold what the person asked for: the requests went unchecked";
}

// --- planted faults ------------------------------------------------------------------------

void SetPersonsRelation(int16_t g, int16_t relation) { DiplomacyMgr()->SetRelation(kPerson, g, relation); }

// The computer power the ledger sees as the person's only partner, and the one the person
// asks when the round begins.
constexpr int16_t kSeenPartner = 6;
constexpr int16_t kAskedPartner = 3;

std::string WarehouseOf(int16_t g) { return "power " + std::to_string(g) + "'s warehouse changed in the market"; }

// A fault in the game's answer to the person's request, planted in the warehouses at the end
// of a market round, or in the relations: those the ledger sees before the round and those
// the person's request goes by as the round begins.
struct PlantedRequestFault {
    const char* name;
    // At the end of a round: plants the fault and tells what the ledger's line says; empty
    // while the round offers nothing to plant.
    std::string (*plant)(const MarketRounds& rounds);
    void (*beforeRound)() = nullptr;
    void (*asRoundBegins)() = nullptr;
};

void PrintTo(const PlantedRequestFault& fault, std::ostream* os) { *os << fault.name; }

// The power that answered the request in the round: the fault is there when it answered.
std::string AnsweredAgainstTheRelations(const MarketRounds& rounds) {
    const int16_t g = PowerThatAnswered(rounds);
    return g >= 0 ? WarehouseOf(g) : std::string();
}

// The power that answered the request in the round gains `units` more of a good.
std::string AddToTheAnsweringPower(const MarketRounds& rounds, int16_t c, int16_t units) {
    const int16_t g = PowerThatAnswered(rounds);
    if (g < 0) return std::string();
    MarketRounds::Power(g).AddStock(c, units);
    return WarehouseOf(g);
}

const PlantedRequestFault kPlantedRequestFaults[] = {
    {"the power asked adds 5 units to its warehouse for the 4 it offers",
     [](const MarketRounds& rounds) { return AddToTheAnsweringPower(rounds, kCannedFood, 1); }},
    {"a power that sold none of what it added keeps it",
     [](const MarketRounds& rounds) {
         for (int16_t g = 0; g < kGreatPowerCount; ++g) {
             if (g == kPerson || rounds.Gained(g, kCannedFood) != 0 || SoldThisRound(g, kCannedFood) != 0) continue;
             MarketRounds::Power(g).AddStock(kCannedFood, 4);
             return WarehouseOf(g);
         }
         return std::string();
     }},
    {"the power asked adds a good the person did not bid on",
     [](const MarketRounds& rounds) { return AddToTheAnsweringPower(rounds, kSteel, 4); }},
    {"the person's own warehouse gains what it asked for",
     [](const MarketRounds&) {
         MarketRounds::Power(kPerson).AddStock(kCannedFood, 4);
         return WarehouseOf(kPerson);
     }},
    {"the person asks a power it does not relate to best",
     [](const MarketRounds& rounds) {
         return PowerThatAnswered(rounds) == kAskedPartner ? WarehouseOf(kAskedPartner) : std::string();
     },
     [] {
         SetPersonsRelation(kSeenPartner, 110);
         SetPersonsRelation(kAskedPartner, 100);
     },
     [] { SetPersonsRelation(kAskedPartner, 120); }},
    {"a power at its best relation toward the person answers", AnsweredAgainstTheRelations,
     [] {
         for (int16_t g = 0; g < kGreatPowerCount; ++g) {
             if (g != kPerson) SetPersonsRelation(g, kRelationSelf);
         }
     },
     [] {
         for (int16_t g = 0; g < kGreatPowerCount; ++g) {
             if (g != kPerson) SetPersonsRelation(g, 100);
         }
     }},
};

class SoakPersonPlantedFault : public ::testing::TestWithParam<PlantedRequestFault> {};

TEST_P(SoakPersonPlantedFault, IsFoundByTheLedger) {
    const PlantedRequestFault& fault = GetParam();
    HeadlessGame game(HeadlessWorld{kAnsweredSeed, false});
    game.PlayedByPerson(kPerson, 0);
    game.CheckEveryPhase(true);
    ASSERT_TRUE(game.Start());
    MarketRounds rounds;
    std::string says, where;
    game.h.services.onShowScreen = [&](int16_t screen) {
        if (screen == kScreenTradeResolution && says.empty() && fault.asRoundBegins != nullptr) fault.asRoundBegins();
    };
    game.afterStep = [&] {
        const bool ended = rounds.Ended();
        if (!says.empty()) return;
        if (gSimMgr->fPhase == kPhEverybodyDoTrade && gSimMgr->fPhaseRunning != kPhEverybodyDoTrade &&
            fault.beforeRound != nullptr) {
            fault.beforeRound();
        }
        if (!ended) return;
        says = fault.plant(rounds);
        if (says.empty()) return;
        where = "seed " + std::to_string(kAnsweredSeed) + " (" + WorldNameOf(kAnsweredSeed) + ") turn " + std::to_string(game.Turn()) +
                " phase " + std::to_string(kPhEverybodyDoTrade) + ": ledger: ";
    };
    EXPECT_FALSE(game.PlayToEnd());
    game.h.services.onShowScreen = nullptr;
    ASSERT_FALSE(says.empty()) << "nothing planted";
    EXPECT_EQ(game.Broken().substr(0, where.size()), where) << game.Broken();
    EXPECT_NE(game.Broken().find(says, where.size()), std::string::npos) << game.Broken();
}

INSTANTIATE_TEST_SUITE_P(Kinds, SoakPersonPlantedFault, ::testing::ValuesIn(kPlantedRequestFaults));

} // namespace

} // namespace soak_person_test
