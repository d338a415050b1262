// The game's events carried from one machine to another as they happen in play: the host's
// own code changes its world and sends what it sends, the in-memory network carries it,
// and the client's dispatcher takes it into a client's copy of the same world (the world
// as it was before the event, loaded again and seen as a client sees it: its own power,
// and copies of the others). The client ends with what the host has, fails nowhere,
// records each notice once and sends nothing back. The state of the nation goes the
// other way, from the client's sender to the host's dispatcher.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "NetGameFixture.h"
#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "economy/TradeMgr.h"
#include "economy/TurnStartEvent.h"
#include "engine/NewsMgr.h"
#include "framework/Failure.h"
#include "map/MapMgr.h"
#include "net/NetPowers.h"
#include "services/GameObjects.h"
#include "services/Services.h"
#include "services/TurnEngine.h"
#include "support/RecordingServices.h"

namespace net_events_test {

namespace {

constexpr int16_t kHostSlot = 0;
constexpr int16_t kClientSlot = 1;
constexpr int16_t kComputer = 2;
constexpr int16_t kOtherComputer = 3;
constexpr int16_t kProvinceTaken = 309;

TGreatPower* Power(int16_t slot) { return dynamic_cast<TGreatPower*>(GreatPowerObject(slot)); }
TCountry* CountryAt(int16_t id) { return dynamic_cast<TCountry*>(CountryObject(id)); }
TNewsMgr& News() { return *dynamic_cast<TNewsMgr*>(Services().newsMgr); }
std::size_t PaperOf(int16_t power) { return News().DiplomacyEvents(power).size(); }

// A province of `owner` other than its capital's.
int16_t OutlyingProvinceOf(int16_t owner) {
    const int16_t capital = CountryAt(owner)->GetCapitalProvince();
    for (int p = 0; p < kProvinceCount; ++p) {
        if (gMapMgr->fProvinces[static_cast<std::size_t>(p)].fOwner == owner && p != capital) return static_cast<int16_t>(p);
    }
    return -1;
}

// The first minor nation that is nobody's.
int16_t FreeMinor() {
    for (int16_t id = kFirstMinorId; id < kCountryCount; ++id) {
        if (const TCountry* minor = CountryAt(id); minor != nullptr && minor->Overlord() == -1) return id;
    }
    return -1;
}

// Whether every tile of the province is `owner`'s, and the province itself.
bool HeldWhole(int16_t province, int16_t owner) {
    const ProvinceRec& record = gMapMgr->fProvinces[static_cast<std::size_t>(province)];
    if (record.fOwner != owner) return false;
    for (int i = 0; i < record.fTileCount && i < kProvinceTileSlots; ++i) {
        if (gMapMgr->GetTile(record.fTiles[i])->fOwner != owner) return false;
    }
    return true;
}

// The newspaper's events of `kind` (a paper's, or every paper's).
std::size_t StoriesOf(int32_t kind) {
    std::size_t count = 0;
    for (const NewsEvent& event : News().Events()) count += event.kind == kind ? 1 : 0;
    return count;
}

std::string KindsOf(const std::vector<NetMessage>& messages) {
    std::string kinds;
    for (const NetMessage& message : messages) kinds += std::to_string(message.kind()) + ' ';
    return kinds;
}

// One event: what the sending machine does, what it then holds, and what the receiving
// machine must hold once it has taken what came.
struct EventCase {
    const char* name;
    std::function<void()> act;
    std::function<void()> sender; // checked at the sending machine; may be empty
    std::function<void()> receiver;
    // What both machines hold before the event (set on each; may be empty).
    std::function<void()> setting = nullptr;
    // The phase the host synchronises when it takes a client's message.
    int32_t hostPhase = kPhWaitingToEndTurn;
};

class NetEvents : public NetGameFixture {
protected:
    void SetUp() override {
        NetGameFixture::SetUp();
        if (HasFatalFailure()) return;
        keptLocal_ = gSimMgr->fLocalPower;
        province_ = OutlyingProvinceOf(kComputer);
        minor_ = FreeMinor();
        ASSERT_GE(province_, 0);
        ASSERT_GE(minor_, 0);
        tile_ = TileOf(static_cast<uint8_t>(minor_));
        ASSERT_GE(tile_, 0);
        ASSERT_EQ(Power(kClientSlot)->TurnStartEventCount(), 0);
        ASSERT_EQ(Power(kClientSlot)->TradeNoticeCount(kCoal), 0);
        for (const int16_t slot : {kHostSlot, kClientSlot, kComputer}) ASSERT_EQ(PaperOf(slot), 0u);
        for (const int32_t kind : {kTreatyStory, kShortageStory, kMiscStory}) stories_.push_back(StoriesOf(kind));
        before_ = game_.Save("before");
        ASSERT_FALSE(before_.empty());
    }
    void TearDown() override {
        if (gSimMgr != nullptr) gSimMgr->fLocalPower = keptLocal_;
        NetGameFixture::TearDown();
    }

    // The world as it was before the event, in a game of one machine; false when it could
    // not be loaded.
    bool Restore() {
        gSimMgr->fNetMode = kNetSingle;
        Services().multiplayerMgr = savedMultiplayer_;
        const bool loaded = game_.Load(before_);
        EXPECT_TRUE(loaded);
        return loaded;
    }

    // The world as it was, seen from the host: its own power, the client's played there
    // (a proxy), the rest the computer's.
    bool AsHost() {
        if (!Restore()) return false;
        gSimMgr->fNetMode = kNetHost;
        gSimMgr->fLocalPower = kHostSlot;
        Services().multiplayerMgr = host_;
        Become<THostGreatPower>(kHostSlot, 1);
        gSimMgr->fPlayerType[kHostSlot] = kPlayerHuman;
        Become<TProxyGreatPower>(kClientSlot, 1);
        gSimMgr->fPlayerType[kClientSlot] = kPlayerRemoteHuman;
        host_->SetSlotHolder(kHostSlot, host_->LocalPlayerId());
        host_->SetSlotHolder(kClientSlot, clientId_);
        return true;
    }

    // The same world seen from the client: its own power, a copy of every other.
    bool AsClient() {
        if (!Restore()) return false;
        gSimMgr->fNetMode = kNetClient;
        gSimMgr->fLocalPower = kClientSlot;
        Services().multiplayerMgr = client_;
        HoldPowersAsClient(kClientSlot);
        client_->SetSlotHolder(kHostSlot, host_->LocalPlayerId());
        client_->SetSlotHolder(kClientSlot, clientId_);
        return true;
    }

    // Hands each message to `machine`'s dispatcher, then what it sent itself, until nothing
    // more comes; answers the failures reported meanwhile.
    int Take(TMultiplayerMgr* machine, std::vector<NetMessage> messages) {
        int failures = 0;
        while (!messages.empty()) {
            for (const NetMessage& message : messages) {
                try {
                    EXPECT_EQ(machine->HandleMessage(message), 1) << "kind " << message.kind();
                } catch (const TFailure&) {
                    ++failures;
                }
            }
            messages = Arrived(machine);
        }
        return failures;
    }

    // Does `act` at one machine (its own broadcasts taken there) and checks it; the other
    // machine takes what came into its copy of the world as it was and is checked; it sent
    // nothing back.
    void Carry(const EventCase& event, bool fromHost) {
        SCOPED_TRACE(event.name);
        TMultiplayerMgr* from = fromHost ? host_ : client_;
        TMultiplayerMgr* to = fromHost ? client_ : host_;
        if (!(fromHost ? AsHost() : AsClient())) return;
        if (event.setting) event.setting();
        int failures = 0;
        try {
            event.act();
        } catch (const TFailure&) {
            ++failures;
        }
        failures += Take(from, Arrived(from));
        EXPECT_EQ(failures, 0) << "failures at the sender";
        if (event.sender) event.sender();
        const std::vector<NetMessage> sent = Arrived(to);

        if (!(fromHost ? AsClient() : AsHost())) return;
        if (event.setting) event.setting();
        // A client's report is taken while the host synchronises the phase it belongs to.
        if (!fromHost) host_->BeginPhase(event.hostPhase, event.hostPhase + 1);
        EXPECT_EQ(Take(to, sent), 0) << "failures at the receiver taking " << KindsOf(sent);
        event.receiver();
        const std::vector<NetMessage> back = Arrived(from);
        if (fromHost) {
            EXPECT_TRUE(back.empty()) << "the client sent " << KindsOf(back);
        }
    }

    static constexpr int16_t kCoal = 3;
    static constexpr int32_t kTreatyStory = 4;
    static constexpr int32_t kShortageStory = 15;
    static constexpr int32_t kMiscStory = 17;

    std::vector<uint8_t> before_;
    int16_t keptLocal_ = 0;
    int16_t province_ = -1;
    int16_t minor_ = -1;
    int16_t tile_ = -1;
    std::vector<std::size_t> stories_; // of kinds 4, 15 and 17 before the event
};

TEST_F(NetEvents, EachEventOfTheHostReachesTheClientAsTheHostHasIt) {
    const auto noNotices = [] {
        for (const int16_t slot : {kHostSlot, kClientSlot, kComputer, kOtherComputer}) EXPECT_EQ(PaperOf(slot), 0u) << slot;
    };
    const auto oneNotice = [](int16_t slot, int32_t code) {
        EXPECT_EQ(PaperOf(slot), 1u) << "the notice of power " << slot;
        if (PaperOf(slot) > 0) {
            EXPECT_EQ(News().DiplomacyEvents(slot)[0].code, code);
        }
    };
    const std::vector<EventCase> events = {
        {"a computer power's province falls to the client's power",
         [this] { gMapMgr->TransferProvince(province_, kClientSlot); },
         [] { EXPECT_EQ(PaperOf(kClientSlot), 0u) << "the notice went to the client"; },
         [&, this] {
             EXPECT_TRUE(HeldWhole(province_, kClientSlot));
             oneNotice(kClientSlot, kProvinceTaken);
         }},
        {"a province changes hands between two computer powers",
         [this] { gMapMgr->TransferProvince(province_, kOtherComputer); }, nullptr,
         [&, this] {
             EXPECT_TRUE(HeldWhole(province_, kOtherComputer));
             noNotices();
         }},
        {"a minor becomes the client's power's colony",
         [this] { CountryAt(minor_)->ChangeOverlord(kClientSlot, kBecomeColony); },
         [] { EXPECT_EQ(PaperOf(kClientSlot), 0u) << "the notice went to the client"; },
         [&, this] {
             EXPECT_EQ(CountryAt(minor_)->Overlord(), kColonyBase + kClientSlot);
             oneNotice(kClientSlot, kCameUnderNotice);
         }},
        {"a minor joins the host's power's empire",
         [this] { CountryAt(minor_)->ChangeOverlord(kHostSlot, kJoinEmpire); },
         [&] { oneNotice(kHostSlot, kCameUnderNotice); },
         [&, this] {
             EXPECT_EQ(CountryAt(minor_)->Overlord(), kEmpireBase + kHostSlot);
             EXPECT_EQ(DiplomacyMgr()->GetStatus(minor_, kHostSlot), kStatusEmpireMember);
             noNotices();
         }},
        {"a minor joins a computer power's empire",
         [this] { CountryAt(minor_)->ChangeOverlord(kComputer, kJoinEmpire); }, nullptr,
         [&, this] {
             EXPECT_EQ(CountryAt(minor_)->Overlord(), kEmpireBase + kComputer);
             noNotices();
         }},
        {"a computer power becomes the host's power's colony",
         [] { Power(kComputer)->ChangeOverlord(kHostSlot, kBecomeColony); },
         [&] { oneNotice(kHostSlot, kCameUnderNotice); },
         [&] {
             EXPECT_EQ(Power(kComputer)->Overlord(), kColonyBase + kHostSlot);
             EXPECT_EQ(Power(kComputer)->Master(), kHostSlot);
             noNotices();
         }},
        {"a computer power joins another's empire",
         [] { Power(kOtherComputer)->ChangeOverlord(kComputer, kJoinEmpire); }, nullptr,
         [&] {
             EXPECT_EQ(Power(kOtherComputer)->Overlord(), kEmpireBase + kComputer);
             noNotices();
         }},
        {"the client's power becomes a computer power's colony",
         [] { Power(kClientSlot)->ChangeOverlord(kComputer, kBecomeColony); }, nullptr,
         [&] {
             EXPECT_EQ(Power(kClientSlot)->Overlord(), kColonyBase + kComputer);
             EXPECT_NE(dynamic_cast<TClientGreatPower*>(Power(kClientSlot)), nullptr);
             noNotices();
         }},
        {"a notice for the client's power",
         [] { Power(kClientSlot)->AddDiplomacyNotice(kOtherComputer, kProposeAlliance); },
         [] { EXPECT_EQ(PaperOf(kClientSlot), 0u) << "the notice went to the client"; },
         [&] { oneNotice(kClientSlot, kProposeAlliance); }},
        {"a notice for the host's power",
         [] { Power(kHostSlot)->AddDiplomacyNotice(kOtherComputer, kProposeAlliance); },
         [&] { oneNotice(kHostSlot, kProposeAlliance); }, noNotices},
        {"the news of a computer power",
         [] { News().RecordNewsEvent(kComputer, {kProposeAlliance, 0b1100}, false); },
         [&] { oneNotice(kComputer, kProposeAlliance); }, noNotices},
        {"a treaty in the papers",
         [] { News().RecordTreatyEvent(kTreatyStory, kComputer, kOtherComputer, false); },
         // in the papers of both
         [this] { EXPECT_EQ(StoriesOf(kTreatyStory), stories_[0] + 2); },
         [this] { EXPECT_EQ(StoriesOf(kTreatyStory), stories_[0] + 2); }},
        {"a shortage in the papers",
         [this] { News().RecordShortageEvent(kComputer, minor_, kCoal, false); },
         [this] { EXPECT_EQ(StoriesOf(kShortageStory), stories_[1] + 1); },
         [this] { EXPECT_EQ(StoriesOf(kShortageStory), stories_[1] + 1); }},
        {"a miscellaneous story",
         [] { News().RecordMiscEvent(kComputer, kNewsOpeningSecond, false); },
         [this] { EXPECT_EQ(StoriesOf(kMiscStory), stories_[2] + 1); },
         [this] { EXPECT_EQ(StoriesOf(kMiscStory), stories_[2] + 1); }},
        {"a land sale for the client's power",
         [this] {
             auto* sale = new TLandSaleEvent();
             sale->Init(tile_, kOtherComputer);
             Power(kClientSlot)->AddTurnStartEvent(sale);
         },
         [] { EXPECT_EQ(Power(kClientSlot)->TurnStartEventCount(), 0) << "the host keeps none"; },
         [] { EXPECT_EQ(Power(kClientSlot)->TurnStartEventCount(), 1); }},
        {"a deal the client's power did not get",
         [this] { TradeMgr()->ExecuteDeal(kClientSlot, minor_, 0, 50, kCoal, false, false); },
         [] { EXPECT_EQ(Power(kClientSlot)->TradeNoticeCount(kCoal), 1); },
         [] { EXPECT_EQ(Power(kClientSlot)->TradeNoticeCount(kCoal), 1); }},
        // The client's copy of the minor knows nothing of the minor's coal (the host keeps
        // the minors' stocks): the host's deal stands there all the same.
        {"a deal the client's power got from a minor",
         [this] { TradeMgr()->ExecuteDeal(kClientSlot, minor_, 5, 50, kCoal, true, false); },
         [] { EXPECT_EQ(Power(kClientSlot)->Traded(kCoal), 5); },
         [] {
             EXPECT_EQ(Power(kClientSlot)->Traded(kCoal), 5);
             EXPECT_EQ(Power(kClientSlot)->TradeNoticeCount(kCoal), 1);
         },
         [this] {
             auto* minor = dynamic_cast<TMinor*>(CountryAt(minor_));
             ASSERT_NE(minor, nullptr);
             minor->SetStock(kCoal, gSimMgr->IsHost() ? 20 : 0);
             ASSERT_EQ(Power(kClientSlot)->Traded(kCoal), 0);
         }},
    };
    for (const EventCase& event : events) Carry(event, true);
}

// Two computer powers at war, set as the host's matrices set them at a client.
void AtWar(int16_t a, int16_t b) {
    std::array<int16_t, TDiplomacyMgr::kMatrixValues> values{};
    DiplomacyMgr()->CopyMatrices(values);
    for (const auto& [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
        values[static_cast<std::size_t>(kCountryCount * kCountryCount + x * kCountryCount + y)] = kStatusWar;
    }
    DiplomacyMgr()->SetMatrices(values);
}

// A perilous invite taken up by the client's player: the host takes over the inviter's wars
// for the client's power; the client declares nothing itself.
TEST_F(NetEvents, AClientsYesToAPerilousInviteIsTheHostsToCarryOut) {
    EventCase invite{"a perilous invite taken up",
                     [] {
                         auto* views = dynamic_cast<RecordingServices*>(Services().viewMgr);
                         ASSERT_NE(views, nullptr);
                         views->offerAnswer = true;
                         const int32_t kept = gAutoTurnCount;
                         gAutoTurnCount = 0; // the player answers
                         Power(kClientSlot)->AnswerOffers();
                         gAutoTurnCount = kept;
                     },
                     [] { EXPECT_NE(DiplomacyMgr()->GetStatus(kClientSlot, kOtherComputer), kStatusWar); },
                     [] {
                         EXPECT_EQ(DiplomacyMgr()->GetStatus(kClientSlot, kOtherComputer), kStatusWar);
                         EXPECT_EQ(DiplomacyMgr()->PendingWarCount(), 1);
                     }};
    invite.setting = [] {
        AtWar(kComputer, kOtherComputer);
        Power(kClientSlot)->TGreatPower::ReceiveOffer(kComputer, kPerilousInvite);
    };
    invite.hostPhase = kPhEverybodyDoDiplomacy;
    Carry(invite, false);
}

TEST_F(NetEvents, TheStateOfTheClientsNationReachesTheHost) {
    Carry({"the state of the nation",
           [this] {
               Power(kClientSlot)->SetStock(kCoal, 77);
               client_->SendStateOfTheNation(kClientSlot);
           },
           nullptr,
           [] {
               EXPECT_EQ(Power(kClientSlot)->GetStock(kCoal), 77);
               EXPECT_NE(dynamic_cast<TProxyGreatPower*>(Power(kClientSlot)), nullptr);
           }},
          false);
}

// The client's player answers the host's offer of a minor's coal: the answer goes to the
// host, which books it, though the client's copy of the minor holds none of it (the host
// keeps the minors' stocks). Refused at the client as more than the seller has, the answer
// never left it, and the host's trade waited for it for ever.
TEST_F(NetEvents, TheClientsAnswerToAnOfferReachesTheHostWhateverItsCopyOfTheSellerHolds) {
    const struct {
        const char* name;
        int16_t units; // 0: refused
    } answers[] = {{"the offer taken", 5}, {"the offer refused", 0}};
    for (const auto& answer : answers) {
        Carry({answer.name,
               [this, &answer] { EXPECT_TRUE(TradeMgr()->ExecuteDeal(kClientSlot, minor_, answer.units, 50, kCoal, false, false)); },
               nullptr,
               [&answer] {
                   EXPECT_EQ(Power(kClientSlot)->Traded(kCoal), answer.units);
                   EXPECT_EQ(Power(kClientSlot)->TradeNoticeCount(kCoal), 1);
               },
               [this] {
                   auto* minor = dynamic_cast<TMinor*>(CountryAt(minor_));
                   ASSERT_NE(minor, nullptr);
                   minor->SetStock(kCoal, gSimMgr->IsHost() ? 20 : 0);
                   if (gSimMgr->IsHost()) host_->SendTradeOffer(kClientSlot, minor_, 5, 50, kCoal);
               }},
              false);
    }
}

} // namespace

} // namespace net_events_test
