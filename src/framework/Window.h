#pragma once
// Windows: the roots of view trees shown in hosts of their own over the game screen
// (panels, notices, dialogs, floating tool windows).
//
// A window embeds a dialog behaviour (default and cancel buttons, the modal pose). Open
// makes its host (a CMcWindow, see framework/McWindow.h) the first time and shows it;
// Close hides it and keeps it; Free (or CloseAndFree) destroys the host and the window.
// The window's location and size are those of its host's client area on the canvas; its
// own space is that client area, so the coordinate walks of its views end at it.
// Every window stands in gWindowList, newest first, from construction to destruction.
//
// States: made (no host) -> open (host shown) -> closed (host hidden) -> freed.

#include <cstdint>
#include <list>
#include <string>

#include "framework/Behaviors.h"
#include "framework/Ids.h"
#include "framework/View.h"

class CMcWindow;

// Window messages of the hosts.
inline constexpr std::uint32_t kWindowCommandMessage = 0x468; // wParam: the code below
inline constexpr std::uint32_t kIncludeViewMessage = 0x4EF;
enum WindowCommand : std::uintptr_t {
    kWindowOpened = 0,
    kWindowClosed = 1,
    kWindowShow = 2,
    kWindowHide = 3,
    kWindowDestroy = 4,
};

inline constexpr std::int32_t kFloatWindowKind = MakeId("fwnd");

// The results of a dialog's modal run as its callers see them. OK and Cancel are also the
// ids of the buttons that end a dialog so.
enum DialogResult : std::int32_t {
    kNoDialog = -1, // the dialog could not be made: nothing was shown
    kDialogOk = 1,
    kDialogCancel = 2,
};

// Called after every modal pose of a window: the program puts the wait cursor back when a
// phase step is running. Null: nothing.
extern void (*gAfterModalPoseHook)();

class TWindow : public TView {
    KV_DECLARE_CLASS(TWindow)

public:
    // Joins gWindowList at its head; the embedded behaviour is initialised as modal with
    // blank button ids and owned by the window.
    TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;
    // Leaves gWindowList.
    ~TWindow() override;

    // The template's settings: the window kind, the floating flag (kept; every window's
    // host opens in front of all before it, floating or not) and the close-box flag (kinds
    // 48 and 8000 get a close box).
    void SetTemplateWindow(std::int16_t kind, std::int32_t floating, std::int32_t closeBox);
    std::int16_t GetWindowKindValue() const { return fWindowKind; }
    bool IsFloating() const { return fFloating != 0; }
    bool HasCloseBox() const { return fCloseBox != 0; }
    bool IsOpened() const { return fOpened != 0; }
    // The host, once made (null before the first Open and after Free).
    CMcWindow* GetHost() const { return fHost; }

    // --- TObject, TEventHandler and TView --------------------------------------------
    // Destroys the host (when there is one) first, then frees the tree and the window.
    void Free() override;
    // Windows cannot be cloned: reports and answers null.
    TObject* Clone() const override;
    // Event 26 is reported and dropped; others go to the next handler.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // The dialog behaviour first, then DoEvent.
    void HandleEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    TWindow* GetWindow() override;
    TWindow* GetEnclosingWindow() override;
    // Makes the host the first time; shows it when the window is not visible; opens the
    // subviews.
    void Open() override;
    // Hides the host (kept for the next Open).
    void Close() override;
    // Shows or hides the host, then as a view.
    void SetShown(bool shown, bool redraw) override;
    // Opened, drawing enabled, a host, and shown.
    bool IsVisible() override;
    // The window's space is its host's client area: these end every walk.
    void LocalToGlobal(Point& point) override;
    void LocalToGlobalPt(Point& point) override;
    void GlobalToLocal(Point& point) override;
    void LocalToGlobalRect(Rect& rect) override;
    // 3 everywhere.
    std::int16_t HitTest(Point point) override;
    void ReservedOp1(std::int32_t a) override;
    void ReservedOp2(std::int32_t a, std::int32_t b) override;
    void ReservedOp3(std::int32_t a) override;
    void ReservedOp4(std::int32_t a, std::int32_t b) override;

    // --- the window's operations -----------------------------------------------------
    virtual void SetModal(std::int32_t modal);
    virtual void SetDefaultAndCancel(std::int32_t defaultId, std::int32_t cancelId);
    virtual std::int32_t IsModal();
    // The program's one modal runner. Poses the window modally (modal for the pose when it
    // was not; see TDialogBehavior), then calls gAfterModalPoseHook, and answers what
    // dismissed it (a button's id, the window's own id for a key, blank when the pose ended
    // without a dismissal: the window was freed, the program quits) and whether the window
    // was freed meanwhile.
    virtual PoseResult PoseModally();
    // True while the window is posed.
    bool IsPosed() const { return fPoseDepth > 0; }
    virtual std::int32_t IsDismissed();
    virtual void Dismiss(std::int32_t id, std::int32_t flag);
    virtual TDialogBehavior* GetDialogBehavior();
    virtual void UnsupportedWindowOp();
    // With a host: the host is centred on the canvas. Without: the location is centred
    // along the asked directions, (640 - width) / 2 and (480 - height) / 2.
    virtual void Center(std::int32_t horizontal, std::int32_t vertical, std::int32_t ignored);
    virtual void UnsupportedCall(std::int32_t a);
    // Close, then Free.
    virtual void CloseAndFree();
    // The host's title (nothing, or empty, without a host).
    virtual void SetTitle(const std::string& title);
    virtual void GetTitle(std::string& out);

protected:
    friend class CMcWindow;

    std::int16_t fWindowKind = 0;
    std::int32_t fCloseBox = 0;
    std::int32_t fFloating = 0;
    TDialogBehavior fDialogBehavior;
    std::int32_t fOpened = 0;
    CMcWindow* fHost = nullptr;
    int fPoseDepth = 0;
};

class TFloatWindow : public TWindow {
    KV_DECLARE_CLASS(TFloatWindow)

public:
    TFloatWindow() = default;
    // 'fwnd'.
    virtual std::int32_t GetWindowKind();
};

// Every window in existence, newest first.
extern std::list<TWindow*> gWindowList;

// Walks gWindowList from the newest window. The loop may free the current window, but not
// the following one.
class TWindowIterator {
public:
    TWindowIterator() = default;
    TWindow* First();
    TWindow* Next();
    bool More() const { return fCurrent != nullptr; }

private:
    TWindow* Take();

    std::list<TWindow*>::iterator fNext{};
    TWindow* fCurrent = nullptr;
};
