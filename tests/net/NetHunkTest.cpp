// Game-data hunks: raw or delta by size, what applying touches, and the hunks refused.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "net/NetHunk.h"

namespace net_hunk_test {

namespace {

// An odd element count puts the tie between the two encodings out of reach: a changed short costs
// four bytes in a delta, while the whole array costs 3174.
constexpr std::size_t kMatrixElements = 1587; // three 23 x 23 matrices

// Values run from -300 to 10802, so the narrowing loses nothing and adding one to an element
// cannot overflow.
std::vector<int16_t> Matrices() {
    std::vector<int16_t> values(kMatrixElements);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int16_t>(i * 7 - 300);
    return values;
}

TEST(NetHunk, DeltaOnlyWhenStrictlySmaller) {
    const std::vector<int16_t> previous = Matrices();
    // 793 changes make 3172 bytes of entries, two under the raw 3174, so the delta still wins; 794
    // make 3176 and the hunk turns raw. Zero changes leave a bare 36-byte header, which must still
    // be accepted.
    for (const std::size_t changes : {std::size_t{0}, std::size_t{1}, std::size_t{793}, std::size_t{794}}) {
        SCOPED_TRACE(changes);
        std::vector<int16_t> current = previous;
        // Every second element changes, so 794 changes end exactly on the last index, 1586.
        for (std::size_t i = 0; i < changes; ++i) current[i * 2] = static_cast<int16_t>(current[i * 2] + 1);
        const NetMessage hunk = MakeShortHunk(current, previous, 21);
        EXPECT_EQ(hunk.kind(), kMsgGameDataHunk);
        EXPECT_EQ(hunk.I16(24), 21);
        // Offset 12 holds the length of the whole message, header included.
        EXPECT_EQ(hunk.I32(12), static_cast<int32_t>(hunk.size()));
        if (changes <= 793) {
            EXPECT_EQ(hunk.U8(33), kHunkShorts);
            EXPECT_EQ(hunk.size(), 36 + 4 * changes);
        } else {
            EXPECT_EQ(hunk.U8(33), kHunkRaw);
            EXPECT_EQ(hunk.size(), 36 + 2 * kMatrixElements);
        }
        EXPECT_EQ(CheckMessage(hunk.bytes(), true), NetRefusal::kNone);
        // A delta carries only the changed elements, so the receiver must start from the same
        // previous array to end up with the current one.
        std::vector<int16_t> received = previous;
        ASSERT_EQ(ApplyHunk(hunk, std::span<int16_t>(received)), NetRefusal::kNone);
        EXPECT_EQ(received, current);
    }
    // Without a previous array the hunk is raw, whatever changed.
    const NetMessage first = MakeShortHunk(previous, {}, 2);
    EXPECT_EQ(first.U8(33), kHunkRaw);
    // The receiver starts from unrelated values, so it can match only if the hunk carries the
    // whole array.
    std::vector<int16_t> fresh(kMatrixElements, 99);
    ASSERT_EQ(ApplyHunk(first, std::span<int16_t>(fresh)), NetRefusal::kNone);
    EXPECT_EQ(fresh, previous);
}

TEST(NetHunk, DeltaTouchesOnlyItsIndices) {
    const std::vector<int32_t> previous = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::vector<int32_t> current = previous;
    // -40000 does not fit in 16 bits, so the entry has to carry the full long: a two-byte index
    // and four bytes of value, the 6 expected below.
    current[3] = -40000;
    const NetMessage hunk = MakeLongHunk(current, previous, 5);
    ASSERT_EQ(hunk.U8(33), kHunkLongs);
    ASSERT_EQ(hunk.size(), 36u + 6u);
    // The receiver's array differs elsewhere: only index 3 changes.
    std::vector<int32_t> other = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(ApplyHunk(hunk, std::span<int32_t>(other)), NetRefusal::kNone);
    EXPECT_EQ(other, (std::vector<int32_t>{0, 0, 0, -40000, 0, 0, 0, 0, 0, 0}));

    std::vector<uint8_t> bytes(100, 1);
    std::vector<uint8_t> changed = bytes;
    // The last index and a value above 127 cover the end of the array and the unsigned range of a
    // byte.
    changed[99] = 200;
    const NetMessage byteHunk = MakeByteHunk(changed, bytes, 5);
    ASSERT_EQ(byteHunk.U8(33), kHunkBytes);
    ASSERT_EQ(ApplyHunk(byteHunk, std::span<uint8_t>(bytes)), NetRefusal::kNone);
    EXPECT_EQ(bytes, changed);
}

TEST(NetHunk, BadHunksAreRefusedAndChangeNothing) {
    const std::vector<int16_t> previous(10, 0);
    std::vector<int16_t> current = previous;
    current[2] = 5;
    current[9] = 6;
    const NetMessage delta = MakeShortHunk(current, previous, 5);   // two entries
    const NetMessage raw = MakeShortHunk(current, {}, 5);           // 20 bytes of data
    struct Case {
        const char* what;
        NetMessage hunk;
        std::function<void(NetMessage&)> spoil;
        std::size_t destinationCount;
        NetRefusal expected;
    };
    // Rewrites the length at offset 12 along with the buffer, so that the refusal comes from the
    // payload and not from a header that disagrees with the size.
    auto trim = [](NetMessage& m, std::size_t size) {
        m.bytes().resize(size);
        m.Put32(12, static_cast<int32_t>(size));
    };
    // With nine elements, index 9 is out of range but the entry for index 2 is good, and that one
    // must not be written either. The longs case expects kBadIndex although its 8 bytes are no
    // multiple of 6, so the encoding is judged before the payload size.
    const std::vector<Case> cases = {
        {"another target", delta, [](NetMessage& m) { m.Put8(32, 1); }, 10, NetRefusal::kBadIndex},
        {"raw shorter than the array", raw, [&](NetMessage& m) { trim(m, m.size() - 2); }, 10,
         NetRefusal::kSizeMismatch},
        {"raw longer than the array", raw, [](NetMessage&) {}, 9, NetRefusal::kSizeMismatch},
        {"delta of part of an entry", delta, [&](NetMessage& m) { trim(m, m.size() - 1); }, 10,
         NetRefusal::kSizeMismatch},
        {"index at the count", delta, [](NetMessage&) {}, 9, NetRefusal::kBadIndex},
        {"index far past the count", delta, [](NetMessage& m) { m.Put16(36, -1); }, 10, NetRefusal::kBadIndex},
        {"delta encoding of another width", delta, [](NetMessage& m) { m.Put8(33, kHunkLongs); }, 10,
         NetRefusal::kBadIndex},
        {"unknown encoding", delta, [](NetMessage& m) { m.Put8(33, 9); }, 10, NetRefusal::kBadIndex},
        {"not a hunk", delta, [](NetMessage& m) { m.Put32(0, kMsgGoAhead); }, 10, NetRefusal::kShort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetMessage hunk = c.hunk;
        c.spoil(hunk);
        // 77 occurs in neither array, so even one element written before the refusal would show.
        std::vector<int16_t> destination(c.destinationCount, 77);
        EXPECT_EQ(ApplyHunk(hunk, std::span<int16_t>(destination)), c.expected);
        EXPECT_EQ(destination, std::vector<int16_t>(c.destinationCount, 77));
    }
}

} // namespace

} // namespace net_hunk_test
