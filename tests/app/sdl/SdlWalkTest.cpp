// The program on SDL's dummy video driver, from the built game folder, walked by mouse
// clicks with the game's own view manager: from the title through the new-world screen,
// then every screen still without its template shows its numbered panel, and a click on it
// goes on, to the second turn's map.

#include <gtest/gtest.h>

#include "../../support/GameSpies.h"
#include "SdlProgramSupport.h"
#include "app/NorlaApp.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "screens/ViewMgr.h"
#include "framework/Window.h"
#include "app/MainFrame.h"
#include "host/DisplayMgr.h"
#include "map/MapMgr.h"
#include "support/plat/ScopedHosts.h"
#include "support/sdl/WindowInput.h"

namespace {

TMissingScreenPanel* Panel() {
    TWindow* main = gDisplayMgr ? gDisplayMgr->GetMainWindow() : nullptr;
    return main ? dynamic_cast<TMissingScreenPanel*>(main->FindSubView(kMissingScreenPanelId)) : nullptr;
}

using SdlWalk = SdlProgramTest;

TEST_F(SdlWalk, ClicksOnTheScreensPanelsWalkTheFirstTurn) {
    {
        plat::ScopedHosts hosts(platform->loop());
        CNorlaApp app;
        ASSERT_TRUE(app.InitInstance({"/nologo"}));
        auto& sdl = Sdl();
        const auto screen = [] { return Services().viewMgr ? Services().viewMgr->CurrentScreen() : 0; };
        const auto pumpUntil = [&](const auto& done) {
            for (int n = 0; n < 20000 && !done(); ++n) platform->loop().pumpOne();
            return done();
        };
        // A click at a point of the canvas, which the window shows scaled.
        const auto click = [&](int x, int y) {
            const plat::DisplayLayout layout = sdl.display().layout();
            const pixel::Point at{layout.canvas.left + x * layout.scale, layout.canvas.top + y * layout.scale};
            return plat::PushWindowMousePress(sdl, at) && plat::PushWindowMouseRelease(sdl, at);
        };
        ASSERT_TRUE(pumpUntil([&] { return screen() == kScreenTitle && gMainFrame && gMainFrame->IsOnScreen(); }));
        // The title's new game: the new-world screen makes its world.
        ASSERT_TRUE(click(80, 300));
        ASSERT_TRUE(pumpUntil([&] { return screen() == 1501 && gMapMgr && gMapMgr->GetTile(0); }));
        // Past the introductory level (no tutorial notices wait for the player on the way),
        // then "okay": turn 1 begins.
        ASSERT_TRUE(click(460, 345));
        ASSERT_TRUE(click(460, 437));
        // The newspaper has its page: its end button goes on.
        const auto onPaper = [] { return Services().viewMgr->CurrentScreen() == kScreenNewspaper && !Panel(); };
        ASSERT_TRUE(pumpUntil([&] { return onPaper() || (Panel() && Panel()->CanContinue()); }));
        EXPECT_EQ(gSimMgr->fDifficulty, 1);
        EXPECT_EQ(gSimMgr->TurnNumber(), 1) << "turn 1 began";
        int clicks = 0;
        while (clicks < 100 && !(gSimMgr->TurnNumber() == 2 && gSimMgr->fPhase == kPhWaitingToEndTurn)) {
            const bool paper = onPaper();
            ASSERT_TRUE(paper || (Panel() && Panel()->CanContinue())) << "phase " << gSimMgr->fPhase;
            // The window shows the canvas scaled: the end button's middle, (34, 31) on the canvas.
            const plat::DisplayLayout layout = sdl.display().layout();
            const pixel::Point endButton{layout.canvas.left + 34 * layout.scale, layout.canvas.top + 31 * layout.scale};
            ASSERT_TRUE(plat::PushWindowMousePress(sdl, paper ? endButton : pixel::Point{320, 240}));
            // A button acts when it is let go.
            if (paper) {
                ASSERT_TRUE(plat::PushWindowMouseRelease(sdl, endButton));
            }
            ++clicks;
            // The click is taken, then the game goes on to the next screen that waits.
            bool taken = false;
            for (int n = 0; n < 20000; ++n) {
                platform->loop().pumpOne();
                TMissingScreenPanel* panel = Panel();
                if (!taken) {
                    taken = paper ? !onPaper() : panel && !panel->CanContinue();
                } else if ((panel && panel->CanContinue()) || onPaper()) {
                    break;
                }
            }
            ASSERT_TRUE(taken) << "the click did not reach the panel" << " or the page's button";
        }
        EXPECT_EQ(gSimMgr->TurnNumber(), 2);
        EXPECT_EQ(gSimMgr->fPhase, kPhWaitingToEndTurn);
        EXPECT_EQ(Services().viewMgr->CurrentScreen(), kScreenMap);
        app.ExitInstance();
    }
}

} // namespace
