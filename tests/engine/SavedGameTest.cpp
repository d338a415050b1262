#include "engine/SavedGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/GameSpies.h"
#include "../support/PhaseHarness.h"
#include "EngineTestSupport.h"
#include "economy/DiplomacyMgr.h"
#include "services/GameObjects.h"
#include "engine/NorlaApplication.h"
#include "engine/SavedGameSupplement.h"
#include "engine/SimMgr.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "framework/Random.h"
#include "port/plat/ByteBuffer.h"
#include "port/plat/File.h"
#include "services/Names.h"

namespace saved_game_test {

namespace {

using Bytes = std::vector<uint8_t>;

int32_t LittleLong(const Bytes& b, size_t at) {
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}
void PutLittleLong(Bytes& b, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    }
}
std::string Field(const Bytes& b, size_t at, size_t size) { return std::string(b.begin() + at, b.begin() + at + size); }

constexpr size_t kSimRecordStart = kSaveHeaderSize + 4; // after the application record
constexpr size_t kSingleSimRecordSize = 193;

// A whole game of spy managers and countries with a real map, an application object and the
// load messages, saved and loaded in the harness's folder.
class SavedGameFile : public ::testing::Test {
protected:
    SavedGameFile() {
        s.UseRealSimSteps();
        spy.ownersOnBuild = true;
        spy.diplomacyService = true;
    }
    ~SavedGameFile() override { FreeProgramManager(ProgramManagerKind::kMacView); }

    TSimMgr& Sim() { return h.Sim(); }
    SpyCountry* Country(int id) { return dynamic_cast<SpyCountry*>(CountryObject(id)); }
    SpyManager* Manager(GameManagerKind kind) { return dynamic_cast<SpyManager*>(GameManager(kind)); }
    SpyManager* Sprites() { return dynamic_cast<SpyManager*>(ProgramManager(ProgramManagerKind::kMacView)); }
    void SetRole(TNetRole role) {
        Sim().fNetMode = role;
        Sim().fNetGame = role != kNetSingle;
    }

    void BuildGame() {
        gPlayerNationName = "Ruritania";
        Sim().CreateManagers(true);
        Sim().CreateWorld(true, "Terra");
        Sim().CreateCountries(true);
        Sim().CreateViewMgr();
        Sim().fSeason = 1;
        Sim().fYear = 7;
        Sim().fDifficulty = 3;
        Sim().fFlags = 0x11;
        Sim().fPhase = kPhMap;
        Sim().fPrefs[kPrefBriefings] = 1;
        Country(3)->provinceCount = 12;
        Country(9)->name = "Valdor";
        SetProgramManager(ProgramManagerKind::kMacView, new SpyManager("macview", s.log, 500));
        app->fLanguageCode = kLanguageGerman;
        gSaveGameName = "My game";
        s.gameId = 0x01020304;
        s.TakeLog();
    }
    Bytes Save(const std::string& name) { return h.SaveBytes(name); }
    bool Load(const Bytes& bytes) { return h.LoadBytes(bytes); }

    PhaseHarness h;
    RecordingServices& s = h.services;
    SpyGameFactory spy{s.log};
    TestStrings strings{{{GameStringId(10039, 7), "Not a saved game of this kind."},
                         {GameStringId(10039, 8), "Too old."}}};
    std::unique_ptr<TNorlaApplication> app = std::make_unique<TNorlaApplication>();
};

TEST_F(SavedGameFile, HeaderFieldsLieAtTheirOffsets) {
    BuildGame();
    const Bytes b = Save("slot0.kvn");
    ASSERT_GT(b.size(), static_cast<size_t>(kSaveHeaderSize));
    EXPECT_EQ(Field(b, 0, 4), "LRON");
    EXPECT_EQ(LittleLong(b, 4), kSavedGameVersion);
    EXPECT_EQ(LittleLong(b, 8), 0x01020304);
    EXPECT_EQ(Field(b, 12, 32), std::string("My game") + std::string(25, '\0'));
    for (const int tile : {0, 1, 22, 23, 25, 26, 3000, 6479}) {
        EXPECT_EQ(b[44 + tile], tile % SpyGameFactory::kOwnerCycle) << tile; // the owner of every tile
    }
    EXPECT_EQ(b[6524] | b[6525] << 8, 7);
    EXPECT_EQ(b[6526], 3);
    EXPECT_EQ(b[6527], 0);
    EXPECT_EQ(Field(b, 6528, 32), std::string("Ruritania") + std::string(23, '\0'));
    EXPECT_EQ(LittleLong(b, 6560), kLanguageGerman); // the application's record
    EXPECT_EQ(b[kSimRecordStart], 1);                  // the simulation manager's season
    EXPECT_EQ(b[kSimRecordStart + 2], 7);              // and year

    // Long names keep their first 32 characters; no local power is -1 with no name.
    gSaveGameName = std::string(40, 'n');
    Sim().fLocalPower = -1;
    const Bytes c = Save("slot1.kvn");
    EXPECT_EQ(Field(c, 12, 32), std::string(32, 'n'));
    EXPECT_EQ(c[44 + 32], 32 % SpyGameFactory::kOwnerCycle); // the preview follows unharmed
    EXPECT_EQ(c[6527], 0xFF);
    EXPECT_EQ(Field(c, 6528, 32), std::string(32, '\0'));
}

TEST_F(SavedGameFile, AGameSavedAndLoadedIsTheSameRecordByRecord) {
    BuildGame();
    const Bytes first = Save("slot0.kvn");

    // The running game moves on before the load.
    Sim().fYear = 1;
    Country(3)->provinceCount = 1;
    Sprites()->value = 1;
    Manager(GameManagerKind::kView)->value = 2;
    app->fLanguageCode = kLanguageFrench;
    gSaveGameName = "Other";
    const uint32_t before = Sim().GameSerial();
    ASSERT_TRUE(Load(first));
    EXPECT_GT(Sim().GameSerial(), before); // a new game took the running one's place
    EXPECT_EQ(gStreamVersion, -1);
    EXPECT_FALSE(gRestoringGame);
    EXPECT_EQ(gSaveGameName, "My game");
    EXPECT_EQ(Sim().fPhase, kPhMap);
    EXPECT_EQ(h.headless.drain(), 1u); // the step that resumes on the map

    // Each record is read in order, into the new game; the old one goes after.
    CallLog reads;
    CallLog log = s.TakeLog();
    for (const std::string& line : log) {
        if (line.rfind("read ", 0) == 0 || line.rfind("Read ", 0) == 0) {
            reads.push_back(line.substr(0, line.find(' ', 5)));
        }
    }
    CallLog expected = {"read animator", "read trade", "read diplomacy", "read tech", "read navy",
                        "read army"};
    for (int id = 0; id < kCountryCount; ++id) {
        expected.push_back("Read " + std::to_string(id));
    }
    expected.insert(expected.end(), {"read view", "read macview", "read news", "read help"});
    EXPECT_EQ(reads, expected);
    const auto lastRead = std::find(log.begin(), log.end(), "read help " + std::to_string(Manager(GameManagerKind::kHelp)->value));
    const auto firstFree = std::find_if(log.begin(), log.end(), [](const std::string& l) {
        return l.rfind("free ", 0) == 0 || l.rfind("Free ", 0) == 0;
    });
    EXPECT_LT(lastRead, firstFree);
    EXPECT_EQ(Country(3)->provinceCount, 12);
    EXPECT_EQ(Sim().fYear, 7);
    EXPECT_EQ(app->fLanguageCode, kLanguageGerman);
    ASSERT_NE(gOcean, nullptr);
    EXPECT_EQ(gOcean->fZoneCount, 3);
    EXPECT_EQ(gOcean->GetZoneAt(2), FindZone(gOcean->GetZoneAt(2)->fId)); // on the zone list

    EXPECT_EQ(Save("slot1.kvn"), first);
}

struct Refusal {
    const char* what;
    Bytes file;
    std::string message;
};

TEST_F(SavedGameFile, BadFilesAreRefusedWithTheirMessagesAndTheRunningGameGoesOn) {
    BuildGame();
    const Bytes good = Save("slot0.kvn");
    const std::string notThisKind = "ShowMessage \"Not a saved game of this kind.\"";
    const auto with = [&good](size_t at, int32_t value) {
        Bytes b = good;
        PutLittleLong(b, at, value);
        return b;
    };
    const auto cut = [&good](size_t size) { return Bytes(good.begin(), good.begin() + static_cast<long>(size)); };
    Bytes badSeason = good;
    badSeason[kSimRecordStart] = 9;
    const Refusal refusals[] = {
        {"wrong magic", with(0, 0x4C524F4E), notThisKind},
        {"version 34", with(4, 34), "ShowMessage \"Too old.\""},
        {"version 45", with(4, kSavedGameVersion + 1), notThisKind},
        {"cut in the header", cut(20), notThisKind},
        {"cut in the preview", cut(3000), notThisKind},
        {"cut in the simulation manager", cut(kSimRecordStart + 50), notThisKind},
        {"cut in the last record", cut(good.size() - 5), notThisKind},
        {"bad simulation manager", badSeason, notThisKind},
    };

    TSimMgr* running = gSimMgr;
    TZone* const zones = gZoneList;
    const int16_t nextZoneId = gNextZoneId;
    std::vector<TObject*> objects;
    for (int k = 0; k < kGameManagerKinds; ++k) {
        objects.push_back(GameManager(static_cast<GameManagerKind>(k)));
    }
    for (int id = 0; id < kCountryCount; ++id) {
        objects.push_back(CountryObject(id));
    }
    auto* diplomacy = dynamic_cast<IDiplomacyMgr*>(GameManager(GameManagerKind::kDiplomacy));
    const std::string oldDiplomacy = " @" + std::to_string(Manager(GameManagerKind::kDiplomacy)->value);
    // The running game differs from the file.
    Sim().fYear = 5;
    Manager(GameManagerKind::kView)->value = 4242;
    Sprites()->value = 4343;
    app->fLanguageCode = kLanguageFrench;
    gSaveGameName = "Running";

    for (const Refusal& r : refusals) {
        EXPECT_FALSE(Load(r.file)) << r.what;
        const CallLog log = s.TakeLog();
        EXPECT_NE(std::find(log.begin(), log.end(), r.message), log.end()) << r.what;
        for (const std::string& line : log) {
            const bool oldGameCalled = line.size() > oldDiplomacy.size() &&
                                       line.compare(line.size() - oldDiplomacy.size(), oldDiplomacy.size(),
                                                    oldDiplomacy) == 0;
            EXPECT_FALSE(oldGameCalled) << r.what << ": " << line;
        }
        EXPECT_EQ(gSimMgr, running) << r.what;
        std::vector<TObject*> now;
        for (int k = 0; k < kGameManagerKinds; ++k) {
            now.push_back(GameManager(static_cast<GameManagerKind>(k)));
        }
        for (int id = 0; id < kCountryCount; ++id) {
            now.push_back(CountryObject(id));
        }
        EXPECT_EQ(now, objects) << r.what;
        EXPECT_EQ(Services().diplomacyMgr, diplomacy) << r.what;
        EXPECT_EQ(gMapMgr, GameManager(GameManagerKind::kMap)) << r.what;
        EXPECT_EQ(gOcean, GameManager(GameManagerKind::kOcean)) << r.what;
        EXPECT_EQ(gZoneList, zones) << r.what;
        EXPECT_EQ(gNextZoneId, nextZoneId) << r.what;
        EXPECT_EQ(Sim().fYear, 5) << r.what;
        EXPECT_EQ(Sim().fPhase, kPhMap) << r.what;
        EXPECT_EQ(Manager(GameManagerKind::kView)->value, 4242) << r.what; // read, then put back
        EXPECT_EQ(Sprites()->value, 4343) << r.what;
        EXPECT_EQ(app->fLanguageCode, kLanguageFrench) << r.what;
        EXPECT_EQ(gSaveGameName, "Running") << r.what;
        EXPECT_EQ(gStreamVersion, -1) << r.what;
        EXPECT_FALSE(gRestoringGame) << r.what;
        EXPECT_EQ(h.headless.drain(), 0u) << r.what; // the new game's step was never posted
    }

    // The running game plays on.
    Sim().fPhase = kPhEverybodyDoCivilians;
    EXPECT_EQ(h.Step(), 1);
    const CallLog played = s.TakeLog();
    EXPECT_NE(std::find(played.begin(), played.end(), "DoCivilians 0"), played.end());
}

// A load over a game whose turns play themselves finds the game's next step posted, and
// maybe a command of its chains (here the declarations of war) waiting: the game replaced
// takes them with it, and only the loaded game's step that resumes it on its map runs. A
// load refused leaves them waiting for the running game. The chains post commands to the
// program's application, or closures to the loop without one.
TEST_F(SavedGameFile, TheGameReplacedTakesTheStepsAndCommandsItLeftWaitingWithIt) {
    BuildGame();
    const Bytes good = Save("slot0.kvn");
    const Bytes cutShort(good.begin(), good.end() - 5);
    for (const bool application : {true, false}) {
        SCOPED_TRACE(application ? "commands to the application" : "closures to the loop");
        if (!application) app.reset();
        const auto leaveWaiting = [] {
            gSimMgr->PostNextPhase();
            TNextDiplomationCommand::Post();
        };
        leaveWaiting();
        const TSimMgr* running = gSimMgr;
        EXPECT_FALSE(Load(cutShort));
        EXPECT_EQ(gSimMgr, running);
        EXPECT_EQ(h.headless.drain(), 2u) << "the running game's step and command";

        leaveWaiting();
        ASSERT_TRUE(Load(good));
        const int steps = h.StepsPosted();
        EXPECT_EQ(h.headless.drain(), 1u) << "the loaded game's step alone";
        EXPECT_EQ(h.StepsPosted(), steps + 1);
    }
}

// The supplement the running game writes after its records.
Bytes RunningSupplement() {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 256);
    WriteSupplement(stream);
    return Bytes(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

// Supplement offsets: its tag, version and section count, then the generators' section
// (tag, length, the game's and the names' states), then the map's record section (tag,
// length, slot, ...).
constexpr size_t kSupplementCount = 8;
constexpr size_t kRandomLength = 16;
constexpr size_t kRandomGame = 20;
constexpr size_t kRecordSection = 28;
constexpr size_t kRecordSlot = 36;

TEST_F(SavedGameFile, TheSupplementCarriesTheGeneratorsAndIsOptionalAndMayGrow) {
    BuildGame();
    GameRandomGenerator().Seed(0x12345678u);
    gNameRandomSeed = 0x0BADCAFEu;
    const Bytes good = Save("slot0.kvn");
    const Bytes supplement = RunningSupplement();
    ASSERT_GT(good.size(), supplement.size());
    const size_t start = good.size() - supplement.size();
    ASSERT_EQ(Bytes(good.begin() + static_cast<long>(start), good.end()), supplement);
    EXPECT_EQ(Field(good, start, 4), "LPUS");
    EXPECT_EQ(LittleLong(good, start + 4), kSupplementVersion);
    EXPECT_EQ(LittleLong(good, start + kSupplementCount), 2); // the generators and the map
    EXPECT_EQ(Field(good, start + 12, 4), "DNAR");
    EXPECT_EQ(LittleLong(good, start + kRandomLength), 8);
    EXPECT_EQ(static_cast<uint32_t>(LittleLong(good, start + kRandomGame)), 0x12345678u);
    EXPECT_EQ(static_cast<uint32_t>(LittleLong(good, start + kRandomGame + 4)), 0x0BADCAFEu);
    EXPECT_EQ(Field(good, start + kRecordSection, 4), "DRCR");
    EXPECT_EQ(LittleLong(good, start + kRecordSlot), 5); // the map's slot

    // A load takes the generators' states; a game saved before there was a supplement leaves
    // them as they were.
    const auto scramble = [] {
        GameRandomGenerator().Seed(7);
        gNameRandomSeed = 9;
    };
    scramble();
    ASSERT_TRUE(Load(good));
    EXPECT_EQ(GameRandomGenerator().State(), 0x12345678u);
    EXPECT_EQ(gNameRandomSeed, 0x0BADCAFEu);
    EXPECT_EQ(Save("slot1.kvn"), good);
    h.headless.drain();
    scramble();
    ASSERT_TRUE(Load(Bytes(good.begin(), good.begin() + static_cast<long>(start))));
    EXPECT_EQ(GameRandomGenerator().State(), 7u);
    EXPECT_EQ(gNameRandomSeed, 9u);
    EXPECT_EQ(Sim().fYear, 7);
    h.headless.drain();

    // A later program's supplement: a field more in the generators' section, and a section
    // of a kind this program does not know. What it knows is taken, the rest passed over.
    Bytes later = good;
    PutLittleLong(later, start + kSupplementCount, 3);
    PutLittleLong(later, start + kRandomLength, 12);
    later.insert(later.begin() + static_cast<long>(start + kRecordSection), {1, 2, 3, 4});
    later.insert(later.end(), {'W', 'E', 'N', '!', 4, 0, 0, 0, 5, 6, 7, 8});
    scramble();
    ASSERT_TRUE(Load(later));
    EXPECT_EQ(GameRandomGenerator().State(), 0x12345678u);
    EXPECT_EQ(gNameRandomSeed, 0x0BADCAFEu);
    h.headless.drain();
    s.TakeLog();

    // A supplement that does not fit is refused, and the running game keeps its generators.
    const auto with = [&good, start](size_t at, int32_t value) {
        Bytes b = good;
        PutLittleLong(b, start + at, value);
        return b;
    };
    const std::pair<const char*, Bytes> refusals[] = {
        {"another tag", with(0, 0x4C505553)},
        {"no version", with(4, 0)},
        {"too many sections", with(kSupplementCount, 5000)},
        {"more sections than it holds", with(kSupplementCount, 3)},
        {"a section longer than the file", with(kRandomLength, 1 << 20)},
        {"a section of negative length", with(kRandomLength, -4)},
        {"a slot past the last", with(kRecordSlot, kRecordSlots)},
        {"a slot before the first", with(kRecordSlot, -1)},
        {"cut in a section", Bytes(good.begin(), good.end() - 3)},
        {"cut after the tag", Bytes(good.begin(), good.begin() + static_cast<long>(start + 4))},
    };
    for (const auto& [what, file] : refusals) {
        scramble();
        EXPECT_FALSE(Load(file)) << what;
        const CallLog log = s.TakeLog();
        EXPECT_NE(std::find(log.begin(), log.end(), "ShowMessage \"Not a saved game of this kind.\""), log.end()) << what;
        EXPECT_EQ(GameRandomGenerator().State(), 7u) << what;
        EXPECT_EQ(gNameRandomSeed, 9u) << what;
        EXPECT_EQ(h.headless.drain(), 0u) << what;
    }
}

TEST_F(SavedGameFile, VersionsThirtyFiveToFortyFiveLoad) {
    BuildGame();
    Bytes newest = Save("slot0.kvn");
    std::fill(newest.begin() + 12 + 8, newest.begin() + 44, 'Z'); // bytes after the name's end
    for (const int32_t version : {35, 36, 41, 42, 43, 44, 45}) {
        Bytes b = newest;
        PutLittleLong(b, 4, version);
        size_t simStart = kSimRecordStart;
        if (version < kFullLanguageCodeVersion) {
            b.erase(b.begin() + kSaveHeaderSize, b.begin() + kSaveHeaderSize + 2); // two bytes of code
            b[kSaveHeaderSize] = 'x';
            b[kSaveHeaderSize + 1] = 'y';
            simStart -= 2;
        }
        if (version < 36) {
            const auto word = b.begin() + static_cast<long>(simStart + kSingleSimRecordSize - 2);
            b.erase(word, word + 2); // no briefing word at the end of the record
        }
        app->fLanguageCode = kLanguageFrench;
        Sim().fPrefs[kPrefBriefings] = 0;
        ASSERT_TRUE(Load(b)) << version;
        EXPECT_EQ(app->fLanguageCode, version >= 42 ? kLanguageGerman : kLanguageDefault) << version;
        EXPECT_EQ(Sim().fPrefs[kPrefBriefings], version >= 36 ? 1 : 0) << version;
        EXPECT_EQ(Sim().fYear, 7) << version;
        EXPECT_EQ(Country(3)->provinceCount, 12) << version;
        EXPECT_EQ(gSaveGameName, "My game") << version;
        h.headless.drain();
        s.TakeLog();
    }
}

TEST_F(SavedGameFile, TheMultiplayerRecordFollowsTheStoredGameAndMustMatchTheRunningOne) {
    BuildGame();
    const Bytes single = Save("slot0.kvn");
    // The host's own player holds slot 0; the computer plays the rest.
    SetRole(kNetHost);
    s.localPlayerId = 5;
    s.slotHolders = {5, 0, 0, 0, 0, 0, 0};
    Sim().CreateCountries(true);
    s.multiplayerRecord = 1234;
    const Bytes network = Save("mult0.kvn");
    s.TakeLog();

    // A host's game in a host's game: the multiplayer manager reads its record.
    s.multiplayerRecord = 0;
    ASSERT_TRUE(Load(network));
    CallLog log = s.TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "ReadRecord 1234"), log.end());
    EXPECT_EQ(s.multiplayerRecord, 1234);
    EXPECT_EQ(Sim().fNetMode, kNetHost); // the running game's role stays

    // A single-player game in a network game and the other way round are refused; the
    // multiplayer manager's record is put back as it was.
    s.multiplayerRecord = 99;
    EXPECT_FALSE(Load(single));
    EXPECT_EQ(s.multiplayerRecord, 99);
    SetRole(kNetSingle);
    EXPECT_FALSE(Load(network));
    log = s.TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "ShowMessage \"Not a saved game of this kind.\""), 2);

    // A client loads only its own network game.
    SetRole(kNetClient);
    s.gameId = 77;
    EXPECT_FALSE(Load(network));
    log = s.TakeLog();
    EXPECT_EQ(log, (CallLog{"ShowMessage \"Not a saved game of this kind.\""}));
    EXPECT_FALSE(gRestoringGame);
}

TEST_F(SavedGameFile, SavingWritesASideFileAndKeepsTheSlotWhenItFails) {
    BuildGame();
    const std::string slot = SlotFileName(4, kSlotPrefix);
    ASSERT_TRUE(plat::MakeUserDataFolder());
    ASSERT_TRUE(plat::WriteFileAtomically(slot, "old", 3));
    Manager(GameManagerKind::kNews)->failOnWrite = true;
    EXPECT_FALSE(SaveGameToSlot(4));
    Bytes bytes;
    ASSERT_TRUE(plat::ReadWholeFile(slot, bytes));
    EXPECT_EQ(bytes, (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(plat::ListFiles(plat::UserDataFolder(), ".tmp"), std::vector<std::string>{});

    Manager(GameManagerKind::kNews)->failOnWrite = false;
    EXPECT_TRUE(SaveGameToSlot(4));
    ASSERT_TRUE(plat::ReadWholeFile(slot, bytes));
    EXPECT_EQ(Field(bytes, 0, 4), "LRON");
    EXPECT_FALSE(SaveGameFile(h.folder.File("missing/slot0.kvn")));
}

TEST_F(SavedGameFile, SlotsAreNamedFilesOfTheUserDataFolderWhichTheFirstSaveMakes) {
    // The harness's temporary XDG_DATA_HOME, never the user's own.
    const std::string folder = h.folder.File("kalvenor");
    EXPECT_EQ(plat::UserDataFolder(), folder);
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(SlotFileName(3, kSlotPrefix), folder + "/slot3.kvn");
    EXPECT_EQ(SlotFileName(7, kNetworkSlotPrefix), folder + "/mult7.kvn");
    EXPECT_EQ(SlotFileName(123456, "cli_"), folder + "/cli_123456.kvn");
    EXPECT_EQ(SlotFileName(-1, kSlotPrefix), "");
    EXPECT_EQ(SlotFileName(1, "../slot"), "");
    EXPECT_EQ(SlotFileName(1, ""), "");

    BuildGame();
    ASSERT_TRUE(SaveGameToSlot(2));
    EXPECT_TRUE(std::filesystem::exists(folder + "/slot2.kvn"));
    EXPECT_TRUE(LoadGameFromSlot(2));
    h.headless.drain();
    s.TakeLog();
    EXPECT_FALSE(LoadGameFromSlot(5)); // no such file
    EXPECT_EQ(s.TakeLog(), (CallLog{"ShowMessage \"Not a saved game of this kind.\""}));
    EXPECT_FALSE(gRestoringGame);
    // A file too short for the header: the same message, and no read runs off its end (which
    // would report a failure first).
    ASSERT_TRUE(plat::WriteFileAtomically(SlotFileName(6, kSlotPrefix), "LRON", 4));
    EXPECT_FALSE(LoadGameFromSlot(6));
    EXPECT_EQ(s.TakeLog(), (CallLog{"ShowMessage \"Not a saved game of this kind.\""}));
    EXPECT_TRUE(h.headless.boxes().shown().empty());
    EXPECT_FALSE(gRestoringGame);
}

} // namespace

} // namespace saved_game_test
