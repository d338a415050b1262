// The computer taking over a person's great power on the host of a network game: the power
// in the country table becomes a computer power with the old one's city, the set-up counts
// it as the computer's, and the slot is free. The host's own power beaten leaves the host
// watching the game go on, and the diplomacy phase then waits only for people elsewhere.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "../economy/NationsGame.h"
#include "ai/AutoGreatPower.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/TurnStartEvent.h"
#include "map/MapMgr.h"
#include "net/MultiplayerMgr.h"
#include "net/NetAdmission.h"
#include "net/NetPowers.h"
#include "services/GameObjects.h"
#include "port/plat/MemoryNet.h"

namespace takeover_test {

namespace {

class Takeover : public NationsGame {
protected:
    void SetUp() override {
        plat::SetNetLinkFactory([network = fNetwork] { return network->makeLink(); });
        NetSettings() = NetworkSettings{};
        BuildLandedGame({3});
        fManager->Initialize(0);
        fManager->SetGameName("Takeover");
        ASSERT_TRUE(fManager->HostGame());
    }
    void TearDown() override {
        fManager->Free();
        plat::SetNetLinkFactory(nullptr);
    }

    // Great power `slot` becomes a `T` holding everything the power held.
    template <class T> T* Become(int16_t slot) {
        auto* before = dynamic_cast<TGreatPower*>(GreatPowerObject(slot));
        auto* after = new T();
        after->InitGreatPower(slot, 1);
        before->MoveStateInto(*after);
        SetCountryObject(slot, after);
        before->Free();
        return after;
    }

    // Great power `slot` is the computer's, with `city`, and no one holds the slot.
    void ExpectTheComputerPlays(int16_t slot, TCity* city) {
        auto* computer = dynamic_cast<TAutoGreatPower*>(GreatPowerObject(slot));
        ASSERT_NE(computer, nullptr) << "the computer plays the power";
        EXPECT_EQ(computer->City(), city);
        EXPECT_EQ(h.Sim().fPlayerType[slot], kPlayerComputer);
        EXPECT_EQ(fManager->SlotHolder(slot), 0);
    }

    // The host's own power (slot 0, held by the host's player) beaten by `beat`: the
    // computer plays it on with everything it held, the host is told and watches, no new
    // game begins and the slot is free.
    void ExpectTheHostWatchesAfter(const std::function<void(THostGreatPower&)>& beat) {
        THostGreatPower* own = Become<THostGreatPower>(0);
        TCity* city = own->City();
        ASSERT_NE(city, nullptr);
        fManager->SetSlotHolder(0, fManager->LocalPlayerId());
        IMultiplayerMgr* kept = std::exchange(Services().multiplayerMgr, fManager);
        h.services.TakeLog();
        beat(*own);
        Services().multiplayerMgr = kept;

        ExpectTheComputerPlays(0, city);
        EXPECT_TRUE(fManager->IsHost());
        EXPECT_EQ(gSimMgr, &h.Sim()) << "the game goes on";
        const CallLog log = h.services.TakeLog();
        EXPECT_NE(std::find_if(log.begin(), log.end(),
                               [](const std::string& line) {
                                   return line.starts_with("ShowMessage \"You have been eliminated from the game.  As the game's host");
                               }),
                  log.end());
    }

    std::shared_ptr<plat::MemoryNetwork> fNetwork = plat::MemoryNetwork::Create();
    TMultiplayerMgr* fManager = new TMultiplayerMgr();
};

TEST_F(Takeover, TheHostHandsAPersonsPowerToTheComputerWithEverythingItHeld) {
    auto* human = dynamic_cast<TGreatPower*>(GreatPowerObject(3));
    ASSERT_NE(human, nullptr);
    ASSERT_TRUE(human->IsHuman());
    TCity* city = human->City();
    ASSERT_NE(city, nullptr);
    const int32_t units = human->Army().GetCount();
    fManager->SetSlotHolder(3, 7);

    fManager->Dehumanize(3);
    auto* computer = dynamic_cast<TAutoGreatPower*>(GreatPowerObject(3));
    ASSERT_NE(computer, nullptr) << "the computer plays the power";
    EXPECT_FALSE(computer->IsHuman());
    EXPECT_EQ(computer->City(), city);
    EXPECT_EQ(city->Power(), computer) << "the city points to the new power";
    EXPECT_EQ(computer->Army().GetCount(), units);
    EXPECT_EQ(h.Sim().fPlayerType[3], kPlayerComputer);
    EXPECT_EQ(fManager->SlotHolder(3), 0);

    // A power the computer already plays only frees the slot.
    fManager->SetSlotHolder(3, 7);
    fManager->Dehumanize(3);
    EXPECT_EQ(GreatPowerObject(3), computer);
    EXPECT_EQ(fManager->SlotHolder(3), 0);
}

// A person's power beaten on the host ('lose' from its player, or the host's own finding)
// goes to the computer, with everything it held, and the slot is free.
TEST_F(Takeover, APersonsBeatenPowerIsPlayedOnByTheComputer) {
    ASSERT_NE(dynamic_cast<TGreatPower*>(GreatPowerObject(3)), nullptr);
    TProxyGreatPower* proxy = Become<TProxyGreatPower>(3);
    ASSERT_TRUE(proxy->IsHuman());
    TCity* city = proxy->City();
    const int32_t player = 7;
    fManager->SetSlotHolder(3, player);
    IMultiplayerMgr* kept = std::exchange(Services().multiplayerMgr, fManager);

    NetMessage lose(kMsgGameControl, KindInfo(kMsgGameControl).size);
    lose.Put32(24, kCtlLose);
    lose.Put32(28, 3);
    lose.setSender(player);
    EXPECT_EQ(fManager->HandleMessage(lose), 1);
    Services().multiplayerMgr = kept;

    ExpectTheComputerPlays(3, city);
}

// A person's ruler ousted (the power made another's subject): the host hands the power to the
// computer and shows nothing of it on its own screen; the person is told at their machine.
TEST_F(Takeover, APersonsOustedRulerIsNotMournedOnTheHostsScreen) {
    TProxyGreatPower* proxy = Become<TProxyGreatPower>(3);
    TCity* city = proxy->City();
    fManager->SetSlotHolder(3, 7);
    proxy->ChangeOverlord(1, 0);
    ASSERT_TRUE(proxy->IsOusted());
    IMultiplayerMgr* kept = std::exchange(Services().multiplayerMgr, fManager);
    h.services.TakeLog();
    proxy->CheckStillInPower();
    Services().multiplayerMgr = kept;

    ExpectTheComputerPlays(3, city);
    for (const std::string& line : h.services.TakeLog()) {
        EXPECT_FALSE(line.starts_with("ShowScreen 1504")) << line;
        EXPECT_EQ(line.find("no longer in power"), std::string::npos) << line;
    }
}

TEST_F(Takeover, TheHostsOwnBeatenPowerIsPlayedOnByTheComputerWhileTheHostWatches) {
    ExpectTheHostWatchesAfter([](THostGreatPower& own) { own.GameOver(); });
}

// Ruined by the money lenders: the power is beaten in the middle of its own turn step, which
// touches nothing of it afterwards (it has been freed).
TEST_F(Takeover, TheHostsOwnPowerRuinedByItsDebtsIsPlayedOnByTheComputer) {
    ExpectTheHostWatchesAfter([](THostGreatPower& own) {
        TGreatPowerAccounts accounts = own.Accounts();
        accounts.cash = -kCashLimit;
        accounts.debtTurns = 5; // the next turn over the credit line is the last
        ASSERT_TRUE(own.SetAccounts(accounts));
        own.DoMoneyLenders();
    });
}

// The host's own power beaten in a turn whose land sale it lost: the news of the sale was for
// its player and stays behind: the computer that plays the power on holds no turn-start
// news to show at the next turn's start. The power's history
// (which its history screen shows) goes on with it.
TEST_F(Takeover, APersonsTurnStartNewsStaysBehindAndTheHistoryGoesOn) {
    THostGreatPower* own = Become<THostGreatPower>(0);
    fManager->SetSlotHolder(0, fManager->LocalPlayerId());
    int16_t sold = -1;
    for (std::size_t t = 0; t < gMapMgr->fTiles.size() && sold < 0; ++t) {
        if (gMapMgr->fTiles[t].fOwner == kFirstMinorId) sold = static_cast<int16_t>(t);
    }
    ASSERT_GE(sold, 0);
    auto* sale = new TLandSaleEvent();
    sale->Init(sold, 1);
    own->AddTurnStartEvent(sale);
    ASSERT_EQ(own->TurnStartEventCount(), 1);
    own->RecordHistoryEvent(kHistoryWarships, 1, 2);
    const int32_t history = own->History().GetCount();

    IMultiplayerMgr* kept = std::exchange(Services().multiplayerMgr, fManager);
    own->GameOver();
    Services().multiplayerMgr = kept;

    auto* computer = dynamic_cast<TAutoGreatPower*>(GreatPowerObject(0));
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(computer->TurnStartEventCount(), 0);
    EXPECT_EQ(computer->History().GetCount(), history);
}

// The diplomacy phase: the host's own power reports the host and every computer power once
// its player has answered; with the host's power handed to the computer the host reports
// them as the phase begins, and the phase waits only for the powers played elsewhere.
TEST_F(Takeover, TheDiplomacyPhaseWaitsOnlyForPeopleElsewhere) {
    Become<THostGreatPower>(0);
    Become<TProxyGreatPower>(3);
    fManager->SetSlotHolder(3, 7);
    int32_t every = 0;
    for (int16_t slot = 0; slot < kGreatPowerCount; ++slot) {
        if (GreatPowerObject(slot) != nullptr) every |= 1 << slot;
    }
    fManager->BeginPhase(kPhEverybodyDoDiplomacy, kPhEverybodyDoTrade);
    EXPECT_EQ(fManager->SlowpokeMask(), every) << "the host's power reports after its player answers";

    ASSERT_NE(TakeOverHumanPower(0), nullptr);
    fManager->BeginPhase(kPhEverybodyDoDiplomacy, kPhEverybodyDoTrade);
    EXPECT_EQ(fManager->SlowpokeMask(), 1 << 3);

    NetMessage married(kMsgLetsPretendWereMarried, 32);
    married.Put16(28, 3);
    married.setSender(7);
    EXPECT_EQ(fManager->HandleMessage(married), 1);
    EXPECT_EQ(fManager->SlowpokeMask(), 0);
}

} // namespace

} // namespace takeover_test
