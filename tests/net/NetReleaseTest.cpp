// A client whose power the host takes over is let go: the host sends it to a game of its
// own, the client leaves the session and begins that game, and the host and the other
// clients play on. What the client sent before it heard of it is left aside, not refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetGameFixture.h"
#include "net/NetAdmission.h"
#include "net/NetPowers.h"
#include "services/GameObjects.h"

namespace net_release_test {

namespace {

// The first client's power, which the host takes over, and the second client's.
constexpr int16_t kBeaten = 1;
constexpr int16_t kPlaying = 3;

// A machine that keeps the reason for every message it refuses.
struct CountingMachine : TMultiplayerMgr {
    std::vector<NetRefusal> refused;
    void MessageRefused(int32_t from, NetRefusal why) override {
        refused.push_back(why);
        TMultiplayerMgr::MessageRefused(from, why);
    }
};

// The released client's game: what it was asked to do, in order, and whether it was out of
// the session by then.
struct ReleasedGame : HeldGame {
    void TellPowerLost() override { steps += machine->IsClient() ? "told in session; " : "told; "; }
    void ReturnToTitle() override { steps += machine->IsClient() ? "new game in session; " : "new game; "; }
    const TMultiplayerMgr* machine = nullptr;
    std::string steps;
};

// The other client's game, which goes on.
struct PlayingGame : HeldGame {
    int16_t LocalSlot() const override { return kPlaying; }
    void PostNextPhase() override { ++goAheads; }
    int goAheads = 0;
};

class NetRelease : public NetGameFixture {
protected:
    NetRelease() {
        host_->Free();
        host_ = countingHost_ = new CountingMachine();
    }
    // The second client: it plays slot kPlaying at the host.
    CountingMachine* JoinThePlayingClient() {
        auto* machine = new CountingMachine();
        others_.push_back(machine);
        machine->Initialize(0);
        machine->SetGame(&playing_);
        machine->SetLocalName("Second");
        EXPECT_TRUE(machine->JoinGame("memory"));
        Until([machine] { return machine->IsClient() || machine->State() == kNetStateNone; });
        host_->SetSlotHolder(kPlaying, machine->LocalPlayerId());
        Become<TProxyGreatPower>(kPlaying, 1);
        gSimMgr->fPlayerType[kPlaying] = kPlayerRemoteHuman;
        return machine;
    }

    CountingMachine* countingHost_ = nullptr;
    ReleasedGame released_;
    PlayingGame playing_;
};

TEST_F(NetRelease, ABeatenClientLeavesForAGameOfItsOwnAndTheOthersPlayOn) {
    HostTheGame();
    Become<TProxyGreatPower>(kBeaten, 1); // a person's
    host_->SetGame(&held_);
    released_.machine = client_;
    client_->SetGame(&released_);
    CountingMachine* second = JoinThePlayingClient();
    ASSERT_TRUE(second->IsClient());
    Settle();

    // The client gives its power up (its ruler ousted at its own city phase) and reports a
    // phase as the host, unknown to it, takes the power over: one message already waits at
    // the host, one is on its way.
    client_->SendGameControl(kCtlLose, kBeaten, -1);
    host_->NetMgr()->Service();
    host_->Dehumanize(kBeaten);
    client_->SendReport(kBeaten);
    Settle();

    EXPECT_EQ(released_.steps, "told; new game; ") << "out of the session before the player is told";
    EXPECT_EQ(client_->State(), kNetStateNone);
    EXPECT_EQ(client_->DeferredCount(), 0u);
    EXPECT_FALSE(host_->NetMgr()->IsPlayer(clientId_)) << "the host sees its player go";
    EXPECT_EQ(host_->SlotHolder(kBeaten), 0);
    EXPECT_TRUE(countingHost_->refused.empty());
    gSimMgr->fNetMode = kNetHost; // the shared world: the released machine left it single

    // The game goes on: the end of the military work waits for the second client alone.
    host_->BeginPhase(kPhAfterMilitary, kPhStratBatReport);
    second->BeginPhase(kPhAfterMilitary, kPhStratBatReport);
    host_->FinishPhase();
    EXPECT_EQ(host_->SlowpokeMask(), 1 << kPlaying);
    second->FinishPhase();
    Settle();
    EXPECT_EQ(playing_.goAheads, 1);
    EXPECT_TRUE(second->IsClient());
    EXPECT_TRUE(countingHost_->refused.empty());
    EXPECT_TRUE(second->refused.empty());
}

} // namespace

} // namespace net_release_test
