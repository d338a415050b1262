// The engineer's construction options on fixture tiles: which rows the dialog offers, the
// goods each shows, and that working them out leaves the saved game as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TransportFixture.h"
#include "framework/Lists.h"
#include "framework/WorldMaker.h"
#include "gfx/QuickDraw.h"
#include "map/HexGeometry.h"
#include "map/MapRecords.h"
#include "map/Town.h"
#include "framework/Behaviors.h"
#include "framework/StaticText.h"
#include "framework/UpDownPictureButton.h"
#include "services/StringSource.h"
#include "screens/map/MapDialog.h"
#include "screens/toolbar/IconBar.h"
#include "screens/transport/EngineerDialog.h"

namespace transport_test {
namespace {

constexpr int kProvince = 5;

class EngineerDialog : public TransportFixture {
public:
    EngineerDialog() {
        PaintLand(world.fMap, 0, 0, 30, 30, 0, kProvince);
        fTile = static_cast<std::int16_t>(TileIndex(12, 12));
        const auto next = HexNeighbours(fTile);
        fSea = next[0];
        fForest = next[1];
        TileRec& sea = world.fMap.fTiles[static_cast<std::size_t>(fSea)];
        sea.fTerrain = kTerrainSea;
        sea.fOwner = kOwnerNone;
        sea.fProvince = -1;
        sea.fSpecials[0] = kFish;
        world.fMap.fTiles[static_cast<std::size_t>(fForest)].fSpecials[0] = kTimber;
        Province().fCapitalTile = fTile;
        Province().fForts = 0;
    }
    ProvinceRec& Province() { return world.fMap.fProvinces[kProvince]; }
    TileRec& Here() { return world.fMap.fTiles[static_cast<std::size_t>(fTile)]; }

    // A depot town already on the tile, in the power's list.
    TTown* FoundDepot() {
        Here().fSite = static_cast<TSiteFlags>(Here().fSite | kSiteDepot);
        auto* town = new TTown();
        town->Init("Oldtown", fTile, false, 0);
        power->Towns()->AddTail(town);
        fAdded = town;
        return town;
    }

    // The dialog's window built and set up for the tile.
    TEngineerDialog* Open() {
        auto* window = dynamic_cast<TWindow*>(fTemplates.Build(7200));
        EXPECT_NE(window, nullptr);
        auto* dialog = window ? dynamic_cast<TEngineerDialog*>(window->FindSubView(MakeId("DLOG"))) : nullptr;
        EXPECT_NE(dialog, nullptr);
        if (dialog) dialog->SetUpWith(fTile);
        return dialog;
    }

    // The tags of the dialog's buttons, top to bottom.
    static std::vector<std::string> Buttons(TView* dialog) {
        std::vector<std::pair<std::int32_t, std::string>> found;
        for (TView* view : Subviews(dialog)) {
            const std::int32_t id = view->GetId();
            for (const char* tag : {"fort", "rail", "port", "cncl"})
                if (id == IdOf(tag)) found.emplace_back(view->GetLocation().v, tag);
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> tags;
        for (const auto& [v, tag] : found) tags.push_back(tag);
        return tags;
    }
    // The commodities of the icon bars below the button with the tag, down to the next
    // button.
    static std::vector<std::int16_t> BarsUnder(TView* dialog, const char* tag) {
        TView* button = dialog->FindSubView(IdOf(tag));
        std::vector<std::int16_t> icons;
        if (!button) return icons;
        std::int16_t next = 32767;
        for (TView* view : Subviews(dialog))
            if (dynamic_cast<TUpDownPictureButton*>(view) && view->GetLocation().v > button->GetLocation().v)
                next = std::min<std::int16_t>(next, static_cast<std::int16_t>(view->GetLocation().v));
        for (TView* view : Subviews(dialog))
            if (auto* bar = dynamic_cast<TIconBar*>(view))
                if (bar->GetLocation().v > button->GetLocation().v && bar->GetLocation().v < next)
                    icons.push_back(bar->GetIcon());
        return icons;
    }

    // Takes the depot town out of the power's list again.
    void RemoveDepot() {
        if (!fAdded) return;
        power->Towns()->RemoveAt(power->Towns()->IndexOf(fAdded));
        fAdded->Free();
        fAdded = nullptr;
    }
    ~EngineerDialog() override { RemoveDepot(); }

    TTown* fAdded = nullptr;
    std::int16_t fTile = 0;
    std::int16_t fSea = 0;
    std::int16_t fForest = 0;
};

TEST_F(EngineerDialog, TheTemplateIsAModalWindowWithTheDialogAndItsHeading) {
    auto* window = dynamic_cast<TWindow*>(fTemplates.Build(7200));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetId(), MakeId("WIND"));
    EXPECT_EQ(window->GetLocation(), (Point{62, 37}));
    EXPECT_EQ(window->GetSize(), (Point{328, 426}));
    EXPECT_EQ(CountTemplateViews(window), 3);
    auto* dialog = dynamic_cast<TEngineerDialog*>(window->FindSubView(MakeId("DLOG")));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetPictureId(), 9420);
    EXPECT_NE(dynamic_cast<TStaticText*>(dialog->FindSubView(MakeId("titl"))), nullptr);
    TDialogBehavior* behaviour = window->GetDialogBehavior();
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->fCancelId, kBlankId) << "no cancel button until the dialog is set up";
    window->Free();
}

TEST_F(EngineerDialog, EachTileOffersTheRowsItsSiteAllows) {
    const struct {
        const char* name;
        void (*arrange)(EngineerDialog&);
        std::vector<std::string> buttons;
        std::vector<std::int16_t> depotBars;
        std::vector<std::int16_t> portBars;
    } cases[] = {
        {"an open coast", [](EngineerDialog&) {}, {"fort", "rail", "port", "cncl"}, {kTimber}, {kFish}},
        // The port is compared with what the town on the tile gathers already.
        {"a depot there", [](EngineerDialog& t) { t.FoundDepot(); }, {"fort", "port", "cncl"}, {}, {kFish}},
        {"a port there",
         [](EngineerDialog& t) { t.Here().fSite = static_cast<TSiteFlags>(t.Here().fSite | kSitePort); },
         {"fort", "rail", "cncl"}, {kTimber}, {}},
        {"a coast of hills without sea access", [](EngineerDialog& t) { t.Here().fTerrain = kTerrainHills; },
         {"fort", "rail", "cncl"}, {kTimber}, {}},
        {"a fort at level 3", [](EngineerDialog& t) { t.Province().fForts = 3; }, {"rail", "port", "cncl"},
         {kTimber}, {kFish}},
        {"the fort on another tile", [](EngineerDialog& t) { t.Province().fCapitalTile = t.fForest; },
         {"rail", "port", "cncl"}, {kTimber}, {kFish}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(*this);
        TEngineerDialog* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Buttons(dialog), c.buttons);
        EXPECT_EQ(BarsUnder(dialog, "rail"), c.depotBars);
        EXPECT_EQ(BarsUnder(dialog, "port"), c.portBars);
        // The window ends 32 below the last row, the cancel button's.
        TView* cancel = dialog->FindSubView(MakeId("cncl"));
        EXPECT_EQ(dialog->GetWindow()->GetSize().v, cancel->GetLocation().v + 32);
        dialog->GetWindow()->Free();
        // Back to the open coast for the next case.
        Here().fSite = 0;
        Here().fTerrain = kTerrainOpen;
        Province().fForts = 0;
        Province().fCapitalTile = fTile;
        RemoveDepot();
    }
}

TEST_F(EngineerDialog, TheFortRowNamesTheNextFortAndCancelIsTheWindowsCancel) {
    Province().fForts = 2;
    TEngineerDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> texts;
    for (TView* view : Subviews(dialog))
        if (auto* text = dynamic_cast<TStaticText*>(view)) texts.push_back(text->Text());
    EXPECT_NE(std::find(texts.begin(), texts.end(), GetGameString(7200, 5)), texts.end()) << "entry level + 3";
    auto* heading = dynamic_cast<TStaticText*>(dialog->FindSubView(MakeId("titl")));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->Text(), GetGameString(7200, 6));
    TDialogBehavior* behaviour = dialog->GetWindow()->GetDialogBehavior();
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->fCancelId, MakeId("cncl"));
    dialog->GetWindow()->Free();
}

// Shrunk to its rows, the window ends in its picture's own foot (the lower frame): it was
// cut off under the last row, the frame left open.
TEST_F(EngineerDialog, TheShrunkDialogEndsInItsPicturesFoot) {
    TEngineerDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    TWindow* window = dialog->GetWindow();
    const int height = dialog->GetSize().v;
    ASSERT_LT(height, 426) << "shrunk to its rows";
    window->Open();
    h.headless.drain();
    GWorldPtr picture = NewGWorldFromPicture(9420);
    ASSERT_NE(picture, nullptr);
    const pixel::Surface pixels = WorldPixels(picture);
    Point at{0, 0};
    dialog->LocalToGlobal(at);
    at = Point{at.h + window->GetLocation().h, at.v + window->GetLocation().v};
    // The foot's pixels that no row's view (the cancel button reaches into it) covers.
    const auto covered = [dialog](int x, int y) {
        for (TView* view : Subviews(dialog)) {
            const Point p = view->GetLocation();
            const Point size = view->GetSize();
            if (x >= p.h && x < p.h + size.h && y >= p.v && y < p.v + size.v) return true;
        }
        return false;
    };
    int differing = 0;
    int compared = 0;
    for (int y = 0; y < TEngineerDialog::kFrameFoot; ++y)
        for (int x = 0; x < dialog->GetSize().h; ++x) {
            const int row = height - TEngineerDialog::kFrameFoot + y;
            if (covered(x, row)) continue;
            ++compared;
            differing += Pixel(at.h + x, at.v + row) != pixels.imageRow(426 - TEngineerDialog::kFrameFoot + y)[x];
        }
    EXPECT_GT(compared, 3000);
    DisposeGWorld(picture);
    EXPECT_EQ(differing, 0) << "the picture's foot at the window's foot";
    window->Free();
}

// The goods are worked out on towns of the question's own: the map, the power's towns and
// the town already on the tile (whose totals were last computed on an earlier turn) are
// saved byte for byte as before.
TEST_F(EngineerDialog, ShowingTheDialogLeavesTheSavedGameAsItWas) {
    TTown* existing = FoundDepot();
    existing->SetTotal(kGold, 9); // computed on an earlier turn: the map shows no gold now
    const auto map = SaveRecord(world.fMap);
    const auto country = SaveRecord(*power);
    const auto town = SaveRecord(*existing);
    const std::int32_t towns = power->Towns()->GetCount();

    TEngineerDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->GetWindow()->Free();

    EXPECT_EQ(power->Towns()->GetCount(), towns);
    EXPECT_TRUE(SaveRecord(world.fMap) == map);
    EXPECT_TRUE(SaveRecord(*power) == country);
    EXPECT_TRUE(SaveRecord(*existing) == town);
}

} // namespace
} // namespace transport_test
