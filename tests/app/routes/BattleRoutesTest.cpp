// The person's way to a land battle, played through the screens on the headless program:
// land battles chosen on the preferences screen, war declared on a neighbour on the
// diplomacy screen, the army marched into the enemy's province from the map (its report
// read on the way), then the battle deployed, moved, fired and fought out on the field, its
// end window, the battle report screen and its casualty book.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "engine/SimMgr.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Unit.h"
#include "military/MilitaryTexts.h"
#include "military/TacticalBattle.h"
#include "military/TacticalUnit.h"
#include "screens/battle/TacticalBattleView.h"
#include "screens/battle/TacticalToolbar.h"
#include "screens/map/MapDialog.h"
#include "services/Preferences.h"
#include "services/ScreenNumbers.h"
#include "services/StringSource.h"
#include "support/Playthrough.h"
#include "support/routes/BattleRoutes.h"
#include "RoutesProgram.h"

namespace battle_routes_test {

namespace {

using BattleRoutes = RoutesProgram;

TEST_F(BattleRoutes, AWarDeclaredAndAnArmyMarchedBringTheLandBattleFoughtOnTheField) {
    PlaythroughLog log;
    bool checked = false;
    bool landBattlesOn = false;
    std::int16_t enemy = -1;
    bool atWar = false;
    bool marched = false;
    MarchLog march;
    BattleLog battle;
    std::int16_t owner = -1;
    int turnAfter = 0;
    std::int16_t local = -1;
    const std::string failure = Play([&](ScreenPlayer& person) {
        // The seed gives a great power with a land border and a neighbour to march on, and a
        // field where the person's units come within reach of the enemy's.
        PlayChoices choices(11);
        StartAGameToItsFirstMap(person, choices, log);
        checked = ChooseLandBattlesOnScreen(person);
        landBattlesOn = gSimMgr->fPrefs[kPrefTacticalLandBattles] != 0;
        enemy = DeclareWarOnANeighbour(person, choices);
        if (enemy < 0) person.Fail("no foreign neighbour on the map");
        PlayOnToTheNextMap(person, choices, log);
        atWar = CountriesAtWar(gSimMgr->fLocalPower, enemy);
        marched = MarchOnTheEnemy(person, choices, enemy, march);
        if (!marched) person.Fail("no province beside the enemy on the map");
        if (!FightTheLandBattle(person, choices, battle, log)) person.Fail("the game ended after the battle");
        if (march.target >= 0) owner = gMapMgr->GetProvince(march.target)->fOwner;
        turnAfter = gSimMgr->TurnNumber();
        local = gSimMgr->fLocalPower;
    });
    std::printf("[battle routes] war on %d; army from province %d on %d (report: %s); deployed %d, moved %d, fired %d, "
                "turns ended %d; end window \"%s\"; report on province %d\n",
                enemy, march.from, march.target, march.armyReport.c_str(), battle.deployed, battle.moved, battle.fired,
                battle.ended, battle.endTitle.c_str(), battle.reportPlace);
    ASSERT_EQ(failure, "");

    EXPECT_TRUE(checked) << "land battles start off the field: the box had to be checked";
    EXPECT_TRUE(landBattlesOn) << "the preferences' okay keeps the choice";
    EXPECT_TRUE(atWar) << "the war declared on the diplomacy screen holds on the next turn";
    EXPECT_FALSE(march.armyReport.empty()) << "the army report lists the marching army";

    EXPECT_TRUE(battle.fought) << "the battle screen waited for the person";
    // The field asked first whether the generals deploy; "cncl" left the deployment to clicks.
    EXPECT_GE(battle.notices, 1) << "no deployment notice";
    EXPECT_EQ(battle.noticeText.rfind("We attack", 0), 0u) << battle.noticeText;
    EXPECT_NE(battle.noticeText.find("Cancel"), std::string::npos) << "the notice says what Cancel does";
    EXPECT_GT(battle.deployed, 0);
    EXPECT_GT(battle.moved, 0) << "a unit moved by a click";
    EXPECT_GT(battle.fired, 0) << "a unit fired by a click";
    EXPECT_GT(battle.ended, 0) << "a unit's turn ended with done";
    EXPECT_FALSE(battle.endTitle.empty()) << "the end window names the outcome";
    EXPECT_EQ(battle.reportPlace, march.target) << "the battle report shows the battle fought";
    EXPECT_TRUE(battle.bookOpened);
    EXPECT_EQ(turnAfter, 3) << "the game goes on to the next turn's map";
    EXPECT_TRUE(owner == enemy || owner == local) << "the province is the winner's";

    for (const int screen : {+kScreenPreferences, +kScreenDiplomacy, 3800, +kScreenBattleReport})
        EXPECT_TRUE(fPlayer->ScreensSeen().count(static_cast<std::int16_t>(screen))) << "screen " << screen;
    for (const int window : {4140, 3100, 2020, 3821, 1352})
        EXPECT_TRUE(fPlayer->WindowsSeen().count(static_cast<std::int16_t>(window))) << "window " << window;
}

// A battle the person leaves to be fought out, as the short game's turns do: "auto" is the
// answer to the field only while it waits for the person's side (its deployment, then its
// first unit), never while the other side's units move and their animations run.
TEST_F(BattleRoutes, ABattleLeftToBeFoughtOutIsAnsweredOnlyWhenTheFieldWaitsForThePerson) {
    PlaythroughLog log;
    MarchLog march;
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(2);
        AttackANeighbourOnTheSecondTurn(person, choices, log, march);
        PlayOnToTheNextMap(person, choices, log);
    });
    ASSERT_EQ(failure, "");
    const auto autos = std::count(log.answers.begin(), log.answers.end(), "3800 auto");
    EXPECT_TRUE(fPlayer->ScreensSeen().count(3800)) << "the battle came to the field";
    EXPECT_GE(autos, 1) << "the battle was left to be fought out";
    EXPECT_LE(autos, 2) << "\"auto\" was clicked while the other side moved";
}

// The deployment notice's "okay" lets the generals deploy the person's side: the field then
// offers no cell to deploy on, every unit of the side stands on it, and the info bar says
// what the field waits for. One click of "auto" when the person's first unit is to move
// leaves the battle to the generals: the hint goes, and the battle is fought out to its end
// window with nothing more from the person, each of its shots and moves played and waited
// for on the field as it comes.
TEST_F(BattleRoutes, TheGeneralsDeployAndOneClickOfAutoFightsTheBattleOutToItsEnd) {
    PlaythroughLog log;
    MarchLog march;
    BattleLog battle;
    std::string endTitle;
    std::string hint;
    std::string fieldHelp;
    std::string expected;
    std::string fieldHelpAfterAuto = "unread";
    int offSide = -1;
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(2);
        AttackANeighbourOnTheSecondTurn(person, choices, log, march);
        if (!EndTurnToTheBattleField(person, choices)) person.Fail("the turn brought no battle to the field");
        if (!DeploymentNoticeWaits()) person.Fail("the field came without its deployment notice");
        AnswerTheDeploymentNotice(person, true, battle);
        DeployByClicks(person, choices, battle);
        const auto ended = [] {
            TWindow* posed = PosedWindow();
            return posed && dynamic_cast<TTacticalAdiosPicture*>(posed->FindSubView(MakeId("DLOG")));
        };
        person.WaitUntil("the person's first unit", [&] { return FieldWaitsForThePerson() || ended(); });
        if (ended()) person.Fail("the battle was decided before the person's first unit moved");
        auto* field = dynamic_cast<TTacticalBattleView*>(ScreenPlayer::Find(MakeId("DLOG"), true));
        if (auto* bar = dynamic_cast<TStaticText*>(ScreenPlayer::Find(MakeId("curs")))) bar->GetText(hint);
        fieldHelp = field->GetHelpText();
        expected = GetGameString(kBattleTextList, 15); // what the game's texts say (its strings are the program's)
        offSide = 0;
        for (const TTacticalUnit* unit : field->Battle()->Units())
            if (unit->fSide == 0 && !unit->IsOnField()) ++offSide;
        person.ClickView(MakeId("auto"));
        person.Pass(5);
        if (auto* shown = dynamic_cast<TTacticalBattleView*>(ScreenPlayer::Find(MakeId("DLOG"))))
            fieldHelpAfterAuto = shown->GetHelpText();
        person.WaitUntil("the battle fought out after one click of auto", ended);
        if (auto* title = dynamic_cast<TStaticText*>(PosedWindow()->FindSubView(MakeId("titl")))) title->GetText(endTitle);
    });
    ASSERT_EQ(failure, "");
    EXPECT_EQ(battle.notices, 1);
    EXPECT_EQ(battle.deployed, 0) << "the generals deployed: no cell was left to deploy on";
    EXPECT_EQ(offSide, 0) << "units of the person's side stand off the field";
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(hint, expected) << "the info bar says what the field waits for";
    EXPECT_EQ(fieldHelp, expected) << "and says it again over the field";
    EXPECT_EQ(fieldHelpAfterAuto, "") << "the generals fight on: the hint goes";
    EXPECT_FALSE(endTitle.empty()) << "the end window names the outcome";
}

// The person brings a tile into view on the close-up map by right clicks, each moving the
// map by at most half its size: a tile half the world away and near the other edge of the map
// takes more than a dozen of them (a landing's coast across the world did).
TEST_F(BattleRoutes, ATileAcrossTheWorldIsBroughtIntoViewByRightClicks) {
    std::int16_t target = -1;
    bool shown = false;
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(2);
        PlaythroughLog log;
        StartAGameToItsFirstMap(person, choices, log);
        TMapDialog* map = CloseUpMap();
        if (!map) person.Fail("no close-up map");
        const std::int16_t centre = map->CentreTile();
        // The edge row farther from the map's middle, half the world's columns away.
        const int row = centre / HexGrid::kColumns < HexGrid::kRows / 2 ? HexGrid::kRows - 2 : 1;
        for (int away = HexGrid::kColumns / 2; away > HexGrid::kColumns / 4 && target < 0; --away) {
            int column = centre % HexGrid::kColumns + away;
            int wrappedRow = row;
            WrapColumnRow(column, wrappedRow);
            const auto tile = static_cast<std::int16_t>(TileIndex(column, wrappedRow));
            const TileRec* rec = gMapMgr->GetTile(tile);
            if (rec->fTerrain == kTerrainSea && rec->fMarker < 0 && !map->IsTileVisible(tile)) target = tile;
        }
        if (target < 0) person.Fail("no sea tile on the far edge row half the world away");
        ClickMapTile(person, map, target);
        shown = map->IsTileVisible(target);
    });
    ASSERT_EQ(failure, "");
    EXPECT_TRUE(shown);
}

bool ArmyIn(std::int16_t province) {
    for (TMilitaryUnit* unit = gMapMgr->FirstUnitInProvince(province); unit; unit = unit->NextInProvince())
        if (unit->Owner() == gSimMgr->fLocalPower && unit->GetClass() != 0) return true;
    return false;
}

// The person's provinces holding land units that march, beside another country's province.
int ArmiesOnABorder() {
    const std::int16_t local = gSimMgr->fLocalPower;
    int armies = 0;
    for (std::int16_t p = 0; p < kProvinceCount; ++p) {
        const ProvinceRec* home = gMapMgr->GetProvince(p);
        if (!home || home->fOwner != local || !ArmyIn(p)) continue;
        bool border = false;
        for (int i = 0; i < home->fNeighbourCount && i < kProvinceNeighbourSlots; ++i) {
            const ProvinceRec* rec = gMapMgr->GetProvince(home->fNeighbours[i]);
            border = border || (rec && rec->fOwner != local && Country(rec->fOwner));
        }
        armies += border ? 1 : 0;
    }
    return armies;
}

// Seeds whose great power has no army on a border when the game begins, though one can reach
// a foreign country over the power's own land: war is declared on the nearest country all the
// same, an army is sent over the power's provinces toward it turn by turn, and attacks once it
// stands beside it.
using FarFromTheEnemy = RoutesProgramOf<::testing::TestWithParam<std::uint32_t>>;

TEST_P(FarFromTheEnemy, AnArmyIsBroughtToTheBorderOverTheTurnsAndAttacks) {
    constexpr int kTurnsToTheBorder = 6;
    PlaythroughLog log;
    int bordersAtStart = -1;
    std::int16_t enemy = -1;
    std::vector<std::string> missed; // provinces an army was sent to and did not reach
    int stages = 0;
    bool marched = false;
    MarchLog march;
    BattleLog battle;
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(GetParam());
        StartAGameToItsFirstMap(person, choices, log);
        bordersAtStart = ArmiesOnABorder();
        ChooseLandBattlesOnScreen(person);
        enemy = DeclareWarOnANeighbour(person, choices);
        if (enemy < 0) person.Fail("no country to declare war on");
        for (int turn = 0; turn < kTurnsToTheBorder; ++turn) {
            if (turn > 0 && (marched = MarchOnTheEnemy(person, choices, enemy, march))) break;
            MarchLog stage;
            if (ApproachTheEnemy(person, choices, enemy, stage) != Approach::OnTheWay) break;
            ++stages;
            PlayOnToTheNextMap(person, choices, log);
            if (!ArmyIn(stage.to)) missed.push_back(std::to_string(stage.from) + " -> " + std::to_string(stage.to));
        }
        if (!marched) person.Fail("the army did not reach the enemy's border");
        if (!FightTheLandBattle(person, choices, battle, log)) person.Fail("the game ended after the battle");
    });
    std::printf("[far from the enemy, seed %u] war on %d; %d stages; attack from province %d on %d; fought %s\n",
                GetParam(), enemy, stages, march.from, march.target, battle.fought ? "yes" : "no");
    ASSERT_EQ(bordersAtStart, 0) << "the seed's power begins with an army on a border: it tests nothing here";
    ASSERT_EQ(failure, "");
    EXPECT_GT(stages, 0);
    EXPECT_TRUE(missed.empty()) << "an army sent on did not arrive: " << missed.front();
    EXPECT_TRUE(battle.fought) << "the battle screen waited for the person";
    EXPECT_EQ(battle.reportPlace, march.target) << "the battle report shows the battle fought";
}

INSTANTIATE_TEST_SUITE_P(Seeds, FarFromTheEnemy, ::testing::Values(8u, 12u));

} // namespace

} // namespace battle_routes_test
