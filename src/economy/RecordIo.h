#pragma once
// The nations' saved records store their 16-bit tables big-endian, whatever the host.

#include <cstdint>
#include <span>

class TStream;

void WriteShortsBE(TStream& stream, std::span<const int16_t> values);
// Fills every value; a stream that ends early fails as the stream does.
void ReadShortsBE(TStream& stream, std::span<int16_t> values);

// A bad record: the stream fails with kStreamParameterError and the reader's caller sees
// the load fail.
[[noreturn]] void RefuseRecord();
inline void CheckRecord(bool good) {
    if (!good) RefuseRecord();
}
// The record holds a field that files of `version` and later have (every field outside a
// load).
bool RecordHasField(int32_t version);

void WriteLongsBE(TStream& stream, std::span<const int32_t> values);
void ReadLongsBE(TStream& stream, std::span<int32_t> values);
