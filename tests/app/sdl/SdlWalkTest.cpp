// The program on SDL's dummy video driver, from the built game folder, walked by mouse
// clicks with the game's own view manager: from the title through the new-world screen,
// the newspaper's end button, the map's "DONE", and every screen still without its template
// shows its numbered panel, a click on which goes on, to the second turn's map.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "../../support/GameSpies.h"
#include "SdlProgramSupport.h"
#include "app/NorlaApp.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "screens/ViewMgr.h"
#include "screens/map/MapUberPicture.h"
#include "screens/map/MapDialog.h"
#include "economy/GreatPower.h"
#include "map/CivMgr.h"
#include "map/Unit.h"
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

TMapUberPicture* MapScreen() {
    TWindow* main = gDisplayMgr ? gDisplayMgr->GetMainWindow() : nullptr;
    return main ? dynamic_cast<TMapUberPicture*>(main->FindSubView(MakeId("main"))) : nullptr;
}

using SdlWalk = SdlProgramTest;

TEST_F(SdlWalk, ClicksOnTheScreensWalkTheFirstTurnToTheSecond) {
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
        const auto onMap = [] { return Services().viewMgr->CurrentScreen() == kScreenMap && MapScreen(); };
        const auto waiting = [&] { return onPaper() || onMap() || (Panel() && Panel()->CanContinue()); };
        ASSERT_TRUE(pumpUntil(waiting));
        EXPECT_EQ(gSimMgr->fDifficulty, 1);
        EXPECT_EQ(gSimMgr->TurnNumber(), 1) << "turn 1 began";
        int clicks = 0;
        bool endedOnMap = false;
        while (clicks < 100 && !(gSimMgr->TurnNumber() == 2 && gSimMgr->fPhase == kPhWaitingToEndTurn)) {
            ASSERT_TRUE(waiting()) << "phase " << gSimMgr->fPhase;
            const bool paper = onPaper();
            const bool map = onMap();
            if (map && gSimMgr->TurnNumber() == 1 && !endedOnMap) {
                // Turn 1's map: the close-up map drawn around the capital, and a click on an own
                // civilian selects it.
                TMapUberPicture* screen = MapScreen();
                auto* power = dynamic_cast<TGreatPower*>(Country(gSimMgr->fLocalPower));
                ASSERT_TRUE(power && screen->fCloseUp);
                EXPECT_GT(screen->fCloseUp->fCacheMisses, 0);
                EXPECT_TRUE(screen->fCloseUp->IsTileVisible(static_cast<std::int16_t>(power->CapitalTile())))
                    << "the turn opens on the capital";
                // On the screen its square is painted from the packs' tile art (the town and the
                // civilians standing there), not left one colour.
                {
                    TMapDialog* map = screen->fCloseUp;
                    std::int16_t top = 0;
                    std::int16_t left = 0;
                    map->TileToView(static_cast<std::int16_t>(power->CapitalTile()), map->fScroll, top, left, 1);
                    Point corner{left, top};
                    map->LocalToGlobal(corner);
                    const pixel::Surface& canvas = sdl.display().canvas();
                    std::set<std::uint8_t> colours;
                    for (int y = 8; y < 56; ++y)
                        for (int x = 8; x < 56; ++x) colours.insert(canvas.pixel(corner.h + x, corner.v + y));
                    EXPECT_GE(colours.size(), 2u) << "the capital's tile is drawn";
                }
                TCivUnit* civilian = nullptr;
                for (std::int32_t i = 1; i <= power->Civilians().GetCount() && !civilian; ++i)
                    civilian = dynamic_cast<TCivUnit*>(power->Civilians().At(i));
                ASSERT_NE(civilian, nullptr);
                screen->CenterMapOn(civilian->Location());
                std::int16_t top = 0;
                std::int16_t left = 0;
                TMapDialog* closeUp = screen->fCloseUp;
                closeUp->TileToView(civilian->Location(), closeUp->fScroll, top, left, 1);
                Point middle{static_cast<std::int16_t>(left + 32), static_cast<std::int16_t>(top + 32)};
                closeUp->LocalToGlobal(middle);
                ASSERT_TRUE(click(middle.h, middle.v));
                ASSERT_TRUE(pumpUntil([] { return CivMgr() && CivMgr()->Selected(); })) << "the civilian is selected";
                EXPECT_EQ(screen->fMode, kMapModeCivilian);
            }
            // The window shows the canvas scaled: the paper's end button's middle (34, 31),
            // the map's "DONE" (577, 462), or the middle of a panel.
            const pixel::Point on = paper ? pixel::Point{34, 31} : map ? pixel::Point{577, 462} : pixel::Point{320, 240};
            const plat::DisplayLayout layout = sdl.display().layout();
            const pixel::Point at{layout.canvas.left + on.x * layout.scale, layout.canvas.top + on.y * layout.scale};
            ASSERT_TRUE(plat::PushWindowMousePress(sdl, at));
            // A button acts when it is let go.
            if (paper || map) {
                ASSERT_TRUE(plat::PushWindowMouseRelease(sdl, at));
            }
            ++clicks;
            const std::int16_t turn = gSimMgr->TurnNumber();
            // The click is taken, then the game goes on to the next screen that waits.
            bool taken = false;
            for (int n = 0; n < 20000; ++n) {
                platform->loop().pumpOne();
                TMissingScreenPanel* panel = Panel();
                if (!taken) {
                    taken = paper ? !onPaper() : map ? !onMap() : panel && !panel->CanContinue();
                } else if (waiting()) {
                    break;
                }
            }
            ASSERT_TRUE(taken) << "the click did not reach the panel, the page's button or the map's DONE";
            if (map && turn == 1) endedOnMap = true;
        }
        EXPECT_TRUE(endedOnMap) << "turn 1 ended with the map's DONE";
        EXPECT_EQ(gSimMgr->TurnNumber(), 2);
        EXPECT_EQ(gSimMgr->fPhase, kPhWaitingToEndTurn);
        EXPECT_EQ(Services().viewMgr->CurrentScreen(), kScreenMap);
        EXPECT_NE(MapScreen(), nullptr);
        app.ExitInstance();
    }
}

// From turn 1's map on the dummy driver: the game menu saves into slot 0 and loads it back,
// and the query window opens the status report.
TEST_F(SdlWalk, TheGameMenuSavesAndLoadsASlotAndTheQueryWindowOpensTheStatusReport) {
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
        const auto click = [&](int x, int y) {
            const plat::DisplayLayout layout = sdl.display().layout();
            const pixel::Point at{layout.canvas.left + x * layout.scale, layout.canvas.top + y * layout.scale};
            return plat::PushWindowMousePress(sdl, at) && plat::PushWindowMouseRelease(sdl, at);
        };
        const auto onMap = [] { return Services().viewMgr->CurrentScreen() == kScreenMap && MapScreen(); };
        ASSERT_TRUE(pumpUntil([&] { return screen() == kScreenTitle && gMainFrame && gMainFrame->IsOnScreen(); }));
        ASSERT_TRUE(click(80, 300));
        ASSERT_TRUE(pumpUntil([&] { return screen() == 1501 && gMapMgr && gMapMgr->GetTile(0); }));
        ASSERT_TRUE(click(460, 345));
        ASSERT_TRUE(click(460, 437));
        ASSERT_TRUE(pumpUntil([&] { return screen() == kScreenNewspaper && !Panel(); }));
        ASSERT_TRUE(click(34, 31));
        ASSERT_TRUE(pumpUntil(onMap));

        // "Flag", then "save" in the menu; slot 0 and "okay".
        ASSERT_TRUE(click(591, 25));
        ASSERT_TRUE(click(262, 134));
        ASSERT_TRUE(pumpUntil([&] { return screen() == kScreenLoadSave; }));
        ASSERT_TRUE(click(152, 300));
        ASSERT_TRUE(click(571, 221));
        ASSERT_TRUE(pumpUntil(onMap));
        // "Flag", then "load"; slot 0 and "okay" resume the saved game.
        const std::uint32_t serial = gSimMgr->GameSerial();
        ASSERT_TRUE(click(591, 25));
        ASSERT_TRUE(click(144, 250));
        ASSERT_TRUE(pumpUntil([&] { return screen() == kScreenLoadSave; }));
        ASSERT_TRUE(click(152, 300));
        ASSERT_TRUE(click(571, 221));
        ASSERT_TRUE(pumpUntil([&] { return gSimMgr->GameSerial() != serial && onMap(); }));
        // "quer", then "char": the status report.
        ASSERT_TRUE(click(620, 25));
        ASSERT_TRUE(click(239, 363));
        EXPECT_TRUE(pumpUntil([&] { return screen() == kScreenStatusReport; }));
        app.ExitInstance();
    }
}

} // namespace
