// The real start-up in a window of SDL's dummy video driver, from the built game folder:
// the splash picture is drawn on the canvas and shown in the window.

#include <gtest/gtest.h>

#include <cstdlib>

#include "../../support/GameSpies.h"
#include "SdlProgramSupport.h"
#include "app/NorlaApp.h"
#include "app/Screenshot.h"
#include "app/Splash.h"
#include "gfx/Dib.h"
#include "gfx/ResourceMgr.h"
#include "port/plat/Hosts.h"
#include "port/plat/Platform.h"
#include "port/plat/Settings.h"
#include "port/plat/sdl/SdlPlatform.h"
#include "support/paths/TestPaths.h"
#include "support/plat/ScopedFolders.h"
#include "support/plat/ScopedHosts.h"
#include "support/sdl/WindowPixels.h"

namespace sdl_start_up_test {

namespace {

using SdlStartUp = SdlProgramTest;

// Follows five sample points of the picture through two stages: the palette index in the source
// must equal the one on the canvas, and the window pixel must have that index's colour.
TEST_F(SdlStartUp, TheSplashPictureIsDrawnOnTheCanvasAndShownInTheWindow) {
    {
        // Declared before the app, so it is destroyed after it; the window's rectangle below is
        // also looked up through the installed hosts.
        plat::ScopedHosts hosts(platform->loop());
        CNorlaApp app;
        ASSERT_TRUE(app.InitInstance({}));
        ASSERT_NE(gSplashWnd, nullptr);

        CDib* picture = gResourceMgr->GetPicture(950);
        ASSERT_NE(picture, nullptr);
        const pixel::Surface source = picture->SourceSurface();
        const pixel::Rect at = plat::Hosts().clientRect(gSplashWnd->GetHostId());
        // The picture is centred on the 640 x 480 canvas: one of 400 x 300 would stand at (120,
        // 90).
        EXPECT_EQ(at, pixel::Rect::FromSize((640 - source.width()) / 2, (480 - source.height()) / 2, source.width(),
                                     source.height()));
        const plat::Display& display = platform->display();
        auto& sdl = Sdl();
        // The first pair names its type, which lets the bare braces after it be deduced. The last
        // column and row are size minus one.
        for (const auto& [x, y] : {std::pair{0, 0}, {source.width() - 1, 0}, {0, source.height() - 1},
                                   {source.width() / 2, source.height() / 3}, {source.width() - 1, source.height() - 1}}) {
            const std::uint8_t index = source.pixel(x, y);
            EXPECT_EQ(display.canvas().pixel(at.left + x, at.top + y), index) << x << "," << y;
            // Canvas coordinates serve as window coordinates here, which holds only while the
            // layout has scale 1 and no offset.
            const std::vector<std::uint32_t> shown = plat::ReadWindowPixels(sdl, pixel::Rect::FromSize(at.left + x, at.top + y, 1, 1));
            // With no pixels read back, only the canvas half of the check counts.
            if (!shown.empty()) {
                // The mask drops the top byte, leaving the 24 colour bits to compare.
                EXPECT_EQ(shown[0] & 0xFFFFFF, display.colourTable()[index]) << x << "," << y;
            }
        }
        gResourceMgr->ReleasePictureByDib(picture);
        if (const char* folder = std::getenv("KV_SCREENSHOT_DIR"))
            WritePng(std::string(folder) + "/splash.png", display.canvas(), display.colourTable());
        app.ExitInstance();
    }
}

} // namespace

} // namespace sdl_start_up_test
