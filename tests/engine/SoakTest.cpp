// Whole all-computer games played to their end from fixed seeds, on generated worlds at war
// and the fixed map, with every invariant checked after every step: KV_SOAK_SEEDS=n plays n
// seeds of each map in place of the few of a normal run, from KV_SOAK_FIRST_SEED=s (default
// 101; with KV_SOAK_SEEDS=1, one game is replayed). Every seed is played whatever the others
// did, and each game that broke is named on a line of its own. One seed (a generated world
// at war from turn 8) gives the same saved game at turns 10, 20 and the last in two runs, in
// a fresh process and after a save at turn 20 and a load into a fresh game object. Every few
// turns a soak game is saved and played on to the next such turn, then the save is loaded
// over the running game: it must save again to the same bytes and play those turns again as
// it played them (KV_SOAK_ROUND_TRIP=n: every n turns, 0 never). A fault planted of each kind
// is found by the checks.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../support/FreshProcess.h"
#include "../support/HeadlessGame.h"
#include "../support/HeadlessReplay.h"
#include "../support/HeadlessSoak.h"
#include "support/paths/TestPaths.h"
#include "ai/AutoGreatPower.h"
#include "ai/ArmyMission.h"
#include "economy/City.h"
#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Population.h"
#include "economy/Tables.h"
#include "services/GameObjects.h"
#include "engine/SimMgr.h"
#include "host/AssetMgr.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Ocean.h"
#include "map/PoliticalMap.h"
#include "map/Unit.h"
#include "military/NavyMgr.h"
#include "military/Ship.h"
#include "military/TaskForce.h"

namespace soak_test {

namespace {

// The seeds of a normal run on each map: 101 and 102 on the fixed map, whose games have no
// war, and on generated worlds 125 and 186 (Oshalal, Lunmaral), at war from turns 9 and 19
// (the second with two wars, five land battles and three provinces taken), whose declarations, land battles and
// provinces taken a soak game must play again alike after its round trips. KV_SOAK_SEEDS and KV_SOAK_FIRST_SEED ask for a run of others.
constexpr uint32_t kFirstSeed = 101;
constexpr uint32_t kFixedMapSeeds[] = {101, 102};
constexpr uint32_t kWarSeeds[] = {125, 186};
// The turns between a soak game's save-load round trips.
constexpr int kRoundTripTurns = 5;

// "seed 7 (Avalon)", as the game's checks name a game.
std::string Describe(const HeadlessWorld& world) {
    return "seed " + std::to_string(world.seed) + " (" + (world.fixedMap ? "the fixed map" : WorldNameOf(world.seed)) + ")";
}

// A game played to its end with every invariant checked after every step. Empty when all
// went well, else one line: the seed, the map and what broke (a broken invariant names its
// turn and phase). A game that is to have a war and had none is named too.
std::string Soak(const HeadlessWorld& world, bool war) {
    HeadlessGame game(world);
    const std::string problem = PlaySoakGame(game, SoakRoundTripTurns(kRoundTripTurns));
    if (!problem.empty() && !game.Broken().empty()) return problem;
    if (!problem.empty()) return Describe(world) + ": " + problem;
    if (war && game.Chronicle().wars.empty()) return Describe(world) + ": no longer has a war";
    return {};
}

// Plays the seeds of a normal run on one map (which have a war each when `wars`), or the run
// of seeds asked for, and names every game that broke.
void SoakEverySeed(bool fixedMap, std::span<const uint32_t> normalSeeds, bool wars) {
    std::vector<uint32_t> seeds(normalSeeds.begin(), normalSeeds.end());
    const bool asked = std::getenv("KV_SOAK_SEEDS") != nullptr || std::getenv("KV_SOAK_FIRST_SEED") != nullptr;
    if (asked) {
        seeds.clear();
        const uint32_t first = SoakFirstSeed(kFirstSeed);
        for (int i = 0; i < SoakSeedCount(static_cast<int>(normalSeeds.size())); ++i) seeds.push_back(first + static_cast<uint32_t>(i));
    }
    std::vector<std::string> broken;
    for (const uint32_t seed : seeds) {
        std::string problem = Soak({seed, fixedMap}, wars && !asked);
        if (!problem.empty()) broken.push_back(std::move(problem));
    }
    std::string lines;
    for (const std::string& line : broken) lines += "\n  " + line;
    EXPECT_TRUE(broken.empty()) << broken.size() << " of " << seeds.size() << " games broke:" << lines;
}

TEST(Soak, GeneratedWorldsAtWarPlayToTheirEndKeepingEveryInvariant) { SoakEverySeed(false, kWarSeeds, true); }

TEST(Soak, TheFixedMapPlaysToItsEndKeepingEveryInvariant) { SoakEverySeed(true, kFixedMapSeeds, false); }

// A fixed-map game plays the political map of the data pack, as the source lays it out:
// every tile's first owner, land or sea, and every country's one province (a generated
// world of the same seed agrees with little of it).
TEST(SoakHarness, AFixedMapGamePlaysThePoliticalMapTileByTile) {
    std::vector<uint8_t> table;
    std::string error;
    ASSERT_TRUE(ReadPoliticalMapSourceFile(std::string(KV_SOURCE_DIR) + "/assets/data/political.map", table, error))
        << error;
    ASSERT_EQ(table.size(), static_cast<size_t>(kPoliticalMapSize));
    HeadlessGame game(HeadlessWorld{kFirstSeed, true});
    ASSERT_TRUE(game.Start()) << game.Broken();
    ASSERT_NE(gMapMgr, nullptr);
    const TMapMgr& map = *gMapMgr;
    EXPECT_EQ(map.fFixedMap, 1);
    ASSERT_EQ(map.fTiles.size(), table.size());
    std::vector<std::string> wrong;
    for (size_t tile = 0; tile < table.size(); ++tile) {
        const uint8_t code = table[tile];
        const TileRec& t = map.fTiles[tile];
        const bool land = code < kPoliticalMapCountries;
        if (t.fOriginalOwner != code || (t.fTerrain == kTerrainSea) == land ||
            (land && t.fProvince != PoliticalMapProvince(code))) {
            wrong.push_back("tile " + std::to_string(tile) + ": first owner " + std::to_string(t.fOriginalOwner) +
                            ", province " + std::to_string(t.fProvince) + "; the table: " + std::to_string(code));
        }
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " tiles differ from the table, the first: " << (wrong.empty() ? "" : wrong.front());
    for (int country = 0; country < kPoliticalMapCountries; ++country) {
        EXPECT_EQ(static_cast<int>(map.fProvinces[static_cast<size_t>(PoliticalMapProvince(country))].fOriginalOwner), country)
            << "the province of country " << country;
    }
}

// Without the table, a fixed-map game is refused at its start and says why; it never plays
// a generated world in its place.
TEST(SoakHarness, AFixedMapGameWithoutItsTableIsRefusedByName) {
    HeadlessGame game(HeadlessWorld{kFirstSeed, true});
    ASSERT_NE(gAssetMgr, nullptr);
    ASSERT_TRUE(gAssetMgr->OpenDataLibrary(KV_GAME_DIR, "kalvenor.kpk")) << gAssetMgr->LastError(); // no tables
    EXPECT_FALSE(game.Start());
    EXPECT_NE(game.Broken().find("the fixed map"), std::string::npos) << game.Broken();
    EXPECT_NE(game.Broken().find("political.map"), std::string::npos) << game.Broken();
}

// The great powers hold claims on every minor's resource tiles and develop them, so the
// minors' mines pay royalties and their sales pay shares: every market round's ledger is
// checked against the claims it earned (the computer players seldom buy such land). The
// game is on a generated world: the fixed map's land carries no resources.
TEST(SoakLedger, ClaimsOnTheMinorsPayTheirClaimantsAsTheLedgerSays) {
    HeadlessGame game(HeadlessWorld{kFirstSeed, false});
    game.CheckEveryPhase(true);
    ASSERT_TRUE(game.Start());
    int claims = 0;
    for (size_t tile = 0; tile < gMapMgr->fTiles.size(); ++tile) {
        TileRec& rec = gMapMgr->fTiles[tile];
        if (rec.fOwner < kFirstMinorId || rec.fOwner >= kCountryCount || rec.fSpecials[0] == kNoSpecial) continue;
        const auto claimant = static_cast<int>(tile % kGreatPowerCount);
        rec.fClaim = static_cast<uint8_t>(claimant);
        for (const int devClass : {TMapMgr::kMineClass, TMapMgr::kFarmClass}) {
            gMapMgr->SetDevelopmentLevel(static_cast<int>(tile), devClass, 2);
        }
        ++claims;
    }
    ASSERT_GT(claims, 0);
    int64_t paidBefore = 0;
    for (int g = 0; g < kGreatPowerCount; ++g) paidBefore += GreatPowerCountry(g)->LedgerIncome();
    ASSERT_TRUE(game.PlayToEnd(6)) << game.Broken();
    EXPECT_EQ(game.LedgerProblems(), std::vector<std::string>{});
    int64_t paid = 0;
    for (int g = 0; g < kGreatPowerCount; ++g) paid += GreatPowerCountry(g)->LedgerIncome();
    EXPECT_GT(paid, paidBefore) << "no claim paid anything: the ledger went unchecked";
}

// A power the computer plays that loses its capital becomes a colony and is dismantled
// there and then: its treasury goes to 0 and its city, with the warehouse, is freed. The
// land battles' phase, which moves no money otherwise, allows exactly that.
TEST(SoakLedger, APowerTheComputerPlaysIsDismantledWhenItBecomesAColony) {
    HeadlessGame game(HeadlessWorld{kFirstSeed, true});
    game.CheckEveryPhase(true);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.PlayTurn()) << game.Broken();
    constexpr int16_t kLoser = 3, kTaker = 4;
    TGreatPower* loser = GreatPowerCountry(kLoser);
    ASSERT_NE(loser->Cash(), 0);
    int32_t stock = 0;
    for (int16_t c = 0; c < kCommodityCount; ++c) stock += loser->GetStock(c);
    ASSERT_GT(stock, 0);
    bool taken = false;
    game.afterStep = [&] {
        // What the land battles do when the taker's army stands in the loser's capital.
        if (taken || gSimMgr->fPhaseRunning != kPhLandBattles) return;
        loser->ChangeOverlord(kTaker, kBecomeColony);
        taken = true;
    };
    ASSERT_TRUE(game.PlayToEnd(static_cast<int16_t>(game.Turn() + 2))) << game.Broken();
    ASSERT_TRUE(taken);
    EXPECT_EQ(loser->Overlord(), kColonyBase + kTaker);
    EXPECT_EQ(loser->City(), nullptr);
    EXPECT_EQ(game.LedgerProblems(), std::vector<std::string>{});
}

// A raider blockading a power's home port finds the shipments of its deals there; a deal
// with a minor goes back on the power's side alone (the minor paid nothing and is given
// nothing back), so the military phase moves the power's money with no counterpart.
TEST(SoakLedger, ARaidUndoesADealWithAMinorOnThePowersSideAlone) {
    HeadlessGame game(HeadlessWorld{kFirstSeed, true});
    game.CheckEveryPhase(true);
    ASSERT_TRUE(game.Start());
    int16_t shipper = -1;
    int32_t purchases = 0;
    int32_t undone = 0;
    game.afterStep = [&] {
        const int32_t phase = gSimMgr->fPhaseRunning;
        if (shipper >= 0 && phase == kPhAfterMilitary && undone == 0) {
            undone = GreatPowerCountry(shipper)->Purchases() - purchases;
        }
        if (shipper >= 0 || phase != kPhEverybodyDoCivilians || gNavyMgr == nullptr || gOcean == nullptr) return;
        // A power that bought from a minor this turn, and another that goes to war with it.
        for (int16_t g = 0; g < kGreatPowerCount && shipper < 0; ++g) {
            TGreatPower* power = GreatPowerCountry(g);
            if (power == nullptr || power->City() == nullptr || gOcean->HomePortZone(g) == nullptr) continue;
            for (int16_t c = 0; c < kTradedCommodityCount && shipper < 0; ++c) {
                int16_t kind = 0, units = 0, partner = 0, price = 0;
                for (int32_t n = 1; power->GetTradeNotice(c, n, kind, units, partner, price) && shipper < 0; ++n) {
                    if (kind == kTradeNoticeBought && units > 0 && IsMinorId(partner)) shipper = g;
                }
            }
        }
        if (shipper < 0) return;
        const auto raider = static_cast<int16_t>((shipper + 1) % kGreatPowerCount);
        DiplomacyMgr()->SetStatus(shipper, raider, kStatusWar, 0);
        TPortZone* port = gOcean->HomePortZone(shipper);
        TZone* outside = port->fNeighbourZones.empty() ? port : port->fNeighbourZones.front();
        auto* force = new TTaskForce(outside, raider);
        constexpr int16_t kFrigate = 3;
        for (int n = 0; n < 40; ++n) force->AddShip(*NewShip(kFrigate, outside, raider, nullptr));
        force->fAggression = 2;
        force->OrderBlockade(port);
        gNavyMgr->AddTaskForce(force);
        purchases = GreatPowerCountry(shipper)->Purchases();
    };
    for (int turn = 0; turn < 10 && undone == 0; ++turn) ASSERT_TRUE(game.PlayTurn()) << game.Broken();
    ASSERT_GE(shipper, 0) << "no power bought from a minor";
    EXPECT_GT(undone, 0) << "no purchase was undone";
    EXPECT_EQ(game.LedgerProblems(), std::vector<std::string>{});
}

// --- determinism ---------------------------------------------------------------------------

// The generated world of seed 80 (Alfenal): a war from turn 9 with land battles that take
// provinces, so that the fingerprints at turns 10, 20 and the end carry what wars do.
constexpr HeadlessWorld kHashedWorld{80u, false};

// The saved game's fingerprints at turns 10, 20 and the end; whether a war had begun by
// turn 10 goes to `warByTurnTen` when asked.
std::vector<uint64_t> HashesOfOneGame(bool* warByTurnTen = nullptr) {
    std::vector<uint64_t> hashes;
    HeadlessGame game(kHashedWorld);
    if (!game.Start()) return hashes;
    for (const int16_t turn : {int16_t{10}, int16_t{20}}) {
        if (!game.PlayToEnd(turn) || game.Turn() != turn) return hashes;
        hashes.push_back(game.SaveHash("turn.kvn"));
        if (warByTurnTen != nullptr && turn == 10) *warByTurnTen = !game.Chronicle().wars.empty();
    }
    if (!game.PlayToEnd() || !game.Ended()) return hashes;
    hashes.push_back(game.SaveHash("end.kvn"));
    return hashes;
}

// The fingerprints of the first game this process played, which the tests below compare
// their own games with: played once, by whichever test asks first.
const std::vector<uint64_t>& HashesPlayedHere() {
    static const std::vector<uint64_t> hashes = HashesOfOneGame();
    return hashes;
}

std::string Text(const std::vector<uint64_t>& hashes) {
    std::ostringstream text;
    for (const uint64_t h : hashes) text << std::hex << h << ' ';
    return text.str();
}

TEST(SoakDeterminism, OneSeedGivesTheSameGameTwiceInOneProcess) {
    const std::vector<uint64_t>& first = HashesPlayedHere();
    ASSERT_EQ(first.size(), 3U);
    bool war = false;
    EXPECT_EQ(HashesOfOneGame(&war), first);
    EXPECT_TRUE(war) << Describe(kHashedWorld) << " no longer has a war by turn 10";
}

TEST(SoakDeterminism, AFreshProcessGivesTheSameGame) {
    if (InFreshProcess()) {
        std::printf("hashes: %s\n", Text(HashesOfOneGame()).c_str());
        return;
    }
    const std::vector<uint64_t>& here = HashesPlayedHere();
    ASSERT_EQ(here.size(), 3U);
    const FreshProcessRun fresh = RunCurrentTestInFreshProcess();
    EXPECT_TRUE(fresh.exitedCleanly) << fresh.output;
    EXPECT_NE(fresh.output.find("hashes: " + Text(here) + "\n"), std::string::npos)
        << "this process: " << Text(here) << "\nthe fresh one:\n" << fresh.output;
}

// The saved game carries the game's random generator: a game saved at turn 20 and loaded
// into a fresh game object, with the program's generators left elsewhere (as a fresh
// process has them), saves again to the same bytes and ends as the unbroken game.
TEST(SoakDeterminism, AGameSavedAtTurnTwentyAndLoadedEndsAsTheUnbrokenOne) {
    const std::vector<uint64_t>& unbroken = HashesPlayedHere();
    ASSERT_EQ(unbroken.size(), 3U);
    std::vector<uint8_t> saved;
    {
        HeadlessGame game(kHashedWorld);
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.PlayToEnd(10));
        EXPECT_EQ(game.SaveHash("turn.kvn"), unbroken[0]);
        ASSERT_TRUE(game.PlayToEnd(20));
        saved = game.Save("turn.kvn");
    }
    HeadlessGame game(kHashedWorld);
    ScrambleProgramRandom();
    ASSERT_TRUE(game.StartFromSave(saved));
    ASSERT_EQ(game.Turn(), 20);
    EXPECT_EQ(game.Save("again.kvn"), saved);
    EXPECT_EQ(game.SaveHash("turn.kvn"), unbroken[1]);
    ASSERT_TRUE(game.PlayToEnd()) << "stopped in phase " << game.lastStuck;
    ASSERT_TRUE(game.Ended());
    EXPECT_EQ(game.SaveHash("end.kvn"), unbroken[2]);
}

// A tool, not a check: prints the saved game's fingerprint at every turn of one whole game,
// one line a turn ("seed 101 generated turn 3 hash ..."), so two builds can be compared.
// KV_HASH_SEED names the seed (default 101), KV_HASH_FIXED_MAP=1 plays the fixed map.
TEST(SoakDeterminism, DISABLED_PrintEveryTurnsHash) {
    const char* seedText = std::getenv("KV_HASH_SEED");
    const char* fixedText = std::getenv("KV_HASH_FIXED_MAP");
    const HeadlessWorld world{seedText != nullptr ? static_cast<uint32_t>(std::strtoul(seedText, nullptr, 10)) : kFirstSeed,
                              fixedText != nullptr && std::string(fixedText) == "1"};
    const std::string label = "seed " + std::to_string(world.seed) + (world.fixedMap ? " fixed" : " generated");
    HeadlessGame game(world);
    ASSERT_TRUE(game.Start());
    const auto print = [&] {
        std::printf("%s turn %d hash %016llx\n", label.c_str(), game.Turn(),
                    static_cast<unsigned long long>(game.SaveHash("turn.kvn")));
    };
    print();
    while (!game.Ended()) {
        if (!game.PlayTurn() && !game.Ended()) break;
        print();
    }
    std::printf("%s ended %d turn %d phase %d\n", label.c_str(), game.Ended() ? 1 : 0, game.EndTurn(), game.EndPhase());
}

// --- planted faults ------------------------------------------------------------------------

TMilitaryUnit* FirstUnitOf(int16_t country) {
    auto* owner = dynamic_cast<TCountry*>(CountryObject(country));
    for (int32_t i = 1; owner != nullptr && i <= owner->Army().GetCount(); ++i) {
        if (auto* unit = dynamic_cast<TMilitaryUnit*>(owner->Army().At(i))) return unit;
    }
    return nullptr;
}

// What mends a planted fault before the game is freed.
using Mend = std::function<void()>;

struct PlantedFault {
    const char* invariant; // the name the checker reports
    // Breaks the game once and says how to mend it; false when the game holds nothing to
    // break yet.
    bool (*plant)(HeadlessGame& game, Mend& mend);
    const char* says = ""; // what the problem's line tells, when it matters which check found it
};

void PrintTo(const PlantedFault& fault, std::ostream* os) { *os << fault.invariant; }

const PlantedFault kPlantedFaults[] = {
    {"money", [](HeadlessGame&, Mend& mend) { // cash run to the end of its record
         TGreatPower* power = GreatPowerCountry(1);
         mend = [power, cash = power->Cash()] { power->SetCash(cash); };
         power->SetCash(INT32_MAX);
         return true;
     }},
    {"money", [](HeadlessGame&, Mend& mend) { // a stock below 0
         TGreatPower* power = GreatPowerCountry(2);
         mend = [power, stock = power->GetStock(0)] { power->SetStock(0, stock); };
         power->SetStock(0, -3);
         return true;
     }},
    {"units", [](HeadlessGame&, Mend& mend) { // a unit also in another country's army
         TMilitaryUnit* unit = FirstUnitOf(0);
         if (unit == nullptr) return false;
         TList& army = GreatPowerCountry(3)->Army();
         army.AddTail(unit);
         mend = [&army] { army.RemoveTail(); };
         return true;
     }},
    {"ships", [](HeadlessGame&, Mend& mend) { // a ship of a country that is no great power
         TShip* ship = nullptr;
         for (int16_t c = 1; c < 14 && ship == nullptr && gOcean != nullptr; ++c) {
             if (IsWarshipClass(c)) ship = NewShip(c, gOcean->GetZoneAt(0), 0, nullptr);
         }
         if (ship == nullptr) return false;
         mend = [ship] {
             ship->fOwner = 0;
             ship->Free();
         };
         ship->fOwner = kFirstMinorId;
         return true;
     }},
    {"missions", [](HeadlessGame&, Mend& mend) { // a unit serving a mission that does not list it
         // Power 0's own missions first; a power whose one army mission holds its whole army
         // has none that leaves the unit out, and another power's mission serves as well.
         TMilitaryUnit* unit = FirstUnitOf(0);
         for (int16_t g = 0; unit != nullptr && g < kGreatPowerCount; ++g) {
             auto* power = dynamic_cast<TAutoGreatPower*>(GreatPowerCountry(g));
             for (int32_t i = 1; power != nullptr && i <= power->Missions().GetCount(); ++i) {
                 auto* mission = dynamic_cast<TArmyMission*>(static_cast<TMission*>(power->Missions().At(i)));
                 if (mission == nullptr || mission->HoldsUnit(unit)) continue;
                 mend = [unit, served = unit->fMission] { unit->fMission = served; };
                 unit->fMission = mission;
                 return true;
             }
         }
         return false;
     }},
    {"provinces", [](HeadlessGame&, Mend& mend) { // a province given away on the map only
         const auto province = static_cast<size_t>(GreatPowerCountry(4)->Provinces().Values().front());
         ProvinceRec& record = gMapMgr->fProvinces[province];
         mend = [&record, owner = record.fOwner] { record.fOwner = owner; };
         record.fOwner = 5;
         return true;
     }},
    {"caps", [](HeadlessGame& game, Mend&) {
         game.caps.missionsPerPower = 0;
         return true;
     }},
    {"workers", [](HeadlessGame&, Mend& mend) { // the exact worker count strayed from the whole one
         TPopulationMgr* workers = GreatPowerCountry(5)->City()->Population();
         mend = [workers, exact = workers->fWorkersExact] { workers->fWorkersExact = exact; };
         workers->fWorkersExact -= 1.0f;
         return true;
     },
     "power 5 counts "},
    {"ledger", [](HeadlessGame&, Mend&) { // money made in a phase that moves none
         if (gSimMgr->fPhaseRunning != kPhNewspaper) return false;
         GreatPowerCountry(6)->AddCash(100);
         return true;
     }},
    {"ledger", [](HeadlessGame&, Mend&) { // a grant that pays its receiver less than it took
         if (gSimMgr->fPhaseRunning != kPhEverybodyDoDiplomacy) return false;
         Country(kFirstMinorId)->AddCash(-1);
         return true;
     },
     // The step may open consulates too: the sum lost is theirs and the 1 together.
     "grants and fees lost "},
    {"ledger", [](HeadlessGame&, Mend& mend) { // a grant committed that was never made
         if (gSimMgr->fPhaseRunning != kPhEverybodyDoDiplomacy) return false;
         TGreatPower* power = GreatPowerCountry(2);
         int32_t& committed = CommittedGrantsOf(*power);
         mend = [&committed, was = committed] { committed = was; };
         committed += 300;
         return true;
     },
     "power 2 has "},
    {"ledger", [](HeadlessGame&, Mend&) { // a ledger entry off by one
         if (gSimMgr->fPhaseRunning != kPhEverybodyDoTrade) return false;
         LedgerEntryOf(*GreatPowerCountry(3), kFirstMinorId, kCotton) += 1;
         return true;
     },
     "power 3's ledger holds "},
    {"ledger", [](HeadlessGame&, Mend&) { // goods booked as traded that no deal moved
         if (gSimMgr->fPhaseRunning != kPhEverybodyDoTrade) return false;
         GreatPowerCountry(4)->AddTradedAmount(kCoal, 1);
         return true;
     },
     "power 4 traded "},
    {"ledger", [](HeadlessGame&, Mend&) { // a minor paid in cash for what it sold
         if (gSimMgr->fPhaseRunning != kPhEverybodyDoTrade) return false;
         Country(kFirstMinorId + 1)->AddCash(50);
         return true;
     },
     "minor 8's cash changed in the market"},
    {"ledger", [](HeadlessGame&, Mend&) { // a deal undone by a raid that pays back one side only
         if (gSimMgr->fPhaseRunning != kPhEverybodyDoMilitary) return false;
         GreatPowerCountry(5)->AddCash(20);
         return true;
     },
     "the military made 20 of money"},
    {"ledger", [](HeadlessGame&, Mend&) { // a minor paid back for a deal it paid nothing for
         if (gSimMgr->fPhaseRunning != kPhEverybodyDoMilitary) return false;
         Country(kFirstMinorId + 2)->AddCash(30);
         return true;
     },
     "minor 9's cash changed in the military"},
    {"ledger", [](HeadlessGame&, Mend&) { // a sale undone twice
         if (gSimMgr->fPhaseRunning != kPhEverybodyDoMilitary) return false;
         TGreatPower* power = GreatPowerCountry(2);
         const int32_t twice = 2 * power->Sales() + 10;
         power->AddCash(-twice);
         power->UndoSale(twice);
         return true;
     },
     "power 2 gave back more than it sold"},
    {"ledger", [](HeadlessGame&, Mend&) { // a power the computer plays keeps its treasury as a colony
         if (gSimMgr->fPhaseRunning != kPhLandBattles) return false;
         TGreatPower* power = GreatPowerCountry(3);
         const int32_t cash = power->Cash();
         power->ChangeOverlord(4, kBecomeColony);
         power->SetCash(cash != 0 ? cash : 1);
         return true;
     },
     "money changed: country 3's cash went from 0 to "},
};

class SoakPlantedFault : public ::testing::TestWithParam<PlantedFault> {};

TEST_P(SoakPlantedFault, IsFoundAndNamedWithSeedTurnPhaseAndInvariant) {
    HeadlessGame game(HeadlessWorld{kFirstSeed, true});
    game.CheckEveryPhase(true);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.PlayTurn()) << game.Broken();
    ASSERT_EQ(game.Broken(), "");
    bool planted = false;
    Mend mend;
    std::string where;
    game.afterStep = [&] {
        if (!planted && GetParam().plant(game, mend)) {
            planted = true;
            where = "seed " + std::to_string(kFirstSeed) + " (the fixed map) turn " + std::to_string(game.Turn()) +
                    " phase " + std::to_string(gSimMgr->fPhaseRunning) + ": " + GetParam().invariant + ": ";
        }
    };
    EXPECT_FALSE(game.PlayToEnd());
    if (mend) mend();
    ASSERT_TRUE(planted);
    EXPECT_EQ(game.Broken().substr(0, where.size()), where) << game.Broken();
    EXPECT_NE(game.Broken().find(GetParam().says, where.size()), std::string::npos) << game.Broken();
}

INSTANTIATE_TEST_SUITE_P(Kinds, SoakPlantedFault, ::testing::ValuesIn(kPlantedFaults));

} // namespace

} // namespace soak_test
