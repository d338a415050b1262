// The paddle game: the paddle's keys and edges, the ball's walls and floor, bricks hit on
// the grid they are drawn on and reflected truly, and levels that follow a cleared field.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../framework/ViewTestSupport.h"
#include "BuiltTemplates.h"
#include "port/plat/Keys.h"
#include "screens/developer/PaddleGame.h"

namespace paddle_game_test {

namespace {

class PaddleGameTest : public ViewFixture {
protected:
    PaddleGameTest() {
        fGame.IView(0, nullptr, Point{0, 0}, Point{TChupacabra::kWidth, TChupacabra::kHeight});
        fGame.NewGame();
    }
    ~PaddleGameTest() override {
        fHeadless.backend().releaseAllKeys();
        fGame.Free();
    }

    void Keys(bool left, bool right) {
        fHeadless.backend().setKeyDown(plat::kVkLeft, left);
        fHeadless.backend().setKeyDown(plat::kVkRight, right);
    }
    // The ball parked far from everything, moving as given.
    void Ball(Point at, Point velocity) {
        fGame.fBallLoc = at;
        fGame.fBallVelocity = velocity;
        fGame.fBallAngle = std::atan2(static_cast<float>(velocity.v), static_cast<float>(velocity.h));
    }

    TChupacabra& fGame = *new TChupacabra();
};

TEST_F(PaddleGameTest, ThePaddleMovesByTenAndStopsAtTheFieldsEdges) {
    const struct {
        const char* name;
        std::int32_t from;
        bool left, right;
        std::int32_t to;
    } cases[] = {
        {"both keys: it stays", 148, true, true, 148},
        {"right", 148, false, true, 158},
        {"left", 148, true, false, 138},
        {"right edge: 290 + 10 gives 295", 290, false, true, 295},
        {"left edge", 5, true, false, 0},
        {"no key", 100, false, false, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fGame.fPaddleLoc.h = c.from;
        Ball(Point{150, 200}, Point{4, 4});
        Keys(c.left, c.right);
        fGame.Step();
        EXPECT_EQ(fGame.fPaddleLoc.h, c.to);
    }
}

TEST_F(PaddleGameTest, TheBallIsLostOnlyMovingDownPastTheFloor) {
    const struct {
        const char* name;
        Point at, velocity;
        std::int32_t lives;
    } cases[] = {
        {"at 423 moving up", Point{40, 427}, Point{4, -4}, 4},
        {"at 423 moving down", Point{40, 419}, Point{4, 4}, 3},
        {"at 422 moving down", Point{40, 418}, Point{4, 4}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fGame.NewGame();
        fGame.fPaddleLoc.h = 250;
        Ball(c.at, c.velocity);
        fGame.Step();
        EXPECT_EQ(fGame.fLives, c.lives);
        if (c.lives == 3) {
            EXPECT_EQ(fGame.fBallLoc, TChupacabra::kBallStart) << "the next ball starts again";
        }
    }
}

TEST_F(PaddleGameTest, LosingTheFourthBallStartsAgainAtLevelOne) {
    fGame.fBrickRows[0] = 0; // a brick gone in level 1
    fGame.fPaddleLoc.h = 250;
    for (int ball = 0; ball < 4; ++ball) {
        Ball(Point{40, 419}, Point{4, 4});
        fGame.Step();
    }
    EXPECT_EQ(fGame.fLives, 4);
    EXPECT_EQ(fGame.fLevelNumber, 1);
    EXPECT_EQ(fGame.fRowCount, 4);
    EXPECT_EQ(fGame.fRowIcons[0], 13) << "level 1's first row is clothing";
    EXPECT_EQ(fGame.fBrickRows[0], 0x7F);
    EXPECT_EQ(fGame.fPaddleLoc, TChupacabra::kPaddleStart);
}

TEST_F(PaddleGameTest, BricksAreHitWhereTheyAreDrawnAndOnlyInsideTheField) {
    // Only the seven columns whose bricks lie inside the 328-pixel field are filled.
    EXPECT_EQ(fGame.fBrickRows[0], 0x7F);
    EXPECT_LE(TChupacabra::ColumnLeft(6) + TChupacabra::kBrickSize.h, TChupacabra::kWidth);
    // A ball over the left of column 0's drawn place (16..48), short of where a grid from
    // 46 would put it, knocks that brick out.
    Ball(Point{6, 60}, Point{4, 4});
    fGame.Step();
    EXPECT_EQ(fGame.fBrickRows[0] & 1, 0);
    EXPECT_EQ(fGame.fBrickRows[0] & ~1, 0x7E);
}

TEST_F(PaddleGameTest, ABrickReflectsTheBallAboutTheLineFromItsCorner) {
    // After the move the ball stands straight below column 3's corner: the line is
    // vertical, and a ball coming in at 45 degrees leaves at 135.
    Ball(Point{138, 78}, Point{4, 4});
    fGame.fBallAngle = std::numbers::pi_v<float> / 4;
    fGame.Step();
    EXPECT_EQ(fGame.fBrickRows[0] & (1 << 3), 0);
    EXPECT_EQ(fGame.fBallVelocity, (Point{-3, 4}));
}

TEST_F(PaddleGameTest, TwoBricksInOneFrameReflectTwice) {
    Ball(Point{116, 78}, Point{4, 4});
    fGame.fBallAngle = std::numbers::pi_v<float> / 4;
    fGame.Step();
    EXPECT_EQ(fGame.fBrickRows[0] & 0b1100, 0) << "columns 2 and 3";
    EXPECT_EQ(fGame.fBrickRows[0] | 0b1100, 0x7F);
}

TEST_F(PaddleGameTest, AClearedFieldSetsUpTheNextLevel) {
    for (std::int32_t r = 0; r < fGame.fRowCount; ++r) fGame.fBrickRows[static_cast<std::size_t>(r)] = 0;
    fGame.fBrickRows[0] = 1; // the last brick, column 0 of row 0
    Ball(Point{6, 60}, Point{4, 4});
    fGame.Step();
    EXPECT_EQ(fGame.fLevelNumber, 2);
    EXPECT_EQ(fGame.fRowCount, 4);
    EXPECT_EQ(fGame.fRowIcons[0], 14) << "level 2's first row is furniture";
    EXPECT_EQ(fGame.fBrickRows[0], 0x7F);
    EXPECT_EQ(fGame.fLives, 4);
}

TEST_F(PaddleGameTest, AVerticalSpeedOfZeroBecomesMinusOne) {
    fGame.fBallSpeed = 5.0F;
    fGame.fBallAngle = 0.0F; // straight right: the vertical speed rounds to 0
    fGame.VelocityFromDirection();
    EXPECT_EQ(fGame.fBallVelocity, (Point{5, -1}));
    EXPECT_NEAR(fGame.fBallAngle, std::atan2(-1.0F, 5.0F), 1e-6);
    fGame.ResetBall();
    EXPECT_EQ(fGame.fBallVelocity, (Point{4, 4})) << "the start direction";
}

TEST_F(PaddleGameTest, TheWallsTurnTheBall) {
    const struct {
        const char* name;
        Point at, velocity, after;
    } cases[] = {
        {"left", Point{5, 200}, Point{-4, 4}, Point{4, 4}},
        {"right", Point{288, 200}, Point{4, 4}, Point{-4, 4}},
        {"top", Point{150, 6}, Point{4, -4}, Point{4, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ball(c.at, c.velocity);
        fGame.Step();
        EXPECT_EQ(fGame.fBallVelocity, c.after);
    }
}

TEST_F(PaddleGameTest, TheEndKeyEndsTheGame) {
    Ball(Point{150, 200}, Point{4, 4});
    EXPECT_FALSE(fGame.Step());
    fHeadless.backend().setKeyDown(51, true);
    EXPECT_TRUE(fGame.Step());
}

TEST(PaddleGameTemplate, TheWindowHoldsTheGameView) {
    BuiltTemplates templates;
    Tree tree(templates.Build(9285));
    ASSERT_NE(tree.root, nullptr);
    EXPECT_EQ(tree.root->CountSubViews(), 1);
    EXPECT_NE(dynamic_cast<TChupacabra*>(tree.Find("DLOG")), nullptr);
}

} // namespace

} // namespace paddle_game_test
