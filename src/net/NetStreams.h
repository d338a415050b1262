#pragma once
// Stream messages (kinds 42..46): objects that write themselves with their own stream
// operations after a 28-byte head, and are read back the same way.
//
//   head: int32 kind, int32 sender (0), int32 destination, int32 total size, int32 'time',
//         uint8 the sender's slot, 3 unused, int16 phase, 2 unused
//   42 the navy's roster of one great power or of all
//   43 uint8 'a' + country, int16 count, the army units, uint8 '.'
//   44 per great power 0..6: int16 count, its civilian units (0 when not included)
//   45 int32 sub-kind: 'star' int32 event kind (+ int16 tile, int16 winner for 'land');
//      'town' a town record
//   46 the trade manager
//
// Reading takes nothing until the whole body was read and checked: a roster cut short or
// holding a bad record changes nothing, nor does an object followed by anything more.

#include <cstdint>

#include "net/NetMessage.h"

class TStream;
class TTown;
class TTurnStartEvent;

inline constexpr int32_t kStreamStar = NetFourCC("star");
inline constexpr int32_t kStreamTown = NetFourCC("town");
// The most units one roster may carry (per power).
inline constexpr int32_t kNetRosterMost = 1000;

// What a stream message carries besides its kind.
struct NetStreamObject {
    int16_t slot = -1;                   // 42..44: the country or power included, -1 all
    int32_t subKind = 0;                 // 45
    const TTurnStartEvent* event = nullptr; // 45 'star'
    TTown* town = nullptr;               // 45 'town'
};

void WriteStreamHead(TStream& stream, int32_t kind, int32_t destination, uint8_t slot, int16_t phase);
void WriteStreamBody(TStream& stream, int32_t kind, const NetStreamObject& object);
void WriteArmyRoster(TStream& stream, int16_t country);
void WriteCivilianRoster(TStream& stream, int16_t slot);

// The whole message: a counting pass learns the length, the real pass writes it, and the
// head's size field is the length written.
NetMessage MakeStreamMessage(int32_t kind, int32_t destination, uint8_t slot, int16_t phase,
                             const NetStreamObject& object);

enum class NetStreamRead {
    kApplied,
    kRefused, // it spoke for what its sender may not change; nothing changed
    kBroken,  // cut short or a bad record; nothing changed
};

// Reads a stream message and applies it. `acceptedSlot`: -1 takes everything (from the
// host); otherwise only what that great power may change (its own units, its own towns on
// its own land; never a turn-start event or the trade manager). `localSlot` is the power
// played here (turn-start events and trade notices are its).
NetStreamRead ReadStreamMessage(const NetMessage& message, int16_t acceptedSlot, int16_t localSlot);
// A stream object (kind 45) read and judged as ReadStreamMessage would take it, applying
// nothing: kApplied when it would be taken whole (the object and nothing after it).
NetStreamRead JudgeStreamObject(const NetMessage& message, int16_t acceptedSlot);
