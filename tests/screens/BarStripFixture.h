#pragma once

// An open window over the canvas, with the strength bar picture (801) painted by hand in
// four colours of its own and lent to the views through a view manager of the fixture's.
// Picture 801's layout: marks in rows 0..9, cells of 3 pixels and a keyed gap in rows 10, 18
// and 26, each 7 high.

#include <cstdint>

#include "../framework/ViewTestSupport.h"
#include "PaintedWorlds.h"
#include "framework/Window.h"
#include "screens/MacViewMgr.h"

// The colours of the hand-made bar picture: marks, strong, middling and weak cells.
inline constexpr std::uint8_t kBarMarks = 101;
inline constexpr std::uint8_t kBarStrong = 102;
inline constexpr std::uint8_t kBarMiddling = 103;
inline constexpr std::uint8_t kBarWeak = 104;

class BarStripFixture : public ViewFixture {
protected:
    BarStripFixture() {
        fPrevious = gMacViewMgr;
        gMacViewMgr = &fSprites;
        fSprites.fPictureWorlds[1] = PaintedBarStrip(kBarMarks, kBarStrong, kBarMiddling, kBarWeak);
        fWindow = MakeWindow({0, 0}, {300, 100});
        fWindow->Open();
        fHeadless.drain();
    }
    ~BarStripFixture() override { gMacViewMgr = fPrevious; }

    TMacViewMgr fSprites;
    TMacViewMgr* fPrevious = nullptr;
    TWindow* fWindow = nullptr;
};
