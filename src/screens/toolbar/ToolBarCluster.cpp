/*
 * Routes clicks from the tool bars to the phase machinery, the view manager and the maps, and
 * fills in the bars' texts. A tool bar lets the cluster handle an event first and then acts on the
 * tag of the clicked button, so one class serves bars with different sets of buttons; parts are
 * looked up by tag when needed, and missing text parts are skipped. Unit tool bars instead pass
 * their events on to the map views of the window. The managers are reached through globals and the
 * service table, and the helpers here check them for null before use.
 */
#include "screens/toolbar/ToolBarCluster.h"

#include <string>

#include "engine/SimMgr.h"
#include "economy/GreatPower.h"
#include "framework/Application.h"
#include "framework/Command.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "host/DisplayMgr.h"
#include "port/plat/Failure.h"
#include "screens/MacViewMgr.h"
#include "screens/ViewHelpers.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"

KV_IMPLEMENT_CLASS(TToolBarCluster, TCluster)
KV_IMPLEMENT_CLASS(TUnitToolbarCluster, TUberCluster)
KV_IMPLEMENT_CLASS(TCloseButton, TPictureButton)
KV_IMPLEMENT_CLASS(TCloseParentButton, TButton)

namespace {


// The minister windows and the sounds their buttons play.
constexpr std::int16_t kForeignMinisterWindow = 8900;
constexpr std::int16_t kInteriorMinisterWindow = 9700;
constexpr std::int16_t kDefenseMinisterWindow = 9600;
constexpr std::int16_t kForeignMinisterSound = 10000;
constexpr std::int16_t kInteriorMinisterSound = 10001;
constexpr std::int16_t kDefenseMinisterSound = 10002;
// The deal and price books, their sound and asset group.
constexpr std::int16_t kDealBookWindow = 8950;
constexpr std::int16_t kPriceBookWindow = 8990;
constexpr std::int16_t kBookSound = 1103;
constexpr std::int16_t kBookAssetGroup = 11;
constexpr std::int16_t kNewspaperSound = 5300;

// Help entries of list 10032.
constexpr std::int16_t kYearHelp = 8;
constexpr std::int16_t kTreasuryHelp = 9;
constexpr std::int16_t kSeasonHelp = 18;

// The text colour code and the shadow colour code of the tool bars' texts.
constexpr std::int16_t kTextCode = 0;
constexpr std::int16_t kShadowCode = 5;

IViewMgr* ViewManager() { return Services().viewMgr; }

void PlaySound(std::int16_t sound) {
    if (IViewMgr* views = ViewManager()) views->PlaySoundEffect(sound);
}

// Gives an empty string when there is no simulation manager, so callers can use the result without
// a check.
std::string HelpString(std::int16_t entry) {
    std::string text;
    if (gSimMgr) gSimMgr->GetString(TToolBarCluster::kHelpList, entry, text);
    return text;
}

std::string SeasonName() {
    std::string name;
    if (gSimMgr) gSimMgr->GetSeasonName(name);
    return name;
}

// Phase 0 stands for having no simulation manager.
std::int32_t RunningPhase() { return gSimMgr ? gSimMgr->fPhaseRunning : 0; }

void PostNextPhase() {
    if (gSimMgr) gSimMgr->PostNextPhase();
}

void SetPhase(std::int32_t phase) {
    if (gSimMgr) gSimMgr->SetPhase(phase);
}

// "end ": the next technology bought this turn on the new-technology screen, else the
// next phase step.
void EndScreen() {
    if (RunningPhase() == kPhTechnology && gSimMgr && Services().techMgr) {
        // Each click takes one technology. After two purchases, two clicks each show one, and the
        // click that gets -1 falls through to the next phase.
        const std::int16_t technology = Services().techMgr->ApplyNextPurchasedTech(gSimMgr->fLocalPower);
        if (technology != -1) {
            if (IViewMgr* views = ViewManager()) views->ShowNewTechnology(technology);
            // Returning here keeps the phase from advancing while purchased technologies are still
            // being shown.
            return;
        }
    }
    PostNextPhase();
}

// "quer": the query window in the phases that offer it, else the screen's briefing.
void AskForHelp() {
    // The listed phases share the query window; any other phase, including the 0 used without a
    // simulation manager, asks for the briefing.
    switch (RunningPhase()) {
    case kPhMap:
    case kPhStartMap:
    case kOptPhTrade:
    case kOptPhDiplomacy:
    case kOptPhTransport:
    case kOptPhCity:
        if (IViewMgr* views = ViewManager()) views->ShowQueryFloater();
        break;
    default:
        if (IHelpMgr* help = Services().helpMgr) help->ShowBriefingForScreen();
        break;
    }
}

void OpenMinisterWindow(std::int16_t window, std::int16_t sound) {
    if (IViewMgr* views = ViewManager()) views->OpenWindowCentred(window);
    PlaySound(sound);
}

void OpenBook(std::int16_t window) {
    PlaySound(kBookSound);
    // The asset group is selected before the window opens, so that it is the current one while the
    // template is built.
    if (Services().assetMgr) Services().assetMgr->SelectAssetGroup(kBookAssetGroup);
    if (gMacViewMgr) gMacViewMgr->OpenTemplateWindow(window);
}

} // namespace

// --- the tool bar ---------------------------------------------------------------------------

void TToolBarCluster::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    TCluster::DoEvent(eventNumber, source, data);
    // The cluster has already handled the event at this point; the modal check holds back only the
    // tool bar's own action. The source must exist because its id chooses that action.
    if (eventNumber != kEventPicture || IsModalDialogActive() || !source) return;
    Act(source->GetId(), source, data);
}

void TToolBarCluster::Act(std::int32_t tag, TEventHandler* source, TEvent* data) {
    // "DONE" posts the next phase directly, whereas "end " first goes through the purchased
    // technologies. Tags not listed do nothing here, having already had the cluster's handling.
    switch (tag) {
    case MakeId("DONE"): PostNextPhase(); break;
    case MakeId("end "): EndScreen(); break;
    case MakeId("ForM"): OpenMinisterWindow(kForeignMinisterWindow, kForeignMinisterSound); break;
    case MakeId("IntM"): OpenMinisterWindow(kInteriorMinisterWindow, kInteriorMinisterSound); break;
    case MakeId("DefM"): OpenMinisterWindow(kDefenseMinisterWindow, kDefenseMinisterSound); break;
    case MakeId("Flag"):
        if (IViewMgr* views = ViewManager()) views->ShowFlagOptions();
        break;
    case MakeId("quer"): AskForHelp(); break;
    case MakeId("trad"): SetPhase(kOptPhTrade); break;
    case MakeId("dipl"): SetPhase(kOptPhDiplomacy); break;
    case MakeId("tran"): SetPhase(kOptPhTransport); break;
    case MakeId("city"): SetPhase(kOptPhCity); break;
    case MakeId("mmap"): SetPhase(kOptPhTechnology); break;
    case MakeId("deaB"): OpenBook(kDealBookWindow); break;
    case MakeId("priB"): OpenBook(kPriceBookWindow); break;
    case MakeId("newB"): PlaySound(kNewspaperSound); break;
    case MakeId("defe"):
    case MakeId("move"):
    case MakeId("opt1"):
    case MakeId("opt2"): {
        // The search starts at the superview because the close-up map sits beside the tool bar,
        // not inside it.
        TView* map = fSuperView ? fSuperView->FindSubView(MakeId("DLOG")) : nullptr;
        if (!map) {
            KV_NIL_POINTER();
            return;
        }
        // The original button goes along as the source, so the map can tell the four orders apart
        // by its id.
        map->DoEvent(kEventPicture, source, data);
        break;
    }
    default: break;
    }
}

// Both trade screens share entry 16; a screen without an entry of its own gets the general entry
// 7.
std::int16_t TToolBarCluster::EndButtonHelpEntry(std::int16_t screen) {
    switch (screen) {
    case kScreenDiplomacy: return 15;
    case kScreenTrade:
    case kScreenTradeWithOil: return 16;
    case kScreenCity: return 14;
    case kScreenMap: return 17;
    case kScreenTransport: return 12;
    case kScreenDealBook: return 13;
    default: return 7;
    }
}

void TToolBarCluster::SetUpTexts() {
    SetViewHelpText("", this);
    struct Button {
        std::int32_t tag;
        std::int16_t entry;
    };
    // Pairs each button's tag with its entry in the help list. A button the bar does not have is
    // skipped by the loop, so a new one needs only a row here.
    static constexpr Button kButtons[] = {
        {MakeId("Flag"), 0}, {MakeId("quer"), 2}, {MakeId("trad"), 19}, {MakeId("city"), 21}, {MakeId("tran"), 22}, {MakeId("dipl"), 20},
    };
    for (const Button& button : kButtons)
        if (TView* view = Part(button.tag)) SetViewHelpText(HelpString(button.entry), view);
    if (TView* end = Part(MakeId("end "))) {
        // The help of "end " depends on the screen that is current now, so this method has to run
        // again after the screen changes if the bar stays in use.
        const std::int16_t screen = ViewManager() ? ViewManager()->CurrentScreen() : 0;
        SetViewHelpText(HelpString(EndButtonHelpEntry(screen)), end);
    }
    // The season's name is copied as it stands now and does not follow later changes until the
    // next call.
    if (TView* tree = Part(MakeId("tree"))) SetViewHelpText(SeasonName(), tree);

    // A bar with "seas" shows season and year in one text, so its help joins both entries with a
    // comma. "year" is set up only when there is no "seas".
    if (TView* season = Part(MakeId("seas"))) {
        SetViewHelpText(HelpString(kSeasonHelp) + ", " + HelpString(kYearHelp), season);
        SetDropShadowTextStyle(season, 0, 12, kShadowCode, kTextCode);
        if (auto* text = dynamic_cast<TStaticText*>(season)) text->SetJustification(-2, false);
    } else if (TView* year = Part(MakeId("year"))) {
        SetViewHelpText(HelpString(kYearHelp), year);
        SetDropShadowNumberStyle(year, 0, 14, kShadowCode, kTextCode);
        if (auto* text = dynamic_cast<TStaticText*>(year)) text->SetJustification(kJustCenter, false);
    }
    if (TView* treasury = Part(MakeId("trea"))) {
        SetViewHelpText(HelpString(kTreasuryHelp), treasury);
        SetDropShadowTextStyle(treasury, 0, 12, kShadowCode, kTextCode);
        if (auto* text = dynamic_cast<TStaticText*>(treasury)) text->SetJustification(kJustCenter, false);
    }
    if (TView* word = Part(MakeId("word"))) {
        SetDropShadowTextStyle(word, 0, 12, kShadowCode, kTextCode);
        if (auto* text = dynamic_cast<TStaticText*>(word)) {
            text->SetJustification(kJustCenter, false);
            // The label reuses the treasury's help entry as its visible text.
            text->SetText(HelpString(kTreasuryHelp), false);
        }
    }
}

void TToolBarCluster::ShowDateAndTreasury(std::int16_t power) {
    if (auto* treasury = dynamic_cast<TStaticText*>(Part(MakeId("trea")))) {
        // When no great power is found for the number, the old amount stays; the season below is
        // still updated.
        if (const TGreatPower* country = GreatPowerCountry(power)) {
            std::string money;
            if (gSimMgr) gSimMgr->FormatMoney(country->Cash(), money);
            treasury->SetText(money, true);
        }
    }
    if (auto* season = dynamic_cast<TStaticText*>(Part(MakeId("seas")))) {
        // Without a simulation manager the first calendar year is shown, after an empty season
        // name.
        const int year = gSimMgr ? gSimMgr->CalendarYear() : kFirstCalendarYear;
        season->SetText(SeasonName() + ", " + std::to_string(year), true);
    }
}

void TToolBarCluster::RefreshAux(std::int32_t) {}

int TToolBarCluster::HintCell(Point point) {
    // The bounds are exclusive: h runs from 1 to 125 and v from 191 to 386. The cells form two
    // columns and three rows, numbered from left to right and then down.
    if (point.h <= 0 || point.h >= 126 || point.v <= 190 || point.v >= 387) return -1;
    // h = 62 is still in the left column, 63 is already in the right one.
    const int column = point.h >= 63 ? 1 : 0;
    int row = -1;
    // The rows are 191 to 255, 257 to 320 and 322 to 386. The lines at 256 and 321 separate them
    // and belong to no cell, so row stays -1 there.
    if (point.v <= 255) row = 0;
    else if (point.v >= 257 && point.v <= 320) row = 1;
    else if (point.v >= 322) row = 2;
    // The point h = 70, v = 300 lies in row 1, column 1, which makes cell 1 * 2 + 1 = 3.
    return row < 0 ? -1 : row * 2 + column;
}

void TToolBarCluster::HandleCursor(Point point, RgnHandle region) {
    // Only the bar with the civilian panel writes to the info bar; the others leave its text
    // untouched.
    if (Part(MakeId("civi"))) {
        TWindow* window = gDisplayMgr ? gDisplayMgr->GetMainWindow() : nullptr;
        TView* main = window ? window->FindSubView(kMainViewId) : nullptr;
        TView* map = main ? main->FindSubView(MakeId("DLOG")) : nullptr;
        auto* bar = main ? dynamic_cast<TStaticText*>(main->FindSubView(MakeId("curs"))) : nullptr;
        if (!map || !bar) {
            KV_NIL_POINTER();
        } else {
            std::string text;
            // Every cell shows the same hint; the cell number only tells inside from outside.
            // Outside, the text stays empty, and setting it clears the last hint.
            if (HintCell(point) >= 0 && gSimMgr) gSimMgr->GetString(kHintList, kHintEntry, text);
            bar->SetText(text, true);
        }
    }
    TView::HandleCursor(point, region);
}

// --- the unit tool bars -----------------------------------------------------------------------

void TUnitToolbarCluster::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    TCluster::DoEvent(eventNumber, source, data);
    // Only clicks, radio selections and toggles going off concern the map; other events end with
    // the cluster's handling.
    if (eventNumber != kEventPicture && eventNumber != kEventRadio && eventNumber != kEventToggleOff) return;
    TWindow* window = GetWindow();
    TView* main = window ? window->FindSubView(kMainViewId) : nullptr;
    if (!main) {
        KV_NIL_POINTER();
        return;
    }
    // The cluster's handling passed a click up the chain already: a "main" that holds the
    // tool bar has heard it, and hearing it twice would act twice.
    for (TView* holder = GetSuperView(); holder; holder = holder->GetSuperView())
        if (holder == main) return;
    main->DoEvent(eventNumber, source, data);
}

// Does the whole selection itself, without calling the inherited method. Each member gets an on or
// off event, even one already in that state.
void TUnitToolbarCluster::SelectById(std::int32_t id) {
    TView* chosen = nullptr;
    TSubViewIterator it(this);
    for (TView* member = it.First(); it.More(); member = it.Next()) {
        const bool on = member->GetId() == id;
        // If several members share the id, all of them turn on but only the first is announced to
        // the map.
        if (on && !chosen) chosen = member;
        member->DoEvent(on ? kEventTurnOn : kEventTurnOff, this, nullptr);
    }
    // Stored before the map is told, so the new selection is already in place when the map reacts.
    // An id that matches no member is stored as well, with all members turned off and no
    // announcement.
    fSelectedId = id;
    if (!chosen) return;
    TWindow* window = GetWindow();
    TView* map = window ? window->FindSubView(MakeId("DLOG")) : nullptr;
    if (!map) {
        KV_NIL_POINTER();
        return;
    }
    map->DoEvent(kEventRadio, chosen, nullptr);
}

// --- the close buttons --------------------------------------------------------------------------

bool TCloseButton::HandleMouseDown(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) {
    // Calls the view's handling directly, passing over the picture button's own, and ignores its
    // result: the press counts as handled in any case.
    TView::HandleMouseDown(point, event, a, b);
    if (IViewMgr* views = ViewManager()) views->ShowScreen(0, 0);
    return true;
}

void TCloseParentButton::DoEvent(std::int32_t eventNumber, TEventHandler*, TEvent*) {
    // Events with another number and events for a disabled button are dropped, not passed to the
    // inherited handling.
    if (eventNumber != GetEventNumber() || !IsEnabled()) return;
    // Closing comes last, so nothing here touches the button after its window has been told to
    // close.
    if (TWindow* window = GetWindow()) window->Close();
}
