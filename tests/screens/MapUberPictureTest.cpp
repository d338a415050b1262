// The strategic map screen as its template builds it: the mode switch and its tool bars,
// the zoom that swaps the two maps, the next unit when nothing needs orders, the zoom
// button with CTRL, the mini-map in the panel, edge scrolling, the cursors and the screen's
// registration as the managers' map screen.

#include "screens/map/MapUberPicture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/EngineTestSupport.h"
#include "../military/ArmyFixture.h"
#include "../military/NavyFixture.h"
#include "../military/ReportTestWorld.h"
#include "BuiltTemplates.h"
#include "framework/Animator.h"
#include "framework/Ids.h"
#include "gfx/QuickDraw.h"
#include "host/ProgramCursors.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "map/MapRecords.h"
#include "military/ArmyMgr.h"
#include "map/Unit.h"
#include "net/MultiplayerMgr.h"
#include "engine/SimMgr.h"
#include "screens/map/WorldView.h"
#include "screens/ViewMgr.h"
#include "military/TaskForce.h"
#include "screens/toolbar/NavyToolbar.h"
#include "port/plat/Keys.h"
#include "screens/map/MapDialog.h"
#include "screens/map/OceanDialog.h"
#include "services/MapScreen.h"
#include "support/PhaseHarness.h"
#include "economy/Country.h"
#include "services/GameObjects.h"
#include "AnsweredMapDialog.h"

namespace map_uber_picture_test {

namespace {

constexpr Point kParked = TMapUberPicture::kParked;
constexpr Point kShown = TMapUberPicture::kShownMapPlace;

// A cleared map manager installed as the game's for the life of the object.
class ScopedWorld {
public:
    ScopedWorld() {
        fWorld.ClearWorld();
        gMapMgr = &fWorld;
    }
    ~ScopedWorld() { gMapMgr = fPrevious; }
    ScopedWorld(const ScopedWorld&) = delete;
    ScopedWorld& operator=(const ScopedWorld&) = delete;

private:
    TMapMgr fWorld;
    TMapMgr* fPrevious = gMapMgr;
};

class MapScreen : public ::testing::Test {
protected:
    MapScreen() : fTree(fTemplates.Build(2013)) {
        fScreen = dynamic_cast<TMapUberPicture*>(fTree.Find("main"));
        EXPECT_NE(fScreen, nullptr);
        fHarness.services.log.clear();
    }

    TView* Find(std::string_view tag) const { return fTree.Find(tag); }
    Point Place(std::string_view tag) const {
        TView* view = Find(tag);
        return view ? view->GetLocation() : Point{7777, 7777};
    }
    // The zoom button, whichever name it carries.
    TView* ZoomButton() const { return Find("ZmOt") ? Find("ZmOt") : Find("ZmIn"); }
    void ClickZoom(bool control) {
        fHarness.headless.backend().setKeyDown(plat::kVkControl, control);
        TView* button = ZoomButton();
        ASSERT_NE(button, nullptr);
        button->HandleEvent(10, button, nullptr);
        fHarness.headless.backend().setKeyDown(plat::kVkControl, false);
    }
    bool OffLimits(Point p) const { return PtInRgn(&p, fScreen->GetOffLimits()); }
    bool MessageShown() const {
        for (const std::string& line : fHarness.services.log)
            if (line.rfind("ShowMessage", 0) == 0) return true;
        return false;
    }

    PhaseHarness fHarness;
    BuiltTemplates fTemplates;
    Tree fTree;
    TMapUberPicture* fScreen = nullptr;
};

TEST_F(MapScreen, StartsZoomedInWithNoModeAndRegistersAsTheManagersMapScreen) {
    ASSERT_NE(fScreen, nullptr);
    EXPECT_EQ(fScreen->fMode, kMapModeNone);
    EXPECT_EQ(fScreen->fZoomedIn, 1);
    EXPECT_EQ(fScreen->fShownMap, static_cast<TWorldView*>(fScreen->fCloseUp));
    EXPECT_NE(fScreen->fOverview, nullptr);
    EXPECT_EQ(fScreen->fToolbars[0], Find("uciv"));
    EXPECT_EQ(fScreen->fToolbars[1], Find("uarm"));
    EXPECT_EQ(fScreen->fToolbars[2], Find("unav"));
    EXPECT_EQ(fScreen->fToolbars[3], nullptr);
    EXPECT_TRUE(MapScreenService().IsOpen());
    EXPECT_EQ(&MapScreenService(), static_cast<IMapScreen*>(fScreen));
    // The frame picture leaves the close-up map alone.
    ASSERT_NE(fScreen->GetOffLimits(), nullptr);
    EXPECT_TRUE(OffLimits(Point{10, 30}));
    EXPECT_FALSE(OffLimits(Point{600, 300}));
}

TEST_F(MapScreen, FreeingTheScreenLeavesTheManagersWithNoMapScreen) {
    fTree.root->Free();
    fTree.root = nullptr;
    EXPECT_FALSE(MapScreenService().IsOpen());
    MapScreenService().SetMode(kMapModeArmy); // the do-nothing screen: no crash
}

// The view manager knows the map screen from the one registration the managers use, from
// the screen's creation to its end, whoever built it.
TEST_F(MapScreen, TheViewManagerKnowsTheScreenTheManagersUseForItsLifetime) {
    TViewMgr views;
    EXPECT_EQ(views.GetMapScreen(), fScreen);
    fTree.root->Free();
    fTree.root = nullptr;
    EXPECT_EQ(views.GetMapScreen(), nullptr);
}

TEST_F(MapScreen, EachModeShowsItsToolBarAndTheSameModeAgainMovesNothing) {
    struct Case {
        std::int16_t mode;
        Point civilian, army, navy;
    };
    const Case cases[] = {
        {kMapModeArmy, {128, 143}, {0, 146}, {128, 144}},
        {kMapModeNavy, {128, 143}, kParked, {0, 144}},
        {kMapModeCivilian, {0, 143}, kParked, kParked},
        {kMapModeNone, kParked, kParked, kParked},
    };
    // At the start every tool bar stands to the right of the panel.
    EXPECT_EQ(Place("uciv"), (Point{128, 143}));
    EXPECT_EQ(Place("uarm"), (Point{128, 146}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        fScreen->SetMode(c.mode);
        EXPECT_EQ(fScreen->fMode, c.mode);
        EXPECT_EQ(Place("uciv"), c.civilian);
        EXPECT_EQ(Place("uarm"), c.army);
        EXPECT_EQ(Place("unav"), c.navy);
    }
    // The same mode again: nothing moves, not even a tool bar put elsewhere meanwhile.
    fScreen->SetMode(kMapModeArmy);
    Find("uarm")->SetLocation(Point{7, 7}, false);
    fScreen->SetMode(kMapModeArmy);
    EXPECT_EQ(Place("uarm"), (Point{7, 7}));
}

TEST_F(MapScreen, ZoomingSwapsTheMapsAndRenamesTheButtonAndCivilianModeZoomsIn) {
    fScreen->ShowMiniMap();
    ASSERT_NE(fScreen->fMiniMap, nullptr);
    fScreen->ZoomOut(nullptr);
    EXPECT_EQ(fScreen->fZoomedIn, 0);
    EXPECT_EQ(Place("DLOG"), kParked);
    EXPECT_EQ(Place("DOOG"), kShown);
    EXPECT_EQ(fScreen->fShownMap, static_cast<TWorldView*>(fScreen->fOverview));
    EXPECT_NE(Find("ZmIn"), nullptr);
    EXPECT_EQ(Find("ZmOt"), nullptr);
    EXPECT_EQ(fScreen->fMiniMap->fFrameHalfWidth, TMiniMapView::kOverviewFrame.h);
    EXPECT_EQ(fScreen->fMiniMap->fFrameHalfHeight, TMiniMapView::kOverviewFrame.v);
    fScreen->ZoomOut(nullptr); // already out: nothing
    EXPECT_EQ(Place("DOOG"), kShown);

    fScreen->SetMode(kMapModeCivilian);
    EXPECT_EQ(fScreen->fZoomedIn, 1);
    EXPECT_EQ(Place("DLOG"), kShown);
    EXPECT_EQ(Place("DOOG"), kParked);
    EXPECT_NE(Find("ZmOt"), nullptr);
    EXPECT_EQ(fScreen->fShownMap, static_cast<TWorldView*>(fScreen->fCloseUp));
    EXPECT_EQ(fScreen->fMiniMap->fFrameHalfWidth, TMiniMapView::kCloseUpFrame.h);
    EXPECT_EQ(Place("uciv"), (Point{0, 143}));
}

TEST_F(MapScreen, ZoomingOutAndBackInKeepsTheCloseUpMapsTopLeftTile) {
    TMapDialog* map = fScreen->fCloseUp;
    for (const Point at : {Point{20, 10}, Point{0, 1}, Point{100, 40}}) {
        SCOPED_TRACE(std::to_string(at.h) + "," + std::to_string(at.v));
        map->ScrollTo(at.h, at.v);
        const int column = map->LeftColumn();
        const int row = map->TopRow();
        fScreen->ZoomOut(nullptr);
        fScreen->ZoomIn(nullptr);
        EXPECT_EQ(map->LeftColumn(), column);
        EXPECT_EQ(map->TopRow(), row);
    }
}

TEST_F(MapScreen, ControlOnTheZoomButtonOnlyShowsTheWorldMessage) {
    const TestStrings strings({{GameStringId(10047, 1), "The world of [1]"}});
    TMapMgr world;
    world.fWorldName = "Orbis";
    TMapMgr* previous = gMapMgr;
    gMapMgr = &world;
    ClickZoom(true);
    EXPECT_EQ(fHarness.services.log, (CallLog{"ShowMessage \"The world of Orbis\""}));
    EXPECT_EQ(fScreen->fZoomedIn, 1);
    EXPECT_EQ(Place("DLOG"), kShown);
    EXPECT_NE(Find("ZmOt"), nullptr);

    // In a network game the message names the network game too.
    auto* network = new TMultiplayerMgr();
    network->SetGameName("Sunday League");
    SetProgramManager(ProgramManagerKind::kMultiplayer, network);
    for (const std::int32_t mode : {kNetHost, kNetClient}) {
        SCOPED_TRACE(mode);
        fHarness.Sim().fNetMode = mode;
        fHarness.services.log.clear();
        ClickZoom(true);
        EXPECT_EQ(fHarness.services.log,
                  (CallLog{"ShowMessage \"The world of Orbis\n\nNetwork game name is \"Sunday League\"\""}));
    }
    fHarness.Sim().fNetMode = kNetSingle;
    SetProgramManager(ProgramManagerKind::kMultiplayer, nullptr);
    network->Free();
    gMapMgr = previous;

    fHarness.services.log.clear();
    ClickZoom(false);
    EXPECT_FALSE(MessageShown());
    EXPECT_EQ(fScreen->fZoomedIn, 0);
    ClickZoom(false);
    EXPECT_EQ(fScreen->fZoomedIn, 1);
}

TEST_F(MapScreen, TheNextUnitWithNothingLeftEndsWithNoModeFromEveryMode) {
    for (const std::int16_t mode : {kMapModeNone, kMapModeCivilian, kMapModeArmy, kMapModeNavy}) {
        SCOPED_TRACE(mode);
        fScreen->SetMode(mode);
        fScreen->SelectNextUnit();
        EXPECT_EQ(fScreen->fMode, kMapModeNone);
        EXPECT_EQ(fScreen->fSelectedZone, nullptr);
        for (const char* bar : {"uciv", "uarm", "unav"}) EXPECT_NE(Place(bar), (Point{0, 143})) << bar;
        EXPECT_FALSE(fScreen->HasSelection());
    }
}

// The next unit with units left, on the army tests' small world (power A holds provinces 10
// and 13) and a screen built from its template; power A is the local power.
class MapScreenNextUnit : public army_test::ArmyTest {
protected:
    MapScreenNextUnit() : fTree(fTemplates.Build(2013)) {
        fScreen = dynamic_cast<TMapUberPicture*>(fTree.Find("main"));
        h.Sim().fLocalPower = army_test::kPowerA;
        hooks.fLocalPlayer = army_test::kPowerA;
        fArmy.Init();
        fPreviousArmy = Services().armyMgr;
        Services().armyMgr = &fArmy;
    }
    ~MapScreenNextUnit() override { Services().armyMgr = fPreviousArmy; }

    // A zone of the ocean; `loose`: power A has ships in no task force there.
    TZone* Zone(std::int16_t id, bool loose) {
        auto* zone = new TZone();
        zone->fId = id;
        zone->fPresence = static_cast<std::int16_t>(1 << army_test::kPowerA);
        world.fOcean->fZones.push_back(zone);
        if (loose) hooks.fLooseShips.insert({id, army_test::kPowerA});
        return zone;
    }
    // The tile the close-up map is centred on.
    int Centre() const { return fScreen->fCloseUp->CentreTile(); }

    ReportTestWorld fReport;
    TArmyMgr fArmy{fReport};
    IArmyMgr* fPreviousArmy = nullptr;
    BuiltTemplates fTemplates;
    Tree fTree;
    TMapUberPicture* fScreen = nullptr;
};

// Each province with idle units in turn; units put off until later come back only after
// every other kind was searched, when the search wakes them.
TEST_F(MapScreenNextUnit, AnArmyWithUnitsLeftIsSelectedProvinceByProvince) {
    ASSERT_NE(fScreen, nullptr);
    using namespace army_test;
    Province(kHomeA).fCapitalTile = static_cast<std::int16_t>(TileIndex(40, 20));
    Province(kSideA).fCapitalTile = static_cast<std::int16_t>(TileIndex(70, 30));
    Soldier(kRegulars, kHomeA, kPowerA);
    Soldier(kRegulars, kSideA, kPowerA);
    struct Step {
        const char* name;
        bool putOffFirst; // the selected province's units are put off before the step
        std::int16_t province;
        int centre;
    };
    const Step steps[] = {
        {"from no mode: the first province", false, kHomeA, TileIndex(40, 20)},
        {"its units put off: the next province", true, kSideA, TileIndex(70, 30)},
        {"all put off: woken, from the first again", true, kHomeA, TileIndex(40, 20)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.putOffFirst) fArmy.SetIdleUnitsOrder(kUnitLater);
        fScreen->SelectNextUnit();
        EXPECT_EQ(fScreen->fMode, kMapModeArmy);
        EXPECT_EQ(fArmy.SelectedProvince(), step.province);
        EXPECT_EQ(Centre(), step.centre);
        EXPECT_EQ(fScreen->fToolbars[kMapModeArmy]->GetLocation(), (Point{0, 146}));
        EXPECT_TRUE(fScreen->HasSelection());
    }
}

// Without a turn engine (a world run on its own) the screen takes the local power from the
// world hooks, as the maps and the civilian manager do.
TEST_F(MapScreenNextUnit, WithoutATurnEngineTheLocalPowerIsTheWorldHooksPlayer) {
    ASSERT_NE(fScreen, nullptr);
    using namespace army_test;
    Soldier(kRegulars, kHomeA, kPowerA);
    TSimMgr* engine = gSimMgr;
    gSimMgr = nullptr;
    fScreen->SelectNextUnit();
    gSimMgr = engine;
    EXPECT_EQ(fScreen->fMode, kMapModeArmy);
    EXPECT_EQ(fArmy.SelectedProvince(), kHomeA);
}

// The zones are searched from the one after the selected zone; past the last zone with
// loose ships the search finds nothing (no mode), and the next call starts over.
TEST_F(MapScreenNextUnit, TheNavyGoesZoneByZoneAndStartsOverAfterTheLast) {
    ASSERT_NE(fScreen, nullptr);
    Zone(0, false);
    TZone* first = Zone(1, true);
    TZone* second = Zone(2, true);
    Zone(3, false);
    struct Step {
        const char* name;
        std::int16_t mode;
        TZone* zone;
    };
    const Step steps[] = {
        {"from no mode", kMapModeNavy, first},
        {"the zone after", kMapModeNavy, second},
        {"none after the last", kMapModeNone, nullptr},
        {"over again from the first", kMapModeNavy, first},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        fScreen->SelectNextUnit();
        EXPECT_EQ(fScreen->fMode, step.mode);
        EXPECT_EQ(fScreen->fSelectedZone, step.zone);
    }
}

// A fleet selected on the map, on the small sea of the navy tests.
class MapScreenFleet : public navy_test::NavyFixture {
protected:
    MapScreenFleet() : fTree(fTemplates.Build(2013)) { fScreen = dynamic_cast<TMapUberPicture*>(fTree.Find("main")); }

    int ShipsOnTheToolBar() const {
        int ships = 0;
        for (int line = 0; line < 4; ++line)
            if (auto* row = dynamic_cast<TShipFractionCluster*>(fTree.Find("unav")->FindSubView(MakeId("cls0") + line)))
                ships += row->GetMaximum();
        return ships;
    }

    BuiltTemplates fTemplates;
    Tree fTree;
    TMapUberPicture* fScreen = nullptr;
};

// The map turning from a fleet to another mode lets the fleet's ships go back to their zone:
// loose there again, so the zone's label selects the fleet once more (it would otherwise open
// the roster of a selection the map no longer shows).
TEST_F(MapScreenFleet, LeavingNavyModeGivesTheFleetsShipsBackToTheirZone) {
    ASSERT_NE(fScreen, nullptr);
    using namespace navy_test;
    Ship(kFrigate, 1, kLocal, "A");
    Ship(kShipOfTheLine, 1, kLocal, "B");
    for (const std::int16_t mode : {kMapModeCivilian, kMapModeArmy, kMapModeNone}) {
        SCOPED_TRACE(mode);
        fScreen->SelectFleet(Zone(1));
        ASSERT_NE(world.fOcean->fSelectedTaskForce, nullptr);
        EXPECT_EQ(world.fOcean->fSelectedTaskForce->ShipCount(), 2);
        EXPECT_FALSE(Zone(1)->HasLooseShips(kLocal)) << "the selected fleet holds the ships";
        fScreen->SetMode(mode);
        EXPECT_EQ(fScreen->fSelectedZone, nullptr);
        EXPECT_TRUE(Zone(1)->HasLooseShips(kLocal)) << "the ships are loose in their zone again";
        // A click on a zone's label opens the roster while the selection lies in that zone.
        const TTaskForce* held = world.fOcean->fSelectedTaskForce;
        EXPECT_TRUE(!held || held->fZone != Zone(1)) << "a selection of the fleet is left behind the map";
    }
    fScreen->SelectFleet(Zone(1));
    EXPECT_EQ(ShipsOnTheToolBar(), 2) << "selected again, the tool bar shows every ship";
}

// A fleet selected on the map marks the provinces on its own zone's coast, where the map
// offers a landing (the navy's click on such a province orders the invasion), and no others;
// the next selection clears the marks first.
TEST_F(MapScreenFleet, ASelectedFleetMarksTheCoastOfItsZoneForALanding) {
    ASSERT_NE(fScreen, nullptr);
    using namespace navy_test;
    constexpr std::int16_t kNearCoast = 3;
    constexpr std::int16_t kFarCoast = 4;
    Zone(1)->fCoastalProvinces.push_back(kNearCoast);
    Zone(2)->fCoastalProvinces.push_back(kFarCoast);
    Ship(kFrigate, 1, kLocal, "A");
    Ship(kFrigate, 2, kLocal, "B");
    const auto marked = [this](std::int16_t province) { return world.fMap.GetProvince(province)->fReachMark; };

    fScreen->SelectFleet(Zone(1));
    ASSERT_NE(world.fOcean->fSelectedTaskForce, nullptr);
    EXPECT_EQ(marked(kNearCoast), 1) << "the coast of the fleet's zone";
    EXPECT_EQ(marked(kFarCoast), 0) << "a coast the fleet would first have to sail to";
    EXPECT_GT(Zone(2)->fReach, 0) << "the neighbouring zone is within a frigate's reach";

    fScreen->SelectFleet(Zone(2));
    EXPECT_EQ(marked(kNearCoast), 0) << "the marks of the first fleet are cleared";
    EXPECT_EQ(marked(kFarCoast), 1);
}

TEST_F(MapScreen, TheMiniMapSitsInThePanelAndHidingItGivesBackTheButtonAndTexts) {
    TView* panel = Find("tool");
    fScreen->ShowMiniMap();
    ASSERT_NE(fScreen->fMiniMap, nullptr);
    EXPECT_EQ(fScreen->fMiniMap->GetSuperView(), panel);
    EXPECT_EQ(fScreen->fMiniMap->GetLocation(), TMiniMapView::kLocation);
    EXPECT_TRUE(OffLimits(Point{517 + 10, 60})) << "the mini-map is off limits";
    fScreen->ShowMiniMap(); // one mini-map only
    int miniMaps = 0;
    TSubViewIterator it(panel);
    for (TView* sub = it.First(); it.More(); sub = it.Next()) miniMaps += dynamic_cast<TMiniMapView*>(sub) ? 1 : 0;
    EXPECT_EQ(miniMaps, 1);

    fScreen->HideMiniMap();
    EXPECT_EQ(fScreen->fMiniMap, nullptr);
    auto* button = dynamic_cast<TPicture*>(Find("mmap"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetPictureId(), 1050);
    EXPECT_FALSE(OffLimits(Point{517 + 10, 60}));
}

TEST_F(MapScreen, TheMiniMapScrollsTheMapWithinItsRowsAndEdgeScrollingMovesTheCloseUpMap) {
    TMapDialog* map = fScreen->fCloseUp;
    fScreen->ScrollMapClampedTo(10, 60);
    EXPECT_EQ(map->LeftColumn(), 10);
    EXPECT_EQ(map->TopRow(), TMapDialog::kMaxTopRow);
    fScreen->ScrollMapClampedTo(10, 20);
    const Point before = map->fScroll;
    fScreen->EdgeScroll(4); // right
    EXPECT_GT(map->fScroll.h, before.h);
    EXPECT_EQ(map->fScroll.v, before.v);
}

TEST_F(MapScreen, ZoomedOutEdgeScrollingMovesTheOverviewFourColumnsAndLeavesTheCloseUpMap) {
    fScreen->ZoomOut(nullptr);
    TOceanDialog* overview = fScreen->fOverview;
    ASSERT_NE(overview, nullptr);
    overview->ScrollTo(0, 10);
    const Point closeUp = fScreen->fCloseUp->fScroll;
    fScreen->EdgeScroll(8); // left
    EXPECT_EQ(overview->OriginColumn(), 104);
    fScreen->EdgeScroll(2); // down
    EXPECT_EQ(overview->OriginRow(), 14);
    EXPECT_EQ(fScreen->fCloseUp->fScroll, closeUp);
}

// The managers' ScrollMapTo hands the column and row to the shown map, which wraps a column
// one step past the seam; the mini-map's scroll clamps into the world first.
TEST_F(MapScreen, TheManagersScrollWrapsAtTheSeamAndTheMiniMapsScrollClamps) {
    struct Case {
        const char* name;
        bool clamped;
        int column, row;
        int left, top;
    };
    const Case cases[] = {
        {"managers, left of the seam", false, -1, 20, 107, 20},
        {"mini-map, left of the seam", true, -1, 20, 0, 20},
        {"managers, below the last top row", false, 10, 58, 10, TMapDialog::kMaxTopRow},
        {"mini-map, beyond the last row", true, 10, 70, 10, TMapDialog::kMaxTopRow},
    };
    TMapDialog* map = fScreen->fCloseUp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map->ScrollTo(50, 5);
        if (c.clamped) {
            fScreen->ScrollMapClampedTo(c.column, c.row);
        } else {
            MapScreenService().ScrollMapTo(static_cast<std::int16_t>(c.column), static_cast<std::int16_t>(c.row));
        }
        EXPECT_EQ(map->LeftColumn(), c.left);
        EXPECT_EQ(map->TopRow(), c.top);
    }
}

TEST_F(MapScreen, TheCursorsComeFromTheProgramsPackByTheirIds) {
    struct Lookup {
        static plat::CursorId Numbered(std::int16_t number) { return static_cast<plat::CursorId>(number + 5000); }
        static plat::CursorId None(std::int16_t) { return plat::kNoCursor; }
    };
    struct Case {
        ProgramCursorLookup lookup;
        std::int16_t id;
        plat::CursorId cursor;
    };
    const Case cases[] = {
        {Lookup::Numbered, 1000, 6000},          {Lookup::Numbered, 1025, 6025},
        {Lookup::Numbered, 999, plat::kArrowCursor}, {Lookup::Numbered, 1026, plat::kArrowCursor},
        {Lookup::None, 1008, plat::kArrowCursor}, {nullptr, 1003, plat::kArrowCursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SetProgramCursorLookup(c.lookup);
        Tree tree(fTemplates.Build(2013));
        auto* screen = dynamic_cast<TMapUberPicture*>(tree.Find("main"));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->MapCursor(c.id), c.cursor);
    }
    SetProgramCursorLookup(nullptr);
}

// The animator blinks the selection of the mode on the map shown, every 15th idle pass,
// in alternating phases, only while there is a selection.
TEST_F(MapScreen, TheAnimatorBlinksTheSelectionOnTheShownMapWhileThereIsOne) {
    TAnimator animator;
    TAnimator* previousAnimator = gAnimator;
    gAnimator = &animator;
    TOcean ocean;
    ocean.TakeSlot();
    TTaskForce force(nullptr, 0);
    auto* screen = dynamic_cast<TMapUberPicture*>(fTemplates.Build(2013)->FindSubView(MakeId("main")));
    ASSERT_NE(screen, nullptr);
    TView* root = screen->GetSuperView();
    EXPECT_EQ(animator.GetBlinkView(), screen);
    screen->SetMode(kMapModeNavy);
    const auto blinks = [&] {
        std::vector<std::int32_t> phases;
        for (int pass = 0; pass < 2 * (TAnimator::kBlinkSteps + 1); ++pass) {
            screen->fCloseUp->fBlinkPhase = -1;
            animator.DoIdle(1);
            if (screen->fCloseUp->fBlinkPhase != -1) phases.push_back(screen->fCloseUp->fBlinkPhase);
        }
        return phases;
    };
    EXPECT_TRUE(blinks().empty()) << "no fleet selected";
    ocean.fSelectedTaskForce = &force;
    const std::vector<std::int32_t> phases = blinks();
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_NE(phases[0], phases[1]);
    ocean.fSelectedTaskForce = nullptr;
    root->Free();
    EXPECT_EQ(animator.GetBlinkView(), nullptr);
    ocean.LeaveSlot();
    gAnimator = previousAnimator;
}

TEST_F(MapScreen, ATaskForceShownFillsTheFleetRowsAndItsAggressionAndNoneEmptiesThem) {
    TTaskForce force(nullptr, 0);
    force.fLineCounts = {2, 0, 1, 3};
    force.SetAggression(2);
    fScreen->ShowTaskForce(&force);
    EXPECT_EQ(fScreen->fMode, kMapModeNavy);
    EXPECT_EQ(Place("unav"), (Point{0, 144}));
    TView* navy = Find("unav");
    const std::int16_t maxima[] = {2, 0, 1, 3};
    for (int line = 0; line < 4; ++line) {
        SCOPED_TRACE(line);
        auto* row = dynamic_cast<TShipFractionCluster*>(navy->FindSubView(MakeId("cls0") + line));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetMaximum(), maxima[line]);
        EXPECT_EQ(row->GetCount(), 0); // no ship picked
        EXPECT_EQ(row->FindSubView(MakeId("ship"))->IsShown(), maxima[line] > 0);
        EXPECT_EQ(row->FindSubView(MakeId("arro"))->IsShown(), maxima[line] > 0);
    }
    EXPECT_EQ(dynamic_cast<TCluster*>(navy)->GetSelectedId(), MakeId("agr2"));

    // An aggression button turned on sets the selected task force's aggression.
    TOcean ocean;
    ocean.TakeSlot();
    ocean.fSelectedTaskForce = &force;
    for (const int level : {0, 1, 2}) {
        TView* button = navy->FindSubView(MakeId("agr0") + level);
        ASSERT_NE(button, nullptr);
        fScreen->DoEvent(12, button, nullptr);
        EXPECT_EQ(force.fAggression, level);
    }
    ocean.fSelectedTaskForce = nullptr;
    ocean.LeaveSlot();

    fScreen->SelectFleet(nullptr);
    EXPECT_EQ(fScreen->fMode, kMapModeNavy);
    EXPECT_EQ(fScreen->fSelectedZone, nullptr);
    for (int line = 0; line < 4; ++line) {
        auto* row = dynamic_cast<TShipFractionCluster*>(navy->FindSubView(MakeId("cls0") + line));
        EXPECT_EQ(row->GetMaximum(), 0) << line;
        EXPECT_FALSE(row->FindSubView(MakeId("ship"))->IsShown()) << line;
    }
}

// The developer's click (event 121 from the map) in civilian mode places a prospector of
// great power 0 on the tile; in other modes nothing is made.
TEST_F(MapScreen, TheDevelopersClickInCivilianModeMakesAProspector) {
    const ScopedWorld scoped;
    TMapMgr& world = *gMapMgr;
    constexpr std::int16_t kTile = 20 * 108 + 30;
    TMapDialog* map = fScreen->fCloseUp;
    map->fDeveloperTile = kTile;
    fScreen->SetMode(kMapModeArmy);
    map->HandleEvent(kDeveloperTileEvent, map, nullptr);
    EXPECT_EQ(world.GetTile(kTile)->fCivilians, nullptr);
    fScreen->SetMode(kMapModeCivilian);
    map->HandleEvent(kDeveloperTileEvent, map, nullptr);
    TCivUnit* made = world.GetTile(kTile)->fCivilians;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Kind(), 1);
    EXPECT_EQ(made->Owner(), 0);
    EXPECT_EQ(world.GetTile(kTile)->fCivilianPresence & 1, 1);
    delete made;
}

// The developer's renames (event 121 from a map, its tile plus 10000): army mode renames
// the tile's province; the other modes rename its country and then its sea zone. Each name
// is asked through the map's developer question, which the test answers at once.
TEST_F(MapScreen, TheDevelopersRenamesAskThroughTheMapAndFollowTheMode) {
    const ScopedWorld scoped;
    TMapMgr& world = *gMapMgr;
    constexpr std::int16_t kLand = 20 * 108 + 30;
    constexpr std::int16_t kSea = 21 * 108 + 30;
    constexpr std::int16_t kProvince = 3;
    constexpr std::int16_t kOwner = 2;
    world.GetTile(kLand)->fProvince = kProvince;
    world.GetTile(kLand)->fOwner = kOwner;
    world.GetTile(kSea)->fTerrain = kTerrainSea;
    world.GetTile(kSea)->fProvince = -1;
    world.GetTile(kSea)->fOwner = kFirstSeaOwnerCode;
    TCountry country;
    SetCountryObject(kOwner, &country);
    TOcean ocean;
    ocean.TakeSlot();
    auto* zone = new TZone();
    ocean.fZones.push_back(zone);
    auto* map = new TAnsweredMapDialog();
    map->IView(0, fScreen, kParked, Point{512, 448});
    map->fAnswer = "Newname";

    struct Case {
        const char* name;
        std::int16_t mode;
        std::int16_t tile;
        std::vector<std::string> prompts;
        const char *province, *country, *zone;
    };
    const Case cases[] = {
        {"army mode: the province", kMapModeArmy, kLand, {"Rename Province:"}, "Newname", "Oldland", "Oldwater"},
        {"civilian mode: the country", kMapModeCivilian, kLand, {"Rename Country:"}, "Oldshire", "Newname", "Oldwater"},
        {"navy mode: the sea zone", kMapModeNavy, kSea, {"Rename Sea Zone:"}, "Oldshire", "Oldland", "Newname"},
        {"army mode at sea: no province", kMapModeArmy, kSea, {}, "Oldshire", "Oldland", "Oldwater"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.fProvinces[kProvince].fName = "Oldshire";
        country.SetName("Oldland");
        zone->fBaseName = "Oldwater";
        map->fPrompts.clear();
        fScreen->SetMode(c.mode);
        map->fDeveloperTile = c.tile + kDeveloperRename;
        map->HandleEvent(kDeveloperTileEvent, map, nullptr);
        EXPECT_EQ(map->fPrompts, c.prompts);
        EXPECT_EQ(world.fProvinces[kProvince].fName, c.province);
        EXPECT_EQ(country.GetName(), c.country);
        EXPECT_EQ(zone->fBaseName, c.zone);
    }
    SetCountryObject(kOwner, nullptr);
    ocean.LeaveSlot();
}

TEST_F(MapScreen, TheCentreCommandCentresOnTheSelectedZoneAndOtherCommandsPassOn) {
    TZone zone;
    zone.fAnchorTile = 30 * 108 + 60;
    fScreen->SetMode(kMapModeNavy);
    fScreen->fSelectedZone = &zone;
    fScreen->DoMenuCommand(kCentreOnSelectionCommand);
    EXPECT_TRUE(fScreen->fCloseUp->IsTileVisible(static_cast<std::int16_t>(zone.fAnchorTile)));
    EXPECT_EQ(fScreen->fCloseUp->CentreTile(), zone.fAnchorTile);
    fScreen->fCloseUp->ScrollTo(0, 0);
    fScreen->DoMenuCommand(kCentreOnSelectionCommand + 1);
    EXPECT_EQ(fScreen->fCloseUp->TopRow(), 0) << "another command moves nothing";
    fScreen->fSelectedZone = nullptr;
}

} // namespace

} // namespace map_uber_picture_test
