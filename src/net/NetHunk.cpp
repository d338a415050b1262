/*
 * Packs an array of 8-, 16- or 32-bit integers into a message and writes such a message back over
 * an array. One template builds and one applies, and the exported functions at the end only fix
 * the element type. Nothing is kept between calls: the sender passes in the previous array for a
 * delta, and the receiver's array must already hold those same previous values, because a delta
 * overwrites just the elements it names.
 */
#include "net/NetHunk.h"

#include <vector>

namespace {

constexpr std::size_t kTargetAt = 32;
constexpr std::size_t kEncodingAt = 33;

// Builder and reader both derive this code from their own T, so a delta made for another element
// width fails the comparison in Apply.
template <typename T>
uint8_t DeltaEncoding() {
    return sizeof(T) == 1 ? kHunkBytes : sizeof(T) == 2 ? kHunkShorts : kHunkLongs;
}

template <typename T>
void PutValue(NetMessage& m, std::size_t at, T value) {
    if constexpr (sizeof(T) == 1) {
        m.Put8(at, static_cast<uint8_t>(value));
    } else if constexpr (sizeof(T) == 2) {
        m.Put16(at, static_cast<int16_t>(value));
    } else {
        m.Put32(at, static_cast<int32_t>(value));
    }
}

template <typename T>
T GetValue(const NetMessage& m, std::size_t at) {
    if constexpr (sizeof(T) == 1) {
        return static_cast<T>(m.U8(at));
    } else if constexpr (sizeof(T) == 2) {
        return static_cast<T>(m.I16(at));
    } else {
        return static_cast<T>(m.I32(at));
    }
}

template <typename T>
NetMessage MakeHunk(std::span<const T> current, std::span<const T> previous, int16_t phase) {
    constexpr std::size_t width = sizeof(T);
    const std::size_t count = current.size();
    std::vector<std::size_t> changed;
    // An empty previous array fails the size match with a non-empty current one, which forces raw.
    // At 65536 elements the last index is 65535, the largest a uint16 holds.
    const bool delta = previous.size() == count && count <= 65536;
    if (delta) {
        for (std::size_t i = 0; i < count; ++i) {
            if (current[i] != previous[i]) {
                changed.push_back(i);
            }
        }
    }
    // A delta only when strictly smaller than the whole array.
    if (delta && changed.size() * (2 + width) < count * width) {
        // For int16_t an entry takes 4 bytes against 2 raw: of 100 elements, 49 changes (196
        // bytes) go as a delta, 50 (200 bytes) go raw.
        NetMessage hunk(kMsgGameDataHunk, kNetHunkHeadSize + changed.size() * (2 + width));
        hunk.Put16(24, phase);
        hunk.Put8(kEncodingAt, DeltaEncoding<T>());
        std::size_t at = kNetHunkHeadSize;
        for (const std::size_t i : changed) {
            // Index 40000 is stored as -25536; the cast back to uint16_t in Apply restores it.
            hunk.Put16(at, static_cast<int16_t>(static_cast<uint16_t>(i)));
            PutValue<T>(hunk, at + 2, current[i]);
            at += 2 + width;
        }
        return hunk;
    }
    NetMessage hunk(kMsgGameDataHunk, kNetHunkHeadSize + count * width);
    hunk.Put16(24, phase);
    hunk.Put8(kEncodingAt, kHunkRaw);
    for (std::size_t i = 0; i < count; ++i) {
        PutValue<T>(hunk, kNetHunkHeadSize + i * width, current[i]);
    }
    return hunk;
}

template <typename T>
NetRefusal Apply(const NetMessage& hunk, std::span<T> destination) {
    constexpr std::size_t width = sizeof(T);
    // Checked first because the unsigned subtraction for the data length below would wrap on a
    // shorter message.
    if (hunk.kind() != kMsgGameDataHunk || hunk.size() < kNetHunkHeadSize) {
        return NetRefusal::kShort;
    }
    if (hunk.U8(kTargetAt) != 0) {
        return NetRefusal::kBadIndex;
    }
    const std::size_t data = hunk.size() - kNetHunkHeadSize;
    const uint8_t encoding = hunk.U8(kEncodingAt);
    if (encoding == kHunkRaw) {
        if (data != destination.size() * width) {
            return NetRefusal::kSizeMismatch;
        }
        for (std::size_t i = 0; i < destination.size(); ++i) {
            destination[i] = GetValue<T>(hunk, kNetHunkHeadSize + i * width);
        }
        return NetRefusal::kNone;
    }
    if (encoding != DeltaEncoding<T>()) {
        return NetRefusal::kBadIndex;
    }
    const std::size_t entry = 2 + width;
    // With no remainder, both loops below find a full entry at each step. A delta with no entries
    // passes and changes nothing.
    if (data % entry != 0) {
        return NetRefusal::kSizeMismatch;
    }
    // Every index is checked before anything is written.
    for (std::size_t at = kNetHunkHeadSize; at < hunk.size(); at += entry) {
        if (static_cast<uint16_t>(hunk.I16(at)) >= destination.size()) {
            return NetRefusal::kBadIndex;
        }
    }
    // Entries are applied in message order, so if an index is repeated the last value stays.
    for (std::size_t at = kNetHunkHeadSize; at < hunk.size(); at += entry) {
        destination[static_cast<uint16_t>(hunk.I16(at))] = GetValue<T>(hunk, at + 2);
    }
    return NetRefusal::kNone;
}

} // namespace

NetMessage MakeByteHunk(std::span<const uint8_t> current, std::span<const uint8_t> previous, int16_t phase) {
    return MakeHunk<uint8_t>(current, previous, phase);
}

NetMessage MakeShortHunk(std::span<const int16_t> current, std::span<const int16_t> previous, int16_t phase) {
    return MakeHunk<int16_t>(current, previous, phase);
}

NetMessage MakeLongHunk(std::span<const int32_t> current, std::span<const int32_t> previous, int16_t phase) {
    return MakeHunk<int32_t>(current, previous, phase);
}

NetRefusal ApplyHunk(const NetMessage& hunk, std::span<uint8_t> destination) { return Apply(hunk, destination); }
NetRefusal ApplyHunk(const NetMessage& hunk, std::span<int16_t> destination) { return Apply(hunk, destination); }
NetRefusal ApplyHunk(const NetMessage& hunk, std::span<int32_t> destination) { return Apply(hunk, destination); }
