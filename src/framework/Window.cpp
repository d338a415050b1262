/*
 * Steers a window's host by messages and keeps the list of live windows. Open makes the host;
 * showing, hiding, closing and destroying each go to it as a message carrying fId, before the
 * TView method of the same name does its part on the view tree. Modality, button ids and dismissal
 * live in the embedded fDialogBehavior, which also sees events before the window passes them to
 * the next handler. TWindowIterator walks gWindowList, which the constructor and destructor keep
 * up to date.
 */
#include "framework/Window.h"

#include <algorithm>

#include "framework/Failure.h"
#include "framework/McWindow.h"
#include "port/plat/Hosts.h"

KV_IMPLEMENT_CLASS(TWindow, TView)
KV_IMPLEMENT_CLASS(TFloatWindow, TWindow)

std::list<TWindow*> gWindowList;
void (*gAfterModalPoseHook)() = nullptr;

TWindow::TWindow() {
    gWindowList.push_front(this);
    fDialogBehavior.IDialogBehavior(1, kBlankId, kBlankId);
    fDialogBehavior.SetOwner(this);
}

TWindow::~TWindow() {
    // A window deleted without Free still lets its host go first.
    if (fHost) {
        // fHost is cleared before the message goes out, so code that runs while the host is being
        // destroyed finds no host on this window and cannot send to it again.
        CMcWindow* host = fHost;
        fHost = nullptr;
        host->SendMessage(kWindowCommandMessage, kWindowDestroy, fId);
    }
    std::erase(gWindowList, this);
}

void TWindow::SetTemplateWindow(std::int16_t kind, std::int32_t floating, std::int32_t closeBox) {
    fWindowKind = kind;
    fFloating = floating;
    fCloseBox = closeBox;
}

// Clearing fHost here also means that the destructor finds no host and sends no second destroy
// message.
void TWindow::Free() {
    if (fHost) {
        CMcWindow* host = fHost;
        fHost = nullptr;
        host->SendMessage(kIncludeViewMessage, 0, fId);
        host->SendMessage(kWindowCommandMessage, kWindowDestroy, fId);
        // The views keep no way to the host that went.
        SetHostWindow(nullptr);
    }
    TView::Free();
}

TObject* TWindow::Clone() const {
    KV_FAIL_ASSERTION();
    return nullptr;
}

void TWindow::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber == kEventSelf26) {
        KV_FAIL_ASSERTION();
        return;
    }
    if (fNextHandler) fNextHandler->HandleEvent(eventNumber, source, data);
}

void TWindow::HandleEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    fDialogBehavior.HandleEvent(eventNumber, source, data);
    DoEvent(eventNumber, source, data);
}

TWindow* TWindow::GetWindow() { return this; }

TWindow* TWindow::GetEnclosingWindow() { return this; }

void TWindow::Open() {
    if (!fHost) {
        fHost = CMcWindow::Create(this);
        SetHostWindow(fHost);
    }
    fHost->SendMessage(kWindowCommandMessage, kWindowOpened, fId);
    // On the first Open fOpened is still 0, so this branch runs. Opening a window that is already
    // visible only repeats the opened message and TView::Open.
    if (!IsVisible()) {
        fOpened = 1;
        SetShown(true, true);
    }
    TView::Open();
}

void TWindow::Close() {
    // Cleared first, so IsVisible answers false for whatever runs during the rest of the closing.
    fOpened = 0;
    if (fHost) fHost->SendMessage(kWindowCommandMessage, kWindowClosed, fId);
    TView::Close();
    SetShown(false, true);
}

void TWindow::SetShown(bool shown, bool redraw) {
    if (fHost) fHost->SendMessage(kWindowCommandMessage, shown ? kWindowShow : kWindowHide, fId);
    TView::SetShown(shown, redraw);
}

bool TWindow::IsVisible() { return fOpened != 0 && gDrawingEnabled && fHostWindow && IsShown(); }

void TWindow::LocalToGlobal(Point&) {}
void TWindow::LocalToGlobalPt(Point&) {}
void TWindow::GlobalToLocal(Point&) {}
void TWindow::LocalToGlobalRect(Rect&) {}

std::int16_t TWindow::HitTest(Point) { return 3; }

void TWindow::ReservedOp1(std::int32_t) { KV_FAIL_ASSERTION(); }
void TWindow::ReservedOp2(std::int32_t, std::int32_t) { KV_FAIL_ASSERTION(); }
void TWindow::ReservedOp3(std::int32_t) { KV_FAIL_ASSERTION(); }
void TWindow::ReservedOp4(std::int32_t, std::int32_t) { KV_FAIL_ASSERTION(); }

void TWindow::SetModal(std::int32_t modal) { fDialogBehavior.fModal = modal; }

void TWindow::SetDefaultAndCancel(std::int32_t defaultId, std::int32_t cancelId) {
    fDialogBehavior.fDefaultId = defaultId;
    fDialogBehavior.fCancelId = cancelId;
}

std::int32_t TWindow::IsModal() { return fDialogBehavior.fModal; }

PoseResult TWindow::PoseModally() {
    // A nested pose of the same window finds fModal already set and leaves it alone, so only the
    // outermost pose that set it clears it again.
    const bool wasModal = fDialogBehavior.fModal != 0;
    if (!wasModal) fDialogBehavior.fModal = 1;
    ++fPoseDepth;
    const PoseResult result = fDialogBehavior.PoseModally();
    // A window freed during its pose is gone with its behaviour: nothing of it is touched.
    if (!result.windowFreed) {
        --fPoseDepth;
        if (!wasModal) fDialogBehavior.fModal = 0;
    }
    // Runs even when the window was freed, which is possible because the hook is a global and
    // result is a local.
    if (gAfterModalPoseHook) gAfterModalPoseHook();
    return result;
}

std::int32_t TWindow::IsDismissed() { return fDialogBehavior.fDismissed; }

void TWindow::Dismiss(std::int32_t id, std::int32_t flag) { fDialogBehavior.Dismiss(id, flag); }

TDialogBehavior* TWindow::GetDialogBehavior() { return &fDialogBehavior; }

void TWindow::UnsupportedWindowOp() { KV_FAIL_ASSERTION(); }

void TWindow::Center(std::int32_t horizontal, std::int32_t vertical, std::int32_t) {
    if (fHost) {
        fHost->CenterOnCanvas();
        return;
    }
    // A window 200 wide on the 640 canvas gets h = (640 - 200) / 2 = 220. A zero argument leaves
    // that coordinate as it was.
    if (horizontal) fLocation.h = (plat::kCanvasWidth - fSize.h) / 2;
    if (vertical) fLocation.v = (plat::kCanvasHeight - fSize.v) / 2;
}

void TWindow::UnsupportedCall(std::int32_t) { KV_FAIL_ASSERTION(); }

void TWindow::CloseAndFree() {
    Close();
    Free();
}

void TWindow::SetTitle(const std::string& title) {
    // Nothing here stores the title, so one set before Open has made the host is dropped.
    if (fHost) fHost->SetWindowText(title);
}

void TWindow::GetTitle(std::string& out) { out = fHost ? fHost->GetWindowText() : std::string(); }

std::int32_t TFloatWindow::GetWindowKind() { return kFloatWindowKind; }

// --- TWindowIterator ---------------------------------------------------------------------

TWindow* TWindowIterator::First() {
    fNext = gWindowList.begin();
    return Take();
}

TWindow* TWindowIterator::Next() { return Take(); }

TWindow* TWindowIterator::Take() {
    fCurrent = nullptr;
    if (fNext == gWindowList.end()) return nullptr;
    fCurrent = *fNext;
    // Stepping on before the window is returned lets the caller free it: erasing a list node
    // leaves iterators to other nodes valid. Windows made during the walk join at the head, behind
    // the iterator, and are not visited.
    ++fNext;
    return fCurrent;
}
