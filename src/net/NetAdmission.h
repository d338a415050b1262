#pragma once
// Whether a received message may take effect on this machine. The checks of TNetMgr have
// already made sure of its size, kind, fields and (by kind) whether the host sent it; here
// the message is judged against the sender's place in the game: the slot it holds in this
// machine's table (never the slot byte it wrote itself) and what its power may change.
// A refused message changes nothing.

#include <cstdint>
#include <string>

#include "net/NetMessage.h"

// The deal the host offered to a buyer played on another machine (kMsgTradeOffer); the
// buyer's answer (kMsgDealResults) must name it, and the host books it with its own units
// and price.
struct NetOfferedDeal {
    bool open = false;
    int16_t seller = 0;
    int16_t units = 0;
    int16_t price = 0;
    int16_t commodity = 0;
};

// Questions about the game that the judgement needs; the default answers from the running
// game. Tests put in their own.
class INetRules {
public:
    virtual ~INetRules() = default;
    // The great power of `slot` holds no province any more (it has lost the game).
    virtual bool PowerBeaten(int16_t slot) const;
    // The great power of `slot` has a received diplomatic offer `offer` (as its accept and
    // reject operations take it: 1-based in its received offers) still waiting.
    virtual bool OfferPending(int16_t slot, int16_t offer) const;
    // The owner code of a tile or a province (255 none or unknown).
    virtual uint8_t TileOwner(int16_t tile) const;
    virtual uint8_t ProvinceOwner(int16_t province) const;
};

// What the receiver knows of the sender.
struct NetAdmitContext {
    bool hereIsHost = false;  // this machine hosts
    bool fromHost = false;    // the sender is the host (or, on the host, this machine itself)
    int16_t senderSlot = -1;  // the slot the sender plays by this machine's table, -1 none
    // Slots of a loaded game the sender may take back ('repo'): held in the saved game by
    // a player of the sender's key, and not taken back yet (bit per slot).
    int32_t rejoinable = 0;
    int32_t currentPhase = -1;  // the phase this machine is synchronising, -1 none
    bool statementOpen = false; // the sender's power may send its accounts now
    const NetOfferedDeal* offered = nullptr; // the host's open offers, per slot (7)
};

// Game-control sub-commands.
inline constexpr int32_t kCtlDehumanize = NetFourCC("dehu");
inline constexpr int32_t kCtlLose = NetFourCC("lose");
inline constexpr int32_t kCtlNewGame = NetFourCC("newg");
inline constexpr int32_t kCtlQuit = NetFourCC("quit");
inline constexpr int32_t kCtlRegions = NetFourCC("rege");
inline constexpr int32_t kCtlReport = NetFourCC("repo");
inline constexpr int32_t kCtlSave = NetFourCC("save");
inline constexpr int32_t kCtlRailTowns = NetFourCC("tras");

// The kinds only the host may send.
bool HostOnlyKind(int32_t kind);
// The kinds a client's message may have for the host to pass it on to other players (all
// else a client sends is for the host alone).
bool PassedOnKind(int32_t kind);
// The newspaper's kinds (19, 31, 32, 33).
bool NewsKind(int32_t kind);
// The control codes only the host may send.
bool HostOnlyControl(int32_t code);
// The name of a client's own copy of a saved game: "cli_" and the game id in decimal; empty
// for an id that is not positive (a game id is never 0, and no other character may reach a
// file name from the network).
std::string ClientSaveName(int32_t gameId);
// The file of that copy in the user data folder (name and the saved-game extension); empty
// for a name ClientSaveName cannot give.
std::string ClientCopyPath(const std::string& copyName);

// kNone when the message may be applied; otherwise why it may not.
NetRefusal AdmitMessage(const NetMessage& message, const NetAdmitContext& context, const INetRules& rules);
