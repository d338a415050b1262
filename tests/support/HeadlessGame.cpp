#include "HeadlessGame.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "ai/AutoGreatPower.h"
#include "economy/Country.h"
#include "economy/GreatPower.h"
#include "services/GameObjects.h"
#include "engine/GameWorldHooks.h"
#include "host/AssetMgr.h"
#include "engine/ManagerFactories.h"
#include "services/ResourceStringSource.h"
#include "engine/SavedGame.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "screens/ViewMgr.h"
#include "gfx/ResourceMgr.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/PoliticalMap.h"
#include "map/WorldHooks.h"
#include "map/Unit.h"
#include "port/plat/Keys.h"
#include "support/paths/TestPaths.h"

namespace {

// Every great power played by the computer, with the default personalities, but `person`
// (when it is a great power's id) played by a person at this machine.
GameSetup SetupWith(int16_t person) {
    GameSetup setup = kDefaultSetup;
    for (int16_t& type : setup.fPlayerType) type = kPlayerComputer;
    if (person >= 0 && person < kGreatPowerCount) setup.fPlayerType[person] = kPlayerHuman;
    return setup;
}

// What the developer's set-up dialog answers for the game being started (one game runs at
// a time).
GameSetup& HarnessSetup() {
    static GameSetup setup = SetupWith(-1);
    return setup;
}

// Automated turns: every waiting screen passes on by itself.
constexpr int16_t kAutomatedTurns = 1000;
// What the loop may handle in one turn at most: about twenty phase steps and the steps of
// the diplomacy's and the market's chains.
constexpr std::size_t kMostStepsPerTurn = 20000;

} // namespace

std::string WorldNameOf(uint32_t seed) {
    static constexpr const char* kSyllables[] = {"al", "ber", "cor", "da", "el", "fen", "gar", "hal",
                                                 "is", "kor", "lun", "mar", "nor", "os", "pel", "ra"};
    std::string name;
    for (int i = 0; i < 3; ++i, seed /= 16) name += kSyllables[seed % 16];
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

uint64_t Fingerprint(const std::vector<uint8_t>& bytes) {
    uint64_t hash = 14695981039346656037ULL;
    for (const uint8_t b : bytes) {
        hash ^= b;
        hash *= 1099511628211ULL;
    }
    return hash;
}

// The built English pack's strings as the game's string source; the source before comes
// back when the game goes.
struct HeadlessGame::Texts {
    Texts() : previous(GetStringSource()) {
        library.OpenStringLibrary(std::string(KV_GAME_DIR) + "/english.klb");
        SetStringSource(&source);
    }
    ~Texts() { SetStringSource(previous); }
    Texts(const Texts&) = delete;
    Texts& operator=(const Texts&) = delete;

    TResourceMgr library;
    TResourceStringSource source{&library};
    IStringSource* previous;
};

// The program's asset manager over the built data pack that the English pack names, as the
// program opens it at start-up: the fixed map's table, the newspapers' and the other data
// tables come from it. An asset manager a test installed before stays, and is left alone.
struct HeadlessGame::DataPack {
    explicit DataPack(const TResourceMgr& language) {
        if (ProgramManager(ProgramManagerKind::kAsset) != nullptr) return;
        auto* assets = new TAssetMgr();
        SetProgramManager(ProgramManagerKind::kAsset, assets);
        owned = true;
        std::string name;
        language.GetString(name, kDataLibraryString);
        if (name.empty()) {
            problem = "the English pack in " + std::string(KV_GAME_DIR) + " names no data pack";
        } else if (!assets->OpenDataLibrary(KV_GAME_DIR, name)) {
            problem = "the data pack " + name + " in " + KV_GAME_DIR + " cannot be opened: " + assets->LastError();
        }
    }
    ~DataPack() {
        if (owned) FreeProgramManager(ProgramManagerKind::kAsset);
    }
    DataPack(const DataPack&) = delete;
    DataPack& operator=(const DataPack&) = delete;

    bool owned = false;
    std::string problem; // why the pack could not be opened; empty when it was
};

HeadlessGame::HeadlessGame(const HeadlessWorld& world) : HeadlessGame(world.seed, WorldNameOf(world.seed)) {
    fFixedMap = world.fixedMap;
}

HeadlessGame::HeadlessGame(uint32_t seed, std::string worldName, HeadlessScreens screens)
    : fSeed(seed), fWorldName(std::move(worldName)), fTexts(std::make_unique<Texts>()),
      fData(std::make_unique<DataPack>(fTexts->library)) {
    RegisterComputerPlayerClasses();
    // The game's own world hooks, as the program installs them: the fixed-map choice, the
    // data tables, the names, the game's random numbers and the running game's answers.
    // Their seconds are the simulation manager's clock, which the seed below sets (else
    // the wall clock would name the units).
    InstallGameWorldHooks();
    h.services.UseRealSimSteps();
    // The computer players rate the forces and answer strength questions themselves, as
    // in the program.
    Services().computerPlayers = &ComputerPlayerAnswers();
    // Managers not built yet are stand-ins: those that end a phase by posting the next
    // step (the land battles) post it at once.
    h.services.continueChains = true;
    SetSecondsSource([seed] { return seed; });
    // The developer's set-up dialog is the way a game gets no person at all, or a person
    // playing another power than the first: it is answered at once with the harness's set-up.
    h.services.onOptionsDialog = [] { gSimMgr->SetSetup(HarnessSetup()); };
    if (screens == HeadlessScreens::kViewMgr) {
        // The game's view manager in place of the recording one (the simulation manager
        // frees it with the game); its set-up dialog is answered the same way.
        SetGameManager(GameManagerKind::kView, GameFactory().CreateManager(GameManagerKind::kView));
        TViewMgr::SetOptionsDialogRunner([](GameSetup& setup) {
            setup = HarnessSetup();
            return true;
        });
    }
}

HeadlessGame::~HeadlessGame() {
    h.services.onOptionsDialog = nullptr;
    TViewMgr::SetOptionsDialogRunner(nullptr);
    FreeProgramManager(ProgramManagerKind::kMacView);
    RemoveGameWorldHooks();
}

void HeadlessGame::PlayedByPerson(int16_t power, int32_t difficulty) {
    fPerson = power;
    fDifficulty = difficulty;
}

std::string HeadlessGame::FixedMapProblem() const {
    std::vector<uint8_t> table;
    if (!WorldHooks().LoadDataTable("political.map", table)) {
        if (!fData->problem.empty()) return fData->problem;
        if (gAssetMgr == nullptr) return "there is no asset manager to read the table \"political.map\"";
        return gAssetMgr->LastError();
    }
    return CheckPoliticalMap(table);
}

bool HeadlessGame::Start() {
    // The fixed map is read from the data pack: without a sound table the game is refused
    // here, by name, rather than left to stop in the world's phase.
    if (fFixedMap) {
        if (const std::string problem = FixedMapProblem(); !problem.empty()) {
            fBroken = "seed " + std::to_string(fSeed) + " (the fixed map): it cannot be played: " + problem;
            return false;
        }
    }
    HarnessSetup() = SetupWith(fPerson);
    TSimMgr& sim = h.Sim();
    sim.Reset();
    // The difficulty chosen for the new game (the reset makes it introductory).
    sim.SetDifficulty(fDifficulty);
    sim.fPhase = kPhInitializeGame;
    h.Step(); // the title screen waits for the player
    sim.fUseFixedMap = fFixedMap ? 1 : 0;
    // The title screen's "new game" on a generated world, as the developer would start it.
    gDeveloperMode = true;
    h.headless.backend().setKeyDown(plat::kVkShift, true);
    sim.CreateManagers(true);
    h.headless.backend().setKeyDown(plat::kVkShift, false);
    gDeveloperMode = false;
    // A generated world is made here, as the new-world screen makes it; the fixed map is made
    // by the world's phase, as the title's developer start leaves it to.
    if (!fFixedMap) sim.CreateWorld(true, fWorldName);
    // Battles are fought by the automatic rules only, and the nations keep their decisions
    // to themselves.
    sim.fPrefs[kPrefTacticalLandBattles] = 0;
    sim.fPrefs[kPrefTacticalNavalBattles] = 0;
    gAILogEnabled = false;
    if (fWatchLedger) fLedger = TakeLedger();
    gAutoTurnCount = kAutomatedTurns;
    if (!fFixedMap) {
        sim.PostNextPhase();
        return BeginChronicle(RunToMap(1));
    }
    // On the fixed map the world's phase makes the managers again, which keeps the set-up
    // only while the developer holds Shift (else the default set-up, with a person, comes
    // back): hold it until the first turn's map.
    gDeveloperMode = true;
    h.headless.backend().setKeyDown(plat::kVkShift, true);
    sim.PostNextPhase();
    const bool reached = RunToMap(1);
    h.headless.backend().setKeyDown(plat::kVkShift, false);
    gDeveloperMode = false;
    // Whatever the map was asked for, a game on another world is no fixed-map game.
    if (reached && (gMapMgr == nullptr || gMapMgr->fFixedMap != 1)) {
        fBroken = Where(h.Sim().fPhase) + ": the fixed map was asked for, but the game plays a generated world";
        return false;
    }
    return BeginChronicle(reached);
}

bool HeadlessGame::StartFromSave(const std::vector<uint8_t>& bytes) {
    TSimMgr& sim = h.Sim();
    sim.Reset();
    sim.fPrefs[kPrefTacticalLandBattles] = 0;
    sim.fPrefs[kPrefTacticalNavalBattles] = 0;
    gAILogEnabled = false;
    return BeginChronicle(LoadAndResume(bytes));
}

bool HeadlessGame::LoadAndResume(const std::vector<uint8_t>& bytes) {
    loadRefused = !h.LoadBytes(bytes);
    if (loadRefused) return false;
    // The game loaded has not ended, whatever the game it replaced did.
    fEndPhase = 0;
    fEndTurn = 0;
    if (fWatchLedger) fLedger = TakeLedger();
    gAutoTurnCount = kAutomatedTurns;
    // The load posted the step that resumes the game on its map.
    return RunToMap(Turn());
}

bool HeadlessGame::BeginChronicle(bool reached) {
    if (reached && fKeepChronicle) fChronicle.Begin(fSeed, fFixedMap, fWorldName);
    return reached;
}

bool HeadlessGame::RunToMap(int16_t turn) {
    for (std::size_t i = 0; i < kMostStepsPerTurn && !Ended(); ++i) {
        if (Turn() == turn && h.Sim().fPhase == kPhWaitingToEndTurn) return true;
        if (PumpChecked() == 0 || !fBroken.empty()) {
            lastStuck = h.Sim().fPhase;
            return false;
        }
    }
    return false;
}

int16_t HeadlessGame::Turn() const { return gSimMgr != nullptr ? gSimMgr->TurnNumber() : -1; }

bool HeadlessGame::Ended() const { return gSimMgr == nullptr || gSimMgr->IsEnding(); }

uint64_t HeadlessGame::SaveHash(const std::string& name) {
    std::vector<uint8_t> bytes = Save(name);
    bytes.erase(bytes.begin(), bytes.begin() + std::min<std::ptrdiff_t>(kSaveHeaderSize, std::ssize(bytes)));
    return Fingerprint(bytes);
}

bool HeadlessGame::PlayToEnd(int16_t lastTurn) {
    while (!Ended() && Turn() < lastTurn) {
        if (!PlayTurn() && !Ended()) return false;
    }
    return fBroken.empty();
}

bool HeadlessGame::PlayTurn() {
    const auto next = static_cast<int16_t>(Turn() + 1);
    gAutoTurnCount = kAutomatedTurns;
    // A game just loaded waits on the map with nothing posted.
    if (h.Sim().fPhase == kPhMap) h.Sim().PostNextPhase();
    // Leave this turn's map, then play to the next one's.
    if (h.Sim().fPhase == kPhWaitingToEndTurn && PumpChecked() == 0) return false;
    return RunToMap(next);
}

int64_t HeadlessGame::TotalCash() {
    int64_t sum = 0;
    for (int id = 0; id < kCountryCount; ++id) {
        if (const auto* c = dynamic_cast<const TCountry*>(CountryObject(id))) sum += c->Cash();
    }
    return sum;
}

std::size_t HeadlessGame::PumpChecked() {
    const std::size_t handled = h.Pump(1);
    if (handled == 0) return handled;
    if (Ended()) {
        if (fEndPhase == 0 && gSimMgr != nullptr) {
            fEndPhase = gSimMgr->fPhaseRunning;
            fEndTurn = Turn();
            if (fChronicle.Begun()) fChronicle.Finish(fEndPhase, fEndTurn);
        }
        return handled;
    }
    if (afterStep) afterStep();
    const int32_t phase = h.Sim().fPhaseRunning;
    if (fChronicle.Begun()) fChronicle.Observe(phase, Turn());
    const std::size_t known = fLedgerProblems.size();
    if (fWatchLedger) {
        Ledger after = TakeLedger();
        after.phase = phase;
        CheckLedger(fLedger, after, phase);
        fLedger = std::move(after);
    }
    if (fCheckEveryStep && fBroken.empty()) {
        CheckInvariants(phase);
        if (fBroken.empty() && fLedgerProblems.size() > known) {
            const std::string& problem = fLedgerProblems[known];
            fBroken = Where(phase) + ": ledger: " + problem.substr(problem.find(": ") + 2);
        }
    }
    return handled;
}

namespace {

std::string Named(const char* what, int id) { return std::string(what) + ' ' + std::to_string(id); }

} // namespace

std::vector<std::string> HeadlessGame::UnitOwnershipProblems() {
    std::vector<std::string> problems;
    std::map<const TUnit*, int> listedBy;
    const auto visit = [&](const TList& list, int owner, const char* kind) {
        for (int32_t i = 1; i <= list.GetCount(); ++i) {
            const auto* unit = dynamic_cast<const TUnit*>(list.At(i));
            if (unit == nullptr) {
                problems.push_back(Named(kind, owner) + ": entry " + std::to_string(i) + " is no unit");
                continue;
            }
            const auto [at, added] = listedBy.emplace(unit, owner);
            if (!added) {
                problems.push_back(Named(kind, owner) + ": a unit is also listed by country " +
                                   std::to_string(at->second));
            }
            if (unit->Owner() != owner) {
                problems.push_back(Named(kind, owner) + ": a unit owned by " + std::to_string(unit->Owner()));
            }
        }
    };
    for (int id = 0; id < kCountryCount; ++id) {
        const auto* country = dynamic_cast<const TCountry*>(CountryObject(id));
        if (country == nullptr) continue;
        visit(country->Army(), id, "army of");
        if (const auto* power = dynamic_cast<const TGreatPower*>(country)) visit(power->Civilians(), id, "civilians of");
    }
    // Every land unit standing in a province is one of its owner's army.
    if (gMapMgr != nullptr) {
        for (size_t p = 0; p < gMapMgr->fProvinces.size(); ++p) {
            int guard = 0;
            for (const TMilitaryUnit* unit = gMapMgr->fProvinces[p].fUnits; unit != nullptr && guard < 10000;
                 unit = unit->NextInProvince(), ++guard) {
                if (listedBy.count(unit) == 0) {
                    problems.push_back(Named("province", static_cast<int>(p)) + ": a unit in no army");
                } else if (unit->Location() != static_cast<int16_t>(p)) {
                    problems.push_back(Named("province", static_cast<int>(p)) + ": a unit placed in province " +
                                       std::to_string(unit->Location()));
                }
            }
        }
    }
    return problems;
}

std::vector<std::string> HeadlessGame::ProvinceProblems() {
    std::vector<std::string> problems;
    if (gMapMgr == nullptr) return {"no map"};
    const TMapMgr& map = *gMapMgr;
    std::vector<int> listed(map.fProvinces.size(), -1);
    for (int id = 0; id < kCountryCount; ++id) {
        const auto* country = dynamic_cast<const TCountry*>(CountryObject(id));
        if (country == nullptr) continue;
        for (const int32_t p : country->Provinces().Values()) {
            if (p < 0 || static_cast<size_t>(p) >= map.fProvinces.size()) {
                problems.push_back(Named("country", id) + " lists province " + std::to_string(p) + " off the map");
                continue;
            }
            if (listed[static_cast<size_t>(p)] != -1) {
                problems.push_back(Named("province", p) + " is listed by " + std::to_string(listed[static_cast<size_t>(p)]) +
                                   " and " + std::to_string(id));
            }
            listed[static_cast<size_t>(p)] = id;
            if (map.fProvinces[static_cast<size_t>(p)].fOwner != id) {
                problems.push_back(Named("country", id) + " lists province " + std::to_string(p) + " owned by " +
                                   std::to_string(map.fProvinces[static_cast<size_t>(p)].fOwner));
            }
        }
    }
    for (size_t p = 0; p < map.fProvinces.size(); ++p) {
        const ProvinceRec& province = map.fProvinces[p];
        if (province.fOwner < kCountryCount && CountryObject(province.fOwner) != nullptr &&
            listed[p] != province.fOwner) {
            problems.push_back(Named("province", static_cast<int>(p)) + " of country " +
                               std::to_string(province.fOwner) + " is in no list of its owner");
        }
        for (int t = 0; t < province.fTileCount && t < kProvinceTileSlots; ++t) {
            const int16_t tile = province.fTiles[t];
            if (tile < 0 || static_cast<size_t>(tile) >= map.fTiles.size()) continue;
            if (map.fTiles[static_cast<size_t>(tile)].fOwner != province.fOwner) {
                problems.push_back(Named("province", static_cast<int>(p)) + " of country " +
                                   std::to_string(province.fOwner) + " has tile " + std::to_string(tile) +
                                   " of " + std::to_string(map.fTiles[static_cast<size_t>(tile)].fOwner));
            }
        }
    }
    return problems;
}
