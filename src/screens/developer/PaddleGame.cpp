/*
 * Runs a small brick-breaking game inside a view. An animation registered with the animator calls
 * the view's DoIdle, which moves the game one frame through Step, asks for a redraw and dismisses
 * the window when the end key is down. The background and the standing bricks are kept in an
 * off-screen buffer that is repainted only when bricks change; Draw copies it and lays the paddle
 * and ball on top. Ball angle and integer velocity describe the same motion, so code that changes
 * one must bring the other into line.
 */
#include "screens/developer/PaddleGame.h"

#include <cmath>
#include <numbers>

#include "framework/Animator.h"
#include "framework/Random.h"
#include "framework/Window.h"
#include "gfx/Dib.h"
#include "gfx/PortDC.h"
#include "gfx/QuickDraw.h"
#include "gfx/ResourceMgr.h"
#include "port/plat/Keys.h"
#include "port/plat/Platform.h"
#include "screens/tech/PoseWindow.h"

KV_IMPLEMENT_CLASS(TIdleMeAnimation, TAnimation)
KV_IMPLEMENT_CLASS(TChupacabra, TView)

namespace {

constexpr std::int16_t kPaddleWindow = 9285;
constexpr std::int16_t kFirstIconPicture = 700;
constexpr int kKeyIndex = 16;
constexpr std::int32_t kMove = 10;
constexpr plat::VirtualKey kEndKey = 51; // the digit 3

// Each level: its row count, then each row's commodity from the top; 0 ends the table.
constexpr std::int16_t kLevels[] = {4, 13, 8,  1,  0,  4,  14, 10, 9,  2, 5, 16, 15, 11, 4,  3,  5,  7, 20, 19,
                                    18, 17, 2, 12, 6, 2, 21, 22, 4,  5, 20, 1, 19, 4,  2,  18, 0, 17, 0};
constexpr std::int32_t kLevelEntries = static_cast<std::int32_t>(std::size(kLevels));

// The one game view: the animation that drives it belongs to it.
TChupacabra* gPaddleGame = nullptr;

// Half-open intervals, so edges that merely touch do not overlap: a ball at 48 with length 24
// misses a brick starting at 72, and at 49 it hits.
bool Overlap(std::int32_t a, std::int32_t aLength, std::int32_t b, std::int32_t bLength) {
    return a < b + bLength && b < a + aLength;
}

// The caller supplies the storage, so the returned pointer is good only as long as that surface
// lives and is not refilled for another picture. Null means there is no picture.
const pixel::Surface* PictureSurface(CDib* dib, pixel::Surface& out) {
    if (!dib) return nullptr;
    out = dib->SourceSurface();
    return &out;
}

} // namespace

// --- TIdleMeAnimation -----------------------------------------------------------------------

void TIdleMeAnimation::IIdleMeAnimation(TView* owner, std::int32_t key) {
    Init(owner, Rect{0, 0, 0, 0}, 1, -1, 1, key);
    if (gAnimator) gAnimator->AddAnimation(this);
}

std::int32_t TIdleMeAnimation::NextKey() {
    // Starts one above kKey, so the counted keys stay clear of the paddle game's own key. The
    // counter is shared by the whole class.
    static std::int32_t next = kKey + 1;
    return next++;
}

void TIdleMeAnimation::Tick() {
    TView* owner = GetOwner();
    // The removal comes last because the animator owns this object; nothing may touch its members
    // afterwards.
    if (owner && owner->DoIdle(1) != 0 && gAnimator) gAnimator->RemoveAnimation(GetKey());
}

// --- TChupacabra ----------------------------------------------------------------------------

TChupacabra::~TChupacabra() {
    // The paddle picture is held from FinishCreate until here, unlike the background and icons,
    // which are fetched and released around each drawing.
    if (gResourceMgr && fPaddle) gResourceMgr->ReleasePictureByDib(fPaddle);
}

void TChupacabra::FinishCreate(std::int32_t context) {
    // The buffer must exist before NewGame, which reaches DrawPlayfield through SetUpLevel; with
    // no valid surface that first painting would be skipped.
    fWorld = pixel::SurfaceBuffer(kWidth, kHeight, 8, true);
    if (gResourceMgr) fPaddle = gResourceMgr->GetPicture(kPaddlePicture);
    NewGame();
    gPaddleGame = this;
    if (gAnimator && !gAnimator->FindAnimation(TIdleMeAnimation::kKey)) {
        auto* animation = new TIdleMeAnimation();
        animation->IIdleMeAnimation(this);
    }
    TView::FinishCreate(context);
}

void TChupacabra::Free() {
    // The animation keeps a pointer to its owner, so it goes before the view is freed; otherwise a
    // later tick would idle a dead view.
    if (gAnimator && gAnimator->FindAnimation(TIdleMeAnimation::kKey)) gAnimator->RemoveAnimation(TIdleMeAnimation::kKey);
    if (gPaddleGame == this) gPaddleGame = nullptr;
    TView::Free();
}

void TChupacabra::VelocityFromDirection() {
    // Adding 0.5 before the truncation turns 5 * cos(45°) = 3.54 into 4, so a fresh ball moves by
    // (4, 4) each frame.
    fBallVelocity.h = static_cast<std::int32_t>(std::cos(fBallAngle) * fBallSpeed + 0.5F);
    fBallVelocity.v = static_cast<std::int32_t>(std::sin(fBallAngle) * fBallSpeed + 0.5F);
    // With no vertical speed the ball would run between the side walls for ever. The angle is
    // recomputed because the next brick hit reflects the angle, not the velocity.
    if (fBallVelocity.v == 0) {
        fBallVelocity.v = -1;
        fBallAngle = std::atan2(-1.0F, static_cast<float>(fBallVelocity.h));
    }
}

void TChupacabra::ResetBall() {
    fBallLoc = kBallStart;
    fBallSpeed = 5.0F;
    // Vertical coordinates grow downwards, so this positive angle sends the ball right and down
    // towards the paddle.
    fBallAngle = std::numbers::pi_v<float> / 4;
    VelocityFromDirection();
}

void TChupacabra::NewGame() {
    // Both level fields are reset before SetUpLevel, which reads the table from the index and
    // raises the number to 1.
    fLevelIndex = 0;
    fLevelNumber = 0;
    fLives = 4;
    fPaddleLoc = kPaddleStart;
    SetUpLevel();
    ResetBall();
}

void TChupacabra::SetUpLevel() {
    // The index always rests on a row count between levels. The first level reads 4, takes 13, 8,
    // 1 and 0 as its icons and leaves the index at 5, on the next count. That 0 is an icon, not
    // the end mark, because it is consumed inside the row loop.
    const std::int32_t n = fLevelIndex < kLevelEntries ? kLevels[fLevelIndex] : 0;
    fBrickRows.fill(0);
    if (n != 0) {
        fRowCount = n;
        ++fLevelIndex;
        for (std::int32_t r = 0; r < n && fLevelIndex < kLevelEntries; ++r) fRowIcons[static_cast<std::size_t>(r)] = kLevels[fLevelIndex++];
    } else {
        // Past the table's end every level is random; the index stays on its end.
        fRowCount = GameRandom() % 5 + 1;
        for (std::int32_t r = 0; r < fRowCount; ++r) fRowIcons[static_cast<std::size_t>(r)] = GameRandom() % 23;
    }
    // One bit per column: (1 << 7) - 1 = 127 sets bits 0 to 6, a full row. Rows beyond fRowCount
    // stay 0 from the fill above.
    for (std::int32_t r = 0; r < fRowCount; ++r) fBrickRows[static_cast<std::size_t>(r)] = (1 << kColumns) - 1;
    ++fLevelNumber;
    DrawPlayfield();
}

bool TChupacabra::FieldCleared() const {
    for (std::int32_t r = 0; r < fRowCount; ++r)
        if (fBrickRows[static_cast<std::size_t>(r)] != 0) return false;
    return true;
}

// Repaints the whole buffer, background first, since that covers the bricks knocked out since the
// last painting. Ball and paddle are left out, so moving them needs no erasing here.
void TChupacabra::DrawPlayfield() {
    if (!fWorld.surface().isValid()) return;
    const CDC dc(fWorld.surface());
    pixel::Surface surface;
    CDib* background = gResourceMgr ? gResourceMgr->GetPicture(kBackgroundPicture) : nullptr;
    if (const pixel::Surface* s = PictureSurface(background, surface)) {
        dc.Blit(0, 0, *s, Rect{0, 0, kWidth, kHeight});
    } else {
        dc.FillRect(Rect{0, 0, kWidth, kHeight}, 19);
    }
    if (background) gResourceMgr->ReleasePictureByDib(background);
    for (std::int32_t r = 0; r < fRowCount; ++r) {
        // One icon serves the whole row; without it the standing bricks are drawn as plain filled
        // rectangles. It is released only after the last column, because the surface refers to the
        // picture.
        CDib* icon = gResourceMgr ? gResourceMgr->GetPicture(static_cast<std::int16_t>(
                                        kFirstIconPicture + fRowIcons[static_cast<std::size_t>(r)]))
                                  : nullptr;
        const pixel::Surface* s = PictureSurface(icon, surface);
        for (std::int32_t c = 0; c < kColumns; ++c) {
            if ((fBrickRows[static_cast<std::size_t>(r)] & (1 << c)) == 0) continue;
            if (s) {
                dc.Blit(ColumnLeft(c), RowTop(r), *s, Rect{0, 0, kBrickSize.h, kBrickSize.v}, kKeyIndex);
            } else {
                dc.FillRect(Rect::FromSize(ColumnLeft(c), RowTop(r), kBrickSize.h, kBrickSize.v), 255);
            }
        }
        if (icon) gResourceMgr->ReleasePictureByDib(icon);
    }
}

bool TChupacabra::Step() {
    // 1. The paddle.
    fPaddleMove = 0;
    // Both keys held cancel out to 0, and the paddle stays where it is.
    if (plat::IsKeyDown(plat::kVkLeft)) fPaddleMove -= kMove;
    if (plat::IsKeyDown(plat::kVkRight)) fPaddleMove += kMove;
    if (fPaddleMove != 0) {
        fPaddleLoc.h += fPaddleMove;
        if (fPaddleLoc.h < 0) fPaddleLoc.h = 0;
        // Keeps the left edge within 0 to 295: the limit is 328 - 32 = 296, and reaching it sets
        // 295.
        if (fPaddleLoc.h >= kWidth - kPaddleSize.h) fPaddleLoc.h = kWidth - kPaddleSize.h - 1;
    }
    // 2. The ball.
    fBallLoc.h += fBallVelocity.h;
    fBallLoc.v += fBallVelocity.v;
    // 3. Bricks: each one hit reflects the ball about the line from its corner to the ball.
    bool removed = false;
    for (std::int32_t r = 0; r < fRowCount; ++r) {
        // The ball is measured with the brick's size, 32 by 24. Columns are 42 apart with gaps of
        // 10, so one ball can overlap two neighbouring columns, and each hit then reflects the
        // angle left by the one before.
        if (!Overlap(RowTop(r), kBrickSize.v, fBallLoc.v, kBrickSize.v)) continue;
        for (std::int32_t c = 0; c < kColumns; ++c) {
            std::int32_t& bricks = fBrickRows[static_cast<std::size_t>(r)];
            if ((bricks & (1 << c)) == 0 || !Overlap(ColumnLeft(c), kBrickSize.h, fBallLoc.h, kBrickSize.h)) continue;
            const float normal = std::atan2(static_cast<float>(fBallLoc.v - RowTop(r)),
                                            static_cast<float>(fBallLoc.h - ColumnLeft(c)));
            // Reflection about a line at angle n turns a into 2n - a. With the ball directly right
            // of the corner, n is 0 and 45° becomes -45°, so a falling ball rises.
            fBallAngle = 2 * normal - fBallAngle;
            VelocityFromDirection();
            bricks &= ~(1 << c);
            removed = true;
        }
    }
    // Waits until the loops are done: SetUpLevel refills the rows, and inside the loops the same
    // ball would go on to hit bricks of the new level. It also paints the field itself, so only
    // the other branch calls DrawPlayfield.
    if (removed) {
        if (FieldCleared()) {
            SetUpLevel();
            ResetBall();
        } else {
            DrawPlayfield();
        }
    }
    // 4. The paddle sends a falling ball back up.
    if (fBallVelocity.v > 0 && Overlap(fBallLoc.h, kBrickSize.h, fPaddleLoc.h, kPaddleSize.h) &&
        Overlap(fBallLoc.v, kBrickSize.v, fPaddleLoc.v, kPaddleSize.v)) {
        // Only a falling ball is turned, so one that still overlaps the paddle on the next frame
        // keeps rising instead of being flipped down again.
        fBallVelocity.v = -fBallVelocity.v;
        fBallAngle = std::atan2(static_cast<float>(fBallVelocity.v), static_cast<float>(fBallVelocity.h));
    }
    // 5. The walls, and the floor that loses the ball.
    const auto follow = [this] {
        fBallAngle = std::atan2(static_cast<float>(fBallVelocity.v), static_cast<float>(fBallVelocity.h));
    };
    // Each wall test also asks for the direction of travel, so a ball still inside the 4-pixel
    // margin after its bounce is not turned back into the wall.
    if (fBallLoc.h < 4 && fBallVelocity.h < 0) {
        fBallVelocity.h = -fBallVelocity.h;
        follow();
    }
    if (fBallLoc.h + kBrickSize.h >= kWidth - 4 && fBallVelocity.h > 0) {
        fBallVelocity.h = -fBallVelocity.h;
        follow();
    }
    if (fBallLoc.v < 4 && fBallVelocity.v < 0) {
        fBallVelocity.v = -fBallVelocity.v;
        follow();
    }
    if (fBallLoc.v > kHeight - 4 && fBallVelocity.v > 0) {
        // From 4 lives, three losses bring the ball back with the bricks as they are; the fourth
        // reaches 0 and restarts everything.
        if (--fLives > 0) {
            ResetBall();
        } else {
            NewGame();
        }
    }
    return plat::IsKeyDown(kEndKey);
}

std::int32_t TChupacabra::DoIdle(std::int32_t) {
    const bool end = Step();
    ForceRedraw();
    if (end) {
        // The non-zero answer below makes the animation remove itself, so no further frame is
        // played after the dismissal.
        if (TWindow* window = GetWindow()) window->Dismiss(MakeId("okay"), 0);
        return 1;
    }
    return 0;
}

void TChupacabra::Draw(const Rect&) {
    CDC* dc = GetCurrentDC();
    // Without a drawing context or a buffer nothing is drawn; the game state is not affected.
    if (!dc || !fWorld.surface().isValid()) return;
    Rect frame;
    GetGlobalFrame(frame);
    // The buffer goes first because it covers the full field; paddle and ball positions are
    // relative to the frame's corner.
    dc->Blit(frame.left, frame.top, fWorld.surface(), Rect{0, 0, kWidth, kHeight});
    pixel::Surface surface;
    if (const pixel::Surface* paddle = PictureSurface(fPaddle, surface))
        dc->Blit(frame.left + fPaddleLoc.h, frame.top + fPaddleLoc.v, *paddle,
                 Rect{0, 0, paddle->width(), paddle->height()}, kKeyIndex);
    CDib* ball = gResourceMgr ? gResourceMgr->GetPicture(static_cast<std::int16_t>(kFirstIconPicture + fBallIcon))
                              : nullptr;
    if (const pixel::Surface* s = PictureSurface(ball, surface))
        dc->Blit(frame.left + fBallLoc.h, frame.top + fBallLoc.v, *s, Rect{0, 0, kBrickSize.h, kBrickSize.v},
                 kKeyIndex);
    if (ball) gResourceMgr->ReleasePictureByDib(ball);
}

void ShowPaddleGame() { PoseAndFreeWindow(BuildTemplateWindow(kPaddleWindow)); }
