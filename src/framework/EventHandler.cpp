/*
 * Implements the default link of a handler chain: events and menu commands climb through
 * fNextHandler until an override handles them or the chain ends. A command enters the chain at its
 * own target and is freed when that call returns. The target methods work on the single target
 * held by gApplication, and BecomeTarget replaces it only after it has resigned. Idle calls pass
 * the enabled flag, the frequency and fLastIdleTime before they reach DoIdle.
 */
#include "framework/EventHandler.h"

#include "framework/Application.h"
#include "framework/Behavior.h"
#include "framework/Failure.h"
#include "framework/Timing.h"

KV_IMPLEMENT_CLASS(TEventHandler, TObject)
KV_IMPLEMENT_CLASS(TCommandHandler, TEventHandler)

TEventHandler::TEventHandler(const TEventHandler& other)
    : TObject(other),
      fEnabled(other.fEnabled),
      fShown(other.fShown),
      fNextHandler(other.fNextHandler),
      fId(other.fId) {}

TEventHandler::~TEventHandler() {
    TBehavior* behavior = fBehavior;
    // Cleared before the free, so a RemoveBehavior call made while the behaviour is being freed
    // finds no match and returns.
    fBehavior = nullptr;
    FreeObject(behavior);
}

void TEventHandler::IEventHandler(TEventHandler* next) {
    fId = kBlankId;
    fEnabled = 1;
    fShown = 1;
    fNextHandler = next;
}

TObject* TEventHandler::Clone() const {
    KV_FAIL_ASSERTION();
    return new TEventHandler(*this);
}

bool TEventHandler::IsEnabled() const { return fEnabled != 0; }

void TEventHandler::SetEnabled(bool enabled) { fEnabled = enabled ? 1 : 0; }

TEventHandler* TEventHandler::GetNextHandler() const { return fNextHandler; }

void TEventHandler::DispatchCommand(TCommand* command) {
    if (!command) return;
    if (command->fTarget) command->fTarget->HandleEvent(command->fEventNumber, command->fSource, command);
    // Reached without a target too, so the caller gives the command up in either case and must not
    // use it afterwards.
    command->Free();
}

void TEventHandler::PostCommand(TCommand* command) { DispatchCommand(command); }

void TEventHandler::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // Enters the next handler through HandleEvent, not DoEvent, so an override of either one
    // further up the chain sees the event.
    if (fNextHandler) fNextHandler->HandleEvent(eventNumber, source, data);
}

void TEventHandler::HandleEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    DoEvent(eventNumber, source, data);
}

void TEventHandler::DoMenuCommand(std::int32_t command) {
    if (fNextHandler) fNextHandler->DoMenuCommand(command);
}

void TEventHandler::DoKeyDown(InputEventRecord*) { KV_FAIL_ASSERTION(); }

std::int32_t TEventHandler::DoIdle(std::int32_t) { return 0; }

std::int32_t TEventHandler::GetIdleFrequency() const { return fIdleFrequency; }

void TEventHandler::SetIdleFrequency(std::int32_t ticks) { fIdleFrequency = ticks; }

TWindow* TEventHandler::GetWindow() { return nullptr; }

std::int32_t TEventHandler::QueryReserved() { return 0; }

std::int32_t TEventHandler::CheckResign() { return 0; }

void TEventHandler::DidResign() {}

void TEventHandler::ReportResignRefusal(std::int32_t) {}

void TEventHandler::NotifyReserved() {}

void TEventHandler::SendEvent25() { HandleEvent(kEventSelf25, this, nullptr); }

void TEventHandler::SendEvent26() { HandleEvent(kEventSelf26, this, nullptr); }

void TEventHandler::SendEvent27() { HandleEvent(kEventSelf27, this, nullptr); }

bool TEventHandler::BecomeTarget() {
    if (!gApplication) return false;
    TEventHandler* current = gApplication->GetTarget();
    if (current == this) return true;
    // A successful resignation leaves the application as its own target; the next line then puts
    // this handler in its place.
    if (!current || !current->ResignTarget()) return false;
    gApplication->SetTarget(this);
    return true;
}

bool TEventHandler::ResignTarget() {
    if (!gApplication) return false;
    TEventHandler* target = gApplication->GetTarget();
    if (!target) return true;
    // The handler asked is the application's target, which need not be the one this method was
    // called on.
    const std::int32_t code = target->CheckResign();
    if (code != 0) {
        target->ReportResignRefusal(code);
        return false;
    }
    target->DidResign();
    gApplication->SetTarget(gApplication);
    return true;
}

void TEventHandler::NotifyReservedWithValue(std::int32_t) {}

bool TEventHandler::IsTarget() { return gApplication && gApplication->GetTarget() == this; }

void TEventHandler::RemoveBehavior(TBehavior* behavior) {
    // A behaviour that has since been replaced no longer matches, so removing it late leaves the
    // current one attached.
    if (!behavior || behavior != fBehavior) return;
    fBehavior = nullptr;
    behavior->SetOwner(nullptr);
}

void TEventHandler::AddBehavior(TBehavior* behavior) {
    if (!behavior) return;
    fBehavior = behavior;
    behavior->SetOwner(this);
}

bool TEventHandler::TicksUntilIdle(std::uint32_t now, std::uint32_t& ticks) const {
    if (fIdleFrequency == kNeverIdle || !IsEnabled()) return false;
    // Unsigned subtraction stays right when the tick counter wraps: now 5 and last 4294967291 give
    // 10. With a frequency of 30, 20 ticks then remain.
    const std::uint32_t elapsed = now - fLastIdleTime;
    // A negative frequency counts as 0, which makes the handler due at once.
    const auto frequency = static_cast<std::uint32_t>(fIdleFrequency > 0 ? fIdleFrequency : 0);
    ticks = elapsed < frequency ? frequency - elapsed : 0;
    return true;
}

std::int32_t TEventHandler::HandleIdle(std::int32_t phase) {
    if (fIdleFrequency == kNeverIdle) return 0;
    if (!IsEnabled()) return 0;
    // Only phase 1 is held back by the frequency; phase 0 goes straight to DoIdle.
    if (phase == 1) {
        std::uint32_t wait = 0;
        if (TicksUntilIdle(TickCount(), wait) && wait > 0) return 0;
    }
    const std::int32_t answer = DoIdle(phase);
    // The clock is read again after DoIdle, so the time it took does not shorten the next wait.
    // Any other answer keeps the old time, which leaves the handler due.
    if (answer == 0 && phase == 1) fLastIdleTime = TickCount();
    return answer;
}

void TCommandHandler::PerformCommand(TCommand* command) {
    if (!command) return;
    try {
        command->DoIt();
    } catch (...) {
        // The exception travels on after the free, so whoever catches it must not touch the
        // command.
        command->Free();
        throw;
    }
    command->Free();
}
