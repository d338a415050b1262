/*
 * Plays a person's clicks and typing through the technology book, the status report, the query
 * window and the title's screens, and notes in a MenuRouteLog what the game shows in answer. The
 * routes alternate a click with a wait on the screen number, a view or a posed window, so that a
 * later step finds the game ready for it. Those that begin on the map finish by going back to it,
 * and those of the title finish on the title, so one can follow another. The choices left open
 * come from PlayChoices, and a purchase noted in the log also ends the search for one.
 */
#include "MenuRoutes.h"

#include <algorithm>
#include <functional>

#include "framework/Ids.h"
#include "framework/PushButton.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "map/MapMgr.h"
#include "screens/menus/StatusReports.h"
#include "screens/tech/TechViews.h"
#include "screens/ViewMgr.h"
#include "services/ScreenNumbers.h"
#include "support/DiplomacyWalkSupport.h"

namespace {


std::int16_t Screen() { return ScreenPlayer::Screen(); }

// The screen is up with its "end " and nothing posed over it.
std::function<bool()> ScreenReady(std::int16_t screen) {
    // The number is captured by value because the returned function is called after this one has
    // ended.
    return [screen] { return Screen() == screen && ScreenPlayer::Find(MakeId("end "), true) && !PosedWindow(); };
}

// A view can count as shown and still lie outside the 640 by 480 canvas, where no click reaches
// it. Null gives false, so the result of a lookup can be passed straight in.
bool OnTheCanvas(TView* view) {
    return view && view->IsShown() && !ScreenPlayer::CanvasRect(view).intersect(Rect{0, 0, 640, 480}).isEmpty();
}

void ClickMiddle(ScreenPlayer& player, TView* view) {
    // The point is counted from the view's own corner: a view 60 wide and 21 high is clicked at
    // 30, 10.
    player.ClickAt(view, Point{static_cast<std::int16_t>(view->GetSize().h / 2), static_cast<std::int16_t>(view->GetSize().v / 2)});
}

std::string TextOf(TView* view) {
    auto* text = dynamic_cast<TStaticText*>(view);
    // A missing view or one of another kind reads as an empty text, so the log's field stays empty
    // and the route goes on.
    return text ? text->Text() : std::string();
}

// The technology rows the book's page shows.
std::vector<TTechItemView*> RowsOnShow() {
    std::vector<TTechItemView*> rows;
    std::vector<TTechItemView*> all;
    CollectKind<TTechItemView>(ScreenPlayer::Find(MakeId("page")), all);
    for (TTechItemView* row : all)
        if (OnTheCanvas(row)) rows.push_back(row);
    return rows;
}

// A page corner clicked while it shows; answers the pages turned.
int TurnPages(ScreenPlayer& player, const char (&corner)[5]) {
    int turned = 0;
    // The loop normally ends when the corner leaves the canvas; the limit of 20 stops it if the
    // corner stays.
    for (int page = 0; page < 20; ++page) {
        // Looked up afresh for each page, so no pointer is kept across a page turn.
        TView* view = ScreenPlayer::Find(MakeId(corner), true);
        if (!OnTheCanvas(view)) break;
        ClickMiddle(player, view);
        player.Pass(5);
        ++turned;
    }
    return turned;
}

// The query window over the map, one of its entries clicked, the window gone.
void QueryEntry(ScreenPlayer& player, const char (&entry)[5]) {
    player.ClickView(MakeId("quer"));
    player.WaitUntil("the query window", [&] { return ScreenPlayer::Find(MakeId(entry), true) != nullptr; });
    player.ClickView(MakeId(entry));
    // Only a short pause: what the entry brings differs, so the callers wait for it themselves.
    player.Pass(5);
}

// The template number of the front-most modal window, 0 when none is posed.
std::int16_t PosedNumber(const ScreenPlayer& player) {
    for (const SeenWindow& window : player.Windows())
        if (window.modal) return window.templateNumber;
    return 0;
}

} // namespace

void VisitTechnology(ScreenPlayer& player, PlayChoices& choices, MenuRouteLog& log) {
    OpenFromMap(player, MakeId("mmap"), kScreenTechnology);
    log.techPagesTurned += TurnPages(player, "rcor");
    // Both directions add to the same count: three pages forward and three back make 6. Turning
    // back also lets the purchase search below, which only goes forward, begin at the front.
    log.techPagesTurned += TurnPages(player, "lcor");
    const std::vector<TTechItemView*> rows = RowsOnShow();
    log.techRows = static_cast<int>(rows.size());
    if (!rows.empty()) {
        // An index is drawn only when there are rows, since it must fall between 0 and the size
        // less one.
        TTechItemView* row = rows[static_cast<std::size_t>(choices.Below(static_cast<int>(rows.size())))];
        log.techRowName = TextOf(row->FindSubView(TTechItemView::kNameId));
        ClickMiddle(player, row->FindSubView(TTechItemView::kDescId));
        // The history is posed with its own "okay": waited for without answering it.
        player.WaitUntil("the technology's history", [] {
            TWindow* posed = PosedWindow();
            return posed && posed->FindSubView(MakeId("scvw")) && ScreenPlayer::Find(MakeId("okay"), true);
        });
        // The title has to be read before "okay" takes the window away; the wait above has ensured
        // that a window is posed.
        log.historyTitle = TextOf(PosedWindow()->FindSubView(MakeId("titl")));
        player.ClickView(MakeId("okay"));
        Await(player, "the technology screen", ScreenReady(kScreenTechnology));
    }
    // The first technology offered for sale, page by page, is bought: it comes into effect
    // next turn.
    for (int page = 0; page < 20 && log.techBought.empty(); ++page) {
        for (TTechItemView* offered : RowsOnShow()) {
            auto* purchase = dynamic_cast<TTechPurchaseButton*>(offered->FindSubView(TTechItemView::kPurchaseId));
            // Rows without a purchase button, or with one hidden or disabled, are passed over.
            if (!purchase || !purchase->IsShown() || !purchase->IsEnabled()) continue;
            log.techBought = TextOf(offered->FindSubView(TTechItemView::kNameId));
            ClickMiddle(player, purchase);
            player.Pass(3);
            Await(player, "the technology screen", ScreenReady(kScreenTechnology));
            log.techBoughtLabel = purchase->Label();
            break;
        }
        TView* next = ScreenPlayer::Find(MakeId("rcor"), true);
        // The break above leaves only the loop over the rows; this test ends the one over the
        // pages, before another page is turned.
        if (!log.techBought.empty() || !OnTheCanvas(next)) break;
        ClickMiddle(player, next);
        player.Pass(5);
    }
    LeaveToMap(player);
}

void VisitStatusReportTabs(ScreenPlayer& player, PlayChoices& choices, MenuRouteLog& log) {
    QueryEntry(player, "char");
    Await(player, "the status report", ScreenReady(kScreenStatusReport));
    auto* report = dynamic_cast<TStatusPicture*>(ScreenPlayer::Find(MakeId("main")));
    if (!report) player.Fail("the status report shows no report");
    std::vector<int> tabs;
    // Tab 0 is left out.
    for (int tab = 1; tab < TStatusPicture::kTabs; ++tab) tabs.push_back(tab);
    for (int pick = 0; pick < 2; ++pick) {
        const auto at = static_cast<std::size_t>(choices.Below(static_cast<int>(tabs.size())));
        const int tab = tabs[at];
        // Removing the tab keeps the second pick different from the first: from 1, 2, 3 an index
        // of 1 takes tab 2 and leaves 1 and 3.
        tabs.erase(tabs.begin() + static_cast<std::ptrdiff_t>(at));
        // Adding the number steps the last character of the id, so tab 2 is clicked as "tab2".
        player.ClickView(MakeId("tab0") + tab);
        player.Pass(3);
        log.tabsClicked.push_back(tab);
        // Noted right after the click's own entry, so equal positions in the two lists belong
        // together.
        log.tabsShown.push_back(report->fTab);
    }
    LeaveToMap(player);
}

void VisitQueryEntries(ScreenPlayer& player, MenuRouteLog& log) {
    // The battle report: a screen when a battle is new, else a notice that none is.
    QueryEntry(player, "batt");
    player.WaitUntil("the battle report or a notice", [] {
        TWindow* posed = PosedWindow();
        return Screen() == kScreenBattleReport || (posed && posed->FindSubView(MakeId("okay")));
    });
    if (Screen() == kScreenBattleReport) {
        log.queryAnswers.push_back("batt screen " + std::to_string(kScreenBattleReport));
        Await(player, "the battle report's okay", [] { return ScreenPlayer::Find(MakeId("okay"), true) != nullptr; });
        player.ClickView(MakeId("okay"));
    } else {
        // The number is taken while the notice is still in front; once it is answered, the
        // front-most modal window is a different one.
        log.queryAnswers.push_back("batt notice " + std::to_string(PosedNumber(player)));
        // The notice stands over the query window; its "okay", then the query window's cancel.
        player.AnswerNotice();
        player.WaitUntil("the query window again", [] { return ScreenPlayer::Find(MakeId("cncl"), true) != nullptr; });
        player.ClickView(MakeId("cncl"));
    }
    Await(player, "the map", MapWaits);
    // The query window opened and cancelled: the map waits as before.
    QueryEntry(player, "cncl");
    player.WaitUntil("the query window to go", [] { return ScreenPlayer::Find(MakeId("batt")) == nullptr; });
    log.queryCancelled = true;
    Await(player, "the map", MapWaits);
}

void NameANewWorld(ScreenPlayer& player, const std::function<void(plat::VirtualKey, bool)>& holdKey,
                   const std::string& name, MenuRouteLog& log) {
    // Used both before and after the naming; asking for no posed window makes the second wait
    // include the closing of the text window.
    const auto panelReady = [] {
        return Screen() == TViewMgr::kNewGameScreen && ScreenPlayer::Find(MakeId("coun"), true) &&
               ScreenPlayer::Find(MakeId("okay"), true) && !PosedWindow();
    };
    Await(player, "the title screen", [] { return Screen() == kScreenTitle && ScreenPlayer::Find(MakeId("rand"), true); });
    player.ClickView(MakeId("rand"));
    Await(player, "the new world", panelReady);
    holdKey(plat::kVkShift, true);
    player.ClickView(MakeId("glob"));
    // Shift is let go before the typing begins, so it is held for the click alone.
    holdKey(plat::kVkShift, false);
    Await(player, "the text query window", [] { return PosedWindow() && ScreenPlayer::Find(MakeId("plan"), true); });
    log.worldPrompt = TextOf(ScreenPlayer::Find(MakeId("inst")));
    // The name offered is selected: what is typed takes its place.
    player.Type(name);
    log.worldTyped = name;
    player.ClickView(MakeId("okay"));
    // The panel may be ready while the former world is still there, so the map's name must match
    // as well.
    Await(player, "the world of the name", [&] { return panelReady() && gMapMgr && gMapMgr->fWorldName == name; });
    log.worldMade = gMapMgr->fWorldName;
    player.ClickView(MakeId("canc"));
    Await(player, "the title screen", [] { return Screen() == kScreenTitle && !PosedWindow(); });
    log.titleAfterTheWorld = true;
}

void VisitTitleScreens(ScreenPlayer& player, MenuRouteLog& log) {
    const auto titleWaits = [] { return Screen() == kScreenTitle && ScreenPlayer::Find(MakeId("high"), true); };
    struct Entry {
        std::int32_t button;
        std::int16_t screen;
    };
    for (const Entry& entry : {Entry{MakeId("high"), kScreenHighScores}, Entry{MakeId("scen"), TViewMgr::kScenarioScreen}}) {
        const std::int16_t screen = entry.screen;
        Await(player, "the title screen", titleWaits);
        player.ClickView(entry.button);
        // The screen's number is passed by value and also names the wait, so a failure tells which
        // screen did not come.
        Await(player, "screen " + std::to_string(screen), [screen] { return Screen() == screen && !PosedWindow(); });
        log.titleScreens.push_back(screen);
        player.Pass(5);
        // The middle of the 640 by 480 canvas.
        player.Click(Point{320, 240});
        Await(player, "the title again", titleWaits);
        // Counted only after the title has come back, so a full run gives 2.
        ++log.backToTitle;
    }
}
