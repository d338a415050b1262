#pragma once
// A dialog run modally in two halves, so that its caller can fill the dialog's widgets
// after its window exists and before the pose starts, and read them after the pose has
// ended and before the window goes away. The pose is the window's own
// (TWindow::PoseModally); this class only splits the run around it.
//
// States: constructed -> begun (window made and centred, the game's input off) -> ended
// (pose over, window hidden, the game's input on again when the first half turned it off)
// -> destroyed (window gone, flags clear). EndModal begins the dialog itself when
// BeginModal was not called.
//
// A dialog without a template (CreateDialogWindow answers null): BeginModal answers false
// and does nothing; EndModal shows nothing, runs no pose and answers the initial modal
// result (kNoDialog), which callers take as a refusal.
//
// The modal result (framework/Window.h): kDialogOk when the window's default button
// dismissed it, kDialogCancel for its cancel button (and when the window went away or the
// program quits during the pose), the value given to EndDialog, or else the id of what
// dismissed it. DialogHandle, below, runs a dialog window whose button ids are the results.

#include <cstdint>
#include <utility>

#include "framework/Ids.h"
#include "framework/Window.h"

class CSplitModalDialog {
public:
    CSplitModalDialog() = default;
    CSplitModalDialog(const CSplitModalDialog&) = delete;
    CSplitModalDialog& operator=(const CSplitModalDialog&) = delete;
    // An ended dialog is destroyed. A dialog begun but never ended loses its window too,
    // but the game's input stays off: only the second half turns it on again.
    virtual ~CSplitModalDialog();

    // The first half: makes the window (hidden, centred) and turns the game's input off
    // when it was on. False when the dialog has no template.
    virtual bool BeginModal();
    // The second half: poses the window (unless the dialog was ended while it was being
    // made), hides it, turns the game's input back on when the first half turned it off,
    // and answers the modal result. The window still exists afterwards, unless it was freed
    // during the pose.
    int EndModal();
    // Destroys the window of a begun dialog and clears its state; nothing otherwise.
    void DestroyModal();
    // Ends the dialog with the result: its pose ends at once when it is posed; when it is
    // not posed yet (called while the dialog is being made), the pose will not run.
    void EndDialog(int result);

    TWindow* GetDialogWindow() const { return fWindow; }
    bool IsBegun() const { return fBegun; }
    bool IsEnded() const { return fEnded; }
    bool IsCreated() const { return fWindow != nullptr; }
    bool OwnerDisabled() const { return fOwnerDisabled; }
    int ModalResult() const { return fModalResult; }

protected:
    // The dialog's window with its widgets; null when the dialog has no template.
    virtual TWindow* CreateDialogWindow() = 0;
    // The window exists: copy the members to the widgets.
    virtual void OnInitDialog() {}
    // The modal result of a pose that ended with that dismisser.
    virtual int ResultOfDismisser(std::int32_t dismisser);

private:
    TWindow* fWindow = nullptr;
    bool fBegun = false;
    bool fEnded = false;
    bool fOwnerDisabled = false;
    bool fEndRequested = false;
    int fModalResult = kNoDialog;
};

// A dialog window of class D run split-modally, for the length of a scope: the window is
// made with the handle (so its owner fills the widgets), Run poses it and answers the id
// of the button that ended it (kDialogCancel for a pose ended without one or a window that
// went during the pose), the widgets are read afterwards, and the handle frees the window
// when it goes.
template <class D> class DialogHandle : public CSplitModalDialog {
public:
    template <class... Args> explicit DialogHandle(Args&&... args) : fMade(new D(std::forward<Args>(args)...)) {}
    // A window never run is freed here; a run one by the split-modal dialog.
    ~DialogHandle() override {
        if (fMade) fMade->Free();
    }

    D* operator->() const { return Get(); }
    // The window; null once it went during a pose.
    D* Get() const { return fMade ? fMade : static_cast<D*>(GetDialogWindow()); }
    bool Alive() const { return Get() != nullptr; }
    // Both halves; may be run again while the window lives.
    std::int32_t Run() { return Alive() ? EndModal() : kDialogCancel; }

protected:
    TWindow* CreateDialogWindow() override { return std::exchange(fMade, nullptr); }
    int ResultOfDismisser(std::int32_t dismisser) override { return dismisser == kBlankId ? kDialogCancel : dismisser; }

private:
    D* fMade;
};
