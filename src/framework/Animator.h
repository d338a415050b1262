#pragma once
// The animator: the one idle cohandler that ticks every animation of the running game,
// keeps the 128 x 128 sprite world in which frames are prepared, and makes the selection of
// the map screen blink.
//
// Idle: installed, it is idled every 2 ticks (32 ms) at most; each step first blinks (while
// a blink view with a selection is set, every 15th step flips the blink phase and asks the
// view to draw it), then ticks the animations front to back. An animation may remove itself
// or others while it ticks (through the animator's own operations): what is removed during
// a pass leaves the list at once and is freed when the pass is over.
//
// Steps that change nothing are not woken for: the animator asks the application to wake it
// for the step on which the blink flips or an animation next changes (StepsUntilChange),
// and a phase-1 idle call takes the steps whose time has come since the last one, up to and
// including that step (one step at least). So a still city whose smoke moves every seventh
// step wakes the program once a frame of smoke, and what is shown, and when, stays as it was.
//
// The animator owns its animations from AddAnimation until they are removed or it is freed.
// Its saved record is its idle frequency (a 32-bit value, WriteLongB); the animations are
// not saved.

#include <cstdint>
#include <vector>

#include "framework/EventHandler.h"
#include "gfx/QDTypes.h"

class TAnimation;
class TView;

// The map screen's side of blinking: whether something is selected, and drawing the
// selection frame in the given blink phase (0 or 1).
class IBlinkingView {
public:
    virtual ~IBlinkingView() = default;
    virtual bool HasSelection() = 0;
    virtual void BlinkSelection(std::int32_t phase) = 0;
};

class TAnimator : public TEventHandler {
    KV_DECLARE_CLASS(TAnimator)

public:
    // The sprite world's size.
    static constexpr std::int16_t kSpriteWorldSize = 128;
    // The idle frequency of an installed animator.
    static constexpr std::int32_t kInstalledFrequency = 2;
    // Blinking flips the phase on every step after the 14th.
    static constexpr std::int32_t kBlinkSteps = 14;

    // No world, no animations, no blink view.
    TAnimator() = default;
    TAnimator(const TAnimator&) = delete;
    TAnimator& operator=(const TAnimator&) = delete;

    // No next handler; that idle frequency; a new 8-bit sprite world (through the world
    // maker, framework/WorldMaker.h; none when it cannot be made); no animations; blink
    // counter 0.
    void IAnimator(std::int32_t idleFrequency);
    // Becomes one of the application's cohandlers (when there is an application) with
    // idle frequency 2.
    virtual void Install();

    // --- TObject and TEventHandler ---------------------------------------------------
    // Leaves the cohandlers, frees the animations and the sprite world, then deletes itself.
    void Free() override;
    // The idle frequency, 32 bits (WriteLongB).
    void WriteTo(TStream& stream) override;
    // The idle frequency; clears the blink view. A frequency below 0 is refused (stream
    // failure kStreamParameterError), as is a record cut short: the animator is unchanged.
    void ReadFrom(TStream& stream) override;
    // Phase 1: blink, then tick every animation. Always 0.
    std::int32_t DoIdle(std::int32_t phase) override;
    // While an animation runs or the blink view has a selection to blink.
    bool HasTimedIdleWork() override;
    // The ticks until the step on which something changes (see the top of this file).
    bool TicksUntilTimedIdle(std::uint32_t now, std::uint32_t& ticks) override;
    // The steps from now to the first on which the blink flips or an animation changes
    // (at least 1); TAnimation::kNoChange when none will.
    std::int32_t StepsUntilChange() const;

    // --- animations ------------------------------------------------------------------
    // Appends it; the animator owns it from now on. Null is ignored.
    void AddAnimation(TAnimation* animation);
    // The first animation with that key; null when none.
    TAnimation* FindAnimation(std::int32_t key) const;
    // Removes and frees the first animation with that key; nothing when none.
    void RemoveAnimation(std::int32_t key);
    // Removes and frees every animation.
    void RemoveAllAnimations();
    // Moves every animation's frame by (dh, dv); those whose frame no longer meets
    // `visible` are removed and freed.
    void ScrollAnimations(std::int32_t dh, std::int32_t dv, const Rect& visible);
    std::int32_t CountAnimations() const { return static_cast<std::int32_t>(fAnimations.size()); }
    TAnimation* AnimationAt(std::int32_t index) const;

    // --- blinking --------------------------------------------------------------------
    // The view whose selection blinks (the map screen while it is up; an IBlinkingView);
    // null for none. Not owned: the view clears it when it goes.
    void SetBlinkView(TView* view);
    TView* GetBlinkView() const { return fBlinkView; }
    std::int32_t GetBlinkCounter() const { return fBlinkCounter; }

    GWorldPtr GetSpriteWorld() const { return fSpriteWorld; }

private:
    // One step: blink, then tick every animation.
    void Step();
    void Blink();
    // Takes the animation out of the list and frees it (at the end of a tick pass when one
    // is running).
    void Discard(std::size_t index);
    void FreeDiscarded();

    GWorldPtr fSpriteWorld = nullptr;
    std::vector<TAnimation*> fAnimations;
    std::int32_t fBlinkCounter = 0;
    TView* fBlinkView = nullptr;
    bool fTicking = false;
    std::uint32_t fSetChangedAt = 0; // the tick an animation was added or the blink view set
    std::int32_t fPlannedSteps = 1;  // the steps it asked to sleep through, up to the change
    std::vector<TAnimation*> fDiscarded;
};

// The running game's animator; null when there is none.
extern TAnimator* gAnimator;
// The blink phase, 0 or 1.
extern std::int32_t gBlinkPhase;
