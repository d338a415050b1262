// The developer's set-up dialogs opened from the developer window: the game set-up read
// from its rows and boxes, and the automated play's count of turns.

#include <gtest/gtest.h>

#include <functional>

#include "BuiltTemplates.h"
#include "ViewMgrTestSupport.h"
#include "framework/Control.h"
#include "framework/NumberText.h"
#include "screens/developer/DeveloperTools.h"
#include "screens/developer/DiplomacyTables.h"
#include "services/TurnEngine.h"

namespace setup_dialogs_test {

namespace {

// Drives the two developer dialogs without a person at the screen, then checks what they leave in
// the simulation manager and the turn count. The constructor registers the built templates, so
// that opening a tool finds a window to show. Run queues an edit and a dismissal, opens the tool
// and returns once the window is gone, so the assertions after it read globals, not the window.
// The tests that change the network mode or the turn count set them back.
class SetupDialogsTest : public ViewMgrFixture {
protected:
    SetupDialogsTest() {
        for (const TemplateNumber number : {kSetupWindow, kAutoPlayWindow})
            TestTemplates()[number] = [this, number] { return fTemplates.Build(number); };
    }
    // Opens the tool; `edit` changes its window before it is dismissed with "okay".
    void Run(std::int32_t button, std::function<void(TWindow*)> edit) {
        const std::size_t windows = gWindowList.size();
        // Queued before the tool opens, because OpenDeveloperTool does not come back until its
        // window is dismissed. By the time this runs, the tool's window is at the front of
        // gWindowList.
        fHeadless.loop().post([edit] {
            TWindow* window = gWindowList.front();
            edit(window);
            window->Dismiss(MakeId("okay"), 0);
        });
        EXPECT_TRUE(OpenDeveloperTool(button));
        EXPECT_EQ(gWindowList.size(), windows);
    }
    // Searches the power's row first, since the same field tags recur from row to row. The array
    // parameter takes exactly four characters and the terminator; a view of another type gives
    // null.
    static TNumberText* Field(TWindow* window, std::int16_t power, const char (&tag)[5]) {
        return dynamic_cast<TNumberText*>(window->FindSubView(GreatPowerRowTag(power))->FindSubView(MakeId(tag)));
    }

    BuiltTemplates fTemplates;
};

TEST_F(SetupDialogsTest, TheSetupReadsEachRowAndAMenusFirstItemIsPersonalityZero) {
    static_cast<GameSetup&>(*gSimMgr) = kDefaultSetup;
    Run(kSetupButton, [](TWindow* window) {
        EXPECT_EQ(Field(window, 0, "play")->GetValue(), kPlayerHuman) << "filled from the game";
        Field(window, 3, "play")->SetValue(kPlayerHuman, 0);
        Field(window, 3, "inte")->SetValue(1, 0); // the first item
        // Menu items count from 1 and personalities from 0, so this 6 must arrive as 5, and the 2
        // below as 1.
        Field(window, 3, "fore")->SetValue(6, 0);
        Field(window, 3, "defe")->SetValue(2, 0);
        dynamic_cast<TControl*>(window->FindSubView(MakeId("mult")))->SetValue(1, false);
    });
    EXPECT_EQ(gSimMgr->fPlayerType[3], kPlayerHuman);
    EXPECT_EQ(gSimMgr->fInteriorPersonality[3], 0);
    EXPECT_EQ(gSimMgr->fForeignPersonality[3], 5);
    EXPECT_EQ(gSimMgr->fDefensePersonality[3], 1);
    EXPECT_EQ(gSimMgr->fNetGame, 1);
    EXPECT_EQ(gSimMgr->fForeignPersonality[1], kDefaultSetup.fForeignPersonality[1]) << "a row left alone";
}

TEST_F(SetupDialogsTest, AnUntickedEditKeepsAFixedMapChosenBefore) {
    gSimMgr->fUseFixedMap = 1;
    Run(kSetupButton, [](TWindow* window) {
        dynamic_cast<TControl*>(window->FindSubView(MakeId("edit")))->SetValue(0, false);
    });
    EXPECT_EQ(gSimMgr->fUseFixedMap, 1);
}

TEST_F(SetupDialogsTest, AutomatedPlaySetsTheCountAndStartsOnlyAboveZero) {
    const struct {
        std::int32_t count;
        int steps;
    } cases[] = {{0, 0}, {3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // The step counter runs on from case to case, so the check takes the difference. A count
        // of 3 posts one step, not three.
        const int before = fSteps.steps;
        Run(kAutoPlayButton, [&c](TWindow* window) {
            dynamic_cast<TNumberText*>(window->FindSubView(MakeId("num ")))->SetValue(c.count, 0);
        });
        while (fHeadless.loop().handleWaiting()) {
        }
        EXPECT_EQ(gAutoTurnCount, c.count);
        EXPECT_EQ(fSteps.steps - before, c.steps);
        gAutoTurnCount = 0;
    }
}

TEST_F(SetupDialogsTest, NeitherChangesANetworkGame) {
    gSimMgr->fNetMode = kNetHost;
    gSimMgr->fPlayerType[2] = kPlayerComputer;
    Run(kSetupButton, [](TWindow* window) { Field(window, 2, "play")->SetValue(kPlayerHuman, 0); });
    Run(kAutoPlayButton, [](TWindow* window) {
        dynamic_cast<TNumberText*>(window->FindSubView(MakeId("num ")))->SetValue(5, 0);
    });
    EXPECT_EQ(gSimMgr->fPlayerType[2], kPlayerComputer);
    EXPECT_EQ(gAutoTurnCount, 0);
    gSimMgr->fNetMode = kNetSingle;
}

} // namespace

} // namespace setup_dialogs_test
