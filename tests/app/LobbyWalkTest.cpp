// The way into a network game as a player clicks it, headless, over the in-memory network:
// the title's network choice, the connection screen, hosting a game on a new world (its
// name asked in the text window), the new-world screen, the lobby with "Begin Game", the
// message window opened and cancelled, and "Begin Game" starting the game.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppTestSupport.h"
#include "engine/SimMgr.h"
#include "framework/TextPictureButton.h"
#include "framework/Window.h"
#include "net/MultiplayerMgr.h"
#include "port/plat/MemoryNet.h"
#include "port/plat/Platform.h"
#include "services/GameObjects.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"

namespace lobby_walk_test {

namespace {

using plat::InputEvent;
using plat::InputKind;

class LobbyWalk : public AppTest {
protected:
    void SetUp() override {
        plat::SetNetLinkFactory([network = fNetwork] { return network->makeLink(); });
        AddLanguage({}, true);
        Store("ENGLISH", 0);
        ASSERT_TRUE(Start({"/nologo"}));
        headless.drain();
    }
    void TearDown() override {
        headless.backend().setPlayer({});
        plat::SetNetLinkFactory(nullptr);
    }
    void Click(int x, int y) {
        headless.backend().pushInput(InputEvent::Mouse(InputKind::MouseDown, x, y, plat::MouseButton::Left));
        headless.backend().pushInput(InputEvent::Mouse(InputKind::MouseUp, x, y, plat::MouseButton::Left));
    }
    // A click in the middle of the view of that tag in a window.
    void ClickTag(TWindow* window, std::int32_t tag) {
        TView* view = window ? window->FindSubView(tag) : nullptr;
        ASSERT_NE(view, nullptr);
        Point global;
        view->PointToGlobal(view->GetSize().h / 2, view->GetSize().v / 2, global);
        Click(window->GetLocation().h + global.h, window->GetLocation().v + global.v);
    }
    // The posed window holding a view of that tag; null when none.
    static TWindow* PosedWith(std::int32_t tag) {
        for (TWindow* window : gWindowList)
            if (window->IsPosed() && window->FindSubView(tag)) return window;
        return nullptr;
    }
    // Runs the loop's steps, idle passes included (the network is serviced there), as a
    // waiting program does.
    void Idle(int steps) {
        for (int n = 0; n < steps && !headless.loop().quitRequested(); ++n) headless.loop().pumpOne();
    }
    std::int16_t Screen() const { return Services().viewMgr ? Services().viewMgr->CurrentScreen() : 0; }
    static TMultiplayerMgr* Manager() {
        return dynamic_cast<TMultiplayerMgr*>(ProgramManager(ProgramManagerKind::kMultiplayer));
    }

    // The title's "mult" zone, the connection screen's "rand" zone, the new-world screen's
    // "okay", and the lobby's "send" zone and "Begin Game" button.
    static constexpr Point kTitleNetwork{530, 330};
    static constexpr Point kHostNewWorld{510, 300};
    static constexpr Point kNewWorldOkay{460, 437};
    static constexpr Point kLobbySend{257, 234};
    static constexpr Point kLobbyBegin{429, 433};

    std::shared_ptr<plat::MemoryNetwork> fNetwork = plat::MemoryNetwork::Create();
};

TEST_F(LobbyWalk, TheHostGoesFromTheTitleThroughTheLobbyToTheGame) {
    ASSERT_EQ(Screen(), kScreenTitle);
    Click(kTitleNetwork.h, kTitleNetwork.v);
    headless.drain();
    ASSERT_EQ(Screen(), 1509);
    ASSERT_NE(Manager(), nullptr);

    // The game's name is asked in the text window: the name offered is taken.
    int namesAsked = 0;
    int messageWindows = 0;
    headless.backend().setPlayer([&] {
        if (TWindow* ask = PosedWith(MakeId("plan"))) {
            ++namesAsked;
            ClickTag(ask, MakeId("okay"));
        } else if (TWindow* message = PosedWith(MakeId("mesg"))) {
            ++messageWindows;
            ClickTag(message, MakeId("cncl"));
        }
    });
    Click(kHostNewWorld.h, kHostNewWorld.v);
    headless.drain();
    EXPECT_EQ(namesAsked, 1);
    ASSERT_EQ(Screen(), 1501);
    EXPECT_TRUE(Manager()->IsHost());
    EXPECT_FALSE(Manager()->GameName().empty());

    Click(kNewWorldOkay.h, kNewWorldOkay.v);
    headless.drain();
    ASSERT_EQ(Screen(), kScreenLobby);
    Idle(20); // the lobby idles: the host's own announcement comes back
    auto* begin = dynamic_cast<TTextPictureButton*>(Root()->FindSubView(MakeId("okay")));
    ASSERT_NE(begin, nullptr);
    EXPECT_TRUE(begin->IsShown()) << "the host holds the power it chose";
    EXPECT_EQ(begin->GetCaption(), "Begin Game");
    EXPECT_EQ(Manager()->SlotHolder(gSimMgr->fLocalPower >= 0 ? gSimMgr->fLocalPower : Manager()->HostSlot()),
              Manager()->LocalPlayerId());

    Click(kLobbySend.h, kLobbySend.v);
    headless.drain();
    EXPECT_EQ(messageWindows, 1);
    EXPECT_EQ(PosedWith(MakeId("mesg")), nullptr) << "cancelled and gone";
    EXPECT_EQ(Screen(), kScreenLobby);

    Click(kLobbyBegin.h, kLobbyBegin.v);
    headless.drain();
    Idle(20);
    EXPECT_EQ(Manager()->State(), kNetStateRunning);
    EXPECT_NE(Screen(), kScreenLobby);
}

} // namespace

} // namespace lobby_walk_test
