// The program on SDL's dummy video driver, from the built game folder, walked by mouse
// clicks with the game's own view manager: every screen still without its template shows
// its numbered panel, and a click on it goes on, from the title to the second turn's map.

#include <gtest/gtest.h>

#include "../../support/GameSpies.h"
#include "SdlProgramSupport.h"
#include "app/NorlaApp.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "screens/ViewMgr.h"
#include "framework/Window.h"
#include "host/DisplayMgr.h"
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
        // Until the title screen's panel is up.
        for (int n = 0; n < 2000 && !(Panel() && Panel()->CanContinue()); ++n) platform->loop().pumpOne();
        ASSERT_NE(Panel(), nullptr);
        EXPECT_EQ(Services().viewMgr->CurrentScreen(), kScreenTitle);
        // The title screen's new game, as its buttons will start it.
        gSimMgr->CreateManagers(true);
        gSimMgr->CreateWorld(true, "Terra");
        // Past the introductory level: no tutorial notices wait for the player on the way.
        gSimMgr->SetDifficulty(1);

        // The newspaper has its page: its end button goes on.
        const auto onPaper = [] { return Services().viewMgr->CurrentScreen() == kScreenNewspaper && !Panel(); };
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
