/*
 * Holds 32-bit values in a vector behind 1-based positions and carries them to and from a stream.
 * Positions are checked before the shift to a 0-based index.
 */
#include "framework/LongList.h"

#include <algorithm>
#include <utility>

#include "framework/Failure.h"
#include "framework/Stream.h"

void TLongList::AddTail(std::int32_t value) { fValues.push_back(value); }

std::int32_t TLongList::At(std::int32_t n) const {
    if (n < 1 || n > Count()) {
        KV_FAIL_ASSERTION();
        return 0;
    }
    return fValues[static_cast<std::size_t>(n - 1)];
}

std::int32_t TLongList::Count() const { return static_cast<std::int32_t>(fValues.size()); }

void TLongList::RemoveAt(std::int32_t n) {
    if (n < 1 || n > Count()) {
        KV_FAIL_ASSERTION();
        return;
    }
    // Position 1 is index 0: with 10, 20, 30 and n = 2, 20 goes and 30 moves to position 2.
    fValues.erase(fValues.begin() + (n - 1));
}

void TLongList::RemoveAll() { fValues.clear(); }

void TLongList::Remove(std::int32_t value) {
    auto it = std::find(fValues.begin(), fValues.end(), value);
    if (it != fValues.end()) fValues.erase(it);
}

void TLongList::Free() {
    RemoveAll();
    delete this;
}

void WriteLongList(TStream& stream, const TLongList& list) {
    stream.WriteLong(list.Count());
    for (std::int32_t value : list.Values()) stream.WriteLong(value);
}

void ReadLongList(TStream& stream, TLongList& list, std::int32_t maxCount) {
    const std::int32_t count = stream.ReadLong();
    if (count < 0 || count > maxCount) KV_STREAM_FAILURE(kStreamParameterError);
    // Gathered aside, with the list cleared only after the last read; that order keeps the old
    // values when a read fails.
    std::vector<std::int32_t> values;
    values.reserve(static_cast<std::size_t>(count));
    for (std::int32_t n = 0; n < count; ++n) values.push_back(stream.ReadLong());
    list.RemoveAll();
    for (std::int32_t value : values) list.AddTail(value);
}
