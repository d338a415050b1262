// The developer's tables of the minor nations: prices, stocks and cash, trade orders,
// relations (written back only in developer mode), treaties, and the enemy client notice.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../framework/ViewTestSupport.h"
#include "BuiltTemplates.h"
#include "GridHeaderNames.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "framework/NumberText.h"
#include "framework/StaticText.h"
#include "framework/ToggleButton.h"
#include "framework/Window.h"
#include "menus/ReportButtons.h"
#include "screens/ViewMgr.h"
#include "screens/menus/StatusReports.h"
#include "screens/developer/DeveloperTools.h"
#include "screens/developer/DeveloperWidgets.h"
#include "screens/developer/DiplomacyTables.h"
#include "screens/developer/MinorTables.h"
#include "screens/map/GWorldPartView.h"
#include "services/GameObjects.h"
#include "services/Services.h"
#include "services/TurnEngine.h"

namespace minor_tables_test {

namespace {

// Checks the developer's tables in two ways: on bare grids built by hand, and on the real
// templates opened through their buttons. A shared fixture registers two great powers, one minor
// and a diplomacy manager in the game's global slots. Tables read those objects when filled, and
// the tests find cells by row and column tag to compare them with the same objects. Opening a tool
// returns only once its window is dismissed, so those tests first post a task that reads the
// window and dismisses it. Settings changed globally are put back before the next test.
constexpr std::int16_t kMinor = 12; // the one minor that exists; 7 does not

class MinorTablesTest : public ViewFixture {
protected:
    // The manager is registered first, then the countries, and the relation last, since it needs
    // both the manager and the minor in place. Only great powers 0 and 1 are made; later tests
    // rely on 2 and 5 being absent.
    MinorTablesTest() {
        SetGameManager(GameManagerKind::kDiplomacy, fDiplomacy);
        for (std::int16_t id : {0, 1}) {
            auto* power = new TGreatPower();
            power->Init(id, 0);
            power->SetName(id == 0 ? "Westria" : "Ostland");
            SetCountryObject(id, power);
        }
        auto* minor = new TMinor();
        minor->InitMinor(kMinor);
        minor->SetName("Lowmark");
        minor->SetCash(4321);
        minor->SetStock(4, 17);  // iron: "rs4 "
        minor->SetStock(14, 3);  // furniture: "gd1 "
        SetCountryObject(kMinor, minor);
        fDiplomacy->SetRelation(1, kMinor, 30);
    }
    ~MinorTablesTest() override {
        gDeveloperMode = false;
        // The ids are spelled out as int16_t because the braced list must have one element type,
        // and kMinor already is an int16_t. Only these three countries are freed here, so a test
        // that registers another, such as 15 or 20, must free it itself.
        for (std::int16_t id : {std::int16_t{0}, std::int16_t{1}, kMinor}) FreeCountryObject(id);
        ReplaceGameManager(GameManagerKind::kDiplomacy, nullptr);
    }

    // A table with a row per minor 7..22 and a price row, each with every column.
    template <class Table> Table* MakeTable() {
        // The table has no parent view, so the test that asks for it must call Free on it, which
        // takes the rows and cells along.
        auto* table = new Table();
        table->IView(0, nullptr, Point{0, 0}, Point{600, 500});
        auto row = [table](std::int32_t tag) {
            auto* line = new TView();
            line->IView(0, table, Point{0, 0}, Point{600, 20});
            line->SetId(tag);
            auto cell = [line](std::int32_t cellTag) {
                auto* number = new TNumberText();
                // The starting figure -5 marks a cell that Fill has not touched. It stands below
                // the lower limit 0, so it can't be mistaken for a stock, a price or an order.
                number->INumberText(line, Point{0, 0}, Point{30, 18}, -5, 0, 30000);
                number->SetId(cellTag);
            };
            for (std::int16_t c = 0; c < kTableCommodities; ++c) cell(CommodityColumnTag(c));
            for (std::int16_t g = 0; g < kTableGreatPowers; ++g) cell(GreatPowerColumnTag(g));
            // Every row gets a treasury cell, even for tables that have no use for one, so that a
            // test can show such a table leaves it at -5.
            cell(MakeId("trea"));
        };
        row(MakeId("Cost"));
        for (std::int16_t m = kFirstTableMinor; m <= kLastTableMinor; ++m) row(MinorRowTag(m));
        return table;
    }
    // The row must exist, since its result is used unchecked. A column that is missing or is not a
    // number cell gives null.
    static TNumberText* Cell(TView* table, std::int32_t row, std::int32_t column) {
        return dynamic_cast<TNumberText*>(table->FindSubView(row)->FindSubView(column));
    }

    // Made by the member initialiser, so it already exists when the constructor's body registers
    // it. The fixture never deletes it itself; the destructor clears its slot through
    // ReplaceGameManager.
    TDiplomacyMgr* fDiplomacy = new TDiplomacyMgr();
};

// The commodity numbers run through three groups of tags, each counting from 0 again: 0 to 6 are
// "rs", 7 to 12 are "ma" and 13 to 16 are "gd". The checks sit on both ends of each group, where a
// wrong offset would show. Commodity 14, for example, is 14 - 13 = 1, so "gd1 ".
TEST(MinorTableTags, RowsAndColumnsAreNamedAsTheirCodeFindsThem) {
    EXPECT_EQ(MinorRowTag(7), MakeId("m7  "));
    EXPECT_EQ(MinorRowTag(22), MakeId("m22 "));
    EXPECT_EQ(CommodityColumnTag(0), MakeId("rs0 "));
    EXPECT_EQ(CommodityColumnTag(6), MakeId("rs6 "));
    EXPECT_EQ(CommodityColumnTag(7), MakeId("ma0 "));
    EXPECT_EQ(CommodityColumnTag(12), MakeId("ma5 "));
    EXPECT_EQ(CommodityColumnTag(13), MakeId("gd0 "));
    EXPECT_EQ(CommodityColumnTag(16), MakeId("gd3 "));
}

// The row of minor 7 is in the table although no such country is registered, so Fill must pass
// over it rather than read a country that is not there.
TEST_F(MinorTablesTest, TheStockpilesShowCashAndStocksOfTheMinorsThatExist) {
    auto* table = MakeTable<TMinorStockpileDialog>();
    table->Fill();
    EXPECT_EQ(Cell(table, MinorRowTag(kMinor), MakeId("trea"))->GetValue(), 4321);
    EXPECT_EQ(Cell(table, MinorRowTag(kMinor), MakeId("rs4 "))->GetValue(), 17);
    EXPECT_EQ(Cell(table, MinorRowTag(kMinor), MakeId("gd1 "))->GetValue(), 3);
    EXPECT_EQ(Cell(table, MinorRowTag(7), MakeId("trea"))->GetValue(), -5) << "no minor 7: left alone";
    table->Free();
}

TEST_F(MinorTablesTest, TheBidsAreShownNotEditableAndMayReadMinusOne) {
    auto* table = MakeTable<TMinorTradeBidsDialog>();
    table->Fill();
    TNumberText* cell = Cell(table, MinorRowTag(kMinor), MakeId("rs4 "));
    EXPECT_FALSE(cell->IsEnabled());
    // The cells are built with a lower limit of 0, so Fill itself must have lowered it to let an
    // order of -1 be shown.
    EXPECT_EQ(cell->GetMinimum(), -1);
    EXPECT_EQ(cell->GetValue(), Country(kMinor)->GetTradeOrder(4));
    EXPECT_EQ(Cell(table, MinorRowTag(kMinor), MakeId("trea"))->GetValue(), -5) << "no treasury here";
    table->Free();
}

// The edit is made by code, which works on a disabled cell too. Without developer mode it is
// therefore Close that must decline to write the 90 back, not just the cell that refuses typing.
TEST_F(MinorTablesTest, TheRelationsAreWrittenBackOnlyInDeveloperMode) {
    for (const bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        gDeveloperMode = developer;
        // Set again in each pass so that both start from the same relation, whatever the pass
        // before wrote.
        fDiplomacy->SetRelation(1, kMinor, 30);
        const std::int16_t before = fDiplomacy->Relation(1, kMinor);
        auto* table = MakeTable<TMinorRelationshipDialog>();
        table->Fill();
        TNumberText* cell = Cell(table, MinorRowTag(kMinor), GreatPowerColumnTag(1));
        EXPECT_EQ(cell->GetValue(), before);
        EXPECT_EQ(cell->IsEnabled(), developer);
        cell->SetValue(90, 0);
        table->Close();
        table->Free();
        const std::int16_t after = fDiplomacy->Relation(1, kMinor);
        if (developer) {
            // Only a change is asked for, not the exact figure 90.
            EXPECT_NE(after, before);
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

TEST_F(MinorTablesTest, TheTreatiesShowTheStatusAndAreNeverWritten) {
    // Developer mode is the setting in which the relations table does write back, so it is the one
    // in which this table has to prove that it does not.
    gDeveloperMode = true;
    auto* table = MakeTable<TMinorTreatyDialog>();
    table->Fill();
    TNumberText* cell = Cell(table, MinorRowTag(kMinor), GreatPowerColumnTag(0));
    EXPECT_EQ(cell->GetValue(), fDiplomacy->GetStatus(0, kMinor));
    EXPECT_FALSE(cell->IsEnabled());
    const std::int16_t relation = fDiplomacy->Relation(0, kMinor);
    cell->SetValue(1, 0);
    table->Close();
    table->Free();
    EXPECT_EQ(fDiplomacy->Relation(0, kMinor), relation);
}

TEST_F(MinorTablesTest, TheEnemyClientNoticeNamesTheClientAndItsMaster) {
    auto* notice = new TEnemyClientDipDialog();
    notice->IView(0, nullptr, Point{0, 0}, Point{300, 200});
    auto* text = new TStaticText();
    text->IStaticText(notice, Point{0, 0}, Point{300, 40}, 0, 0, -1, 0);
    text->SetId(MakeId("text"));
    // The great power comes first and the client second, while the sentence names them the other
    // way round.
    notice->SetCountries(1, kMinor);
    EXPECT_EQ(text->Text(), "Lowmark is a client state of the Great Power of Ostland.");
    notice->Free();
}

// Great power 1 holds the minor in its empire: it is the other power's client for 0, its own
// client for 1; a power with no client shows its first minor, a power that does not exist
// shows none.
TEST_F(MinorTablesTest, TheClientPanelsFindAClientOfTheirPower) {
    // A second minor is needed so that the client, 15, differs from the first minor, 12. With one
    // minor alone, the fallback and a client really found would give the same answer.
    auto* third = new TMinor();
    third->InitMinor(15);
    SetCountryObject(15, third);
    fDiplomacy->SetStatus(1, 15, kStatusEmpireMember, 0);
    const struct {
        std::int16_t power;
        bool own;
        std::int16_t greatPower, client;
    } cases[] = {
        {1, true, 1, 15},   // its own client
        {0, false, 1, 15},  // the other power's client
        {0, true, 0, kMinor}, // no client: its first minor
        {1, false, 0, kMinor}, // no other power holds one
        {5, true, -1, -1},  // a power that does not exist
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "power " << c.power << (c.own ? " own" : " other"));
        // For power 1 and "other", the only holder of a client is power 1 itself, so the search
        // finds none and falls back to power 0 with minor 12. Power 5 is not registered and gives
        // -1 for both.
        const ClientState state = FindClientState(c.power, c.own);
        EXPECT_EQ(state.greatPower, c.greatPower);
        EXPECT_EQ(state.client, c.client);
    }
    FreeCountryObject(15);
}

// The tools of the minor nations and the client states, opened from the developer window's
// buttons on their own templates: each window comes filled, and goes once dismissed.
class MinorToolWindowsTest : public MinorTablesTest {
protected:
    // The figure of the number cell `column` in the row `row` of the content.
    static std::string CellShown(TView* content, std::int32_t row, std::int32_t column) {
        // A missing row or cell comes back as the words "no cell" instead of a crash, so the
        // failed comparison says what was wrong.
        TView* line = content->FindSubView(row);
        auto* number = line ? dynamic_cast<TNumberText*>(line->FindSubView(column)) : nullptr;
        return number ? std::to_string(number->GetValue()) : std::string("no cell");
    }

    InstalledTemplates fTemplates;
};

TEST_F(MinorToolWindowsTest, EachToolOpensItsWindowFilledAndClosesIt) {
    fDiplomacy->SetStatus(1, kMinor, kStatusEmpireMember, 0);
    // Read after the status is set, so that any effect the status has on the relation is already
    // in the expected figure.
    const std::int16_t relation = fDiplomacy->Relation(1, kMinor);
    ASSERT_NE(relation, fDiplomacy->Relation(0, kMinor)) << "the column read is the one shown";
    const auto text = [](TView* content, std::int32_t tag) {
        auto* view = dynamic_cast<TStaticText*>(content->FindSubView(tag));
        return view ? view->Text() : std::string("no text");
    };
    const struct {
        std::int32_t button;
        std::function<std::string(TView*)> read;
        std::string shown;
    } cases[] = {
        {kMinorStocksButton, [&](TView* c) { return CellShown(c, MinorRowTag(kMinor), MakeId("trea")); }, "4321"},
        {kMinorStocksButton, [&](TView* c) { return CellShown(c, MinorRowTag(kMinor), CommodityColumnTag(14)); }, "3"},
        {kMinorOrdersButton, [&](TView* c) { return CellShown(c, MinorRowTag(kMinor), CommodityColumnTag(4)); },
         std::to_string(Country(kMinor)->GetTradeOrder(4))},
        {kMinorRelationsButton, [&](TView* c) { return CellShown(c, MinorRowTag(kMinor), GreatPowerColumnTag(1)); },
         std::to_string(relation)},
        {kMinorTreatiesButton, [&](TView* c) { return CellShown(c, MinorRowTag(kMinor), GreatPowerColumnTag(1)); },
         std::to_string(static_cast<int>(kStatusEmpireMember))},
        {kClientPanelButton, [&](TView* c) { return text(c, MakeId("cnam")); }, "Lowmark"},
        {kEnemyClientButton, [&](TView* c) { return text(c, MakeId("text")); },
         "Lowmark is a client state of the Great Power of Ostland."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TagLabel(c.button));
        const std::size_t windows = gWindowList.size();
        std::string seen = "not posed";
        // Posted before the tool is opened, because the call below does not return until the
        // window is dismissed. If the task never runs, `seen` still says "not posed" and the
        // comparison fails.
        fHeadless.loop().post([&] {
            TWindow* window = gWindowList.front();
            TView* content = window->FindSubView(MakeId("DLOG"));
            seen = content ? c.read(content) : "no content";
            window->Dismiss(MakeId("okay"), 0);
        });
        EXPECT_TRUE(OpenDeveloperTool(c.button));
        EXPECT_EQ(seen, c.shown);
        EXPECT_EQ(gWindowList.size(), windows);
    }
}

// Records the views that go.
class GoneViews : public TViewLifetimeObserver {
public:
    // Takes the observer's place and remembers the previous one, which the destructor puts back.
    // Nothing is passed on to the previous observer meanwhile. Copying is forbidden because a copy
    // would restore it a second time.
    GoneViews() : fOuter(SetViewLifetimeObserver(this)) {}
    ~GoneViews() override { SetViewLifetimeObserver(fOuter); }
    GoneViews(const GoneViews&) = delete;
    GoneViews& operator=(const GoneViews&) = delete;
    void ViewMade(TView*) override {}
    // The view is on its way out, so the pointer is kept only to be compared and must not be
    // followed later.
    void ViewGone(TView* view) override { gone.push_back(view); }
    bool Gone(const TView* view) const { return std::find(gone.begin(), gone.end(), view) != gone.end(); }
    std::vector<TView*> gone;

private:
    TViewLifetimeObserver* fOuter;
};

// The status report's buttons of relations and treaties pose the developer's grids in a
// window of their own: filled with the names and the figures as they open, and closed and
// freed when "okay" dismisses them.
TEST_F(MinorToolWindowsTest, EachStatusReportGridIsPosedFilledAndFreedWhenDismissed) {
    fDiplomacy->SetStatus(0, 1, kStatusEmpireMember, 0);
    fDiplomacy->SetStatus(1, kMinor, kStatusEmpireMember, 0);
    fDiplomacy->SetRelation(0, 1, 42);
    ASSERT_NE(fDiplomacy->Relation(0, 1), 0) << "a figure the template does not show";
    // This manager lives on the stack, so the previous one must be back in the services before the
    // test ends.
    TViewMgr views;
    IViewMgr* const previousViews = Services().viewMgr;
    Services().viewMgr = &views;
    TWindow* reports = NewReportWindow(Point{0, 0}, {"relG", "relM", "treG", "treM"});
    const auto name = [](TView* content, std::int32_t header, std::int32_t index) {
        // The name tags count up from "nam0" within their header. The first block of minors starts
        // at 7, so minor 12 is looked up at 12 - 7 = 5.
        TView* names = content->FindSubView(header);
        auto* text = names ? dynamic_cast<TStaticText*>(names->FindSubView(MakeId("nam0") + index)) : nullptr;
        return text ? text->Text() : std::string("no name");
    };
    const struct {
        const char* button;
        std::int16_t window;
        std::string figure; // the cell of power 1's row, column 0; or of minor 12, column 1
        std::string names;  // a power's name over the columns, a name down the rows
    } cases[] = {
        {"relG", 1009, std::to_string(fDiplomacy->Relation(0, 1)), "Westria Ostland"},
        {"treG", 1025, std::to_string(static_cast<int>(kStatusEmpireMember)), "Westria Ostland"},
        {"relM", 1012, std::to_string(fDiplomacy->Relation(1, kMinor)), "Ostland Lowmark"},
        {"treM", 1024, std::to_string(static_cast<int>(kStatusEmpireMember)), "Ostland Lowmark"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const bool minor = c.window == 1012 || c.window == 1024;
        const std::size_t windows = gWindowList.size();
        // Made anew for each button, before the window opens, so it sees only the views that go
        // during this press.
        GoneViews gone;
        TWindow* posed = nullptr;
        std::string figure = "not posed";
        std::string names;
        fHeadless.loop().post([&] {
            posed = gWindowList.front();
            TView* content = posed->FindSubView(MakeId("DLOG"));
            if (!content) return;
            figure = minor ? CellShown(content, MinorRowTag(kMinor), GreatPowerColumnTag(1))
                           : CellShown(content, GreatPowerRowTag(1), GreatPowerColumnTag(0));
            names = minor ? name(content, MakeId("row1"), 1) + " " + name(content, MakeId("col1"), kMinor - 7)
                          : name(content, MakeId("hori"), 0) + " " + name(content, MakeId("vert"), 1);
            posed->Dismiss(MakeId("okay"), 0);
        });
        gStatusReportKind = 0;
        PressReportButton(reports, c.button);
        EXPECT_EQ(figure, c.figure);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(gWindowList.size(), windows);
        // `posed` is only compared here, since the window no longer exists. The count of windows
        // above shows that it left the list; this shows that the view itself was destroyed.
        EXPECT_TRUE(posed && gone.Gone(posed)) << "the window is freed";
    }
    gStatusReportKind = 0;
    reports->Free();
    Services().viewMgr = previousViews;
}

// The minor grids head each of their two blocks with the great powers' names ("row1",
// "row2") and the block's minors down its side ("col1" 7..14, "col2" 15..22); a country that
// does not exist keeps the number its template shows.
TEST_F(MinorToolWindowsTest, TheMinorGridsNameThePowersAndTheMinorsOfBothBlocks) {
    // Minor 20 is at 20 - 15 = 5 in the second block, the same place as minor 12 in the first (12
    // - 7 = 5). Their different names show that each block starts from its own minor.
    auto* far = new TMinor();
    far->InitMinor(20);
    far->SetName("Farhold");
    SetCountryObject(20, far);
    ExpectGridHeaderNames(fHeadless, {
        {kMinorRelationsButton, MakeId("row1"), 1, "Ostland"},
        {kMinorRelationsButton, MakeId("row2"), 0, "Westria"},
        {kMinorRelationsButton, MakeId("row2"), 2, "2"},      // no power 2
        {kMinorRelationsButton, MakeId("col1"), 5, "Lowmark"}, // minor 12
        {kMinorRelationsButton, MakeId("col1"), 0, "7"},      // no minor 7
        {kMinorRelationsButton, MakeId("col2"), 5, "Farhold"}, // minor 20
        {kMinorTreatiesButton, MakeId("row1"), 0, "Westria"},
        {kMinorTreatiesButton, MakeId("row2"), 1, "Ostland"},
        {kMinorTreatiesButton, MakeId("col1"), 5, "Lowmark"},
        {kMinorTreatiesButton, MakeId("col2"), 5, "Farhold"},
        {kMinorTreatiesButton, MakeId("col2"), 7, "22"},
    });
    FreeCountryObject(20);
}

// The client-state panel on its template: a row per other great power with its flag's cell
// of the flag strip and its name; the boycott toggles start off.
TEST_F(MinorToolWindowsTest, TheClientPanelShowsEachOtherPowersFlagAndName) {
    // Built straight from the template and never posed, so no task has to dismiss it and the test
    // frees it at the end.
    TView* window = fTemplates.Build(kClientPanelWindow);
    ASSERT_NE(window, nullptr);
    auto* panel = dynamic_cast<TClientDiplomacyDialog*>(window->FindSubView(MakeId("DLOG")));
    ASSERT_NE(panel, nullptr);
    panel->SetCountries(1, kMinor);
    TView* row = panel->FindSubView(GreatPowerRowTag(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(panel->RowPower(0), 0);
    auto* flag = dynamic_cast<TGWorldPartView*>(row->FindSubView(MakeId("flag")));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->GetSource(), (Rect{0, 0, 32, 24})) << "great power 0's cell";
    EXPECT_EQ(dynamic_cast<TStaticText*>(row->FindSubView(MakeId("name")))->Text(), "Westria");
    EXPECT_FALSE(dynamic_cast<TToggleButton*>(row->FindSubView(MakeId("boy ")))->IsShown());
    // The left flag's picture is 8700 plus the great power, here 1, and the right one's is 8760
    // plus the minor, here 12, which makes 8772.
    EXPECT_EQ(dynamic_cast<TPicture*>(panel->FindSubView(MakeId("lfla")))->GetPictureId(), 8701);
    EXPECT_EQ(dynamic_cast<TPicture*>(panel->FindSubView(MakeId("rfla")))->GetPictureId(), 8760 + kMinor);
    window->Free();
}

// Countries without pictures leave the heading's flags as they were: no picture number is made
// from an id outside the pictures' range.
TEST_F(MinorTablesTest, TheHeadingsFlagsStayForCountriesWithoutPictures) {
    auto* panel = new TView();
    panel->IView(0, nullptr, Point{0, 0}, Point{300, 200});
    for (const std::int32_t tag : {MakeId("lfla"), MakeId("rfla")}) {
        auto* picture = new TPicture();
        picture->IView(0, panel, Point{0, 0}, Point{32, 24});
        picture->SetId(tag);
    }
    const auto shown = [panel](std::int32_t tag) {
        return dynamic_cast<TPicture*>(panel->FindSubView(tag))->GetPictureId();
    };
    // The cases share one panel and their order matters, as a rejected id leaves the number from
    // the case before. Power -1 keeps the left at its initial -1 while minor 12 sets the right to
    // 8772. Ids 7 and 23 are just past the ends and change nothing; 6 and 22 are the last valid
    // ones and give 8706 and 8782, which 9 and -300 then leave alone.
    const struct {
        std::int16_t power, client, left, right;
    } cases[] = {{-1, kMinor, -1, 8772}, {7, 23, -1, 8772}, {6, 22, 8706, 8782}, {9, -300, 8706, 8782}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.power << ", " << c.client);
        ShowClientHeading(*panel, c.power, c.client);
        EXPECT_EQ(shown(MakeId("lfla")), c.left);
        EXPECT_EQ(shown(MakeId("rfla")), c.right);
    }
    panel->Free();
}

} // namespace

} // namespace minor_tables_test
