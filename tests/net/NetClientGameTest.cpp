// A client's copy of a network game: this machine plays slot 1 (a client's own power),
// every other great power is run from another machine. The host's control codes and its
// capitals message take effect here, and the client's own copy of the game is written
// and opened again by the game's id.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "NetGameFixture.h"
#include "economy/GreatPower.h"
#include "engine/SimMgr.h"
#include "map/Ocean.h"
#include "map/Town.h"
#include "net/NetAdmission.h"
#include "net/NetPowers.h"
#include "port/plat/File.h"
#include "services/GameObjects.h"
#include "services/MapDrawing.h"
#include "services/Services.h"
#include "services/StringSource.h"

namespace net_client_game_test {

namespace {

constexpr int16_t kOwn = 1;
constexpr int32_t kGameId = 4242;

class RecordingDrawing : public IMapDrawing {
public:
    void RebuildCountryRegions() override { ++rebuilt; }
    int rebuilt = 0;
};

class NetClientGame : public NetGameFixture {
protected:
    void SetUp() override {
        NetGameFixture::SetUp();
        if (HasFatalFailure()) return;
        keptDrawing_ = Services().mapDrawing;
        keptMode_ = gSimMgr->fNetMode;
        keptLocal_ = gSimMgr->fLocalPower;
        gSimMgr->fNetMode = kNetClient;
        gSimMgr->fLocalPower = kOwn;
        Services().multiplayerMgr = client_;
        HoldPowersAsClient(kOwn);
        client_->SetSlotHolder(kOwn, clientId_);
    }
    void TearDown() override {
        Services().mapDrawing = keptDrawing_;
        gSimMgr->fLocalPower = keptLocal_;
        NetGameFixture::TearDown();
    }

    static TGreatPower* Power(int16_t slot) { return dynamic_cast<TGreatPower*>(GreatPowerObject(slot)); }

    // A client the host sent to a game of its own joins the session again, holding its slot.
    void BackInTheSession() {
        if (client_->IsClient()) return;
        ASSERT_TRUE(client_->JoinGame("memory"));
        ASSERT_TRUE(Until([this] { return client_->IsClient(); }));
        clientId_ = client_->LocalPlayerId();
        host_->SetSlotHolder(kOwn, clientId_);
        gSimMgr->fNetMode = kNetClient;
    }

    // The message as the host sent it, handled at the client.
    void AtClient(NetMessage message) {
        message.setSender(host_->LocalPlayerId());
        EXPECT_EQ(client_->HandleMessage(message), 1);
    }
    static NetMessage Control(const char (&code)[5], int32_t argument = 0) {
        NetMessage control(kMsgGameControl, KindInfo(kMsgGameControl).size);
        control.Put32(24, NetFourCC(code));
        control.Put32(28, argument);
        return control;
    }
    static NetMessage Options(int32_t id, const char (&mode)[5]) {
        NetMessage options(kMsgInitGameOptions, KindInfo(kMsgInitGameOptions).size);
        options.PutString(57, 35, "Fixture");
        options.Put32(92, id);
        options.Put32(96, NetFourCC(mode));
        return options;
    }
    // Every town of `slot`'s power, connected or not.
    static std::vector<bool> Connected(int16_t slot) {
        std::vector<bool> connected;
        TList* towns = Power(slot)->Towns();
        for (int32_t i = 1; towns != nullptr && i <= towns->GetCount(); ++i) {
            if (auto* town = dynamic_cast<TTown*>(towns->At(i))) connected.push_back(town->IsConnected());
        }
        return connected;
    }
    static void FlipConnected(int16_t slot) {
        TList* towns = Power(slot)->Towns();
        for (int32_t i = 1; towns != nullptr && i <= towns->GetCount(); ++i) {
            if (auto* town = dynamic_cast<TTown*>(towns->At(i))) town->SetConnected(!town->IsConnected());
        }
    }

    IMapDrawing* keptDrawing_ = nullptr;
    int16_t keptLocal_ = -1;
};

// The host's game reached its last turn and sends every machine to a game of its own
// ('newg', carrying the turn its game ended in). A player whose own game is not yet there is
// told then that the game is over; one told at its own last turn, or whose host began anew
// for another reason, is not told again. Either way the machine leaves for a new game.
TEST_F(NetClientGame, APlayerNotYetAtTheLastTurnIsToldWhenTheHostsGameEnds) {
    struct OwnGame : HeldGame {
        void ReturnToTitle() override { ++started; }
        int started = 0;
    };
    struct Case {
        const char* what;
        int16_t hostTurn;
        int16_t clientTurn;
        bool told;
    };
    const Case cases[] = {
        {"a turn behind the host's end", kLastTurn, kLastTurn - 1, true},
        {"at the last turn already", kLastTurn, kLastTurn, false},
        {"the host began anew mid-game", 12, 12, false},
    };
    // The turn of the running game, which both machines share here.
    const auto setTurn = [](int16_t turn) {
        gSimMgr->fYear = static_cast<int16_t>((turn + 1) / 2);
        gSimMgr->fSeason = turn % 2 != 0 ? int16_t{1} : int16_t{3};
        ASSERT_EQ(gSimMgr->TurnNumber(), turn);
    };
    const std::string notice = "ShowNotice 3 \"\" \"" + GetGameString(10060, 0) + "\"";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(BackInTheSession()); // for the next case
        OwnGame own;
        client_->SetGame(&own);
        host_->SetMessagePumping(false);
        setTurn(c.hostTurn);
        game_.h.services.TakeLog();
        host_->SendNewGame();
        setTurn(c.clientTurn);
        ASSERT_TRUE(Until([this] { return client_->State() == kNetStateNone; }));
        EXPECT_EQ(own.started, 1) << "a game of its own begins";
        const CallLog log = game_.h.services.TakeLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), notice), c.told ? 1 : 0);
        host_->SetMessagePumping(true);
        client_->SetGame(nullptr);
    }
}

// 'rege' rebuilds the country regions at a client (the host draws its own).
TEST_F(NetClientGame, TheHostsRegionsCodeRebuildsTheCountryRegions) {
    RecordingDrawing drawing;
    Services().mapDrawing = &drawing;
    AtClient(Control("rege"));
    EXPECT_EQ(drawing.rebuilt, 1);
}

// 'tras' recomputes which of this machine's own towns the railways reach; the towns of
// powers run elsewhere are left as the host sent them.
TEST_F(NetClientGame, TheHostsRailCodeRecomputesOnlyTheOwnPowersTowns) {
    const int16_t remote = kOwn == 0 ? 1 : 0;
    const std::vector<bool> own = Connected(kOwn);
    ASSERT_FALSE(own.empty());
    FlipConnected(kOwn);
    FlipConnected(remote);
    const std::vector<bool> remoteFlipped = Connected(remote);
    ASSERT_NE(Connected(kOwn), own);
    AtClient(Control("tras"));
    EXPECT_EQ(Connected(kOwn), own);
    EXPECT_EQ(Connected(remote), remoteFlipped);
}

// 'newg': the host has taken this machine's power and drives its game no more. The machine
// leaves the session (the host sees its player go and hears nothing more from it), its
// player is told of the power lost when nobody told it yet (the host found the ruler
// ousted before this machine's city phase did; once told, not again), and a game of its
// own begins.
TEST_F(NetClientGame, TheHostsNewGameCodeSendsThisMachineToAGameOfItsOwn) {
    struct OwnGame : HeldGame {
        void ReturnToTitle() override { ++started; }
        int started = 0;
    };
    const struct {
        const char* what;
        bool ousted;
        bool told;
    } cases[] = {{"the host found the ruler ousted first", true, true}, {"the ruler was told already", false, false}};
    ASSERT_EQ(Services().viewMgr, &game_.h.services);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(BackInTheSession()); // for the next case
        OwnGame own;
        client_->SetGame(&own);
        if (c.ousted) Power(kOwn)->ChangeOverlord(2, 0);
        ASSERT_EQ(Power(kOwn)->IsOusted(), c.ousted);
        game_.h.services.TakeLog();
        host_->SetMessagePumping(false);

        host_->SendGameControl(kCtlNewGame, 0, kOwn);
        ASSERT_TRUE(Until([this] { return client_->State() == kNetStateNone; }));
        Until([this] { return !host_->NetMgr()->IsPlayer(clientId_); });
        EXPECT_FALSE(client_->IsClient());
        EXPECT_FALSE(host_->NetMgr()->IsPlayer(clientId_)) << "the host sees its player go";
        std::vector<int32_t> senders;
        while (const std::optional<NetMessage> message = host_->NetMgr()->Receive()) senders.push_back(message->sender());
        EXPECT_EQ(std::count(senders.begin(), senders.end(), clientId_), 0) << "nothing came from the client";
        EXPECT_EQ(own.started, 1);
        const CallLog log = game_.h.services.TakeLog();
        const auto saw = [&log](const std::string& start) {
            return std::count_if(log.begin(), log.end(), [&start](const std::string& line) { return line.starts_with(start); });
        };
        EXPECT_EQ(saw("ShowScreen 1504 1"), c.told ? 1 : 0);
        EXPECT_EQ(saw("ShowMessage \"I'm afraid we are no longer in power."), c.told ? 1 : 0);
        EXPECT_FALSE(Power(kOwn)->IsOusted());
        host_->SetMessagePumping(true);
        client_->SetGame(nullptr);
    }
}

// Kind 11: every capital the host founded for a power run elsewhere is set here, with the
// country's name; this machine's own power keeps its capital and its name.
TEST_F(NetClientGame, TheCapitalsReachThePowersRunElsewhereButNeverTheOwn) {
    const int16_t remote = 2;
    const int16_t remoteSite = TileOf(remote);
    const int16_t ownSite = TileOf(kOwn);
    ASSERT_GE(remoteSite, 0);
    ASSERT_GE(ownSite, 0);
    const int32_t ownCapital = Power(kOwn)->CapitalTile();
    const std::string ownName = Power(kOwn)->GetName();
    NetMessage sites(kNetMsgAllCitySites, KindInfo(kNetMsgAllCitySites).size);
    for (int16_t id = 0; id < kCountryCount; ++id) sites.Put16(28 + 2 * static_cast<std::size_t>(id), -1);
    sites.Put16(28 + 2 * remote, remoteSite);
    sites.PutString(74 + 33 * remote, 33, "Farport");
    sites.PutString(833 + 33 * remote, 33, "Remotia");
    sites.Put16(28 + 2 * kOwn, ownSite);
    sites.PutString(74 + 33 * kOwn, 33, "Nowhere");
    sites.PutString(833 + 33 * kOwn, 33, "Impostoria");
    AtClient(sites);

    EXPECT_EQ(Power(remote)->CapitalTile(), remoteSite);
    EXPECT_EQ(Power(remote)->GetName(), "Remotia");
    EXPECT_NE(gMapMgr->fTiles[static_cast<std::size_t>(remoteSite)].fSite & kSiteNationalCapital, 0);
    std::string province;
    gMapMgr->GetProvinceName(gMapMgr->fTiles[static_cast<std::size_t>(remoteSite)].fProvince, province);
    EXPECT_EQ(province, "Farport");

    EXPECT_EQ(Power(kOwn)->CapitalTile(), ownCapital);
    EXPECT_EQ(Power(kOwn)->GetName(), ownName);
}

// Kind 11 for a minor nation: this machine sets its capital up on the tile the host chose,
// as the host's own set-up made it there: the province's capital, a national capital on
// open land without specials, with its port zone; no port, depot or service area of a
// great power's capital city.
TEST_F(NetClientGame, EachMinorsCapitalIsSetUpOnTheHostsTile) {
    constexpr int16_t kMinor = 9;
    {
        auto* remote = new TRemoteMinor();
        remote->InitMinor(kMinor);
        TObject* old = CountryObject(kMinor);
        SetCountryObject(kMinor, remote);
        if (old != nullptr) old->Free();
    }
    // The host drew a tile other than the one this world marks.
    int16_t site = -1;
    for (std::size_t t = 0; t < gMapMgr->fTiles.size() && site < 0; ++t) {
        const TileRec& rec = gMapMgr->fTiles[t];
        if (rec.fOwner == kMinor && rec.fSite == 0 && (rec.fTerrain != kTerrainOpen || rec.fSpecials[0] != kNoSpecial))
            site = static_cast<int16_t>(t);
    }
    ASSERT_GE(site, 0);
    const int16_t province = gMapMgr->fTiles[static_cast<std::size_t>(site)].fProvince;
    NetMessage sites(kNetMsgAllCitySites, KindInfo(kNetMsgAllCitySites).size);
    for (int16_t id = 0; id < kCountryCount; ++id) sites.Put16(28 + 2 * static_cast<std::size_t>(id), -1);
    sites.Put16(28 + 2 * kMinor, site);
    sites.PutString(74 + 33 * kMinor, 33, "Harbourtown");
    sites.PutString(833 + 33 * kMinor, 33, "Minoria");
    AtClient(sites);

    const TileRec& rec = gMapMgr->fTiles[static_cast<std::size_t>(site)];
    EXPECT_EQ(Country(kMinor)->CapitalTile(), site);
    EXPECT_EQ(Country(kMinor)->GetName(), "Minoria");
    EXPECT_EQ(rec.fSite, kSiteNationalCapital | kSiteCapitalCity);
    EXPECT_EQ(rec.fTerrain, kTerrainOpen);
    EXPECT_EQ(rec.fSpecials[0], kNoSpecial);
    EXPECT_EQ(rec.fSpecials[1], kNoSpecial);
    EXPECT_EQ(gMapMgr->GetProvince(province)->fCapitalTile, site);
    EXPECT_NE(FindPortZone(site), nullptr);
    std::string name;
    gMapMgr->GetProvinceName(province, name);
    EXPECT_EQ(name, "Harbourtown");
}

// A copy of a power played at another machine, deep in debt and at its last turn over the
// credit line: its money is the host's to judge. This machine charges it no interest, warns
// its own player of nothing and reports no loss for it.
TEST_F(NetClientGame, TheMoneyLendersLeaveThePowersRunElsewhereAlone) {
    TGreatPower* copy = Power(2);
    TGreatPowerAccounts accounts = copy->Accounts();
    accounts.cash = -kCashLimit / 2;
    accounts.creditLimit = 0;
    accounts.debtTurns = 5;
    ASSERT_TRUE(copy->SetAccounts(accounts));
    game_.h.services.TakeLog();
    const std::size_t sent = network_->framesSent();

    copy->DoMoneyLenders();
    EXPECT_EQ(GreatPowerObject(2), copy);
    EXPECT_EQ(copy->Cash(), -kCashLimit / 2);
    EXPECT_EQ(copy->Accounts().debtTurns, 5);
    for (const std::string& line : game_.h.services.TakeLog()) {
        EXPECT_FALSE(line.starts_with("ShowMessage")) << line;
    }
    client_->NetMgr()->Service();
    EXPECT_EQ(network_->framesSent(), sent) << "nothing goes to the host";
}

// Kind 40 as the host's sender makes it: a minor joins the empire of a power run at another
// machine, or of this machine's own. The change is taken here without a failure; the
// defence of the new member is planned by the machine that runs its master.
TEST_F(NetClientGame, AMinorJoiningAnEmpireIsTakenHereWithoutAFailure) {
    struct Case {
        const char* name;
        int16_t minor;
        int16_t master;
    };
    for (const Case c : {Case{"a power run elsewhere", 8, 3}, Case{"this machine's power", 9, kOwn}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Country(c.minor)->Overlord(), kIndependent);
        host_->SendChangeMaster(c.minor, c.master, kJoinEmpire);
        const std::vector<NetMessage> arrived = Arrived(client_);
        ASSERT_EQ(arrived.size(), 1u);
        ASSERT_EQ(arrived[0].kind(), kMsgChangeMaster);
        EXPECT_NO_THROW(AtClient(arrived[0]));
        EXPECT_EQ(Country(c.minor)->Overlord(), kEmpireBase + c.master);
        EXPECT_EQ(Country(c.minor)->ArmySize(), 0) << "its army went to the master";
    }
}

// 'save' writes this machine's copy as "cli_" and the game id in the user data folder; a
// loaded game's options open that copy again (whatever changed since), with this
// machine's own power and the powers run elsewhere as they were, and the game runs.
TEST_F(NetClientGame, TheSavedCopyIsWrittenByTheGameIdAndOpensAgain) {
    AtClient(Options(kGameId, "scn0"));
    ASSERT_EQ(client_->GameId(), kGameId);
    const std::string path = ClientCopyPath("cli_4242");
    ASSERT_FALSE(path.empty());
    std::remove(path.c_str());

    AtClient(Control("save"));
    std::vector<uint8_t> copy;
    ASSERT_TRUE(plat::ReadWholeFile(path, copy));
    const std::vector<uint8_t> running = game_.Save("running");
    EXPECT_TRUE(copy == running) << "the copy is the running game";
    const int32_t cash = Power(kOwn)->Cash();
    Power(kOwn)->AddCash(12345);

    AtClient(Options(kGameId, "load"));
    EXPECT_EQ(Power(kOwn)->Cash(), cash);
    EXPECT_EQ(client_->State(), kNetStateRunning);
    EXPECT_TRUE(client_->IsClient());
    EXPECT_NE(dynamic_cast<TClientGreatPower*>(GreatPowerObject(kOwn)), nullptr);
    EXPECT_NE(dynamic_cast<TRemoteGreatPower*>(GreatPowerObject(2)), nullptr);
}

// A loaded game this machine holds no copy of cannot be played here: the client leaves the
// session and goes back to the title, its game untouched meanwhile.
TEST_F(NetClientGame, WithoutItsCopyAClientLeavesTheLoadedGame) {
    std::remove(ClientCopyPath("cli_777").c_str());
    const TObject* own = GreatPowerObject(kOwn);
    const int32_t cash = Power(kOwn)->Cash();
    AtClient(Options(777, "load"));
    EXPECT_EQ(GreatPowerObject(kOwn), own);
    EXPECT_EQ(Power(kOwn)->Cash(), cash);
    EXPECT_FALSE(client_->IsClient());
    EXPECT_NE(client_->State(), kNetStateRunning);
    EXPECT_TRUE(gSimMgr->IsEnding());
}

// Only a name the game id gives reaches a file.
TEST(NetClientCopyPath, TakesOnlyTheNameOfAGameId) {
    const struct {
        const char* name;
        bool path;
    } rows[] = {{"cli_4242", true}, {"cli_2147483647", true}, {"cli_2147483648", false}, {"cli_0", false},
                {"cli_-5", false},  {"cli_007", false},       {"cli_", false},           {"cli_12/..", false},
                {"slot1", false},   {"cli_1 ", false},        {"", false}};
    for (const auto& row : rows) {
        EXPECT_EQ(!ClientCopyPath(row.name).empty(), row.path) << row.name;
    }
    EXPECT_TRUE(ClientCopyPath("cli_4242").ends_with("cli_4242.kvn"));
}

} // namespace

} // namespace net_client_game_test
