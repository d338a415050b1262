// The person's routes through the menus and the reports (support/routes/MenuRoutes.h), played
// on the program itself on the headless backend: from the title its high-score and scenario
// screens, then a new game whose first map takes the technology screen with a history, the
// status report's tabs and the query window's battle report and cancel.

#include <gtest/gtest.h>

#include <string>

#include "services/ScreenNumbers.h"
#include "support/Playthrough.h"
#include "support/routes/MenuRoutes.h"
#include "RoutesProgram.h"

namespace {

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
        StartNewGame(person, choices, log);
        if (!PlayOnToTheMap(person, choices, log)) person.Fail("the game ended before its first map");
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

} // namespace
