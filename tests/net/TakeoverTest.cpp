// The computer taking over a person's great power on the host of a network game: the power
// in the country table becomes a computer power with the old one's city, the set-up counts
// it as the computer's, and the slot is free.

#include <gtest/gtest.h>

#include <memory>

#include "../economy/NationsGame.h"
#include "ai/AutoGreatPower.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "net/MultiplayerMgr.h"
#include "net/NetAdmission.h"
#include "net/NetPowers.h"
#include "services/GameObjects.h"
#include "port/plat/MemoryNet.h"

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
    auto* human = dynamic_cast<TGreatPower*>(GreatPowerObject(3));
    ASSERT_NE(human, nullptr);
    auto* proxy = new TProxyGreatPower();
    proxy->InitGreatPower(3, 1);
    human->MoveStateInto(*proxy);
    SetCountryObject(3, proxy);
    human->Free();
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

    auto* computer = dynamic_cast<TAutoGreatPower*>(GreatPowerObject(3));
    ASSERT_NE(computer, nullptr) << "the computer plays the power";
    EXPECT_EQ(computer->City(), city);
    EXPECT_EQ(h.Sim().fPlayerType[3], kPlayerComputer);
    EXPECT_EQ(fManager->SlotHolder(3), 0);
}

} // namespace
