// The load and save screen over slot files in a temporary user data folder: the lines it
// lists, the preview, the name field, saving and loading through it, the way back, and
// files and folders it must not trust.

#include "screens/menus/LoadSavePicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../engine/EngineTestSupport.h"
#include "../../support/GameSpies.h"
#include "../../support/PhaseHarness.h"
#include "../BuiltTemplates.h"
#include "engine/NorlaApplication.h"
#include "engine/SaveSlots.h"
#include "engine/SavedGame.h"
#include "engine/SimMgr.h"
#include "framework/EditText.h"
#include "framework/StaticText.h"
#include "port/plat/File.h"
#include "screens/setup/MapPreviewView.h"
#include "services/GameObjects.h"

namespace load_save_picture_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The leading part of a saved game as the screen reads it, `size` bytes of it.
Bytes SlotBytes(const std::string& name, std::int32_t gameId, std::uint8_t difficulty, std::int8_t power,
                const std::string& nation, std::size_t size = kSaveHeaderSize) {
    // The header is built at full size and cut only at the end, so each field can be written by
    // its offset whatever `size` is. Bytes that no line sets stay zero, which also ends a name
    // shorter than its field.
    Bytes b(kSaveHeaderSize, 0);
    b[0] = 'L', b[1] = 'R', b[2] = 'O', b[3] = 'N';
    // Least significant byte first: game 77 becomes 77, 0, 0, 0. The cast to unsigned comes before
    // the shift, so a negative id is split by its bit pattern.
    for (int i = 0; i < 4; ++i) b[kSaveGameIdOffset + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(gameId) >> (8 * i));
    // A name longer than the field is cut and gets no zero byte after it. The case with 40 letters
    // relies on this to fill all 32 bytes.
    std::copy(name.begin(), name.begin() + std::min<std::size_t>(name.size(), kSaveNameSize), b.begin() + kSaveNameOffset);
    for (int tile = 0; tile < kSavePreviewSize; ++tile) b[kSavePreviewOffset + tile] = static_cast<std::uint8_t>(tile % 7);
    // The facts line shows this 5 as 1819, just as the running game's year 7 shows as 1821: the
    // stored year plus 1814.
    b[kSaveYearOffset] = 5;
    b[kSaveDifficultyOffset] = difficulty;
    // The cast keeps the bit pattern, so -3 goes in as 253 and a case can put a negative power in
    // the file.
    b[kSaveLocalPowerOffset] = static_cast<std::uint8_t>(power);
    std::copy(nation.begin(), nation.begin() + std::min<std::size_t>(nation.size(), kSaveNameSize),
              b.begin() + kSavePowerNameOffset);
    // Cutting last leaves a true prefix of a sound file. 200 bytes still hold the whole save name,
    // which ends at byte 44, while 30 bytes stop in the middle of it.
    b.resize(size);
    return b;
}

// Builds the screen from its template in either direction and sends it events as its own views
// would. Slot files are real files in the harness's folder, so a test can write them beforehand
// and read back what the screen saved.
class LoadSaveScreen : public ::testing::Test {
protected:
    LoadSaveScreen() {
        // The running phase decides where the screen goes back to. With the map, leaving shows up
        // as one posted step; the cancel test sets another phase to see the other way.
        h.Sim().fPhaseRunning = kPhMap;
        plat::MakeUserDataFolder();
    }
    ~LoadSaveScreen() override {
        // The views go first, while the templates and managers they were built with still exist.
        // The stream version is a global that outlives the test, so it is put back to its resting
        // value of -1.
        fTree.reset();
        gStreamVersion = -1;
        FreeProgramManager(ProgramManagerKind::kMacView);
    }

    // A whole game of spy managers and countries with a real map.
    void BuildGame() {
        s.UseRealSimSteps();
        spy.ownersOnBuild = true;
        spy.diplomacyService = true;
        gPlayerNationName = "Ruritania";
        h.Sim().CreateManagers(true);
        h.Sim().CreateWorld(true, "Terra");
        h.Sim().CreateCountries(true);
        h.Sim().CreateViewMgr();
        // Set after the managers, world and countries are made, so nothing those calls store can
        // replace them. Year 7 and difficulty 3 are what the plate shows as "Hard, 1821".
        h.Sim().fYear = 7;
        h.Sim().fDifficulty = 3;
        h.Sim().fPhase = kPhMap;
        h.Sim().fPhaseRunning = kPhMap;
        h.Sim().fLocalPower = 0;
        // Drops what building the game logged, so a test compares only what its own events cause.
        s.TakeLog();
    }

    static void WriteSlot(int slot, const Bytes& bytes, const std::string& prefix = "slot") {
        ASSERT_TRUE(plat::WriteFileAtomically(SlotFileName(slot, prefix), bytes.data(), bytes.size()));
    }

    // Builds the screen anew and returns it, or null after a recorded failure, so callers check
    // the pointer. Pointers to the earlier screen, its lines or its name field are dead after this
    // call. What the new screen lists comes from the slot files as they are now.
    TLoadSavePicture* Open(bool loading) {
        fTree.reset();
        // The template's views read the direction from this global while they are built: -2 loads,
        // -1 saves. It has to be set before Build, not after.
        gStreamVersion = loading ? -2 : -1;
        fTree = std::make_unique<Tree>(fTemplates.Build(1502));
        gStreamVersion = -1; // the screen keeps the direction it was made with
        auto* screen = dynamic_cast<TLoadSavePicture*>(fTree->Find("main"));
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // The log and the phase steps of one event from the view tagged `tag`.
    struct Outcome {
        CallLog log;
        int steps = 0;
    };
    // Passes one event to the screen with the tagged view as its source, and returns only what
    // that event caused: the log is emptied and the step count noted first, and the queue is
    // drained before both are read. Steps are a difference, since the harness counts them over the
    // whole test.
    Outcome Send(TLoadSavePicture* screen, std::int32_t eventNumber, const std::string& tag) {
        s.TakeLog();
        const int before = h.StepsPosted();
        screen->DoEvent(eventNumber, fTree->Find(tag), nullptr);
        h.headless.drain();
        return {s.TakeLog(), h.StepsPosted() - before};
    }
    TStaticText* Line(int slot) { return dynamic_cast<TStaticText*>(fTree->Find("slt" + std::to_string(slot))); }
    // A missing view or one of another class gives an empty text, so a test expecting words also
    // proves that the view is there.
    std::string TextOf(const std::string& tag) {
        std::string text;
        if (auto* view = dynamic_cast<TStaticText*>(fTree->Find(tag))) view->GetText(text);
        return text;
    }
    bool Shown(const std::string& tag) {
        TView* view = fTree->Find(tag);
        return view && view->IsShown();
    }

    // Declaration order matters here. The services reference and the spy factory's log both come
    // from the harness, so it must be built before them, and it is destroyed after them.
    PhaseHarness h;
    RecordingServices& s = h.services;
    SpyGameFactory spy{s.log};
    TestStrings strings{{{GameStringId(10039, 7), "Not a saved game of this kind."},
                         {GameStringId(10039, 11), "Save Game"},
                         {GameStringId(10039, 12), "Load Game"},
                         {GameStringId(10039, 13), "Empty"},
                         {GameStringId(10039, 45), "Normal"},
                         {GameStringId(10039, 46), "Hard"},
                         {GameStringId(10039, 48), "Not saved."}}};
    std::unique_ptr<TNorlaApplication> app = std::make_unique<TNorlaApplication>();
    BuiltTemplates fTemplates;
    // Declared last so that it is also destroyed before the templates and the application, even
    // without the reset in the destructor.
    std::unique_ptr<Tree> fTree;
};

TEST_F(LoadSaveScreen, LoadingWithNoFilesHidesEveryLineAndOnlyCancelLeaves) {
    TLoadSavePicture* screen = Open(true);
    ASSERT_TRUE(screen && screen->IsLoading());
    EXPECT_EQ(TextOf("titl"), "Load Game");
    for (int slot = 0; slot < 8; ++slot) {
        ASSERT_NE(Line(slot), nullptr);
        // Both must be false: a hidden line that still took clicks would let the player choose a
        // slot without a file.
        EXPECT_FALSE(Line(slot)->IsShown() || Line(slot)->IsEnabled()) << slot;
    }
    EXPECT_FALSE(Shown("plat"));
    auto* okay = dynamic_cast<TPicture*>(fTree->Find("okay"));
    ASSERT_NE(okay, nullptr);
    EXPECT_EQ(okay->GetPictureId(), TLoadSavePicture::kLoadPicture);
    const Outcome none = Send(screen, 10, "okay");
    EXPECT_TRUE(none.log.empty());
    EXPECT_EQ(none.steps, 0) << "okay before a choice does nothing";
    EXPECT_EQ(Send(screen, 20, "cncl").steps, 1) << "back to the game";
}

TEST_F(LoadSaveScreen, CancelGoesBackToWhereTheScreenCameFrom) {
    struct Case {
        const char* name;
        std::int32_t phase;
        CallLog log;
        int steps;
    };
    const Case cases[] = {
        {"from the title", 1, {"PostShowScreen 1500"}, 0},
        {"from play", kPhMap, {}, 1},
    };
    // One game serves all four openings, as cancelling changes nothing in it.
    BuildGame(); // the save screen shows the running game's world
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool loading : {true, false}) {
            // Set again for each opening and before it, so the screen sees this phase whether it
            // reads it when built or when cancelled.
            h.Sim().fPhaseRunning = c.phase;
            TLoadSavePicture* screen = Open(loading);
            ASSERT_NE(screen, nullptr);
            const Outcome out = Send(screen, 20, "cncl");
            EXPECT_EQ(out.log, c.log);
            EXPECT_EQ(out.steps, c.steps);
        }
    }
}

TEST_F(LoadSaveScreen, SavingOpensANameFieldOnAnEmptySlotWithItsTextSelected) {
    BuildGame();
    TLoadSavePicture* screen = Open(false);
    ASSERT_TRUE(screen && !screen->IsLoading());
    EXPECT_EQ(TextOf("titl"), "Save Game");
    EXPECT_EQ(TextOf("slt3"), "Empty");
    EXPECT_TRUE(Shown("plat")) << "the running game is shown at once";
    EXPECT_EQ(TextOf("info"), "Ruritania\rHard, 1821");
    EXPECT_EQ(Send(screen, 10, "okay").steps, 0) << "okay before a choice does nothing";

    // Choosing a line while saving hides it and puts the edit field "slot" in its place, starting
    // with the line's own text. Until then there is no field, and okay does nothing.
    Send(screen, 13, "slt3");
    auto* field = dynamic_cast<TEditText*>(fTree->Find("slot"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(screen->ChosenSlot(), 3);
    EXPECT_FALSE(Line(3)->IsShown());
    EXPECT_EQ(field->GetLocation(), Line(3)->GetLocation());
    EXPECT_EQ(field->GetMaxLength(), 31);
    std::string text;
    field->GetEditText(text);
    EXPECT_EQ(text, "Empty");
    Send(screen, 13, "slt5");
    EXPECT_EQ(screen->ChosenSlot(), 3) << "one field while saving";

    const std::string name(31, 'k');
    // Types 32 characters into a field that takes 31. The name in the file is 32 bytes long, so 31
    // characters leave room for the zero byte that ends it.
    field->SetEditText(name + "x", false);
    const Outcome saved = Send(screen, 10, "okay");
    EXPECT_EQ(saved.steps, 1) << "back to the game";
    const auto header = ReadSaveSlotHeader(SlotFileName(3, "slot"));
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->name, name) << "31 characters, no 32nd";
    // Opened again so that the line is read from the file and not from the field. `screen` and
    // `field` must not be used after this.
    Open(false);
    EXPECT_EQ(TextOf("slt3"), name) << "shown whole";
}

// A save whose field was left as it came (the empty slot's word) or emptied is named after
// the game, so its slot no longer reads as an empty one; a typed name stays.
TEST_F(LoadSaveScreen, ASaveLeftUnnamedIsNamedAfterTheNationAndTheSeason) {
    BuildGame();
    std::string season;
    // The season is asked of the game, so the expected name holds whatever season the new game
    // starts in; 1821 is year 7.
    h.Sim().GetSeasonName(season);
    const std::string game = "Ruritania, " + season + " 1821";
    const struct {
        int slot;
        const char* typed; // null: the field as it came
        // Each case has a slot of its own, so each begins on an empty one. Three blanks count as
        // no name, just like an empty field.
        std::string saved;
    } cases[] = {{0, nullptr, game}, {1, "", game}, {2, "   ", game}, {3, "Before the war", "Before the war"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        TLoadSavePicture* screen = Open(false);
        ASSERT_NE(screen, nullptr);
        Send(screen, 13, "slt" + std::to_string(c.slot));
        auto* field = dynamic_cast<TEditText*>(fTree->Find("slot"));
        ASSERT_NE(field, nullptr);
        if (c.typed) field->SetEditText(c.typed, false);
        EXPECT_EQ(Send(screen, 10, "okay").steps, 1);
        const auto header = ReadSaveSlotHeader(SlotFileName(c.slot, "slot"));
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->name, c.saved);
    }
    Open(false);
    EXPECT_EQ(TextOf("slt0"), game) << "listed under the game's name, not as an empty slot";
}

TEST_F(LoadSaveScreen, ASaveThatFailsKeepsTheScreenAndSaysSo) {
    BuildGame();
    // A file where the user data folder should be: nothing can be written there.
    const std::string folder = plat::UserDataFolder();
    // Must come before the removal and must be an ASSERT: it ends the test unless the folder's
    // path begins with the harness's own, so a real user data folder is never deleted.
    ASSERT_EQ(folder.rfind(h.folder.Path(), 0), 0u) << "only the harness's own folder is replaced";
    std::filesystem::remove_all(folder);
    const Bytes junk{1, 2, 3};
    // The file takes the folder's own name, so no path below it can be written and the save fails
    // at the file system.
    ASSERT_TRUE(plat::WriteFileAtomically(folder, junk.data(), junk.size()));
    TLoadSavePicture* screen = Open(false);
    ASSERT_NE(screen, nullptr);
    Send(screen, 13, "slt0");
    const Outcome out = Send(screen, 10, "okay");
    EXPECT_EQ(out.steps, 0) << "the game does not go on as if saved";
    EXPECT_EQ(out.log, CallLog{"ShowMessage \"Not saved.\""});
}

TEST_F(LoadSaveScreen, ANetworkSaveGoesStraightIntoTheFirstSlotOfItsGame) {
    BuildGame();
    h.Sim().fNetMode = kNetHost;
    h.Sim().fNetGame = true;
    s.gameId = 77;
    // Slot 1 holds game 5 and is passed over. Slots 4 and 6 both hold game 77, the running one, so
    // the test can tell the first match from a later one.
    WriteSlot(1, SlotBytes("other game", 5, 0, 0, "A"), "mult");
    WriteSlot(4, SlotBytes("our game", 77, 0, 0, "A"), "mult");
    WriteSlot(6, SlotBytes("ours again", 77, 0, 0, "A"), "mult");
    // The steps are counted by hand because the save happens while the screen is being built,
    // before there is a view to send an event from.
    const int before = h.StepsPosted();
    Open(false);
    h.headless.drain();
    EXPECT_EQ(h.StepsPosted() - before, 1) << "the game goes on";
    const auto saved = ReadSaveSlotPreview(SlotFileName(4, "mult"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->powerName, "Ruritania") << "slot 4 holds the running game now";
    // The old save name stays although the contents are replaced: the player typed nothing, and
    // the slot keeps the name it was given.
    EXPECT_EQ(ReadSaveSlotHeader(SlotFileName(4, "mult"))->name, "our game");
    EXPECT_EQ(ReadSaveSlotPreview(SlotFileName(6, "mult"))->powerName, "A") << "the first slot wins";
}

// A network game's save goes into the "mult" slot the screen lists (it once wrote a "slot"
// file the screen never listed), and each player is told to keep its own copy, which a later
// load of the game opens on its machine; a game of one machine tells nobody.
TEST_F(LoadSaveScreen, ANetworkGameSavesAndLoadsTheListedSlotAndEveryPlayerKeepsACopy) {
    struct Case {
        const char* name;
        bool network;
        const char* prefix;
        const char* other;
        bool tellsPlayers;
    };
    const Case cases[] = {
        {"one machine", false, "slot", "mult", false},
        {"network host", true, "mult", "slot", true},
    };
    BuildGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.Sim().fNetMode = c.network ? kNetHost : kNetSingle;
        h.Sim().fNetGame = c.network;
        s.gameId = 77;
        // Slot 2 must start empty. In the network case a file of game 77 already there would be
        // saved over on opening, without waiting for a choice.
        std::filesystem::remove(SlotFileName(2, c.prefix));
        TLoadSavePicture* screen = Open(false);
        ASSERT_NE(screen, nullptr);
        Send(screen, 13, "slt2");
        const Outcome saved = Send(screen, 10, "okay");
        EXPECT_EQ(saved.steps, 1) << "the game goes on";
        EXPECT_TRUE(plat::FileExists(SlotFileName(2, c.prefix))) << "saved where the screen lists it";
        EXPECT_FALSE(plat::FileExists(SlotFileName(2, c.other)));
        EXPECT_EQ(std::count(saved.log.begin(), saved.log.end(), "SendSaveCopies"), c.tellsPlayers ? 1 : 0);

        screen = Open(true);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(Shown("slt2")) << "the saved slot is listed";
        // The next case expects no file under the other prefix, which is the one this case has
        // just written.
        std::filesystem::remove(SlotFileName(2, c.prefix));
    }
}

TEST_F(LoadSaveScreen, SlotFilesAreCheckedBeforeTheyAreShown) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool listed;       // the line shows the save name
        bool previewed;    // the plate shows
        std::string facts; // the facts line when previewed
        std::int32_t outline;
    };
    // Each case spoils one thing in a sound file. A file too short for its header is not listed at
    // all; one that ends after the header is listed but has no preview. A bad difficulty leaves
    // its word blank, as in "Gallia\r, 1819", and a power outside the great powers, -3 or 7,
    // outlines no country, which is -1.
    const Case cases[] = {
        {"a sound file", SlotBytes("Spring", 0, 2, 3, "Gallia"), true, true, "Gallia\rNormal, 1819", 3},
        {"a file shorter than its header", SlotBytes("Spring", 0, 2, 3, "Gallia", 30), false, false, "", -1},
        {"a header without a description", SlotBytes("Spring", 0, 2, 3, "Gallia", 200), true, false, "", -1},
        {"a difficulty and power out of range", SlotBytes("Spring", 0, 9, -3, "Gallia"), true, true, "Gallia\r, 1819", -1},
        {"a power past the great powers", SlotBytes("Spring", 0, 5, 7, "Gallia"), true, true, "Gallia\r, 1819", -1},
        {"names without their zero byte", SlotBytes(std::string(40, 'n'), 0, 2, 1, std::string(40, 'g')), true, true,
         std::string(32, 'g') + "\rNormal, 1819", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSlot(2, c.bytes);
        TLoadSavePicture* screen = Open(true);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(Line(2)->IsShown(), c.listed);
        // Needed for more than speed: the next check reads bytes 12 to 44, which a file of 30
        // bytes does not have.
        if (!c.listed) continue;
        // The expected name runs from byte 12 to the first zero, or to byte 44 when there is none,
        // so 40 letters come back as 32.
        EXPECT_EQ(TextOf("slt2"), std::string(c.bytes.begin() + 12, std::find(c.bytes.begin() + 12, c.bytes.begin() + 44, 0)));
        Send(screen, 13, "slt2");
        EXPECT_EQ(screen->ChosenSlot(), 2);
        EXPECT_EQ(Shown("plat"), c.previewed);
        if (!c.previewed) continue;
        EXPECT_EQ(TextOf("info"), c.facts);
        auto* map = dynamic_cast<TMapPreviewView*>(fTree->Find("map "));
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->fOutlinedCountry, c.outline);
    }
}

TEST_F(LoadSaveScreen, AGameSavedAndLoadedThroughTheScreenIsTheSameGame) {
    BuildGame();
    TLoadSavePicture* save = Open(false);
    ASSERT_NE(save, nullptr);
    Send(save, 13, "slt0");
    if (auto* field = dynamic_cast<TEditText*>(fTree->Find("slot"))) field->SetEditText("Before the war", false);
    ASSERT_EQ(Send(save, 10, "okay").steps, 1);
    Bytes saved;
    ASSERT_TRUE(plat::ReadWholeFile(SlotFileName(0, "slot"), saved));

    // The year and the save name are changed so that a load that restored nothing could not pass.
    h.Sim().fYear = 1; // the game moves on
    gSaveGameName = "Other";
    // A new serial shows that the game was replaced; comparing contents alone could not tell a
    // load from a game left as it was.
    const std::uint32_t before = h.Sim().GameSerial();
    TLoadSavePicture* load = Open(true);
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(TextOf("slt0"), "Before the war");
    Send(load, 13, "slt0");
    EXPECT_TRUE(Shown("plat"));
    Send(load, 10, "okay");
    ASSERT_NE(h.Sim().GameSerial(), before) << "the loaded game replaced the running one";
    EXPECT_EQ(h.Sim().fYear, 7);
    // Saving the loaded game again must give the same bytes as the first file, which covers
    // everything a save holds without naming each field.
    EXPECT_EQ(h.SaveBytes("again.kvn"), saved);
}

} // namespace

} // namespace load_save_picture_test
