#pragma once
// A small paddle-and-ball game (window 9285, view "DLOG"): a ball bounces in a 328 x 426
// field, knocks out rows of bricks that show commodity icons and is sent back up by the
// paddle at the bottom. The left and right arrow keys move the paddle, the key 3 ends the
// game. A field cleared of bricks sets up the next level of the table (random ones after
// its end); losing the fourth ball starts again at level 1.
//
// The bricks lie on one grid, the same for drawing and for hits: column c from 16 + 42 c,
// the columns 0 to 6 that lie inside the field. A brick reflects the ball about the line
// from the brick's corner to the ball.
//
// TIdleMeAnimation is the animation that drives a view's idle: each animator tick calls
// its owner's DoIdle, and it removes itself once that answers non-zero.

#include <array>
#include <cstdint>

#include "framework/Animation.h"
#include "framework/View.h"
#include "port/pixel/Surface.h"

class CDib;

class TIdleMeAnimation : public TAnimation {
    KV_DECLARE_CLASS(TIdleMeAnimation)

public:
    static constexpr std::int32_t kKey = 0x49444C45; // 'IDLE'
    TIdleMeAnimation() = default;
    // On the owner, registered with the animator (which owns it from then on) under the
    // key (the paddle game's own key when none is given).
    void IIdleMeAnimation(TView* owner, std::int32_t key = kKey);
    // A key no other idle animation took: a running count of the class.
    static std::int32_t NextKey();
    void Tick() override;
    // The owner is idled on every step.
    std::int32_t StepsUntilChange() const override { return 1; }
    void Draw(Point) override {}
};

class TChupacabra : public TView {
    KV_DECLARE_CLASS(TChupacabra)

public:
    static constexpr std::int32_t kWidth = 328;
    static constexpr std::int32_t kHeight = 426;
    static constexpr Point kPaddleStart{148, 386};
    static constexpr Point kPaddleSize{32, 18};
    static constexpr Point kBallStart{164, 213};
    static constexpr Point kBrickSize{32, 24};
    static constexpr std::int32_t kColumns = 7; // the grid's columns inside the field
    static constexpr std::int32_t kMaxRows = 10;
    static constexpr std::int16_t kPaddlePicture = 9285;
    static constexpr std::int16_t kBackgroundPicture = 7200;
    static constexpr std::int16_t kBallIcon = 22; // gold

    TChupacabra() = default;
    TChupacabra(const TChupacabra& other) = delete;
    ~TChupacabra() override;

    // A new game and its animation.
    void FinishCreate(std::int32_t context) override;
    // One frame; 1 once the end key ended the game.
    std::int32_t DoIdle(std::int32_t phase) override;
    void Draw(const Rect& area) override;
    void Free() override;

    void NewGame();
    void ResetBall();
    void SetUpLevel();
    void DrawPlayfield();
    // The frame's moves without the drawing; true once the end key is held.
    bool Step();

    // Brick geometry: the left edge of column c and the top of row r.
    static std::int32_t ColumnLeft(std::int32_t column) { return 16 + 42 * column; }
    static std::int32_t RowTop(std::int32_t row) { return 72 + 34 * row; }
    // The velocity from the direction; a vertical speed of 0 becomes -1 (and the angle
    // follows it).
    void VelocityFromDirection();
    bool FieldCleared() const;

    std::array<std::int32_t, kMaxRows> fBrickRows{};
    std::array<std::int32_t, kMaxRows> fRowIcons{};
    std::int32_t fRowCount = 0;
    std::int32_t fLevelIndex = 0;
    std::int32_t fPaddleMove = 0;
    std::int32_t fLives = 0;
    Point fPaddleLoc{};
    std::int32_t fBallIcon = kBallIcon;
    Point fBallLoc{};
    Point fBallVelocity{};
    float fBallSpeed = 5.0F;
    float fBallAngle = 0.0F;
    // Levels set up since the game began (1 for the first).
    std::int32_t fLevelNumber = 0;

private:
    pixel::SurfaceBuffer fWorld;
    CDib* fPaddle = nullptr;
};

// Builds window 9285 and poses it modally until the game ends.
void ShowPaddleGame();
