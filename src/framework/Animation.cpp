/*
 * Steps and draws small picture animations over their owner views. Tick counts calls up to the
 * rate through CountTick and then moves fFrame on; the plain kinds invalidate and leave the
 * drawing to a later Draw, while the focus kinds draw within the tick. Drawing first composes the
 * frame in the animator's sprite world, then copies it from there to the current port. Animations
 * share that world, so filling it and copying from it belong together in one call.
 * TTransFocusAnimation adds two worlds of its own and needs Init, then SaveBackground, before its
 * first Draw.
 */
#include "framework/Animation.h"

#include <array>

#include "framework/Animator.h"
#include "framework/Failure.h"
#include "framework/HostWindow.h"
#include "framework/Random.h"
#include "framework/View.h"
#include "framework/WorldMaker.h"
#include "framework/WorldRows.h"
#include "gfx/QuickDraw.h"
#include "port/plat/Hosts.h"

KV_IMPLEMENT_CLASS(TAnimation, TObject)
KV_IMPLEMENT_CLASS(TCivAnimation, TAnimation)
KV_IMPLEMENT_CLASS(TCivAnimation2, TAnimation)
KV_IMPLEMENT_CLASS(TOneTimeAnimation, TAnimation)
KV_IMPLEMENT_CLASS(TCouncilTickerAnimation, TAnimation)
KV_IMPLEMENT_CLASS(TFocusAnimation, TAnimation)
KV_IMPLEMENT_CLASS(TTransFocusAnimation, TFocusAnimation)

namespace {

constexpr std::uint8_t kKeyIndex = 16;
constexpr std::uint8_t kUsualBackIndex = 19;
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kBlack = 0x00000000;

// The current port's pixel map, the copy destination; null when there is none.
const PixMapRecord* CurrentPortBits(GWorldPtr* port) {
    // Asked anew at each blit, because the same blit code runs with the screen or an offscreen
    // world as the current port.
    GWorldPtr current = nullptr;
    GetGWorld(&current, nullptr);
    if (port) *port = current;
    return current ? &current->portBits : nullptr;
}

// A rectangle of the current port: in memory rows when the port is a world.
Rect PortRect(const Rect& rect, GWorldPtr port) {
    return port != nullptr && port != GetScreenPort() ? WorldRowsRect(rect, port) : rect;
}

// The sprite world's top-left rectangle of that size, in its memory rows.
Rect SpriteSource(GWorldPtr sprite, const Rect& frame) {
    return WorldRowsRect(Rect{0, 0, static_cast<std::int16_t>(frame.width()), static_cast<std::int16_t>(frame.height())},
                         sprite);
}

// The civilians at work: base picture, ticks per frame and the picture offsets of one
// cycle, by kind.
struct CivKind {
    std::int16_t base;
    std::int32_t ticksPerFrame;
    std::int16_t cycle;
    // Indexed by frame and valid below `cycle`; shorter lists are filled up with zeros. A cycle
    // may not exceed the nine entries, since PictureOffset checks a frame against the cycle alone.
    // A picture is held longer by repeating its offset: kind 7 starts 0, 0, 0, so its base picture
    // stands for 3 * 10 = 30 ticks.
    std::array<std::int16_t, 9> offsets;
};
constexpr std::array<CivKind, TCivAnimation2::kKinds> kCivKinds{{
    {14000, 5, 9, {0, 1, 2, 3, 4, 0, 0, 0, 0}},
    {14005, 15, 7, {0, 1, 2, 3, 1, 1, 1}},
    {14011, 10, 2, {0, 1}},
    {14015, 7, 5, {0, 1, 2, 3, 0}},
    {14021, 15, 6, {0, 1, 2, 1, 1, 1}},
    {14026, 15, 2, {0, 1}},
    {14030, 7, 5, {0, 1, 2, 1, 0}},
    {14035, 10, 9, {0, 0, 0, 1, 0, 0, 1, 2, 0}},
    {14040, 10, 5, {0, 1, 0, 1, 0}},
}};
// The kind that rests on frame 0 for a random time.
constexpr std::int16_t kRestingKind = 5;

bool ValidKind(std::int16_t kind) { return kind >= 0 && kind < TCivAnimation2::kKinds; }

} // namespace

// --- TAnimation ---------------------------------------------------------------------------

void TAnimation::Init(TView* owner, const Rect& frame, std::int16_t frameCount, std::int16_t baseId,
                      std::int32_t ticksPerFrame, std::int32_t key) {
    fOwner = owner;
    fFrameRect = frame;
    fFrameCount = frameCount;
    fBaseId = baseId;
    fTicksPerFrame = ticksPerFrame;
    fKey = key;
    fFrame = 0;
    fTickCounter = 0;
}

void TAnimation::InvalidateFrame() {
    if (fOwner) fOwner->InvalidateRect(&fFrameRect);
}

bool TAnimation::CountTick() {
    // With a rate of 5, four calls return false and the fifth returns true and restarts the count.
    // A rate of 1 or less is due on every call.
    if (++fTickCounter < fTicksPerFrame) return false;
    fTickCounter = 0;
    return true;
}

std::int32_t TAnimation::StepsUntilChange() const {
    // CountTick counts up and acts when the counter reaches ticks per frame.
    return fTicksPerFrame - fTickCounter > 1 ? fTicksPerFrame - fTickCounter : 1;
}

void TAnimation::Tick() {
    if (!CountTick()) return;
    InvalidateFrame();
    // A frame count of 0 or 1 keeps the animation on frame 0, though it still invalidates at its
    // rate.
    if (++fFrame >= fFrameCount) fFrame = 0;
}

void TAnimation::LoadFrame() {
    GWorldPtr sprite = gAnimator ? gAnimator->GetSpriteWorld() : nullptr;
    if (!sprite) return;
    PicHandle picture = GetPicture(FramePicture());
    // A handle can exist without image data; it still has to be released before leaving.
    if (!picture || !*picture || !(*picture)->dib) {
        if (picture) DisposePicture(picture);
        return;
    }
    DrawInWorld(sprite, [picture] {
        PenNormal();
        const Rect at = (*picture)->picFrame;
        DrawPicture(picture, &at);
    });
    // The drawing above uses the handle, so it is released after DrawInWorld has run it.
    DisposePicture(picture);
}

void TAnimation::Draw(Point origin) {
    LoadFrame();
    GWorldPtr sprite = gAnimator ? gAnimator->GetSpriteWorld() : nullptr;
    GWorldPtr port = nullptr;
    const PixMapRecord* target = CurrentPortBits(&port);
    if (!sprite || !target) return;
    Rect destination = fFrameRect;
    OffsetRect(&destination, origin.h, origin.v);
    const Rect source = SpriteSource(sprite, fFrameRect);
    // The origin is in port coordinates, so the shift has to come before the conversion to memory
    // rows.
    destination = PortRect(destination, port);
    // A transparent copy leaves out source pixels of the port's back colour, so the key colour
    // must be set before CopyBits. The usual back colour is put back afterwards, or later erasing
    // in this port would use the key colour.
    SetBackColorValue(PmBackColor(kKeyIndex));
    CopyBits(&sprite->portBits, target, &source, &destination, kTransparentMode, nullptr);
    SetBackColorValue(PmBackColor(kUsualBackIndex));
}

// Moves the rectangle without invalidating the old or the new place; the caller has to see to the
// repaint.
void TAnimation::OffsetFrame(std::int32_t dh, std::int32_t dv) { OffsetRect(&fFrameRect, dh, dv); }

// --- TCivAnimation ------------------------------------------------------------------------

void TCivAnimation::Tick() {
    if (!CountTick()) return;
    InvalidateFrame();
    if (++fFrame >= fFrameCount) fFrame = 0;
    // The masked number lies in 0..15, so a threshold of 4 restarts on 4 of 16 values, 0 never
    // does and 16 or more always does. The random number is drawn just when the loop frame is
    // reached.
    if (fFrame == fLoopFrame && (GameRandom() & 15) < fRestartThreshold) fFrame = 0;
}

// --- TCivAnimation2 -----------------------------------------------------------------------

void TCivAnimation2::Init(TView* owner, const Rect& frame, std::int16_t kind, std::int32_t key) {
    if (!ValidKind(kind)) {
        KV_FAIL_ASSERTION();
        kind = 0;
    }
    const CivKind& k = kCivKinds[static_cast<std::size_t>(kind)];
    // The frame count is passed as 0 because Tick wraps at CycleLength instead; GetFrameCount
    // therefore tells nothing about a civilian's cycle.
    TAnimation::Init(owner, frame, 0, k.base, k.ticksPerFrame, key);
    fKind = kind;
}

std::int16_t TCivAnimation2::CycleLength(std::int16_t kind) {
    return ValidKind(kind) ? kCivKinds[static_cast<std::size_t>(kind)].cycle : 1;
}

std::int16_t TCivAnimation2::PictureOffset(std::int16_t kind, std::int16_t frame) {
    if (!ValidKind(kind) || frame < 0 || frame >= CycleLength(kind)) return 0;
    return kCivKinds[static_cast<std::size_t>(kind)].offsets[static_cast<std::size_t>(frame)];
}

std::int16_t TCivAnimation2::FramePicture() const {
    // Kind 1 on frame 4 has offset 1 and shows picture 14005 + 1 = 14006, the same as on frame 1.
    return static_cast<std::int16_t>(fBaseId + PictureOffset(fKind, fFrame));
}

void TCivAnimation2::Tick() {
    if (!CountTick()) return;
    InvalidateFrame();
    if (++fFrame >= CycleLength(fKind)) fFrame = 0;
    // From frame 0 the step to 1 is taken back half the time, so the rest lasts a random number of
    // 15-tick periods. Frame 1 stands for one period, as the next step wraps to 0 before this
    // test.
    if (fKind == kRestingKind && fFrame == 1 && GameRandom() % 100 < 50) fFrame = 0;
}

// --- TOneTimeAnimation --------------------------------------------------------------------

std::int32_t TOneTimeAnimation::StepsUntilChange() const {
    return fDone != 0 ? kNoChange : TAnimation::StepsUntilChange();
}

void TOneTimeAnimation::Tick() {
    if (fDone != 0 || !CountTick()) return;
    InvalidateFrame();
    // With 3 frames the due steps go 0 to 1, 1 to 2, and the third sets fDone, so the last frame
    // also stands for a full period before the end is reported.
    if (fFrame < fFrameCount - 1) ++fFrame;
    else fDone = 1;
}

// --- TCouncilTickerAnimation --------------------------------------------------------------

void TCouncilTickerAnimation::Init(TView* owner, std::int32_t ticksPerStep) {
    // The empty rectangle and zero frame count are harmless here, since this Tick neither
    // invalidates nor advances a frame.
    TAnimation::Init(owner, Rect{0, 0, 0, 0}, 0, 0, ticksPerStep, 0);
}

void TCouncilTickerAnimation::Tick() {
    if (!CountTick()) return;
    // The interface is not a base of TView, so the cast looks for it in the owner's actual class.
    // A missing owner or one without the interface gives null, and the step passes without a
    // count.
    if (auto* counter = dynamic_cast<ICouncilVoteCounter*>(fOwner)) counter->CountNextVotes();
}

// --- TFocusAnimation ----------------------------------------------------------------------

void TFocusAnimation::Tick() {
    if (!CountTick()) return;
    // Advanced before drawing, because DrawNow shows the frame immediately. The frame also moves
    // on while disabled, so enabling resumes at the current place in the cycle.
    if (++fFrame >= fFrameCount) fFrame = 0;
    DrawNow();
}

void TFocusAnimation::DrawNow() {
    if (fEnabled != 0) DrawOnHost();
}

void TFocusAnimation::DrawOnHost() {
    if (!fOwner) return;
    CHostWindow* host = fOwner->GetHostWindow();
    if (!host || !host->HasHandle()) return;
    const Rect client = host->GetClientRect();
    CDC hostContext(GetScreenSurface(), pixel::Point{client.left, client.top});
    // Only what of the host no window in front of it covers: a frame drawn outside the
    // update cycle must not paint over the windows standing over its owner.
    pixel::Region visible = plat::Hosts().visibleRegion(host->GetHostId());
    // Moves the region into the context's coordinates, whose origin is the client corner: with
    // client.left 100, a region edge at 150 becomes 50.
    visible.offset(-client.left, -client.top);
    hostContext.SelectClipRgn(&visible);
    fOwner->Focus();
    Rect frame;
    fOwner->GetGlobalFrame(frame);
    {
        CPortDC scope(hostContext, frame);
        Draw(Point{0, 0});
    }
    fOwner->Unfocus();
}

void TFocusAnimation::Draw(Point) {
    LoadFrame();
    BlitFrame();
}

void TFocusAnimation::BlitFrame() {
    GWorldPtr sprite = gAnimator ? gAnimator->GetSpriteWorld() : nullptr;
    GWorldPtr port = nullptr;
    const PixMapRecord* target = CurrentPortBits(&port);
    if (!sprite || !target || !fOwner) return;
    Rect source = SpriteSource(sprite, fFrameRect);
    Rect destination = fFrameRect;
    if (port == GetScreenPort()) {
        // Onto the screen an opaque copy reads its source by image rows and adds the port
        // origin (the focused owner's global origin) to the frame.
        source = Rect{0, 0, static_cast<std::int16_t>(fFrameRect.width()), static_cast<std::int16_t>(fFrameRect.height())};
    } else {
        // A world has no focused origin to add, so the owner's local rectangle is made global
        // here.
        fOwner->GetGlobalRect(fFrameRect, destination);
        destination = WorldRowsRect(destination, port);
    }
    RGBBackColor(kWhite);
    CopyBits(&sprite->portBits, target, &source, &destination, kCopyMode, nullptr);
}

// --- TTransFocusAnimation -----------------------------------------------------------------

TTransFocusAnimation::~TTransFocusAnimation() {
    // Both worlds are owned by this object alone; the class forbids copying so that no second
    // object disposes them again.
    if (fBackground) DisposeGWorld(fBackground);
    if (fPictureWorld) DisposeGWorld(fPictureWorld);
}

void TTransFocusAnimation::Init(TView* owner, const Rect& frame, std::int16_t frameCount, std::int16_t baseId,
                                std::int32_t ticksPerFrame, std::int32_t key) {
    TAnimation::Init(owner, frame, frameCount, baseId, ticksPerFrame, key);
    // A repeated Init releases the worlds of the earlier one. The new background world has no
    // saved pixels until SaveBackground is called.
    if (fBackground) DisposeGWorld(fBackground);
    if (fPictureWorld) DisposeGWorld(fPictureWorld);
    fBackground = MakeOffscreenWorld(8, Rect{0, 0, frame.width(), frame.height()});
    fPictureWorld = NewGWorldFromPicture(baseId);
}

// Has to run while the main world is free of this animation's cell: Draw also blits into the main
// world, so a save taken after an enabled Draw would keep the cell as background.
void TTransFocusAnimation::SaveBackground() {
    GWorldPtr main = MainOffscreenWorld();
    if (!main || !fBackground || !fOwner) return;
    // The frame's global place, addressed in the main world as BlitFrame addresses it
    // there, so that the background is what the frame later covers.
    Rect global;
    fOwner->GetGlobalRect(fFrameRect, global);
    const Rect source = WorldRowsRect(global, main);
    const Rect destination = WorldRowsRect(Rect{0, 0, fFrameRect.width(), fFrameRect.height()}, fBackground);
    DrawInWorld(main, [&] {
        RgnHandle clip = NewRgn();
        GetClip(clip);
        // CopyBits tints a copy with the port's fore and back colours; black on white leaves the
        // pixels as they are.
        RGBBackColor(kWhite);
        RGBForeColor(kBlack);
        CopyBits(&main->portBits, &fBackground->portBits, &source, &destination, kCopyMode, nullptr);
        SetClip(clip);
        DisposeRgn(clip);
    });
}

void TTransFocusAnimation::Draw(Point) {
    GWorldPtr sprite = gAnimator ? gAnimator->GetSpriteWorld() : nullptr;
    if (!sprite) return;
    PenNormal();
    RGBBackColor(kWhite);
    RGBForeColor(kBlack);
    const std::int32_t width = fFrameRect.width();
    const std::int32_t height = fFrameRect.height();
    const Rect cellTarget = SpriteSource(sprite, fFrameRect);
    // Laying the background down first wipes the previous cell from the sprite world; otherwise
    // its pixels would show through the transparent parts of the new one.
    if (fBackground) {
        const Rect whole = WorldRowsRect(Rect{0, 0, width, height}, fBackground);
        CopyBits(&fBackground->portBits, &sprite->portBits, &whole, &cellTarget, kCopyMode, nullptr);
    }
    if (fEnabled != 0 && fPictureWorld) {
        // Cells lie side by side: at width 40, frame 2 is taken from 80 to 120. The strip was
        // drawn once in Init, so no picture is loaded per frame.
        const std::int32_t left = width * fFrame;
        const Rect cell = WorldRowsRect(Rect{left, 0, left + width, height}, fPictureWorld);
        SetBackColorValue(PmBackColor(kKeyIndex));
        CopyBits(&fPictureWorld->portBits, &sprite->portBits, &cell, &cellTarget, kTransparentMode, nullptr);
        RGBBackColor(kWhite);
    }
    BlitFrame();
    // DrawInWorld makes the main world the current port, so this second BlitFrame takes its
    // offscreen branch with global coordinates.
    DrawInWorld(MainOffscreenWorld(), [this] { BlitFrame(); });
}

// Skips the base class's test of fEnabled on purpose of the erase: when disabled, Draw composes
// the background without the cell, which removes the picture from the screen and the main world.
void TTransFocusAnimation::DrawNow() { DrawOnHost(); }
