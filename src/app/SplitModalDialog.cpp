/*
 * Runs a dialog's window in two halves around its own modal pose. BeginModal makes the window and
 * turns the game's input off, EndModal poses and closes it and restores the input, and
 * DestroyModal frees it. The flags record how far the run has come.
 */
#include "app/SplitModalDialog.h"

#include "app/GameView.h"
#include "framework/Application.h"
#include "framework/McWindow.h"
#include "port/plat/Hosts.h"

CSplitModalDialog::~CSplitModalDialog() {
    if (fEnded) {
        DestroyModal();
    } else if (fWindow) {
        FreeObject(fWindow);
        fWindow = nullptr;
    }
}

bool CSplitModalDialog::BeginModal() {
    TWindow* window = CreateDialogWindow();
    if (!window) return false;
    fWindow = window;
    // Remembered only when this call changed the input state, so a dialog opened over another does
    // not turn the input on too early.
    if (EnableGameInput(false)) fOwnerDisabled = true;
    fWindow->Center(1, 1, 0);
    fBegun = true;
    OnInitDialog();
    return true;
}

int CSplitModalDialog::EndModal() {
    if (!fBegun) BeginModal();
    bool wasActive = false;
    if (fWindow) {
        // OnInitDialog may already have called EndDialog; its result then stands and no pose runs.
        if (!fEndRequested) {
            const PoseResult pose = fWindow->PoseModally();
            // A window freed during the pose is gone with its behaviour.
            if (pose.windowFreed) fWindow = nullptr;
            if (!fEndRequested) fModalResult = pose.windowFreed ? kDialogCancel : ResultOfDismisser(pose.dismisser);
        }
        if (fWindow) {
            // Read before Close, while the window can still hold the focus.
            wasActive = fWindow->GetHost() && plat::Hosts().focus() == fWindow->GetHost()->GetHostId();
            fWindow->Close();
        }
    }
    if (fOwnerDisabled) {
        fOwnerDisabled = false;
        EnableGameInput(true);
    }
    // The game view becomes the active window again when the dialog was.
    if (wasActive && GetGameView()) plat::Hosts().setFocus(plat::kMainHost);
    fEnded = true;
    return fModalResult;
}

void CSplitModalDialog::DestroyModal() {
    if (!fBegun) return;
    if (fWindow) {
        TWindow* window = fWindow;
        fWindow = nullptr;
        window->Free();
    }
    fEnded = false;
    fBegun = false;
    fEndRequested = false;
}

void CSplitModalDialog::EndDialog(int result) {
    fModalResult = result;
    fEndRequested = true;
    // The blank id is not read as a cancel here, because fEndRequested makes EndModal keep the
    // stored result.
    if (fWindow && fWindow->IsPosed()) fWindow->Dismiss(kBlankId, 0);
}

int CSplitModalDialog::ResultOfDismisser(std::int32_t dismisser) {
    if (!fWindow) return kDialogCancel;
    const TDialogBehavior* behavior = fWindow->GetDialogBehavior();
    // A window whose default id is blank must not turn a blank dismisser into OK.
    if (dismisser == behavior->fDefaultId && dismisser != kBlankId) return kDialogOk;
    if (dismisser == behavior->fCancelId || dismisser == kBlankId) return kDialogCancel;
    return dismisser;
}
