// What the model reads of the turn engine (services/TurnEngine.h) is the running simulation
// manager: whichever is gSimMgr at the time, with its calendar, players, preferences and
// countries, and nothing (null) while there is none. A bare ITurnEngine answers neutrally.

#include <gtest/gtest.h>

#include <string>

#include "engine/SimMgr.h"
#include "services/GameObjects.h"
#include "services/Preferences.h"
#include "services/TurnEngine.h"

namespace turn_engine_test {

namespace {

// Makes `sim` the running simulation manager for the test's time, and puts the one before
// back.
class RunningSim {
public:
    explicit RunningSim(TSimMgr* sim) : fPrevious(gSimMgr) { gSimMgr = sim; }
    ~RunningSim() { gSimMgr = fPrevious; }
    RunningSim(const RunningSim&) = delete;
    RunningSim& operator=(const RunningSim&) = delete;

private:
    TSimMgr* fPrevious;
};

TEST(TurnEngine, IsTheRunningSimulationManagerOrNone) {
    TSimMgr first;
    TSimMgr second;
    {
        RunningSim none(nullptr);
        EXPECT_EQ(TurnEngine(), nullptr);
    }
    RunningSim running(&first);
    EXPECT_EQ(TurnEngine(), static_cast<ITurnEngine*>(&first));
    gSimMgr = &second; // a loaded game replaces the running one
    EXPECT_EQ(TurnEngine(), static_cast<ITurnEngine*>(&second));
}

TEST(TurnEngine, AnswersFromTheSimulationManagersState) {
    TSimMgr sim;
    RunningSim running(&sim);
    sim.fSeason = 1;
    sim.fYear = 5;
    sim.fLocalPower = 3;
    sim.fDifficulty = 2;
    sim.fPhaseRunning = kPhEverybodyDoTrade;
    sim.fNetMode = kNetClient;
    sim.fPrefs[kPrefHistoricalNames] = 1;
    sim.fPrefs[kPrefTacticalLandBattles] = 0;
    sim.fNumPowers = 6;
    sim.fNumMinors = 16;
    ITurnEngine& engine = *TurnEngine();
    EXPECT_EQ(engine.TurnNumber(), sim.TurnNumber());
    EXPECT_EQ(engine.Year(), 5);
    EXPECT_EQ(engine.CalendarYear(), kFirstCalendarYear + 5);
    EXPECT_EQ(engine.LocalPlayerPower(), 3);
    EXPECT_EQ(engine.Difficulty(), 2);
    EXPECT_EQ(engine.PhaseRunning(), kPhEverybodyDoTrade);
    EXPECT_TRUE(engine.IsNetworkGame());
    EXPECT_TRUE(engine.IsClient());
    EXPECT_FALSE(engine.IsHost());
    EXPECT_EQ(engine.Preference(kPrefHistoricalNames), 1);
    EXPECT_EQ(engine.Preference(kPrefTacticalLandBattles), 0);
    EXPECT_EQ(engine.Preference(-1), 0) << "a word outside the table";
    EXPECT_EQ(engine.Preference(kPreferenceWordCount), 0) << "a word outside the table";
    EXPECT_EQ(engine.GreatPowerCount(), 6);
    EXPECT_EQ(engine.CountryCount(), 22);
    engine.DecrementGreatPowerCount();
    EXPECT_EQ(sim.fNumPowers, 5);
    EXPECT_EQ(engine.GameSerial(), sim.GameSerial());
    EXPECT_FALSE(engine.IsEnding());
    sim.MarkEnding();
    EXPECT_TRUE(engine.IsEnding());
}

TEST(TurnEngine, ABareOneAnswersNeutrally) {
    const ITurnEngine bare;
    EXPECT_EQ(bare.TurnNumber(), 0);
    EXPECT_EQ(bare.Year(), 0);
    EXPECT_EQ(bare.CalendarYear(), kFirstCalendarYear);
    EXPECT_EQ(bare.LocalPlayerPower(), -1);
    EXPECT_EQ(bare.Difficulty(), 0);
    EXPECT_FALSE(bare.IsNetworkGame() || bare.IsHost() || bare.IsClient());
    EXPECT_FALSE(bare.IsCountryAlive(0));
    EXPECT_EQ(bare.Preference(kPrefHistoricalNames), 0);
    std::string text = "kept";
    bare.GetString(1, 0, text);
    EXPECT_EQ(text, "kept");
}

} // namespace

} // namespace turn_engine_test
