// The developer's map editor: each tool applied to a tile of a small world through the
// palette, the capital seat's province window, and the world saved and read back.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BuiltTemplates.h"
#include "ViewMgrTestSupport.h"
#include "economy/Tables.h"
#include "framework/Cluster.h"
#include "framework/EditText.h"
#include "framework/NumberText.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Rivers.h"
#include "screens/developer/DeveloperTools.h"
#include "screens/developer/MapEditView.h"
#include "support/GameSpies.h"

namespace map_editor_test {

namespace {

// Plays finished clicks into the map editor's window and checks what they leave in the tool
// settings, the tile records, the tile cache and the saved world. The fixture builds window 15002
// over a world it owns; Press works the palette, which sets fTool and fValue, and ClickTile then
// applies that pair to a tile. Where only the edit on the tile matters, a test sets fTool and
// fValue itself. Tests that open a further window post their answer to the headless loop before
// the call that opens it, because the answer has to run while that window is up.
constexpr int Tile(int column, int row) { return row * HexGrid::kColumns + column; }

class MapEditorTest : public ViewMgrFixture {
protected:
    // ClearWorld comes first so that there are tiles to fill. Every tile is then open land of
    // province 3, and row 30 becomes sea right across; only its terrain changes, so the sea tiles
    // keep province 3 as well.
    MapEditorTest() {
        fMap.ClearWorld();
        for (TileRec& tile : fMap.fTiles) {
            tile.fTerrain = kTerrainOpen;
            tile.fProvince = 3;
        }
        for (int column = 0; column < HexGrid::kColumns; ++column) fMap.fTiles[Tile(column, 30)].fTerrain = kTerrainSea;
        // The world is installed before the window is built, so a view that looks it up while
        // being built finds this one.
        gMapMgr = &fMap;
        // The number is captured by value because the loop variable is gone by the time a builder
        // runs. The captured this ties the builders to the fixture's lifetime.
        for (const TemplateNumber number : {965, 15002})
            TestTemplates()[number] = [this, number] { return fTemplates.Build(number); };
        fWindow = dynamic_cast<TWindow*>(fTemplates.Build(15002));
        fEditor = dynamic_cast<TMapEditView*>(fWindow->FindSubView(MakeId("DLOG")));
        fPalette = dynamic_cast<TMapEditCluster*>(fWindow->FindSubView(MakeId("pale")));
        // Points saving and loading at the test's temporary folder; it has to be set before the
        // first press of save or load.
        fEditor->fScenarioPath = fFolder.File("scenario");
    }
    // The window goes while the world is still installed and alive, since the members are
    // destroyed only after this body. The global is then cleared so it does not point at a dead
    // map.
    ~MapEditorTest() override {
        fWindow->Free();
        gMapMgr = nullptr;
    }

    // A completed click on a palette member: it settles, then announces its event.
    void Press(const char (&tag)[5]) {
        // The cast gives null both for a missing tag and for a view that is no control. The
        // assertion then leaves Press alone; the calling test carries on.
        auto* control = dynamic_cast<TControl*>(fWindow->FindSubView(MakeId(tag)));
        ASSERT_NE(control, nullptr) << tag;
        const std::int32_t event = control->GetEventNumber();
        // The state has to change before the event is announced, because the palette reads the
        // settled controls: a check box flips, a radio button turns on and anything else is
        // released.
        control->HandleEvent(event == kEventCheckBox ? kEventToggle
                             : event == kEventRadio  ? kEventTurnOn
                                                     : kEventTurnOff,
                             control, nullptr);
        control->HandleEvent(event, control, nullptr);
    }
    TileRec& At(int tile) { return fMap.fTiles[static_cast<std::size_t>(tile)]; }

    TMapMgr fMap;
    BuiltTemplates fTemplates;
    TempFolder fFolder;
    TWindow* fWindow = nullptr;
    TMapEditView* fEditor = nullptr;
    TMapEditCluster* fPalette = nullptr;
};

TEST_F(MapEditorTest, ThePaletteSetsTheToolAndItsValue) {
    ASSERT_NE(fEditor, nullptr);
    ASSERT_NE(fPalette, nullptr);
    // The cases build on each other and cannot be reordered. Exit n is bit n of the value: exits 0
    // and 3 give 1 + 8 = 9, and ticking exit 5 adds 32 for 41, which river and seat then leave
    // alone.
    const struct {
        const char* name;
        std::function<void()> press;
        std::int32_t tool, value, provinces;
    } cases[] = {
        {"terrain 13", [this] { Press("tern"); }, TMapEditView::kTerrain, 13, 0},
        {"province from its field",
         [this] {
             // The number goes into the field before the press, since the press is what carries it
             // over into fValue.
             dynamic_cast<TNumberText*>(fWindow->FindSubView(MakeId("prnu")))->SetValue(42, 0);
             Press("prov");
         },
         TMapEditView::kProvince, 42, 1},
        {"gold", [this] { Press("min2"); }, TMapEditView::kMineral, 2, 0},
        {"rail with exits 0 and 3",
         [this] {
             // Both exits are ticked while gold is still the tool; pressing rail gathers them into
             // its value.
             Press("exi0");
             Press("exi3");
             Press("rail");
         },
         TMapEditView::kRail, 0b1001, 0},
        {"an exit ticked in rail mode", [this] { Press("exi5"); }, TMapEditView::kRail, 0b101001, 0},
        {"river keeps the exits", [this] { Press("rive"); }, TMapEditView::kRiver, 0b101001, 0},
        {"seat keeps the value", [this] { Press("seat"); }, TMapEditView::kSeat, 0b101001, 0},
        {"an exit in seat mode changes nothing", [this] { Press("exi1"); }, TMapEditView::kSeat, 0b101001, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.press();
        EXPECT_EQ(fEditor->fTool, c.tool);
        EXPECT_EQ(fEditor->fValue, c.value);
        EXPECT_EQ(fEditor->fShowProvinceNumbers, c.provinces);
    }
}

// The cached tile images show the province numbers or not, so switching the numbers on or
// off lets go of every cached tile; a palette click that keeps the display keeps the cache.
TEST_F(MapEditorTest, SwitchingTheProvinceNumbersPaintsEveryTileAgain) {
    ASSERT_NE(fPalette, nullptr);
    const int cached = Tile(4, 4);
    // The tag is an array of four letters and the closing zero because Press takes a reference to
    // exactly that; a plain pointer would not bind.
    const struct {
        char press[5];
        bool cleared;
    } cases[] = {{"terb", false}, {"prov", true}, {"min1", true}, {"seat", false}};
    // The order matters: the numbers start off, prov turns them on and min1 turns them off again,
    // so those two clear the cache while terb and seat find the display already right.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        // Fakes one cached tile with both links, the tile's label naming slot 3 and slot 3 naming
        // the tile. It is set up anew each round because a clearing press resets the label to 255
        // and frees the slot.
        At(cached).fLabel = 3;
        fEditor->fTileCache[3].fInUse = 1;
        fEditor->fTileCache[3].fTile = static_cast<std::int16_t>(cached);
        Press(c.press);
        EXPECT_EQ(At(cached).fLabel == 255, c.cleared);
        EXPECT_EQ(fEditor->fTileCache[3].fInUse == 0, c.cleared);
    }
}

TEST_F(MapEditorTest, EachToolChangesTheClickedTile) {
    const int land = Tile(10, 10);
    const int sea = Tile(10, 30);
    fEditor->fTool = TMapEditView::kTerrain;
    fEditor->fValue = 13;
    fEditor->ClickTile(static_cast<std::int16_t>(land), 1);
    EXPECT_EQ(At(land).fTerrain, kTerrainForest);
    EXPECT_EQ(At(land).fVariant, 13);
    fEditor->ClickTile(static_cast<std::int16_t>(sea), 1);
    EXPECT_EQ(At(sea).fTerrain, kTerrainSea) << "sea takes only rivers";

    fEditor->fTool = TMapEditView::kProvince;
    fEditor->fValue = 9;
    fEditor->ClickTile(static_cast<std::int16_t>(land), 1);
    EXPECT_EQ(At(land).fProvince, 9);

    fEditor->fTool = TMapEditView::kMineral;
    // Value 0 puts coal into the first free slot and value 4 puts oil into the second, so the next
    // mineral finds no room.
    fEditor->fValue = 0;
    fEditor->ClickTile(static_cast<std::int16_t>(land), 1);
    fEditor->fValue = 4;
    fEditor->ClickTile(static_cast<std::int16_t>(land), 1);
    EXPECT_EQ(At(land).fSpecials[0], kCoal);
    EXPECT_EQ(At(land).fSpecials[1], kOil);
    const int beeps = fHeadless.backend().beeps();
    fEditor->fValue = 1;
    fEditor->ClickTile(static_cast<std::int16_t>(land), 1);
    EXPECT_EQ(fHeadless.backend().beeps(), beeps + 1) << "both slots are used";
    EXPECT_EQ(At(land).fSpecials[1], kOil);

    fEditor->fTool = TMapEditView::kRail;
    fEditor->fValue = 0b010010;
    fEditor->ClickTile(static_cast<std::int16_t>(land), 1);
    EXPECT_EQ(At(land).fRailLinks, 0b010010);

    fEditor->fTool = TMapEditView::kRiver;
    fEditor->fValue = 0b000001; // one side: a source on land
    fEditor->ClickTile(static_cast<std::int16_t>(land), 1);
    EXPECT_NE(At(land).fRiver, 0);
    fEditor->fValue = 0b001001; // two opposite sides: a piece
    fEditor->ClickTile(static_cast<std::int16_t>(land), 1);
    EXPECT_NE(At(land).fRiver, 0);
    const std::uint8_t piece = At(land).fRiver;
    fEditor->fValue = 0b000111; // three sides
    fEditor->ClickTile(static_cast<std::int16_t>(land), 1);
    // Counted from the same mark as the refused mineral, so this also shows that the rail click
    // and the two accepted river clicks made no beep.
    EXPECT_EQ(fHeadless.backend().beeps(), beeps + 2);
    EXPECT_EQ(At(land).fRiver, piece);
    fEditor->fValue = 0;
    fEditor->ClickTile(static_cast<std::int16_t>(land), 1);
    EXPECT_EQ(At(land).fRiver, 0);
    fEditor->fValue = 0b000100; // a mouth on the sea
    fEditor->ClickTile(static_cast<std::int16_t>(sea), 1);
    EXPECT_NE(At(sea).fRiver, 0);
}

TEST_F(MapEditorTest, TheSeatPosesTheProvinceWindowAndACityBecomesTheNationalCapital) {
    const int tile = Tile(12, 12);
    Press("seat");
    // Posted before the click, because it must answer the province window while ClickTile has it
    // open. The front of the window list is then that window.
    fHeadless.loop().post([] {
        TWindow* window = gWindowList.front();
        auto* name = dynamic_cast<TEditText*>(window->FindSubView(MakeId("name")));
        ASSERT_NE(name, nullptr);
        std::string shown;
        name->GetEditText(shown);
        EXPECT_EQ(shown, "Vivezad");
        name->SetEditText("Northmarch", false);
        dynamic_cast<TCluster*>(window->FindSubView(MakeId("type")))->SelectById(MakeId("city"));
        window->Dismiss(MakeId("okay"), 0);
    });
    fEditor->ClickTile(static_cast<std::int16_t>(tile), 1);
    std::string name;
    // Province 3 is the one the fixture gave every tile, so the seat's name and capital tile land
    // there.
    fMap.GetProvinceName(3, name);
    EXPECT_EQ(name, "Northmarch");
    EXPECT_EQ(fMap.GetProvince(3)->fCapitalTile, tile);
    EXPECT_NE(At(tile).fSite & kSiteNationalCapital, 0);
}

TEST_F(MapEditorTest, SaveThenLoadGivesTheSameWorld) {
    At(Tile(5, 5)).fTerrain = kTerrainHills;
    fMap.SetProvinceName(3, "Oldfield");
    Press("save");
    // A copy, not a reference, so it keeps the hills when the live tile is overwritten next.
    const TileRec saved = At(Tile(5, 5));
    // Both the tile and the name are spoiled after saving; otherwise a load that did nothing would
    // pass.
    At(Tile(5, 5)).fTerrain = kTerrainSwamp;
    fMap.SetProvinceName(3, "Changed");
    Press("load");
    EXPECT_EQ(At(Tile(5, 5)).fTerrain, saved.fTerrain);
    std::string name;
    fMap.GetProvinceName(3, name);
    EXPECT_EQ(name, "Oldfield");
}

TEST_F(MapEditorTest, TheDeveloperWindowsButtonOpensTheEditorAndDoneClosesIt) {
    const std::size_t windows = gWindowList.size();
    bool opened = false;
    // Runs while the tool's window is open, so the locals it captures by reference are still
    // alive. If it never ran, opened would stay false and the test would fail.
    fHeadless.loop().post([&] {
        TWindow* editor = gWindowList.front();
        opened = editor->FindSubView(MakeId("pale")) != nullptr;
        auto* done = dynamic_cast<TControl*>(editor->FindSubView(MakeId("done")));
        ASSERT_NE(done, nullptr);
        done->HandleEvent(kEventPicture, done, nullptr);
    });
    EXPECT_TRUE(OpenDeveloperTool(kMapEditorButton));
    EXPECT_TRUE(opened);
    // The count was taken with the fixture's own window already built, so equality means the newly
    // opened editor is gone.
    EXPECT_EQ(gWindowList.size(), windows);
    EXPECT_FALSE(OpenDeveloperTool(MakeId("none")));
}

} // namespace

} // namespace map_editor_test
