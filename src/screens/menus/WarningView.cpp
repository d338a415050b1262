/*
 * Reveals the rows of a warning window that a flag word asks for, and turns the button that
 * dismisses the window into a phase change. FinishCreate reads gSimMgr->fFlags once, so a later
 * change of the flags leaves the rows as they are. DoEvent sends the button's tag through PhaseOf
 * and hands a non-zero phase to gSimMgr before the base class sees the event.
 */
#include "screens/menus/WarningView.h"

#include "engine/SimMgr.h"
#include "framework/StaticText.h"
#include "framework/TextStyles.h"
#include "framework/Window.h"

KV_IMPLEMENT_CLASS(TWarningView, TPicture)

namespace {

constexpr std::int32_t kDismissEvent = 34;

struct Row {
    std::int32_t flag;
    const char* text;
    std::int32_t textTag;
    std::int32_t buttonTag;
};
// Each row fills its own pair of views, so the order here does not decide its place: flags 0x1001
// reveal "msg1" with "pic1" and "msg4" with "pic4".
constexpr Row kRows[] = {
    {0x0001, "Diplomacy", MakeId("msg1"), MakeId("pic1")},
    {0x1000, "Transport", MakeId("msg4"), MakeId("pic4")},
    {0x0100, "Trade", MakeId("msg2"), MakeId("pic2")},
    {0x0010, "Industry", MakeId("msg3"), MakeId("pic3")},
};

} // namespace

std::int32_t TWarningView::PhaseOf(std::int32_t tag) {
    switch (tag) {
    case MakeId("pic1"): return kOptPhDiplomacy;
    case MakeId("pic2"): return kOptPhTrade;
    case MakeId("pic3"): return kOptPhCity;
    case MakeId("pic4"): return kOptPhTransport;
    case MakeId("pic5"): return kPhWaitingToEndTurn;
    default: return 0;
    }
}

void TWarningView::FinishCreate(std::int32_t context) {
    TPicture::FinishCreate(context);
    TView* window = GetWindow();
    if (!window) window = this;
    const TextStyle style = MakeTextStyle(0, 12, 0);
    const auto text = [&](std::int32_t tag, const char* words, std::int16_t justification) {
        auto* view = dynamic_cast<TStaticText*>(window->FindSubView(tag));
        if (!view) return;
        view->SetTextStyle(style, false);
        view->SetJustification(justification, false);
        view->SetText(words, false);
        view->SetShown(true, false);
    };
    const auto button = [&](std::int32_t tag) {
        if (TView* view = window->FindSubView(tag)) {
            view->SetEnable(true, false);
            view->SetShown(true, false);
        }
    };
    text(MakeId("titl"), "Ministers request orders:", kJustCenter);
    text(MakeId("msg5"), "End Turn Now", kJustLeft);
    button(MakeId("pic5"));
    const std::int32_t flags = gSimMgr ? gSimMgr->fFlags : 0;
    for (const Row& row : kRows) {
        // A row whose bit is clear keeps the state its template gave it; nothing here hides it.
        if ((flags & row.flag) == 0) continue;
        text(row.textTag, row.text, kJustLeft);
        button(row.buttonTag);
    }
}

void TWarningView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // A null source, or a tag that PhaseOf does not know, leaves the phase alone.
    if (eventNumber == kDismissEvent && source && gSimMgr)
        if (const std::int32_t phase = PhaseOf(source->GetId()); phase != 0) gSimMgr->SetPhase(phase);
    TControl::DoEvent(eventNumber, source, data);
}
