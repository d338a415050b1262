#pragma once
// The battle screen on a small fixture: the land battle of TacticalFixture.h shown on a
// battle field "DLOG" at (5, 25) of the frame "main" over the whole canvas, beside its tool
// bar "tool" (with "coat", "curr" and "tpic"), drawn from hand-painted sheets:
//   the field   every pixel kGround;
//   the units   a block kFigure0 (side 0) or kFigure1 (side 1), x 10..39, y 4..46 of each
//               50 x 50 cell, the key elsewhere;
//   the works   frame n: its top five rows kWorks + n, the key elsewhere;
//   segments    frame n: rows 10..14, x 20..29 kSegment + n, the key elsewhere.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../../framework/ViewTestSupport.h"
#include "../../military/TacticalFixture.h"
#include "../PaintedWorlds.h"
#include "framework/Animator.h"
#include "framework/Application.h"
#include "framework/Picture.h"
#include "screens/battle/TacticalBattleView.h"
#include "screens/battle/TacticalToolbar.h"

namespace battle_test {

constexpr std::uint8_t kKey = 16;
constexpr std::uint8_t kGround = 120;
constexpr std::uint8_t kFigure0 = 130;
constexpr std::uint8_t kFigure1 = 131;
constexpr std::uint8_t kWorks = 140;  // + frame, 0..24
constexpr std::uint8_t kSegment = 170; // + frame, 0..27
constexpr Point kFieldAt{5, 25};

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

class BattleFieldTest : public army_test::TacticalTest {
protected:
    BattleFieldTest() : fCanvas(plat::kCanvasWidth, plat::kCanvasHeight, 8, true) {
        SetScreenSurface(fCanvas.surface());
        gDrawingEnabled = 1;
        EnableGameInput(true);
        fWindow = new TWindow();
        fWindow->IView(0, nullptr, Point{0, 0}, Point{640, 480}, 0, 0, 1);
        fWindow->SetTemplateWindow(2, 0, 0);
        fFrame = MakeView<TTacMapUberPicture>(fWindow, Point{0, 0}, Point{640, 480}, 1);
        fFrame->SetId(IdOf("main"));
        fView = MakeView<TFixtureArmyView>(fFrame, kFieldAt, Point{575, 450}, 1);
        fView->SetId(IdOf("DLOG"));
        fToolbar = MakeView<TTacticalToolbar>(fFrame, Point{583, 0}, Point{55, 479}, 1);
        fToolbar->SetId(IdOf("tool"));
        for (const auto& [tag, at] : {std::pair{"coat", Point{4, 63}}, std::pair{"curr", Point{2, 291}},
                                      std::pair{"tpic", Point{2, 356}}}) {
            auto* picture = MakeView<TPicture>(fToolbar, at, Point{50, 50}, 1);
            picture->SetId(IdOf(tag));
            if (std::string(tag) != "coat") picture->SetShown(false, false);
        }
        fFrame->FinishCreate(0);
        fView->FinishCreate(0);
    }
    ~BattleFieldTest() override {
        gMouseTracker.Forget(gMouseTracker.GetTrackedControl());
        while (!gWindowList.empty()) gWindowList.front()->Free();
        SetScreenSurface(pixel::Surface{});
        EnableGameInput(true);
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
    // Everything that is invalid painted.
    void Paint() {
        fWindow->ForceRedraw();
        h.headless.drain();
    }

    // The canvas point of a point of the field.
    static Point OnCanvas(int x, int y) { return Point{x + kFieldAt.h, y + kFieldAt.v}; }
    std::uint8_t FieldPixel(int x, int y) const {
        const Point p = OnCanvas(x, y);
        return fCanvas.surface().pixel(p.h, p.v);
    }
    std::uint8_t Pixel(int x, int y) const { return fCanvas.surface().pixel(x, y); }
    void Push(plat::InputEvent e) { h.headless.backend().pushInput(std::move(e)); }
    void Click(Point p) {
        Push(plat::InputEvent::Mouse(plat::InputKind::MouseDown, p.h, p.v));
        Push(plat::InputEvent::Mouse(plat::InputKind::MouseUp, p.h, p.v));
    }
    Rect CellRect(int cell) const { return fView->Geometry().CellRect(cell); }

    plat::ScopedHosts fHosts{h.headless.loop()};
    pixel::SurfaceBuffer fCanvas;
    TWindow* fWindow = nullptr;
    TTacMapUberPicture* fFrame = nullptr;
    TFixtureArmyView* fView = nullptr;
    TTacticalToolbar* fToolbar = nullptr;
};

} // namespace battle_test
