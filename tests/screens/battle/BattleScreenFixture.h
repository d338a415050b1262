#pragma once
// The frame of a battle screen on a small fixture, shared by the land and the sea battle
// tests: a window over the whole canvas holding the frame "main", the battle field "DLOG"
// (a View) at kFieldAt and its tool bar "tool" (a Toolbar) at (583, 0), drawn into a canvas
// of its own that is the screen's surface while the fixture stands. Base is the fixture of
// the battle's world; it holds the harness `h`, and outlives the screen, so the field lets
// go of its battle before the battle is freed.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "../../framework/ViewTestSupport.h"
#include "framework/Picture.h"
#include "screens/battle/TacticalBattleView.h"
#include "screens/battle/TacticalToolbar.h"

namespace battle_test {

constexpr Point kFieldAt{5, 25};

template <class Base, class View, class Toolbar> class BattleScreenTest : public Base {
protected:
    BattleScreenTest() : fCanvas(plat::kCanvasWidth, plat::kCanvasHeight, 8, true) {
        SetScreenSurface(fCanvas.surface());
        gDrawingEnabled = 1;
        EnableGameInput(true);
        fWindow = new TWindow();
        fWindow->IView(0, nullptr, Point{0, 0}, Point{640, 480}, 0, 0, 1);
        fWindow->SetTemplateWindow(2, 0, 0);
        fFrame = MakeView<TTacMapUberPicture>(fWindow, Point{0, 0}, Point{640, 480}, 1);
        fFrame->SetId(IdOf("main"));
        fView = MakeView<View>(fFrame, kFieldAt, Point{575, 450}, 1);
        fView->SetId(IdOf("DLOG"));
        fToolbar = MakeView<Toolbar>(fFrame, Point{583, 0}, Point{55, 479}, 1);
        fToolbar->SetId(IdOf("tool"));
    }
    ~BattleScreenTest() override {
        gMouseTracker.Forget(gMouseTracker.GetTrackedControl());
        while (!gWindowList.empty()) gWindowList.front()->Free();
        SetScreenSurface(pixel::Surface{});
        EnableGameInput(true);
    }

    // A 50 x 50 picture "tag" in the tool bar.
    TPicture* AddToolPicture(const char* tag, Point at, bool shown = true) {
        auto* picture = MakeView<TPicture>(fToolbar, at, Point{50, 50}, 1);
        picture->SetId(IdOf(tag));
        if (!shown) picture->SetShown(false, false);
        return picture;
    }
    // Everything that is invalid painted.
    void Paint() {
        fWindow->ForceRedraw();
        this->h.headless.drain();
    }
    // The canvas point of a point of the field.
    static Point OnCanvas(int x, int y) { return Point{x + kFieldAt.h, y + kFieldAt.v}; }
    std::uint8_t FieldPixel(int x, int y) const {
        const Point p = OnCanvas(x, y);
        return fCanvas.surface().pixel(p.h, p.v);
    }
    std::uint8_t Pixel(int x, int y) const { return fCanvas.surface().pixel(x, y); }
    void Push(plat::InputEvent e) { this->h.headless.backend().pushInput(std::move(e)); }
    // A click queued (not yet handled).
    void Click(Point p) {
        Push(plat::InputEvent::Mouse(plat::InputKind::MouseDown, p.h, p.v));
        Push(plat::InputEvent::Mouse(plat::InputKind::MouseUp, p.h, p.v));
    }
    Rect CellRect(int cell) const { return fView->Geometry().CellRect(cell); }

    plat::ScopedHosts fHosts{this->h.headless.loop()};
    pixel::SurfaceBuffer fCanvas;
    TWindow* fWindow = nullptr;
    TTacMapUberPicture* fFrame = nullptr;
    View* fView = nullptr;
    Toolbar* fToolbar = nullptr;
};

} // namespace battle_test
