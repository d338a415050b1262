#pragma once
// Animations: small looping pictures on the screens. Each steps through a strip of
// numbered pictures (base picture id + frame) at a fixed rate in animator ticks and draws
// its current frame into its owner view through the animator's sprite world.
//
// The animator (framework/Animator.h) gives every animation one Tick per idle step. A
// plain animation advances one frame every `ticks per frame` ticks, invalidating its frame
// rectangle (owner's local coordinates) so that the owner's next paint draws the new frame,
// and wraps to frame 0 after the last. The subclasses vary that rule: a civilian at work
// (TCivAnimation2) follows a table of frames per kind, a one-time animation stops on its
// last frame, the council ticker draws nothing and asks its owner to count votes, and a
// focus animation draws itself at once instead of invalidating.
//
// Copies out of or into a world give their rectangles in the world's memory rows
// (framework/WorldRows.h).

#include <cstdint>

#include "framework/Object.h"
#include "gfx/QDTypes.h"

class TView;

// What a council ticker's owner does on each of its steps: count the next votes.
class ICouncilVoteCounter {
public:
    virtual ~ICouncilVoteCounter() = default;
    virtual void CountNextVotes() = 0;
};

class TAnimation : public TObject {
    KV_DECLARE_CLASS(TAnimation)

public:
    TAnimation() = default;
    TAnimation(const TAnimation&) = default;

    // Stores them; current frame 0, tick counter 0.
    void Init(TView* owner, const Rect& frame, std::int16_t frameCount, std::int16_t baseId,
              std::int32_t ticksPerFrame, std::int32_t key);

    // One animator step: see the top of this file.
    virtual void Tick();
    // How many steps from now the step comes on which Tick next does something (a new
    // frame, a vote counted, the end of a one-time animation): at least 1; kNoChange when
    // no step ever will. Steps before it change nothing, so the animator may sleep
    // through them. Here: when the tick counter next reaches ticks per frame.
    static constexpr std::int32_t kNoChange = 0x7FFFFFFF;
    virtual std::int32_t StepsUntilChange() const;
    // LoadFrame, then the sprite world's top-left (the frame's size) copied transparently
    // (key palette index 16) onto the frame rectangle moved by `origin` in the current port.
    virtual void Draw(Point origin);
    // Draws picture base id + current frame into the top-left of the animator's sprite
    // world; nothing when the picture or the sprite world does not exist. The current
    // port is the same afterwards.
    virtual void LoadFrame();

    TView* GetOwner() const { return fOwner; }
    std::int16_t GetFrame() const { return fFrame; }
    std::int16_t GetFrameCount() const { return fFrameCount; }
    std::int16_t GetBaseId() const { return fBaseId; }
    std::int32_t GetTicksPerFrame() const { return fTicksPerFrame; }
    std::int32_t GetKey() const { return fKey; }
    const Rect& GetFrameRect() const { return fFrameRect; }
    // Moves the frame rectangle (the animator's scrolling).
    void OffsetFrame(std::int32_t dh, std::int32_t dv);

protected:
    // The owner invalidates the frame rectangle (nothing without an owner).
    void InvalidateFrame();
    // Counter + 1; true (counter back to 0) when it reached ticks per frame.
    bool CountTick();
    // The picture to draw for the current frame.
    virtual std::int16_t FramePicture() const { return static_cast<std::int16_t>(fBaseId + fFrame); }

    TView* fOwner = nullptr;
    std::int16_t fFrame = 0;
    std::int16_t fFrameCount = 0;
    std::int16_t fBaseId = 0;
    std::int32_t fTickCounter = 0;
    std::int32_t fTicksPerFrame = 0;
    std::int32_t fKey = 0;
    Rect fFrameRect{0, 0, 0, 0};
};

// Loops to frame 0 from its loop frame at random: when the new frame is the loop frame and
// a game random number & 15 is below the restart threshold.
class TCivAnimation : public TAnimation {
    KV_DECLARE_CLASS(TCivAnimation)

public:
    TCivAnimation() = default;
    TCivAnimation(const TCivAnimation&) = default;

    void Tick() override;

    void SetLoop(std::int16_t loopFrame, std::int16_t threshold) {
        fLoopFrame = loopFrame;
        fRestartThreshold = threshold;
    }

protected:
    std::int16_t fLoopFrame = 0;
    std::int16_t fRestartThreshold = 0;
};

// A civilian unit at work on the map: kind 0..8 chooses the strip, rate and frame cycle.
class TCivAnimation2 : public TAnimation {
    KV_DECLARE_CLASS(TCivAnimation2)

public:
    static constexpr std::int16_t kKinds = 9;

    TCivAnimation2() = default;
    TCivAnimation2(const TCivAnimation2&) = default;

    // Current frame, frame count and counter 0; base picture and rate of the kind. A kind
    // outside 0..8 is reported to the assertion routine and taken as 0.
    void Init(TView* owner, const Rect& frame, std::int16_t kind, std::int32_t key);

    // Counter + 1; at the kind's rate: invalidate, advance, wrap at the kind's cycle; kind 5
    // also falls back from frame 1 to 0 half the time (game random % 100 below 50).
    void Tick() override;

    std::int16_t GetKind() const { return fKind; }
    // The kind's cycle length, and its picture offset of a frame (0 outside the cycle).
    static std::int16_t CycleLength(std::int16_t kind);
    static std::int16_t PictureOffset(std::int16_t kind, std::int16_t frame);

protected:
    // Picture base + the kind's offset of the current frame: what Draw shows.
    std::int16_t FramePicture() const override;

    std::int16_t fKind = 0;
};

// Plays once and stays on its last frame.
class TOneTimeAnimation : public TAnimation {
    KV_DECLARE_CLASS(TOneTimeAnimation)

public:
    TOneTimeAnimation() = default;
    TOneTimeAnimation(const TOneTimeAnimation&) = default;

    // Nothing once done; else at the rate: invalidate, then advance while below count - 1;
    // the step after the last frame was reached ends it (the last frame has been shown).
    void Tick() override;
    // None once done.
    std::int32_t StepsUntilChange() const override;
    bool IsDone() const { return fDone != 0; }

protected:
    std::int32_t fDone = 0;
};

// Draws nothing: every `ticks per step` ticks its owner (an ICouncilVoteCounter) counts the
// next votes.
class TCouncilTickerAnimation : public TAnimation {
    KV_DECLARE_CLASS(TCouncilTickerAnimation)

public:
    TCouncilTickerAnimation() = default;
    TCouncilTickerAnimation(const TCouncilTickerAnimation&) = default;

    // The owner and rate; every other field cleared.
    void Init(TView* owner, std::int32_t ticksPerStep);
    void Tick() override;
};

// Draws itself at once on each frame change (no invalidation): the frame is prepared in the
// sprite world and copied opaque to the frame's global place in the current port.
class TFocusAnimation : public TAnimation {
    KV_DECLARE_CLASS(TFocusAnimation)

public:
    TFocusAnimation() = default;
    TFocusAnimation(const TFocusAnimation&) = default;

    // As TAnimation::Tick, with DrawNow in place of the invalidation.
    void Tick() override;
    // LoadFrame, then BlitFrame.
    void Draw(Point origin) override;
    // While enabled: the owner focused, Draw((0, 0)) into a context on the owner's host
    // clipped to the owner, the owner unfocused. Nothing without an owner on a host.
    virtual void DrawNow();
    // The sprite world's top-left, the frame's size, copied opaque (back colour white) to
    // the frame rectangle's global top-left in the current port.
    virtual void BlitFrame();

    bool IsEnabled() const { return fEnabled != 0; }
    void SetEnabled(bool enabled) { fEnabled = enabled ? 1 : 0; }

protected:
    // Draw((0, 0)) into a context on the owner's host clipped to the owner, the owner
    // focused meanwhile; nothing without an owner on a host.
    void DrawOnHost();

    std::int32_t fEnabled = 1;
};

// A focus animation drawn over what lies beneath it: the window's picture under the frame
// is kept in a background world (SaveBackground), and each frame is composed of that
// background with the strip's cell laid over it transparently. The frame is shown both on
// the screen and in the main world, so that later copies of the main world keep it.
class TTransFocusAnimation : public TFocusAnimation {
    KV_DECLARE_CLASS(TTransFocusAnimation)

public:
    TTransFocusAnimation() = default;
    TTransFocusAnimation(const TTransFocusAnimation&) = delete;
    TTransFocusAnimation& operator=(const TTransFocusAnimation&) = delete;
    ~TTransFocusAnimation() override;

    // Stores them, makes the background world (the frame's size, 8 bits) and the picture
    // world holding the strip `baseId` (cells of the frame's width side by side). Either
    // world may be missing; what needs it then draws nothing.
    void Init(TView* owner, const Rect& frame, std::int16_t frameCount, std::int16_t baseId,
              std::int32_t ticksPerFrame, std::int32_t key);

    // Copies the main world's pixels under the frame (its global place) into the
    // background world; the main world's clip is kept. Nothing without either world.
    void SaveBackground();
    // The background into the sprite world's top-left, the current cell over it (key
    // index 16 transparent) while enabled, then BlitFrame to the current port and again to
    // the main world.
    void Draw(Point origin) override;
    // Draw((0, 0)) into a context on the owner's host clipped to the owner, the owner
    // focused meanwhile; nothing without an owner on a host.
    void DrawNow() override;

    GWorldPtr GetBackgroundWorld() const { return fBackground; }
    GWorldPtr GetPictureWorld() const { return fPictureWorld; }

protected:
    GWorldPtr fBackground = nullptr;   // owned
    GWorldPtr fPictureWorld = nullptr; // owned
};
