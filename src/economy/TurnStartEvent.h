#pragma once
// Turn-start events: messages for one great power, held in its list until the start of
// the next turn and then shown to its player. The one kind is the land-sale event: the
// power's developer lost a bid for a minor nation's land, its money was refunded, and the
// player is shown the tile and told who got the land.
//
// Saved record (little-endian, inside the great power's record from version 45): the
// kind (int32, a four-character code); a land-sale event adds the tile and the winning
// great power (int16 each). Files before version 45 stored each event as its class alone;
// such an event holds no tile and no winner, and the great power drops it on load.

#include <cstdint>
#include <string>

#include "framework/Object.h"

class TStream;

constexpr int32_t MakeEventKind(char a, char b, char c, char d) {
    return (static_cast<int32_t>(static_cast<uint8_t>(a)) << 24) | (static_cast<int32_t>(static_cast<uint8_t>(b)) << 16) |
           (static_cast<int32_t>(static_cast<uint8_t>(c)) << 8) | static_cast<int32_t>(static_cast<uint8_t>(d));
}
inline constexpr int32_t kLandSaleEventKind = MakeEventKind('l', 'a', 'n', 'd');
// The kind of an event made by its class's create function and not yet initialised.
inline constexpr int32_t kUninitialisedEventKind = MakeEventKind('e', 'r', 'r', 'a');
// The first saved-game version whose events hold their kind and fields.
inline constexpr int32_t kTurnStartEventFieldsVersion = 45;

class TTurnStartEvent : public TObject {
    KV_DECLARE_CLASS(TTurnStartEvent)

public:
    // The kind (from version 45; a file before stored nothing).
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    // Shows the event to the player; the base event shows nothing.
    virtual void Fire() {}

    int32_t fKind = kUninitialisedEventKind;
};

class TLandSaleEvent : public TTurnStartEvent {
    KV_DECLARE_CLASS(TLandSaleEvent)

public:
    // The kind, the tile and the winner; a record whose tile is off the map or whose
    // winner is no great power is refused.
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    void Init(int16_t tile, int16_t winner);
    // Centres an open map view on the tile and, unless the turns run automatically, tells
    // the player that the tile's owner sold the land to the winner and the money was
    // refunded. An event whose tile, owner or winner is not in the game shows nothing.
    void Fire() override;

    int16_t fTile = -1;
    int16_t fWinner = -1;
};

// The land-sale event holds a tile on the map and a great power's id.
bool IsGoodLandSale(int16_t tile, int16_t winner);

// One event of a great power's saved list from version 45: the kind, then the event's
// fields. An event of an unknown kind (a base event) or a land sale whose tile or winner
// is out of range is read and dropped: the answer is null. Otherwise a new event, owned
// by the caller.
TTurnStartEvent* ReadTurnStartEvent(TStream& stream);

// What a land-sale message says: "<seller> has decided to sell this land to <winner>.
// Our money has been refunded."
std::string LandSaleMessage(const std::string& seller, const std::string& winner);
