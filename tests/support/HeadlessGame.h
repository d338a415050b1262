#pragma once
// A whole game run headless: the turn engine on the phase harness with the program's own
// game factory (every manager built so far, stand-ins for the rest), the recording view
// manager (or the game's own) and every great power run by the computer, or one played by a
// person whose turns play themselves. A game starts from a seed on a generated world or the
// fixed political map and is played by draining the phase steps turn by turn; nobody is
// asked anything (automated turns answer every question no). The game has the program's
// world hooks, reads its texts (the countries' and cities' names among them) from the built
// English pack and its data tables (the fixed map's among them) from the built data pack
// that the English pack names, as the program does; without the English pack the texts are
// empty, and without the data pack a fixed-map game is refused at its start.
//
// The checks a run makes are here too: money and goods change only by what the turn's
// steps account for (after every step), and the invariants of a sound game (money within
// its bounds, every unit and ship in exactly one owner's list and linked both ways with
// its mission, the provinces' lists agree with the tiles' owners, interest bytes 0..2,
// counts under their caps), after every step when asked (CheckEveryPhase) or by a test
// that calls them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessChronicle.h"
#include "PhaseHarness.h"

// Who shows the screens: the recording view manager, or the game's own view manager (with
// no display: screens and windows are only recorded as the view manager's state).
enum class HeadlessScreens { kRecorded, kViewMgr };

// The most a sound game holds of each kind at any time: a game beyond them runs away
// (units, ships or missions made every turn and never freed).
struct HeadlessCaps {
    int32_t unitsPerCountry = 1000;  // army and civilians of one country
    int32_t ships = 2000;            // every great power's warships
    int32_t taskForces = 1000;
    int32_t missionsPerPower = 300;
    int32_t noticesPerPower = 1000;  // diplomacy notices and trade notices of a turn
};

// A world for a game: the seed of its random numbers, and the name of the generated world
// (taken from the seed) or the fixed political map.
struct HeadlessWorld {
    uint32_t seed;
    bool fixedMap;
};
// The generated world's name the seed picks.
std::string WorldNameOf(uint32_t seed);
// A 64-bit fingerprint of bytes (FNV-1a).
uint64_t Fingerprint(const std::vector<uint8_t>& bytes);

class TGreatPower;
// A great power's books that only it and the market write: the grants it has paid and not
// handed over, and its ledger's entry for a minor's commodity (for the checks, and for the
// faults a test plants).
int32_t& CommittedGrantsOf(TGreatPower& power);
int32_t& LedgerEntryOf(TGreatPower& power, int minor, int commodity);

class HeadlessGame {
public:
    // The game's random numbers start from `seed`; the world is generated from its name.
    HeadlessGame(uint32_t seed, std::string worldName, HeadlessScreens screens = HeadlessScreens::kRecorded);
    // The world of `world`: the generated one named after the seed, or the fixed map.
    explicit HeadlessGame(const HeadlessWorld& world);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // The next Start plays on the fixed political map instead of the generated world.
    void UseFixedMap() { fFixedMap = true; }
    // The next Start gives great power `power` to a person at this machine, at `difficulty`
    // (0 introductory, 1; from 2 on the game waits on the country's introduction), and
    // every other power to the computer. The person's turns are automated turns, as the
    // program's "run off turns" plays them: every screen passes on by itself, every
    // question is answered no, and the person gives no orders beyond what the game sets for
    // it (at difficulty 0, the introductory bids of the kick-off).
    void PlayedByPerson(int16_t power, int32_t difficulty);
    // A new game: the title, the world, the countries and the kick-off, up to the map of
    // the first turn, where a player would end the turn (or save the game). False when
    // the engine stopped on the way.
    bool Start();
    // A game loaded from a saved game's bytes in place of a new one, with the settings Start
    // gives a game (automatic battles, automated turns), played until its map waits for the
    // end of the turn, as a player who loaded it would find it. The chronicle is kept from
    // there. False when the load was refused or the engine stopped on the way.
    bool StartFromSave(const std::vector<uint8_t>& bytes);
    // Loads the saved game's bytes in place of the running game (through the load of the
    // game menu and the file dialog, whatever the running game had posted) and plays until
    // its map waits for the end of the turn; a game that had ended is running again. False
    // when the load was refused or the engine stopped.
    bool LoadAndResume(const std::vector<uint8_t>& bytes);
    // Ends the turn and plays to the next turn's map. False when it did not get there (the
    // game ended or the engine stopped). A game just loaded resumes from its map.
    bool PlayTurn();
    // Handles one item of the loop (a phase step, or another item posted), with the checks
    // as PlayTurn makes them; false when nothing waited.
    bool PlayStep() { return PumpChecked() != 0; }
    int16_t Turn() const;
    // The game has ended (the turn limit, an election or a game over).
    bool Ended() const;
    // Plays turns until the game ends (the turn limit or the council), or only to turn
    // `lastTurn` when that comes first. The new game the end asks for is not followed.
    // True when it got there; false when the engine stopped or an invariant broke.
    bool PlayToEnd(int16_t lastTurn = INT16_MAX);
    // The phase whose step ended the game and the turn it ended in (0 while it runs).
    int32_t EndPhase() const { return fEndPhase; }
    int16_t EndTurn() const { return fEndTurn; }
    // The fingerprint of the saved game (written in the harness's folder as `name`) past
    // its header: the header holds the name the game was last saved or loaded under.
    uint64_t SaveHash(const std::string& name);

    // A fingerprint of the running game: the saved game's bytes (the file is written in the
    // harness's folder as `name`).
    std::vector<uint8_t> Save(const std::string& name) { return h.SaveBytes(name); }
    bool Load(const std::vector<uint8_t>& bytes) { return h.LoadBytes(bytes); }

    // --- the checks -------------------------------------------------------------------------
    // Money and goods: what every country holds, taken before and after each step the loop
    // handles; the change is put down to the phase that ran (the phase whose step started a
    // chain of steps owns the chain). Each phase may change them only as its rules say:
    //   - the technology phase: each power pays exactly the prices of the technologies it
    //     came to own, and no goods move;
    //   - the diplomacy phase: no goods move; money leaves a power only as grants (paid when
    //     made, counted as committed until handed over) and consulate and embassy fees, and
    //     a minor's cash only grows by the grants handed to it: the sum of every country's
    //     cash and every power's committed grants falls by the fees alone (a whole number
    //     of consulate fees, no more than the consulates and embassies opened cost);
    //   - the trade phase, over the whole market round: the warehouses keep their goods
    //     (they arrive after the military phase), but for a person's requests: a person
    //     bidding on food, fabric, lumber, paper or steel asks its partner for it, and the
    //     computer power asked may add 4 units to its warehouse and offer them (never at its
    //     best relation toward the person); what of them it has not sold by the end of the
    //     round leaves again, so its warehouse gains what it sold of that good, up to 4 for
    //     each person who asked it; each power's deal book (its trade notices)
    //     adds up to its traded goods, its sales and its purchases; its cash moves by its
    //     sales, purchases and ledger alone; what one power sold another bought, unit for
    //     unit and at the same money; what the minors sold (their sold counts) the powers
    //     bought, and what they bought the powers sold them; the minors trade without cash
    //     (their own cash stays, and the sum over all countries moves by the minors' trade
    //     and the ledger); each power's ledger holds exactly what its claims on the minors
    //     earned: the mines' royalties at the start of the round and a share of each sale of
    //     what its claimed tiles yield, at the minor's relation toward it when the sale was
    //     made (deals between the two raise it as the round goes);
    //   - the military phase: no goods reach or leave a warehouse; money moves only as the
    //     deals a merchant raid undid go back: each power's cash moves with its sales and
    //     purchases (which the undone deals leave), and a minor's cash stays (minors trade
    //     without cash, so a deal with one goes back on the power's side alone: the money
    //     made over all is what the undone deals with minors gave back or took); no power
    //     gives back more than it sold or is given back more than it bought;
    //   - after the military phase the turn's trades reach the warehouses and nothing else
    //     moves;
    //   - the phases with no economy (the map, battle reports, the council, the newspaper,
    //     the start of a turn and of the map): nothing changes at all;
    //   - the others (civilians, the city, the money lenders) are not checked here: the
    //     economy's own tests count their sources and sinks.
    // In whatever phase it happens, a power the computer plays that becomes a colony is
    // dismantled: its cash goes to 0, its city (with the warehouse) is freed, and its traded
    // goods, sales and purchases and committed grants go to 0; the phase's rules hold for the
    // rest. A power a person plays keeps them.
    // After every step, in every phase, each power's committed grants equal the grants it
    // has standing.
    // Problems found so far, one line each ("turn 3 phase 17: ..."); empty when all is well.
    const std::vector<std::string>& LedgerProblems() const { return fLedgerProblems; }
    // The sum of every country's cash.
    static int64_t TotalCash();
    // Problems with unit ownership: a unit in two lists, in its owner's list under another
    // owner, or owned by a country that is gone. Empty when all is well.
    static std::vector<std::string> UnitOwnershipProblems();
    // Problems with provinces: a country's province list naming a province whose tiles it
    // does not own, or a province owned and in nobody's list. Empty when all is well.
    static std::vector<std::string> ProvinceProblems();
    // Cash or credit run to the ends of their 32-bit records (an overflow saturated), an
    // interest step or debt counter beyond the money lenders' bounds, a stock below 0.
    static std::vector<std::string> MoneyProblems();
    // Ships: each once on the ship list, owned by a great power in the game, in a sea zone,
    // in its task force's line (of the same owner); every task force's ships point back.
    static std::vector<std::string> ShipProblems();
    // Missions: a unit's or ship's mission is a mission of its owner that holds it, and
    // every mission's units and ships (of its owner) name it back.
    static std::vector<std::string> MissionLinkProblems();
    // The computer powers' province and zone interest bytes outside 0..2.
    static std::vector<std::string> InterestProblems();
    // Counts beyond the caps.
    static std::vector<std::string> CapProblems(const HeadlessCaps& caps);

    // Checks every invariant above, and the ledger's, after every step the loop handles;
    // the first problem stops the game (PlayTurn and PlayToEnd answer false).
    void CheckEveryPhase(bool on) { fCheckEveryStep = on; }
    // The money-and-goods ledger is taken and checked after every step unless switched off
    // (a benchmark times the game alone); switch it before Start.
    void WatchLedger(bool on) { fWatchLedger = on; }
    // The game's chronicle (see HeadlessChronicle.h) is kept from the first turn's map, after
    // every step, unless switched off (a benchmark times the game alone); switch it before
    // Start. Complete once the game has ended.
    void KeepChronicle(bool on) { fKeepChronicle = on; }
    const GameChronicle& Chronicle() const { return fChronicle.Chronicle(); }
    // The first broken invariant, named with the seed, turn, phase and invariant:
    // "seed 7 (Avalon) turn 3 phase 7: ships: ..."; empty while all is well.
    const std::string& Broken() const { return fBroken; }
    // Runs after each step the loop handled, before the checks (a test plants faults here).
    std::function<void()> afterStep;
    HeadlessCaps caps;

    PhaseHarness h;
    // The phase a turn stopped in when nothing was posted any more (0: none).
    int32_t lastStuck = 0;
    // The last load (StartFromSave, LoadAndResume) was refused: the game did not read its save.
    bool loadRefused = false;

private:
    // Why the fixed map cannot be played (no data pack, no table or a table refused); empty
    // when it can.
    std::string FixedMapProblem() const;
    // Runs the game until turn `turn` waits on the map for the end of the turn.
    bool RunToMap(int16_t turn);
    // Starts the chronicle when the first turn's map was reached (and it is kept); answers
    // `reached`.
    bool BeginChronicle(bool reached);
    // Handles one item of the loop and checks the ledger over it; 0 when nothing waited.
    std::size_t PumpChecked();
    // "seed 7 (Avalon) turn 3 phase 7".
    std::string Where(int32_t phase) const;
    // Every invariant after a step; the first problem goes to fBroken.
    void CheckInvariants(int32_t phase);

    struct Ledger {
        std::vector<int32_t> cash;                // per country
        std::vector<std::vector<int32_t>> stock;  // per great power and commodity
        std::vector<std::vector<int32_t>> techs;  // per great power and technology: owned
        std::vector<std::vector<int32_t>> traded; // per great power and commodity: not settled
        std::vector<int64_t> committed;           // per great power: grants paid, not handed over
        std::vector<int64_t> granted;             // per great power: the amounts of its grants standing
        std::vector<int64_t> booked;              // per great power: this round's sales and purchases
        std::vector<std::vector<int16_t>> contact;  // per great power and country
        std::vector<std::vector<int16_t>> relation; // per country and country
        std::vector<int16_t> overlord;              // per country: its overlord code
        // Per great power played by a person: the great powers it may ask for the goods it
        // bids on (bit g for power g: the computer powers it relates to best); 0 for the
        // others.
        std::vector<uint32_t> tradePartners;
        // This trade phase's money from minors for goods sold them, less the money paid them
        // for goods bought (the great powers' trade notices): minors trade without cash.
        int64_t minorTrade = 0;
        int32_t phase = 0; // the phase whose step it was taken after
    };
    static Ledger TakeLedger();
    void CheckLedger(const Ledger& before, const Ledger& after, int32_t phase);
    // `before` as the phase's rules are to take it: the same, or, when a power the computer
    // plays became a colony in the step, a copy in `dismantled` with that power's books as
    // the dismantling leaves them.
    static const Ledger& LessDismantledColonies(const Ledger& before, const Ledger& after, Ledger& dismantled);
    // The checks over a whole market round, from `start` (before the trade phase) to `after`.
    static void CheckMarketRound(const Ledger& start, const Ledger& after, const std::function<void(const std::string&)>& problem);
    // The checks over a step of the diplomacy phase.
    static void CheckDiplomacy(const Ledger& before, const Ledger& after, const std::function<void(const std::string&)>& problem);

    Ledger fLedger;
    Ledger fTradeStart; // taken before the trade phase's first step
    std::vector<std::string> fLedgerProblems;
    uint32_t fSeed;
    std::string fWorldName;
    bool fFixedMap = false;
    int16_t fPerson = -1; // the great power a person plays, -1 none
    int32_t fDifficulty = 0;
    bool fCheckEveryStep = false;
    bool fWatchLedger = true;
    bool fKeepChronicle = true;
    ChronicleKeeper fChronicle;
    std::string fBroken;
    int32_t fEndPhase = 0;
    int16_t fEndTurn = 0;
    // The English pack's strings, the game's string source while the game lives.
    struct Texts;
    std::unique_ptr<Texts> fTexts;
    // The asset manager over the built data pack while the game lives.
    struct DataPack;
    std::unique_ptr<DataPack> fData;
};
