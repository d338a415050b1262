// The message format: every kind's size and sender in the kind table, the checks a
// received message goes through, and the exact bytes of kinds 9, 21 and 28.

#include <gtest/gtest.h>

#include <vector>

#include "net/NetMessage.h"
#include "net/NetRecords.h"

namespace net_message_test {

namespace {

// A message of `kind` that passes every check (zeroed, with the fields that may not be
// zero set).
NetMessage GoodMessage(int32_t kind) {
    const NetKindInfo& info = KindInfo(kind);
    NetMessage message(kind, info.size);
    if (kind == kMsgDiplomacyOffer) message.Put16(26, 301);
    if (kind == kMsgGameControl) message.Put32(24, NetFourCC("newg"));
    if (kind == kMsgTileNews) {
        message.Put8(32 + 5, 255);  // no service area
        message.Put16(32 + 32, -1); // the unused word, as every tile holds it
    }
    if (kind == kMsgNewsEvent) {
        message.Put32(28, 1);      // a notice's code
        message.Put32(32, 1 << 0); // the paper's own power (slot 0)
    }
    return message;
}

bool FromHost(const NetKindInfo& info) { return info.sender != NetSender::kClient; }

TEST(NetMessage, EveryKindRoundTripsAndIsRefusedWhenCutOrGrown) {
    int fixedKinds = 0;
    for (int32_t kind = kNetFirstKind; kind <= kNetLastKind; ++kind) {
        const NetKindInfo& info = KindInfo(kind);
        if (info.shape == NetShape::kReserved) {
            continue;
        }
        SCOPED_TRACE(MessageName(kind));
        NetMessage message = GoodMessage(kind);
        EXPECT_EQ(CheckMessage(message.bytes(), FromHost(info)), NetRefusal::kNone);
        const NetMessageHeader header = NetMessage::FromBytes(message.bytes()).header();
        EXPECT_EQ(header.kind, kind);
        EXPECT_EQ(header.size, static_cast<int32_t>(info.size));
        EXPECT_EQ(header.tag, kNetTimeTag);

        // One byte short (size field agreeing): too short for the kind.
        std::vector<uint8_t> cut(message.bytes().begin(), message.bytes().end() - 1);
        NetMessage::FromBytes(cut);
        cut[12] = static_cast<uint8_t>(cut.size());
        cut[13] = static_cast<uint8_t>(cut.size() >> 8);
        EXPECT_EQ(CheckMessage(cut, FromHost(info)), NetRefusal::kShort);

        // A size field that is not the length received.
        std::vector<uint8_t> lying = message.bytes();
        lying[12] ^= 1;
        EXPECT_EQ(CheckMessage(lying, FromHost(info)), NetRefusal::kSizeMismatch);

        // One byte more: a fixed kind is refused, a hunk or stream grows.
        std::vector<uint8_t> grown = message.bytes();
        grown.push_back(0);
        grown[12] = static_cast<uint8_t>(grown.size());
        grown[13] = static_cast<uint8_t>(grown.size() >> 8);
        EXPECT_EQ(CheckMessage(grown, FromHost(info)),
                  info.shape == NetShape::kFixed ? NetRefusal::kSizeMismatch : NetRefusal::kNone);
        fixedKinds += info.shape == NetShape::kFixed ? 1 : 0;
    }
    EXPECT_EQ(fixedKinds, 31);
}

TEST(NetMessage, ShortOversizeAndReservedKindsAreRefused) {
    EXPECT_EQ(CheckMessage(std::vector<uint8_t>(23, 0), true), NetRefusal::kShort);
    std::vector<uint8_t> huge(kNetMaxMessageSize + 1, 0);
    EXPECT_EQ(CheckMessage(huge, true), NetRefusal::kOversize);
    for (const int32_t kind : {0, 4, 5, 6, 7, 17, 27, 29, 34, 41, 47, -1}) {
        SCOPED_TRACE(kind);
        NetMessage message(kind, 64);
        EXPECT_EQ(CheckMessage(message.bytes(), true), NetRefusal::kReservedKind);
    }
    // A stream of exactly its 28-byte head and a hunk of its 36-byte head are whole.
    EXPECT_EQ(CheckMessage(NetMessage(kMsgArmyRoster, 28).bytes(), false), NetRefusal::kNone);
    EXPECT_EQ(CheckMessage(NetMessage(kMsgGameDataHunk, 36).bytes(), true), NetRefusal::kNone);
    EXPECT_EQ(CheckMessage(NetMessage(kMsgGameDataHunk, 35).bytes(), true), NetRefusal::kShort);
}

TEST(NetMessage, KindsTakenOnlyFromTheirSenders) {
    struct Case {
        int32_t kind;
        bool fromHost;
        NetRefusal expected;
    };
    const Case cases[] = {
        {kMsgSlowpokes, false, NetRefusal::kWrongSender},   {kMsgSlowpokes, true, NetRefusal::kNone},
        {kMsgGameDataHunk, false, NetRefusal::kWrongSender}, {kMsgGoAhead, false, NetRefusal::kWrongSender},
        {kMsgJediMindTrick, false, NetRefusal::kWrongSender}, {kMsgGoAhead, true, NetRefusal::kNone},
        {kMsgLetsPretendWereMarried, true, NetRefusal::kWrongSender},
        {kMsgLetsPretendWereMarried, false, NetRefusal::kNone},
        {kMsgStateOfTheNation, true, NetRefusal::kWrongSender}, {kMsgPlayerStatus, false, NetRefusal::kNone},
        {kMsgDealResults, false, NetRefusal::kNone},         {kMsgDealResults, true, NetRefusal::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MessageName(c.kind));
        EXPECT_EQ(CheckMessage(GoodMessage(c.kind).bytes(), c.fromHost), c.expected);
    }
}

TEST(NetMessage, FieldsOutOfRangeAreRefused) {
    struct Case {
        int32_t kind;
        std::size_t offset;
        int width;
        int32_t value;
    };
    const Case cases[] = {
        {kMsgSlowpokes, 24, 4, 1 << 7},            // a slot past 6
        {kMsgGameDataHunk, 32, 1, 1},               // another target
        {kMsgGameDataHunk, 33, 1, 4},               // no such encoding
        {kNetMsgRequestNationality, 24, 1, 7},
        {kNetMsgRequestNationality, 24, 1, -1},
        {kNetMsgInformNationality, 24, 1, 242},     // neither a slot nor the self marker
        {kNetMsgSingleCitySite, 30, 2, 6480},       // past the last tile
        {kNetMsgAllCitySites, 28 + 2 * 22, 2, -2},
        {kMsgInitGameOptions, 100, 1, 5},
        {kMsgLetsPretendWereMarried, 28, 2, 7},
        {kMsgChangeProvinceOwner, 24, 2, 384},
        {kMsgChangeProvinceOwner, 26, 2, 23},
        {kMsgBankStatement, 24, 2, -1},
        {kMsgDiplomacyOffer, 26, 2, 309},
        {kMsgDiplomacyResponse, 28, 4, 2},
        {kMsgTradeOffer, 36, 2, 23},                 // a commodity past the last
        {kMsgDealResults, 28, 2, 23},
        {kMsgDealResults, 34, 2, -1},
        {kMsgGameControl, 24, 4, NetFourCC("zzzz")},
        {kMsgNewsTreatyEvent, 27, 1, 23},
        {kMsgNewsShortageEvent, 26, 1, 23},
        {kMsgNewsTreatyEvent, 24, 2, 17},            // the miscellaneous news' kind
        {kMsgNewsMiscEvent, 26, 2, 3},               // no story the papers print
        {kMsgNewsMiscEvent, 26, 2, 129},             // past the last technology's story
        {kMsgNewsMiscEvent, 26, 2, -1},
        {kMsgNewsEvent, 28, 4, 0},                   // no notice has code 0
        {kMsgNewsEvent, 28, 4, -308},                // a refusal is raised by one
        {kMsgNewsEvent, 28, 4, -299},
        {kMsgNewsEvent, 28, 4, 40000},               // past a notice's 16 bits
        {kMsgNewsEvent, 32, 4, 1 << 3},              // without the paper's own power
        {kMsgNewsEvent, 32, 4, 1 | 1 << 3 | 1 << 9}, // three countries
        {kMsgNewsEvent, 32, 4, 1 | 1 << 23},         // past the last country
        {kMsgTileNews, 28, 2, -1},
        {kMsgTileNews, 32 + 6, 1, 0x40},             // a seventh rail direction
        {kMsgTileNews, 32 + 30, 1, 22},              // a minor's claim
        {kMsgProvinceNews, 28, 2, 400},
        {kMsgProvinceNews, 32 + 3, 1, 4},            // forts past the last level
        {kMsgPlayerStatus, 24 + 4 * 6, 4, 12345},
        {kMsgChangeMaster, 28, 4, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MessageName(c.kind) + " at " + std::to_string(c.offset));
        NetMessage message = GoodMessage(c.kind);
        if (c.kind == kMsgGameDataHunk) message = NetMessage(kMsgGameDataHunk, 36);
        if (c.width == 1) message.Put8(c.offset, static_cast<uint8_t>(c.value));
        if (c.width == 2) message.Put16(c.offset, static_cast<int16_t>(c.value));
        if (c.width == 4) message.Put32(c.offset, c.value);
        EXPECT_EQ(CheckMessage(message.bytes(), FromHost(KindInfo(c.kind))), NetRefusal::kBadIndex);
    }
    // A control sub-command with a slot argument needs a slot; one without takes anything.
    NetMessage control = GoodMessage(kMsgGameControl);
    control.Put32(24, NetFourCC("dehu"));
    control.Put32(28, 7);
    EXPECT_EQ(CheckMessage(control.bytes(), true), NetRefusal::kBadIndex);
    control.Put32(28, 6);
    EXPECT_EQ(CheckMessage(control.bytes(), true), NetRefusal::kNone);
    // The news the game makes is taken: every story, the codes of a grant, a notice and a
    // refusal, the paper's own power with another country.
    for (const int16_t story : {0, 1, 2, 100, 128}) {
        NetMessage misc = GoodMessage(kMsgNewsMiscEvent);
        misc.Put16(26, story);
        EXPECT_EQ(CheckMessage(misc.bytes(), FromHost(KindInfo(kMsgNewsMiscEvent))), NetRefusal::kNone) << "story " << story;
    }
    for (const int32_t code : {1, 23, 305, 0x7FFF, -300, -307}) {
        NetMessage notice = GoodMessage(kMsgNewsEvent);
        notice.Put16(24, 4);
        notice.Put32(28, code);
        notice.Put32(32, 1 << 4 | 1 << 22);
        EXPECT_EQ(CheckMessage(notice.bytes(), FromHost(KindInfo(kMsgNewsEvent))), NetRefusal::kNone) << "code " << code;
    }
    NetMessage self = MakeInformNationality(kNetSelfSlot, 1, "a", "b");
    EXPECT_EQ(CheckMessage(self.bytes(), true), NetRefusal::kNone);
}

TEST(NetMessage, StringsMustEndInTheirField) {
    struct Case {
        int32_t kind;
        std::size_t offset;
        std::size_t width;
    };
    const Case cases[] = {
        {kNetMsgRequestNationality, 25, 33}, {kNetMsgRequestNationality, 58, 34},
        {kNetMsgInformNationality, 32, 33},  {kNetMsgInformNationality, 65, 35},
        {kNetMsgSingleCitySite, 32, 36},     {kNetMsgAllCitySites, 74 + 33 * 22, 33},
        {kNetMsgAllCitySites, 833, 33},      {kMsgVerbose, 24, 256},
        {kMsgInitGameOptions, 24, 33},       {kMsgInitGameOptions, 57, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MessageName(c.kind) + " at " + std::to_string(c.offset));
        NetMessage message = GoodMessage(c.kind);
        for (std::size_t i = 0; i < c.width; ++i) message.Put8(c.offset + i, 'x');
        EXPECT_EQ(CheckMessage(message.bytes(), FromHost(KindInfo(c.kind))), NetRefusal::kUnterminated);
        message.Put8(c.offset + c.width - 1, 0);
        EXPECT_EQ(CheckMessage(message.bytes(), FromHost(KindInfo(c.kind))), NetRefusal::kNone);
    }
}

TEST(NetMessage, GoldenBytesOfDealResults) {
    NetMessage deal = MakeDealResults(7, {2, 9, 12, 150, 5, 1});
    deal.setSender(3);
    deal.setDestination(kNetToHost);
    deal.setSlot(2);
    const std::vector<uint8_t> expected = {
        28, 0, 0, 0,  3, 0, 0, 0,  0xFF, 0xFF, 0xFF, 0xFF,  40, 0, 0, 0,  'e', 'm', 'i', 't',
        2, 0, 0, 0,   // slot byte and three zero bytes
        7, 0, 0, 0,   // phase, two unused
        2, 0,         // d1 buyer
        9, 0,         // d2 seller
        150, 0,       // d4 price
        5, 0,         // d5 commodity
        12, 0,        // d3 units
        1, 0,         // d6 clear the order
    };
    EXPECT_EQ(deal.bytes(), expected);
    const NetDeal back = ReadDealResults(deal);
    EXPECT_EQ(back.units, 12);
    EXPECT_EQ(back.price, 150);
}

TEST(NetMessage, GoldenBytesOfInformNationality) {
    const NetMessage inform = MakeInformNationality(4, 0x01020304, "Ada", "Velmark");
    ASSERT_EQ(inform.size(), 100u);
    std::vector<uint8_t> expected(100, 0);
    const uint8_t head[] = {9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 'e', 'm', 'i', 't'};
    std::copy(std::begin(head), std::end(head), expected.begin());
    expected[24] = 4;
    expected[28] = 4;
    expected[29] = 3;
    expected[30] = 2;
    expected[31] = 1;
    for (std::size_t i = 0; i < 3; ++i) expected[32 + i] = static_cast<uint8_t>("Ada"[i]);
    for (std::size_t i = 0; i < 7; ++i) expected[65 + i] = static_cast<uint8_t>("Velmark"[i]);
    EXPECT_EQ(inform.bytes(), expected);
    // A name longer than its field is cut and still ends in it.
    const NetMessage longName = MakeInformNationality(1, 2, std::string(40, 'n'), std::string(40, 's'));
    EXPECT_EQ(longName.String(32, 33), std::string(32, 'n'));
    EXPECT_EQ(longName.String(65, 35), std::string(34, 's'));
    EXPECT_EQ(CheckMessage(longName.bytes(), true), NetRefusal::kNone);
}

TEST(NetMessage, GoldenBytesOfBankStatement) {
    NetBankStatement statement;
    statement.slot = 3;
    statement.cash = -2;
    statement.committedGrants = 0x11223344;
    statement.transportSupply[0] = 0x0102;
    statement.transportAllotment[22] = 7;
    statement.transportThird[1] = 8;
    statement.tradedThisTurn[2] = 9;
    statement.tradeOrder[3] = -1;
    statement.ledger[15][22] = 0x0A0B0C0D;
    statement.salesTotal = 100;
    statement.purchasesTotal = 200;
    statement.creditLimit = 300;
    statement.interestStep = 4;
    statement.incomeDeduction = 500;
    statement.debtTurns = 6;
    const NetMessage message = MakeBankStatement(statement);
    ASSERT_EQ(message.size(), 1764u);
    std::vector<uint8_t> expected(1764, 0);
    auto put = [&expected](std::size_t at, std::initializer_list<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put(0, {21, 0, 0, 0});
    put(12, {0xE4, 0x06, 0, 0}); // 1764
    put(16, {'e', 'm', 'i', 't'});
    put(24, {3, 0});
    put(28, {0xFE, 0xFF, 0xFF, 0xFF});
    put(32, {0x44, 0x33, 0x22, 0x11});
    put(36, {0x02, 0x01});
    put(82 + 44, {7, 0});
    put(128 + 2, {8, 0});
    put(174 + 4, {9, 0});
    put(220 + 6, {0xFF, 0xFF});
    put(268 + 4 * (15 * 23 + 22), {0x0D, 0x0C, 0x0B, 0x0A});
    put(1740, {100, 0, 0, 0});
    put(1744, {200, 0, 0, 0});
    put(1748, {0x2C, 1, 0, 0});
    put(1752, {4});
    put(1756, {0xF4, 1, 0, 0});
    put(1760, {6});
    EXPECT_EQ(message.bytes(), expected);
    const NetBankStatement back = ReadBankStatement(message);
    EXPECT_EQ(back.ledger[15][22], 0x0A0B0C0D);
    EXPECT_EQ(back.tradeOrder[3], -1);
    EXPECT_EQ(back.debtTurns, 6);
}

} // namespace

} // namespace net_message_test
