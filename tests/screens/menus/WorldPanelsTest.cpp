// The world's exports (7013) and one great power's panel (7014), opened by the managers as
// the world reports open them, on the built templates.

#include "screens/menus/WorldPanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../../support/PhaseHarness.h"
#include "../BuiltTemplates.h"
#include "ReportButtons.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "economy/TradeMgr.h"
#include "engine/SimMgr.h"
#include "framework/StaticText.h"
#include "framework/ViewFactory.h"
#include "framework/Window.h"
#include "screens/MacViewMgr.h"
#include "screens/menus/StatusReports.h"
#include "services/GameObjects.h"
#include "services/Text.h"

namespace world_panels_test {

namespace {

// A computer great power whose trade orders come from a table.
class TOrdersPower : public TGreatPower {
public:
    // A commodity that is not in the table reads as an order of 0, so a test lists just the orders
    // it cares about.
    std::int16_t GetTradeOrder(std::int16_t commodity) override {
        const auto found = orders.find(commodity);
        return found == orders.end() ? std::int16_t{0} : found->second;
    }
    std::map<std::int16_t, std::int16_t> orders;
};

// Runs on six great powers in the seven slots, with slot 4 left empty for a power that is gone.
// The global factory, Mac view manager and trade manager are swapped for the fixture's own, so a
// test can open panels through fMac as the game does.
class WorldPanels : public ::testing::Test {
protected:
    // The members are built before this body runs, so the addresses of fTemplates and fMac handed
    // to the globals are already valid here.
    WorldPanels() {
        fPreviousFactory = gViewFactory;
        gViewFactory = &fTemplates.Factory();
        fPreviousMac = gMacViewMgr;
        gMacViewMgr = &fMac;
        SetGameManager(GameManagerKind::kTrade, fMarket);
        for (std::int16_t p = 0; p < 7; ++p) {
            if (p == 4) continue; // gone
            auto* power = new TOrdersPower();
            power->Init(p, 0);
            power->SetName(std::string("P").append(std::to_string(p)));
            // The figures follow from the power's number so that no two powers look alike: power 3
            // gets 4000 in cash, a transport capacity of 13 and 9 arms. A panel that read the
            // wrong power would then show wrong numbers.
            power->SetCash(1000 * (p + 1));
            power->SetTransportCapacity(static_cast<std::int16_t>(10 + p));
            power->SetStock(kArms, static_cast<std::int16_t>(3 * p));
            SetCountryObject(p, power);
            fPowers[static_cast<std::size_t>(p)] = power;
        }
    }
    // This body runs before the members are destroyed, so the windows go while the templates and
    // fMac still exist. The loop takes the front window again each time instead of walking the
    // list, because freeing a window changes the list; it ends only if Free takes the window out.
    ~WorldPanels() override {
        while (!gWindowList.empty()) gWindowList.front()->Free();
        // A panel opened through a report button was freed with the windows above. Clearing the
        // pointer and the kind keeps the next test from starting with a dead window.
        gStatusReportWindow = nullptr;
        gStatusReportKind = 0;
        ReplaceGameManager(GameManagerKind::kTrade, nullptr);
        for (int p = 0; p < 7; ++p) FreeCountryObject(p);
        gMacViewMgr = fPreviousMac;
        gViewFactory = fPreviousFactory;
    }

    // The views of the window's content: "h,v text" for a text, "h,v #picture" for a
    // picture, top to bottom and left to right.
    static std::vector<std::string> Contents(TWindow* window, bool picturesToo = true) {
        // The position stays beside the text until after the sort, because sorting finished lines
        // as strings would put "100,30" before "20,70" by its characters.
        std::vector<std::pair<Point, std::string>> views;
        // A null window or one without a "DLOG" view gives an empty list, so a failed opening
        // shows up as a mismatch in the comparison.
        TView* content = window ? window->FindSubView(MakeId("DLOG")) : nullptr;
        if (!content) return {};
        for (TView* sub : Subviews(content)) {
            std::string what;
            if (auto* text = dynamic_cast<TStaticText*>(sub)) {
                text->GetText(what);
            } else if (auto* picture = dynamic_cast<TPicture*>(sub); picture && picturesToo) {
                // Hidden pictures are left out, but a text is listed whether it is shown or not.
                if (!picture->IsShown()) continue;
                what = std::string("#").append(std::to_string(picture->GetPictureId()));
            } else {
                continue;
            }
            views.emplace_back(sub->GetLocation(), what);
        }
        // Height decides first and the horizontal place breaks ties: (80,70) comes before
        // (120,70), and both before (20,110). Two views at the very same point may come out in
        // either order.
        std::sort(views.begin(), views.end(), [](const auto& a, const auto& b) {
            return a.first.v != b.first.v ? a.first.v < b.first.v : a.first.h < b.first.h;
        });
        std::vector<std::string> lines;
        for (const auto& [at, what] : views) lines.push_back(std::to_string(at.h) + "," + std::to_string(at.v) + " " + what);
        return lines;
    }

    // Declared first, so it is set up before the templates and managers below and destroyed after
    // them.
    PhaseHarness h;
    BuiltTemplates fTemplates;
    TMacViewMgr fMac;
    TTradeMgr* fMarket = new TTradeMgr();
    // Entry 4 stays null, so a test must not go through it.
    std::array<TOrdersPower*, 7> fPowers{};
    TViewFactory* fPreviousFactory = nullptr;
    TMacViewMgr* fPreviousMac = nullptr;
};

TEST_F(WorldPanels, TheExportsShowWhatEachPowerSoldInTheLastTradeLineByLine) {
    // This turn's offers are no exports: only what was sold.
    fPowers[1]->orders = {{kArms, 2}};
    fMarket->TallyGreatPowerOffers();
    fPowers[0]->AddTradeNotice(kTradeNoticeSold, 8, 2, kArms, 900);
    fPowers[0]->AddTradeNotice(kTradeNoticeSold, 2, 5, kCotton, 100);
    fPowers[2]->AddTradeNotice(kTradeNoticeBought, 0, 5, kCotton, 100); // a purchase is no export
    fPowers[0]->AddTradeNotice(kTradeNoticeSold, 3, 1, kCoal, 100);
    fPowers[6]->AddTradeNotice(kTradeNoticeSold, 10, 4, kClothing, 900);
    fPowers[3]->AddTradeNotice(kTradeNoticeBought, 9, 3, kWool, 100); // minor 9's sale
    // Must follow the notices, since the figures are gathered from them, and precede the opening
    // of the panel that shows them.
    fMarket->RebuildExportFigures();

    TWindow* window = fMac.OpenExportsPanel(Point{30, 40});
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsOpened());
    EXPECT_TRUE(window->HasCloseBox()) << "the player closes it";
    EXPECT_EQ(window->GetLocation(), (Point{30, 40}));
    // Rows start at 70 and lie 40 apart, counted over the powers that exist: P5 is the fifth of
    // them and lands on 70 + 4 * 40 = 230. Pictures in a row start at 80 and also step by 40.
    const std::vector<std::string> expected = {
        "100,30 World Exports",
        "20,70 P0: ", "80,70 #700", "120,70 #703", "160,70 #716",
        "20,110 P1: ",
        "20,150 P2: ",
        "20,190 P3: ",
        "20,230 P5: ", // P4 is gone: no gap
        "20,270 P6: ", "80,270 #713",
    };
    EXPECT_EQ(Contents(window), expected);
    EXPECT_EQ(TWorldExportsPicture::ExportsOf(7), std::vector<std::int16_t>{}) << "a minor that sold nothing";
    // Minor 9 has no notice of its own here. Its export is known from power 3's purchase, which
    // names 9 as the other party.
    EXPECT_EQ(TWorldExportsPicture::ExportsOf(9), std::vector<std::int16_t>{kWool});
}

TEST_F(WorldPanels, TheCountryPanelShowsOnePowersFiguresOrNothingForNoPower) {
    struct Case {
        std::int16_t power;
        std::vector<std::string> texts; // name, treasury, rail, arms, merchant marine
        std::int16_t arms;              // 0: hidden
    };
    // For power 1 the fixture gives 1000 * 2 in cash, 10 + 1 in transport and 3 * 1 arms, and the
    // picture is 9500 + 1. The last three cases have no great power behind them: an empty slot, a
    // number past the great powers and a negative one.
    const Case cases[] = {
        {1, {"P1", FormatMoney(2000), "11", "3", "0"}, 9501},
        {6, {"P6", FormatMoney(7000), "16", "18", "0"}, 9506},
        {4, {"", "", "", "", ""}, 0}, // gone
        {7, {"", "", "", "", ""}, 0},
        {-1, {"", "", "", "", ""}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        TWindow* window = fMac.OpenCountryPanel(c.power, Point{5, 6});
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetLocation(), (Point{5, 6}));
        EXPECT_TRUE(window->HasCloseBox()) << "the player closes it";
        std::vector<std::string> texts;
        for (const char* tag : {"name", "cash", "rail", "guns", "ship"}) {
            std::string text;
            std::uint32_t id = 0;
            TagFromText(tag, id);
            // A view that is not found still adds an empty string, so the list keeps its five
            // entries in tag order. Powers 1 and 6 expect text in all five and so catch a missing
            // view.
            if (auto* view = dynamic_cast<TStaticText*>(window->FindSubView(static_cast<std::int32_t>(id))))
                view->GetText(text);
            texts.push_back(text);
        }
        EXPECT_EQ(texts, c.texts);
        auto* arms = dynamic_cast<TPicture*>(window->FindSubView(MakeId("arms")));
        ASSERT_NE(arms, nullptr);
        EXPECT_EQ(arms->IsShown(), c.arms != 0);
        if (c.arms != 0) {
            EXPECT_EQ(arms->GetPictureId(), c.arms);
        }
        window->CloseAndFree();
    }
}

TEST_F(WorldPanels, TheReportButtonsOpenThePanelsBesideTheirWindowAndTakeThemAwayAgain) {
    h.Sim().fLocalPower = 3;
    TWindow* reports = NewReportWindow(Point{60, 70}, {"Book", "Expo", "Arms"});
    // Both lambdas look at the state at the moment they are called, so they can be reused after
    // each change of panel.
    const auto press = [&](const char* tag) { PressReportButton(reports, tag); };
    const auto open = [] { return std::count_if(gWindowList.begin(), gWindowList.end(), [](TWindow* w) { return w->IsOpened(); }); };

    press("Book");
    ASSERT_NE(gStatusReportWindow, nullptr);
    EXPECT_EQ(gStatusReportWindow->GetLocation(), (Point{60, 70}));
    std::string name;
    dynamic_cast<TStaticText*>(gStatusReportWindow->FindSubView(MakeId("name")))->GetText(name);
    EXPECT_EQ(name, "P3") << "the local great power";
    EXPECT_EQ(gStatusReportKind, 5);
    // Taken while one panel is open. The later presses that replace the panel must come back to
    // this same number, or an old one was left behind.
    const auto windows = gWindowList.size();

    press("Book"); // closes the panel and opens it again
    ASSERT_NE(gStatusReportWindow, nullptr);
    EXPECT_EQ(gWindowList.size(), windows) << "the old panel went";
    press("Expo");
    ASSERT_NE(gStatusReportWindow, nullptr);
    EXPECT_NE(gStatusReportWindow->FindSubView(MakeId("DLOG")), nullptr);
    // Pictures are turned off here, which leaves the texts; the title stands highest, at 30, and
    // so comes first.
    EXPECT_EQ(Contents(gStatusReportWindow, false).front(), "100,30 World Exports");
    EXPECT_EQ(gWindowList.size(), windows);
    EXPECT_EQ(gStatusReportKind, 10);

    // This press leaves no panel behind. The count of opened windows is 0 although the report
    // window still exists, because that window was created without being opened.
    press("Arms");
    EXPECT_EQ(gStatusReportWindow, nullptr);
    EXPECT_EQ(open(), 0);
    reports->Free();
}

} // namespace

} // namespace world_panels_test
