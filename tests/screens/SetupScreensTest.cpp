// The title, scenario and high-score screens' choices, and the new-world screen: the world
// it makes from a name, its globe, a generation that fails, and what "okay" hands to the
// simulation manager.

#include "screens/setup/SetupScreens.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../support/HeadlessGame.h"
#include "BuiltTemplates.h"
#include "engine/GameWorldHooks.h"
#include "engine/ManagerFactories.h"
#include "engine/SimMgr.h"
#include "framework/EditText.h"
#include "framework/Failure.h"
#include "framework/Timing.h"
#include "framework/ViewFactory.h"
#include "gfx/Pack.h"
#include "host/DisplayMgr.h"
#include "map/MapMgr.h"
#include "net/MultiplayerMgr.h"
#include "screens/MacViewMgr.h"
#include "screens/setup/MapPreviewView.h"
#include "screens/setup/RadioText.h"
#include "services/GameObjects.h"
#include "support/paths/TestPaths.h"
#include "templates/TemplateLibrary.h"

namespace setup_screens_test {

namespace {

// --- the title, scenario and high-score screens --------------------------------------------

class StartScreens : public ::testing::Test {
protected:
    // Both globals outlive the fixture: developer mode would change what a later test's title
    // screen does, and a load choice leaves -2 in gStreamVersion.
    ~StartScreens() override {
        gDeveloperMode = false;
        gStreamVersion = -1;
    }
    // The posted screens and phase steps an event from `tag` of template `number` gives.
    struct Outcome {
        CallLog log;
        int steps = 0;
        std::int32_t value = 0; // the screen's own control value afterwards
    };
    // Builds a fresh screen for each call and hands the event straight to "main", with the tagged
    // view as its source. Nothing carries over from one call to the next except the globals, which
    // the caller must reset itself.
    Outcome Send(TemplateNumber number, std::string_view tag, std::int32_t eventNumber) {
        Tree screen(fTemplates.Build(number));
        auto* main = dynamic_cast<TControl*>(screen.Find("main"));
        EXPECT_NE(main, nullptr);
        if (!main) return {};
        // Cleared after the build, so that whatever building the screen logs is not counted as an
        // answer to the event. The step counter is likewise read here and subtracted below.
        fHarness.services.log.clear();
        const int before = fHarness.StepsPosted();
        main->DoEvent(eventNumber, screen.Find(tag), nullptr);
        fHarness.headless.drain(); // the steps posted are counted, not run
        return {fHarness.services.log, fHarness.StepsPosted() - before, main->GetValue()};
    }

    PhaseHarness fHarness;
    BuiltTemplates fTemplates;
};

TEST_F(StartScreens, EachTitleChoicePostsItsScreenOrAction) {
    struct Case {
        TemplateNumber screen;
        const char* tag;
        std::int32_t eventNumber;
        CallLog log;
        int steps = 0;
    };
    // Events 20, 34 and 10 from "rand" all count as a choice, while 13 does not. An empty log
    // means the screen ignored the event, and the step count stays 0 throughout because these
    // choices post screens, not phase steps.
    const Case cases[] = {
        {1500, "rand", 20, {"PostShowScreen 1501"}},
        {1500, "load", 20, {"PostShowScreen 1502"}},
        {1500, "high", 20, {"PostShowScreen 1504"}},
        {1500, "scen", 20, {"PostShowScreen 1503"}},
        {1500, "mult", 20, {}}, // network play is not there yet
        {1500, "rand", 34, {"PostShowScreen 1501"}},
        {1500, "rand", 10, {"PostShowScreen 1501"}},
        {1500, "rand", 13, {}}, // not a click event
        {1500, "curs", 20, {}},
        {1503, "cncl", 20, {"PostShowScreen 1500"}},
        {1504, "main", 10, {"PostShowScreen 1500"}},
        {1504, "labl", 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + " " + c.tag + " " + std::to_string(c.eventNumber));
        // A "load" row leaves -2 behind, so without this reset the rows after it would fail their
        // check for -1.
        gStreamVersion = -1;
        const Outcome outcome = Send(c.screen, c.tag, c.eventNumber);
        EXPECT_EQ(outcome.log, c.log);
        EXPECT_EQ(outcome.steps, c.steps);
        EXPECT_EQ(gStreamVersion, std::string(c.tag) == "load" ? -2 : -1) << "the load screen is told to load";
    }
}

TEST_F(StartScreens, ShiftWithRandPlaysTheFixedMapOnlyInDeveloperMode) {
    // The key stays down for both clicks, so developer mode is the one thing that differs between
    // them.
    fHarness.headless.backend().setKeyDown(plat::kVkShift, true);
    Outcome plain = Send(1500, "rand", 20);
    EXPECT_EQ(plain.log, CallLog{"PostShowScreen 1501"}) << "outside developer mode, a plain click";
    EXPECT_EQ(gSimMgr->fUseFixedMap, 0);

    gDeveloperMode = true;
    Outcome fixed = Send(1500, "rand", 20);
    // The fixed map needs no new-world screen: the click posts a phase step in place of screen
    // 1501.
    EXPECT_TRUE(fixed.log.empty());
    EXPECT_EQ(fixed.steps, 1) << "the next phase step";
    EXPECT_EQ(gSimMgr->fUseFixedMap, 1);
    fHarness.headless.backend().setKeyDown(plat::kVkShift, false);
}

TEST_F(StartScreens, TheTitleHandsEveryEventOnAndTheHighScoresSwallowAll) {
    // Event 31 turns a control's own value on when it reaches TControl::DoEvent.
    EXPECT_EQ(Send(1500, "main", 31).value, 1);
    EXPECT_EQ(Send(1503, "main", 31).value, 1);
    // A value still at 0 shows that event 31 never reached the base control, and the empty log
    // that it did not close the screen either, as event 10 from the same view does.
    const Outcome scores = Send(1504, "main", 31);
    EXPECT_EQ(scores.value, 0);
    EXPECT_TRUE(scores.log.empty());
}

// --- the new-world screen ------------------------------------------------------------------

// A world maker that fails.
class FailingWorldFactory : public TGameFactory {
public:
    // Raises a failure instead of making a map, so that GenerateWorld is left by an exception part
    // way through.
    void BuildWorld(TMapMgr&, const std::string&) override { KV_FAILURE(1, 1); }
};

class NewWorldScreen : public ::testing::Test {
protected:
    NewWorldScreen() {
        fScreen = dynamic_cast<TSetupRandomMapPicture*>(fTree.Find("main"));
        EXPECT_NE(fScreen, nullptr);
    }
    // Resets the globals that the tests here and the screen's set-up write. gGeneratingSetupScreen
    // is not among them: a test that sets it by hand must put it back to null before it ends.
    ~NewWorldScreen() override {
        gDeveloperMode = false;
        gPlayerNationName.clear();
    }
    // The owners of the live world's tiles.
    static std::uint64_t WorldHash() {
        // Only owners go into the fingerprint, so worlds that differ in other tile fields alone
        // count as equal. Without a map the list stays empty and still gives a value, which is why
        // the caller also checks gMapMgr.
        std::vector<std::uint8_t> owners;
        if (gMapMgr)
            for (const TileRec& tile : gMapMgr->fTiles) owners.push_back(tile.fOwner);
        return Fingerprint(owners);
    }
    // Sends the view's own event number, so a tag is handled as its template set it up. A failed
    // ASSERT leaves this helper only; the calling test goes on.
    void Click(std::string_view tag) {
        TView* view = fTree.Find(tag);
        ASSERT_NE(view, nullptr);
        fScreen->DoEvent(view->GetEventNumber(), view, nullptr);
    }
    // Gives -1 when the picture is missing, which matches none of the frames the tests expect.
    int Globe() const {
        auto* globe = dynamic_cast<TPicture*>(fTree.Find("glob"));
        return globe ? globe->GetPictureId() : -1;
    }

    // The order of these members matters: they are built from the top down, and fTree calls
    // fTemplates.Build while it is being initialised. fScreen points into fTree, which owns the
    // view, and is filled in by the constructor's body.
    HeadlessGame fGame{7, "Avalon"};
    BuiltTemplates fTemplates;
    Tree fTree{fTemplates.Build(1501)};
    TSetupRandomMapPicture* fScreen = nullptr;
};

TEST_F(NewWorldScreen, ItsSetUpFillsTheListsAndNamesTheNation) {
    ASSERT_NE(fScreen, nullptr);
    // Exact values, so the name and country the screen opens with must come out the same on each
    // run of this fixture.
    EXPECT_EQ(fScreen->fWorldName, "Iovuevue");
    EXPECT_EQ(fScreen->fCountry, 1);
    auto* list = dynamic_cast<TRadioTextCluster*>(fTree.Find("diff"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSelection(), MakeId("dif0"));
    EXPECT_EQ(list->GetPressedColor(), 75);
    EXPECT_EQ(list->GetSelectedColor(), 73);
    const char* names[] = {"Introductory", "Easy", "Normal", "Hard", "Nigh-on Impossible"};
    for (int level = 0; level < 5; ++level) {
        // The five lines have consecutive ids, so adding the level to the first one reaches them
        // in turn: level 4 gives "dif4".
        auto* line = dynamic_cast<TRadioText*>(list->FindSubView(MakeId("dif0") + level));
        ASSERT_NE(line, nullptr);
        std::string text;
        line->GetText(text);
        EXPECT_EQ(text, names[level]);
        EXPECT_EQ(line->fRefCon, level);
    }
    auto* nation = dynamic_cast<TEditText*>(fTree.Find("coun"));
    ASSERT_NE(nation, nullptr);
    std::string name;
    nation->GetEditText(name);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name, gPlayerNationName);
    EXPECT_EQ(nation->GetMaxLength(), 31) << "the name travels in 32-byte fields";
    EXPECT_FALSE(fTree.Find("auto")->IsShown()) << "outside developer mode";
}

// In a network game the nation is offered the name the player gave on the connection
// screen; in single play a name of its own.
TEST_F(NewWorldScreen, ANetworkGameOffersThePlayersNameAsTheNation) {
    auto* network = new TMultiplayerMgr();
    network->SetLocalName("Ada Lovelace of the Analytical Engine Society"); // past 31 characters
    TObject* previous = ProgramManager(ProgramManagerKind::kMultiplayer);
    SetProgramManager(ProgramManagerKind::kMultiplayer, network);
    // Single play comes last on purpose: gPlayerNationName then still holds the player's name from
    // the two network passes, and the set-up must replace it.
    for (const std::int32_t mode : {kNetHost, kNetClient, kNetSingle}) {
        SCOPED_TRACE(mode);
        fGame.h.Sim().fNetMode = mode;
        // A new screen for each mode, because the nation's name is chosen while the screen is set
        // up; changing the mode under an existing one would show nothing.
        Tree screen(fTemplates.Build(1501));
        auto* nation = dynamic_cast<TEditText*>(screen.Find("coun"));
        ASSERT_NE(nation, nullptr);
        std::string name;
        nation->GetEditText(name);
        EXPECT_EQ(name, gPlayerNationName);
        if (mode == kNetSingle) {
            EXPECT_EQ(name.find("Ada"), std::string::npos);
            EXPECT_FALSE(name.empty());
        } else {
            // Counting 31 characters into the name set above ends on the space after "Analytical",
            // so the cut falls between words and keeps the trailing space.
            EXPECT_EQ(name, network->ConfirmedName().substr(0, 31));
        }
    }
    // The previous manager goes back before the test's own is freed, so the program never holds a
    // pointer to a freed one.
    SetProgramManager(ProgramManagerKind::kMultiplayer, previous);
    network->Free();
}

TEST_F(NewWorldScreen, TheSameNameMakesTheSameWorld) {
    fScreen->GenerateWorld(false);
    const std::uint64_t first = WorldHash();
    ASSERT_NE(gMapMgr, nullptr);
    ASSERT_EQ(gMapMgr->fTiles.size(), 6480u);
    fScreen->GenerateWorld(false);
    // The second run starts with the first world still in place, so neither that map nor any
    // random state left by the first run may influence the result.
    EXPECT_EQ(WorldHash(), first);
    fScreen->fWorldName = "Terra";
    fScreen->GenerateWorld(false);
    EXPECT_NE(WorldHash(), first);
    // Afterwards the screen waits for the player: its panel back, the globe at rest.
    EXPECT_EQ(gGeneratingSetupScreen, nullptr);
    EXPECT_EQ(fTree.Find("stuf")->GetLocation(), TSetupRandomMapPicture::kPanelHome);
    EXPECT_EQ(fScreen->GetPictureId(), TSetupRandomMapPicture::kScreenPicture);
    EXPECT_EQ(Globe(), 4560);
    EXPECT_TRUE(fTree.Find("coun")->IsShown());
    // The preview shows the world.
    auto* preview = dynamic_cast<TMapPreviewView*>(fTree.Find("map "));
    ASSERT_NE(preview, nullptr);
    // Looks at all 324 by 180 pixels for any that is not the "no country" index. One is enough:
    // this shows that the preview was filled, not that it is accurate.
    int owned = 0;
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 324; ++x) owned += preview->PixelAt(x, y) != TMapPreviewView::kNoCountryIndex ? 1 : 0;
    EXPECT_GT(owned, 0);
}

TEST_F(NewWorldScreen, TheGlobeTurnsAtMostOneFrameATickAndRestsAtFrameZero) {
    // Set by hand to stand for a running generation, since the globe turns only while this is set.
    // With fLastTick at the present tick, the first two calls have no elapsed time to use.
    gGeneratingSetupScreen = fScreen;
    fScreen->fLastTick = TickCount();
    fScreen->fGlobeFrame = 0;
    fScreen->AdvanceGlobe();
    fScreen->AdvanceGlobe();
    EXPECT_EQ(Globe(), 4560) << "the tick has not moved";
    std::vector<int> shown;
    for (int step = 0; step < 25; ++step) {
        // Sixteen milliseconds make one tick here, just as the 48 further down make three.
        fGame.h.headless.advance(16);
        fScreen->AdvanceGlobe();
        fScreen->AdvanceGlobe(); // the same tick: no second frame
        shown.push_back(Globe());
    }
    // The picture is 4560 plus the frame. Step 0 shows frame 1, step 22 shows frame 23 (4583), and
    // step 23 would be frame 24, which wraps to 0.
    EXPECT_EQ(shown.front(), 4561);
    EXPECT_EQ(shown[22], 4583);
    EXPECT_EQ(shown[23], 4560) << "after the 24th frame it starts again";
    EXPECT_EQ(shown[24], 4561);
    // The globe stands at 4561, so a turn that made up for lost ticks would show 4564; one frame a
    // call gives 4562.
    fGame.h.headless.advance(48); // three ticks: still one frame
    fScreen->AdvanceGlobe();
    EXPECT_EQ(Globe(), 4562);

    gGeneratingSetupScreen = nullptr;
    fGame.h.headless.advance(16);
    fScreen->AdvanceGlobe();
    EXPECT_EQ(Globe(), 4560) << "no generation runs";
}

TEST_F(NewWorldScreen, TheWorldGeneratorTurnsTheGlobeThroughTheGamesWorldHooks) {
    TWorldHooks& previous = WorldHooks();
    InstallGameWorldHooks();
    fScreen->GenerateWorld(false); // the screen's globe step is installed
    // The generation above has finished and cleared this, so it is set again to let the hook find
    // a screen to turn.
    gGeneratingSetupScreen = fScreen;
    fScreen->fLastTick = TickCount();
    fGame.h.headless.advance(16);
    WorldHooks().AdvanceGlobe(); // as the generator calls it
    EXPECT_EQ(Globe(), 4561);
    gGeneratingSetupScreen = nullptr;
    fGame.h.headless.advance(16);
    WorldHooks().AdvanceGlobe(); // outside a generation: nobody's globe turns
    // The picture stays at 4561, whereas a direct call to the screen's AdvanceGlobe outside a
    // generation puts it back to 4560. The hook therefore does not reach the screen at all.
    EXPECT_EQ(Globe(), 4561);
    SetWorldHooks(&previous);
}

// The political mini-map of a world being made turns the globe on, once it is drawn.
TEST_F(NewWorldScreen, DrawingTheMiniMapTurnsTheGlobe) {
    auto* sprites = new TMacViewMgr();
    sprites->BuildTileArtStrip();
    gGeneratingSetupScreen = fScreen;
    fScreen->fLastTick = TickCount();
    fScreen->fGlobeFrame = 0;
    fGame.h.headless.advance(16);
    sprites->BuildPoliticalMiniMap();
    EXPECT_EQ(Globe(), 4561);
    gGeneratingSetupScreen = nullptr;
    // The clock moves here as well, so that a globe standing still is owed to the cleared pointer
    // and not to an unchanged tick.
    fGame.h.headless.advance(16);
    sprites->BuildPoliticalMiniMap(); // no world being made: nobody's globe turns
    EXPECT_EQ(Globe(), 4561);
    sprites->Free();
}

// In a network game "okay" makes the nation's name, an empty one too, both the host's local
// name and its confirmed name: the host plays under it from then on.
TEST_F(NewWorldScreen, OkayInANetworkGameMakesTheNationsNameTheHostsName) {
    auto* network = new TMultiplayerMgr();
    network->SetLocalName("Rosamund of the connection screen");
    TObject* previous = ProgramManager(ProgramManagerKind::kMultiplayer);
    SetProgramManager(ProgramManagerKind::kMultiplayer, network);
    fGame.h.Sim().fNetMode = kNetHost;
    // The empty name comes second, so it has to overwrite "Freedonia" in both places; a manager
    // that skipped empty names would still hold the old one.
    for (const std::string typed : {"Freedonia", ""}) {
        SCOPED_TRACE("\"" + typed + "\"");
        dynamic_cast<TEditText*>(fTree.Find("coun"))->SetEditText(typed, false);
        // The country must be chosen before "okay", which passes it on as the host's slot.
        fScreen->SetCountry(4);
        Click("okay");
        fGame.h.headless.drain();
        EXPECT_EQ(network->LocalName(), typed);
        EXPECT_EQ(network->ConfirmedName(), typed);
        EXPECT_EQ(network->HostSlot(), 4);
    }
    fGame.h.Sim().fNetMode = kNetSingle;
    SetProgramManager(ProgramManagerKind::kMultiplayer, previous);
    network->Free();
}

TEST_F(NewWorldScreen, AGenerationThatFailsLeavesNoScreenGenerating) {
    FailingWorldFactory failing;
    TGameFactory* previous = SetGameFactory(&failing);
    // The macro catches the exception, so the next line still runs and takes the factory out
    // before the local object it points to is destroyed.
    EXPECT_ANY_THROW(fScreen->GenerateWorld(false));
    SetGameFactory(previous);
    // A pointer left set would go on naming this screen after the fixture has freed it, and a
    // later globe step would use it.
    EXPECT_EQ(gGeneratingSetupScreen, nullptr);
}

TEST_F(NewWorldScreen, OkayHandsTheChoicesToTheSimulationManager) {
    struct Case {
        const char* name;
        std::int16_t power;
        std::int32_t difficulty;
        bool allComputer;
        std::int32_t netMode;
        std::string typed;
        // What follows.
        std::string nation;
        std::int16_t localPower;
        std::int16_t human; // -1: none
        int steps;
        CallLog log;
    };
    const std::string longName(40, 'x');
    // With all computer players, power 5 is still the local power but no seat is human. In the
    // network row the local power keeps the -1 set before the click and no step is posted, because
    // the lobby screen comes next.
    const Case cases[] = {
        {"single play", 3, 2, false, kNetSingle, "Ruritania", "Ruritania", 3, 3, 1, {}},
        {"all computer players", 5, 4, true, kNetSingle, "Borduria", "Borduria", 5, -1, 1, {}},
        {"an empty name is accepted", 0, 0, false, kNetSingle, "", "", 0, 0, 1, {}},
        {"a name past 31 characters is cut there", 2, 1, false, kNetSingle, longName, longName.substr(0, 31),
         2, 2, 1, {}},
        {"a network game goes to the lobby", 4, 3, false, kNetHost, "Syldavia", "Syldavia", -1, -1, 0,
         {"PostShowScreen 1508"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSimMgr& sim = fGame.h.Sim();
        sim.fNetMode = c.netMode;
        // Each pass starts from cleared values, so that a result left by the case before cannot
        // pass for this one's.
        sim.fLocalPower = -1;
        for (std::int16_t& type : sim.fPlayerType) type = 0;
        fScreen->SetCountry(c.power);
        // Set directly, because outside developer mode the toggle is hidden; "okay" reads the
        // view's fRefCon whether or not it shows.
        fTree.Find("auto")->fRefCon = c.allComputer ? 1 : 0;
        dynamic_cast<TRadioTextCluster*>(fTree.Find("diff"))->SetSelection(MakeId("dif0") + c.difficulty, false);
        dynamic_cast<TEditText*>(fTree.Find("coun"))->SetEditText(c.typed, false);
        fGame.h.services.log.clear();
        const int before = fGame.h.StepsPosted();
        Click("okay");
        fGame.h.headless.drain(); // the steps posted are counted, not run
        EXPECT_EQ(gPlayerNationName, c.nation);
        EXPECT_EQ(sim.fDifficulty, c.difficulty);
        EXPECT_EQ(sim.fLocalPower, c.localPower);
        EXPECT_EQ(fGame.h.StepsPosted() - before, c.steps);
        EXPECT_EQ(fGame.h.services.log, c.log);
        // Seats are checked for single play only. A human of -1 equals no power from 0 to 6, so
        // all seven are then expected to be computers.
        if (c.netMode == kNetSingle) {
            for (int power = 0; power < 7; ++power)
                EXPECT_EQ(sim.fPlayerType[power], power == c.human ? kPlayerHuman : kPlayerComputer) << power;
        }
    }
    fGame.h.Sim().fNetMode = kNetSingle;
}

TEST_F(NewWorldScreen, TheOtherChoices) {
    // Must come before the tree is built, since the set-up decides then whether the toggle shows.
    // The fixture's own screen was built outside developer mode.
    gDeveloperMode = true;
    Tree developer(fTemplates.Build(1501));
    auto* toggle = dynamic_cast<TStaticText*>(developer.Find("auto"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->IsShown() && toggle->IsEnabled());
    auto* screen = dynamic_cast<TSetupRandomMapPicture*>(developer.Find("main"));
    std::string text;
    // Three clicks show that the toggle goes both ways, and the odd count leaves it on, with the
    // fRefCon of 1 that "okay" takes as all computer players.
    for (const char* expected : {"All AutoGPs", "Normal Game", "All AutoGPs"}) {
        screen->DoEvent(kEventStaticText, toggle, nullptr);
        toggle->GetText(text);
        EXPECT_EQ(text, expected);
    }
    EXPECT_EQ(toggle->fRefCon, 1);

    fGame.h.services.log.clear();
    Click("canc");
    Click("cncl");
    Click("key ");
    // Three clicks but two entries: "canc" and "cncl" both lead back to the title, and "key "
    // posts nothing.
    EXPECT_EQ(fGame.h.services.log, (CallLog{"PostShowScreen 1500", "PostShowScreen 1500"}));

    // A click on the globe: a fresh world name (a new generation is posted where an
    // application runs).
    const std::string before = fScreen->fWorldName;
    Click("glob");
    EXPECT_NE(fScreen->fWorldName, before);
    EXPECT_FALSE(fScreen->fWorldName.empty());
}

TEST_F(NewWorldScreen, AGenerationPostedForAScreenThatIsGoneDoesNothing) {
    // Made while the screen still lives and run after it is freed, so the command itself has to
    // find out that its screen is gone.
    auto* command = new TSpaceCommand();
    command->ISpaceCommand(fScreen, false);
    fTree.root->Free();
    // Cleared so that the fixture's tree does not free the same root again. fScreen dangles from
    // here on and must not be used.
    fTree.root = nullptr;
    command->DoIt(); // the screen is gone: nothing is touched
    EXPECT_EQ(gGeneratingSetupScreen, nullptr);
    command->Free();
}

} // namespace

} // namespace setup_screens_test
