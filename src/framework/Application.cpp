/*
 * Runs commands, idle work and menu choices for the application on top of the platform's event
 * loop. DispatchCommand queues a command and posts a message that carries its pointer; when the
 * message arrives, the queue decides whether that command is still there to run. Idle gives the
 * cohandlers their turn, then either asks for another call at once or has ArmWakeTimer set a timer
 * for the soonest one due. The queue, the main window target and the input switch belong to the
 * program rather than to a TApplication object, so they outlive it.
 */
#include "framework/Application.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <utility>

#include "framework/Failure.h"
#include "framework/Timing.h"
#include "port/plat/Platform.h"

KV_IMPLEMENT_CLASS(TApplication, TCommandHandler)

TApplication* gApplication = nullptr;

namespace {

// The framework's receiver of posted commands, and the list of those still queued.
class PostedCommands : public plat::MessageTarget {
public:
    PostedCommands() = default;
    PostedCommands(const PostedCommands&) = delete;
    PostedCommands& operator=(const PostedCommands&) = delete;
    // At program exit: frees what is left without touching a loop, which may be gone.
    ~PostedCommands() override { FreeQueued(); }

    void Post(TCommand* command) {
        // A second entry for the same command would be left pointing at freed memory once the
        // first had run.
        if (IsQueued(command)) {
            KV_FAIL_ASSERTION();
            return;
        }
        fQueued.push_back(command);
        plat::Loop().postInGroup(command->fPostGroup, this, kPostedCommandMessage, 0,
                                 reinterpret_cast<std::intptr_t>(command));
    }

    void onMessage(std::uint32_t message, std::uintptr_t, std::intptr_t lParam) override {
        if (message != kPostedCommandMessage) return;
        auto* command = reinterpret_cast<TCommand*>(lParam);
        // The pointer is only compared until the queue confirms it, since the command behind it
        // may be gone.
        auto it = std::find(fQueued.begin(), fQueued.end(), command);
        if (it == fQueued.end()) return; // freed while its message waited
        // Off the queue before it runs, so that FreePostedCommands or CancelPostedGroup called
        // from the command itself does not free it while it is running.
        fQueued.erase(it);
        if (command->GetContext()) {
            command->Process();
        } else {
            command->Free();
        }
    }

    void FreeAll() {
        plat::Loop().cancelPosted(this);
        FreeQueued();
    }

    // The commands of the group leave the queue and are freed; their messages, left in the
    // loop, find them gone.
    void FreeGroup(std::uint32_t group) {
        std::deque<TCommand*> kept;
        std::deque<TCommand*> freed;
        for (TCommand* command : fQueued) (command->fPostGroup == group ? freed : kept).push_back(command);
        // The queue is whole again before the first Free, so a Free that posts or cancels commands
        // sees a valid list.
        fQueued = std::move(kept);
        for (TCommand* command : freed) command->Free();
    }

private:
    void FreeQueued() {
        while (!fQueued.empty()) {
            TCommand* command = fQueued.front();
            fQueued.pop_front();
            command->Free();
        }
    }

    bool IsQueued(const TCommand* command) const {
        return std::find(fQueued.begin(), fQueued.end(), command) != fQueued.end();
    }

    std::deque<TCommand*> fQueued;
};

PostedCommands& Posted() {
    static PostedCommands posted;
    return posted;
}

plat::MessageTarget* gMainWindowTarget = nullptr;
bool gGameInputEnabled = true;

void PostToMainWindow(std::uint32_t message, std::uintptr_t wParam) {
    if (gMainWindowTarget) plat::Loop().post(gMainWindowTarget, message, wParam, 0);
}

} // namespace

TApplication::TApplication() { gApplication = this; }

TApplication::~TApplication() {
    FreePostedCommands();
    // The timer's target is a member of this object and must not be called once the object is
    // gone.
    plat::Loop().killTimersOf(&fWake);
    fCohandlers.clear();
    if (gApplication == this) gApplication = nullptr;
}

void TApplication::DispatchCommand(TCommand* command) {
    if (command) Posted().Post(command);
}

void TApplication::DoMenuCommand(std::int32_t command) {
    if (command == kCmdAbout) {
        PostToMainWindow(kWmCommand, kIdAppAbout);
    } else if (command >= kCmdNewFirst && command <= kCmdNewLast) {
        // The whole range 10..19 posts one id, so the window cannot tell 14 from 10.
        PostToMainWindow(kWmCommand, kIdFileNew);
    } else if (command >= kCmdOpenFirst && command <= kCmdOpenLast) {
        PostToMainWindow(kWmCommand, kIdFileOpen);
    } else if (command == kCmdSave) {
        PostToMainWindow(kWmCommand, kIdFileSave);
    } else if (command == kCmdClose) {
        PostToMainWindow(kWmCommand, kIdFileClose);
    } else if (command == kCmdSaveAs) {
        PostToMainWindow(kWmCommand, kIdFileSaveAs);
    } else if (command == kCmdQuit) {
        PostToMainWindow(kWmClose, 0);
    } else {
        TCommandHandler::DoMenuCommand(command);
    }
}

void TApplication::SetTarget(TEventHandler* handler) { fTarget = handler; }

TEventHandler* TApplication::GetTarget() const { return fTarget; }

void TApplication::MouseMoved(std::int32_t, std::int32_t, std::int32_t) {}

void TApplication::InstallCohandler(TEventHandler* handler, std::int32_t install) {
    if (install != 0) {
        // Goes in front of the node a running pass stands on, so that pass does not reach it; the
        // next one does.
        fCohandlers.push_front(Cohandler{handler, false});
        return;
    }
    auto it = std::find_if(fCohandlers.begin(), fCohandlers.end(), [handler](const Cohandler& c) {
        return !c.removed && c.handler == handler;
    });
    if (it == fCohandlers.end()) return;
    // A pass that is running may stand on this node: mark it and erase it afterwards.
    if (fIdleDepth > 0) {
        it->removed = true;
    } else {
        fCohandlers.erase(it);
    }
}

void TApplication::IdleCohandlers(std::int32_t phase) {
    // Cohandlers may install or remove cohandlers (themselves included) from DoIdle, and
    // a DoIdle may pump messages and so run a nested pass; nodes stay put until the
    // outermost pass is over.
    struct Depth {
        TApplication& app;
        explicit Depth(TApplication& a) : app(a) { ++app.fIdleDepth; }
        ~Depth() {
            // Runs when a cohandler throws too, so the depth is given back and marked nodes are
            // still erased.
            if (--app.fIdleDepth == 0) {
                std::erase_if(app.fCohandlers, [](const Cohandler& c) { return c.removed; });
            }
        }
    } depth(*this);
    for (auto it = fCohandlers.begin(); it != fCohandlers.end(); ++it) {
        // A handler removed earlier in the pass may already be freed, so the mark is read before
        // the handler is touched.
        if (it->removed || !it->handler) continue;
        if (it->handler->HandleIdle(phase) != 0 && phase == 1) fIdleAgain = true;
    }
}

bool TApplication::Idle(long count) {
    if (count == 0) IdleCohandlers(0);
    fIdleAgain = false;
    IdleCohandlers(1);
    if (fIdleAgain) return true;
    ArmWakeTimer();
    return false;
}

void TApplication::ArmWakeTimer() {
    plat::EventLoop& loop = plat::Loop();
    const std::uint64_t nowMs = plat::NowMs();
    const std::uint32_t now = TickCount();
    bool any = false;
    std::uint32_t soonest = 0;
    for (const Cohandler& c : fCohandlers) {
        std::uint32_t ticks = 0;
        // The question also has effects: TAnimator sets its planned steps while answering, so each
        // remaining cohandler is asked even after an early due time is found.
        if (c.removed || !c.handler || !c.handler->TicksUntilTimedIdle(now, ticks)) continue;
        if (!any || ticks < soonest) soonest = ticks;
        any = true;
    }
    if (!any) {
        loop.killTimersOf(&fWake);
        return;
    }
    // The start of the tick in which the soonest cohandler falls due; at least 1 ms on.
    const std::uint64_t dueMs = (nowMs / 16 + soonest) * 16;
    // At 100 ms with 2 ticks to go, the due time is (6 + 2) * 16 = 128 and the delay 28; with 0
    // ticks it is 96, already past, and 1 ms is used.
    const std::uint64_t delay = dueMs > nowMs ? dueMs - nowMs : 1;
    // A longer wait is cut to what 32 bits hold; the wake-up then comes early and the idle pass
    // arms the rest.
    loop.setTimer(&fWake, 1,
                  static_cast<std::uint32_t>(std::min<std::uint64_t>(delay, std::numeric_limits<std::uint32_t>::max())));
}

void TApplication::WakeTimer::onTimer(std::uint32_t id) {
    // One-shot: the timer only wakes the loop; the idle pass that follows re-arms it.
    plat::Loop().killTimer(this, id);
}

bool ApplicationIdle(long count) { return gApplication ? gApplication->Idle(count) : false; }

void FreePostedCommands() { Posted().FreeAll(); }

void CancelPostedGroup(std::uint32_t group) {
    // Going on would free every queued command whose fPostGroup is kNoGroup.
    if (group == plat::EventLoop::kNoGroup) return;
    if (plat::Platform* platform = plat::Installed()) platform->loop().cancelGroup(group);
    Posted().FreeGroup(group);
}

void SetMainWindowTarget(plat::MessageTarget* target) { gMainWindowTarget = target; }

plat::MessageTarget* GetMainWindowTarget() { return gMainWindowTarget; }

bool EnableGameInput(bool enable) {
    // The old state lets switches nest: an inner one that gets false and later puts false back
    // leaves the input off for the outer one.
    const bool previous = gGameInputEnabled;
    gGameInputEnabled = enable;
    return previous;
}

bool IsGameInputEnabled() { return gGameInputEnabled; }

bool IsModalDialogActive() { return !gGameInputEnabled; }

bool PumpMessagesUntil(const std::function<bool()>& done) {
    // A loop that quits or starves ends the wait with the condition unmet, which answers false.
    return plat::Loop().runUntil(done) == plat::LoopStatus::Ended;
}

int PumpOneMessage() {
    plat::EventLoop& loop = plat::Loop();
    switch (loop.pumpOne()) {
    case plat::LoopStatus::Quit: return loop.exitCode();
    case plat::LoopStatus::Starved: return 0;
    case plat::LoopStatus::Pumped:
    case plat::LoopStatus::Ended: break;
    }
    return 1;
}
