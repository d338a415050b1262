// A tool rather than a test (disabled, so it runs only when asked for): plays all-computer
// games and prints how each computer power scores war against every other power, the
// threshold it compares with, the war targets it picks and whether they turn into wars,
// and for every pair at war whether the weaker side offers peace and the other would take
// it. The seeds and the map come from the environment:
//   KV_FIRST, KV_LAST  the seeds (default 101..110)
//   KV_FIXED           set: the fixed political map, else the generated world
//   KV_VERBOSE         set: one line per sample, else the totals only
// Run: kv_game_tests --gtest_also_run_disabled_tests --gtest_filter='WarScoreTrace.*'

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "../support/HeadlessGame.h"
#include "ai/AutoGreatPower.h"
#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "services/GameObjects.h"
#include "map/MapMgr.h"

namespace war_score_trace_test {

namespace {

int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atoi(value) : fallback;
}

struct Totals {
    int games = 0;
    int gamesWithWar = 0;
    int powerWars = 0;
    int minorWars = 0;
    int warsEnded = 0;
    int targets = 0;
    int warPairTurns = 0;
    int peaceOffers = 0;
    int peaceAcceptable = 0;
    std::map<int, int> warsByDecade;
    std::map<int, int> landScores; // score between bordering powers -> samples
    std::map<int, int> seaScores;
};

// The war score of `p` against `g` as its foreign minister takes it.
int WarScore(const TGreatPower& p, int16_t g, bool land, float& ratio, float& favour) {
    ratio = land ? p.LandRatioVs(g) : p.SeaRatioVs(g);
    favour = land ? p.LandRatioWithRelationVs(g) : p.SeaRatioWithRelationVs(g);
    return (static_cast<int32_t>(ratio) + static_cast<int32_t>(favour)) / 2;
}

void TraceTurn(uint32_t seed, int turn, bool verbose, Totals& totals,
               std::array<std::array<bool, kCountryCount>, kCountryCount>& atWar,
               std::array<std::array<bool, kCountryCount>, kCountryCount>& targeted, int& wars) {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    for (int16_t i = 0; i < kFirstMinorId; ++i) {
        TGreatPower* p = GreatPowerCountry(i);
        if (p == nullptr) continue;
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            const TGreatPower* q = GreatPowerCountry(g);
            if (g == i || q == nullptr) continue;
            const bool land = gMapMgr->CountriesBorder(i, g);
            float ratio = 0.0f;
            float favour = 0.0f;
            const int score = WarScore(*p, g, land, ratio, favour);
            ++(land ? totals.landScores : totals.seaScores)[score];
            if (verbose) {
                std::printf("seed %u turn %d score %d->%d %s land %.0f/%.0f sea %.0f/%.0f relation %d ratio %.2f "
                            "favour %.2f score %d threshold %.2f\n",
                            seed, turn, i, g, land ? "land" : "sea", p->LandStrength(), q->LandStrength(),
                            p->SeaStrength(), q->SeaStrength(), diplomacy->Relation(i, g), ratio, favour, score,
                            p->WarThreshold());
            }
            if (!diplomacy->IsAtWar(i, g)) continue;
            // Peace: the power offers it when the enemy's strength over its own passes its
            // threshold; the enemy takes it when its own answer says yes.
            const float mine = static_cast<float>(
                std::max(1, static_cast<int32_t>(land ? p->LandStrength() : p->SeaStrength())));
            const float threat = (land ? q->LandStrength() : q->SeaStrength()) / mine;
            const bool offers = threat > p->DecisionThreshold4();
            const bool taken = GreatPowerCountry(g)->WouldAcceptPeace(i);
            ++totals.warPairTurns;
            totals.peaceOffers += offers ? 1 : 0;
            totals.peaceAcceptable += offers && taken ? 1 : 0;
            if (verbose) {
                std::printf("seed %u turn %d at war %d->%d threat %.2f offer threshold %.2f offers %d enemy takes %d\n",
                            seed, turn, i, g, threat, p->DecisionThreshold4(), offers, taken);
            }
        }
        for (int16_t c = 0; c < kCountryCount; ++c) {
            if (c == i || CountryObject(c) == nullptr || !p->HasWarTarget(c) || targeted[i][c]) continue;
            targeted[i][c] = true;
            ++totals.targets;
            if (verbose) std::printf("seed %u turn %d target %d->%d at war %d\n", seed, turn, i, c, diplomacy->IsAtWar(i, c));
        }
    }
    for (int16_t a = 0; a < kFirstMinorId; ++a) {
        for (int16_t b = a + 1; b < kCountryCount; ++b) {
            const bool exist = CountryObject(a) != nullptr && CountryObject(b) != nullptr;
            const bool now = exist && diplomacy->IsAtWar(a, b);
            if (now && !atWar[a][b]) {
                ++wars;
                ++totals.warsByDecade[turn / 10];
                ++(b < kFirstMinorId ? totals.powerWars : totals.minorWars);
                if (verbose) std::printf("seed %u turn %d war %d-%d\n", seed, turn, a, b);
            }
            if (!now && atWar[a][b] && exist) {
                ++totals.warsEnded;
                if (verbose) std::printf("seed %u turn %d war ended %d-%d\n", seed, turn, a, b);
            }
            atWar[a][b] = now;
        }
    }
}

} // namespace

TEST(WarScoreTrace, DISABLED_PrintsWarScoresTargetsWarsAndPeace) {
    const int first = EnvInt("KV_FIRST", 101);
    const int last = EnvInt("KV_LAST", 110);
    const bool fixedMap = std::getenv("KV_FIXED") != nullptr;
    const bool verbose = std::getenv("KV_VERBOSE") != nullptr;
    Totals totals;
    for (int seed = first; seed <= last; ++seed) {
        HeadlessGame game(HeadlessWorld{static_cast<uint32_t>(seed), fixedMap});
        game.WatchLedger(false);
        if (!game.Start()) continue;
        ++totals.games;
        std::array<std::array<bool, kCountryCount>, kCountryCount> atWar{};
        std::array<std::array<bool, kCountryCount>, kCountryCount> targeted{};
        int wars = 0;
        while (!game.Ended()) {
            TraceTurn(static_cast<uint32_t>(seed), game.Turn(), verbose, totals, atWar, targeted, wars);
            if (!game.PlayTurn()) break;
        }
        totals.gamesWithWar += wars > 0 ? 1 : 0;
    }
    std::printf("games %d, with a war %d; wars between powers %d, with minors %d, ended in any way %d\n", totals.games,
                totals.gamesWithWar, totals.powerWars, totals.minorWars, totals.warsEnded);
    for (const auto& [decade, count] : totals.warsByDecade) std::printf("wars begun in turns %d..%d: %d\n", decade * 10, decade * 10 + 9, count);
    std::printf("war targets picked %d; power pairs at war (turns) %d: peace offered %d, acceptable %d\n",
                totals.targets, totals.warPairTurns, totals.peaceOffers, totals.peaceAcceptable);
    for (const auto& [score, count] : totals.landScores) std::printf("bordering powers: score %d in %d samples\n", score, count);
    for (const auto& [score, count] : totals.seaScores) std::printf("powers over the sea: score %d in %d samples\n", score, count);
}

} // namespace war_score_trace_test
