// The headless game's chronicle: what it counts on a game whose state the test changes by
// its own hand, and what a whole game's chronicle says against the game's state at its end.
//
// The summary over a range of seeds on both maps is printed by one more test, skipped
// unless asked for:
//   KV_CHRONICLE_SEEDS=101:200 build/release/tests/kv_game_tests --gtest_filter='ChronicleSummary.*'
// (first seed, then the number of seeds); KV_CHRONICLE_GAMES=1 prints each game's chronicle
// as well, and KV_CHRONICLE_MAP=generated or fixed plays one map only.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "../support/HeadlessChronicle.h"
#include "../support/HeadlessGame.h"
#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/TechMgr.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "map/MapMgr.h"
#include "military/ArmyMgr.h"

namespace chronicle_test {

namespace {

constexpr uint32_t kSeed = 101;

BattleReportRec Report(TBattleKind kind, int8_t a, int8_t b, int16_t where) {
    BattleReportRec report;
    report.fKind = kind;
    report.fSideA = a;
    report.fSideB = b;
    report.fLocation = where;
    return report;
}

const ChronicleWar* FindWar(const GameChronicle& c, int a, int b) {
    for (const ChronicleWar& w : c.wars) {
        if (w.a == a && w.b == b) return &w;
    }
    return nullptr;
}

// A province of `owner` (its last), -1 when it has none.
int ProvinceOf(int owner) {
    const TCountry* country = Country(owner);
    if (country == nullptr || country->Provinces().Values().empty()) return -1;
    return country->Provinces().Values().back();
}

// The chronicle kept by hand over a started game whose state the test changes between the
// steps it tells the keeper of.
TEST(Chronicle, CountsWhatTheStateShowsStepByStep) {
    HeadlessGame game(HeadlessWorld{kSeed, false});
    game.KeepChronicle(false);
    ASSERT_TRUE(game.Start());
    EXPECT_TRUE(game.Chronicle().powers.empty()) << "a chronicle switched off stays empty";
    TDiplomacyMgr* diplomacy = DiplomacyMgr();
    auto* army = dynamic_cast<TArmyMgr*>(Services().armyMgr);
    TGreatPower* first = GreatPowerCountry(0);
    ASSERT_NE(diplomacy, nullptr);
    ASSERT_NE(army, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(diplomacy->GetStatus(0, 1), kStatusWar);
    const int province = ProvinceOf(1);
    ASSERT_GE(province, 0);

    ChronicleKeeper keeper;
    keeper.Begin(kSeed, false, "test");
    const GameChronicle& c = keeper.Chronicle();
    const int32_t startCash = first->Cash();
    EXPECT_EQ(c.powers.at(0).startCash, startCash);

    // Turn 2: a war and a province taken; two battles stored.
    diplomacy->SetStatus(0, 1, kStatusWar, 0);
    gMapMgr->TransferProvince(province, 0);
    BattleReportRec land = Report(kLandBattle, 0, 1, static_cast<int16_t>(province));
    BattleReportRec raid = Report(kMerchantRaid, 1, 0, 3);
    army->StoreBattleReport(land);
    army->StoreBattleReport(raid);
    keeper.Observe(kPhEverybodyDoMilitary, 2);
    // A step that changed nothing counts nothing again.
    keeper.Observe(kPhEverybodyDoMilitary, 2);
    const ChronicleWar* war = FindWar(c, 0, 1);
    ASSERT_NE(war, nullptr);
    EXPECT_EQ(war->begun, 2);
    EXPECT_EQ(war->ended, 0);
    ASSERT_EQ(c.provinces.size(), 1U);
    EXPECT_EQ(c.provinces[0].turn, 2);
    EXPECT_EQ(c.provinces[0].province, province);
    EXPECT_EQ(c.provinces[0].from, 1);
    EXPECT_EQ(c.provinces[0].to, 0);
    EXPECT_EQ(c.landBattles, 1);
    EXPECT_EQ(c.raids, 1);
    EXPECT_EQ(c.navalBattles, 0);

    // Turn 3: the list of the last turn's reports is emptied and, in the same step, more
    // reports than it held are stored: every one of them is new.
    army->DeleteBattleReports();
    BattleReportRec naval = Report(kNavalBattle, 0, 1, 3);
    BattleReportRec again = Report(kLandBattle, 0, 1, static_cast<int16_t>(province));
    BattleReportRec third = Report(kLandBattle, 1, 0, static_cast<int16_t>(province));
    army->StoreBattleReport(naval);
    army->StoreBattleReport(again);
    army->StoreBattleReport(third);
    keeper.Observe(kPhEverybodyDoMilitary, 3);
    EXPECT_EQ(c.navalBattles, 1);
    EXPECT_EQ(c.landBattles, 3);
    EXPECT_EQ(c.raids, 1);
    // Emptied and refilled with the same first report: the second is still counted.
    army->DeleteBattleReports();
    BattleReportRec same = Report(kNavalBattle, 0, 1, 3);
    BattleReportRec more = Report(kMerchantRaid, 0, 1, 4);
    army->StoreBattleReport(same);
    army->StoreBattleReport(more);
    keeper.Observe(kPhEverybodyDoMilitary, 4);
    EXPECT_EQ(c.navalBattles, 2);
    EXPECT_EQ(c.raids, 2);

    // Turn 5: units reported for duty, the power in debt, and peace.
    first->RecordHistoryEvent(kHistoryLandUnits, 0, 3);
    first->RecordHistoryEvent(kHistoryWarships, 2, 2);
    first->RecordHistoryEvent(kHistoryCivilians, 1, 4);
    first->SetCash(-12345);
    diplomacy->SetStatus(0, 1, kStatusNone, 0);
    keeper.Observe(kPhEverybodyDoCity, 5);
    first->RecordHistoryEvent(kHistoryLandUnits, 1, 2);
    first->SetCash(-100);
    keeper.Observe(kPhMoneyLenders, 6);
    EXPECT_EQ(c.powers[0].landUnitsBuilt, 5);
    EXPECT_EQ(c.powers[0].warshipsBuilt, 2);
    EXPECT_EQ(c.powers[0].lowestCash, -12345);
    EXPECT_EQ(c.powers[0].lowestTurn, 5);
    ASSERT_NE(FindWar(c, 0, 1), nullptr);
    EXPECT_EQ(FindWar(c, 0, 1)->ended, 5);
    EXPECT_TRUE(FindWar(c, 0, 1)->peace);

    keeper.Finish(kPhStartTurn, 7);
    EXPECT_EQ(c.end, ChronicleEnd::kTurnLimit);
    EXPECT_EQ(c.endTurn, 7);
    EXPECT_EQ(c.powers[0].endCash, -100);
    EXPECT_EQ(c.powers[0].startCash, startCash);
    const std::string report = ChronicleReport(c);
    EXPECT_NE(report.find("P0-P1 t2-t5 peace"), std::string::npos) << report;
    EXPECT_NE(report.find("land 3, naval 2, raids 2"), std::string::npos) << report;
}

// How a game ended, from the phase whose step ended it.
TEST(Chronicle, NamesHowTheGameEnded) {
    struct Case {
        int32_t phase;
        ChronicleEnd end;
    };
    for (const Case& k : {Case{kPhStartTurn, ChronicleEnd::kTurnLimit}, Case{kPhElectionWon, ChronicleEnd::kCouncil},
                          Case{kPhElectionLost, ChronicleEnd::kCouncil}, Case{kPhMoneyLenders, ChronicleEnd::kOther}}) {
        HeadlessGame game(HeadlessWorld{kSeed, false});
        game.KeepChronicle(false);
        ASSERT_TRUE(game.Start());
        ChronicleKeeper keeper;
        keeper.Begin(kSeed, false, "test");
        keeper.Finish(k.phase, 9);
        EXPECT_EQ(keeper.Chronicle().end, k.end) << "phase " << k.phase;
    }
}

// A whole game's chronicle agrees with the game's state at its end.
TEST(Chronicle, WholeGameAgreesWithTheStateAtTheEnd) {
    for (const bool fixedMap : {false, true}) {
        HeadlessGame game(HeadlessWorld{kSeed, fixedMap});
        game.WatchLedger(false);
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.PlayToEnd()) << game.Broken();
        const GameChronicle& c = game.Chronicle();
        SCOPED_TRACE(ChronicleReport(c));
        EXPECT_EQ(c.seed, kSeed);
        EXPECT_EQ(c.fixedMap, fixedMap);
        EXPECT_EQ(c.endTurn, game.EndTurn());
        EXPECT_EQ(c.endPhase, game.EndPhase());
        EXPECT_EQ(c.end == ChronicleEnd::kTurnLimit, game.EndPhase() == kPhStartTurn);
        EXPECT_NE(c.end, ChronicleEnd::kRunning);
        // One market round a turn played: the turn limit ends the game as the turn after
        // the last begins.
        ASSERT_EQ(c.end, ChronicleEnd::kTurnLimit);
        EXPECT_EQ(static_cast<int>(c.tradedPerTurn.size()), c.endTurn - 1);
        const TTechMgr* techs = TechMgr();
        ASSERT_NE(techs, nullptr);
        for (int g = 0; g < kGreatPowerCount; ++g) {
            const TGreatPower* power = GreatPowerCountry(g);
            if (power == nullptr) continue;
            const ChroniclePower& p = c.powers.at(static_cast<size_t>(g));
            EXPECT_EQ(p.endCash, power->Cash()) << "power " << g;
            EXPECT_LE(p.lowestCash, std::min(p.startCash, p.endCash)) << "power " << g;
            EXPECT_EQ(p.armyEnd, power->Army().GetCount()) << "power " << g;
            int owned = 0;
            for (int16_t t = 0; t < kTechCount; ++t) owned += techs->State(t, static_cast<int16_t>(g)) != kTechNotOwned ? 1 : 0;
            EXPECT_EQ(p.techsEnd, owned) << "power " << g;
            // What the history holds was built in this game (nothing is recorded before); a
            // power made a colony loses its history.
            int32_t land = 0;
            for (int32_t i = 1; i <= power->History().GetCount(); ++i) {
                const auto* event = static_cast<const THistoryEvent*>(power->History().At(i));
                if (event->kind == kHistoryLandUnits) land += event->value2;
            }
            if (power->IsIndependent()) {
                EXPECT_EQ(p.landUnitsBuilt, land) << "power " << g;
            } else {
                EXPECT_GE(p.landUnitsBuilt, land) << "power " << g;
            }
        }
        for (const ChronicleWar& w : c.wars) {
            if (w.ended == 0) {
                EXPECT_EQ(DiplomacyMgr()->GetStatus(w.a, w.b), kStatusWar);
            }
        }
        for (const ChronicleProvince& p : c.provinces) EXPECT_NE(p.from, p.to);
    }
}

// The summary over a range of seeds on both maps; see the top of the file.
TEST(ChronicleSummary, SeedRange) {
    const char* asked = std::getenv("KV_CHRONICLE_SEEDS");
    if (asked == nullptr) GTEST_SKIP() << "KV_CHRONICLE_SEEDS=first:count prints the chronicle's summary";
    const std::string range = asked;
    const size_t colon = range.find(':');
    const long first = std::strtol(range.c_str(), nullptr, 10);
    const long count = colon == std::string::npos ? 1 : std::strtol(range.c_str() + colon + 1, nullptr, 10);
    ASSERT_TRUE(first >= 0 && count > 0 && count <= 100000) << "KV_CHRONICLE_SEEDS=" << range;
    const char* map = std::getenv("KV_CHRONICLE_MAP");
    const std::string only = map != nullptr ? map : "";
    const bool each = std::getenv("KV_CHRONICLE_GAMES") != nullptr;
    std::vector<GameChronicle> all;
    for (const bool fixedMap : {false, true}) {
        if ((only == "generated" && fixedMap) || (only == "fixed" && !fixedMap)) continue;
        std::vector<GameChronicle> games;
        for (long s = first; s < first + count; ++s) {
            HeadlessGame game(HeadlessWorld{static_cast<uint32_t>(s), fixedMap});
            game.WatchLedger(false);
            if (!game.Start() || !game.PlayToEnd()) {
                ADD_FAILURE() << "seed " << s << (fixedMap ? " (fixed map)" : "") << " stopped: " << game.Broken();
            }
            games.push_back(game.Chronicle());
            if (each) std::cout << ChronicleReport(games.back());
        }
        std::cout << ChronicleSummary(games, fixedMap ? "fixed map" : "generated worlds") << std::flush;
        all.insert(all.end(), games.begin(), games.end());
    }
    std::cout << ChronicleSummary(all, "both maps") << std::flush;
}

} // namespace

} // namespace chronicle_test
