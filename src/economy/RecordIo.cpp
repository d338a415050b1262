/*
 * Converts tables of 16-bit and 32-bit numbers to and from big-endian bytes, and supplies the
 * checks that record readers use to refuse bad data or skip fields an older file lacks.
 */
#include "economy/RecordIo.h"

#include <algorithm>
#include <vector>

#include "services/TurnEngine.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "port/pixel/ByteOrder.h"

void WriteShortsBE(TStream& stream, std::span<const int16_t> values) {
    std::vector<uint8_t> bytes(values.size() * 2);
    for (size_t i = 0; i < values.size(); ++i) {
        byteorder::StoreBE16(&bytes[i * 2], static_cast<uint16_t>(values[i]));
    }
    stream.WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void ReadShortsBE(TStream& stream, std::span<int16_t> values) {
    // The bytes are read aside, so the values change only after the whole read has succeeded.
    std::vector<uint8_t> bytes(values.size() * 2);
    stream.ReadBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<int16_t>(byteorder::LoadBE16(&bytes[i * 2]));
    }
}

void RefuseRecord() { KV_STREAM_FAILURE(kStreamParameterError); }

bool NoneNegative(std::span<const int16_t> values) {
    return std::all_of(values.begin(), values.end(), [](int16_t v) { return v >= 0; });
}

// A negative gStreamVersion means no load is under way. While loading a version 4 file, a field
// introduced in 5 is absent and one introduced in 4 is present.
bool RecordHasField(int32_t version) { return gStreamVersion < 0 || gStreamVersion >= version; }

// The stream's WriteLongB and ReadLongB keep the machine's order: these swap themselves.
void WriteLongsBE(TStream& stream, std::span<const int32_t> values) {
    std::vector<uint8_t> bytes(values.size() * 4);
    for (size_t i = 0; i < values.size(); ++i) {
        byteorder::StoreBE32(&bytes[i * 4], static_cast<uint32_t>(values[i]));
    }
    stream.WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void ReadLongsBE(TStream& stream, std::span<int32_t> values) {
    std::vector<uint8_t> bytes(values.size() * 4);
    stream.ReadBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<int32_t>(byteorder::LoadBE32(&bytes[i * 4]));
    }
}

void TRecordList::ReadFrom(TStream& stream) {
    const int16_t size = stream.ReadShort();
    // Both tests matter: a size of 0 would match a list whose record size was never set.
    CheckRecord(size == GetRecordSize() && size > 0);
    const int32_t count = stream.ReadLongB();
    CheckRecord(count >= 0 && count <= kMaxPtrListCount);
    // Everything is read aside first, so a stream that ends early changes nothing.
    std::vector<uint8_t> bytes;
    // The buffer grows one record at a time, so memory follows what the stream delivers, not the
    // stored count.
    for (int32_t n = 0; n < count; ++n) {
        const size_t at = bytes.size();
        bytes.resize(at + static_cast<size_t>(size));
        stream.ReadBytes(bytes.data() + at, size);
    }
    // Record n starts at n times the size: with 4-byte records, record 3 is at byte 12.
    for (int32_t n = 0; n < count; ++n) AppendCopy(bytes.data() + static_cast<size_t>(n) * static_cast<size_t>(size));
}
