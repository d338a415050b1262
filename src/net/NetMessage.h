#pragma once
// The messages of a network game: a 24-byte header and a payload laid out by kind, every
// integer little-endian, every unused byte zero.
//
//   +0 int32 kind (1..46)   +4 int32 sender    +8 int32 destination (0 every other player,
//   -1 the host)            +12 int32 size, header included
//   +16 int32 tag 'time'    +20 uint8 the sender's great-power slot   +21 3 bytes unused
//
// The sender, destination and slot byte are the sender's word: a receiver takes the
// sender from the transport and the slot from its own table. One table (KindInfo) gives,
// per kind, its name, size, who may send it and whether it waits for a synchronisation;
// CheckMessage refuses anything that does not fit it before a field is read.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum NetMessageKind : int32_t {
    kMsgSlowpokes = 1,
    kMsgGameDataHunk = 2,
    kMsgGoAhead = 3,
    kNetMsgRequestNationality = 8,
    kNetMsgInformNationality = 9,
    kNetMsgSingleCitySite = 10,
    kNetMsgAllCitySites = 11,
    kMsgVerbose = 12,
    kMsgRequestGameOptions = 13,
    kMsgInitGameOptions = 14,
    kMsgLetsPretendWereMarried = 15,
    kMsgJediMindTrick = 16,
    kMsgChangeProvinceOwner = 18,
    kMsgNewsEvent = 19,
    kMsgMoneyGram = 20,
    kMsgBankStatement = 21,
    kMsgDiplomacyOffer = 22,
    kMsgDiplomacyResponse = 23,
    kMsgAllOverturesUpdate = 24,
    kMsgStateOfTheNation = 25,
    kMsgTradeOffer = 26,
    kMsgDealResults = 28,
    kMsgGameControl = 30,
    kMsgNewsTreatyEvent = 31,
    kMsgNewsShortageEvent = 32,
    kMsgNewsMiscEvent = 33,
    kMsgTileNews = 35,
    kMsgProvinceNews = 36,
    kMsgBattleReport = 37,
    kMsgPlayerStatus = 38,
    kMsgGubernatorialCouncil = 39,
    kMsgChangeMaster = 40,
    kMsgNavyRoster = 42,
    kMsgArmyRoster = 43,
    kMsgCivyRoster = 44,
    kMsgStreamObject = 45,
    kMsgStreamTradeManager = 46,
};

inline constexpr int32_t kNetFirstKind = 1;
inline constexpr int32_t kNetLastKind = 46;
inline constexpr std::size_t kNetHeaderSize = 24;
inline constexpr std::size_t kNetStreamHeadSize = 28;
inline constexpr std::size_t kNetHunkHeadSize = 36;
inline constexpr std::size_t kNetMaxMessageSize = std::size_t{1} << 20;
inline constexpr int32_t kNetToEveryone = 0;
inline constexpr int32_t kNetToHost = -1;
inline constexpr uint8_t kNetSelfSlot = 243; // kind 9: "this machine's own slot"

constexpr int32_t NetFourCC(const char (&s)[5]) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 24) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 16) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 8) |
                                static_cast<uint32_t>(static_cast<uint8_t>(s[3])));
}
inline constexpr int32_t kNetTimeTag = NetFourCC("time");

// Slot statuses of kMsgPlayerStatus.
inline constexpr int32_t kSlotUnassigned = NetFourCC("unas");
inline constexpr int32_t kSlotReady = NetFourCC("redy");
inline constexpr int32_t kSlotBusy = NetFourCC("busy");
inline constexpr int32_t kSlotUnknown = NetFourCC("unkn");

struct NetMessageHeader {
    int32_t kind = 0;
    int32_t sender = 0;
    int32_t destination = 0;
    int32_t size = 0;
    int32_t tag = 0;
    uint8_t slot = 0;
};

// Who may send a kind.
enum class NetSender : uint8_t { kNobody, kHost, kClient, kAnyone };
// How a kind's size is given: fixed, a hunk (36 + data) or a stream (28 + body).
enum class NetShape : uint8_t { kReserved, kFixed, kHunk, kStream };

struct NetKindInfo {
    const char* name;
    NetShape shape;
    uint16_t size; // the fixed size, or the head of a hunk or stream
    NetSender sender;
    bool deferrable; // waits in the deferred queue until a phase is synchronised
};

// The kind's row; a reserved row for a kind outside 1..46.
const NetKindInfo& KindInfo(int32_t kind);
// "kMsgGoAhead", or the number for a kind without a name.
std::string MessageName(int32_t kind);

// A message being built or read: its bytes, zero-filled at creation.
class NetMessage {
public:
    NetMessage() = default;
    // A zeroed message of that kind and size, with the kind, size and tag set.
    NetMessage(int32_t kind, std::size_t size);
    static NetMessage FromBytes(std::span<const uint8_t> bytes);

    std::size_t size() const { return bytes_.size(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t>& bytes() { return bytes_; }
    NetMessageHeader header() const;

    int32_t kind() const { return I32(0); }
    int32_t sender() const { return I32(4); }
    int32_t destination() const { return I32(8); }
    void setSender(int32_t id) { Put32(4, id); }
    void setDestination(int32_t id) { Put32(8, id); }
    void setSlot(uint8_t slot) { Put8(20, slot); }
    uint8_t slot() const { return U8(20); }

    // Reads and writes at an offset; an offset past the end reads 0 and writes nothing.
    uint8_t U8(std::size_t at) const;
    int8_t I8(std::size_t at) const { return static_cast<int8_t>(U8(at)); }
    int16_t I16(std::size_t at) const;
    int32_t I32(std::size_t at) const;
    void Put8(std::size_t at, uint8_t value);
    void Put16(std::size_t at, int16_t value);
    void Put32(std::size_t at, int32_t value);
    // A string field of `width` bytes: the text cut to width - 1 bytes, NUL-filled.
    void PutString(std::size_t at, std::size_t width, const std::string& text);
    // The text of a string field up to its NUL (the whole field when it has none).
    std::string String(std::size_t at, std::size_t width) const;

private:
    std::vector<uint8_t> bytes_;
};

enum class NetRefusal {
    kNone,
    kShort,         // shorter than a header or than its kind
    kOversize,      // larger than 1 MiB
    kSizeMismatch,  // the size field is not the length received, or not the kind's size
    kReservedKind,  // a kind outside 1..46 or a reserved one
    kWrongSender,   // a kind this sender may not send
    kBadIndex,      // a slot, country, province, tile, commodity or code out of range
    kUnterminated,  // a string without its NUL inside its field
    kWrongPhase,    // a report or statement outside the phase it belongs to
    kFlood,         // more than its sender may send before the next synchronisation
};
const char* RefusalName(NetRefusal refusal);

// Checks a received message before anything of it is used. `fromHost` tells whether the
// transport's sender is the host.
NetRefusal CheckMessage(std::span<const uint8_t> bytes, bool fromHost);
