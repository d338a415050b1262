// The civilian commands: what a click on a tile would do and its cursor, the cost of each
// order and its refund when cancelled, the engineer's, developer's and improvers' orders with
// their refusals, the completion of timed orders (also through the game's world hooks) and
// the settling of competing land purchases.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../engine/EngineTestSupport.h"
#include "../support/PhaseHarness.h"
#include "WorldTestSupport.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "economy/TurnStartEvent.h"
#include "services/GameObjects.h"
#include "services/MapScreen.h"
#include "engine/GameWorldHooks.h"
#include "engine/ManagerFactories.h"
#include "engine/SimMgr.h"
#include "services/StringSource.h"
#include "framework/Ids.h"
#include "map/CivMgr.h"
#include "map/HexGeometry.h"
#include "map/Unit.h"
#include "port/plat/Keys.h"

namespace civmgr_test {
namespace {

// The power ids double as bit positions: the tests look for power 2 at 1 << 2 in a tile's presence
// and prospecting masks. A changed id must still fit those masks.
constexpr int16_t kPower = 2;
constexpr int16_t kRival = 5;
constexpr int16_t kMinor = 9;
constexpr int16_t kHomeProvince = 40;
constexpr int16_t kMinorProvince = 41;
constexpr plat::VirtualKey kRightButton = 0x02;

// Power 2 (played here, human) owns rows 5..14, columns 5..14 (province 40); minor 9 owns
// columns 15..19 of the same rows (province 41); sea lies west of column 5. Power 5 is a
// computer power. The diplomacy manager runs; the civilian manager is the game's.
class CivMgrTest : public ::testing::Test {
protected:
    CivMgrTest() {
        gStreamVersion = -1;
        // The bounds are first row, first column, end row, end column, with the ends excluded, so
        // the minor's 15 to 20 covers columns 15..19. TileIndex takes the column first instead:
        // TileIndex(16, 10) is minor land in row 10, and TileIndex(3, 10) is sea.
        PaintLand(world.fMap, 5, 5, 15, 15, kPower, kHomeProvince);
        PaintLand(world.fMap, 5, 15, 15, 20, kMinor, kMinorProvince);
        PaintSea(world.fMap, 5, 0, 15, 5, kFirstSeaZoneOwner);
        diplomacy.Init();
        SetGameManager(GameManagerKind::kDiplomacy, &diplomacy);
        SetGameManager(GameManagerKind::kCivilian, &civ);
        for (const auto& [id, kind] : {std::pair<int16_t, int16_t>{kPower, 1}, {kRival, 0}}) {
            auto* made = new TGreatPower();
            made->Init(id, kind);
            // The slot is emptied before the new power goes in, so an object already held there is
            // released and not just overwritten. From here the slot owns the power, and the
            // destructor frees it through the same call.
            FreeCountryObject(id);
            SetCountryObject(id, made);
            made->SetCash(10000);
        }
        // Borrowed pointers to the objects in the country slots; they end with the
        // FreeCountryObject calls in the destructor.
        power = GreatPowerCountry(kPower);
        rival = GreatPowerCountry(kRival);
        h.Sim().fLocalPower = kPower;
        home = static_cast<int16_t>(TileIndex(10, 10));
        // TakeLog hands over the recorded service calls and empties the log. Dropping what the
        // setup recorded lets each test compare its log exactly.
        h.services.TakeLog();
    }
    ~CivMgrTest() override {
        // This body runs before the members are destroyed, so the countries go while the map and
        // both managers still exist. The manager slots are then cleared because they point at
        // members of this fixture.
        FreeCountryObject(kPower);
        FreeCountryObject(kRival);
        FreeCountryObject(kMinor);
        SetGameManager(GameManagerKind::kCivilian, nullptr);
        SetGameManager(GameManagerKind::kDiplomacy, nullptr);
        gStreamVersion = -1;
    }

    // The unit is reached later through its owner's list, and that is why tests drop it with
    // Civilians().FreeAll(). The returned reference is invalid after such a call.
    TCivUnit& Civilian(int16_t kind, int tile, int16_t owner = kPower) {
        auto* unit = new TCivUnit();
        unit->Init(kind, static_cast<int16_t>(tile), owner);
        return *unit;
    }
    // The pointer is dereferenced unchecked, so callers must pass a tile that lies on the map.
    TileRec& At(int tile) { return *world.fMap.GetTile(tile); }
    // The neighbour of `tile` in direction d.
    static int16_t Next(int tile, int d) { return static_cast<int16_t>(HexNeighbourInDirection(tile, d)); }
    // Every tile legal in the order mask but the listed ones.
    void OpenMask(std::initializer_list<int> closed = {}) {
        // In the mask 0 means the selected civilian may work on the tile and nonzero means it may
        // not. All tiles are opened first, so nothing is left from an earlier mask. Tests call
        // this after SelectUnit, so that the click reads this mask.
        for (TileRec& rec : world.fMap.fTiles) rec.fOrderMask = 0;
        for (const int tile : closed) At(tile).fOrderMask = 1;
    }
    // A click gets the button from the backend's key state, not from an argument. The key stays
    // down until it is released here, so a test that presses it must also let it go.
    void RightButton(bool down) { h.headless.backend().setKeyDown(kRightButton, down); }

    PhaseHarness h;
    WorldFixture world;
    TestWorldHooks hooks;
    // The bracketed numbers are filled in by the code under test: with province name Vale and
    // price 5000, "[1] costs [2]." becomes "Vale costs $5,000.". Question 5 replaces question 4
    // when a developer is disbanded.
    TestStrings strings{{{GameStringId(kMapOrderMessageList, 8), "Costs [1]."},
                         {GameStringId(kCivilianQuestionList, 0), "Land"},
                         {GameStringId(kCivilianQuestionList, 1), "Buy?"},
                         {GameStringId(kCivilianQuestionList, 2), "[1] costs [2]."},
                         {GameStringId(kCivilianQuestionList, 3), "Disband"},
                         {GameStringId(kCivilianQuestionList, 4), "Sure?"},
                         {GameStringId(kCivilianQuestionList, 5), "Rights?"}}};
    TDiplomacyMgr diplomacy;
    TCivMgr civ;
    TGreatPower* power = nullptr;
    TGreatPower* rival = nullptr;
    int16_t home = 0;
};

// --- clicks and cursors ------------------------------------------------------------------------

TEST_F(CivMgrTest, ClicksWithoutASelectionPickOrOfferToCancelTheLocalPowersCivilians) {
    struct Case {
        const char* name;
        int32_t order;     // of the local power's civilian on the tile; -1 none
        bool capitalCity;  // the tile is a capital city site
        int16_t kind;
        int16_t code;
        int16_t idleCursor;
    };
    // With click kind 1 a capital city hides an idle civilian but not a busy one, whose work can
    // still be looked at. Kind 2 makes the idle one in the capital selectable again.
    const Case cases[] = {
        {"empty tile", -1, false, 1, kClickNothing, 0},
        {"idle civilian", kCivAwaitingOrders, false, 1, kClickSelect, 1017},
        {"civilian on hold", kCivHoldOrder, false, 1, kClickSelect, 1017},
        {"civilian at work", kCivBuildRail, false, 1, kClickBusy, 1011},
        {"busy civilian in a capital", kCivProspect, true, 1, kClickBusy, 1011},
        {"idle civilian in a capital", kCivAwaitingOrders, true, 1, kClickNothing, 0},
        {"capital from the overview map", kCivAwaitingOrders, true, 2, kClickSelect, 1017},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int16_t tile = Next(home, 0);
        // The same tile serves all rows, so its site is written in both cases; otherwise a capital
        // flag from one row would carry over to the next.
        At(tile).fSite = c.capitalCity ? kSiteCapitalCity : 0;
        // An order of -1 skips the unit altogether, leaving just the foreign civilian on the tile.
        // The target -1 means that the order has no target tile.
        if (c.order >= 0) Civilian(kFarmerKind, tile).SetOrder(c.order, -1);
        Civilian(kFarmerKind, tile, kRival); // a foreign civilian counts for nothing
        EXPECT_EQ(civ.ClassifyClick(tile, c.kind), c.code);
        EXPECT_EQ(civ.IdleCursorForTile(tile, c.kind), c.idleCursor);
        // Both lists are emptied so that the next row finds no civilian on the tile but its own.
        power->Civilians().FreeAll();
        rival->Civilians().FreeAll();
    }
}

TEST_F(CivMgrTest, ClicksWithASelectedCivilianGiveOrdersByKindDirectionAndMask) {
    // The rows on minor land need this embassy; without it the tile would be closed to moves, as
    // the next test shows.
    diplomacy.SetContact(kContactEmbassy, kPower, kMinor);
    const int16_t minorTile = static_cast<int16_t>(TileIndex(16, 10));
    struct Case {
        const char* name;
        int16_t kind;
        int16_t tile;
        bool legal;
        bool rightButton;
        int16_t code;
        int16_t cursor;
    };
    // Opposite directions share a code and a cursor, since a track through the tile has the same
    // axis either way: directions 0 and 3 give kClickRailB, 1 and 4 give kClickRailA, 2 and 5 give
    // kClickRailC. The mask decides between work and a move, and the right button turns legal work
    // into a move.
    const Case cases[] = {
        {"engineer's own tile", kEngineerKind, home, true, false, kClickBuildHere, 1003},
        {"rail NE", kEngineerKind, Next(home, 0), true, false, kClickRailB, 1018},
        {"rail E", kEngineerKind, Next(home, 1), true, false, kClickRailA, 1002},
        {"rail SE", kEngineerKind, Next(home, 2), true, false, kClickRailC, 1019},
        {"rail SW", kEngineerKind, Next(home, 3), true, false, kClickRailB, 1018},
        {"rail W", kEngineerKind, Next(home, 4), true, false, kClickRailA, 1002},
        {"rail NW", kEngineerKind, Next(home, 5), true, false, kClickRailC, 1019},
        {"prospector", kProspectorKind, Next(home, 1), true, false, kClickProspect, 1001},
        {"developer", kDeveloperKind, minorTile, true, false, kClickBuyLand, 1025},
        {"farmer", kFarmerKind, Next(home, 1), true, false, kClickDevelop, 1003},
        {"right button: a move, never work", kFarmerKind, Next(home, 1), true, true, kClickMove, 1004},
        {"not legal: a move", kFarmerKind, Next(home, 1), false, false, kClickMove, 1004},
        {"minor with an embassy", kFarmerKind, minorTile, false, false, kClickMove, 1004},
        {"sea", kFarmerKind, static_cast<int16_t>(TileIndex(3, 10)), false, false, kClickForbidden, 1008},
        {"its own tile: itself again", kFarmerKind, home, false, false, kClickSelect, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCivUnit& unit = Civilian(c.kind, home);
        civ.SelectUnit(&unit, false);
        OpenMask();
        // Just the clicked tile changes; the rest stay open, so a row's result depends on its own
        // mask entry.
        At(c.tile).fOrderMask = c.legal ? 0 : 1;
        RightButton(c.rightButton);
        EXPECT_EQ(civ.ClassifyClick(c.tile, 1), c.code);
        // The cursor does not follow from the code alone. A click that selects the civilian
        // already selected shows 0, where a selectable civilian with nothing selected shows 1017,
        // and building here and developing share 1003.
        EXPECT_EQ(civ.CursorForTile(c.tile, 1), c.cursor);
        // Released at once, or the following rows would all be read as right-button clicks.
        RightButton(false);
        power->Civilians().FreeAll();
    }
}

TEST_F(CivMgrTest, MovesNeedOwnLandOrAnEmbassyAndOnlyEngineersEnterTheCapital) {
    const int16_t minorTile = static_cast<int16_t>(TileIndex(16, 10));
    const int16_t capital = Next(home, 1);
    At(capital).fSite = kSiteNationalCapital | kSiteCapitalCity;
    TCivUnit& farmer = Civilian(kFarmerKind, home);
    civ.SelectUnit(&farmer, false);
    // No contact with the minor has been set yet, so its land is refused. A consulate further down
    // is still not enough; the embassy is what opens it.
    EXPECT_FALSE(civ.CanMoveTo(minorTile));
    EXPECT_FALSE(civ.CanMoveTo(capital));
    EXPECT_TRUE(civ.CanMoveTo(Next(home, 0)));
    diplomacy.SetContact(kContactConsulate, kPower, kMinor);
    EXPECT_FALSE(civ.CanMoveTo(minorTile));
    diplomacy.SetContact(kContactEmbassy, kPower, kMinor);
    EXPECT_TRUE(civ.CanMoveTo(minorTile));

    // CanMoveTo judges for the selected unit, so selecting the engineer is what changes the answer
    // for the same capital tile.
    TCivUnit& engineer = Civilian(kEngineerKind, home);
    civ.SelectUnit(&engineer, false);
    EXPECT_TRUE(civ.CanMoveTo(capital));
}

TEST_F(CivMgrTest, ASelectedCivilianClickOnAnotherOfTheLocalPowersSelectsOrOffersToCancel) {
    TCivUnit& selected = Civilian(kFarmerKind, home);
    const int16_t other = Next(home, 2);
    TCivUnit& busy = Civilian(kMinerKind, other);
    civ.SelectUnit(&selected, false);
    OpenMask();
    // Any order that is real work makes the other civilian busy, and a click then offers its
    // report in place of a selection. The order is set directly, without going through a click.
    busy.SetOrder(kCivDevelop, home);
    EXPECT_EQ(civ.ClassifyClick(other, 1), kClickBusy);
    busy.SetOrder(kCivAwaitingOrders, -1);
    EXPECT_EQ(civ.ClassifyClick(other, 1), kClickSelect);

    // A click selects it, with the selection sound, at the head of its tile.
    Civilian(kMinerKind, other);
    // False means that no order was given, although the click did change the selection. Two
    // civilians now stand on the tile, so the next check also shows which of them was taken.
    EXPECT_FALSE(civ.HandleCommand(other, 1));
    EXPECT_EQ(civ.Selected(), At(other).fCivilians);
    // The earlier SelectUnit call with false left no sound in the log, so the one entry here
    // belongs to the click.
    EXPECT_EQ(h.services.TakeLog(), (CallLog{"PlaySoundEffect 9016"}));
}

TEST_F(CivMgrTest, ADisbandedCivilianIsNoLongerSelected) {
    TCivUnit& unit = Civilian(kFarmerKind, home);
    civ.SelectUnit(&unit, false);
    // The hooks object holds no selection itself; a temporary one reaches the civilian manager
    // that the fixture registered. It answers -1 when nobody is selected.
    EXPECT_EQ(TGameWorldHooks().SelectedCivilianTile(), home);
    unit.Disband();
    EXPECT_EQ(civ.Selected(), nullptr);
    EXPECT_EQ(TGameWorldHooks().SelectedCivilianTile(), -1);
}

TEST_F(CivMgrTest, DisbandingAsksThePlayerWithTheDevelopersOwnQuestion) {
    for (const int16_t kind : {kFarmerKind, kDeveloperKind}) {
        SCOPED_TRACE(kind);
        TCivUnit& unit = Civilian(kind, home);
        civ.SelectUnit(&unit, false);
        // Read while the unit is still there, because the expected log entry is built after it has
        // been disbanded.
        const int16_t owner = unit.Owner();
        const std::string question = "AskQuestion \"Disband\" \"" + std::string(kind == kDeveloperKind ? "Rights" : "Sure") + "?\"";
        h.services.questionAnswer = false;
        EXPECT_FALSE(civ.DisbandSelected());
        EXPECT_EQ(civ.Selected(), &unit);
        h.services.questionAnswer = true;
        EXPECT_TRUE(civ.DisbandSelected());
        EXPECT_EQ(civ.Selected(), nullptr);
        EXPECT_EQ(At(home).fCivilians, nullptr);
        // The question appears twice because the first answer was no and left the unit selected.
        // For the developer a further entry follows the second question, "RecordMiscEvent 2 0 0"
        // for power 2.
        CallLog expected{question, question};
        if (kind == kDeveloperKind) expected.push_back("RecordMiscEvent " + std::to_string(owner) + " 0 0");
        EXPECT_EQ(h.services.TakeLog(), expected);
    }
}

// --- costs, orders and refunds -----------------------------------------------------------------

TEST_F(CivMgrTest, OrderCostsFollowTerrainFortCountAndLandPrice) {
    const int16_t tile = Next(home, 1);
    // Gold sets the price of this land at 2000, which the kCivBuyLand row expects.
    At(tile).fSpecials[0] = kGold;
    struct Case {
        int32_t order;
        uint8_t terrain;
        uint8_t forts;
        int32_t cost;
    };
    // A fort costs 5000 plus 2500 for each one the province already has: 5000, 7500, then 10000.
    // The 0 at three forts does not mean a free one, since a fourth is refused.
    const Case cases[] = {
        {kCivBuildRail, kTerrainOpen, 0, 100},       {kCivBuildRail, kTerrainForest, 0, 150},
        {kCivBuildRail, kTerrainHills, 0, 200},      {kCivBuildRail, kTerrainMountains, 0, 400},
        {kCivBuildRail, kTerrainSwamp, 0, 300},      {kCivBuildRail, kTerrainDesert, 0, 150},
        {kCivBuildRail, kTerrainFarmland, 0, 100},   {kCivBuildDepot, kTerrainOpen, 0, 2000},
        {kCivBuildPort, kTerrainOpen, 0, 3000},      {kCivDevelop, kTerrainOpen, 0, 100},
        {kCivBuildFort, kTerrainOpen, 0, 5000},      {kCivBuildFort, kTerrainOpen, 1, 7500},
        {kCivBuildFort, kTerrainOpen, 2, 10000},     {kCivBuildFort, kTerrainOpen, 3, 0},
        {kCivBuyLand, kTerrainOpen, 0, 2000},        {kCivProspect, kTerrainOpen, 0, 0},
        {kCivMoved, kTerrainOpen, 0, 0},
    };
    TCivUnit& unit = Civilian(kEngineerKind, tile);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "order " << c.order << " terrain " << int{c.terrain});
        At(tile).fTerrain = c.terrain;
        world.fMap.GetProvince(kHomeProvince)->fForts = c.forts;
        // OrderCost reads the order from the unit, so it must be set first. The terrain that
        // counts is that of the tile the unit stands on, not of the target: home keeps its terrain
        // while the rail price changes.
        unit.SetOrder(c.order, home);
        EXPECT_EQ(TCivMgr::OrderCost(unit), c.cost);
    }
}

TEST_F(CivMgrTest, CancellingAMountainRailwayRefunds400UnmarksItAndBringsTheEngineerBack) {
    const int16_t mountain = Next(home, 1);
    At(mountain).fTerrain = kTerrainMountains;
    TCivUnit& engineer = Civilian(kEngineerKind, home);
    civ.SelectUnit(&engineer, false);
    OpenMask();
    // The command moves the engineer onto the mountain and keeps the tile it came from as the
    // target. That target is both the other end of the track and the place it returns to on
    // cancelling.
    ASSERT_TRUE(civ.HandleCommand(mountain, 1));
    EXPECT_EQ(power->Cash(), 10000 - 400);
    EXPECT_EQ(engineer.Order(), kCivBuildRail);
    EXPECT_EQ(engineer.Target(), home);
    EXPECT_EQ(engineer.Location(), mountain);
    EXPECT_NE(At(home).fPendingRail, 0);
    EXPECT_NE(At(mountain).fCivilianPresence & (1 << kPower), 0);

    // Closing the report with "okay" keeps the work going.
    civ.CancelOrder(engineer);
    EXPECT_EQ(engineer.Order(), kCivBuildRail);
    EXPECT_EQ(power->Cash(), 10000 - 400);

    // The report's answer decides: "canc" takes the unit off its work and pays the price back,
    // here 9600 + 400 = 10000.
    h.services.civilianReportAnswer = MakeId("canc");
    // The first CancelOrder already showed a report; dropping it leaves one entry for the check
    // below.
    h.services.TakeLog();
    civ.CancelOrder(engineer);
    EXPECT_EQ(power->Cash(), 10000);
    EXPECT_EQ(engineer.Order(), kCivAwaitingOrders);
    EXPECT_EQ(engineer.Location(), home);
    EXPECT_EQ(At(home).fPendingRail, 0);
    EXPECT_EQ(At(mountain).fPendingRail, 0);
    EXPECT_EQ(civ.Selected(), &engineer);
    EXPECT_EQ(h.services.TakeLog(), (CallLog{"ShowCivilianReport " + std::to_string(mountain)}));
}

// The map screen's mode, as the civilian manager turns it.
class ModeKeepingMapScreen : public IMapScreen {
public:
    // The object registers itself as the map screen service and takes itself out in the
    // destructor, so it must outlive the clicks made with it. Two alive at once would break this,
    // as the first to go clears the slot.
    explicit ModeKeepingMapScreen(std::int16_t start) : mode(start) { SetMapScreenService(this); }
    ~ModeKeepingMapScreen() override { SetMapScreenService(nullptr); }
    std::int16_t Mode() const override { return mode; }
    void SetMode(std::int16_t next) override { mode = next; }
    std::int16_t mode;
};

// A busy civilian clicked with nothing selected shows its report; its work cancelled there, it
// is selected as a click selects a civilian, on the civilians' map (from the army's or no mode
// the selection showed nowhere and the next click went past it); kept at work, nothing changes.
TEST_F(CivMgrTest, ACivilianTakenOffItsWorkFromItsReportIsSelectedOnTheCiviliansMap) {
    constexpr std::int16_t kCivilians = 0;
    constexpr std::int16_t kArmy = 1;
    constexpr std::int16_t kNoMode = 3;
    const struct {
        const char* what;
        std::int16_t modeBefore;
        std::int32_t answer;
        bool selected;
        std::int16_t modeAfter;
    } cases[] = {
        {"no mode, cancelled", kNoMode, MakeId("canc"), true, kCivilians},
        {"army mode, cancelled", kArmy, MakeId("canc"), true, kCivilians},
        {"civilians' mode, cancelled", kCivilians, MakeId("canc"), true, kCivilians},
        {"army mode, kept at work", kArmy, MakeId("okay"), false, kArmy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModeKeepingMapScreen screen(c.modeBefore);
        TCivUnit& engineer = Civilian(kEngineerKind, home);
        // Set directly and not through a click, so the engineer is at work without a choice of
        // construction being asked.
        engineer.SetOrder(kCivBuildFort, home);
        // With a civilian selected the click would be taken as a command for it, so the selection
        // is cleared to reach the report.
        civ.SelectUnit(nullptr, false);
        h.services.civilianReportAnswer = c.answer;
        // The click counts as handled in both outcomes, even when the civilian is kept at work and
        // the selection stays empty.
        EXPECT_TRUE(civ.ClickTile(home, 1));
        EXPECT_EQ(civ.Selected(), c.selected ? &engineer : nullptr);
        EXPECT_EQ(engineer.Order(), c.selected ? kCivAwaitingOrders : kCivBuildFort);
        EXPECT_EQ(screen.mode, c.modeAfter);
        // Takes the engineer off the tile, and out of the selection if it was there, so the next
        // row starts with home empty.
        engineer.Disband();
    }
}

TEST_F(CivMgrTest, TheEngineersOwnTileBuildsWhatThePlayerChoosesWhenThePowerCanPay) {
    struct Case {
        const char* name;
        int32_t choice;
        uint8_t forts;
        int32_t cash;
        int32_t order;     // given; 0 none
        int32_t cashAfter;
        bool message;      // the not-affordable message
    };
    // The cash after each order is the cash less the price: a second fort costs 7500 and leaves
    // 2500 of 10000. At three forts the choice is dropped silently even with 100000 in hand, so
    // the message is kept for a price that cannot be met.
    const Case cases[] = {
        {"depot", MakeId("rail"), 0, 10000, kCivBuildDepot, 8000, false},
        {"port", MakeId("port"), 0, 10000, kCivBuildPort, 7000, false},
        {"second fort", MakeId("fort"), 1, 10000, kCivBuildFort, 2500, false},
        {"no fourth fort", MakeId("fort"), 3, 100000, 0, 100000, false},
        {"port too dear", MakeId("port"), 0, 2500, 0, 2500, true},
        {"fort too dear", MakeId("fort"), 0, 4000, 0, 4000, true},
        {"nothing", 0, 0, 10000, 0, 10000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.fMap.GetProvince(kHomeProvince)->fForts = c.forts;
        power->SetCash(c.cash);
        TCivUnit& engineer = Civilian(kEngineerKind, home);
        civ.SelectUnit(&engineer, false);
        OpenMask();
        h.services.constructionChoice = c.choice;
        h.services.TakeLog();
        EXPECT_EQ(civ.HandleCommand(home, 1), c.order != 0);
        // An order of 0 is also what an engineer reads when the choice was refused, so this one
        // check covers both outcomes.
        EXPECT_EQ(engineer.Order(), c.order);
        EXPECT_EQ(power->Cash(), c.cashAfter);
        if (c.order != 0) {
            EXPECT_EQ(engineer.Target(), home);
        }
        const CallLog log = h.services.TakeLog();
        // An assertion and not an expectation, since reading the front of an empty log would be
        // undefined.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), "PoseConstructionOptions " + std::to_string(home));
        // The choice of construction is logged first, so a refusal's message can be just the
        // second entry. The rfind from position 0 tests for a prefix, because the message text
        // does not matter here.
        const bool messaged = log.size() > 1 && log[1].rfind("ShowMessage", 0) == 0;
        EXPECT_EQ(messaged, c.message);
        power->Civilians().FreeAll();
    }
}

TEST_F(CivMgrTest, UnaffordableWorkIsRefusedWithItsCostAndChangesNothing) {
    // A power can spend its cash plus a hundredth of its credit. This makes the sum exactly 99,
    // one short of the 100 that developing costs; with a credit of 5000, for instance, the cash
    // would be 49 and 49 + 50 = 99.
    power->SetCash(99 - power->Credit() / 100);
    const int32_t cash = power->Cash();
    TCivUnit& farmer = Civilian(kFarmerKind, home);
    civ.SelectUnit(&farmer, false);
    OpenMask();
    const int16_t field = Next(home, 1);
    EXPECT_FALSE(civ.HandleCommand(field, 1));
    EXPECT_EQ(farmer.Order(), kCivAwaitingOrders);
    EXPECT_EQ(farmer.Location(), home);
    EXPECT_EQ(power->Cash(), cash);
    EXPECT_EQ(h.services.TakeLog(), (CallLog{"ShowMessage \"Costs $100.\""}));

    // The credit line counts a hundredth of itself.
    power->SetCash(cash + 1);
    // One more unit of cash brings the sum to exactly 100, so a price equal to what the power can
    // spend is accepted.
    EXPECT_TRUE(civ.HandleCommand(field, 1));
    EXPECT_EQ(farmer.Order(), kCivDevelop);
    EXPECT_EQ(farmer.Report(), civ_sound::kFarmer);
    EXPECT_EQ(h.services.TakeLog(), (CallLog{"PlaySoundEffect 9010"}));
}

TEST_F(CivMgrTest, ADeveloperBuysLandOnlyWhenThePlayerAgreesAndCanPay) {
    diplomacy.SetContact(kContactEmbassy, kPower, kMinor);
    const int16_t land = static_cast<int16_t>(TileIndex(16, 10));
    At(land).fSpecials[0] = kGems; // 5000
    world.fMap.SetProvinceName(kMinorProvince, "Vale");
    TCivUnit& developer = Civilian(kDeveloperKind, home);
    civ.SelectUnit(&developer, false);
    OpenMask();
    h.services.TakeLog();

    // Cash and credit together reach 4000, below the price of 5000. The power is told the price
    // and the question is not asked.
    power->SetCash(4000 - power->Credit() / 100);
    EXPECT_FALSE(civ.HandleCommand(land, 1));
    EXPECT_EQ(h.services.TakeLog(), (CallLog{"ShowNotice 0 \"Land\" \"Vale costs $5,000.\""}));

    // Now the price can be met, but the player's answer is still no, so neither the order nor the
    // cash changes.
    power->SetCash(6000);
    EXPECT_FALSE(civ.HandleCommand(land, 1));
    EXPECT_EQ(developer.Order(), kCivAwaitingOrders);
    EXPECT_EQ(power->Cash(), 6000);

    h.services.questionAnswer = true;
    h.services.TakeLog();
    EXPECT_TRUE(civ.HandleCommand(land, 1));
    EXPECT_EQ(developer.Order(), kCivBuyLand);
    EXPECT_EQ(developer.Location(), land);
    // The price is taken when the order is given, not when the land changes hands: 6000 - 5000 =
    // 1000.
    EXPECT_EQ(power->Cash(), 1000);
    EXPECT_EQ(h.services.TakeLog(), (CallLog{"AskQuestion \"Land\" \"Buy?\"", "PlaySoundEffect 9012"}));
}

TEST_F(CivMgrTest, MovesAndProspectingGoThroughTheMapWithTheirSounds) {
    TCivUnit& prospector = Civilian(kProspectorKind, home);
    civ.SelectUnit(&prospector, false);
    // The one closed tile turns the first click into a move; the second click lands on an open
    // tile and becomes prospecting. A move also keeps the starting tile as its target.
    OpenMask({Next(home, 0)});
    EXPECT_TRUE(civ.HandleCommand(Next(home, 0), 1));
    EXPECT_EQ(prospector.Order(), kCivMoved);
    EXPECT_EQ(prospector.Target(), home);
    EXPECT_TRUE(civ.HandleCommand(Next(home, 1), 1));
    EXPECT_EQ(prospector.Order(), kCivProspect);
    EXPECT_EQ(prospector.Location(), Next(home, 1));
    EXPECT_EQ(h.services.TakeLog(), (CallLog{"PlaySoundEffect 9000", "PlaySoundEffect 9006"}));
}

TEST_F(CivMgrTest, NextCivilianPlaysItsReportOnceAndLaterUnitsWake) {
    TCivUnit& later = Civilian(kFarmerKind, home);
    TCivUnit& reporting = Civilian(kMinerKind, Next(home, 1));
    later.SetOrder(kCivLaterOrder, 0);
    reporting.SetReport(civ_sound::kFoundMineral);
    civ.SelectNextCivilian(kPower);
    EXPECT_EQ(civ.Selected(), &reporting);
    // Playing the report resets it to -1, so the second call, which may come to the same miner,
    // adds no sound. The log below therefore holds one sound and one help entry for the two calls.
    EXPECT_EQ(reporting.Report(), -1);
    civ.SelectNextCivilian(kPower);
    // The help manager hears the report after its sound.
    EXPECT_EQ(h.services.TakeLog(),
              (CallLog{"PlaySoundEffect 9007", "OnCivilianReport " + std::to_string(kMinerKind) + " 9007"}));

    // With the miner done and the farmer put off until later, nobody is left to choose, and the
    // selection becomes null instead of staying on the last unit.
    reporting.SetOrder(kCivDoneOrder, 0);
    civ.SelectNextCivilian(kPower);
    EXPECT_EQ(civ.Selected(), nullptr);
    // Waking turns the later order back into awaiting orders and clears its target. The done miner
    // is not offered again, so the next call finds the farmer.
    civ.WakeLaterUnits(kPower);
    EXPECT_EQ(later.Order(), kCivAwaitingOrders);
    EXPECT_EQ(later.Target(), -1);
    civ.SelectNextCivilian(kPower);
    EXPECT_EQ(civ.Selected(), &later);
}

// --- completion ------------------------------------------------------------------------------------

TEST_F(CivMgrTest, TimedOrdersTakeEffectWhenTheirCountdownEndsThroughTheGameHooks) {
    TGameWorldHooks gameHooks;
    // BeginTurn reports a finished order through the installed world hooks, so the game's own must
    // be in place for the effects to reach the civilian manager.
    SetWorldHooks(&gameHooks);
    const int16_t tile = Next(home, 1);
    At(tile).fSpecials[0] = kCoal;
    struct Case {
        const char* name;
        int16_t kind;
        int32_t order;
        int16_t target;
        std::function<void()> check;
    };
    // The map is not reset between rows, so later ones work on a tile that already has the
    // railway, the depot and the prospecting mark. The checks capture by reference and read the
    // map after the order has ended.
    const Case cases[] = {
        {"railway", kEngineerKind, kCivBuildRail, home,
         [&] {
             EXPECT_NE(At(home).fRailLinks, 0);
             EXPECT_NE(At(tile).fRailLinks, 0);
         }},
        {"depot", kEngineerKind, kCivBuildDepot, tile, [&] { EXPECT_NE(At(tile).fSite & kSiteDepot, 0); }},
        {"prospecting", kProspectorKind, kCivProspect, home,
         [&] { EXPECT_NE(At(tile).fProspectedBy & (1 << kPower), 0); }},
        {"mine", kMinerKind, kCivDevelop, home,
         [&] { EXPECT_EQ(world.fMap.GetDevelopmentLevel(tile, TMapMgr::kMineClass), 1); }},
        {"farm", kFarmerKind, kCivDevelop, home,
         [&] { EXPECT_EQ(world.fMap.GetDevelopmentLevel(tile, TMapMgr::kFarmClass), 1); }},
        {"fort", kEngineerKind, kCivBuildFort, tile,
         [&] { EXPECT_EQ(world.fMap.GetProvince(kHomeProvince)->fForts, 1); }},
        {"land", kDeveloperKind, kCivBuyLand, home, [&] { EXPECT_EQ(At(tile).fClaim, kPower); }},
    };
    // Matched to the rows above by position, with -1 for no report. A new or moved row needs the
    // same change here.
    const int16_t reports[] = {civ_sound::kRailway, civ_sound::kDepot, civ_sound::kFoundMineral, -1, -1, -1, -1};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCivUnit& unit = Civilian(c.kind, tile);
        unit.SetOrder(c.order, c.target);
        // At most two turns are given. The loop stops as soon as the order changes, and an order
        // that needs longer fails the next check instead of looping on.
        for (int turn = 0; turn < 2 && unit.Order() == c.order; ++turn) unit.BeginTurn();
        EXPECT_EQ(unit.Order(), kCivAwaitingOrders);
        EXPECT_EQ(unit.Report(), reports[index++]);
        c.check();
        power->Civilians().FreeAll();
    }
    // gameHooks is a local object, so the fixture's hooks are put back before it goes out of
    // scope.
    SetWorldHooks(&hooks);
}

TEST_F(CivMgrTest, ARailwayTargetThatIsNoNeighbourLaysNothing) {
    const int16_t tile = Next(home, 1);
    h.services.civilianReportAnswer = MakeId("canc");
    // The targets differ in kind: -1 is no tile, 0 is a tile far from this one, and (40, 40) is
    // also too far away to be joined by a track.
    for (const int16_t target : {int16_t{-1}, int16_t{0}, static_cast<int16_t>(TileIndex(40, 40)), int16_t{32000}}) {
        SCOPED_TRACE(target);
        TCivUnit& unit = Civilian(kEngineerKind, tile);
        unit.SetOrder(kCivBuildRail, target);
        civ.CompleteOrder(unit);
        EXPECT_EQ(At(tile).fRailLinks, 0);
        // Cancelling sends it back only to a tile of the map other than 0.
        unit.SetOrder(kCivBuildRail, target);
        civ.CancelOrder(unit);
        // Going back does not ask for a neighbour: (40, 40) is accepted as a place to return to,
        // though no track could be laid to it. For -1 and 0 the unit stays where it is.
        EXPECT_EQ(unit.Location(), TileOnMap(target) && target != 0 ? target : tile);
        power->Civilians().FreeAll();
    }
}

// --- land sales -------------------------------------------------------------------------------------

TEST_F(CivMgrTest, CompetingLandBidsGoToTheBestRelatedPowerAndTheLosersAreRefunded) {
    auto* seller = new TCountry();
    seller->Init(kMinor);
    seller->SetName("Vale");
    // The slot takes over the seller, and the fixture's destructor frees it. Its name and the
    // rival's are needed for the sale message.
    SetCountryObject(kMinor, seller);
    rival->SetName("Ostmark");
    const int16_t land = static_cast<int16_t>(TileIndex(16, 10));
    At(land).fSpecials[0] = kGold; // 2000
    struct Case {
        int16_t powerRelation;
        int16_t rivalRelation;
        int16_t winner;
    };
    // The relation compared is the seller's towards each bidder. Swapping 120 and 150 swaps the
    // winner, so the result cannot come from the order of the bids or from who is human.
    for (const Case& c : {Case{120, 150, kRival}, Case{150, 120, kPower}}) {
        SCOPED_TRACE(c.winner);
        diplomacy.SetRelation(kMinor, kPower, c.powerRelation);
        diplomacy.SetRelation(kMinor, kRival, c.rivalRelation);
        ASSERT_EQ(diplomacy.Relation(kMinor, kRival), c.rivalRelation);
        TCivUnit& mine = Civilian(kDeveloperKind, land);
        TCivUnit& theirs = Civilian(kDeveloperKind, land, kRival);
        Civilian(kDeveloperKind, land, kRival); // not bidding
        mine.SetOrder(kCivBuyLand, home);
        theirs.SetOrder(kCivBuyLand, home);
        // Both start from nothing, so the amounts below are the refund alone: 2000 for the loser
        // and 0 for the winner, whose order stands and is paid for.
        power->SetCash(0);
        rival->SetCash(0);
        civ.ResolveLandSales();
        TCivUnit& won = c.winner == kPower ? mine : theirs;
        TCivUnit& lost = c.winner == kPower ? theirs : mine;
        EXPECT_EQ(won.Order(), kCivBuyLand);
        EXPECT_EQ(lost.Order(), kCivAwaitingOrders);
        EXPECT_EQ(lost.Target(), -1);
        EXPECT_EQ(GreatPowerCountry(lost.Owner())->Cash(), 2000);
        EXPECT_EQ(GreatPowerCountry(won.Owner())->Cash(), 0);
        // Only the human power is told, at the start of its next turn.
        EXPECT_EQ(power->TurnStartEventCount(), c.winner == kRival ? 1 : 0);
        EXPECT_EQ(rival->TurnStartEventCount(), 0);
        // Settling shows nothing by itself; the message waits as a turn-start event until it is
        // fired below. The second row expects a count of 0, so firing must also empty the queue.
        EXPECT_TRUE(h.services.TakeLog().empty());
        power->FireTurnStartEvents();
        const CallLog told = c.winner == kRival ? CallLog{"ShowMessage \"" + LandSaleMessage("Vale", "Ostmark") + "\""}
                                                : CallLog{};
        EXPECT_EQ(h.services.TakeLog(), told);
        power->Civilians().FreeAll();
        rival->Civilians().FreeAll();
    }
}

TEST_F(CivMgrTest, ALoneBidKeepsItsOrder) {
    const int16_t land = static_cast<int16_t>(TileIndex(16, 10));
    TCivUnit& bid = Civilian(kDeveloperKind, land);
    // A civilian of another kind on the same land is no rival bidder, so there is nothing to
    // settle: the order stays and no event is queued.
    Civilian(kFarmerKind, land);
    bid.SetOrder(kCivBuyLand, home);
    civ.ResolveLandSales();
    EXPECT_EQ(bid.Order(), kCivBuyLand);
    EXPECT_EQ(power->TurnStartEventCount(), 0);
}

TEST(CivMgrFactory, TheGameFactoryMakesTheCivilianCommands) {
    // The factory returns the base type, so the cast checks the real class behind it. No manager
    // slot takes this object, so the test releases it itself, with Free.
    TObject* made = TGameFactory().CreateManager(GameManagerKind::kCivilian);
    EXPECT_NE(dynamic_cast<TCivMgr*>(made), nullptr);
    made->Free();
}

} // namespace
} // namespace civmgr_test
