// Games saved and loaded, into a fresh game object or over a running game, play on as the
// unbroken games did (HeadlessReplay.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/HeadlessReplay.h"
#include "../support/HeadlessSoak.h"
#include "economy/Country.h"
#include "engine/SavedGame.h"
#include "engine/SavedGameSupplement.h"
#include "ai/AutoGreatPower.h"
#include "ai/NavyMission.h"
#include "economy/GreatPower.h"
#include "map/Ocean.h"
#include "map/Unit.h"
#include "military/Admiral.h"
#include "military/NavyMgr.h"
#include "military/Ship.h"
#include "military/TaskForce.h"
#include "engine/SimMgr.h"
#include "framework/Archive.h"
#include "framework/FileStream.h"
#include "framework/Random.h"
#include "port/plat/File.h"
#include "support/paths/TestPaths.h"
#include "services/Names.h"

namespace save_replay_test {

namespace {

// Generated worlds chosen for what their wars do (the fixed map's games have no war), each
// saved a few turns before a war event and loaded into a fresh game object or over a running
// game: every turn's saved game must then be the unbroken game's to the end.
struct WarGame {
    HeadlessWorld world;
    int16_t saveTurn;
    const char* what; // what the game shows after the save
};

void PrintTo(const WarGame& war, std::ostream* os) { *os << DescribeWorld(war.world) << " saved at turn " << war.saveTurn; }

const WarGame kWarGames[] = {
    {{80, false}, 8, "a war begun in turn 9 whose land battles take provinces"},
    {{178, false}, 11, "a war begun in turn 12 whose land battles take three provinces"},
    {{16, false}, 34, "wars begun late in the game"},
};

// The unbroken game of a war game, played once for the suite's tests.
const UnbrokenGame& UnbrokenWarGame(const WarGame& war) {
    static std::map<uint32_t, UnbrokenGame> played;
    auto at = played.find(war.world.seed);
    if (at == played.end()) at = played.emplace(war.world.seed, PlayUnbroken(war.world, {war.saveTurn})).first;
    return at->second;
}

class GamesWithWars : public ::testing::TestWithParam<WarGame> {
protected:
    void SetUp() override {
        const WarGame& war = GetParam();
        const UnbrokenGame& unbroken = UnbrokenWarGame(war);
        ASSERT_EQ(unbroken.problem, "") << DescribeWorld(war.world);
        ASSERT_TRUE(unbroken.saves.contains(war.saveTurn));
        // The game still has what it was chosen for.
        ASSERT_FALSE(unbroken.chronicle.wars.empty()) << DescribeWorld(war.world) << " no longer has " << war.what;
    }
};

TEST_P(GamesWithWars, SavedAndLoadedIntoAFreshGamePlayOnAsTheUnbrokenGame) {
    EXPECT_EQ(ReplayFromSave(UnbrokenWarGame(GetParam()), GetParam().saveTurn), "");
}

// The load a player makes from the game menu or the file dialog while a game runs, its turns
// playing themselves: the running game has its next step posted, and the game loaded over
// it must play every later turn as the unbroken game did.
TEST_P(GamesWithWars, SavedAndLoadedOverARunningGamePlayOnAsTheUnbrokenGame) {
    EXPECT_EQ(ReplayOverRunningGame(UnbrokenWarGame(GetParam()), GetParam().saveTurn), "");
}

INSTANTIATE_TEST_SUITE_P(Worlds, GamesWithWars, ::testing::ValuesIn(kWarGames),
                         [](const ::testing::TestParamInfo<WarGame>& info) {
                             return std::string(info.param.world.fixedMap ? "FixedMap" : "Generated") +
                                    std::to_string(info.param.world.seed);
                         });

// Each navy mission of every computer power with the task force it formed and its recon
// ship, by their places on the navy's lists, one line a mission; empty when no mission holds
// either.
std::string NavyMissionLinks() {
    std::string text;
    bool any = false;
    for (int16_t g = 0; g < kGreatPowerCount; ++g) {
        const auto* power = dynamic_cast<const TAutoGreatPower*>(GreatPowerCountry(g));
        for (int32_t i = 1; power != nullptr && i <= power->Missions().GetCount(); ++i) {
            auto* mission = static_cast<TMission*>(power->Missions().At(i));
            const auto* navy = dynamic_cast<const TNavyMission*>(mission->AsNavyMission());
            if (navy == nullptr) continue;
            const int32_t force = gNavyMgr->TaskForceIndex(navy->TaskForce());
            const int32_t recon = navy->ReconShip() != nullptr ? ShipIndex(navy->ReconShip()) : -1;
            any = any || force != -1 || recon != -1;
            text += "power " + std::to_string(g) + " mission " + std::to_string(i) + " task force " +
                    std::to_string(force) + " recon " + std::to_string(recon) + "\n";
        }
    }
    return any ? text : std::string();
}

// A computer power's navy mission keeps, from turn to turn, the task force it formed (it
// frees it when its ships move on) and the ship it sent ahead: a game loaded into a fresh
// game object finds them as the saved game left them. Seed 1 first has one in turn 19.
TEST(SavedNavyMissions, KeepTheirTaskForcesAndReconShips) {
    const HeadlessWorld world{1, false};
    std::vector<uint8_t> saved;
    std::string links;
    {
        HeadlessGame game(world);
        ASSERT_TRUE(game.Start());
        while (links.empty()) {
            ASSERT_TRUE(game.PlayTurn()) << "no navy mission formed a task force or sent a ship ahead";
            links = NavyMissionLinks();
        }
        saved = game.Save("links.kvn");
    }
    HeadlessGame game(world);
    ASSERT_TRUE(game.StartFromSave(saved));
    EXPECT_EQ(NavyMissionLinks(), links);
    EXPECT_EQ(game.Save("again.kvn"), saved);
}

// A game saved by an older program, before the saved game had a supplement (at turn 30 of
// generated seed 7), loads: its records are read as they were written, a save then adds the
// supplement after them, and the game plays its turn keeping every invariant. (What only the
// supplement carries starts from what the records give, so a few figures a power derives
// from its history may be saved otherwise than the older program saved them.)
TEST(OlderSavedGames, LoadAndPlayATurn) {
    std::vector<uint8_t> saved;
    const char* other = std::getenv("KV_OLDER_SAVE");
    ASSERT_TRUE(plat::ReadWholeFile(
        other != nullptr ? std::string(other) : std::string(KV_SOURCE_DIR) + "/tests/data/saves/before-supplement.kvn",
        saved));
    HeadlessGame game(HeadlessWorld{7, false});
    game.CheckEveryPhase(true);
    ASSERT_TRUE(game.StartFromSave(saved)) << "stopped in phase " << game.lastStuck << " " << game.Broken();
    EXPECT_GT(game.Save("again.kvn").size(), saved.size());
    const int16_t turn = game.Turn();
    ASSERT_TRUE(game.PlayTurn()) << "stopped in phase " << game.lastStuck << " " << game.Broken();
    EXPECT_EQ(game.Turn(), turn + 1);
}

// A tool, not a check (scripts/replay-sweep runs it): the sweep over many seeds. Each game
// is played to its end unbroken and saved at the turns KV_REPLAY_TURNS lists (default
// "10 20 30"); each save is loaded into a fresh game object and over a running game (the
// load of the game menu and the file dialog; KV_REPLAY_LOADS=fresh or running makes only
// one of the two) and played to its end against the unbroken game. KV_SOAK_SEEDS=n games on
// each map from KV_SOAK_FIRST_SEED (default 1); KV_REPLAY_MAP=fixed or generated plays one
// map only; KV_REPLAY_WARS=1 loads only the saves of games with a war. One line per game
// (its wars with the turns they began), then the totals: "loads" counts the (seed, map,
// turn) saves loaded each way, "with wars" those of games with a war.
TEST(SaveReplay, DISABLED_Sweep) {
    const int count = SoakSeedCount(10);
    const uint32_t first = SoakFirstSeed(1);
    const auto setting = [](const char* name) {
        const char* text = std::getenv(name);
        return std::string(text != nullptr ? text : "");
    };
    const std::string map = setting("KV_REPLAY_MAP");
    const std::string loads = setting("KV_REPLAY_LOADS");
    const bool warsOnly = setting("KV_REPLAY_WARS") == "1";
    std::vector<int16_t> turns{10, 20, 30};
    if (const char* turnsText = std::getenv("KV_REPLAY_TURNS")) {
        turns.clear();
        for (char* at = const_cast<char*>(turnsText); *at != '\0';) {
            char* end = nullptr;
            const long turn = std::strtol(at, &end, 10);
            if (end == at) break;
            turns.push_back(static_cast<int16_t>(turn));
            at = end;
        }
    }
    struct Way {
        const char* name;
        std::string (*replay)(const UnbrokenGame&, int16_t);
        int loads = 0, withWars = 0, differing = 0;
    };
    std::vector<Way> ways;
    if (loads != "running") ways.push_back({"into a fresh game", ReplayFromSave});
    if (loads != "fresh") ways.push_back({"over a running game", ReplayOverRunningGame});
    int games = 0, withWars = 0, withLandBattles = 0, withNavalBattles = 0, broken = 0;
    for (const bool fixedMap : {false, true}) {
        if ((map == "fixed" && !fixedMap) || (map == "generated" && fixedMap)) continue;
        for (int i = 0; i < count; ++i) {
            const HeadlessWorld world{first + static_cast<uint32_t>(i), fixedMap};
            const UnbrokenGame unbroken = PlayUnbroken(world, turns);
            ++games;
            const GameChronicle& c = unbroken.chronicle;
            const bool war = !c.wars.empty();
            withWars += war ? 1 : 0;
            withLandBattles += c.landBattles > 0 ? 1 : 0;
            withNavalBattles += c.navalBattles > 0 ? 1 : 0;
            std::string line = DescribeWorld(world) + ": wars " + std::to_string(c.wars.size());
            if (war) {
                line += " (begun in turns";
                for (const ChronicleWar& w : c.wars) line += " " + std::to_string(w.begun);
                line += ")";
            }
            line += ", land battles " + std::to_string(c.landBattles) + ", naval battles " + std::to_string(c.navalBattles) +
                    ", provinces taken " + std::to_string(c.provinces.size()) + ", ended turn " + std::to_string(unbroken.endTurn);
            bool good = unbroken.problem.empty();
            if (!good) line += "; unbroken game: " + unbroken.problem;
            for (const auto& [turn, bytes] : unbroken.saves) {
                if (warsOnly && !war) break;
                for (Way& way : ways) {
                    ++way.loads;
                    way.withWars += war ? 1 : 0;
                    const std::string problem = way.replay(unbroken, turn);
                    if (problem.empty()) continue;
                    ++way.differing;
                    good = false;
                    line += "; " + problem;
                }
            }
            broken += good ? 0 : 1;
            std::printf("%s %s\n", good ? "same" : "DIFFERS", line.c_str());
            std::fflush(stdout);
        }
    }
    std::printf("games %d, with wars %d, with land battles %d, with naval battles %d, differing %d\n", games, withWars,
                withLandBattles, withNavalBattles, broken);
    for (const Way& way : ways) {
        std::printf("loads %s %d, with wars %d, differing %d\n", way.name, way.loads, way.withWars, way.differing);
    }
    EXPECT_EQ(broken, 0);
}

// --- finding where a loaded game drifts -------------------------------------------------------

// The running game's records (after the application's), each as its bytes in the saved game
// (one file, so the classes the archive names once are named as in a saved game).
std::vector<std::vector<uint8_t>> RecordsOfRunningGame(const std::string& path) {
    std::vector<int32_t> ends;
    {
        plat::File file;
        if (!file.open(path, plat::File::Mode::Write)) return {};
        TArchive archive(file, TArchive::kStore);
        TArchiveHolder holder(&archive);
        TFileStream stream;
        stream.SetArchiveHolder(&holder);
        for (int32_t slot = 0; slot < kRecordSlots; ++slot) {
            if (TObject* object = RecordInSlot(slot)) object->WriteTo(stream);
            ends.push_back(stream.GetPosition());
        }
        WriteSupplement(stream);
        ends.push_back(stream.GetPosition());
        file.flush();
    }
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(path, bytes)) return {};
    std::vector<std::vector<uint8_t>> records;
    int32_t start = 0;
    for (const int32_t end : ends) {
        records.emplace_back(bytes.begin() + start, bytes.begin() + end);
        start = end;
    }
    return records;
}

struct StepMark {
    int16_t turn;
    int32_t phase;
    uint32_t random;
    uint32_t names;
    bool operator==(const StepMark&) const = default;
};

std::string Text(const StepMark& m) {
    return "turn " + std::to_string(m.turn) + " phase " + std::to_string(m.phase) + " random " + std::to_string(m.random) +
           " names " + std::to_string(m.names);
}

// The slots whose records differ, each with the first byte that differs.
std::string RecordDifferences(const std::vector<std::vector<uint8_t>>& a, const std::vector<std::vector<uint8_t>>& b) {
    std::string text;
    for (size_t slot = 0; slot < a.size() && slot < b.size(); ++slot) {
        if (a[slot] == b[slot]) continue;
        size_t at = 0;
        while (at < a[slot].size() && at < b[slot].size() && a[slot][at] == b[slot][at]) ++at;
        text += "  slot " + std::to_string(slot) + " differs from byte " + std::to_string(at) + " (sizes " +
                std::to_string(a[slot].size()) + " and " + std::to_string(b[slot].size()) + ")\n";
        for (const auto* bytes : {&a[slot], &b[slot]}) {
            text += "   ";
            for (size_t i = at >= 8 ? at - 8 : 0; i < at + 24 && i < bytes->size(); ++i) {
                char hex[4];
                std::snprintf(hex, sizeof hex, " %02x", (*bytes)[i]);
                text += hex;
            }
            text += "\n";
        }
    }
    return text;
}

// The place of an object in a list (1 on), 0 when it is not there.
int32_t PlaceIn(const TList& list, const TObject* object) {
    for (int32_t i = 1; object != nullptr && i <= list.GetCount(); ++i) {
        if (list.At(i) == object) return i;
    }
    return 0;
}

// Every task force and ship as the running game holds them, one line each, with what the
// saved records do not show: the links between ships, forces, admirals and missions, the
// forces' line counts and flagships.
std::string NavyText() {
    std::string text;
    std::vector<const TTaskForce*> forces;
    for (const TTaskForce* f = gNavyMgr != nullptr ? gNavyMgr->fTaskForces : nullptr; f != nullptr; f = f->fNext) {
        forces.push_back(f);
    }
    const auto forceIndex = [&forces](const TTaskForce* force) {
        const auto at = std::find(forces.begin(), forces.end(), force);
        return force == nullptr ? -1 : at == forces.end() ? -2 : static_cast<int>(at - forces.begin());
    };
    for (size_t i = 0; i < forces.size(); ++i) {
        const TTaskForce& f = *forces[i];
        text += "    force " + std::to_string(i) + " owner " + std::to_string(f.fOwner) + " order " +
                std::to_string(f.fOrder) + " zone " + std::to_string(GetZoneId(f.fZone)) + " target " +
                std::to_string(GetZoneId(f.fTargetZone)) + "/" + std::to_string(f.fTargetProvince) + " aggression " +
                std::to_string(f.fAggression) + " handled " + std::to_string(f.fHandled) + " marker " +
                std::to_string(f.fMarkerTile) + " flagship " + (f.fFlagship != nullptr ? f.fFlagship->fName : "-") +
                " lines";
        for (const int16_t n : f.fLineCounts) text.append(" ").append(std::to_string(n));
        text += " ships";
        for (const ShipListNode& node : f.fShips) {
            text.append(" ").append(node.ship->fName).append("/").append(std::to_string(node.selected));
        }
        text += "\n";
    }
    for (int16_t g = 0; g < kGreatPowerCount; ++g) {
        const auto* power = dynamic_cast<const TAutoGreatPower*>(GreatPowerCountry(g));
        for (int32_t i = 1; power != nullptr && i <= power->Missions().GetCount(); ++i) {
            auto* mission = dynamic_cast<TNavyMission*>(static_cast<TMission*>(power->Missions().At(i)));
            if (mission == nullptr) continue;
            text += "    power " + std::to_string(g) + " navy mission " + std::to_string(i) + " state " +
                    std::to_string(mission->State()) + " recon " +
                    (mission->ReconShip() != nullptr ? mission->ReconShip()->fName : "-") + " force " +
                    std::to_string(forceIndex(mission->TaskForce())) + " ships";
            for (int32_t n = 0; n < mission->ShipCount(); ++n) text += " " + mission->ShipAt(n)->fName;
            text += "\n";
        }
    }
    for (const TShip* ship = gShipList; ship != nullptr; ship = ship->fNext) {
        int32_t mission = 0;
        const auto* power = dynamic_cast<const TAutoGreatPower*>(GreatPowerCountry(ship->fOwner));
        if (power != nullptr) mission = PlaceIn(power->Missions(), ship->fMission);
        text += "    ship " + ship->fName + " owner " + std::to_string(ship->fOwner) + " class " +
                std::to_string(ship->fClass) + " zone " + std::to_string(GetZoneId(ship->fZone)) + " force " +
                std::to_string(forceIndex(ship->fTaskForce)) + " aggression " + std::to_string(ship->fAggression) +
                " mark " + std::to_string(ship->fMark) + " hull " + std::to_string(ship->fHull) + " mission " +
                (ship->fMission == nullptr ? std::string("-") : std::to_string(mission)) + " admiral " +
                (ship->fAdmiral != nullptr ? ship->fAdmiral->fName : "-") + "\n";
    }
    return text;
}

// The lines of two texts from the first that differs, a few of each.
std::string FirstLinesThatDiffer(const std::string& a, const std::string& b) {
    const auto lines = [](const std::string& text) {
        std::vector<std::string> all;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    };
    const std::vector<std::string> la = lines(a), lb = lines(b);
    size_t at = 0;
    while (at < la.size() && at < lb.size() && la[at] == lb[at]) ++at;
    std::string text;
    for (const auto* side : {&la, &lb}) {
        text += side == &la ? "  unbroken:\n" : "  loaded:\n";
        for (size_t i = at; i < at + 4 && i < side->size(); ++i) text += (*side)[i] + "\n";
    }
    return text;
}

// A tool, not a check: where a game loaded from its save of turn KV_REPLAY_TURN (default 20)
// first differs from the unbroken game: the first step after which the phase or the
// generators' states differ, and the first turn whose records differ on its map (the slots
// of SavedGameSupplement.h; the last is the supplement). KV_SOAK_FIRST_SEED names the seed,
// KV_REPLAY_MAP=fixed the fixed map.
TEST(SaveReplay, DISABLED_FindDrift) {
    const HeadlessWorld world{SoakFirstSeed(101), std::getenv("KV_REPLAY_MAP") != nullptr &&
                                                      std::string(std::getenv("KV_REPLAY_MAP")) == "fixed"};
    const char* turnText = std::getenv("KV_REPLAY_TURN");
    const auto turn = static_cast<int16_t>(turnText != nullptr ? std::atoi(turnText) : 20);
    struct Run {
        std::vector<StepMark> steps;
        std::vector<std::vector<std::vector<uint8_t>>> turns; // the records on each turn's map
        std::vector<std::string> units;                       // every army unit on each turn's map
        std::vector<std::string> navy;                        // the navy on each turn's map
    };
    const auto units = [] {
        std::string text;
        for (int c = 0; c < kCountryCount; ++c) {
            const TCountry* country = Country(c);
            for (int32_t i = 1; country != nullptr && i <= country->Army().GetCount(); ++i) {
                const auto* unit = dynamic_cast<const TMilitaryUnit*>(country->Army().At(i));
                if (unit == nullptr) continue;
                text += "    country " + std::to_string(c) + " unit " + std::to_string(i) + " type " +
                        std::to_string(unit->Type()) + " value " + std::to_string(unit->Value()) + " at " +
                        std::to_string(unit->Location()) + " " + unit->Name() + "\n";
            }
        }
        return text;
    };
    // Plays a game on from its map, marking each step and taking the records on each map.
    const auto play = [&units](HeadlessGame& game, Run& run) {
        run.turns.push_back(RecordsOfRunningGame(game.h.folder.File("records.bin")));
        run.units.push_back(units());
        run.navy.push_back(NavyText());
        game.afterStep = [&] {
            run.steps.push_back({game.Turn(), gSimMgr->fPhaseRunning, GameRandomGenerator().State(), gNameRandomSeed});
        };
        while (!game.Ended()) {
            if (!game.PlayTurn() && !game.Ended()) break;
            run.turns.push_back(RecordsOfRunningGame(game.h.folder.File("records.bin")));
            run.units.push_back(units());
            run.navy.push_back(NavyText());
        }
        game.afterStep = nullptr;
    };
    std::vector<uint8_t> saved;
    Run unbroken, loaded;
    {
        HeadlessGame game(world);
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.PlayToEnd(turn));
        saved = game.Save("saved.kvn");
        play(game, unbroken);
    }
    {
        HeadlessGame game(world);
        ScrambleProgramRandom();
        ASSERT_TRUE(game.StartFromSave(saved));
        play(game, loaded);
    }
    std::printf("%s saved at turn %d: %zu steps after the save, %zu after the load\n", DescribeWorld(world).c_str(),
                turn, unbroken.steps.size(), loaded.steps.size());
    size_t first = 0;
    while (first < unbroken.steps.size() && first < loaded.steps.size() && unbroken.steps[first] == loaded.steps[first]) {
        ++first;
    }
    if (first == unbroken.steps.size() && first == loaded.steps.size()) {
        std::printf("every step's phase and generators agree\n");
    } else {
        std::printf("first step that differs, %zu:\n  unbroken %s\n  loaded   %s\n", first,
                    first < unbroken.steps.size() ? Text(unbroken.steps[first]).c_str() : "(ended)",
                    first < loaded.steps.size() ? Text(loaded.steps[first]).c_str() : "(ended)");
        for (size_t back = first >= 3 ? first - 3 : 0; back < first; ++back) {
            std::printf("  before: step %zu %s\n", back, Text(unbroken.steps[back]).c_str());
        }
    }
    for (size_t t = 0; t < unbroken.turns.size() && t < loaded.turns.size(); ++t) {
        const std::string differences = RecordDifferences(unbroken.turns[t], loaded.turns[t]);
        if (differences.empty()) continue;
        std::printf("the records on the map of turn %zu differ:\n%s", turn + t, differences.c_str());
        if (std::getenv("KV_REPLAY_UNITS") != nullptr) {
            for (size_t u = t > 0 ? t - 1 : 0; u <= t; ++u) {
                std::printf("  units on the map of turn %zu, unbroken:\n%s  loaded:\n%s", turn + u,
                            unbroken.units[u].c_str(), loaded.units[u].c_str());
            }
        }
        break;
    }
    // The navy as the records do not show it, on the first map where it differs.
    for (size_t t = 0; t < unbroken.navy.size() && t < loaded.navy.size(); ++t) {
        if (unbroken.navy[t] == loaded.navy[t]) continue;
        std::printf("the navy on the map of turn %zu differs:\n%s", turn + t,
                    FirstLinesThatDiffer(unbroken.navy[t], loaded.navy[t]).c_str());
        if (std::getenv("KV_REPLAY_NAVY") != nullptr) {
            std::printf("  the whole navy, unbroken:\n%s  loaded:\n%s", unbroken.navy[t].c_str(), loaded.navy[t].c_str());
        }
        break;
    }
}

} // namespace

} // namespace save_replay_test
