// Whether a received message may take effect: a table of what a client may and may not
// send (judged by the slot the host's table gives the sender, never by the message's own
// slot byte), then the same refusals made to a host running a real game, whose shared
// state (the saved game past its header) stays as it was.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NetGameFixture.h"
#include "economy/GreatPower.h"
#include "map/MapMgr.h"
#include "net/MultiplayerMgr.h"
#include "net/NetAdmission.h"
#include "net/NetRecords.h"
#include "services/GameObjects.h"

namespace net_admission_test {

namespace {

// A small world the rules answer from: tile 10 and province 4 are slot 1's, tile 11 and
// province 5 slot 3's; slot 4 has lost its last province; slot 1 has offers 1 and 2.
struct FakeRules : INetRules {
    // Slot 4 is the beaten power and slot 3 is not, so a loss code naming 4 is admitted from slot
    // 1 while the same code naming 3 is refused.
    bool PowerBeaten(int16_t slot) const override { return slot == 4; }
    bool OfferPending(int16_t slot, int16_t offer) const override { return slot == 1 && offer >= 1 && offer <= 2; }
    // Tiles other than 10 and 11 have no owner, so a case that needs an owned tile must use one of
    // those two.
    uint8_t TileOwner(int16_t tile) const override { return tile == 10 ? 1 : tile == 11 ? 3 : kOwnerNone; }
    uint8_t ProvinceOwner(int16_t province) const override {
        return province == 4 ? 1 : province == 5 ? 3 : kOwnerNone;
    }
};

// The code goes at offset 24 and its argument at 28. In the loss and take-back cases the argument
// is the slot meant, which may differ from the sender's.
NetMessage Control(int32_t code, int32_t argument) {
    NetMessage m(kMsgGameControl, 32);
    m.Put32(24, code);
    m.Put32(28, argument);
    return m;
}

// The offset of the slot depends on the kind: 24 for a bank statement, 28 for a state of the
// nation or a report. The size comes from KindInfo, so a case varies the slot and not the length.
NetMessage Slot16(int32_t kind, std::size_t at, int16_t slot) {
    NetMessage m(kind, KindInfo(kind).size);
    m.Put16(at, slot);
    return m;
}

// Slot and offer number vary while the answer at offset 28 stays 1, so two cases that differ in
// outcome differ in who answers or in which offer is named.
NetMessage Response(int16_t slot, int16_t offer) {
    NetMessage m = Slot16(kMsgDiplomacyResponse, 24, slot);
    m.Put32(28, 1);
    m.Put16(32, offer);
    return m;
}

// The fourth value stays 1 although the offer in the deal test below carries 120 in that place.
// The answer is admitted all the same, so a client's figure there does not decide admission.
NetMessage Deal(int16_t buyer, int16_t seller, int16_t units, int16_t commodity) {
    return MakeDealResults(7, {buyer, seller, units, 1, commodity, 0});
}

// Tile news: the tile and the owner byte of the record sent.
NetMessage TileNews(int16_t tile, uint8_t owner) {
    // The tile number is at 28 and the tile's record starts at 32, with the owner at byte 4 of the
    // record, which is offset 36 of the message.
    NetMessage m(kMsgTileNews, KindInfo(kMsgTileNews).size);
    m.Put16(28, tile);
    m.Put8(32 + 4, owner);
    return m;
}

// The province's record also starts at 32, but its owner is the first byte, unlike the tile record
// where it is the fifth.
NetMessage ProvinceNews(int16_t province, uint8_t owner) {
    NetMessage m(kMsgProvinceNews, KindInfo(kMsgProvinceNews).size);
    m.Put16(28, province);
    m.Put8(32, owner);
    return m;
}

// A roster names its country by a letter just after the stream head, not by a slot number: in the
// cases 'b' is the sender's own, slot 1, and 'd' is another country's.
NetMessage ArmyRoster(char letter) {
    NetMessage m(kMsgArmyRoster, kNetStreamHeadSize + 4);
    m.Put8(kNetStreamHeadSize, static_cast<uint8_t>(letter));
    return m;
}

struct AdmitCase {
    const char* what;
    NetMessage message;
    bool admitted;
    // A row that leaves this at -1 is judged outside any synchronisation, which is itself enough
    // to refuse a report of one's own.
    int32_t phase = -1;         // the phase the host synchronises
    bool statementOpen = true;  // the sender's accounts are awaited
};

// The slot is two bytes wide in a news event and one byte in the other news kinds. The width
// matters: a two-byte write at 27, where a treaty holds its slot, would spill into offset 28.
NetMessage News(int32_t kind, std::size_t at, int8_t slot) {
    NetMessage m(kind, KindInfo(kind).size);
    if (kind == kMsgNewsEvent) {
        m.Put16(at, slot);
    } else {
        m.Put8(at, static_cast<uint8_t>(slot));
    }
    return m;
}

// From a client that plays slot 1, to the host. Slot 0 is the host's, claimed.
std::vector<AdmitCase> ClientCases() {
    // A row gives the label, the message, whether it is admitted, then the phase and whether
    // accounts are awaited. Most rules have a taken row and a refused twin that differs in one
    // thing: the report of slot 1 passes in phases 21 and 6, but not in 5 or outside a phase, and
    // slot 2's fails in 21. A new rule is best added as such a pair.
    std::vector<AdmitCase> cases = {
        {"its own report of the military work", Slot16(kMsgLetsPretendWereMarried, 28, 1), true, 21},
        {"its own report of its diplomacy", Slot16(kMsgLetsPretendWereMarried, 28, 1), true, 6},
        {"its own report in the turn's synchronisation", Slot16(kMsgLetsPretendWereMarried, 28, 1), false, 5},
        {"its own report outside a synchronisation", Slot16(kMsgLetsPretendWereMarried, 28, 1), false},
        {"another slot's report", Slot16(kMsgLetsPretendWereMarried, 28, 2), false, 21},
        {"its own state of the nation", Slot16(kMsgStateOfTheNation, 28, 1), true, 5},
        {"its own state of the nation at the end of the military work", Slot16(kMsgStateOfTheNation, 28, 1), false, 21},
        {"another slot's state of the nation", Slot16(kMsgStateOfTheNation, 28, 3), false, 5},
        {"its own bank statement", Slot16(kMsgBankStatement, 24, 1), true},
        {"its own bank statement once it came", Slot16(kMsgBankStatement, 24, 1), false, -1, false},
        {"another slot's bank statement", Slot16(kMsgBankStatement, 24, 3), false},
        {"news for its own paper", News(kMsgNewsEvent, 24, 1), true},
        {"news for another power's paper", News(kMsgNewsEvent, 24, 3), false},
        {"a treaty of its own", News(kMsgNewsTreatyEvent, 27, 1), true},
        {"a treaty of others", News(kMsgNewsTreatyEvent, 27, 4), false},
        {"a shortage of its own", News(kMsgNewsShortageEvent, 24, 1), true},
        {"another power's shortage", News(kMsgNewsShortageEvent, 24, 2), false},
        {"news of its own", News(kMsgNewsMiscEvent, 24, 1), true},
        {"news of another country", News(kMsgNewsMiscEvent, 24, 9), false},
        {"its own answer to a waiting offer", Response(1, 2), true},
        {"an answer to an offer that is not waiting", Response(1, 3), false},
        {"an answer for another slot", Response(2, 1), false},
        {"its own capital site", [] {
             // A capital site holds its slot in a single byte at 28, so Slot16 does not fit here.
             // This row passes in phase 2, and the same message fails in phase 5 below.
             NetMessage m(kNetMsgSingleCitySite, 68);
             m.Put8(28, 1);
             return m;
         }(), true, 2},
        {"its own capital site in the turn's synchronisation", [] {
             NetMessage m(kNetMsgSingleCitySite, 68);
             m.Put8(28, 1);
             return m;
         }(), false, 5},
        {"another slot's capital site", [] {
             NetMessage m(kNetMsgSingleCitySite, 68);
             m.Put8(28, 5);
             return m;
         }(), false},
        {"a deal it was never offered", Deal(1, 8, 3, 2), false},
        {"news of its own tile", TileNews(10, 1), true},
        {"news of its own tile giving it away", TileNews(10, 3), false},
        {"news of another power's tile", TileNews(11, 3), false},
        {"news of its own province", ProvinceNews(4, 1), true},
        {"news of its own province taking another owner", ProvinceNews(4, kOwnerNone), false},
        {"news of another power's province", ProvinceNews(5, 3), false},
        {"its own army roster", ArmyRoster('b'), true, 5},
        {"its own army roster after the turn", ArmyRoster('b'), false, 21},
        {"another country's army roster", ArmyRoster('d'), false, 5},
        {"the trade manager", NetMessage(kMsgStreamTradeManager, kNetStreamHeadSize + 4), false},
        {"its own loss", Control(kCtlLose, 1), true},
        {"the loss of a power the host finds beaten", Control(kCtlLose, 4), true},
        {"the loss of a power still standing", Control(kCtlLose, 3), false},
        {"a claim on a slot while holding one", Control(kCtlReport, 5), false},
        {"a typed message", NetMessage(kMsgVerbose, KindInfo(kMsgVerbose).size), true},
        {"a slot request", NetMessage(kNetMsgRequestNationality, KindInfo(kNetMsgRequestNationality).size), true},
    };
    // These codes are the host's to send, so they are refused from a client with no phase set and
    // with its accounts still awaited.
    for (const int32_t code : {kCtlDehumanize, kCtlNewGame, kCtlQuit, kCtlSave, kCtlRegions, kCtlRailTowns}) {
        cases.push_back({"a host's control code", Control(code, 2), false});
    }
    // The message is at least 40 bytes long even where KindInfo gives a smaller size for the kind.
    for (const int32_t kind : {1, 2, 3, 9, 11, 14, 16, 18, 20, 22, 24, 26, 37, 39, 40}) {
        cases.push_back({"a host's kind", NetMessage(kind, std::max<std::size_t>(KindInfo(kind).size, 40)), false});
    }
    return cases;
}

// One context serves all the rows. Phase and statementOpen are set again for each row, so nothing
// carries over from the row before, while the sender stays slot 1 throughout.
TEST(NetAdmission, AClientIsJudgedByTheSlotItHoldsAndThePhase) {
    const FakeRules rules;
    NetAdmitContext client;
    client.hereIsHost = true;
    client.senderSlot = 1;
    for (const AdmitCase& c : ClientCases()) {
        client.currentPhase = c.phase;
        client.statementOpen = c.statementOpen;
        const NetRefusal why = AdmitMessage(c.message, client, rules);
        // Only admitted or refused is compared, not which refusal was given, so the reasons may be
        // reordered or renamed without touching the table.
        EXPECT_EQ(why == NetRefusal::kNone, c.admitted) << c.what << " (kind " << c.message.kind() << ")";
    }
    client.currentPhase = 21;
    // The slot byte a client writes in the header counts for nothing.
    NetMessage report = Slot16(kMsgLetsPretendWereMarried, 28, 2);
    // Body and header now both say 2, in phase 21 where slot 1's own report passes. If the header
    // were believed, 2 would match 2 and the report would be admitted.
    report.setSlot(2);
    EXPECT_NE(AdmitMessage(report, client, rules), NetRefusal::kNone);
    // Everything from the host is taken.
    NetAdmitContext host = client;
    // The copy keeps sender slot 1 and phase 21, so rows meant for another phase or slot pass here
    // because of fromHost alone.
    host.fromHost = true;
    for (const AdmitCase& c : ClientCases()) {
        EXPECT_EQ(AdmitMessage(c.message, host, rules), NetRefusal::kNone) << c.what;
    }
}

TEST(NetAdmission, ADealAnswerMustNameTheOfferMadeToTheSendersPower) {
    const FakeRules rules;
    NetOfferedDeal offered[kGreatPowerCount];
    // The index is the buyer's slot. The entry reads: open, seller 8, 5 units, at 120, commodity
    // 2. An answer for slot 1 may therefore name 0 to 5 units of commodity 2 from seller 8; the
    // rows try 5 and 0, then 6 and -1 on either side of that range.
    offered[1] = {true, 8, 5, 120, 2};
    NetAdmitContext client;
    client.hereIsHost = true;
    client.senderSlot = 1;
    client.offered = offered;
    const struct {
        NetMessage message;
        bool admitted;
    } rows[] = {
        {Deal(1, 8, 5, 2), true},   // all it was offered
        {Deal(1, 8, 0, 2), true},   // turned down
        {Deal(1, 8, 6, 2), false},  // more than offered
        {Deal(1, 8, -1, 2), false},
        {Deal(1, 9, 5, 2), false},  // another seller
        {Deal(1, 8, 5, 3), false},  // another commodity
        {Deal(2, 8, 5, 2), false},  // another buyer
    };
    for (const auto& row : rows) {
        EXPECT_EQ(AdmitMessage(row.message, client, rules) == NetRefusal::kNone, row.admitted)
            << ReadDealResults(row.message).units;
    }
    // On a client, nobody's deal answer from another client is taken.
    client.hereIsHost = false;
    // This is the answer admitted in the first row; only hereIsHost has changed, so the refusal
    // comes from that.
    EXPECT_NE(AdmitMessage(Deal(1, 8, 5, 2), client, rules), NetRefusal::kNone);
    // With the offer answered, the same answer is refused.
    client.hereIsHost = true;
    // The context refers to this array, so closing the entry here is seen by the next call without
    // setting client.offered again.
    offered[1].open = false;
    EXPECT_NE(AdmitMessage(Deal(1, 8, 5, 2), client, rules), NetRefusal::kNone);
}

// 'repo' is taken from a player that holds nothing, only for a slot of a loaded game that
// waits for the sender's key (not taken back yet), and only by the host.
TEST(NetAdmission, ALoadedGamesSlotIsTakenBackOnlyByItsPlayerWithoutOne) {
    const FakeRules rules;
    NetAdmitContext context;
    context.hereIsHost = true;
    EXPECT_NE(AdmitMessage(Control(kCtlReport, 2), context, rules), NetRefusal::kNone); // waits for nobody
    // The mask has one bit per slot: 1 << 2 is 4, which opens slot 2 and leaves slot 0 closed two
    // lines below.
    context.rejoinable = 1 << 2;
    EXPECT_EQ(AdmitMessage(Control(kCtlReport, 2), context, rules), NetRefusal::kNone);
    EXPECT_NE(AdmitMessage(Control(kCtlReport, 0), context, rules), NetRefusal::kNone); // another slot
    context.senderSlot = 3;
    EXPECT_NE(AdmitMessage(Control(kCtlReport, 2), context, rules), NetRefusal::kNone); // holds one
    // The sender holds nothing again and the bit for slot 2 is still set, so the next refusal can
    // come only from this machine not being the host.
    context.senderSlot = -1;
    context.hereIsHost = false;
    EXPECT_NE(AdmitMessage(Control(kCtlReport, 2), context, rules), NetRefusal::kNone); // not the host
}

TEST(NetAdmission, AClientsCopyOfASavedGameIsNamedByADecimalIdOnly) {
    EXPECT_EQ(ClientSaveName(1234), "cli_1234");
    // Ids of 0 and below give no name at all, so a minus sign never gets into a file name.
    EXPECT_EQ(ClientSaveName(0), "");
    EXPECT_EQ(ClientSaveName(-5), "");
}

// --- on a real game --------------------------------------------------------------------------

using NetRefusalOnAGame = NetGameFixture;

// The messages are gathered first and then sent one after another to the same running game, with
// no reset between them. They must therefore be built from the game as it stands at the start.
TEST_F(NetRefusalOnAGame, EveryRefusalLeavesTheSharedStateAsItWas) {
    const int16_t ownTile = TileOf(1);
    const int16_t otherTile = TileOf(3);
    // Slot 1 may have no province that serves here. That is not asserted, and the one case that
    // needs it is left out further down.
    const int16_t ownProvince = ProvinceOf(1);
    const int16_t otherProvince = ProvinceOf(3);
    ASSERT_GE(ownTile, 0);
    ASSERT_GE(otherTile, 0);
    ASSERT_GE(otherProvince, 0);

    std::vector<std::pair<std::string, NetMessage>> refused;
    for (const int32_t code : {kCtlDehumanize, kCtlNewGame, kCtlQuit, kCtlSave, kCtlRegions, kCtlRailTowns}) {
        refused.emplace_back("control " + std::to_string(code), Control(code, 3));
    }
    refused.emplace_back("lose for a power still standing", Control(kCtlLose, 3));
    refused.emplace_back("repo of the host's slot", Control(kCtlReport, 0));
    NetMessage gram(kMsgMoneyGram, 32);
    // The gram names slot 1, so the client is trying to give money to its own power.
    gram.Put16(24, 1);
    gram.Put32(28, 100000);
    refused.emplace_back("money gram", gram);
    NetMessage owner(kMsgChangeProvinceOwner, 28);
    owner.Put16(24, otherProvince);
    owner.Put16(26, 1);
    refused.emplace_back("province owner", owner);
    NetMessage master(kMsgChangeMaster, 36);
    master.Put32(24, 9);
    master.Put32(28, 1);
    refused.emplace_back("overlord", master);
    refused.emplace_back("another power's bank statement", MakeBankStatement([] {
                             NetBankStatement s;
                             // The slot in the body is 3 while the sender plays 1; the changed
                             // cash would show in the hash if the statement were stored.
                             s.slot = 3;
                             s.cash = 999999;
                             return s;
                         }()));
    refused.emplace_back("another power's offer accepted", Response(3, 1));
    refused.emplace_back("an offer that is not waiting", Response(1, 40));
    // No trade offer has been sent in this game, so even an answer that the deal test above admits
    // is refused here.
    refused.emplace_back("a deal never offered", Deal(1, 8, 5, 2));
    refused.emplace_back("another power's tile", TileNews(otherTile, 1));
    refused.emplace_back("its own tile given away", TileNews(ownTile, 3));
    refused.emplace_back("another power's province", ProvinceNews(otherProvince, 1));
    if (ownProvince >= 0) refused.emplace_back("its own province given away", ProvinceNews(ownProvince, 3));
    refused.emplace_back("another country's army", ArmyRoster('d'));
    refused.emplace_back("the trade manager", NetMessage(kMsgStreamTradeManager, kNetStreamHeadSize + 4));

    // One hash serves for the whole list. If a message did change the state, the ones after it
    // would fail too, so the first label reported is the one to look at.
    const uint64_t before = Hash();
    for (auto& [what, message] : refused) {
        FromClient(message);
        EXPECT_EQ(Hash(), before) << what;
    }
    // The hash sees what the host's own word changes.
    NetMessage hostGram = gram;
    // This is the same gram that was refused above, with only the sender changed. It shows that
    // the sender decided the matter, and that an unchanged hash in the loop means something.
    hostGram.setSender(host_->LocalPlayerId());
    EXPECT_EQ(host_->HandleMessage(hostGram), 1);
    EXPECT_NE(Hash(), before);
}

// A report in another synchronisation than the one it ends, and accounts sent again once
// they came, change nothing and report nothing.
TEST_F(NetRefusalOnAGame, AReportOutsideItsPhaseChangesNothing) {
    const int16_t ownTile = TileOf(1);
    ASSERT_GE(ownTile, 0);
    NetMessage site(kNetMsgSingleCitySite, 68);
    site.Put8(28, 1);
    // The site is a tile the power really owns, so that the phase is what is wrong with the
    // message and not its content.
    site.Put16(30, ownTile);
    NetStateOfTheNation state;
    state.slot = 1;
    NetBankStatement statement;
    // Starting from the power's real accounts keeps the values within what it can hold; a
    // statement out of range would be refused for that and prove nothing about a second sending.
    static_cast<TGreatPowerAccounts&>(statement) =
        dynamic_cast<TGreatPower*>(GreatPowerObject(1))->Accounts();
    statement.slot = 1;
    statement.cash += 5000;

    // The accounts are awaited once the military work has ended. Without this call the first
    // statement would not be the one that answers the wait, and the second would not be a repeat.
    EndTheMilitaryWork();
    FromClient(MakeBankStatement(statement)); // the turn's accounts: taken
    // The second statement must differ from the first. Sent with the same cash, it would leave the
    // hash alone even if it were stored again.
    statement.cash += 5000;
    host_->BeginPhase(5, 6);
    const uint64_t before = Hash();
    const struct {
        const char* what;
        int32_t phase;
        NetMessage message;
    } outOfPhase[] = {
        {"the end of the military work's report in the turn's", 5, Slot16(kMsgLetsPretendWereMarried, 28, 1)},
        {"the capital site in the turn's", 5, site},
        {"the state of the nation at the end of the military work", 21, MakeStateOfTheNation(state)},
        {"the accounts a second time", 5, MakeBankStatement(statement)},
    };
    for (const auto& c : outOfPhase) {
        SCOPED_TRACE(c.what);
        // A fresh phase is begun for each case, which puts slot 1 back among those still to
        // report. The hash was taken in phase 5 and is compared in phase 21 too, so beginning a
        // phase must not alter the shared state.
        host_->BeginPhase(c.phase, c.phase + 1);
        FromClient(c.message);
        // Bit 1 stands for slot 1 and stays set until that slot has reported.
        EXPECT_NE(host_->SlowpokeMask() & (1 << 1), 0) << "no report";
        EXPECT_EQ(Hash(), before);
    }
}

TEST_F(NetRefusalOnAGame, AClientsNewsOfItsOwnTileIsTakenButNotItsOwner) {
    const int16_t ownTile = TileOf(1);
    ASSERT_GE(ownTile, 0);
    // The owner byte has to name slot 1, the present owner: with 3 in it, the whole message is
    // refused, as the table above shows.
    NetMessage news = TileNews(ownTile, 1);
    news.Put8(32 + 6, 0x3F);  // rail links
    news.Put8(32 + 12, 0x21); // development
    news.Put8(32 + 1, 77);    // art variant: not shared, stays
    // The art variant is copied before the news is handled. Read afterwards, it would be compared
    // with itself.
    const uint8_t art = gMapMgr->fTiles[static_cast<std::size_t>(ownTile)].fArtVariant;
    FromClient(news);
    const TileRec& tile = gMapMgr->fTiles[static_cast<std::size_t>(ownTile)];
    EXPECT_EQ(tile.fRailLinks, 0x3F);
    EXPECT_EQ(tile.fDevelopment, 0x21);
    EXPECT_EQ(tile.fOwner, 1);
    EXPECT_EQ(tile.fArtVariant, art);
}

TEST_F(NetRefusalOnAGame, TheHostBooksADealAnswerAtItsOwnPriceAndClosesTheOffer) {
    // The host offers slot 1 four units of commodity 2 from seller 8 at 150, and keeps the offer
    // open until an answer that fits it arrives.
    host_->SendTradeOffer(1, 8, 4, 150, 2);
    ASSERT_TRUE(host_->OfferedDeal(1).open);
    const uint64_t before = Hash();
    // Buyer, seller and units fit and only commodity 3 is wrong. A refused answer must not use up
    // the offer, or the player could no longer give the right one.
    FromClient(Deal(1, 8, 4, 3)); // another commodity: refused, the offer stays open
    EXPECT_EQ(Hash(), before);
    EXPECT_TRUE(host_->OfferedDeal(1).open);
    // Zero units is a valid answer, so it closes the offer just as a purchase would.
    FromClient(Deal(1, 8, 0, 2)); // turned down
    EXPECT_FALSE(host_->OfferedDeal(1).open);
    FromClient(Deal(1, 8, 0, 2)); // no second answer
    EXPECT_FALSE(host_->OfferedDeal(1).open);
}

} // namespace

} // namespace net_admission_test
