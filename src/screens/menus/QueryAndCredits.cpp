/*
 * Handles the choices of the query window and turns the two pages of the credits. In the query
 * window a click arrives with its source's tag, and the tag decides whether the window is
 * dismissed before the help manager or the turn engine is asked to act, or whether a message is
 * shown and the window stays. The credits keep their page in a global flag: FinishCreate clears
 * it, the first click sets it, and the second clears it again and posts the next phase.
 */
#include "screens/menus/QueryAndCredits.h"

#include <string>

#include "engine/HelpMgr.h"
#include "engine/SimMgr.h"
#include "framework/DeluxeText.h"
#include "framework/StaticText.h"
#include "framework/TextStyles.h"
#include "framework/Window.h"
#include "screens/ViewHelpers.h"
#include "services/Services.h"
#include "services/StringSource.h"

KV_IMPLEMENT_CLASS(TQueryFloater, TPicture)
KV_IMPLEMENT_CLASS(TCreditsPicture, TPicture)

std::int16_t gCreditsSecondPage = 0;

namespace {

constexpr std::int32_t kClickEvent = 10;
constexpr std::int16_t kRefusalList = 10049;
constexpr std::int16_t kFirstTurnDealEntry = 9;
constexpr std::int16_t kBattleList = 10045;
constexpr std::int16_t kFirstTurnBattleEntry = 30;
constexpr std::int16_t kNoBattleEntry = 18;
constexpr std::int16_t kTutorialList = 10060;
constexpr std::int16_t kBriefingCaptionEntry = 31;

std::int32_t SourceTag(TEventHandler* source) { return source ? source->GetId() : kBlankId; }

void Message(const std::string& text) {
    if (IViewMgr* views = Services().viewMgr) views->ShowMessage(text);
}

} // namespace

// --- the query window ----------------------------------------------------------------------

void TQueryFloater::FinishCreate(std::int32_t context) {
    TPicture::FinishCreate(context);
    // A tag must be exactly four characters plus the terminator; a literal of another length does
    // not compile.
    const auto text = [this](const char (&tag)[5], std::int16_t size, std::int16_t colour, std::int16_t justification,
                             std::int16_t list, std::int16_t entry) {
        SetStaticText(FindSubView(MakeId(tag)), 0, size, colour, justification, GetGameString(list, entry).c_str());
    };
    text("titl", 12, 3, kJustCenter, kTextList, 1);
    const char tags[6][5] = {"tex0", "tex1", "tex2", "tex3", "tex4", "tex5"};
    // Takes entries 2 to 7, stopping just before entry 8, which belongs to the status report's
    // titles.
    for (std::int16_t i = 0; i < 6; ++i) text(tags[i], 12, 5, kJustLeft, kTextList, static_cast<std::int16_t>(2 + i));
    text("tex6", 12, 5, kJustCenter, kTextList, kAdviceCaptionEntry);
    // Must follow the loop, which has already given "tex0" entry 2 of the other list; the later
    // call decides the caption.
    text("tex0", 12, 5, kJustLeft, kTutorialList, kBriefingCaptionEntry);
}

void TQueryFloater::CloseFloater() {
    if (TWindow* window = GetWindow()) window->Dismiss(MakeId("okay"), 1);
}

void TQueryFloater::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent*) {
    if (eventNumber != kClickEvent) return;
    IHelpMgr* help = Services().helpMgr;
    switch (SourceTag(source)) {
    case MakeId("advi"):
        CloseFloater();
        if (help) help->ShowBriefingForScreen();
        break;
    case MakeId("oref"):
        CloseFloater();
        // Only a THelpMgr can show this briefing. With no help manager, or another kind, the cast
        // gives null and the window simply closes.
        if (auto* manager = dynamic_cast<THelpMgr*>(help)) manager->ShowNewspaperBriefing();
        break;
    case MakeId("news"):
        CloseFloater();
        if (gSimMgr) gSimMgr->SetPhase(kOptPhNewspaper);
        break;
    case MakeId("deal"):
        // The test comes before CloseFloater so that a refusal leaves the window up. Without a
        // gSimMgr there is no turn to check, and the window closes with no phase set.
        if (gSimMgr && gSimMgr->TurnNumber() == 1) {
            Message(GetGameString(kRefusalList, kFirstTurnDealEntry));
            break;
        }
        CloseFloater();
        if (gSimMgr) gSimMgr->SetPhase(kOptPhDealBook);
        break;
    case MakeId("batt"):
        if (Services().armyMgr && Services().armyMgr->HasNewBattleReport()) {
            CloseFloater();
            if (gSimMgr) gSimMgr->SetPhase(kOptPhStratBatReport);
            break;
        }
        // The whole && expression is the condition: turn 1 picks entry 30, while a later turn, or
        // no gSimMgr, picks entry 18.
        Message(GetGameString(kBattleList, gSimMgr && gSimMgr->TurnNumber() == 1 ? kFirstTurnBattleEntry
                                                                                   : kNoBattleEntry));
        break;
    case MakeId("char"):
        CloseFloater();
        if (gSimMgr) gSimMgr->SetPhase(kOptPhStatusReport);
        break;
    case MakeId("cncl"): CloseFloater(); break;
    default: break;
    }
}

// --- the credits ---------------------------------------------------------------------------

void TCreditsPicture::ShowPage(std::int32_t id) {
    auto* text = dynamic_cast<TDeluxeText*>(FindSubView(MakeId("cred")));
    if (!text) return;
    TextStyle style;
    SetTextStyleFull(style, 1, 12, 1, 3);
    text->SetStyleAndColor(style, false);
    text->SetShadow(ColorCodeValue(4), true);
    std::string page;
    // With no string source the page stays empty, and SetText then replaces the previous page with
    // empty text.
    if (IStringSource* strings = GetStringSource()) strings->GetString(id, page);
    text->SetText(page, true);
}

void TCreditsPicture::FinishCreate(std::int32_t context) {
    TPicture::FinishCreate(context);
    // The credits open on the first page, whatever a previous visit left.
    gCreditsSecondPage = 0;
    ShowPage(kFirstPage);
}

void TCreditsPicture::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // The source must be the picture itself, so a click event that reports a subview as its source
    // does not turn the page.
    if (eventNumber == kClickEvent && source == this) {
        if (gCreditsSecondPage) {
            gCreditsSecondPage = 0;
            if (gSimMgr) gSimMgr->PostNextPhase();
        } else {
            gCreditsSecondPage = 1;
            ShowPage(kSecondPage);
        }
    }
    TControl::DoEvent(eventNumber, source, data);
}
