/*
 * Turns rosters, towns, turn-start events and the trade manager into stream messages, and applies
 * those that arrive to the live game objects. Going out, MakeStreamMessage runs the head and body
 * writers twice, first to count and then into a block that becomes the message. Coming in,
 * ReadStreamMessage picks a reader by kind, while ReadBody opens the stream just past the head and
 * turns a TFailure into kBroken. The body does not name its fields, so writers and readers must
 * agree on their order and width. The readers take acceptedSlot as the limit of what the sender
 * may change.
 */
#include "net/NetStreams.h"

#include <memory>
#include <vector>

#include "economy/Country.h"
#include "economy/GreatPower.h"
#include "economy/TradeMgr.h"
#include "economy/TurnStartEvent.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "map/MapMgr.h"
#include "map/Town.h"
#include "map/Unit.h"
#include "military/NavyMgr.h"
#include "port/plat/ByteBuffer.h"
#include "services/GameObjects.h"
#include "services/TurnEngine.h"

namespace {

// Frees through FreeObject, so a unit or town read aside goes away by itself on an early return or
// a thrown failure.
struct ObjectDeleter {
    void operator()(TObject* object) const { FreeObject(object); }
};
template <class T> using Owned = std::unique_ptr<T, ObjectDeleter>;

bool ValidSlot(int16_t slot) { return slot >= 0 && slot < kGreatPowerCount; }

TCountry* CountryOf(int id) {
    return id >= 0 && id < kCountryCount ? dynamic_cast<TCountry*>(CountryObject(id)) : nullptr;
}
TGreatPower* PowerOf(int16_t slot) {
    return ValidSlot(slot) ? dynamic_cast<TGreatPower*>(GreatPowerObject(slot)) : nullptr;
}

// A count read from the body: refused (a stream failure) outside 0..most.
int16_t ReadCount(TStream& stream) {
    const int16_t count = stream.ReadShort();
    // A count of 1000 passes and 1001 fails before a unit is built, so a bad count cannot drive a
    // long run of allocations.
    if (count < 0 || count > kNetRosterMost) {
        KV_STREAM_FAILURE(kStreamParameterError);
    }
    return count;
}

// --- the readers: each reads the whole body aside, then applies it ------------------------

NetStreamRead ReadArmyRoster(TStream& stream, int16_t acceptedSlot) {
    // The byte 'c' gives country 2; a byte below 'a' gives a negative number and makes the message
    // broken.
    const int country = stream.ReadByte() - 'a';
    if (country < 0 || country >= kCountryCount) {
        return NetStreamRead::kBroken;
    }
    if (acceptedSlot != -1 && country != acceptedSlot) {
        return NetStreamRead::kRefused;
    }
    const int16_t count = ReadCount(stream);
    std::vector<Owned<TMilitaryUnit>> units;
    for (int16_t i = 0; i < count; ++i) {
        Owned<TMilitaryUnit> unit(new TMilitaryUnit());
        unit->ReadRecord(stream);
        if (unit->Owner() != country) {
            return NetStreamRead::kBroken;
        }
        units.push_back(std::move(unit));
    }
    // A missing dot means the units took more or fewer bytes than were written, so the roster is
    // dropped before the army is touched.
    if (stream.ReadByte() != '.') {
        return NetStreamRead::kBroken;
    }
    TCountry* owner = CountryOf(country);
    // WriteArmyRoster sends a count of 0 for a country it does not have, so an empty roster for a
    // missing country is fine, while units for it have nowhere to go.
    if (owner == nullptr) {
        return units.empty() ? NetStreamRead::kApplied : NetStreamRead::kBroken;
    }
    // No test may come after this point: the old units are freed here, and a later refusal could
    // not bring them back.
    owner->Army().FreeAll();
    for (Owned<TMilitaryUnit>& read : units) {
        // The army's list takes over the unit; it is released first so that the vector does not
        // free it too.
        TMilitaryUnit* unit = read.release();
        owner->Army().AddTail(unit);
        unit->Place();
    }
    return NetStreamRead::kApplied;
}

NetStreamRead ReadCivilianRoster(TStream& stream, int16_t acceptedSlot) {
    // The units of all powers are kept aside until the last has been read, so a bad unit of power
    // 6 leaves the civilians of power 0 as they were.
    std::vector<Owned<TCivUnit>> read[kGreatPowerCount];
    for (int16_t power = 0; power < kGreatPowerCount; ++power) {
        const int16_t count = ReadCount(stream);
        for (int16_t i = 0; i < count; ++i) {
            Owned<TCivUnit> unit(new TCivUnit());
            unit->ReadRecord(stream);
            if (unit->Owner() != power) {
                return NetStreamRead::kBroken;
            }
            read[power].push_back(std::move(unit));
        }
    }
    for (int16_t power = 0; power < kGreatPowerCount; ++power) {
        TGreatPower* owner = PowerOf(power);
        // Units read for a power that is not included, or not in the game, are dropped.
        if (owner == nullptr || (acceptedSlot != -1 && acceptedSlot != power)) {
            continue;
        }
        // Runs for an empty list too, so a count of 0 leaves the power without civilians.
        owner->Civilians().FreeAll();
        for (Owned<TCivUnit>& unit : read[power]) {
            TCivUnit* civilian = unit.release();
            owner->Civilians().AddTail(civilian);
            civilian->Place();
        }
    }
    return NetStreamRead::kApplied;
}

// Whether the stream's body has been read to its very end: an object carries nothing after
// itself.
bool AtItsEnd(TStream& stream, int32_t end) { return stream.GetPosition() == end; }

NetStreamRead ReadTown(TStream& stream, int16_t acceptedSlot, bool apply, int32_t end) {
    const int32_t start = stream.GetPosition();
    Owned<TTown> read(new TTown());
    read->ReadFrom(stream);
    if (!AtItsEnd(stream, end)) {
        return NetStreamRead::kBroken;
    }
    const int16_t owner = read->Owner();
    TGreatPower* power = PowerOf(owner);
    if (power == nullptr || gMapMgr == nullptr || power->Towns() == nullptr) {
        return NetStreamRead::kBroken;
    }
    if (acceptedSlot != -1) {
        // A client's town: its own, on its own land.
        const TileRec* tile = gMapMgr->GetTile(read->Tile());
        // The null test has to come before fOwner is read. A tile that is not on the map counts as
        // refused, not broken.
        if (owner != acceptedSlot || tile == nullptr || tile->fOwner != acceptedSlot) {
            return NetStreamRead::kRefused;
        }
    }
    if (TTown* existing = gMapMgr->FindTown(read->Tile())) {
        // The land may be the client's while the town standing on it still belongs to another
        // power, so the town's present owner is tested as well.
        if (acceptedSlot != -1 && existing->Owner() != acceptedSlot) {
            return NetStreamRead::kRefused;
        }
        if (!apply) {
            return NetStreamRead::kApplied;
        }
        // Updated in place, so what points at the town stays good: the record is read
        // again into it (it was good once).
        stream.SetPosition(start);
        existing->ReadFrom(stream);
        return NetStreamRead::kApplied;
    }
    // A new town passes to the power's list; when it is only judged, `read` still owns it and
    // frees it on return.
    if (apply) {
        power->Towns()->AddTail(read.release());
    }
    return NetStreamRead::kApplied;
}

// Kind 45; with `apply` clear it is only judged.
NetStreamRead ReadStreamObject(TStream& stream, int16_t acceptedSlot, int16_t localSlot, bool apply, int32_t end) {
    const int32_t subKind = stream.ReadLong();
    if (subKind == kStreamStar) {
        if (acceptedSlot != -1) {
            return NetStreamRead::kRefused; // only the host hands out turn-start events
        }
        const int32_t eventKind = stream.ReadLong();
        // An event of another kind counts as applied though nothing is added, provided that the
        // body ends right after the kind.
        if (eventKind != kLandSaleEventKind) {
            return AtItsEnd(stream, end) ? NetStreamRead::kApplied : NetStreamRead::kBroken; // nothing else travels
        }
        const int16_t tile = stream.ReadShort();
        const int16_t winner = stream.ReadShort();
        TGreatPower* local = PowerOf(localSlot);
        if (!IsGoodLandSale(tile, winner) || !AtItsEnd(stream, end)) {
            return NetStreamRead::kBroken;
        }
        if (local != nullptr && apply) {
            // Made only after the tile, the winner and the end of the body have passed their
            // tests, so no early return has to free it; the power is handed the raw pointer.
            auto* event = new TLandSaleEvent();
            event->Init(tile, winner);
            local->AddTurnStartEvent(event);
        }
        return NetStreamRead::kApplied;
    }
    return ReadTown(stream, acceptedSlot, apply, end);
}

} // namespace

// --- writing -------------------------------------------------------------------------------

void WriteStreamHead(TStream& stream, int32_t kind, int32_t destination, uint8_t slot, int16_t phase) {
    stream.WriteLong(kind);
    stream.WriteLong(0);
    stream.WriteLong(destination);
    // Stands in until MakeStreamMessage writes the full length at offset 12, behind the kind,
    // sender and destination.
    stream.WriteLong(static_cast<int32_t>(kNetStreamHeadSize));
    stream.WriteLong(kNetTimeTag);
    stream.WriteByte(slot);
    stream.WriteByte(0);
    stream.WriteByte(0);
    stream.WriteByte(0);
    stream.WriteShort(phase);
    stream.WriteShort(0);
}

void WriteArmyRoster(TStream& stream, int16_t country) {
    stream.WriteByte(static_cast<uint8_t>('a' + country));
    TCountry* owner = CountryOf(country);
    const int32_t count = owner != nullptr ? owner->Army().GetCount() : 0;
    stream.WriteShort(static_cast<int16_t>(count));
    for (int32_t i = 1; i <= count; ++i) {
        owner->Army().At(i)->WriteTo(stream);
    }
    stream.WriteByte('.');
}

void WriteCivilianRoster(TStream& stream, int16_t slot) {
    for (int16_t power = 0; power < kGreatPowerCount; ++power) {
        TGreatPower* owner = PowerOf(power);
        if (owner == nullptr || (slot != -1 && slot != power)) {
            // The reader walks the powers without reading an index, so a power left out still
            // needs its count. With slot 2 the body is 0, 0, the count and units of power 2, then
            // 0 for each of the rest.
            stream.WriteShort(0);
            continue;
        }
        const int32_t count = owner->Civilians().GetCount();
        stream.WriteShort(static_cast<int16_t>(count));
        for (int32_t i = 1; i <= count; ++i) {
            owner->Civilians().At(i)->WriteTo(stream);
        }
    }
}

// MakeStreamMessage calls this twice with the same object, so writing must not change anything
// that the second pass will write.
void WriteStreamBody(TStream& stream, int32_t kind, const NetStreamObject& object) {
    switch (kind) {
    case kMsgNavyRoster:
        if (gNavyMgr != nullptr) {
            gNavyMgr->WriteRoster(stream, object.slot);
        }
        break;
    case kMsgArmyRoster: WriteArmyRoster(stream, object.slot); break;
    case kMsgCivyRoster: WriteCivilianRoster(stream, object.slot); break;
    case kMsgStreamObject:
        stream.WriteLong(object.subKind);
        if (object.subKind == kStreamStar && object.event != nullptr) {
            stream.WriteLong(object.event->fKind);
            // An event that is not a TLandSaleEvent travels as its kind alone, with no tile or
            // winner behind it.
            if (const auto* sale = dynamic_cast<const TLandSaleEvent*>(object.event)) {
                stream.WriteShort(sale->fTile);
                stream.WriteShort(sale->fWinner);
            }
        } else if (object.town != nullptr) {
            object.town->WriteTo(stream);
        }
        break;
    case kMsgStreamTradeManager:
        if (TTradeMgr* trade = TradeMgr()) {
            trade->WriteTo(stream);
        }
        break;
    default: break;
    }
}

NetMessage MakeStreamMessage(int32_t kind, int32_t destination, uint8_t slot, int16_t phase,
                             const NetStreamObject& object) {
    TCountingStream counting;
    WriteStreamHead(counting, kind, destination, slot, phase);
    WriteStreamBody(counting, kind, object);
    const int32_t length = counting.GetPosition();

    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 16);
    WriteStreamHead(stream, kind, destination, slot, phase);
    WriteStreamBody(stream, kind, object);
    const int32_t written = stream.GetPosition();
    if (written != length) {
        KV_FAIL_ASSERTION();
    }
    NetMessage message = NetMessage::FromBytes(std::span<const uint8_t>(block.data(), static_cast<std::size_t>(written)));
    message.Put32(12, written);
    return message;
}

// --- reading -------------------------------------------------------------------------------

namespace {

// Opens a stream on the message's body and reads it with `read` (stream, end of the body);
// a stream failure is a broken message.
template <class Read> NetStreamRead ReadBody(const NetMessage& message, Read read) {
    plat::ByteBuffer block(message.size());
    std::copy(message.bytes().begin(), message.bytes().end(), block.data());
    THandleStream stream;
    stream.SetHandle(&block, 16);
    // Starts behind the head; both callers have already checked that the message is at least that
    // long.
    stream.SetPosition(static_cast<int32_t>(kNetStreamHeadSize));
    try {
        return read(stream, static_cast<int32_t>(message.size()));
    } catch (const TFailure&) {
        return NetStreamRead::kBroken;
    }
}

} // namespace

NetStreamRead ReadStreamMessage(const NetMessage& message, int16_t acceptedSlot, int16_t localSlot) {
    const int32_t kind = message.kind();
    // One range test covers the five kinds because they are numbered in a row, 42 to 46.
    if (message.size() < kNetStreamHeadSize || kind < kMsgNavyRoster || kind > kMsgStreamTradeManager) {
        return NetStreamRead::kBroken;
    }
    if (kind == kMsgStreamTradeManager && acceptedSlot != -1) {
        return NetStreamRead::kRefused; // the market is the host's alone
    }
    return ReadBody(message, [&](TStream& stream, int32_t end) {
        switch (kind) {
        case kMsgNavyRoster:
            if (gNavyMgr != nullptr) {
                gNavyMgr->ReadRoster(stream, acceptedSlot);
            }
            return NetStreamRead::kApplied;
        case kMsgArmyRoster: return ReadArmyRoster(stream, acceptedSlot);
        case kMsgCivyRoster: return ReadCivilianRoster(stream, acceptedSlot);
        case kMsgStreamObject: return ReadStreamObject(stream, acceptedSlot, localSlot, true, end);
        case kMsgStreamTradeManager:
            if (TTradeMgr* trade = TradeMgr()) {
                trade->ReadFrom(stream);
                // Reached once the market was read without a failure; when no power is played here
                // there are no notices to clear.
                if (TGreatPower* local = PowerOf(localSlot)) {
                    local->ClearTradeNotices();
                }
            }
            return NetStreamRead::kApplied;
        default: return NetStreamRead::kBroken;
        }
    });
}

NetStreamRead JudgeStreamObject(const NetMessage& message, int16_t acceptedSlot) {
    if (message.kind() != kMsgStreamObject || message.size() < kNetStreamHeadSize) {
        return NetStreamRead::kBroken;
    }
    return ReadBody(message, [acceptedSlot](TStream& stream, int32_t end) {
        // Takes the same path as the real reading, so the two verdicts follow the same rules; with
        // `apply` clear, neither a town nor an event is handed to a power.
        return ReadStreamObject(stream, acceptedSlot, -1, false, end);
    });
}
