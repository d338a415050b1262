/*
 * Steps the running game's animations and blinks the map selection, waking only when something
 * visible is about to change. TicksUntilTimedIdle works out how many steps can be slept through
 * and keeps that number in fPlannedSteps; the next phase-1 DoIdle catches up by running Step at
 * most that many times. StepsUntilChange serves both sides, so neither goes past a change. While
 * Step walks the list, fTicking makes removals leave null slots, and FreeDiscarded closes the gaps
 * and frees those animations afterwards.
 */
#include "framework/Animator.h"

#include <algorithm>

#include "framework/Animation.h"
#include "framework/Application.h"
#include "framework/Failure.h"
#include "framework/Ids.h"
#include "framework/Stream.h"
#include "framework/Timing.h"
#include "framework/View.h"
#include "framework/WorldMaker.h"
#include "gfx/QuickDraw.h"

KV_IMPLEMENT_CLASS(TAnimator, TEventHandler)

TAnimator* gAnimator = nullptr;
std::int32_t gBlinkPhase = 0;

namespace {
// The area of the map screen in which the selection is drawn.
constexpr std::int32_t kMapAreaId = MakeId("DLOG");
} // namespace

void TAnimator::IAnimator(std::int32_t idleFrequency) {
    IEventHandler(nullptr);
    SetIdleFrequency(idleFrequency);
    fSpriteWorld = MakeOffscreenWorld(8, Rect{0, 0, kSpriteWorldSize, kSpriteWorldSize});
    fBlinkCounter = 0;
}

void TAnimator::Install() {
    if (gApplication) gApplication->InstallCohandler(this, 1);
    SetIdleFrequency(kInstalledFrequency);
}

void TAnimator::Free() {
    // Comes first, so that idle passes stop before the animations and the sprite world go.
    if (gApplication) gApplication->InstallCohandler(this, 0);
    if (gAnimator == this) gAnimator = nullptr;
    RemoveAllAnimations();
    FreeDiscarded();
    if (fSpriteWorld) {
        DisposeGWorld(fSpriteWorld);
        fSpriteWorld = nullptr;
    }
    TEventHandler::Free();
}

void TAnimator::WriteTo(TStream& stream) { stream.WriteLongB(fIdleFrequency); }

void TAnimator::ReadFrom(TStream& stream) {
    const std::int32_t frequency = stream.ReadLongB();
    if (frequency < 0) KV_STREAM_FAILURE(kStreamParameterError);
    SetIdleFrequency(frequency);
    fBlinkView = nullptr;
}

std::int32_t TAnimator::DoIdle(std::int32_t phase) {
    // The application may run phase 0 and phase 1 in one wake-up; stepping in both would advance
    // the animations twice.
    if (phase == 0) return 0;
    // The steps whose time has come since the last call, but none past the first that
    // changes something: the loop slept through the ones before it.
    // Only steps the animator chose to sleep through are taken late (time before the
    // animations or the blink view last changed was not slept through).
    std::int64_t steps = 1;
    if (fIdleFrequency > 0 && fPlannedSteps > 1) {
        const std::uint32_t now = TickCount();
        // Takes the later of the two times by comparing their ages, which stays right when the
        // tick counter wraps: at tick 100, with the last idle at 86 and a change at 90, the ages
        // 14 and 10 pick 90.
        const std::uint32_t since = now - fLastIdleTime < now - fSetChangedAt ? fLastIdleTime : fSetChangedAt;
        const std::uint32_t elapsed = now - since;
        // Ten ticks at frequency 2 are 5 steps, but a StepsUntilChange of 4 cuts them to 4.
        steps = std::clamp<std::int64_t>(elapsed / static_cast<std::uint32_t>(fIdleFrequency), 1,
                                         std::min(fPlannedSteps, StepsUntilChange()));
    }
    fPlannedSteps = 1;
    for (std::int64_t step = 0; step < steps; ++step) Step();
    return 0;
}

std::int32_t TAnimator::StepsUntilChange() const {
    std::int32_t steps = TAnimation::kNoChange;
    auto* blinking = dynamic_cast<IBlinkingView*>(fBlinkView);
    // Blink flips once the counter passes 14: from 0 that is 15 steps away, from 14 it is 1.
    if (blinking && blinking->HasSelection()) steps = std::max(1, kBlinkSteps + 1 - fBlinkCounter);
    for (const TAnimation* animation : fAnimations)
        if (animation) steps = std::min(steps, std::max(1, animation->StepsUntilChange()));
    return steps;
}

bool TAnimator::TicksUntilTimedIdle(std::uint32_t now, std::uint32_t& ticks) {
    // Set before the early returns, so that a refused plan leaves DoIdle with a single step.
    fPlannedSteps = 1;
    if (!TicksUntilIdle(now, ticks) || !HasTimedIdleWork()) return false;
    const std::int32_t steps = StepsUntilChange();
    if (steps == TAnimation::kNoChange) return false;
    fPlannedSteps = steps;
    // The first step comes after `ticks`, each further one a period later: 2 ticks, 15 steps and
    // frequency 2 give 2 + 14 * 2 = 30. The sum is made in 64 bits and then capped, since it may
    // outgrow 32.
    const std::uint64_t later = std::uint64_t{ticks} + std::uint64_t(steps - 1) * static_cast<std::uint32_t>(std::max(fIdleFrequency, 0));
    ticks = static_cast<std::uint32_t>(std::min<std::uint64_t>(later, 0xFFFFFFFFu));
    return true;
}

void TAnimator::Step() {
    Blink();
    fTicking = true;
    try {
        // Animations added meanwhile are ticked too; removed ones are null until the end.
        for (std::size_t i = 0; i < fAnimations.size(); ++i) {
            if (fAnimations[i]) fAnimations[i]->Tick();
        }
    } catch (...) {
        // Cleared before FreeDiscarded, which does nothing while a pass is on.
        fTicking = false;
        FreeDiscarded();
        throw;
    }
    fTicking = false;
    FreeDiscarded();
}

bool TAnimator::HasTimedIdleWork() {
    if (!fAnimations.empty()) return true;
    auto* blinking = dynamic_cast<IBlinkingView*>(fBlinkView);
    return blinking && blinking->HasSelection();
}

void TAnimator::Blink() {
    auto* blinking = dynamic_cast<IBlinkingView*>(fBlinkView);
    if (!blinking || !blinking->HasSelection()) return;
    if (++fBlinkCounter <= kBlinkSteps) return;
    TView* area = fBlinkView->FindSubView(kMapAreaId);
    (area ? area : fBlinkView)->Focus();
    // The current phase is drawn before it flips, so gBlinkPhase holds the phase for the next
    // blink.
    blinking->BlinkSelection(gBlinkPhase);
    gBlinkPhase = gBlinkPhase == 0 ? 1 : 0;
    fBlinkCounter = 0;
}

// --- animations ---------------------------------------------------------------------------

void TAnimator::AddAnimation(TAnimation* animation) {
    if (!animation) return;
    fAnimations.push_back(animation);
    // Keeps DoIdle from charging the new animation for steps that passed before it was added.
    fSetChangedAt = TickCount();
}

void TAnimator::SetBlinkView(TView* view) {
    fBlinkView = view;
    fSetChangedAt = TickCount();
}

TAnimation* TAnimator::FindAnimation(std::int32_t key) const {
    for (TAnimation* animation : fAnimations) {
        if (animation && animation->GetKey() == key) return animation;
    }
    return nullptr;
}

TAnimation* TAnimator::AnimationAt(std::int32_t index) const {
    // An index in range can still give null during a tick pass, as CountAnimations counts emptied
    // slots too.
    if (index < 0 || index >= CountAnimations()) return nullptr;
    return fAnimations[static_cast<std::size_t>(index)];
}

void TAnimator::Discard(std::size_t index) {
    TAnimation* animation = fAnimations[index];
    if (!animation) return;
    if (fTicking) {
        fAnimations[index] = nullptr;
        fDiscarded.push_back(animation);
        return;
    }
    // The list lets go of the pointer before Free runs, so a search made from there cannot find a
    // dying animation.
    fAnimations.erase(fAnimations.begin() + static_cast<std::ptrdiff_t>(index));
    animation->Free();
}

void TAnimator::FreeDiscarded() {
    if (fTicking) return;
    std::erase(fAnimations, nullptr);
    std::vector<TAnimation*> discarded;
    // Swapped into a local so that the loop walks a list no Free can change.
    discarded.swap(fDiscarded);
    for (TAnimation* animation : discarded) animation->Free();
}

void TAnimator::RemoveAnimation(std::int32_t key) {
    for (std::size_t i = 0; i < fAnimations.size(); ++i) {
        if (fAnimations[i] && fAnimations[i]->GetKey() == key) {
            Discard(i);
            return;
        }
    }
}

void TAnimator::RemoveAllAnimations() {
    // Back to front, because erasing an entry shifts only those after it.
    for (std::size_t i = fAnimations.size(); i-- > 0;) Discard(i);
}

void TAnimator::ScrollAnimations(std::int32_t dh, std::int32_t dv, const Rect& visible) {
    for (std::size_t i = fAnimations.size(); i-- > 0;) {
        TAnimation* animation = fAnimations[i];
        if (!animation) continue;
        animation->OffsetFrame(dh, dv);
        Rect common;
        const Rect frame = animation->GetFrameRect();
        if (SectRect(&frame, &visible, &common) == 0) Discard(i);
    }
}
