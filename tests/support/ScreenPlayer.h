#pragma once
// An automated person at the program's screens. It acts only as a person does: it presses and
// lets go of the mouse at points of the 640 x 480 canvas and types keys and text, all through
// the backend's input queue (its "hands"); it looks only at what a person sees: the screen on
// show, the windows open with their views (ids, rectangles, shown and enabled), the canvas.
//
// The program runs its own loop, with its nested modal loops and waits. The person's script
// runs on a thread of its own, in strict alternation with that loop: a timer of the loop hands
// the script control and waits until the script gives it back (Pass, WaitUntil), so the program
// never runs while the script does, and a script never needs a loop to return. When the
// script ends or fails, the loop is asked to quit, which unwinds every nested loop.
//
// A loop pass of the person is a quiet moment of the program: the timer hands over control
// only when the loop has waited (had nothing left to do) since the person's last turn. So a
// pass means the same on the headless backend's virtual clock and in a real window on a
// loaded machine, where the program may take many heartbeats to draw a screen. The timer is
// a watcher's (EventLoop::setWatchTimer): its beats wake none of the program's idle work,
// so a program that would sit still without the person sits still with the person watching.
//
//     player.ClickView(MakeId("trad"));
//     player.WaitUntil("the Board of Trade", [] { return ScreenPlayer::Screen() == kScreenTrade; });
//
// Every wait has a generous bound on loop passes, only a guard; a wait that never comes true
// fails with a message naming the screen and the windows open, instead of hanging.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "gfx/QDTypes.h"
#include "port/plat/EventLoop.h"
#include "port/plat/Input.h"
#include "port/plat/Keys.h"
#include "port/plat/headless/HeadlessBackend.h"

class TView;
class TWindow;

// How the person's input reaches the program: points are canvas points.
class PlayerHands {
public:
    virtual ~PlayerHands() = default;
    // The pointer moved to the point (where it stays: the map scrolls while it rests at an
    // edge of the screen).
    virtual bool Move(Point canvas) = 0;
    virtual bool Press(Point canvas, plat::MouseButton button) = 0;
    virtual bool Release(Point canvas, plat::MouseButton button) = 0;
    virtual bool Key(plat::VirtualKey key, bool down) = 0;
    virtual bool Text(const std::string& utf8) = 0;
};

// The headless backend's input queue (the canvas is the host's client area).
class HeadlessHands : public PlayerHands {
public:
    explicit HeadlessHands(plat::HeadlessBackend& backend) : fBackend(backend) {}
    bool Move(Point canvas) override;
    bool Press(Point canvas, plat::MouseButton button) override;
    bool Release(Point canvas, plat::MouseButton button) override;
    bool Key(plat::VirtualKey key, bool down) override;
    bool Text(const std::string& utf8) override;

private:
    plat::HeadlessBackend& fBackend;
};

// What ended a script: a wait that never came true, a view not on the screen, input refused.
class PlayFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A view as the person sees it: its id, its rectangle on the canvas, shown and enabled.
struct SeenView {
    std::int32_t id = 0;
    Rect canvas;
    bool shown = false;
    bool enabled = false;
};

// An open window: its views (tree order), its rectangle on the canvas, whether it is posed
// modally, and the template it matches (by its views' ids and its size; 0 none).
struct SeenWindow {
    TWindow* window = nullptr;
    Rect canvas;
    bool modal = false;
    std::int16_t templateNumber = 0;
    std::vector<SeenView> views;
};

// The numbered templates of assets/templates/, read as a person learns what each screen and
// window looks like: the screens' numbers and the windows' sizes and views' ids.
class TemplateCatalogue {
public:
    // Reads every "<number>.txt" of the folder; an unreadable file is left out.
    explicit TemplateCatalogue(const std::string& folder);
    const std::set<std::int16_t>& Numbers() const { return fNumbers; }
    // The window template whose views' ids are most like these (then the most views of the
    // same kind, then the size break ties); 0 when none is close. `kinds` gives the class of
    // the view of each id where it is known.
    std::int16_t MatchWindow(Point size, const std::set<std::int32_t>& ids,
                             const std::map<std::int32_t, std::string>& kinds = {}) const;

private:
    struct WindowLook {
        std::int16_t number = 0;
        Point size;
        std::set<std::int32_t> ids;
        std::map<std::int32_t, std::string> kinds; // each view's class, by id
    };
    std::set<std::int16_t> fNumbers;
    std::vector<WindowLook> fWindows;
};

class ScreenPlayer : public plat::TimerTarget {
public:
    struct Options {
        std::uint32_t periodMs = 5;    // how often the loop hands the script control
        int passes = 20000;            // the bound of a wait that names none
        const TemplateCatalogue* catalogue = nullptr; // recognises windows when set
        // The script runs on the loop's own thread, on a stack of its own: a hand-off is a
        // switch of stacks instead of waking the other thread and putting this one to sleep.
        // The program does the same work either way; a benchmark of the program's turn times
        // that work without the threads' wake-ups, which are the script's cost, not the
        // program's.
        bool scriptOnLoopThread = false;
    };

    ScreenPlayer(plat::EventLoop& loop, PlayerHands& hands, Options options);
    ~ScreenPlayer() override;
    ScreenPlayer(const ScreenPlayer&) = delete;
    ScreenPlayer& operator=(const ScreenPlayer&) = delete;

    // Runs the program's loop on this thread and the script on its own, in turns, until the
    // script ends (the loop is then asked to quit) or the loop ends first. Answers the
    // failure that ended the script, empty when it ran to its end.
    std::string Play(const std::function<void(ScreenPlayer&)>& script);

    // --- acting (from the script) ------------------------------------------------------
    // The pointer moved to a canvas point, where it rests (what lies under it shows its
    // help); a loop pass after.
    void MoveTo(Point canvas);
    // The pointer moved to a canvas point, a press and a release there, a loop pass after
    // each.
    void Click(Point canvas, plat::MouseButton button = plat::MouseButton::Left);
    // A click at the middle of the view with this id in the front-most window that holds
    // it on the screen; fails when no window shows it.
    void ClickView(std::int32_t id);
    // A click at a point of a view (its own coordinates).
    void ClickAt(TView* view, Point local, plat::MouseButton button = plat::MouseButton::Left);
    // A key pressed and let go.
    void PressKey(plat::VirtualKey key);
    // Text typed, one character at a time.
    void Type(const std::string& text);
    // Gives the loop `count` passes.
    void Pass(int count = 1);
    // Leaves the program alone for `ms` milliseconds of its clock, as a person watching a
    // still screen does: the loop runs without the person's turns, then the script goes on.
    void Rest(std::uint32_t ms);
    // Gives the loop passes until `done` is true; fails after `passes` (-1: the options'
    // bound) naming `what`, the screen and the windows.
    void WaitUntil(const std::string& what, const std::function<bool()>& done, int passes = -1);
    // Clicks the "okay" of the front-most modal window where a person sees it (a plain picture
    // button shows itself only while pressed). False when none waits.
    bool AnswerNotice();
    // Runs `work` on the program's loop, where the program runs its own work, and gives the
    // loop passes until it has ended, answering every notice it poses meanwhile as a person
    // does (AnswerNotice): a modal window runs its loop on the loop's thread, so the game is
    // never called from the script's own. What the work throws is thrown again here; a work
    // that has not ended after `passes` (-1: the options' bound) fails naming `what`. The
    // work outlives a failed script until its loop unwinds: it captures what it uses by value.
    void OnLoop(const std::string& what, std::function<void()> work, int passes = -1);
    // Fails the script with the screen and windows described, and the person's last click
    // or key.
    [[noreturn]] void Fail(const std::string& what) const;
    const std::string& LastAction() const { return fLastAction; }

    // --- seeing ------------------------------------------------------------------------
    static std::int16_t Screen();
    // The windows open, front-most first.
    std::vector<SeenWindow> Windows() const;
    // The view with this id in the front-most window holding it where a person sees it (its
    // window shown, its superviews shown, on the canvas; enabled when `takingClicks`), or null.
    static TView* Find(std::int32_t id, bool takingClicks = false);
    // The view's rectangle on the canvas.
    static Rect CanvasRect(TView* view);
    // "screen 2013; windows: 9200 at (98,166) modal [okay ...]".
    std::string Describe() const;

    // --- what the run met -------------------------------------------------------------
    const std::map<std::int16_t, int>& ScreensSeen() const { return fScreens; }
    const std::map<std::int16_t, int>& WindowsSeen() const { return fWindows; }
    int PassCount() const { return fPassCount; }
    // The passes each screen and window was seen on (by screen number or the window's
    // template number). onFirstSight is called on the loop's thread on the third pass a
    // screen or window is seen, when it has been drawn, e.g. to write the canvas out.
    std::function<void(std::int16_t number)> onFirstSight;

    void onTimer(std::uint32_t id) override;

private:
    struct Aborted {};
    struct ScriptStack;
    void Yield();
    std::string PlayOnThread(const std::function<void(ScreenPlayer&)>& script);
    std::string PlayOnLoopThread(const std::function<void(ScreenPlayer&)>& script);
    // The script's part of a run: runs it, catching what ends it, and answers the failure.
    std::string RunScript(const std::function<void(ScreenPlayer&)>& script);
    // Hands control to the script's turn and back again (the loop's side and the script's).
    void LetScriptRun(std::unique_lock<std::mutex>& lock);
    void LetLoopRun(std::unique_lock<std::mutex>& lock);
    void Look();

    plat::EventLoop& fLoop;
    PlayerHands& fHands;
    Options fOptions;
    std::mutex fMutex;
    std::condition_variable fTurn;
    bool fScriptsTurn = false;
    bool fAbort = false;
    bool fFinished = false;
    int fPassCount = 0;
    std::uint64_t fWaitsSeen = 0; // the loop's waits at the person's last turn
    std::string fLastAction;      // the last click or key, for a failure's message
    std::map<std::int16_t, int> fScreens;
    std::map<std::int16_t, int> fWindows;
    std::unique_ptr<ScriptStack> fStack; // the script's stack when it runs on the loop's thread
};
