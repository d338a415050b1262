// The person's routes through the menus and the reports (support/routes/MenuRoutes.h), played
// on the program itself on the headless backend: from the title its high-score and scenario
// screens, then a new game whose first map takes the technology screen with a history, the
// status report's tabs and the query window's battle report and cancel; a world named in the
// text query window; and after a land battle the query window's battle report entry, which
// then shows the report.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "framework/Ids.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "services/ScreenNumbers.h"
#include "support/GameSpies.h"
#include "support/Playthrough.h"
#include "support/routes/BattleRoutes.h"
#include "support/routes/MenuRoutes.h"
#include "RoutesProgram.h"

namespace menu_routes_test {

namespace {

// The person recognises a window by the ids of its views, read from the templates: tags with
// blanks in them count, views without an id (a scroll bar, a text built at run time) do not,
// and a window holding three in four of a template's ids, which make at least half of the ids
// of both together, is the template's (a list's lines bring ids of their own).
TEST(WindowCatalogue, RecognisesAWindowByItsViewsIds) {
    TempFolder folder;
    {
        std::ofstream small(folder.File("9001.txt"));
        small << "template 9001 BuildTemplatesGeneral\n"
                 "0 TWindow \"WIND\" 10 10 200 100 1 1 0 window 2 0 0 dialog 1 1 \"    \" \"    \"\n"
                 "1 TView \"DLOG\" 0 0 200 100 0 1 0\n"
                 "2 TPicture \"top \" 0 0 200 100 0 1 0\n"
                 "2 TStaticText \"titl\" 0 0 100 20 0 1 0\n"
                 "2 TView \"    \" 0 0 10 10 0 1 0\n"
                 "2 TPictureButton \"end \" 0 0 20 20 1 1 0\n";
        std::ofstream large(folder.File("9002.txt"));
        large << "template 9002 BuildTemplatesGeneral\n"
                 "0 TWindow \"WIND\" 10 10 300 200 1 1 0 window 2 0 0 dialog 1 1 \"    \" \"    \"\n"
                 "1 TView \"main\" 0 0 300 200 0 1 0\n"
                 "2 TView \"aaaa\" 0 0 10 10 0 1 0\n"
                 "2 TView \"bbbb\" 0 0 10 10 0 1 0\n"
                 "2 TView \"cccc\" 0 0 10 10 0 1 0\n"
                 "2 TView \"dddd\" 0 0 10 10 0 1 0\n"
                 "2 TView \"eeee\" 0 0 10 10 0 1 0\n";
    }
    const TemplateCatalogue catalogue(folder.Path());
    const std::int32_t dlog = MakeId("DLOG");
    const std::int32_t top = MakeId("top ");
    const std::int32_t titl = MakeId("titl");
    const std::int32_t end = MakeId("end ");
    const struct {
        const char* what;
        Point size;
        std::set<std::int32_t> ids;
        std::int16_t expected;
    } cases[] = {
        {"every id, tags with blanks among them", {200, 100}, {dlog, top, titl, end}, 9001},
        {"views without an id beside them", {200, 100}, {dlog, top, titl, end, kBlankId, 0}, 9001},
        {"one id missing of four", {200, 100}, {dlog, titl, end}, 9001},
        {"two views of its own beside six of the template's (three in four)",
         {300, 200},
         {MakeId("main"), MakeId("aaaa"), MakeId("bbbb"), MakeId("cccc"), MakeId("dddd"), MakeId("eeee"), MakeId("scup"),
          MakeId("scdn")},
         9002},
        {"every id and two lines' ids of its own", {200, 100}, {dlog, top, titl, end, MakeId("chec"), MakeId("name")}, 9001},
        {"half the ids", {200, 100}, {dlog, top, MakeId("xxxx"), MakeId("yyyy")}, 0},
        {"a template's ids among many more of the window's own",
         {200, 100},
         {dlog, top, titl, end, MakeId("xxxx"), MakeId("yyyy"), MakeId("zzzz"), MakeId("wwww"), MakeId("vvvv")},
         0},
        {"only views without an id", {200, 100}, {kBlankId, 0}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(catalogue.MatchWindow(c.size, c.ids), c.expected) << c.what;
}

// Two windows of one size sharing every id (a book of units and a book of ships) are told
// apart by the kind of view each id names; the size alone cannot.
TEST(WindowCatalogue, TellsTwoWindowsWithTheSameIdsApartByTheirViewsKinds) {
    TempFolder folder;
    for (const auto& [number, page] : {std::pair{"9101", "TGarrisonView"}, std::pair{"9102", "TNavyRoster"}}) {
        std::ofstream file(folder.File(std::string(number) + ".txt"));
        file << "template " << number << " BuildTemplatesMapAndReports\n"
             << "0 TWindow \"WIND\" 17 51 480 400 1 1 0 window 2 0 0 dialog 1 1 \"    \" \"    \"\n"
             << "1 TBook \"DLOG\" 0 0 480 400 0 1 0\n"
             << "2 " << page << " \"page\" 13 46 458 310 0 1 0\n"
             << "2 TPageCorner \"lcor\" 12 356 41 36 1 1 0\n"
             << "2 TPageCorner \"rcor\" 431 356 41 36 1 1 0\n"
             << "2 TPictureButton \"okay\" 26 11 29 29 1 0 0\n";
    }
    const TemplateCatalogue catalogue(folder.Path());
    const std::set<std::int32_t> ids{MakeId("DLOG"), MakeId("page"), MakeId("lcor"), MakeId("rcor"), MakeId("okay"),
                                     MakeId("chec"), MakeId("name")};
    for (const auto& [page, expected] : {std::pair{"TGarrisonView", 9101}, std::pair{"TNavyRoster", 9102}}) {
        const std::map<std::int32_t, std::string> kinds{{MakeId("DLOG"), "TBook"}, {MakeId("page"), page}, {MakeId("okay"), "TPictureButton"}};
        EXPECT_EQ(catalogue.MatchWindow(Point{480, 400}, ids, kinds), expected) << page;
    }
}

class MenuRoutes : public RoutesProgram {
protected:
    MenuRoutes() { FixTheClock(1000000); }
};

TEST_F(MenuRoutes, ThePersonReachesTheTitlesScreensTheTechnologyBookTheStatusReportAndTheQueryEntries) {
    MenuRouteLog routes;
    PlaythroughLog log;
    bool titleBack = false;
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(3);
        VisitTitleScreens(person, routes);
        titleBack = ScreenPlayer::Screen() == kScreenTitle;
        StartAGameToItsFirstMap(person, choices, log);
        VisitTechnology(person, choices, routes);
        VisitStatusReportTabs(person, choices, routes);
        VisitQueryEntries(person, routes);
    });
    ASSERT_EQ(failure, "") << Seen();

    // The title's screens, each left with a click back to the title.
    EXPECT_TRUE(fPlayer->ScreensSeen().count(kScreenHighScores));
    EXPECT_TRUE(fPlayer->ScreensSeen().count(1503)) << "the scenario screen";
    EXPECT_EQ(routes.backToTitle, 2);
    EXPECT_TRUE(titleBack);

    // The technology book lists the technologies of the world, and a row's button poses
    // the history of that technology under its name.
    EXPECT_TRUE(fPlayer->ScreensSeen().count(kScreenTechnology));
    EXPECT_TRUE(SawWindow(2370)) << "the technology's history";
    EXPECT_GT(routes.techRows, 0);
    ASSERT_FALSE(routes.historyTitle.empty());
    EXPECT_NE(routes.techRowName.find(routes.historyTitle), std::string::npos)
        << "row " << routes.techRowName << ", history " << routes.historyTitle;

    // At the start nothing the world has released is for sale to a power yet.
    EXPECT_EQ(routes.techBought, "");

    // The status report shows the tab clicked.
    EXPECT_TRUE(fPlayer->ScreensSeen().count(kScreenStatusReport));
    EXPECT_EQ(routes.tabsShown, routes.tabsClicked);

    // The query window's battle report on the first turn: a notice that no battle was
    // fought yet; its cancel closes it.
    EXPECT_TRUE(SawWindow(4122)) << "the query window";
    ASSERT_EQ(routes.queryAnswers.size(), 1u);
    EXPECT_EQ(routes.queryAnswers[0].rfind("batt notice", 0), 0u) << routes.queryAnswers[0];
    EXPECT_TRUE(routes.queryCancelled);

    std::printf("[menu routes] rows %d, pages %d, history \"%s\", tabs", routes.techRows, routes.techPagesTurned,
                routes.historyTitle.c_str());
    for (const int tab : routes.tabsShown) std::printf(" %d", tab);
    for (const std::string& answer : routes.queryAnswers) std::printf(", %s", answer.c_str());
    std::printf("; windows%s\n", Seen().c_str());
}

// A Shift-click on the new world's globe asks for the world's name: the world is made anew
// from the name typed over the one offered, and "canc" goes back to the title.
TEST_F(MenuRoutes, AWorldIsMadeFromTheNameTypedInTheTextQueryWindow) {
    MenuRouteLog routes;
    const std::string failure = Play([&](ScreenPlayer& person) {
        NameANewWorld(
            person, [this](plat::VirtualKey key, bool down) { headless.backend().setKeyDown(key, down); }, "Quillmarsh",
            routes);
    });
    ASSERT_EQ(failure, "") << Seen();
    EXPECT_TRUE(SawWindow(954)) << "the text query window";
    EXPECT_FALSE(routes.worldPrompt.empty());
    EXPECT_EQ(routes.worldMade, "Quillmarsh");
    EXPECT_TRUE(routes.titleAfterTheWorld);
    std::printf("[menu routes] world \"%s\" made after the prompt \"%s\"\n", routes.worldMade.c_str(), routes.worldPrompt.c_str());
}

using MenuRoutesAfterABattle = RoutesProgram;

// Each button of the map's tool bar says what a click on it opens, in the info bar while the
// pointer rests on it: the screen it goes to (left again by its "end ") or the window it
// poses (left again by its "cncl"), named in words the player meets there.
TEST_F(MenuRoutes, EachMapToolBarButtonsHoverTextNamesWhatItsClickOpens) {
    struct Button {
        std::int32_t tag;
        const char* words;              // what the hover text names
        std::set<std::int16_t> screens; // the screen the click goes to
        std::int16_t window;            // else the window it poses
    };
    const Button kButtons[] = {
        {MakeId("mmap"), "Technology", {kScreenTechnology}, 0},
        {MakeId("trad"), "Trade screen", {kScreenTrade, kScreenTradeWithOil}, 0},
        {MakeId("dipl"), "Diplomacy screen", {kScreenDiplomacy}, 0},
        {MakeId("city"), "City screen", {kScreenCity}, 0},
        {MakeId("tran"), "Transport screen", {kScreenTransport}, 0},
        {MakeId("Flag"), "Game menu", {}, 4140},
        {MakeId("quer"), "Help", {}, 4122},
    };
    struct Met {
        std::string hover;
        std::int16_t opened = 0;
    };
    std::map<std::int32_t, Met> met;
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(1);
        PlaythroughLog log;
        StartAGameToItsFirstMap(person, choices, log);
        const auto infoBar = [] {
            auto* bar = dynamic_cast<TStaticText*>(ScreenPlayer::Find(MakeId("curs")));
            return bar ? bar->Text() : std::string();
        };
        for (const Button& b : kButtons) {
            TView* button = ScreenPlayer::Find(b.tag, true);
            if (!button) person.Fail("the map's tool bar has no button " + std::to_string(b.tag));
            const Rect at = ScreenPlayer::CanvasRect(button);
            person.MoveTo(Point{(at.left + at.right) / 2, (at.top + at.bottom) / 2});
            person.WaitUntil("the info bar's help over the button", [&] { return infoBar() == button->GetHelpText(); }, 400);
            Met& seen = met[b.tag];
            seen.hover = infoBar();
            person.ClickView(b.tag);
            if (b.window == 0) {
                Await(person, "a screen", [] { return ScreenPlayer::Find(MakeId("end "), true) && !PosedWindow(); });
                seen.opened = ScreenPlayer::Screen();
                LeaveToMap(person);
                continue;
            }
            person.WaitUntil("a window", [] { return PosedWindow() != nullptr; });
            for (const SeenWindow& window : person.Windows())
                if (window.modal) seen.opened = window.templateNumber;
            person.ClickView(MakeId("cncl"));
            Await(person, "the map", MapWaits);
        }
    });
    ASSERT_EQ(failure, "") << Seen();
    for (const Button& b : kButtons) {
        const Met& seen = met[b.tag];
        SCOPED_TRACE("hover \"" + seen.hover + "\"");
        EXPECT_NE(seen.hover.find(b.words), std::string::npos);
        if (b.window == 0) EXPECT_EQ(b.screens.count(seen.opened), 1u) << "opened " << seen.opened;
        else EXPECT_EQ(seen.opened, b.window);
    }
}

// After a land battle the query window's battle report entry shows the battle's report.
TEST_F(MenuRoutesAfterABattle, TheQueryWindowsBattleEntryShowsTheBattlesReport) {
    MenuRouteLog routes;
    PlaythroughLog log;
    BattleLog battle;
    const std::string failure = Play([&](ScreenPlayer& person) {
        // The seed gives a great power with a neighbour to march on (as the battle's route).
        PlayChoices choices(2);
        MarchLog march;
        AttackANeighbourOnTheSecondTurn(person, choices, log, march);
        if (!FightTheLandBattle(person, choices, battle, log)) person.Fail("the game ended after the battle");
        VisitQueryEntries(person, routes);
    });
    ASSERT_EQ(failure, "") << Seen();
    ASSERT_TRUE(battle.fought);
    ASSERT_EQ(routes.queryAnswers.size(), 1u);
    std::printf("[menu routes] after the battle: %s\n", routes.queryAnswers[0].c_str());
    EXPECT_EQ(routes.queryAnswers[0], "batt screen " + std::to_string(kScreenBattleReport));
}

} // namespace

} // namespace menu_routes_test
