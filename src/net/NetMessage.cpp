/*
 * Builds, reads and vets the byte messages that the machines of a game exchange. Two tables drive
 * the vetting: kKinds says how long a kind is and who may send it, and kFields says what certain
 * offsets inside it must hold. CheckMessage takes the raw bytes through length, kind, size and
 * sender, and only then through the field rows of that kind, which FieldGood judges one at a time.
 * NetMessage is a byte vector with little-endian accessors that tolerate offsets past the end and
 * judge nothing, so a received message should pass CheckMessage before its values are used as
 * indices.
 */
#include "net/NetMessage.h"

#include <algorithm>
#include <cstring>

#include "map/HexGeometry.h"
#include "map/MapRecords.h"
#include "services/Countries.h"
#include "services/TurnEngine.h"
#include "economy/Tables.h"
#include "economy/GreatPower.h"
#include "economy/TechMgr.h"
#include "engine/NewsMgr.h"

namespace {

// Stands in for a kind outside the table, so that KindInfo can return a reference in every case.
// CheckMessage refuses on the shape before it looks at the size or the sender.
constexpr NetKindInfo kReservedRow{nullptr, NetShape::kReserved, 0, NetSender::kNobody, false};

// The size is that of the whole message, header included: kMsgGoAhead with 24 is a bare header,
// and kMsgSlowpokes with 28 carries one int32.
constexpr NetKindInfo Fixed(const char* name, uint16_t size, NetSender sender, bool deferrable = false) {
    return {name, NetShape::kFixed, size, sender, deferrable};
}
// Holds the place of a number that no message uses. Removing such a row would shift the later
// ones, because KindInfo finds a row by its position.
constexpr NetKindInfo Reserved(const char* name) { return {name, NetShape::kReserved, 0, NetSender::kNobody, false}; }
// Here the size is a minimum, not a total: the message must hold at least the 28-byte head, and
// its own size field tells how long it really is.
constexpr NetKindInfo Stream(const char* name, bool deferrable) {
    return {name, NetShape::kStream, static_cast<uint16_t>(kNetStreamHeadSize), NetSender::kAnyone, deferrable};
}

using S = NetSender;

// Kinds 1..46, in order.
constexpr NetKindInfo kKinds[kNetLastKind] = {
    Fixed("kMsgSlowpokes", 28, S::kHost, true),
    {"kMsgGameDataHunk", NetShape::kHunk, static_cast<uint16_t>(kNetHunkHeadSize), S::kHost, true},
    Fixed("kMsgGoAhead", 24, S::kHost),
    Reserved("kMsgComminuque"),
    Reserved("kMsgGameInit"),
    Reserved("kMsgCitySite"),
    Reserved(nullptr),
    Fixed("kNetMsgRequestNationality", 92, S::kAnyone),
    Fixed("kNetMsgInformNationality", 100, S::kHost),
    Fixed("kNetMsgSingleCitySite", 68, S::kClient, true),
    Fixed("kNetMsgAllCitySites", 1592, S::kHost, true),
    Fixed("kMsgVerbose", 280, S::kAnyone),
    Fixed("kMsgRequestGameOptions", 24, S::kClient),
    Fixed("kMsgInitGameOptions", 104, S::kHost),
    Fixed("kMsgLetsPretendWereMarried", 32, S::kClient, true),
    Fixed("kMsgJediMindTrick", 24, S::kHost),
    Reserved("kMsgDataDelta"),
    Fixed("kMsgChangeProvinceOwner", 28, S::kHost),
    Fixed("kMsgNewsEvent", 64, S::kAnyone),
    Fixed("kMsgMoneyGram", 32, S::kHost),
    Fixed("kMsgBankStatement", 1764, S::kAnyone),
    Fixed("kMsgDiplomacyOffer", 32, S::kHost),
    Fixed("kMsgDiplomacyResponse", 36, S::kClient),
    Fixed("kMsgAllOverturesUpdate", 996, S::kHost, true),
    Fixed("kMsgStateOfTheNation", 276, S::kClient, true),
    Fixed("kMsgTradeOffer", 52, S::kHost, true),
    Reserved("kMsgDealBookLine"),
    Fixed("kMsgDealResults", 40, S::kAnyone),
    Reserved("kMsgWarOfferResponse"),
    Fixed("kMsgGameControl", 32, S::kAnyone),
    Fixed("kMsgNewsTreatyEvent", 28, S::kAnyone),
    Fixed("kMsgNewsShortageEvent", 28, S::kAnyone),
    Fixed("kMsgNewsMiscEvent", 28, S::kAnyone),
    Reserved("kMsgVerbal"),
    Fixed("kMsgTileNews", 72, S::kAnyone),
    Fixed("kMsgProvinceNews", 204, S::kAnyone),
    Fixed("kMsgBattleReport", 640, S::kHost),
    Fixed("kMsgPlayerStatus", 52, S::kAnyone),
    Fixed("kMsgGubernatorialCouncil", 2040, S::kHost),
    Fixed("kMsgChangeMaster", 36, S::kHost),
    Reserved(nullptr),
    Stream("kMsgNavyRoster", true),
    Stream("kMsgArmyRoster", true),
    Stream("kMsgCivyRoster", true),
    Stream("kMsgStreamObject", false),
    Stream("kMsgStreamTradeManager", false),
};

// What a field must hold.
enum class Check : uint8_t {
    kSlot8,       // int8 0..6
    kSlot16,      // int16 0..6
    kSlotOrSelf,  // uint8 0..6 or 243
    kCountry8,
    kCountry16,
    kCountry32,
    kGreatPower32,
    kProvince16,
    kTile16,
    kTileOrNone16, // a tile, or -1
    kCommodity8,
    kCommodity16,
    kDifficulty8,
    kOffer16,     // 301..308
    kFlag16,      // 0 or 1
    kFlag32,
    kMask32,      // bits of slots 0..6 only
    kStatus32,    // 0 or a slot status
    kString,      // a NUL inside the field
    kControl,     // a known sub-command, with a slot argument where it takes one
    kHunk,        // target 0, encoding 0..3
    // The fields of a tile's and a province's record that their news carries.
    kServiceArea8,   // a service area 1..254, or 255 none
    kDirections8,    // bits of the six hex directions
    kDevelopment8,   // two levels 0..3, one a nibble
    kSlotBits8,      // bits of great powers 0..6
    kSlotOrNone8,    // a great power 0..6, or 255 none
    kUnused16,       // -1, as every record holds it
    kSiteFlags16,    // the site flags a tile may carry
    kTownLevel8,     // 0 none, 1 town, 2 city
    kForts8,         // 0..3
    kTurn16,         // a turn, never negative
    kCounter16,      // a development counter, 0 .. a quarter of the largest building level
    kNewsKind16,     // a newspaper event kind a treaty's news may carry
    kMiscNews16,     // a miscellaneous story the papers print
    kNoticeCode32,   // a diplomacy notice's code as a paper's event keeps it
    kNoticeMask32,   // the paper's own power and at most one other country, a bit each
};

// One rule about one field, or about a run of equal fields. Repeat i lies at offset + i * stride,
// so a count above 1 needs a stride: the seven statuses of kMsgPlayerStatus start at 24, 4 bytes
// apart, and the last one at 48 ends with the message at 52.
struct Field {
    int32_t kind;
    uint16_t offset;
    Check check;
    uint16_t width = 0;  // string fields: the field's width
    uint16_t count = 1;  // repeated fields
    uint16_t stride = 0; // distance between repeats
};

// Offsets count from the start of the message, so the payload begins at 24. Those written as 32 +
// n address byte n of a record that starts at 32. The rows of a kind need not stand together,
// since CheckMessage scans the whole table. A string row must lie wholly inside its kind's fixed
// size, because the search for its NUL has no bounds test of its own.
constexpr Field kFields[] = {
    {kMsgSlowpokes, 24, Check::kMask32},
    {kMsgGameDataHunk, 32, Check::kHunk},
    {kNetMsgRequestNationality, 24, Check::kSlot8},
    {kNetMsgRequestNationality, 25, Check::kString, 33},
    {kNetMsgRequestNationality, 58, Check::kString, 34},
    {kNetMsgInformNationality, 24, Check::kSlotOrSelf},
    {kNetMsgInformNationality, 32, Check::kString, 33},
    {kNetMsgInformNationality, 65, Check::kString, 35},
    {kNetMsgSingleCitySite, 28, Check::kSlot8},
    {kNetMsgSingleCitySite, 30, Check::kTile16},
    {kNetMsgSingleCitySite, 32, Check::kString, 36},
    {kNetMsgAllCitySites, 28, Check::kTileOrNone16, 0, kCountryCount, 2},
    {kNetMsgAllCitySites, 74, Check::kString, 33, kCountryCount, 33},
    {kNetMsgAllCitySites, 833, Check::kString, 33, kCountryCount, 33},
    {kMsgVerbose, 24, Check::kString, 256},
    {kMsgInitGameOptions, 24, Check::kString, 33},
    {kMsgInitGameOptions, 57, Check::kString, 35},
    {kMsgInitGameOptions, 100, Check::kDifficulty8},
    {kMsgLetsPretendWereMarried, 28, Check::kSlot16},
    {kMsgChangeProvinceOwner, 24, Check::kProvince16},
    {kMsgChangeProvinceOwner, 26, Check::kCountry16},
    {kMsgNewsEvent, 24, Check::kSlot16},
    {kMsgNewsEvent, 28, Check::kNoticeCode32},
    {kMsgNewsEvent, 32, Check::kNoticeMask32},
    {kMsgMoneyGram, 24, Check::kCountry16},
    {kMsgBankStatement, 24, Check::kSlot16},
    {kMsgDiplomacyOffer, 24, Check::kSlot16},
    {kMsgDiplomacyOffer, 26, Check::kOffer16},
    {kMsgDiplomacyOffer, 28, Check::kCountry16},
    {kMsgDiplomacyResponse, 24, Check::kSlot16},
    {kMsgDiplomacyResponse, 28, Check::kFlag32},
    {kMsgStateOfTheNation, 28, Check::kSlot16},
    {kMsgTradeOffer, 28, Check::kSlot16},
    {kMsgTradeOffer, 30, Check::kCountry16},
    {kMsgTradeOffer, 36, Check::kCommodity16},
    {kMsgDealResults, 28, Check::kCountry16}, // buyer
    {kMsgDealResults, 30, Check::kCountry16}, // seller
    {kMsgDealResults, 34, Check::kCommodity16},
    {kMsgDealResults, 38, Check::kFlag16},    // clear the buyer's order
    {kMsgGameControl, 24, Check::kControl},
    {kMsgNewsTreatyEvent, 26, Check::kCountry8},
    {kMsgNewsTreatyEvent, 27, Check::kCountry8},
    {kMsgNewsShortageEvent, 24, Check::kSlot8},
    {kMsgNewsShortageEvent, 25, Check::kCountry8},
    {kMsgNewsShortageEvent, 26, Check::kCommodity8},
    {kMsgNewsMiscEvent, 24, Check::kCountry8},
    {kMsgNewsMiscEvent, 26, Check::kMiscNews16},
    {kMsgNewsTreatyEvent, 24, Check::kNewsKind16},
    {kMsgTileNews, 28, Check::kTile16},
    {kMsgTileNews, 32 + 5, Check::kServiceArea8},
    {kMsgTileNews, 32 + 6, Check::kDirections8},
    {kMsgTileNews, 32 + 12, Check::kDevelopment8},
    {kMsgTileNews, 32 + 13, Check::kSlotBits8},
    {kMsgTileNews, 32 + 30, Check::kSlotOrNone8},
    {kMsgTileNews, 32 + 32, Check::kUnused16},
    {kMsgTileNews, 32 + 34, Check::kSiteFlags16},
    {kMsgProvinceNews, 28, Check::kProvince16},
    {kMsgProvinceNews, 32 + 2, Check::kTownLevel8},
    {kMsgProvinceNews, 32 + 3, Check::kForts8},
    {kMsgProvinceNews, 32 + 6, Check::kTurn16},
    {kMsgProvinceNews, 32 + 132, Check::kCounter16, 0, kProvinceDevelopCounters, 2},
    {kMsgProvinceNews, 32 + 164, Check::kSlotBits8},
    {kMsgPlayerStatus, 24, Check::kStatus32, 0, kGreatPowerCount, 4},
    {kMsgChangeMaster, 24, Check::kCountry32},
    {kMsgChangeMaster, 28, Check::kGreatPower32},
};

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

constexpr int32_t kLastCountryId = kCountryCount - 1;
// The highest development level of a tile (the technologies allow 3) and fort level of a
// province (one more than the levels a fort can be built up from).
constexpr int kMostDevelopment = 3;
constexpr int kMostForts = static_cast<int>(kFortCosts.size());
constexpr int32_t kLastSlot = kGreatPowerCount - 1;

// Judges the value at an absolute offset. It needs the whole message and not just the field,
// because some checks also read a second place: the argument after a control code, or the power at
// 24 that a notice mask depends on. A check without a case ends at the final false and so refuses
// the message.
bool FieldGood(const NetMessage& m, const Field& field, std::size_t at) {
    switch (field.check) {
    // The signed read lets one range test catch high bytes too: 0xFF reads as -1 and fails the
    // lower bound.
    case Check::kSlot8: return InRange(m.I8(at), 0, kLastSlot);
    case Check::kSlot16: return InRange(m.I16(at), 0, kLastSlot);
    // Read unsigned, since 243 would be -13 as an int8 and never equal kNetSelfSlot.
    case Check::kSlotOrSelf: return m.U8(at) <= kLastSlot || m.U8(at) == kNetSelfSlot;
    case Check::kCountry8: return InRange(m.I8(at), 0, kLastCountryId);
    case Check::kCountry16: return InRange(m.I16(at), 0, kLastCountryId);
    case Check::kCountry32: return InRange(m.I32(at), 0, kLastCountryId);
    case Check::kGreatPower32: return InRange(m.I32(at), 0, kLastSlot);
    case Check::kProvince16: return InRange(m.I16(at), 0, kProvinceCount - 1);
    case Check::kTile16: return InRange(m.I16(at), 0, HexGrid::kTiles - 1);
    case Check::kTileOrNone16: return InRange(m.I16(at), -1, HexGrid::kTiles - 1);
    case Check::kCommodity8: return InRange(m.I8(at), 0, kCommodityCount - 1);
    case Check::kCommodity16: return InRange(m.I16(at), 0, kCommodityCount - 1);
    case Check::kDifficulty8: return InRange(m.I8(at), 0, 4);
    case Check::kOffer16: return InRange(m.I16(at), 301, 308);
    case Check::kFlag16: return InRange(m.I16(at), 0, 1);
    case Check::kFlag32: return InRange(m.I32(at), 0, 1);
    // With seven great powers the permitted bits are 0x7F, so 0x41 passes and 0x80 fails. The sign
    // bit counts as a stray bit too, and an empty mask is good.
    case Check::kMask32: return (m.I32(at) & ~((1 << kGreatPowerCount) - 1)) == 0;
    case Check::kStatus32: {
        const int32_t status = m.I32(at);
        return status == 0 || status == kSlotUnassigned || status == kSlotReady || status == kSlotBusy ||
               status == kSlotUnknown;
    }
    // A string needs its width and the raw bytes, which CheckMessage has at hand. Reaching this
    // case means a refusal.
    case Check::kString: return false; // checked by the caller
    // The code is at the offset and its argument in the next four bytes, which are the last of the
    // 32-byte message. NetFourCC puts the first letter in the high byte while the wire is
    // little-endian, so "quit" travels as the bytes t, i, u, q.
    case Check::kControl: {
        const int32_t code = m.I32(at);
        const int32_t argument = m.I32(at + 4);
        if (code == NetFourCC("dehu") || code == NetFourCC("lose") || code == NetFourCC("repo")) {
            return InRange(argument, 0, kLastSlot);
        }
        // These codes take no slot, so their argument is not looked at and may hold anything.
        return code == NetFourCC("newg") || code == NetFourCC("quit") || code == NetFourCC("rege") ||
               code == NetFourCC("save") || code == NetFourCC("tras");
    }
    // Two neighbouring bytes are judged by one row: the target at the offset and the encoding
    // right after it.
    case Check::kHunk: return m.U8(at) == 0 && m.U8(at + 1) <= 3;
    case Check::kServiceArea8: return m.U8(at) != 0;
    // Six directions give six bits, so the values 0 to 63 pass and the two top bits must be clear.
    case Check::kDirections8: return m.U8(at) < (1 << 6);
    // The nibbles are judged apart: 0x32 holds levels 2 and 3 and passes, while 0x41 fails because
    // its high nibble is 4.
    case Check::kDevelopment8: return (m.U8(at) & 0x0F) <= kMostDevelopment && (m.U8(at) >> 4) <= kMostDevelopment;
    case Check::kSlotBits8: return m.U8(at) < (1 << kGreatPowerCount);
    case Check::kSlotOrNone8: return m.U8(at) <= kLastSlot || m.U8(at) == kOwnerNone;
    case Check::kUnused16: return m.I16(at) == -1;
    case Check::kSiteFlags16:
        // Any combination of the listed flags passes, none included. A negative value is
        // sign-extended before the test, so its high bits count as unlisted flags and refuse it.
        return (m.I16(at) & ~(kSiteNationalCapital | kSiteProvinceCapital | kSitePort | kSiteFort | kSiteDepot |
                              kSiteCapitalCity)) == 0;
    case Check::kTownLevel8: return m.U8(at) <= 2;
    case Check::kForts8: return m.U8(at) <= kMostForts;
    case Check::kTurn16: return m.I16(at) >= 0;
    // INT16_MAX / 4 is 8191 in whole numbers, and that value itself still passes.
    case Check::kCounter16: return InRange(m.I16(at), 0, INT16_MAX / 4);
    // Two separate ranges are open: the fixed stories, and one story per technology, numbered from
    // kNewsTechSubKind by the technology's index.
    case Check::kMiscNews16: {
        const int16_t story = m.I16(at);
        return InRange(story, kNewsDeveloperDisbanded, kNewsOpeningSecond) ||
               InRange(story, kNewsTechSubKind, kNewsTechSubKind + kTechCount - 1);
    }
    case Check::kNoticeCode32: {
        // Grants and notices keep their positive codes (those of 22 or less one higher); a
        // refused offer its code negated, and so one higher.
        const int32_t code = m.I32(at);
        // A refused offer n is kept as 1 - n, so an offer numbered 305 would arrive as -304.
        // Negation turns the order round, which is why the highest offer gives the low bound. Zero
        // lies in neither range.
        return InRange(code, 1, INT16_MAX) || InRange(code, 1 - kProposeEmbassy, 1 - kInvite);
    }
    // The mask must name the power itself and may name one more country. For power 2 its own bit
    // is 4: mask 0x04 passes, 0x24 passes with one other bit, and 0x34 fails with two.
    case Check::kNoticeMask32: {
        const int16_t power = m.I16(24);
        const uint32_t mask = static_cast<uint32_t>(m.I32(at));
        // The power is tested before it becomes a shift count, because shifting by a negative or
        // too large count is undefined. A bad power gives 0, which the next test refuses, so this
        // check does not rely on the row for the power having run first.
        const uint32_t own = InRange(power, 0, kLastSlot) ? uint32_t{1} << power : 0;
        const uint32_t other = mask & ~own;
        // other & (other - 1) clears the lowest set bit, so it is zero just when at most one bit
        // is set: 0x30 & 0x2F leaves 0x20 and is refused.
        return own != 0 && (mask & own) != 0 && other < (uint32_t{1} << kCountryCount) && (other & (other - 1)) == 0;
    }
    case Check::kNewsKind16: {
        // Shortages and the miscellaneous news have messages of their own.
        const int16_t kind = m.I16(at);
        return InRange(kind, 0, kNewsLastEventKind) && kind != kNewsShortageKind && kind != kNewsMiscKind;
    }
    }
    return false;
}

} // namespace

// The kind may come straight from received bytes, so the range test has to stand before the
// lookup. Row 0 belongs to kind 1: kind 3 reads kKinds[2]. The reference is to static data and
// stays valid for the whole run.
const NetKindInfo& KindInfo(int32_t kind) {
    if (kind < kNetFirstKind || kind > kNetLastKind) {
        return kReservedRow;
    }
    return kKinds[kind - 1];
}

// Kinds 7 and 41 have rows without a name, and a number outside the table has none either; those
// come out as digits, so a log line can still tell them apart.
std::string MessageName(int32_t kind) {
    const NetKindInfo& info = KindInfo(kind);
    return info.name != nullptr ? std::string(info.name) : std::to_string(kind);
}

// A size below 24 is raised to a full header, and the size field records the length really
// allocated. It is written just this once: whoever lengthens the message through bytes() must put
// the new length at 12 again, or CheckMessage will find a mismatch. The zeroed destination means
// every other player until it is set.
NetMessage::NetMessage(int32_t kind, std::size_t size) : bytes_(std::max(size, kNetHeaderSize), 0) {
    Put32(0, kind);
    Put32(12, static_cast<int32_t>(bytes_.size()));
    Put32(16, kNetTimeTag);
}

// Copies the bytes as they are, even fewer than a header, and checks nothing. The copy is the
// message's own, so the span need not outlive the call.
NetMessage NetMessage::FromBytes(std::span<const uint8_t> bytes) {
    NetMessage message;
    message.bytes_.assign(bytes.begin(), bytes.end());
    return message;
}

NetMessageHeader NetMessage::header() const {
    return {I32(0), I32(4), I32(8), I32(12), I32(16), U8(20)};
}

// The wider reads are built from this one, so its bounds test covers them byte by byte: an integer
// that straddles the end gets zeros for the part beyond it.
uint8_t NetMessage::U8(std::size_t at) const { return at < bytes_.size() ? bytes_[at] : 0; }

// The low byte comes first: the bytes FE FF make 0xFFFE, which is -2 as an int16.
int16_t NetMessage::I16(std::size_t at) const {
    return static_cast<int16_t>(static_cast<uint16_t>(U8(at) | (U8(at + 1) << 8)));
}

// Each byte is widened to uint32_t before the shift. As a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
int32_t NetMessage::I32(std::size_t at) const {
    return static_cast<int32_t>(uint32_t{U8(at)} | (uint32_t{U8(at + 1)} << 8) | (uint32_t{U8(at + 2)} << 16) |
                                (uint32_t{U8(at + 3)} << 24));
}

void NetMessage::Put8(std::size_t at, uint8_t value) {
    if (at < bytes_.size()) {
        bytes_[at] = value;
    }
}

// The two halves are bounded separately, so at the last byte of the message just the low half is
// stored.
void NetMessage::Put16(std::size_t at, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    Put8(at, static_cast<uint8_t>(bits));
    Put8(at + 1, static_cast<uint8_t>(bits >> 8));
}

// Writes the lowest byte first whatever the machine's own order: 1592 is 0x638 and is stored as 38
// 06 00 00.
void NetMessage::Put32(std::size_t at, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        Put8(at + static_cast<std::size_t>(i), static_cast<uint8_t>(bits >> (8 * i)));
    }
}

void NetMessage::PutString(std::size_t at, std::size_t width, const std::string& text) {
    // The room left is found by subtraction once the offset is known to be inside, so a huge width
    // cannot wrap round as it could in at + width. A field that does not fit whole is left
    // untouched, not partly written.
    if (width == 0 || at >= bytes_.size() || width > bytes_.size() - at) {
        return;
    }
    // Clearing the field first removes the tail of a longer earlier text and also supplies the
    // closing NUL.
    std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at), width, uint8_t{0});
    // A field of 33 bytes takes at most 32 of the text. The byte kept free is the NUL that
    // CheckMessage looks for.
    const std::size_t length = std::min(text.size(), width - 1);
    std::memcpy(bytes_.data() + at, text.data(), length);
}

std::string NetMessage::String(std::size_t at, std::size_t width) const {
    if (at >= bytes_.size()) {
        return {};
    }
    // The width is clipped to the bytes that exist, so the search for a NUL stops at the end of
    // the message even when the field is cut short.
    width = std::min(width, bytes_.size() - at);
    const auto* begin = reinterpret_cast<const char*>(bytes_.data() + at);
    return std::string(begin, strnlen(begin, width));
}

// The text is static and never null, so it can go straight into a log format; a value outside the
// enumeration gives "?".
const char* RefusalName(NetRefusal refusal) {
    switch (refusal) {
    case NetRefusal::kNone: return "good";
    case NetRefusal::kShort: return "short";
    case NetRefusal::kOversize: return "oversize";
    case NetRefusal::kSizeMismatch: return "wrong size";
    case NetRefusal::kReservedKind: return "reserved kind";
    case NetRefusal::kWrongSender: return "wrong sender";
    case NetRefusal::kBadIndex: return "index out of range";
    case NetRefusal::kUnterminated: return "unterminated string";
    case NetRefusal::kWrongPhase: return "out of its phase";
    case NetRefusal::kFlood: return "flood";
    }
    return "?";
}

// Returns the first reason found, so a message with several defects reports the earliest step it
// fails. The steps build on one another: the kind needs a full header, and the field rows need the
// size to be settled.
NetRefusal CheckMessage(std::span<const uint8_t> bytes, bool fromHost) {
    // Comes first so that an overlong message is turned away before anything is copied. A message
    // of exactly the limit passes.
    if (bytes.size() > kNetMaxMessageSize) {
        return NetRefusal::kOversize;
    }
    if (bytes.size() < kNetHeaderSize) {
        return NetRefusal::kShort;
    }
    // The header alone is copied at this point, as the kind and the size field are enough for the
    // steps up to the sender.
    const NetMessage message = NetMessage::FromBytes(bytes.first(kNetHeaderSize));
    const NetKindInfo& info = KindInfo(message.kind());
    if (info.shape == NetShape::kReserved) {
        return NetRefusal::kReservedKind;
    }
    if (bytes.size() < info.size) {
        return NetRefusal::kShort;
    }
    // The size field must equal the length received for every shape, and a fixed kind must also
    // have its table size. A hunk of 100 bytes that says 100 passes, while a kMsgGoAhead of 28
    // bytes that says 28 does not.
    const int32_t size = message.I32(12);
    if (size < 0 || static_cast<std::size_t>(size) != bytes.size() ||
        (info.shape == NetShape::kFixed && bytes.size() != info.size)) {
        return NetRefusal::kSizeMismatch;
    }
    // Kinds open to anyone match neither half. The rows marked kNobody are the reserved ones,
    // which have been refused by now.
    if ((info.sender == NetSender::kHost && !fromHost) || (info.sender == NetSender::kClient && fromHost)) {
        return NetRefusal::kWrongSender;
    }
    const NetMessage whole = NetMessage::FromBytes(bytes);
    for (const Field& field : kFields) {
        if (field.kind != whole.kind()) {
            continue;
        }
        for (uint16_t i = 0; i < field.count; ++i) {
            const std::size_t at = field.offset + std::size_t{i} * field.stride;
            if (field.check == Check::kString) {
                // Searches the raw bytes with no test of the end. That holds because the string
                // rows belong to fixed kinds, whose exact length is already proven, and their
                // fields end inside it: in kNetMsgRequestNationality the last one covers 58 to 91
                // of 92 bytes.
                if (std::memchr(bytes.data() + at, 0, field.width) == nullptr) {
                    return NetRefusal::kUnterminated;
                }
            } else if (!FieldGood(whole, field, at)) {
                return NetRefusal::kBadIndex;
            }
        }
    }
    return NetRefusal::kNone;
}
