#pragma once
// Routes of the automated person through the menus and the reports: the technology screen
// (the map's "mmap") with a technology's history, the status report's tabs, the query
// window's remaining entries (the advice for the screen, the battle report, cancel), and from
// the title the high-score and scenario screens.
//
// The Visit* routes of the game start and end on the map waiting for orders; the title's
// route starts and ends on the title.
//
// Out of reach: the world reports' windows (the relations and treaties grids 1009, 1012,
// 1024, 1025, the world's exports 7013 and one great power at a glance 7014) open only from
// the report buttons "relG", "relM", "treM", "treG", "Expo" and "Book", which no shipped
// screen or window carries.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/Playthrough.h"
#include "support/ScreenPlayer.h"

// What the routes did and saw, for the test and the run's report.
struct MenuRouteLog {
    // The technology screen: the rows the page showed, the pages turned, the caption of the
    // technology whose button was clicked, and the history window's title.
    int techRows = 0;
    int techPagesTurned = 0;
    std::string techRowName;
    std::string historyTitle;
    // The technology bought with its row's purchase button, and the button's label after
    // the click (it tells the purchase once the treasury paid for it).
    std::string techBought;
    std::string techBoughtLabel;
    // The status report's tabs chosen and the tab the report showed after each click.
    std::vector<int> tabsClicked;
    std::vector<int> tabsShown;
    // The query window's entries: what each brought ("<entry> screen <n>", "<entry> window
    // <n>", "<entry> notice", "<entry> nothing"), and whether cancel took the window away.
    std::vector<std::string> queryAnswers;
    bool queryCancelled = false;
    // The title's screens met and whether a click on each brought the title back.
    std::vector<std::int16_t> titleScreens;
    int backToTitle = 0;
    // The world named on the new-world screen: the name typed, the prompt of the text window,
    // the name the world was then made from, and whether the title came back.
    std::string worldTyped;
    std::string worldPrompt;
    std::string worldMade;
    bool titleAfterTheWorld = false;
};

// The map's "mmap": the technology book, its pages turned forward and back, a seeded
// technology's button, whose history window is read and closed with its "okay"; back to
// the map.
void VisitTechnology(ScreenPlayer& player, PlayChoices& choices, MenuRouteLog& log);
// The query window's status report: two seeded tabs other than the first chosen; back to
// the map.
void VisitStatusReportTabs(ScreenPlayer& player, PlayChoices& choices, MenuRouteLog& log);
// The query window's advice for the map, its battle report (a report when a battle is new,
// else a notice saying there is none) and its cancel; each ends on the map.
void VisitQueryEntries(ScreenPlayer& player, MenuRouteLog& log);
// On the title: the new world; on its screen a Shift-click on the turning globe asks for the
// world's name in the text query window (954), where `name` is typed over the name offered and
// "okay" pressed; once the world of that name is made, "canc" goes back to the title.
void NameANewWorld(ScreenPlayer& player, const std::function<void(plat::VirtualKey, bool)>& holdKey,
                   const std::string& name, MenuRouteLog& log);
// On the title: the high-score screen and the scenario screen, each left with a click that
// brings the title back.
void VisitTitleScreens(ScreenPlayer& player, MenuRouteLog& log);
