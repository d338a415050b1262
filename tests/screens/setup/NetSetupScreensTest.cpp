// The network game's screens built from their templates: the connection screen 1509 (its
// provider list, the player's name, each choice), the lobby 1508 (its rows, "Begin Game"
// on the host, the start, clicks refused while the game waits) and the message window's
// template 1510.

#include "screens/setup/NetSetupScreens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../BuiltTemplates.h"
#include "../../engine/EngineTestSupport.h"
#include "engine/SimMgr.h"
#include "framework/MadnessButton.h"
#include "framework/StaticText.h"
#include "framework/TextPictureButton.h"
#include "net/MultiplayerMgr.h"
#include "port/plat/MemoryNet.h"
#include "screens/setup/RadioText.h"
#include "services/GameObjects.h"
#include "support/PhaseHarness.h"

namespace net_setup_screens_test {

namespace {

// Builds the connection screen, the lobby and the message window from their templates and drives
// them by sending events to their "main" view, with the clicked view as the source. A multiplayer
// manager on an in-memory network stands behind the screens, and the tests compare its state, the
// texts shown and the log of service calls. What the host sends arrives only when DoIdle runs, so
// a lobby test idles before it looks for the result. Texts are read through this helper, which
// gives an empty string for a null view or one that is not a static text.
std::string TextOf(TView* view) {
    std::string text;
    if (auto* staticText = dynamic_cast<TStaticText*>(view)) staticText->GetText(text);
    return text;
}

class NetScreens : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda holds its own shared pointer to the network, so the network lives as long as
        // the factory does. The factory and the fresh settings are in place before the manager is
        // created.
        plat::SetNetLinkFactory([network = fNetwork] { return network->makeLink(); });
        NetSettings() = NetworkSettings{};
        fManager = new TMultiplayerMgr();
        fManager->Initialize(0);
        fManager->SetLocalName("Ada");
        SetProgramManager(ProgramManagerKind::kMultiplayer, fManager);
        // Stands in for the text window: it records the prompt and answers at once with fTyped.
        // The second argument is ignored.
        SetNetTextPrompt([this](const std::string& prompt, const std::string&) {
            fPrompts.push_back(prompt);
            return fTyped;
        });
    }
    // The prompt handler captures this fixture, so it has to be dropped before the fixture goes.
    // The manager is taken out of its global slot before it is freed, so the slot does not point
    // at a freed object.
    void TearDown() override {
        SetNetTextPrompt({});
        SetProgramManager(ProgramManagerKind::kMultiplayer, nullptr);
        fManager->Free();
        plat::SetNetLinkFactory(nullptr);
    }

    PhaseHarness fHarness;
    BuiltTemplates fTemplates;
    // The tests compare against these texts word for word, so a change here must be made in the
    // expectations too.
    TestStrings fStrings{{{1003939, "Name the network game:"},
                          {1003940, "The game needs a name."},
                          {1003942, "The network connection failed."},
                          {1003964, "Choose a connection"}}};
    std::shared_ptr<plat::MemoryNetwork> fNetwork = plat::MemoryNetwork::Create();
    TMultiplayerMgr* fManager = nullptr;
    // The text windows asked for, and the answer typed into each.
    std::vector<std::string> fPrompts;
    // Empty unless a test sets it, which reads as a player who typed nothing.
    std::string fTyped;
};

// --- the connection screen ------------------------------------------------------------------

TEST_F(NetScreens, TheConnectionScreenListsTheProvidersAndShowsTheName) {
    Tree screen(fTemplates.Build(1509));
    auto* providers = dynamic_cast<TRadioTextCluster*>(screen.Find("prot"));
    ASSERT_NE(providers, nullptr);
    EXPECT_EQ(providers->GetSelection(), MakeId("pro0"));
    EXPECT_EQ(TextOf(screen.Find("pro0")), "Internet TCP/IP");
    EXPECT_EQ(TextOf(screen.Find("pro1")), "Local network");
    // The second provider carries 1, matching the digit in its tag.
    EXPECT_EQ(screen.Find("pro1")->fRefCon, 1);
    TView* name = screen.Find("name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(TextOf(name), "Ada");
    EXPECT_TRUE(name->IsShown()) << "the name can be clicked to change it";
    EXPECT_TRUE(name->IsEnabled());
    // The info bar says what the screen is for before the pointer rests on anything: it stood
    // as an empty box.
    EXPECT_EQ(TextOf(screen.Find("curs")), "Choose a connection");
}

// Drives one choice per case and checks everything it may touch: prompts, service calls, hosting,
// game mode and name. A choice that hosts asks for a game name first; with an empty answer it
// reports that and neither hosts nor changes screen.
TEST_F(NetScreens, EachChoiceOfTheConnectionScreen) {
    struct Case {
        const char* tag;
        std::string typed;                // the answer of every text window
        std::vector<std::string> prompts; // the text windows asked for
        CallLog log;                      // what the player saw and which screen comes
        bool hosting;           // this machine hosts afterwards
        std::int32_t mode;      // the game mode set
        std::string localName;  // the player's name afterwards
    };
    const std::int32_t none = 0;
    const std::string gameName = "Name the network game:";
    const std::string playerName = "Enter Your Name";
    // "load" hosts without logging a call, so its effect is checked through the phase further
    // down. An empty answer to "name" keeps "Ada", and "curs" is a view that is no choice, so "x"
    // is never asked for.
    const Case cases[] = {
        {"rand", "Spring", {gameName}, {"PostShowScreen 1501"}, true, MakeId("rand"), "Ada"},
        {"scen", "Spring", {gameName}, {"PostShowScreen 1503"}, true, MakeId("scn0"), "Ada"},
        {"load", "Spring", {gameName}, {}, true, MakeId("load"), "Ada"},
        {"rand", "", {gameName}, {"ShowMessage \"The game needs a name.\""}, false, none, "Ada"},
        {"mult", "", {}, {"PostShowScreen 1500"}, false, none, "Ada"},
        {"name", "Bea", {playerName}, {}, false, none, "Bea"},
        {"name", "", {playerName}, {}, false, none, "Ada"},
        {"curs", "x", {}, {}, false, none, "Ada"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " typed \"" + c.typed + "\"");
        // The name and mode are reset because earlier cases change them: after "Bea" the next case
        // must start from "Ada" again. This comes before the build, since the screen shows the
        // name the manager holds.
        fManager->SetLocalName("Ada");
        fManager->SetGameMode(none);
        fManager->EnterMultiplayer();
        Tree screen(fTemplates.Build(1509));
        auto* main = dynamic_cast<TControl*>(screen.Find("main"));
        ASSERT_NE(main, nullptr);
        fTyped = c.typed;
        // Cleared after the screen is built, so what is recorded comes from the event alone.
        fPrompts.clear();
        fHarness.services.log.clear();
        main->DoEvent(20, screen.Find(c.tag), nullptr);
        EXPECT_EQ(fPrompts, c.prompts);
        EXPECT_EQ(fHarness.services.log, c.log);
        EXPECT_EQ(fManager->IsHost(), c.hosting);
        EXPECT_EQ(gSimMgr->fNetMode, c.hosting ? kNetHost : kNetSingle);
        EXPECT_EQ(fManager->GameMode(), c.mode);
        EXPECT_EQ(fManager->LocalName(), c.localName);
        EXPECT_EQ(TextOf(screen.Find("name")), c.localName);
        if (c.hosting) {
            EXPECT_EQ(fManager->GameName(), c.typed);
        }
        if (std::string(c.tag) == "load") {
            EXPECT_EQ(gSimMgr->fPhase, kOptPhLoadGame);
        }
        // Undoes the hosting of this case, so the next one does not begin as host.
        fManager->LeaveMultiplayer();
    }
}

TEST_F(NetScreens, AFailedConnectionSaysSoAndGoesBackToTheTitle) {
    // Replaces the factory from SetUp with one that yields no link, so both joining and hosting
    // fail at the connection.
    plat::SetNetLinkFactory([] { return std::unique_ptr<plat::NetLink>(); });
    for (const char* tag : {"join", "rand"}) {
        SCOPED_TRACE(tag);
        fManager->EnterMultiplayer();
        Tree screen(fTemplates.Build(1509));
        fTyped = "Spring";
        fHarness.services.log.clear();
        dynamic_cast<TControl*>(screen.Find("main"))->DoEvent(20, screen.Find(tag), nullptr);
        // The order matters: the network's own error, then the general message, then the way back
        // to the title.
        CallLog expected;
        expected.push_back("ShowMessage \"Network Error: no network\"");
        expected.push_back("ShowMessage \"The network connection failed.\"");
        expected.push_back("PostShowScreen 1500");
        EXPECT_EQ(fHarness.services.log, expected);
        EXPECT_EQ(fManager->State(), kNetStateNone);
        EXPECT_EQ(gSimMgr->fNetMode, kNetSingle);
    }
}

// --- the lobby ------------------------------------------------------------------------------------

TEST_F(NetScreens, TheHostsLobbyOffersBeginGameOnceItHoldsItsPowerAndStarts) {
    // The game name and host are set before the lobby is built, and the choice of power 2 is made
    // but not yet delivered.
    fManager->SetGameName("Spring");
    ASSERT_TRUE(fManager->HostGame());
    fManager->SetHostChoice(2, "Hostland");
    Tree screen(fTemplates.Build(1508));
    auto* begin = dynamic_cast<TTextPictureButton*>(screen.Find("okay"));
    ASSERT_NE(begin, nullptr);
    // All rows still read as computer players, since the host's choice takes effect when its
    // announcement is received, not when it is sent.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(TextOf(screen.Find("nam" + std::to_string(i))), "( computer )") << i;
    EXPECT_FALSE(begin->IsShown());
    EXPECT_EQ(TextOf(screen.Find("tnam")), "Spring");
    EXPECT_EQ(TextOf(screen.Find("mess")), "Waiting for Players...");

    fManager->DoIdle(1); // the host's own announcement comes back
    EXPECT_EQ(TextOf(screen.Find("nam2")), "Hostland (1)");
    EXPECT_TRUE(begin->IsShown());
    EXPECT_TRUE(begin->IsEnabled());
    EXPECT_EQ(begin->GetCaption(), "Begin Game");
    EXPECT_FALSE(screen.Find("mess")->IsShown());
    EXPECT_TRUE(screen.Find("coat")->IsShown());
    // The coat picture is 4618 plus the power's number, so power 2 gives 4620.
    EXPECT_EQ(dynamic_cast<TPicture*>(screen.Find("coat"))->GetPictureId(), 4618 + 2);
    // The status lamps: held but no country yet, free.
    EXPECT_EQ(dynamic_cast<TPicture*>(screen.Find("rad2"))->GetPictureId(), 4607);
    EXPECT_EQ(dynamic_cast<TPicture*>(screen.Find("rad0"))->GetPictureId(), 4608);

    // A click on another row asks for that power: the old one is vacated.
    auto* main = dynamic_cast<TControl*>(screen.Find("main"));
    main->DoEvent(13, screen.Find("nam5"), nullptr);
    fManager->DoIdle(1);
    EXPECT_EQ(fManager->SlotHolder(5), 1);
    EXPECT_EQ(fManager->SlotHolder(2), 0);
    // A vacated row is written with a leading space, unlike the text the row had at the start.
    EXPECT_EQ(TextOf(screen.Find("nam2")), " ( computer )");

    main->DoEvent(34, begin, nullptr);
    // The go-ahead also travels over the network, so the state turns to running only after this
    // idle.
    fManager->DoIdle(1);
    fHarness.headless.drain(); // the steps posted are counted, not run
    EXPECT_EQ(fManager->State(), kNetStateRunning);
    EXPECT_EQ(fHarness.StepsPosted(), 1) << "the go-ahead starts the game";
}

TEST_F(NetScreens, WhileTheGameWaitsTheLobbyRowsAndCancelDoNothing) {
    fManager->SetGameName("Spring");
    ASSERT_TRUE(fManager->HostGame());
    // The slot is filled directly here, without an announcement, so the go-ahead can be sent at
    // once.
    fManager->SetSlotHolder(2, fManager->LocalPlayerId());
    fManager->SendGoAhead();
    fManager->DoIdle(1);
    ASSERT_EQ(fManager->State(), kNetStateRunning);
    fHarness.services.log.clear();
    // Built when the game is already running, unlike the lobby of the test above, which was built
    // before the start.
    Tree screen(fTemplates.Build(1508));
    auto* main = dynamic_cast<TControl*>(screen.Find("main"));
    for (const char* tag : {"cncl", "canc", "nam4", "rad1", "pik6", "okay"}) {
        // Name rows are clicked with event 13 and the other views with 20. Idling after each click
        // would deliver any request it had sent, so a refused click is told apart from one still
        // on its way.
        main->DoEvent(tag == std::string("nam4") ? 13 : 20, screen.Find(tag), nullptr);
        fManager->DoIdle(1);
    }
    EXPECT_TRUE(fHarness.services.log.empty());
    EXPECT_TRUE(fManager->IsHost());
    // Slot 2 keeps player 1 and the others stay at 0, so neither "nam4" nor "pik6" moved the host.
    for (int16_t slot = 0; slot < 7; ++slot) EXPECT_EQ(fManager->SlotHolder(slot), slot == 2 ? 1 : 0);
}

TEST_F(NetScreens, TheMessageWindowHasOneBoxPerPowerOnOneRow) {
    Tree window(fTemplates.Build(1510));
    ASSERT_NE(window.root, nullptr);
    // Boxes lie 41 apart and their base pictures 5 apart: box 0 is at 29 with picture 4651, box 6
    // at 29 + 246 = 275 with picture 4681.
    for (int k = 0; k < 7; ++k) {
        auto* box = dynamic_cast<TMadnessButton*>(window.Find("box" + std::to_string(k)));
        ASSERT_NE(box, nullptr) << k;
        EXPECT_EQ(box->GetLocation().h, 29 + 41 * k);
        EXPECT_EQ(box->GetLocation().v, 62);
        EXPECT_EQ(box->GetBasePicture(), 4651 + 5 * k);
    }
    EXPECT_NE(window.Find("mesg"), nullptr);
}

} // namespace

} // namespace net_setup_screens_test
