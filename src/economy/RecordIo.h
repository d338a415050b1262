#pragma once
// The nations' saved records store their 16-bit tables big-endian, whatever the host.

#include <cstdint>
#include <span>

#include "framework/Lists.h"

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
// A saved flag: 0 or 1.
inline bool IsFlag(int32_t value) { return value == 0 || value == 1; }
// No value is negative.
bool NoneNegative(std::span<const int16_t> values);
// The record holds a field that files of `version` and later have (every field outside a
// load).
bool RecordHasField(int32_t version);

void WriteLongsBE(TStream& stream, std::span<const int32_t> values);
void ReadLongsBE(TStream& stream, std::span<int32_t> values);

// A list of fixed-size records kept in the order they were added (appended or put in
// front), saved in the record list's form: record size, count, the records. Reading keeps
// the stored order and appends the records after those the list holds; a plain record
// list would put them in the order of their addresses in memory, which is arbitrary.
class TRecordList : public TPtrList {
public:
    // Refused, with the list unchanged: a stored record size other than the list's, a count
    // outside 0..kMaxPtrListCount, a stream that ends early.
    void ReadFrom(TStream& stream) override;
};
