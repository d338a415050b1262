// The developer's diplomacy tables: the great powers' relations (lower triangle, written
// back only in developer mode), their treaties (never written), and the client-state
// panel, whose closing changes only the rows the player changed.

#include <gtest/gtest.h>

#include <functional>

#include "../framework/ViewTestSupport.h"
#include "BuiltTemplates.h"
#include "GridHeaderNames.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "framework/NumberText.h"
#include "framework/StaticText.h"
#include "framework/ToggleButton.h"
#include "framework/Window.h"
#include "gfx/ResourceMgr.h"
#include "host/TemplateViews.h"
#include "screens/developer/DeveloperTools.h"
#include "screens/developer/DiplomacyTables.h"
#include "services/GameObjects.h"
#include "services/TurnEngine.h"

namespace developer_tables_test {

namespace {

// Checks what the developer's diplomacy tables show and what closing them changes in the game. The
// fixture registers a diplomacy manager and great powers 0 to 3, gives each ordered pair of them a
// relation, and can build a bare 7 by 7 grid whose cells are found by row tag, then column tag.
// Tests fill a grid or panel, alter its cells or toggles, close it and read the manager or the
// client country again. A later fixture opens the same tables from the developer window's buttons,
// where a posted callback must dismiss the window before the call returns. Developer mode, the
// countries and the manager are global, so the fixture's destructor resets them.
constexpr std::int16_t kPowers = 4; // great powers 0..3 exist, 4..6 do not

class DeveloperTablesTest : public ViewFixture {
protected:
    DeveloperTablesTest() {
        SetGameManager(GameManagerKind::kDiplomacy, fDiplomacy);
        for (std::int16_t id = 0; id < kPowers; ++id) {
            auto* power = new TGreatPower();
            power->Init(id, 0);
            SetCountryObject(id, power);
        }
        // The number given is different for each ordered pair, 13 for (1, 3) and 31 for (3, 1), so
        // a cell filled from the wrong pair tends to show. Tests compare with what Relation
        // returns, not with these numbers.
        for (std::int16_t a = 0; a < kPowers; ++a)
            for (std::int16_t b = 0; b < kPowers; ++b)
                if (a != b) fDiplomacy->SetRelation(a, b, static_cast<std::int16_t>(10 * a + b));
    }
    ~DeveloperTablesTest() override {
        // Some tests switch developer mode on; left on, it would make the cells editable in tests
        // that expect them not to be.
        gDeveloperMode = false;
        for (std::int16_t id = 0; id < kPowers; ++id) FreeCountryObject(id);
        ReplaceGameManager(GameManagerKind::kDiplomacy, nullptr);
    }

    // A grid of 7 rows of 7 number cells.
    template <class Grid> Grid* MakeGrid() {
        // Rows and columns are made for all seven powers although four exist, so rows 4 to 6 show
        // what Fill does for an absent power.
        auto* grid = new Grid();
        grid->IView(0, nullptr, Point{0, 0}, Point{400, 300});
        for (std::int16_t r = 0; r < kTableGreatPowers; ++r) {
            auto* row = new TView();
            row->IView(0, grid, Point{0, 20 * r}, Point{400, 20});
            row->SetId(GreatPowerRowTag(r));
            for (std::int16_t c = 0; c < kTableGreatPowers; ++c) {
                auto* cell = new TNumberText();
                // Each cell starts at -1, which is how a test recognises a cell that Fill did not
                // touch.
                cell->INumberText(row, Point{40 * c, 0}, Point{36, 18}, -1, -30000, 30000);
                cell->SetId(GreatPowerColumnTag(c));
            }
        }
        return grid;
    }
    static TNumberText* Cell(TView* grid, std::int16_t r, std::int16_t c) {
        // Column tags repeat in every row, so the row has to be found first. The row is
        // dereferenced unchecked: r must be a row of the grid.
        return dynamic_cast<TNumberText*>(grid->FindSubView(GreatPowerRowTag(r))->FindSubView(GreatPowerColumnTag(c)));
    }

    TDiplomacyMgr* fDiplomacy = new TDiplomacyMgr();
};

TEST_F(DeveloperTablesTest, TheRelationsGridShowsTheLowerTriangleAndLeavesAbsentPowersAlone) {
    auto* grid = MakeGrid<TRelationshipDialog>();
    grid->Fill();
    // The row is the higher power and the column the lower one: row 2, column 0 shows the relation
    // of 0 towards 2.
    EXPECT_EQ(Cell(grid, 2, 0)->GetValue(), fDiplomacy->Relation(0, 2));
    EXPECT_EQ(Cell(grid, 3, 1)->GetValue(), fDiplomacy->Relation(1, 3));
    EXPECT_FALSE(Cell(grid, 2, 0)->IsEnabled()) << "not editable outside developer mode";
    EXPECT_FALSE(Cell(grid, 0, 2)->IsShown()) << "the upper triangle is hidden";
    EXPECT_FALSE(Cell(grid, 1, 1)->IsShown());
    EXPECT_TRUE(Cell(grid, 5, 0)->IsShown()) << "an absent power's row is left as it was";
    EXPECT_EQ(Cell(grid, 5, 0)->GetValue(), -1);
    grid->Free();
}

TEST_F(DeveloperTablesTest, TheRelationsAreWrittenBackOnlyInDeveloperModeAndOnlyBelowTheDiagonal) {
    for (const bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        gDeveloperMode = developer;
        // Both passes start from the same relation, so the second does not depend on what the
        // first left.
        fDiplomacy->SetRelation(0, 2, 40);
        // Read back instead of assuming 40, since the manager decides what it stores.
        const std::int16_t before = fDiplomacy->Relation(0, 2);
        auto* grid = MakeGrid<TRelationshipDialog>();
        grid->Fill();
        EXPECT_EQ(Cell(grid, 2, 0)->IsEnabled(), developer);
        // Setting the value in code works on a disabled cell too, so the pass without developer
        // mode really tests that Close ignores a changed number.
        Cell(grid, 2, 0)->SetValue(77, 0);
        Cell(grid, 0, 2)->SetValue(88, 0); // hidden: never read
        // Close is the step that writes back; Free merely disposes of the grid, so the order
        // matters.
        grid->Close();
        grid->Free();
        const std::int16_t after = fDiplomacy->Relation(0, 2);
        if (developer) {
            // The close handed 77 to SetRelation (0, 2): doing so again changes nothing.
            EXPECT_NE(after, before);
            fDiplomacy->SetRelation(0, 2, 77);
            EXPECT_EQ(fDiplomacy->Relation(0, 2), after);
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

TEST_F(DeveloperTablesTest, TheTreatyGridShowsTheStatusAndNeverWrites) {
    // Developer mode is the harder case here: it makes the relations grid editable, but must not
    // do so for the treaties.
    gDeveloperMode = true;
    auto* grid = MakeGrid<TGPTreatyDialog>();
    grid->Fill();
    EXPECT_EQ(Cell(grid, 3, 0)->GetValue(), fDiplomacy->GetStatus(0, 3));
    EXPECT_FALSE(Cell(grid, 3, 0)->IsEnabled());
    Cell(grid, 3, 0)->SetValue(99, 0);
    // Status and relation are both recorded, so a close that wrote the 99 to either of them would
    // be noticed.
    const std::int16_t status = fDiplomacy->GetStatus(0, 3);
    const std::int16_t relation = fDiplomacy->Relation(0, 3);
    grid->Close();
    grid->Free();
    EXPECT_EQ(fDiplomacy->GetStatus(0, 3), status);
    EXPECT_EQ(fDiplomacy->Relation(0, 3), relation);
}

// The client-state panel of great power 0 over client 2 (itself a great power here).
class ClientPanelTest : public DeveloperTablesTest {
protected:
    ClientPanelTest() {
        // In an open window: a toggle is on while it is visible.
        TWindow* window = MakeWindow(Point{0, 0}, Point{300, 200});
        window->Open();
        fPanel = new TClientDiplomacyDialog();
        fPanel->IView(0, window, Point{0, 0}, Point{300, 200});
        // Each row carries the tags the panel looks for: the row's own tag, a "name" text and a
        // "boy " toggle.
        for (std::int16_t i = 0; i < TClientDiplomacyDialog::kRows; ++i) {
            auto* row = new TView();
            row->IView(0, fPanel, Point{0, 30 * i}, Point{300, 30});
            row->SetId(GreatPowerRowTag(i));
            auto* name = new TStaticText();
            name->IStaticText(row, Point{40, 0}, Point{120, 20}, 0, 0, -1, 0);
            name->SetId(MakeId("name"));
            auto* toggle = new TToggleButton();
            toggle->IView(0, row, Point{200, 0}, Point{20, 20});
            toggle->SetId(MakeId("boy "));
            // Hidden means off, so a toggle that reads as on after SetCountries was switched on by
            // the panel.
            toggle->SetShown(false, false);
        }
    }
    TToggleButton* Toggle(std::int16_t row) {
        return dynamic_cast<TToggleButton*>(fPanel->FindSubView(GreatPowerRowTag(row))->FindSubView(MakeId("boy ")));
    }
    TCountry& Client() { return *Country(2); }

    TClientDiplomacyDialog* fPanel = nullptr;
};

TEST_F(ClientPanelTest, ARowLeftAloneKeepsItsPolicyAndOnlyChangedTogglesAreWritten) {
    // 150 would be lost if Close wrote a policy for every row: the toggle is off, and off would be
    // written as the open policy.
    Client().SetTradePolicyOf(1, 150);       // a favour: not a boycott, not the open policy
    Client().SetTradePolicyOf(3, kBoycott);
    fPanel->SetCountries(0, 2);
    // Rows show the great powers other than 0: 1, 2 (the client: hidden), 3, 4, 5, 6.
    EXPECT_EQ(fPanel->RowPower(0), 1);
    EXPECT_FALSE(fPanel->FindSubView(GreatPowerRowTag(1))->IsShown()) << "the client's own row";
    EXPECT_FALSE(Toggle(0)->IsOn());
    // Row 2 is power 3, because power 0 has no row and the rows count from power 1.
    EXPECT_TRUE(Toggle(2)->IsOn()) << "power 3 is boycotted";

    fPanel->Close();
    EXPECT_EQ(Client().TradePolicyTo(1), 150) << "left alone, kept";
    EXPECT_EQ(Client().TradePolicyTo(3), kBoycott);
}

TEST_F(ClientPanelTest, ATogglesChangeBecomesABoycottOrTheOpenPolicy) {
    Client().SetTradePolicyOf(1, 150);
    Client().SetTradePolicyOf(3, kBoycott);
    fPanel->SetCountries(0, 2);
    Toggle(0)->SetOn(true, false);  // power 1: boycotted now
    Toggle(2)->SetOn(false, false); // power 3: no longer
    // Close compares each toggle with its state when the panel was filled. Power 1 went from off
    // to on and gets the boycott in place of 150; power 3 went from on to off and gets the open
    // policy.
    fPanel->Close();
    EXPECT_EQ(Client().TradePolicyTo(1), kBoycott);
    EXPECT_EQ(Client().TradePolicyTo(3), TClientDiplomacyDialog::kOpenPolicy);
}

} // namespace

namespace {

// The tables' windows opened from the developer window's buttons.
class DeveloperTableWindowsTest : public DeveloperTablesTest {
protected:
    InstalledTemplates fTemplates;
};

TEST_F(DeveloperTableWindowsTest, EachTableOpensFilledAndItsCloseWritesWhatItWrites) {
    gDeveloperMode = true;
    // Read before any window opens, so that it can prove at the end that the treaties' close
    // changed nothing.
    const std::int16_t treaty = fDiplomacy->GetStatus(1, 3);
    const struct {
        std::int32_t button;
        std::int16_t shown;
    } cases[] = {
        {kRelationsButton, fDiplomacy->Relation(1, 3)},
        {kTreatiesButton, treaty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The number of open windows must be the same afterwards, which shows that the tool's
        // window has gone again.
        const std::size_t windows = gWindowList.size();
        std::int32_t seen = -1;
        fHeadless.loop().post([&] {
            TWindow* window = gWindowList.front();
            // The grid is the view tagged "DLOG" inside the window; row 3, column 1 is the pair
            // (1, 3) that the cases expect.
            TNumberText* cell = Cell(window->FindSubView(MakeId("DLOG")), 3, 1);
            seen = cell->GetValue();
            // The same 66 is typed into both tables. The relations' close has to store it, the
            // treaties' close has to drop it.
            cell->SetValue(66, 0);
            window->Dismiss(MakeId("okay"), 0);
        });
        EXPECT_TRUE(OpenDeveloperTool(c.button));
        EXPECT_EQ(seen, c.shown);
        EXPECT_EQ(gWindowList.size(), windows);
    }
    const std::int16_t written = fDiplomacy->Relation(1, 3);
    // Storing 66 a second time must change nothing. This holds even if the manager adjusts the
    // number, so the test need not know the stored value.
    fDiplomacy->SetRelation(1, 3, 66);
    EXPECT_EQ(fDiplomacy->Relation(1, 3), written) << "the relations' close wrote the cell";
    EXPECT_EQ(fDiplomacy->GetStatus(1, 3), treaty) << "the treaties' close wrote nothing";
}

// The great-power grids name the powers over their columns ("hori") and down their rows
// ("vert"); a power that does not exist keeps the number its template shows.
TEST_F(DeveloperTableWindowsTest, TheGridsNameThePowersOverTheColumnsAndDownTheRows) {
    const char* names[kPowers] = {"Westria", "Ostland", "Nordmark", "Sudreich"};
    // The names are given before the windows open, since the headers take them when the table is
    // set up.
    for (std::int16_t id = 0; id < kPowers; ++id) Country(id)->SetName(names[id]);
    // Each case opens its own window. Indexes 5 and 6 lie beyond the four existing powers, so
    // their headers still read "5" and "6".
    ExpectGridHeaderNames(fHeadless, {
        {kRelationsButton, MakeId("hori"), 0, "Westria"},  {kRelationsButton, MakeId("hori"), 3, "Sudreich"},
        {kRelationsButton, MakeId("vert"), 2, "Nordmark"}, {kRelationsButton, MakeId("vert"), 5, "5"},
        {kTreatiesButton, MakeId("hori"), 1, "Ostland"},   {kTreatiesButton, MakeId("vert"), 3, "Sudreich"},
        {kTreatiesButton, MakeId("hori"), 6, "6"},
    });
}

// Each table's window is opaque: drawn over an empty canvas, the space below its last row
// shows the window's own background, not the canvas.
TEST_F(DeveloperTableWindowsTest, EachGridDrawsItsOwnBackground) {
    TResourceMgr pictures;
    // Checked before the global is replaced: a failed assertion leaves the test at once and would
    // otherwise leave gResourceMgr pointing at a dead local.
    ASSERT_NE(pictures.OpenPictureLibrary(std::string(KV_GAME_DIR) + "/pictures.kpk"), nullptr) << pictures.LastError();
    TResourceMgr* const previous = gResourceMgr;
    gResourceMgr = &pictures;
    for (const std::int32_t button : {kRelationsButton, kTreatiesButton, kMinorRelationsButton, kMinorTreatiesButton,
                                      kSetupButton, kAutoPlayButton, kMinorStocksButton, kMinorOrdersButton}) {
        SCOPED_TRACE(TagLabel(button));
        // White again, so what the window before left there does not count.
        for (int y = 0; y < plat::kCanvasHeight; ++y)
            for (int x = 0; x < plat::kCanvasWidth; ++x) fCanvas.surface().setPixel(x, y, 0);
        std::uint8_t shown = 0;
        bool probed = false;
        fHeadless.backend().setPlayer([&] {
            // The player can be called before the window is up and again after it was dismissed;
            // the flag and the empty check limit it to one probe.
            if (probed || gWindowList.empty()) return;
            TWindow* window = gWindowList.front();
            const Point at = window->GetLocation();
            // Left of "Done", below the last row.
            shown = Pixel(at.h + 200, at.v + window->GetSize().v - 23);
            probed = true;
            window->Dismiss(MakeId("okay"), 0);
        });
        EXPECT_TRUE(OpenDeveloperTool(button));
        // The player refers to locals of this pass, so it is taken out before they go.
        fHeadless.backend().setPlayer({});
        // Tells a window that was never probed from one that was probed and found white, as both
        // leave shown at 0.
        EXPECT_TRUE(probed);
        EXPECT_NE(shown, 0) << "the canvas's white shows through";
    }
    gResourceMgr = previous;
}

} // namespace

} // namespace developer_tables_test
