#pragma once
// The chronicle of a headless game: what happened in it, taken from the game's own state
// after every step (the differences from the step before), so that anyone can see at a
// glance whether the world lives: the wars begun and ended, the battles fought, the
// provinces that changed hands, the units and warships built, each power's money, its
// technologies, the market's volume and how the game ended.
//
// The figures come from what the game keeps:
//   - wars: the diplomacy manager's status between every two countries; a war ends in
//     peace when both countries are still in the game, else it ends with one of them;
//   - battles: the turn's battle reports the army manager keeps (land battles, naval
//     battles, merchant raids), counted as they are stored (the list is emptied each turn);
//   - provinces: each province's owner on the map; a change between two countries has
//     changed hands, a change from no owner is a claim;
//   - units and ships built: the great powers' histories, in which the city records every
//     batch of land units, warships and merchant ships that reports for duty;
//   - money: each power's cash after every step (its lowest and when), its credit line and
//     the money lenders' count of turns in debt;
//   - technologies: the technology manager's owners at the start and end, priced from the
//     technology table;
//   - the market: the great powers' trade notices of each round, read once the round is
//     over (units bought by the powers, and sold by them);
//   - the end: the phase whose step ended the game (the start of the turn past the turn
//     limit, the council's vote, or another).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ChronicleWar {
    int16_t a = 0, b = 0;   // the two countries, a < b
    int16_t begun = 0;      // the turn it began
    int16_t ended = 0;      // the turn it ended, 0 while it goes on
    bool peace = false;     // ended with both countries still in the game
};

struct ChronicleProvince {
    int16_t turn = 0;
    int16_t province = 0;
    int16_t from = 0, to = 0; // owners (country ids; 255 none)
};

struct ChroniclePower {
    bool present = false;     // in the game at the start
    bool alive = false;       // in the game at the end
    int32_t startCash = 0, endCash = 0;
    int32_t lowestCash = 0;   // the lowest cash after any step
    int16_t lowestTurn = 0;   // the first turn it was that low
    int32_t endCredit = 0;    // the credit line at the end
    int16_t mostDebtTurns = 0;
    int32_t landUnitsBuilt = 0, warshipsBuilt = 0, merchantShipsBuilt = 0;
    int32_t armyStart = 0, armyEnd = 0;   // land units in its army
    int32_t shipsStart = 0, shipsEnd = 0; // warships on the seas
    int32_t techsStart = 0, techsEnd = 0;
    int64_t techCostStart = 0, techCostEnd = 0; // the prices of the technologies it owns
    int64_t bought = 0, sold = 0; // units through the market over the game
};

enum class ChronicleEnd { kRunning, kTurnLimit, kCouncil, kOther };
// How a game ended by the step of `phase`: the turn limit ends it at the start of a turn,
// the council in its vote or the election's outcome.
ChronicleEnd EndingOf(int32_t phase);

struct GameChronicle {
    uint32_t seed = 0;
    bool fixedMap = false;
    std::string world;
    std::vector<ChronicleWar> wars;
    int32_t landBattles = 0, navalBattles = 0, raids = 0;
    std::vector<ChronicleProvince> provinces; // changed hands (claims are only counted)
    int32_t claims = 0;
    std::vector<ChroniclePower> powers; // per great power
    std::vector<int64_t> tradedPerTurn; // units traded in each market round (each deal once)
    ChronicleEnd end = ChronicleEnd::kRunning;
    int32_t endPhase = 0;
    int16_t endTurn = 0;
    int16_t lastTurn = 0; // the last turn seen

    int64_t LandUnitsBuilt() const;
    int64_t WarshipsBuilt() const;
    int64_t Bought() const;
    int64_t Sold() const;
};

// Keeps a chronicle by looking at the running game after each step.
class ChronicleKeeper {
public:
    ChronicleKeeper();
    ~ChronicleKeeper();
    ChronicleKeeper(const ChronicleKeeper&) = delete;
    ChronicleKeeper& operator=(const ChronicleKeeper&) = delete;

    // Takes the state the chronicle starts from (the first turn's map); nothing is counted
    // before.
    void Begin(uint32_t seed, bool fixedMap, const std::string& world);
    bool Begun() const { return fBegun; }
    // After a step of `phase` (the phase that ran) in `turn`.
    void Observe(int32_t phase, int16_t turn);
    // The game ended in the step of `phase`, in `turn`.
    void Finish(int32_t phase, int16_t turn);
    const GameChronicle& Chronicle() const { return fChronicle; }

private:
    struct State;
    void ReadPowers(bool atStart);
    GameChronicle fChronicle;
    std::unique_ptr<State> fState;
    bool fBegun = false;
};

// A few lines on one game.
std::string ChronicleReport(const GameChronicle& chronicle);
// The figures over many games (of one map or mixed).
std::string ChronicleSummary(const std::vector<GameChronicle>& games, const std::string& title);
