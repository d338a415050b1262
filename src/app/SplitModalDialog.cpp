#include "app/SplitModalDialog.h"

#include "app/GameView.h"
#include "framework/Ids.h"
#include "framework/McWindow.h"
#include "framework/Window.h"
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
    fOwner = GetGameView();
    if (fOwner && fOwner->IsInputEnabled()) {
        fOwner->EnableInput(false);
        fOwnerDisabled = true;
    }
    fWindow->Center(1, 1, 0);
    fBegun = true;
    OnInitDialog();
    return true;
}

int CSplitModalDialog::EndModal() {
    if (!fBegun) BeginModal();
    bool wasActive = false;
    if (fWindow) {
        if (!fEndRequested) {
            TDialogBehavior* behavior = fWindow->GetDialogBehavior();
            const std::int32_t wasModal = behavior->fModal;
            behavior->fModal = 1;
            fPosing = true;
            const TDialogBehavior::PoseResult pose = behavior->RunPose();
            fPosing = false;
            if (pose.ownerFreed) {
                // The window (and its behaviour) went during the loop.
                fWindow = nullptr;
                if (!fEndRequested) fModalResult = kDialogCancel;
            } else {
                behavior->fModal = wasModal;
                if (!fEndRequested) fModalResult = ResultOfDismisser(pose.dismisser);
            }
            if (gAfterModalPoseHook) gAfterModalPoseHook();
        }
        if (fWindow) {
            wasActive = fWindow->GetHost() && plat::Hosts().focus() == fWindow->GetHost()->GetHostId();
            fWindow->Close();
        }
    }
    if (fOwnerDisabled) {
        fOwnerDisabled = false;
        if (fOwner) fOwner->EnableInput(true);
    }
    if (fOwner && wasActive) plat::Hosts().setFocus(plat::kMainHost);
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
    if (fPosing && fWindow) fWindow->Dismiss(kBlankId, 0);
}

int CSplitModalDialog::ResultOfDismisser(std::int32_t dismisser) {
    if (!fWindow) return kDialogCancel;
    const TDialogBehavior* behavior = fWindow->GetDialogBehavior();
    if (dismisser == behavior->fDefaultId && dismisser != kBlankId) return kDialogOk;
    if (dismisser == behavior->fCancelId || dismisser == kBlankId) return kDialogCancel;
    return dismisser;
}
