// A part of an offscreen world copied into a drawing view: whether the view draws straight to
// the screen or into another world, opaque or keyed, the copy shows the rows asked for, not
// the rows mirrored within the source's height.

#include "screens/toolbar/BarDrawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../../framework/ViewTestSupport.h"
#include "../PaintedWorlds.h"
#include "framework/WorldMaker.h"
#include "gfx/QuickDraw.h"

namespace bar_drawing_test {

namespace {

// The source: a bottom-up world 8 wide and 12 high whose image rows 0..3 are kTop, 4..7 the
// key and 8..11 kBottom, so a copy of rows 0..3 read mirrored shows kBottom.
constexpr std::uint8_t kTop = 70;
constexpr std::uint8_t kBottom = 71;
constexpr std::uint8_t kKeyed = kBarKeyIndex;
constexpr std::uint8_t kGround = 72;

GWorldPtr BandedWorld() {
    return PaintedWorld(8, 12, [](int, int y) -> std::uint8_t { return y < 4 ? kTop : y < 8 ? kKeyed : kBottom; });
}

// A view that copies `fSource` of the banded world to its own (0, 0, 8, 4) when it draws.
class TCopyingView : public TView {
public:
    void Draw(const Rect&) override { CopyWorldPart(*this, fWorld, fSource, Rect{0, 0, 8, 4}, fTransparent); }
    GWorldPtr fWorld = nullptr;
    Rect fSource{};
    bool fTransparent = false;
};

class BarDrawing : public ViewFixture {
protected:
    BarDrawing() {
        fWorld = BandedWorld();
        fWindow = MakeWindow({100, 60}, {40, 40});
        Probe(fWindow, nullptr, "ground", {0, 0}, {40, 40}, kGround);
        fView = MakeView<TCopyingView>(fWindow, {10, 20}, {8, 4}, 1);
        fView->fWorld = fWorld;
        fWindow->Open();
        fHeadless.drain();
    }
    ~BarDrawing() override { DisposeGWorld(fWorld); }

    GWorldPtr fWorld = nullptr;
    TWindow* fWindow = nullptr;
    TCopyingView* fView = nullptr;
};

struct CopyCase {
    const char* name;
    Rect source;
    bool transparent;
    std::uint8_t shown;
};

const CopyCase kCases[] = {
    {"opaque, top rows", Rect{0, 0, 8, 4}, false, kTop},
    {"opaque, bottom rows", Rect{0, 8, 8, 12}, false, kBottom},
    {"keyed, top rows", Rect{0, 0, 8, 4}, true, kTop},
    {"keyed, bottom rows", Rect{0, 8, 8, 12}, true, kBottom},
    {"keyed, keyed rows", Rect{0, 4, 8, 8}, true, kGround},
};

TEST_F(BarDrawing, ACopyStraightToTheScreenShowsTheRowsAskedFor) {
    for (const CopyCase& c : kCases) {
        fView->fSource = c.source;
        fView->fTransparent = c.transparent;
        fWindow->ForceRedraw();
        fHeadless.drain();
        // The view's frame on the canvas: window (100, 60) + view (10, 20).
        for (const auto& [x, y] : {std::pair{110, 80}, std::pair{117, 83}})
            EXPECT_EQ(Pixel(x, y), c.shown) << c.name << " at " << x << "," << y;
        EXPECT_EQ(Pixel(110, 84), kGround) << c.name << ": nothing below the view";
    }
}

TEST_F(BarDrawing, ACopyIntoAnotherWorldShowsTheRowsAskedFor) {
    for (const CopyCase& c : kCases) {
        GWorldPtr target = PaintedWorld(200, 120, [](int, int) { return kGround; });
        fView->fSource = c.source;
        fView->fTransparent = c.transparent;
        DrawInWorld(target, [&] { fView->Draw(Rect{0, 0, 8, 4}); });
        const pixel::Surface image = SurfaceOf(target);
        // In a world the copy lands on the view's extent in its window, (10, 20).
        for (const auto& [x, y] : {std::pair{10, 20}, std::pair{17, 23}})
            EXPECT_EQ(image.pixel(x, y), c.shown) << c.name << " at " << x << "," << y;
        EXPECT_EQ(image.pixel(10, 24), kGround) << c.name << ": nothing below the view";
        DisposeGWorld(target);
    }
}

} // namespace

} // namespace bar_drawing_test
