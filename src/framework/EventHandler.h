#pragma once
// Event handlers: everything that reacts to input or idle time. Handlers form chains
// through their next handler (for a view, its superview); an event a handler does not
// consume travels up the chain and stops where the chain ends.
//
// Idle: a handler that the application lists as a cohandler gets HandleIdle(phase) on
// every idle pass: phase 0 on the first pass after events, phase 1 on every pass. A
// phase-1 call reaches DoIdle only once the idle frequency (in ticks of 16 ms) has passed
// since the last phase-1 call that answered 0; an answer other than 0 asks to be called
// again at the next phase-1 pass. Frequency kNeverIdle and a disabled handler get no idle.
// Between events the application wakes the loop only for handlers with work that comes
// due with time alone (HasTimedIdleWork): a still screen sleeps until the next event.
//
// Target: the application's target is the handler that has the user's attention.
// BecomeTarget asks the current target to resign first.

#include <cstdint>

#include "framework/Command.h"
#include "framework/Object.h"

class TBehavior;
class TWindow;

// Four blanks: the id of a handler that has none.
inline constexpr std::int32_t kBlankId = 0x20202020;
// The idle frequency that means "never".
inline constexpr std::int32_t kNeverIdle = 2147483647;

class TEventHandler : public TObject {
    KV_DECLARE_CLASS(TEventHandler)

public:
    // No next handler, idle never, last idle time 0, no behaviour; enabled and shown.
    TEventHandler() = default;
    // Carries the enabled and shown flags, the next handler and the id; the other fields
    // take their constructor values (the behaviour stays where it is).
    TEventHandler(const TEventHandler& other);
    TEventHandler& operator=(const TEventHandler&) = delete;
    // Frees the behaviour.
    ~TEventHandler() override;

    // id = four blanks, enabled, shown, next handler = next.
    void IEventHandler(TEventHandler* next);

    // Reports through FailAssertion, then answers a new plain handler made as the copy
    // constructor makes it.
    TObject* Clone() const override;

    virtual bool IsEnabled() const;
    virtual void SetEnabled(bool enabled);
    virtual TEventHandler* GetNextHandler() const;
    // The command's target handles (event number, source, the command); then the command
    // is freed.
    virtual void DispatchCommand(TCommand* command);
    // DispatchCommand.
    virtual void PostCommand(TCommand* command);
    // Passes the event to the next handler's HandleEvent; nothing without one.
    virtual void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data);
    // DoEvent.
    virtual void HandleEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data);
    // Passes the menu command to the next handler; nothing without one.
    virtual void DoMenuCommand(std::int32_t command);
    // Reports through FailAssertion: no key path reaches a plain handler.
    virtual void DoKeyDown(InputEventRecord* event);
    // Answers 0.
    virtual std::int32_t DoIdle(std::int32_t phase);
    virtual std::int32_t GetIdleFrequency() const;
    virtual void SetIdleFrequency(std::int32_t ticks);
    // Null here; a view asks its superview, a window answers itself.
    virtual TWindow* GetWindow();
    virtual std::int32_t QueryReserved();
    // 0: the handler may resign.
    virtual std::int32_t CheckResign();
    virtual void DidResign();
    virtual void ReportResignRefusal(std::int32_t code);
    virtual void NotifyReserved();
    // HandleEvent(25/26/27, this, null).
    virtual void SendEvent25();
    virtual void SendEvent26();
    virtual void SendEvent27();
    // True when this handler is or becomes the application's target. False, changing
    // nothing, when the application has no target or the target refuses to resign.
    virtual bool BecomeTarget();
    // The application's current target resigns: false (after ReportResignRefusal) when
    // its CheckResign answers a code; else DidResign and the application becomes its own
    // target.
    virtual bool ResignTarget();
    virtual void NotifyReservedWithValue(std::int32_t value);
    virtual bool IsTarget();
    // Detaches the behaviour when it is the attached one.
    virtual void RemoveBehavior(TBehavior* behavior);
    // Attaches the behaviour and becomes its owner; one that was attached before is
    // replaced, not freed. Null changes nothing.
    virtual void AddBehavior(TBehavior* behavior);

    // The idle call of every handler (see the top of this file). Answers what DoIdle
    // answered, 0 when it was not called.
    std::int32_t HandleIdle(std::int32_t phase);

    TBehavior* GetBehavior() const { return fBehavior; }
    std::int32_t GetId() const { return fId; }
    void SetId(std::int32_t id) { fId = id; }
    bool IsShown() const { return fShown != 0; }
    void SetShown(bool shown) { fShown = shown ? 1 : 0; }
    std::uint32_t GetLastIdleTime() const { return fLastIdleTime; }
    // Sets `ticks` to the ticks from `now` until a phase-1 idle call would reach DoIdle
    // (0: at once). False for a handler that gets no idle (disabled, or frequency never).
    bool TicksUntilIdle(std::uint32_t now, std::uint32_t& ticks) const;
    // Whether the handler has idle work that falls due with time alone, with no event
    // (an animation running, music playing): the application wakes the loop for it. A
    // handler without is still idled on the passes that follow events. True here.
    virtual bool HasTimedIdleWork() { return true; }
    // Sets `ticks` to the ticks from `now` until the handler's timed idle work next falls
    // due; false when it has none (no idle, or no timed work). Here: when DoIdle is next
    // reached (TicksUntilIdle). A handler whose idle calls change nothing for a while (an
    // animation between frames) answers the call that will, and the application lets the
    // loop sleep until then.
    virtual bool TicksUntilTimedIdle(std::uint32_t now, std::uint32_t& ticks) {
        return TicksUntilIdle(now, ticks) && HasTimedIdleWork();
    }

protected:
    std::int32_t fEnabled = 1;
    std::int32_t fShown = 1;
    TEventHandler* fNextHandler = nullptr;
    std::int32_t fIdleFrequency = kNeverIdle;
    std::uint32_t fLastIdleTime = 0;
    TBehavior* fBehavior = nullptr;
    std::int32_t fId = kBlankId;
};

class TCommandHandler : public TEventHandler {
    KV_DECLARE_CLASS(TCommandHandler)

public:
    TCommandHandler() = default;
    TCommandHandler(const TCommandHandler&) = default;

    // The command's DoIt, then its Free (also when DoIt fails).
    virtual void PerformCommand(TCommand* command);
};
