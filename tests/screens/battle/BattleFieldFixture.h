#pragma once
// The battle screen on a small fixture: the land battle of TacticalFixture.h shown on the
// battle screen's frame (BattleScreenFixture.h), its tool bar with "coat", "curr" and
// "tpic", drawn from hand-painted sheets:
//   the field   every pixel kGround;
//   the units   a block kFigure0 (side 0) or kFigure1 (side 1), x 10..39, y 4..46 of each
//               50 x 50 cell, the key elsewhere;
//   the works   frame n: its top five rows kWorks + n, the key elsewhere;
//   segments    frame n: rows 10..14, x 20..29 kSegment + n, the key elsewhere.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../../military/TacticalFixture.h"
#include "../PaintedWorlds.h"
#include "BattleScreenFixture.h"
#include "framework/Animator.h"
#include "framework/Application.h"
#include "screens/battle/TacticalBattleView.h"
#include "screens/battle/TacticalToolbar.h"

namespace battle_test {

constexpr std::uint8_t kKey = 16;
constexpr std::uint8_t kGround = 120;
constexpr std::uint8_t kFigure0 = 130;
constexpr std::uint8_t kFigure1 = 131;
constexpr std::uint8_t kWorks = 140;  // + frame, 0..24
constexpr std::uint8_t kSegment = 170; // + frame, 0..27

// The land view with the fixture's sheets in place of the pictures.
class TFixtureArmyView : public TTacArmyView {
public:
    void UseFixtureSheets() {
        DisposeWorlds();
        fField = PaintedWorld(1500, 450, [](int, int) { return kGround; });
        fUnitSheet = PaintedWorld(1500, 100, [](int x, int y) {
            const int cx = x % 50, cy = y % 50;
            if (cx < 10 || cx > 39 || cy < 4 || cy > 46) return kKey;
            return y < 50 ? kFigure0 : kFigure1;
        });
        fWorksSheet = PaintedWorld(1250, 30, [](int x, int y) {
            return y < 5 ? static_cast<std::uint8_t>(kWorks + x / 50) : kKey;
        });
        fSegmentSheet = PaintedWorld(1400, 30, [](int x, int y) {
            const int cx = x % 50;
            return y >= 10 && y < 15 && cx >= 20 && cx < 30 ? static_cast<std::uint8_t>(kSegment + x / 50) : kKey;
        });
        if (fToolbar) fToolbar->SetBattle(fBattle, fUnitSheet);
    }
};

// An application whose idle ticks an animator, the running game's for as long as it stands.
class ScopedAnimator {
public:
    ScopedAnimator() : fPrevious(gAnimator) {
        fAnimator->IAnimator(1);
        fAnimator->Install();
        gAnimator = fAnimator;
    }
    ~ScopedAnimator() {
        gAnimator = fPrevious;
        fAnimator->Free();
    }
    ScopedAnimator(const ScopedAnimator&) = delete;
    ScopedAnimator& operator=(const ScopedAnimator&) = delete;

private:
    TApplication fApplication;
    TAnimator* fAnimator = new TAnimator();
    TAnimator* fPrevious;
};

class BattleFieldTest : public BattleScreenTest<army_test::TacticalTest, TFixtureArmyView, TTacticalToolbar> {
protected:
    BattleFieldTest() {
        AddToolPicture("coat", Point{4, 63});
        AddToolPicture("curr", Point{2, 291}, false);
        AddToolPicture("tpic", Point{2, 356}, false);
        fFrame->FinishCreate(0);
        fView->FinishCreate(0);
    }

    // The battle of the types (TacticalFixture's Make), shown on the field.
    void Show(const std::vector<int16_t>& attackers, const std::vector<int16_t>& defenders, bool humanAttacker = false,
              bool humanDefender = false) {
        Make(attackers, defenders, humanAttacker, humanDefender);
        battle->SetView(fView);
        fView->BeginBattle(*battle, 0);
        fView->UseFixtureSheets();
        fWindow->Open();
        Paint();
    }
};

} // namespace battle_test
