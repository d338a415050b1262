#pragma once
// TLongList: an ordered list of 32-bit values with 1-based positions. The list's own
// stream operations are empty: an owner that saves one writes it with WriteLongList (a
// 32-bit count, then the values, 32-bit each, little-endian) and reads it back with
// ReadLongList, which checks the count against the owner's maximum before it allocates.

#include <cstdint>
#include <vector>

#include "framework/Object.h"

class TStream;

// The largest count ReadLongList accepts unless the owner gives its own limit (the tiles
// of the whole map fit many times over).
inline constexpr std::int32_t kMaxLongListCount = 65536;

class TLongList : public TObject {
public:
    TLongList() = default;

    virtual void AddTail(std::int32_t value);
    // The value at position n; 1 <= n <= Count is required (outside it: 0, reported
    // through FailAssertion).
    virtual std::int32_t At(std::int32_t n) const;
    virtual std::int32_t Count() const;
    // Removes position n; outside 1..Count nothing is removed (reported through
    // FailAssertion).
    virtual void RemoveAt(std::int32_t n);
    virtual void RemoveAll();
    // Removes the first occurrence of the value; nothing when absent.
    virtual void Remove(std::int32_t value);
    // RemoveAll, then deletes the list.
    void Free() override;

    const std::vector<std::int32_t>& Values() const { return fValues; }

private:
    std::vector<std::int32_t> fValues;
};

// The stream form of a list: count, then the values.
void WriteLongList(TStream& stream, const TLongList& list);
// Replaces the list's values with those of the stream. A count outside 0..maxCount is
// refused with kStreamParameterError before anything is allocated; a stream that ends
// early fails too. Either way the list keeps its values.
void ReadLongList(TStream& stream, TLongList& list, std::int32_t maxCount = kMaxLongListCount);
