/*
 * Gives an event handler dialog keys and a modal pose, hotspot events, info bar help or shadowed
 * text, in each case by acting on fOwner. For dialogs, a key goes through PressButton to the
 * button, which handles its own event; a dismiss event arrives at HandleEvent and goes on to
 * Dismiss, which records the id and ends the host's loop. PoseModally waits in that loop and
 * reports the recorded id. The behaviours hold a plain owner pointer, so most entry points test it
 * or cast it before use.
 */
#include "framework/Behaviors.h"

#include "framework/Application.h"
#include "framework/McWindow.h"
#include "framework/View.h"
#include "framework/Window.h"
#include "gfx/QuickDraw.h"
#include "port/plat/Canvas.h"

KV_IMPLEMENT_CLASS(TDialogBehavior, TBehavior)
KV_IMPLEMENT_CLASS(THotspotBehavior, TBehavior)
KV_IMPLEMENT_CLASS(TInfoBarBehavior, TBehavior)
KV_IMPLEMENT_CLASS(TDropShadowTextBehavior, TBehavior)

namespace {

TWindow* OwnerWindow(TEventHandler* owner) { return owner ? owner->GetWindow() : nullptr; }

} // namespace

// --- TDialogBehavior ---------------------------------------------------------------------

void TDialogBehavior::IDialogBehavior(std::int32_t modal, std::int32_t defaultId, std::int32_t cancelId) {
    fModal = modal;
    fDefaultId = defaultId;
    fCancelId = cancelId;
    fId = kDialogBehaviorId;
}

void TDialogBehavior::Dismiss(std::int32_t id, std::int32_t) {
    if (!fOwner) return;
    // Recorded before the loop is told to end, because PoseModally reads the id after the loop
    // returns. Without a host there is no loop to end and only the record is made.
    fDismissed = 1;
    fDismisserId = id;
    TWindow* window = OwnerWindow(fOwner);
    if (window && window->GetHost()) window->GetHost()->EndModalLoop(id);
}

void TDialogBehavior::HandleEvent(std::int32_t eventNumber, TEventHandler* source, TEvent*) {
    if (eventNumber != kEventDismiss) return;
    const std::int32_t id = source ? source->GetId() : kBlankId;
    // The flag is 0 when the source is the cancel button and 1 otherwise; Dismiss is virtual, so
    // an override still receives it.
    Dismiss(id, fCancelId != id ? 1 : 0);
}

void TDialogBehavior::PressButton(std::int32_t id, std::int32_t missingEvent) {
    if (id == kBlankId) return;
    auto* owner = dynamic_cast<TView*>(fOwner);
    TView* button = owner ? owner->FindSubView(id) : nullptr;
    // An owner that is not a view ends up here too, as if the button were missing. fOwner needs no
    // test because both callers have made it.
    if (!button) {
        fOwner->HandleEvent(missingEvent, fOwner, nullptr);
        return;
    }
    if (!button->IsEnabled()) return;
    button->HandleEvent(button->GetEventNumber(), fOwner, nullptr);
}

void TDialogBehavior::DoKeyDown(InputEventRecord* event) {
    if (!event || !fOwner || !fOwner->IsEnabled()) return;
    switch (event->fCharacter) {
    case kEnterChar:
    case kReturnChar: PressButton(fDefaultId, kEventDefaultKey); break;
    case kEscapeChar: PressButton(fCancelId, kEventCancelKey); break;
    default: break;
    }
}

void TDialogBehavior::DoCancelKey(InputEventRecord* event) {
    if (!event || !fOwner || !fOwner->IsEnabled() || event->fCharacter != kPeriodChar) return;
    PressButton(fCancelId, kEventCancelKey);
}

PoseResult TDialogBehavior::PoseModally() {
    PoseResult result;
    TWindow* window = OwnerWindow(fOwner);
    if (!window) return result;
    // The game takes no input during the pose; it gets it back only when it had it.
    const bool inputWasOn = EnableGameInput(false);
    window->Open();
    // Clears what an earlier pose left, so a pose that ends without Dismiss reports kBlankId.
    fDismissed = 0;
    fDismisserId = kBlankId;
    // Without a host no loop runs, and the pose returns at once with a blank dismisser.
    if (CMcWindow* host = window->GetHost()) {
        bool freed = false;
        result.dismisser = host->RunModalLoop(freed);
        result.windowFreed = freed;
    }
    // From here on the window may be gone, and this behaviour with it, so only locals are used
    // until windowFreed has been tested. In a pose within a pose, the inner one finds the input
    // already off and leaves it off for the outer one.
    if (inputWasOn) EnableGameInput(true);
    // Members may be read only if the window survived; otherwise the value returned by the loop
    // stands.
    if (!result.windowFreed) result.dismisser = fDismisserId;
    return result;
}

// --- THotspotBehavior --------------------------------------------------------------------

void THotspotBehavior::SendHotspotEvent(std::int32_t, std::int32_t) {
    if (!fOwner) return;
    TEventHandler* target = fOwner;
    if (fOwner->GetId() != MakeId("DLOG") && fOwner->GetId() != MakeId("main")) {
        auto* view = dynamic_cast<TView*>(fOwner);
        target = view ? view->GetSuperView() : nullptr;
    }
    // Reached with null when the owner is not a view or has no superview; the event is then
    // dropped.
    if (!target) return;
    auto* event = new TCommand();
    event->fCommandNumber = kEventHotspot;
    event->fEventNumber = kEventHotspot;
    event->fSource = fOwner;
    // fSource stays the owner even when its superview is the target, so the receiver can tell
    // which view was hit.
    event->fTarget = target;
    target->DispatchCommand(event);
}

// --- TInfoBarBehavior --------------------------------------------------------------------

void TInfoBarBehavior::AttachTo(const std::string& text, TView* view) {
    fId = kInfoBarBehaviorId;
    if (!view) return;
    // The frame is copied once; moving the view later does not change the area passed to the info
    // bar.
    view->GetFrame(fArea);
    fHelpText = text;
    if (!view->WantsCursor()) {
        auto* dummy = new TView();
        dummy->IView(0, view, Point{0, 0}, view->GetSize(), 0, 0, 0);
        dummy->SetId(kDummyViewId);
        dummy->SetEnabled(true);
        dummy->SetShown(false, false);
    }
    // Makes the view the owner, and it frees its behaviour when it goes, so this object must not
    // be freed separately after this call.
    view->AddBehavior(this);
}

void TInfoBarBehavior::ShowHelp(std::int32_t, RgnHandle region) {
    if (gInfoBar) gInfoBar->ShowTextForRect(fHelpText, fArea);
    if (auto* owner = dynamic_cast<TView*>(fOwner)) owner->Focus();
    if (region && EmptyRgn(region)) SetRectRgn(region, 0, 0, plat::kCanvasWidth, plat::kCanvasHeight);
}

// --- TDropShadowTextBehavior -------------------------------------------------------------

void TDropShadowTextBehavior::SetShadowColor(std::uint32_t colour) {
    fShadowColor = colour;
    fId = kDropShadowBehaviorId;
}

void TDropShadowTextBehavior::Draw(const Rect&) {
    // TShadowedText is not a base of TEventHandler, so this cast crosses to another base of the
    // owner's actual class; it also gives null for a null owner.
    auto* text = dynamic_cast<TShadowedText*>(fOwner);
    if (!text) return;
    // Must come before the drawing call, which uses the current fore colour; the previous colour
    // is not restored here.
    PmForeColor(static_cast<short>(fShadowColor));
    Rect rect;
    text->GetShadowTextRect(rect);
    text->DrawShadowTextInRect(text->GetShadowText(), rect.offset(-1, -1), text->GetShadowJustification());
}
