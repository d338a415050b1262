// The automated person's routes through the city (support/routes/CityRoutes.h), played on
// the program started headless: every building's window, orders placed with their arrows, a
// factory built on its lot and one expanded; and a start that names the world and chooses
// the capital's site.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/ProductionOrder.h"
#include "economy/TechMgr.h"
#include "map/Town.h"
#include "engine/SimMgr.h"
#include "framework/Ids.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "screens/map/MapDialog.h"
#include "services/Names.h"
#include "services/StringSource.h"
#include "screens/city/BuildingViews.h"
#include "services/GameObjects.h"
#include "services/ScreenNumbers.h"
#include "support/Playthrough.h"
#include "support/CityWalkSupport.h"
#include "support/ScreenPlayer.h"
#include "support/routes/BattleRoutes.h"
#include "support/routes/CityRoutes.h"
#include "RoutesProgram.h"

namespace city_routes_test {

namespace {

using CityRoutes = RoutesProgram;

TCity* PlayersCity() {
    auto* power = gSimMgr ? dynamic_cast<TGreatPower*>(Country(gSimMgr->fLocalPower)) : nullptr;
    return power ? power->City() : nullptr;
}

// Turn 1: every building's window opened from the city picture (with an order placed where
// it has arrows), and a factory expanded; turn 2: the factory has grown.
TEST_F(CityRoutes, EveryBuildingsWindowOpensTakesAnOrderAndAFactoryIsExpanded) {
    CityRouteLog log;
    PlaythroughLog game;
    std::map<std::int16_t, std::int16_t> levels; // building -> level on turn 1
    std::map<std::int16_t, std::int16_t> after;  // and on turn 2
    int turn = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> recruits; // shown, held by the game
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(7);
        StartAGameToItsFirstMap(person, choices, game);
        for (std::int16_t b = 0; b < kBuildingCount; ++b) levels[b] = PlayersCity()->GetBuildingLevel(b);
        VisitCityBuildings(person, choices, log);
        // What the recruiting windows' rows showed is what the city's orders hold (a row
        // "cluN" orders the window's first kind + N).
        for (const PlacedOrder& order : log.orders)
            for (const RecruitWindow& w : kRecruitWindows)
                if (order.building == w.building)
                    recruits.emplace_back(order.after,
                                          PlayersCity()->Order(static_cast<std::int16_t>(w.order + order.row - MakeId("clu0")))->Quantity());
        ExpandAFactory(person, choices, log);
        PlayOnToTheNextMap(person, choices, game);
        turn = gSimMgr->TurnNumber();
        for (std::int16_t b = 0; b < kBuildingCount; ++b) after[b] = PlayersCity()->GetBuildingLevel(b);
    });
    ASSERT_EQ(failure, "");
    std::string clicks;
    for (const auto& [building, came] : log.clicks) clicks += " " + std::to_string(building) + ":" + std::to_string(static_cast<int>(came));
    SCOPED_TRACE("clicks (building:0 nothing, 1 window, 2 construction):" + clicks);

    EXPECT_TRUE(fPlayer->ScreensSeen().count(kScreenCity));
    EXPECT_EQ(log.clicks.size(), static_cast<std::size_t>(kBuildingCount)) << "every building was clicked";
    // Each building's window that came was recognised as its template by the person.
    for (const std::int16_t window : log.windows) EXPECT_TRUE(SawWindow(window)) << "window " << window;
    for (const std::int16_t b : {kShipyard, kArmory, kTrainingSchool, kUniversity, kWarehouseBuilding, kHousing}) {
        EXPECT_NE(std::find(log.windows.begin(), log.windows.end(), kBuildingWindowBase + b), log.windows.end())
            << "building " << b << " opened its window";
    }
    // Orders: the arrows raised what the rows show, and some row took at least one.
    ASSERT_FALSE(log.orders.empty());
    bool raised = false;
    for (const PlacedOrder& order : log.orders) {
        EXPECT_GE(order.after, order.before) << "building " << order.building;
        EXPECT_LE(order.after, order.before + order.presses) << "building " << order.building;
        raised = raised || order.after > order.before;
    }
    EXPECT_TRUE(raised) << "no arrow raised an order";
    EXPECT_FALSE(recruits.empty());
    for (const auto& [shown, held] : recruits) EXPECT_EQ(shown, held) << "a recruiting row's order";
    // Without the oil technology the refinery's and the power plant's lots take no click;
    // every other factory stands from the start.
    for (const auto& [building, came] : log.clicks) {
        const bool oil = building == kOilRefinery || building == kPowerPlant;
        EXPECT_EQ(came, oil ? BuildingClick::kNothing : BuildingClick::kWindow) << "building " << building;
    }
    EXPECT_EQ(log.built, -1);
    // The expansion ordered on turn 1 has made room on turn 2.
    ASSERT_GE(log.expanded, 0) << "no expansion the treasury allowed";
    EXPECT_TRUE(SawWindow(kExpansionWindow));
    EXPECT_EQ(turn, 2);
    EXPECT_GT(after[log.expanded], levels[log.expanded]) << "the factory grew";
}

// The oil technology comes out in the game's fifth decade, beyond a test's few turns: the
// test puts it into effect on turn 1 as a long game would have. The refinery's and the power
// plant's lots then take a click; the first the treasury allows is ordered through the
// construction dialog, and on turn 2 its building stands and a click opens its window; the
// other lot is ordered on turn 2, and its window opens on turn 3.
TEST_F(CityRoutes, WithOilAnEmptyLotIsBuiltThroughTheConstructionDialog) {
    constexpr std::int16_t kOilTechnology = 19;
    CityRouteLog log;
    CityRouteLog turnTwo;
    CityRouteLog turnThree;
    PlaythroughLog game;
    std::int16_t levelBefore = -1;
    std::int16_t levelAfter = -1;
    bool plantOrdered = false;
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(11);
        StartAGameToItsFirstMap(person, choices, game);
        TechMgr()->ApplyTech(kOilTechnology, gSimMgr->fLocalPower);
        VisitCityBuildings(person, choices, log);
        if (log.built < 0) return;
        levelBefore = PlayersCity()->GetBuildingLevel(log.built);
        plantOrdered = PlayersCity()->fPowerPlantPurchase != 0;
        PlayOnToTheNextMap(person, choices, game);
        levelAfter = PlayersCity()->GetBuildingLevel(log.built);
        VisitCityBuildings(person, choices, turnTwo);
        // The other lot, ordered on turn 2 when the treasury allowed, stands on turn 3.
        if (turnTwo.built < 0) return;
        PlayOnToTheNextMap(person, choices, game);
        VisitCityBuildings(person, choices, turnThree);
    });
    ASSERT_EQ(failure, "");
    std::size_t lots = 0;
    for (const auto& [building, came] : log.clicks) lots += came == BuildingClick::kConstruction;
    EXPECT_EQ(lots, 2u) << "the refinery's and the power plant's lots pose the construction dialog";
    EXPECT_TRUE(SawWindow(kConstructionWindow));
    ASSERT_TRUE(log.built == kOilRefinery || log.built == kPowerPlant) << "built " << log.built;
    EXPECT_EQ(plantOrdered, log.built == kPowerPlant) << "only the power plant's okay buys it";
    EXPECT_EQ(levelBefore, 0);
    EXPECT_GT(levelAfter, 0) << "the building stands on turn 2";
    // On turn 2 a click on it opens its window.
    const auto window = static_cast<std::int16_t>(kBuildingWindowBase + log.built);
    EXPECT_NE(std::find(turnTwo.windows.begin(), turnTwo.windows.end(), window), turnTwo.windows.end());
    EXPECT_TRUE(SawWindow(window)) << "windows seen:" << Seen();
    ASSERT_GE(turnTwo.built, 0) << "the other lot was not affordable on turn 2";
    EXPECT_NE(turnTwo.built, log.built);
    const auto other = static_cast<std::int16_t>(kBuildingWindowBase + turnTwo.built);
    EXPECT_NE(std::find(turnThree.windows.begin(), turnThree.windows.end(), other), turnThree.windows.end());
    EXPECT_TRUE(SawWindow(other)) << "windows seen:" << Seen();
}

// A start at difficulty 2: the world named through the text query (954) asked for by a
// Shift-click on the globe, then the capital-site screen (952): its info bar says what a
// click does, a tile that cannot carry the capital is refused with a notice saying why, and
// a click on a tile of the power's own coast poses the place-city dialog (953); its okay
// founds the capital there, and the game goes on to turn 1's map.
TEST_F(CityRoutes, AStartAtDifficultyTwoNamesTheWorldAndChoosesTheCapitalsSite) {
    CapitalRouteLog log;
    PlaythroughLog game;
    std::int16_t capital = -1;
    std::int16_t town = -1;
    int difficulty = -1;
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(5);
        StartNewGameChoosingTheCapital(person, fHands, choices, 2, log);
        if (!PlayOnToTheMap(person, choices, game)) person.Fail("the game ended before its first map");
        auto* power = dynamic_cast<TGreatPower*>(Country(gSimMgr->fLocalPower));
        capital = power ? power->CapitalTile() : std::int16_t{-1};
        difficulty = gSimMgr->fDifficulty;
        TCity* city = PlayersCity();
        if (city && city->CapitalTown()) town = city->CapitalTown()->Tile();
    });
    ASSERT_EQ(failure, "");
    EXPECT_FALSE(log.world.empty());
    EXPECT_TRUE(SawWindow(954)) << "the text query";
    EXPECT_TRUE(fPlayer->ScreensSeen().count(kScreenCountryIntro)) << "the capital-site screen";
    // The place-city dialog grows a numbered item per good of the site, so the person knows it
    // by its class rather than by its template's look.
    EXPECT_TRUE(log.placed) << "the place-city dialog's okay ended the screen";
    EXPECT_EQ(difficulty, 2);
    EXPECT_EQ(log.siteAttempts, 1) << "an own coastal tile of a capital's terrain was taken at once";
    EXPECT_FALSE(log.help.empty()) << "the info bar over the site map";
    EXPECT_FALSE(log.refusal.empty()) << "the refusal of a tile that cannot carry the capital";
    EXPECT_EQ(capital, log.tile) << "the capital stands on the tile clicked";
    EXPECT_EQ(town, log.tile) << "the capital's town too";
    EXPECT_TRUE(fPlayer->ScreensSeen().count(kScreenMap));
}

// The two ways a start at difficulty 2 names the nation on the new-world screen, which name
// its capital differently: a name of the person's own typed, or its historical name.
enum class NationName { Typed, Historical };

class CapitalNaming : public RoutesProgramOf<::testing::TestWithParam<NationName>> {};

// The place-city dialog asks about the capital under the name the game then gives it: the map
// labels the capital's province so, and the terrain report of its tile names the place so. A
// nation under its historical name keeps its historical capital, one named anew names its
// capital after itself.
TEST_P(CapitalNaming, TheCapitalKeepsTheNameTheQuestionGaveIt) {
    std::string asked;
    std::string nation;
    std::string historical;
    std::string mapped;
    std::string reported;
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(5);
        PlaythroughLog game;
        PlaythroughOptions options;
        options.difficulty = 2;
        options.historicalName = GetParam() == NationName::Historical;
        StartNewGame(person, choices, game, options);
        asked = game.capitalName;
        if (!PlayOnToTheMap(person, choices, game)) person.Fail("the game ended before its first map");
        const std::int16_t power = gSimMgr->fLocalPower;
        nation = Country(power)->GetName();
        historical = GetGameString(kCountryNameList, power);
        const auto* great = dynamic_cast<const TGreatPower*>(Country(power));
        const std::int16_t tile = great ? great->CapitalTile() : std::int16_t{-1};
        if (tile < 0) person.Fail("the person's power has no capital");
        gMapMgr->GetProvinceName(gMapMgr->GetTile(tile)->fProvince, mapped);
        // The terrain report of the capital's tile, by a Shift-click on it where the first map
        // shows it.
        TMapDialog* map = CloseUpMap();
        if (!map || !map->IsTileVisible(tile)) person.Fail("the first map does not show the capital");
        if (!fHands.Key(plat::kVkShift, true)) person.Fail("Shift could not be held");
        person.Pass();
        ClickMapTile(person, map, tile);
        if (!fHands.Key(plat::kVkShift, false)) person.Fail("Shift could not be let go");
        person.WaitUntil("the terrain report", [] { return ScreenPlayer::Find(MakeId("i00a")) != nullptr; });
        TView* help = ScreenPlayer::Find(MakeId("i00a"));
        if (auto* title = dynamic_cast<TStaticText*>(help->GetWindow()->FindSubView(MakeId("titl")))) reported = title->Text();
    });
    ASSERT_EQ(failure, "");
    ASSERT_FALSE(asked.empty()) << "the place-city dialog names the capital";
    EXPECT_EQ(mapped, asked) << "the map labels the capital's province as the dialog named it";
    EXPECT_NE(reported.find(asked), std::string::npos) << "the terrain report's title: " << reported;
    // Each start meets its way of naming a capital.
    EXPECT_EQ(nation == historical, GetParam() == NationName::Historical) << nation << "; the capital " << asked;
}

INSTANTIATE_TEST_SUITE_P(Starts, CapitalNaming, ::testing::Values(NationName::Typed, NationName::Historical),
                         [](const auto& info) { return info.param == NationName::Typed ? "Typed" : "Historical"; });

} // namespace

} // namespace city_routes_test
