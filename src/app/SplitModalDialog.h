#pragma once
// A dialog run modally in two halves, so that its caller can fill the dialog's controls
// after its window exists and before the modal loop starts, and read them after the loop
// has ended and before the window goes away.
//
// A dialog is a framework window (built by CreateDialogWindow, the dialog's template) and
// its owner is the game view. States: constructed -> begun (window made, owner's input
// off) -> ended (loop over, window hidden, owner's input on again) -> destroyed (window
// gone, flags clear). EndModal begins the dialog itself when BeginModal was not called.
//
// A dialog without a template (CreateDialogWindow answers null): BeginModal answers false
// and does nothing; EndModal shows nothing, runs no loop and answers the initial modal
// result (kNoDialog), which callers take as a refusal.
//
// The modal result: kDialogOk when the window's default button dismissed it, kDialogCancel
// for its cancel button (and when the window went away or the program quits during the
// loop), the value given to EndDialog, or else the id of what dismissed it.

#include <cstdint>

#include "app/AppDialogs.h"

class CIncludeView;
class TWindow;

class CSplitModalDialog {
public:
    CSplitModalDialog() = default;
    CSplitModalDialog(const CSplitModalDialog&) = delete;
    CSplitModalDialog& operator=(const CSplitModalDialog&) = delete;
    // An ended dialog is destroyed. A dialog begun but never ended loses its window too,
    // but its owner's input stays off: only the second half turns it on again.
    virtual ~CSplitModalDialog();

    // The first half: makes the window (hidden) and turns the owner's input off when it
    // was on. False when the dialog has no template.
    virtual bool BeginModal();
    // The second half: runs the modal loop (unless the dialog was ended while it was being
    // made), hides the window, turns the owner's input back on when the first half turned
    // it off, and answers the modal result. The window still exists afterwards.
    int EndModal();
    // Destroys the window of a begun dialog and clears its state; nothing otherwise.
    void DestroyModal();
    // Ends the dialog with the result: its pose ends at once when it is posed; when it is
    // not posed yet (called while the dialog is being made), the loop will not run.
    void EndDialog(int result);

    TWindow* GetDialogWindow() const { return fWindow; }
    bool IsBegun() const { return fBegun; }
    bool IsEnded() const { return fEnded; }
    bool IsCreated() const { return fWindow != nullptr; }
    bool OwnerDisabled() const { return fOwnerDisabled; }
    int ModalResult() const { return fModalResult; }

protected:
    // The dialog's window with its controls; null when the dialog has no template.
    virtual TWindow* CreateDialogWindow() = 0;
    // The window exists: copy the members to the controls.
    virtual void OnInitDialog() {}
    // The modal result of a pose that ended with that dismisser.
    virtual int ResultOfDismisser(std::int32_t dismisser);

private:
    TWindow* fWindow = nullptr;
    CIncludeView* fOwner = nullptr;
    bool fBegun = false;
    bool fEnded = false;
    bool fOwnerDisabled = false;
    bool fPosing = false;
    bool fEndRequested = false;
    int fModalResult = kNoDialog;
};
