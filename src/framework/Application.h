#pragma once
// The application object and the framework's side of the event loop.
//
// TApplication keeps the target handler, the idle cohandlers, and maps the standard menu
// command numbers to commands of the main window. There is one: its constructor sets
// gApplication and its destructor clears it.
//
// Posted commands. DispatchCommand (and so PostCommand) on the application posts message
// kPostedCommandMessage, lParam = the command, to a target the framework owns; when the
// loop delivers it, the command's Process runs (PerformCommand: DoIt, then Free). So a
// command runs after the current step has returned, once, in posting order, and is then
// freed. The framework keeps the commands still queued: a quit leaves them unrun, and
// FreePostedCommands (called by the application's destructor, and at program exit) frees
// them and withdraws their messages from the current loop. A message whose command is no
// longer queued is ignored; a command with no context cannot run and is freed. A command's
// message joins the loop group the command names (TCommand::fPostGroup), and
// CancelPostedGroup frees the commands of a group with the rest of its items.
//
// Idle. ApplicationIdle is the platform loop's idle callback (the app layer installs it):
// on count 0 it runs IdleCohandlers(0), then on every call IdleCohandlers(1). Asking the
// loop for idle calls without end would spin the processor, and on a virtual clock it
// would spin for ever, since that clock only moves while the loop waits. So the callback
// asks for more idle only while a cohandler answered non-zero in the phase-1 pass (it
// asked to be called again at once). Otherwise it lets the loop wait, and when a
// cohandler will be due later it sets a one-shot wake-up timer for the moment it falls
// due: the loop (or the virtual clock) sleeps until that timer or an earlier one, and
// idle runs again then. With nobody due (no cohandlers, or all disabled or never idled)
// no timer is set, so a headless loop with nothing else to do starves instead of
// spinning. A cohandler with frequency 0 is idled every millisecond rather than
// continuously. The wake-up is a timer event, so the pass after it starts with phase 0.
//
// While a cohandler is due later the loop keeps waking for it, so a headless run with
// such a cohandler does not starve: drive it with runUntil, pumpOne or drain. A cohandler
// that keeps answering non-zero keeps the loop idling without waiting, as it asked; it
// has to stop by itself.

#include <cstdint>
#include <functional>
#include <list>

#include "framework/EventHandler.h"
#include "port/plat/EventLoop.h"

// Window messages the framework posts.
inline constexpr std::uint32_t kPostedCommandMessage = 0xBC0;
inline constexpr std::uint32_t kWmCommand = 0x0111; // wParam: the command id, lParam: 0
inline constexpr std::uint32_t kWmClose = 0x0010;

// Command ids of the main window's standard commands.
inline constexpr std::uintptr_t kIdAppAbout = 0xE140;
inline constexpr std::uintptr_t kIdFileNew = 0xE100;
inline constexpr std::uintptr_t kIdFileOpen = 0xE101;
inline constexpr std::uintptr_t kIdFileClose = 0xE102;
inline constexpr std::uintptr_t kIdFileSave = 0xE103;
inline constexpr std::uintptr_t kIdFileSaveAs = 0xE104;

// The menu command numbers the application maps (DoMenuCommand).
enum StandardCommandNumber : std::int32_t {
    kCmdAbout = 1,     // about box
    kCmdNewFirst = 10, // 10..19: new
    kCmdNewLast = 19,
    kCmdOpenFirst = 20, // 20..29: open
    kCmdOpenLast = 29,
    kCmdSave = 30,
    kCmdClose = 31,
    kCmdSaveAs = 32,
    kCmdQuit = 36, // kWmClose to the main window
};

class TApplication : public TCommandHandler {
    KV_DECLARE_CLASS(TApplication)

public:
    // Becomes gApplication.
    TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    // Frees the commands still queued, forgets the cohandlers, clears gApplication.
    ~TApplication() override;

    // Posts the command (see the top of this file). A command already queued is not
    // posted again.
    void DispatchCommand(TCommand* command) override;
    // Posts the main window's command for a standard command number; any other number
    // goes to the next handler.
    void DoMenuCommand(std::int32_t command) override;

    virtual void SetTarget(TEventHandler* handler);
    virtual TEventHandler* GetTarget() const;
    // Empty; the game's edge scrolling ends by calling it.
    virtual void MouseMoved(std::int32_t h, std::int32_t v, std::int32_t keyFlags);
    // Non-zero: puts the handler at the front of the cohandlers (twice installed, twice
    // idled). 0: removes the front-most occurrence; nothing when absent.
    virtual void InstallCohandler(TEventHandler* handler, std::int32_t install);
    // HandleIdle(phase) of every cohandler from the front.
    virtual void IdleCohandlers(std::int32_t phase);

    // The idle callback's work for idle count `count`; true asks for another idle call.
    bool Idle(long count);

    // Two words only the game's screens read and write.
    std::int32_t fScreenWord1 = 0;
    std::int32_t fScreenWord2 = 0;

private:
    struct Cohandler {
        TEventHandler* handler;
        bool removed; // taken out while a pass was running; erased after it
    };
    class WakeTimer : public plat::TimerTarget {
    public:
        void onTimer(std::uint32_t id) override;
    };

    void ArmWakeTimer();

    TEventHandler* fTarget = nullptr;
    std::list<Cohandler> fCohandlers;
    int fIdleDepth = 0;
    bool fIdleAgain = false;
    WakeTimer fWake;
};

extern TApplication* gApplication;

// The platform loop's idle callback: gApplication's Idle; false without an application.
bool ApplicationIdle(long count);

// Frees every posted command that has not run and withdraws its message from the loop.
void FreePostedCommands();
// Ends everything of the loop group `group` still waiting: the current loop's messages and
// closures of the group are withdrawn and the posted commands that joined it freed unrun.
// Nothing for group 0; without a current loop only the commands are freed.
void CancelPostedGroup(std::uint32_t group);

// Where the standard menu commands are posted: the main window, which the app layer
// installs. Without one they are dropped.
void SetMainWindowTarget(plat::MessageTarget* target);
plat::MessageTarget* GetMainWindowTarget();

// The game's input, on at first: while it is off the game view ignores the mouse,
// accelerators are not translated and edge scrolling rests. This is the one switch for it:
// a modal pose turns it off for its duration (TDialogBehavior::PoseModally), a split-modal
// dialog from its first half on. Answers the previous state.
bool EnableGameInput(bool enable);
bool IsGameInputEnabled();
// True while the game's input is off, as it is while a modal framework window is up.
bool IsModalDialogActive();

// Lets idle run while nothing is waiting, then handles one item of the loop. Answers 1;
// when the loop is quitting, the exit code of the quit; 0 when a headless loop has nothing
// left that could ever happen.
int PumpOneMessage();
// Runs the loop (idle included) until `done` answers true. It is asked before every item and
// after every idle pass, so a wait for something an idle pass brings about (an animation's
// last frame) ends then, not at the next input or timer, which on a still screen may never
// come. True when `done` came true; false when the loop is quitting, or a headless loop has
// nothing left that could ever happen.
bool PumpMessagesUntil(const std::function<bool()>& done);
