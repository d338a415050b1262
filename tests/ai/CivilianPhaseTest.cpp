// The city interior minister's civilian phase on a strip of land east of a computer power's
// capital (NationsGame's landed game, cleared of every tile outside its provinces): the distance floods, raw demand, railheads, the
// engineer's railway, the improvers and the prospectors and developers sent abroad.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../economy/NationsGame.h"
#include "../framework/FrameworkTestSupport.h"
#include "ai/AutoGreatPower.h"
#include "ai/CityInteriorMinister.h"
#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "services/GameObjects.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Town.h"
#include "map/Unit.h"

namespace civilian_phase_test {

namespace {

constexpr int16_t kPower = 3;
// The power holds an embassy with this country in the tests abroad. Land that Land() gives it gets
// province 207, so it never mixes with the power's own 203.
constexpr int16_t kMinor = 7;
constexpr int kStripRow = 15;
// The landed game puts the power's capital at row 15, column 28.
constexpr int16_t kCapital = kStripRow * HexGrid::kColumns + 28;
constexpr int kStripEnd = 45;

// Map tiles are numbered row by row, so a smaller number means a higher row, or the same row
// further left. Nothing checks the range: a column past the last one lands in the next row.
int16_t At(int row, int column) { return static_cast<int16_t>(row * HexGrid::kColumns + column); }
// A tile of the strip: the capital is column 28, its rail distance 1, column 28 + k at k + 1.
int16_t Strip(int column) { return At(kStripRow, column); }

// Gives the live record in the game's map, so a write through it is seen at once by the minister.
// Loops that change tiles therefore put them back before the next case.
TileRec& Tile(int tile) { return gMapMgr->fTiles[static_cast<size_t>(tile)]; }

// Shared ground for the tests below: a map reduced to the landed provinces plus a strip one tile
// high, so that railway distances can be counted by hand. Each test adds its own specials, sea and
// units to it.
class CivilianPhase : public NationsGame {
protected:
    void SetUp() override {
        BuildLandedGame();
        // A new technology manager keeps the power's starting technologies from opening terrain to
        // the railway behind a test's back.
        ReplaceGameManager(GameManagerKind::kTech, new TTechMgr());
        power = dynamic_cast<TAutoGreatPower*>(GreatPowerCountry(kPower));
        ASSERT_NE(power, nullptr);
        minister = power->InteriorMinister();
        ASSERT_NE(minister, nullptr);
        ASSERT_EQ(power->CapitalTile(), kCapital);
        // Only the provinces of the landed game stay: no scattered owners, no sea.
        for (TileRec& rec : gMapMgr->fTiles) {
            // Land that belongs to a province stays as it is. The sweep must come before the strip
            // is laid; it resets owner and terrain only, not specials or rail links.
            if (rec.fProvince >= 0) continue;
            rec.fOwner = kOwnerNone;
            rec.fTerrain = kTerrainNotSet;
        }
        for (int column = 29; column <= kStripEnd; ++column) Land(Strip(column), kTerrainOpen);
        // With the capital's own specials gone, the potential a test reads comes from the specials
        // it placed itself.
        std::fill(std::begin(Tile(kCapital).fSpecials), std::end(Tile(kCapital).fSpecials), kNoSpecial);
        // Plenty of money, so that engineers and land purchases are not held up by the treasury.
        // The budget test sets its own cash for each case.
        power->SetCash(1000000);
    }

    // The flag is global. The railhead test leaves it on, and a test that stops early would too,
    // so it is cleared here for the next one.
    void TearDown() override { gAILogEnabled = false; }

    // Changes owner, terrain and province and leaves the rest of the record alone. The province
    // number is 200 plus the owner: 203 for the power, which the railhead scores use to look up
    // the province's capital tile.
    static void Land(int16_t tile, uint8_t terrain, int16_t owner = kPower) {
        TileRec& rec = Tile(tile);
        rec.fOwner = static_cast<uint8_t>(owner);
        rec.fTerrain = terrain;
        rec.fProvince = static_cast<int16_t>(200 + owner);
    }

    // Collected in ascending tile order, which decides ties between equally good sites. The list
    // is a snapshot: build it again after land changes hands. It holds the power's land outside
    // the strip as well.
    static TTileList Owned() {
        TTileList tiles;
        for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
            if (Tile(tile).fOwner == kPower) tiles.push_back(static_cast<int16_t>(tile));
        }
        return tiles;
    }

    // Init alone makes the unit known to the game: the minister is never handed these units, yet
    // finds them. Where a later case needs a fresh unit, the test calls Free() on the old one.
    static TCivUnit* Civilian(int16_t kind, int16_t tile = kCapital) {
        auto* unit = new TCivUnit();
        unit->Init(kind, tile, kPower);
        return unit;
    }

    // Two turns make a year: turn 3 is year 2, season 0, and turn 4 is year 2, season 3. The
    // assertion checks this sum against the simulation manager's own.
    void SetTurn(int16_t turn) {
        h.Sim().fYear = static_cast<int16_t>((turn + 1) / 2);
        h.Sim().fSeason = turn % 2 != 0 ? int16_t{0} : int16_t{3};
        ASSERT_EQ(h.Sim().TurnNumber(), turn);
    }

    // Writes the power's limit straight into the technology record, which is handed out as const,
    // so a test can allow development without applying the technologies that would raise it.
    static void SetDevLimit(int16_t commodity, int16_t limit) {
        auto& record = const_cast<TechRecord&>(TechMgr()->Record());
        record.fDevLimit[kPower][static_cast<size_t>(commodity)] = limit;
    }

    // A link is stored on both of its tiles, so both must carry it: a in the direction of b, and b
    // in the opposite one. The two tiles have to be neighbours.
    static bool RailBetween(int16_t a, int16_t b) {
        const int d = HexAdjacentDirectionClass(a, b);
        return (Tile(a).fRailLinks & HexDirectionBit(d)) != 0 &&
               (Tile(b).fRailLinks & HexDirectionBit(HexOpposite(d))) != 0;
    }

    TAutoGreatPower* power = nullptr;
    TCityInteriorMinister* minister = nullptr;
};

// --- the distance floods ------------------------------------------------------------------------

TEST_F(CivilianPhase, RailFloodCrossesOnlyTheTerrainItsTechnologyOpens) {
    struct Case {
        const char* what;
        uint8_t terrain;
        int16_t tech; // -1: no technology opens it
    };
    const std::vector<Case> cases = {
        {"hills", kTerrainHills, 11},
        {"mountains", kTerrainMountains, 19},
        {"swamp", kTerrainSwamp, 5},
        {"sea", kTerrainSea, -1},
    };
    for (const Case& c : cases) {
        // Technologies stay with the manager once applied, so each case starts with a new one;
        // otherwise an earlier case could have opened this terrain already.
        ReplaceGameManager(GameManagerKind::kTech, new TTechMgr());
        // The strip is one tile high, so a barrier at column 32 cuts off everything east of it. In
        // the map 0 means not reached: column 31 still gets 4, while columns 32 and 36 get 0.
        Tile(Strip(32)).fTerrain = c.terrain;
        const TDistanceMap before = minister->RailDistanceMap(Owned());
        EXPECT_EQ(before[kCapital], 1) << c.what;
        EXPECT_EQ(before[Strip(31)], 4) << c.what;
        EXPECT_EQ(before[Strip(32)], 0) << c.what;
        EXPECT_EQ(before[Strip(36)], 0) << c.what;
        // The power's other province has no railway toward it.
        EXPECT_EQ(before[At(30, 0)], 0) << c.what;

        // Hills, mountains and swamp get just their own technology. The sea gets all three, to
        // show that none of them opens it.
        for (const int16_t tech : {int16_t{5}, int16_t{11}, int16_t{19}}) {
            if (c.tech < 0 || tech == c.tech) TechMgr()->ApplyTech(tech, kPower);
        }
        const TDistanceMap after = minister->RailDistanceMap(Owned());
        // Counting on from the capital's 1, column 32 is 4 steps away and gets 5, and column 36
        // gets 9.
        EXPECT_EQ(after[Strip(32)], c.tech < 0 ? 0 : 5) << c.what;
        EXPECT_EQ(after[Strip(36)], c.tech < 0 ? 0 : 9) << c.what;
        Tile(Strip(32)).fTerrain = kTerrainOpen;
    }
}

TEST_F(CivilianPhase, DistanceFloodStopsAtTheLastByteValue) {
    // A snake of some 320 tiles over rows 20, 22 and 24 (column 107 left out, so no row is a
    // ring), joined at column 105 and at column 0, seeded from the sea above its start.
    for (int column = 0; column < 107; ++column) {
        // Rows 21 and 23 stay empty but for the joints, so the flood has no short cut. It runs
        // east along row 20, west along row 22 and east again along row 24.
        for (const int row : {20, 22, 24}) Land(At(row, column), kTerrainOpen);
    }
    Land(At(21, 105), kTerrainOpen);
    Land(At(23, 0), kTerrainOpen);
    Tile(At(19, 0)).fTerrain = kTerrainSea;
    Tile(At(19, 0)).fOwner = kFirstSeaZoneOwner;

    const TDistanceMap port = minister->PortDistanceMap(Owned());
    EXPECT_EQ(port[At(20, 0)], 1);
    // The first two rows use up a little over 210 steps, so 255 is reached some forty columns into
    // row 24. The flood must stop there: a value that wrapped round to a small one would look like
    // a tile near the sea.
    EXPECT_EQ(*std::max_element(port.begin(), port.end()), 255);
    EXPECT_EQ(port[At(24, 106)], 0) << "more than 255 steps away";
    // Every value reached leads back down to a seed, one step at a time.
    for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
        if (port[static_cast<size_t>(tile)] == 0) continue;
        int16_t end = -1;
        int16_t before = -1;
        // The trace goes from each tile to a neighbour one lower and leaves its last tile in end.
        // A gap or a wrapped value would break the descent or end it somewhere other than a 1.
        ASSERT_TRUE(TCityInteriorMinister::TracePathDown(static_cast<int16_t>(tile), port, end, before)) << tile;
        EXPECT_EQ(port[static_cast<size_t>(end)], 1) << tile;
    }
}

// --- raw demand ---------------------------------------------------------------------------------

TEST_F(CivilianPhase, ShortagesBecomeRailheadOrDevelopmentDemand) {
    // Iron inside the capital's service area leaves room for 4 more; iron outside it lies
    // near the railway (column 33) or beyond its reach (column 43).
    Tile(Strip(29)).fSpecials[0] = kIron;
    struct Case {
        const char* what;
        int16_t shortage;
        int16_t outsideColumn;
        int16_t railhead, development;
    };
    // With a potential of 4, a shortage of 10 leaves 6 for a new railhead, while a shortage of 6
    // exceeds it by 2 and is let pass. When no iron outside is reachable, the whole 10 becomes
    // development demand.
    const std::vector<Case> cases = {
        {"more than the potential, reachable", 10, 33, 6, 0},
        {"within 2 of the potential", 6, 33, 0, 0},
        {"more than the potential, out of reach", 10, 43, 0, 10},
    };
    for (const Case& c : cases) {
        Tile(Strip(c.outsideColumn)).fSpecials[0] = kIron;
        // Railhead demand is kept in the minister between cases, so it starts from 0 here.
        // Development demand and the shortage count are not reset, and the one case that raises
        // them stands last.
        minister->SetRailheadDemand(kIron, 0);
        minister->SetRailheadDemand(kGold, 0);
        minister->SetWanted(kIron, c.shortage);
        const TTileList tiles = Owned();
        minister->AssessRawDemand(tiles, minister->RailDistanceMap(tiles));
        EXPECT_EQ(minister->Potential(kIron), 4) << c.what;
        EXPECT_EQ(minister->RailheadDemand(kIron), c.railhead) << c.what;
        EXPECT_EQ(minister->DevelopmentDemand(kIron), c.development) << c.what;
        EXPECT_EQ(minister->ShortageCount(kIron), c.development != 0 ? 1 : 0) << c.what;
        EXPECT_EQ(minister->Wanted(kIron), 0) << c.what;
        // No gold was wanted and its demand was set to 0 above, so these 2 come from the
        // assessment itself.
        EXPECT_EQ(minister->RailheadDemand(kGold), 2) << c.what;
        // Iron left on column 33 would still be within the railway's reach and would turn the last
        // case into railhead demand.
        Tile(Strip(c.outsideColumn)).fSpecials[0] = kNoSpecial;
    }
}

// --- railheads ----------------------------------------------------------------------------------

TEST_F(CivilianPhase, RailheadScoresAreSummedWithoutWrapping) {
    // Coal on columns 33 and 34: a town on either gathers 2 x 2 of it once mined.
    Tile(Strip(33)).fSpecials[0] = kCoal;
    Tile(Strip(34)).fSpecials[0] = kCoal;
    minister->SetRailheadDemand(kCoal, 10000);
    // Column 32 reaches only the coal on 33: 2 x 10000. Column 33 reaches both tiles: 4 x 10000 =
    // 40000, which is more than a signed 16-bit number holds.
    EXPECT_EQ(minister->ScoreRailheadSite(Strip(32)), 20000);
    EXPECT_EQ(minister->ScoreRailheadSite(Strip(33)), 40000);

    const TTileList tiles = Owned();
    // Column 34 gathers the same coal and ties with 33, so the order of the tile list decides. The
    // port map is all zeros, which leaves only the railway to reach a site.
    minister->StartRailhead(kCoal, tiles, minister->RailDistanceMap(tiles), TDistanceMap(HexGrid::kTiles, 0));
    EXPECT_EQ(minister->RailTarget(), Strip(33)) << "the first of the best";

    // A town that would hold its province's capital counts half as much again.
    gMapMgr->fProvinces[200 + kPower].fCapitalTile = Strip(34);
    // 40000 and half of it again. Column 34, the capital tile set above, is next to column 33.
    EXPECT_EQ(minister->ScoreRailheadSite(Strip(33)), 60000);
}

TEST_F(CivilianPhase, NoRailheadSiteScoringZeroOrMoreIsPassedOverWithoutAFailure) {
    // A saved game may carry a negative demand: every site near the coal scores below 0.
    RecordedBoxes boxes;
    Tile(Strip(33)).fSpecials[0] = kCoal;
    Tile(Strip(33)).fSpecials[1] = kIron;
    minister->SetRailheadDemand(kCoal, 5);
    minister->SetRailheadDemand(kIron, -1000);
    // Makes sure of the premise: the iron's negative demand outweighs the coal's 5, so the
    // minister has a commodity to serve but no site worth taking.
    ASSERT_LT(minister->ScoreRailheadSite(Strip(33)), 0);

    // The message goes to the standard error stream, so logging is switched on and the stream
    // captured before the phase runs.
    gAILogEnabled = true;
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(minister->DoCivilians());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(minister->RailTarget(), -1);
    EXPECT_EQ(minister->RailheadDemand(kCoal), 0) << "the loop moves on to the next commodity";
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_NE(log.find("railhead"), std::string::npos) << log;
}

// --- the engineer -------------------------------------------------------------------------------

TEST_F(CivilianPhase, ARailTargetThatChangedHandsIsDropped) {
    TCivUnit* engineer = Civilian(kEngineerKind);
    minister->SetRailTarget(Strip(34));
    minister->DoCivilians();
    EXPECT_EQ(minister->RailTarget(), Strip(34)) << "still the power's: the engineer works toward it";
    EXPECT_NE(engineer->Location(), kCapital);

    // The first phase moved the engineer. Back at the capital and free for orders, it could set
    // out again, so its staying put shows that the lost target was dropped.
    engineer->MoveTo(kCapital);
    engineer->SetOrder(kCivAwaitingOrders, -1);
    Tile(Strip(34)).fOwner = 4;
    minister->DoCivilians();
    EXPECT_EQ(minister->RailTarget(), -1);
    EXPECT_EQ(engineer->Location(), kCapital);
    EXPECT_EQ(engineer->Order(), kCivAwaitingOrders);
}

TEST_F(CivilianPhase, WithoutAnEngineerTheMinisterAsksForOne) {
    minister->SetRailTarget(Strip(34));
    minister->DoCivilians();
    EXPECT_EQ(minister->CivilianRequest(), kEngineerKind);
    // The target is kept while the request is open, so the engineer has somewhere to go when it
    // comes.
    EXPECT_EQ(minister->RailTarget(), Strip(34));
}

TEST_F(CivilianPhase, ADeadEndTraceDropsTheTargetWithoutAFailure) {
    RecordedBoxes boxes;
    struct Case {
        const char* what;
        uint8_t rail, port; // the target's values, with no neighbour one lower
    };
    const std::vector<Case> cases = {{"rail map", 5, 0}, {"port map", 0, 5}};
    for (const Case& c : cases) {
        TCivUnit* engineer = Civilian(kEngineerKind);
        TDistanceMap rail(HexGrid::kTiles, 0);
        TDistanceMap port(HexGrid::kTiles, 0);
        // The target holds 5 and all its neighbours 0, so the trace finds no 4 to step to. With a
        // rail value of 0, the second case has to go by the port map.
        rail[static_cast<size_t>(Strip(40))] = c.rail;
        port[static_cast<size_t>(Strip(40))] = c.port;
        minister->SetRailTarget(Strip(40));
        const int32_t cash = power->Cash();

        gAILogEnabled = true;
        testing::internal::CaptureStderr();
        EXPECT_NO_THROW(minister->ExtendRailToward(*engineer, rail, port)) << c.what;
        const std::string log = testing::internal::GetCapturedStderr();
        gAILogEnabled = false;

        EXPECT_EQ(minister->RailTarget(), -1) << c.what;
        EXPECT_EQ(engineer->Location(), kCapital) << c.what;
        // Giving up must leave the engineer where it was, free for other work, and cost nothing.
        EXPECT_EQ(engineer->Order(), kCivAwaitingOrders) << c.what;
        EXPECT_EQ(power->Cash(), cash) << c.what;
        EXPECT_NE(log.find("given up"), std::string::npos) << c.what << ": " << log;
        engineer->Free();
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(CivilianPhase, EngineersLayTheRailwayToAnUnconnectedTown) {
    gMapMgr->BuildDepot(Strip(33), kPower);
    TTown* town = gMapMgr->FindTown(Strip(33));
    ASSERT_NE(town, nullptr);
    TCivUnit* engineer = Civilian(kEngineerKind);

    // The depot at column 33 has no railway, and that alone makes it the target. The engineer lays
    // the link to column 29, moves onto that tile and keeps the tile it came from as its target.
    minister->DoCivilians();
    EXPECT_EQ(minister->RailTarget(), Strip(33));
    EXPECT_TRUE(RailBetween(kCapital, Strip(29)));
    EXPECT_EQ(engineer->Location(), Strip(29));
    EXPECT_EQ(engineer->Target(), kCapital);

    // Five links join columns 28 to 33 and the first phase laid one of them. The limit of 8 phases
    // makes a stuck engineer fail the test instead of looping for ever.
    for (int phase = 0; phase < 8 && minister->RailTarget() >= 0; ++phase) minister->DoCivilians();
    EXPECT_EQ(minister->RailTarget(), -1);
    EXPECT_TRUE(town->IsConnected());
    for (int column = 28; column < 33; ++column) EXPECT_TRUE(RailBetween(Strip(column), Strip(column + 1))) << column;
}

TEST_F(CivilianPhase, TargetsBeyondTheRailwayAreReachedByPort) {
    struct Case {
        const char* what;
        int16_t target;
        int16_t sea;                 // a sea tile of zone 23 beside the coast
        int16_t portAt;              // where the engineer goes and the port is built
        int16_t targetAfter;
    };
    // Column 43 lies beyond the railway's reach; the sea above columns 39 and 40 makes a
    // free coast 3 steps from it. Column 37, far along the railway, has sea access of its own.
    const std::vector<Case> cases = {
        {"a port on the nearest free coast first", Strip(43), At(14, 40), Strip(40), Strip(43)},
        {"a coastal target gets its own port", Strip(37), At(14, 38), Strip(37), -1},
    };
    // In the first case the port values fall from 4 at column 43 to 1 at column 40, where the
    // trace ends and the port is built. In the second, column 37 touches the sea itself, so it
    // gets the port although the railway could reach it.
    for (const Case& c : cases) {
        Tile(c.sea).fTerrain = kTerrainSea;
        Tile(c.sea).fOwner = kFirstSeaZoneOwner;
        Tile(c.target).fSpecials[0] = kCoal;
        minister->SetRailheadDemand(kCoal, 7);
        TCivUnit* engineer = Civilian(kEngineerKind);
        // The sea moves between cases, so both distance maps are made again after it is in place.
        const TTileList tiles = Owned();
        const TDistanceMap rail = minister->RailDistanceMap(tiles);
        const TDistanceMap port = minister->PortDistanceMap(tiles);
        minister->SetRailTarget(c.target);
        minister->ExtendRailToward(*engineer, rail, port);

        EXPECT_EQ(engineer->Location(), c.portAt) << c.what;
        EXPECT_EQ(engineer->Order(), kCivMoved) << c.what;
        const TTown* town = gMapMgr->FindTown(c.portAt);
        ASSERT_NE(town, nullptr) << c.what;
        EXPECT_TRUE(town->HasPort()) << c.what;
        EXPECT_EQ(minister->RailTarget(), c.targetAfter) << c.what;
        // Only the town on the target itself meets the demand for its specials.
        EXPECT_EQ(minister->RailheadDemand(kCoal), c.targetAfter < 0 ? 0 : 7) << c.what;
        engineer->Free();
        // The sea must go, or it would offer the second case another coast. The port built at
        // column 40 stays on the map.
        Tile(c.sea).fTerrain = kTerrainNotSet;
        Tile(c.sea).fOwner = kOwnerNone;
        Tile(c.target).fSpecials[0] = kNoSpecial;
    }
}

// --- the improvers ------------------------------------------------------------------------------

TEST_F(CivilianPhase, ImproversWorkTheSpecialsOfTheirKind) {
    // One limit of 3 for every commodity, so that only the mine already at level 3 is held back by
    // it.
    for (int16_t c = 0; c < kCommodityCount; ++c) SetDevLimit(c, 3);
    // A tile of the minor on which the power holds the development right.
    const int16_t claimed = At(40, 20);
    Land(claimed, kTerrainOpen, kMinor);
    Tile(claimed).fClaim = kPower;
    const int16_t home = Strip(29); // in the capital's service area

    struct Case {
        const char* what;
        uint8_t special;
        bool onClaim;
        int mineLevel;
        int16_t kind; // the one civilian that goes, -1 none
    };
    const std::vector<Case> cases = {
        {"cotton", kCotton, false, 0, kFarmerKind},       {"wool", kWool, false, 0, kRancherKind},
        {"timber", kTimber, false, 0, kForesterKind},     {"coal", kCoal, false, 0, kMinerKind},
        {"iron", kIron, false, 0, kMinerKind},            {"horses", kHorses, false, 0, -1},
        {"oil", kOil, false, 0, kDrillerKind},            {"grain", kGrain, false, 0, kFarmerKind},
        {"produce", kProduce, false, 0, kFarmerKind},     {"fish", kFish, false, 0, -1},
        {"livestock", kLivestock, false, 0, kRancherKind}, {"gems", kGems, false, 0, kMinerKind},
        {"gold", kGold, false, 0, kMinerKind},            {"fabric", kFabric, false, 0, -1},
        {"mine at its limit", kCoal, false, 3, -1},
        {"cotton on claimed land", kCotton, true, 0, kFarmerKind},
        {"grain on claimed land", kGrain, true, 0, -1},
    };
    std::vector<TCivUnit*> civilians;
    // Prospectors and developers are in the list too. They are no improvers, and the checks below
    // expect them to stay at the capital in every case.
    for (int16_t kind = 0; kind < kCivilianKindCount; ++kind) {
        if (kind != kEngineerKind) civilians.push_back(Civilian(kind));
    }
    for (const Case& c : cases) {
        const int16_t site = c.onClaim ? claimed : home;
        // Both tiles are set again each time, so exactly one of them carries the special and no
        // development level is left from the case before.
        for (const int16_t tile : {home, claimed}) {
            Tile(tile).fSpecials[0] = tile == site ? c.special : kNoSpecial;
            gMapMgr->SetDevelopmentLevel(tile, TMapMgr::kFarmClass, 0);
            gMapMgr->SetDevelopmentLevel(tile, TMapMgr::kMineClass, tile == site ? c.mineLevel : 0);
        }
        for (TCivUnit* unit : civilians) {
            unit->MoveTo(kCapital);
            unit->SetOrder(kCivAwaitingOrders, -1);
        }
        minister->AssignImprovers();
        for (const TCivUnit* unit : civilians) {
            // A kind of -1 matches no unit, so in those cases all of them must still be at the
            // capital, awaiting orders.
            const bool goes = unit->Kind() == c.kind;
            EXPECT_EQ(unit->Location(), goes ? site : kCapital) << c.what << ", kind " << unit->Kind();
            EXPECT_EQ(unit->Order(), goes ? kCivDevelop : kCivAwaitingOrders) << c.what << ", kind " << unit->Kind();
        }
    }
}

TEST_F(CivilianPhase, ASecondImproverOfAKindLooksFurther) {
    SetDevLimit(kCotton, 3);
    Tile(Strip(29)).fSpecials[0] = kCotton;
    // The farmers are served in the order they were made, and a tile already given to one must not
    // be given to the next.
    TCivUnit* first = Civilian(kFarmerKind);
    TCivUnit* second = Civilian(kFarmerKind);
    minister->AssignImprovers();
    EXPECT_EQ(first->Location(), Strip(29));
    EXPECT_EQ(second->Location(), kCapital) << "one farmer works the only cotton";
    EXPECT_EQ(second->Order(), kCivAwaitingOrders);
}

// --- prospectors and developers abroad ----------------------------------------------------------

class CiviliansAbroad : public CivilianPhase {
protected:
    void SetUp() override {
        CivilianPhase::SetUp();
        // Cotton on row 40 and unprospected hills on row 42 of a minor with an embassy.
        for (int column = 0; column < 10; ++column) {
            // Ten cotton tiles for three developers and five hills for two prospectors: there are
            // always sites to spare, so turn, war and cash decide how many go.
            Land(At(40, column), kTerrainOpen, kMinor);
            Tile(At(40, column)).fSpecials[0] = kCotton;
        }
        for (int column = 0; column < 5; ++column) Land(At(42, column), kTerrainHills, kMinor);
        DiplomacyMgr()->SetContact(kContactEmbassy, kPower, kMinor);
        for (int i = 0; i < 3; ++i) developers.push_back(Civilian(kDeveloperKind));
        for (int i = 0; i < 2; ++i) prospectors.push_back(Civilian(kProspectorKind));
    }

    std::vector<TCivUnit*> developers;
    std::vector<TCivUnit*> prospectors;
};

TEST_F(CiviliansAbroad, NothingGoesBeforeTurnFourAndDevelopersStayWithinTheBudget) {
    // The budget is one developer per 2000 of cash and a hundredth of the credit line.
    ASSERT_EQ(power->Credit() / 100, 200);
    struct Case {
        const char* what;
        int16_t turn;
        int32_t cash;
        bool war;
        size_t developers, prospectors;
    };
    // With 200 from the credit line, 3800 makes 4000 and pays for two developers, while 1799 makes
    // 1999 and pays for none. A cash of 100000 would cover far more than the three there are.
    // Prospectors do not depend on the money.
    const std::vector<Case> cases = {
        {"turn 3", 3, 100000, false, 0, 0},
        {"turn 4, rich", 4, 100000, false, 3, 2},
        {"two developers' worth", 4, 3800, false, 2, 2},
        {"just short of one", 4, 1799, false, 0, 2},
        {"in debt", 4, -50000, false, 0, 2},
        {"the minor at war", 4, 100000, true, 0, 0},
    };
    for (const Case& c : cases) {
        SetTurn(c.turn);
        power->SetCash(c.cash);
        // The minor is at war with power 4, not with the power under test, and still nobody is
        // sent there. The other cases set the status back to none.
        DiplomacyMgr()->SetStatus(kMinor, 4, c.war ? kStatusWar : kStatusNone, 0);
        for (TCivUnit* unit : developers) {
            unit->MoveTo(kCapital);
            unit->SetOrder(kCivAwaitingOrders, -1);
        }
        for (TCivUnit* unit : prospectors) {
            unit->MoveTo(kCapital);
            unit->SetOrder(kCivAwaitingOrders, -1);
        }
        minister->DeployCivilians();

        size_t sent = 0;
        int32_t paid = 0;
        for (const TCivUnit* unit : developers) {
            if (unit->Location() == kCapital) continue;
            ++sent;
            EXPECT_EQ(unit->Order(), kCivBuyLand) << c.what;
            EXPECT_EQ(Tile(unit->Location()).fOwner, kMinor) << c.what;
            EXPECT_EQ(Tile(unit->Location()).fSpecials[0], kCotton) << c.what;
            // The price of each tile chosen is added up, so the cash check below shows that the
            // land is paid for when the developer is sent, and nothing else is.
            paid += gMapMgr->LandPrice(unit->Location());
        }
        EXPECT_EQ(sent, c.developers) << c.what;
        EXPECT_EQ(power->Cash(), c.cash - paid) << c.what;
        // A prospector counts only if it left the capital, has the order to prospect and stands on
        // hills; one sent to the wrong place makes the count too small.
        const auto away = std::count_if(prospectors.begin(), prospectors.end(), [](const TCivUnit* unit) {
            return unit->Location() != kCapital && unit->Order() == kCivProspect &&
                   Tile(unit->Location()).fTerrain == kTerrainHills;
        });
        EXPECT_EQ(static_cast<size_t>(away), c.prospectors) << c.what;
    }
}

TEST_F(CiviliansAbroad, NoEmbassyNoSites) {
    SetTurn(6);
    // Replaces the embassy made in SetUp with a consulate. Turn 6 and the full treasury meet the
    // other conditions, so the missing embassy is what keeps everyone at home.
    DiplomacyMgr()->SetContact(kContactConsulate, kPower, kMinor);
    minister->DeployCivilians();
    for (const TCivUnit* unit : developers) EXPECT_EQ(unit->Location(), kCapital);
    for (const TCivUnit* unit : prospectors) EXPECT_EQ(unit->Location(), kCapital);
}

} // namespace

} // namespace civilian_phase_test
