/*
 * Checks the byte layout, bounds and failure reports of the streams. The memory tests load a
 * block, hand it to a stream, run typed reads or writes, then compare the bytes, the position and
 * the block's size. Refused operations are run through ExpectStreamFailure with the error code
 * they must report, and the checks after it show what the failure left untouched. The last tests
 * cover a stream that only counts bytes and the base class, which stores nothing.
 */
#include "framework/Stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "port/plat/ByteBuffer.h"

namespace stream_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// A memory stream over its own block; the fixture's recorder keeps failure boxes quiet.
class MemoryStreamTest : public ::testing::Test {
protected:
    // Tests call this again for each case: it replaces the block's contents and starts the stream
    // over at position 0. The increment is the least the block grows by when a write runs past its
    // end. An empty vector's data may be null, so the copy is skipped for it.
    void Open(const Bytes& contents, std::int32_t increment = 16) {
        fBlock.resize(contents.size());
        if (!contents.empty()) std::memcpy(fBlock.data(), contents.data(), contents.size());
        fStream.SetHandle(&fBlock, increment);
    }
    // Cuts at the position rather than the block's size, because the block grows ahead of the
    // data: after WriteShort the position is 2 while the block already holds 16 bytes.
    Bytes Written() {
        return Bytes(fBlock.bytes().begin(), fBlock.bytes().begin() + fStream.GetPosition());
    }

    RecordedBoxes fBoxes;
    // Declared before the stream that works on it, so it is destroyed after the stream.
    plat::ByteBuffer fBlock;
    THandleStream fStream;
};

TEST_F(MemoryStreamTest, TypedWritesAreLittleEndianBytes) {
    struct Case {
        const char* name;
        std::function<void(TStream&)> write;
        Bytes expected;
    };
    const std::int32_t rect[4] = {1, -1, 640, 480};
    const std::uint8_t raw[8] = {9, 8, 7, 6, 5, 4, 3, 2};
    // The rectangle's 640 is 0x0280 and its 480 is 0x01E0, hence 0x80, 2 and 0xE0, 1 in the low
    // bytes. Strings carry a two-byte length and no NUL. The "From" writes copy bytes in memory
    // order, WriteLongFrom taking just the first four of raw. AlignWrite adds one zero after an
    // odd count and nothing after an even one.
    const Case cases[] = {
        {"WriteShort", [](TStream& s) { s.WriteShort(0x1234); }, {0x34, 0x12}},
        {"WriteHighByte", [](TStream& s) { s.WriteHighByte(0x1234); }, {0x12}},
        {"WriteByte", [](TStream& s) { s.WriteByte(0xAB); }, {0xAB}},
        {"WriteLong", [](TStream& s) { s.WriteLong(0x12345678); }, {0x78, 0x56, 0x34, 0x12}},
        {"WriteLongB negative", [](TStream& s) { s.WriteLongB(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"WriteLongC", [](TStream& s) { s.WriteLongC(0x01020304); }, {4, 3, 2, 1}},
        {"WriteQuad", [](TStream& s) { s.WriteQuad(0x0102030405060708); }, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"WriteQuadFrom", [&](TStream& s) { s.WriteQuadFrom(raw); }, {9, 8, 7, 6, 5, 4, 3, 2}},
        {"WriteLongFrom", [&](TStream& s) { s.WriteLongFrom(raw); }, {9, 8, 7, 6}},
        {"WriteRect", [&](TStream& s) { s.WriteRect(rect); },
         {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 2, 0, 0, 0xE0, 1, 0, 0}},
        {"WriteCStr", [](TStream& s) { s.WriteCStr("abc"); }, {3, 0, 'a', 'b', 'c'}},
        {"WriteCStr empty", [](TStream& s) { s.WriteCStr(""); }, {0, 0}},
        {"WriteCString", [](TStream& s) { s.WriteCString("abc"); }, {3, 0, 'a', 'b', 'c'}},
        {"AlignWrite odd", [](TStream& s) { s.WriteByte(7); s.AlignWrite(); }, {7, 0}},
        {"AlignWrite even", [](TStream& s) { s.WriteShort(7); s.AlignWrite(); }, {7, 0}},
        {"WriteObject writes nothing", [](TStream& s) { TObject o; s.WriteObject(&o); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open({});
        c.write(fStream);
        EXPECT_EQ(Written(), c.expected);
    }
}

TEST_F(MemoryStreamTest, TypedReadsTakeLittleEndianBytes) {
    struct Case {
        const char* name;
        Bytes input;
        std::function<std::int64_t(TStream&)> read;
        std::int64_t expected;
    };
    // ReadHighByte puts its byte in the upper half and clears the lower: v starts as 1 so that a
    // leftover low bit would show, and 0xFF becomes 0xFF00, which is -256 as a signed 16-bit
    // value.
    const Case cases[] = {
        {"ReadHighByte", {0x12}, [](TStream& s) { std::int16_t v = 1; s.ReadHighByte(v); return v; }, 0x1200},
        {"ReadHighByte top bit", {0xFF},
         [](TStream& s) { std::int16_t v = 1; s.ReadHighByte(v); return v; }, -256},
        {"ReadShort", {0x34, 0x12}, [](TStream& s) { return s.ReadShort(); }, 0x1234},
        {"ReadShort negative", {0xFE, 0xFF}, [](TStream& s) { return s.ReadShort(); }, -2},
        {"ReadByte", {0xAB}, [](TStream& s) { return s.ReadByte(); }, 0xAB},
        {"ReadLong", {0x78, 0x56, 0x34, 0x12}, [](TStream& s) { return s.ReadLong(); }, 0x12345678},
        {"ReadLongB negative", {0xFE, 0xFF, 0xFF, 0xFF}, [](TStream& s) { return s.ReadLongB(); }, -2},
        {"ReadLongC", {4, 3, 2, 1}, [](TStream& s) { return s.ReadLongC(); }, 0x01020304},
        {"ReadQuad", {8, 7, 6, 5, 4, 3, 2, 1}, [](TStream& s) { return s.ReadQuad(); },
         0x0102030405060708},
        {"ReadRect", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 2, 0, 0, 0xE0, 1, 0, 0},
         [](TStream& s) {
             // Folds the four coordinates into one result: the last is returned only if the other
             // three are right.
             std::int32_t r[4] = {};
             s.ReadRect(r);
             return (r[0] == 1 && r[1] == -1 && r[2] == 640) ? r[3] : -1;
         },
         480},
        {"ReadLongInto", {9, 8, 7, 6},
         [](TStream& s) {
             // The first and last bytes make one number, 9 * 1000 + 6 = 9006, so a reversed order
             // would give 6009.
             std::uint8_t b[4] = {};
             s.ReadLongInto(b);
             return b[0] * 1000 + b[3];
         },
         9006},
        {"AlignRead odd skips one", {1, 0xEE, 5},
         [](TStream& s) { s.ReadByte(); s.AlignRead(); return s.ReadByte(); }, 5},
        {"AlignRead even skips none", {1, 2, 5},
         [](TStream& s) { s.ReadShort(); s.AlignRead(); return s.ReadByte(); }, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.input);
        EXPECT_EQ(c.read(fStream), c.expected);
        // Each input holds exactly what its read should consume, so a read that takes too little
        // fails here.
        EXPECT_TRUE(fStream.AtEnd());
    }
}

TEST_F(MemoryStreamTest, StringReadsKeepWithinTheirDestination) {
    struct Case {
        const char* name;
        Bytes input;
        std::size_t capacity; // ReadCStr's buffer, ReadCString's maximum
        bool refused;
        const char* text;
    };
    // ReadCStr needs room for the NUL as well: three characters fit a capacity of 4 but not 3. The
    // bytes 0xFF, 0xFF are the length -1, and 0x00, 0x40 are 16384.
    const Case cases[] = {
        {"fits", {3, 0, 'a', 'b', 'c'}, 4, false, "abc"},
        {"empty", {0, 0}, 1, false, ""},
        {"no room for the NUL", {3, 0, 'a', 'b', 'c'}, 3, true, nullptr},
        {"negative length", {0xFF, 0xFF, 'a'}, 8, true, nullptr},
        {"length far beyond the buffer", {0x00, 0x40, 'a'}, 8, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[16];
        // The filler reveals any write by a refused read, which must leave the whole buffer alone,
        // without even a NUL at its start.
        std::memset(buffer, '#', sizeof buffer);
        Open(c.input);
        if (c.refused) {
            ExpectStreamFailure(kStreamParameterError, [&] { fStream.ReadCStr(buffer, c.capacity); });
            EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '#'));
        } else {
            fStream.ReadCStr(buffer, c.capacity);
            EXPECT_STREQ(buffer, c.text);
        }

        // The same record read as a string with a maximum of capacity - 1 characters.
        std::string text = "unchanged";
        // The first read may have moved the position, so the record is loaded again. The string's
        // maximum does not count a NUL, hence capacity - 1: a capacity of 4 becomes a maximum of
        // 3.
        Open(c.input);
        if (c.refused) {
            ExpectStreamFailure(kStreamParameterError, [&] {
                fStream.ReadCString(text, static_cast<std::int32_t>(c.capacity) - 1);
            });
            EXPECT_EQ(text, "unchanged");
        } else {
            fStream.ReadCString(text, static_cast<std::int32_t>(c.capacity) - 1);
            EXPECT_EQ(text, c.text);
        }
    }
}

// The capacity comes from the array's type, 4 here, so four characters are refused and three fit
// with their NUL.
TEST_F(MemoryStreamTest, StringReadOfAFixedArrayTakesItsSize) {
    char name[4];
    Open({4, 0, 'a', 'b', 'c', 'd'});
    ExpectStreamFailure(kStreamParameterError, [&] { fStream.ReadCStr(name); });
    Open({3, 0, 'a', 'b', 'c'});
    fStream.ReadCStr(name);
    EXPECT_STREQ(name, "abc");
}

// The text stops at the NUL, but all three bytes counted by the length are consumed, so the next
// read finds 'z'.
TEST_F(MemoryStreamTest, StringEndsAtAnEmbeddedNul) {
    std::string text;
    Open({3, 0, 'a', 0, 'c', 'z'});
    fStream.ReadCString(text);
    EXPECT_EQ(text, "a");
    EXPECT_EQ(fStream.ReadByte(), 'z');
}

// The length is a signed 16-bit value, so 0x7FFF characters are the most it can hold. One more is
// refused before the length itself is written, which leaves the position at 0.
TEST_F(MemoryStreamTest, StringTooLongForItsLengthIsNotWritten) {
    Open({});
    ExpectStreamFailure(kStreamParameterError,
                        [&] { fStream.WriteCString(std::string(0x8000, 'x')); });
    EXPECT_EQ(fStream.GetPosition(), 0);
    fStream.WriteCString(std::string(0x7FFF, 'x'));
    EXPECT_EQ(fStream.GetPosition(), 2 + 0x7FFF);
}

TEST_F(MemoryStreamTest, ShortReadsDeliverWhatIsThereThenFail) {
    struct Step {
        std::int32_t count;
        std::int32_t delivered;
        bool fails;
        std::int32_t positionAfter;
    };
    // The steps share one stream of ten bytes, so each starts where the one before stopped. The
    // third asks for 4 at position 8, gets the last 2, and only then fails with the position at
    // 10. Asking for 0 bytes at the end is no failure.
    const Step steps[] = {
        {4, 4, false, 4},
        {4, 4, false, 8},
        {4, 2, true, 10},
        {1, 0, true, 10},
        {0, 0, false, 10},
    };
    Open({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    std::int32_t expectedNext = 0;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Step& s = steps[i];
        std::uint8_t buffer[8];
        // Bytes beyond those delivered must keep this filler, which differs from every value in
        // the stream.
        std::memset(buffer, 0xEE, sizeof buffer);
        if (s.fails) {
            ExpectStreamFailure(kStreamEndError, [&] { fStream.ReadBytes(buffer, s.count); });
        } else {
            fStream.ReadBytes(buffer, s.count);
        }
        for (std::int32_t k = 0; k < 8; ++k) {
            EXPECT_EQ(buffer[k], k < s.delivered ? expectedNext + k : 0xEE) << "byte " << k;
        }
        expectedNext += s.delivered;
        EXPECT_EQ(fStream.GetPosition(), s.positionAfter);
    }
}

// A position beyond the size is accepted; it is the read that fails. Unlike a read cut short, it
// leaves the position where it was.
TEST_F(MemoryStreamTest, ReadBeyondTheSizeFailsAndMovesNothing) {
    Open({1, 2, 3});
    fStream.SetPosition(20);
    std::uint8_t b = 0xEE;
    ExpectStreamFailure(kStreamEndError, [&] { fStream.ReadBytes(&b, 1); });
    EXPECT_EQ(b, 0xEE);
    EXPECT_EQ(fStream.GetPosition(), 20);
}

TEST_F(MemoryStreamTest, BadCountsAndPositionsAreRefused) {
    Open({1, 2, 3});
    std::uint8_t b[4] = {};
    ExpectStreamFailure(kStreamParameterError, [&] { fStream.WriteBytes(b, -1); });
    ExpectStreamFailure(kStreamParameterError, [&] { fStream.ReadBytes(b, -1); });
    ExpectStreamFailure(kStreamPositionError, [&] { fStream.SetPosition(-1); });
    EXPECT_EQ(fStream.GetPosition(), 0);
    EXPECT_EQ(fBlock.size(), 3u);
}

// Too little data is reported before a bad count: only a negative count with at least as
// much available as it asks fails as a bad parameter.
TEST_F(MemoryStreamTest, ReadsReportTooLittleDataBeforeABadCount) {
    struct Case {
        std::int32_t position;
        std::int32_t count;
        std::int16_t failure; // 0: none
    };
    const Case cases[] = {
        {1, -1, kStreamParameterError},   // 2 available
        {3, -1, kStreamParameterError},   // at the end: 0 available
        {20, 1, kStreamEndError},         // beyond the end: -17 available
        {20, -1, kStreamEndError},        // -17 available is less than -1 asked
        {20, -17, kStreamParameterError}, // -17 available is not less than -17 asked
        {3, 0, 0},
    };
    Open({1, 2, 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << ", count " << c.count);
        // The position is set for each case because all of them share one stream, and 20 is
        // allowed although the block holds 3 bytes; that is how a negative amount comes to be
        // available.
        fStream.SetPosition(c.position);
        std::uint8_t b[4] = {};
        if (c.failure != 0) {
            ExpectStreamFailure(c.failure, [&] { fStream.ReadBytes(b, c.count); });
        } else {
            fStream.ReadBytes(b, c.count);
        }
        EXPECT_EQ(fStream.GetPosition(), c.position);
        EXPECT_EQ(b[0], 0);
    }
}

// Writing 3 bytes grows the empty block by the full increment, and GetSize reports those 16 rather
// than the 3 written. Free cuts the block back to the position, so the owner is left with just the
// data.
TEST_F(MemoryStreamTest, WritingGrowsTheBlockByTheIncrementAndFreeTrimsIt) {
    auto* stream = new THandleStream;
    stream->SetHandle(&fBlock, 16);
    stream->WriteBytes("xyz", 3);
    EXPECT_EQ(fBlock.size(), 16u);
    EXPECT_EQ(stream->GetSize(), 16);
    EXPECT_EQ(stream->GetPosition(), 3);
    stream->Free();
    EXPECT_EQ(fBlock.bytes(), (Bytes{'x', 'y', 'z'}));
}

// Ten bytes need more than the increment of 4, so the block grows to exactly 10. The next byte
// needs only one more, so the increment applies and gives 14.
TEST_F(MemoryStreamTest, GrowthTakesWhatIsNeededWhenThatIsMore) {
    Open({}, 4);
    fStream.WriteBytes("0123456789", 10);
    EXPECT_EQ(fBlock.size(), 10u);
    fStream.WriteByte('!');
    EXPECT_EQ(fBlock.size(), 14u);
}

// An increment of 1 leaves no spare room, so the block ends right after the 9 and can be compared
// whole.
TEST_F(MemoryStreamTest, WritingAfterAGapFillsItWithZeros) {
    Open({1, 2}, 1);
    fStream.SetPosition(4);
    fStream.WriteByte(9);
    EXPECT_EQ(fBlock.bytes(), (Bytes{1, 2, 0, 0, 9}));
}

// The limit of 8 is below the 10 bytes needed. The write must fail as a whole: no part of it is
// stored, and neither size nor position changes.
TEST_F(MemoryStreamTest, ABlockThatCannotGrowIsAFailureNotAnOverrun) {
    Open({}, 16);
    fBlock.setLimit(8);
    ExpectStreamFailure(kStreamIOError, [&] { fStream.WriteBytes("0123456789", 10); });
    EXPECT_EQ(fBlock.size(), 0u);
    EXPECT_EQ(fStream.GetPosition(), 0);
}

// The block shrinks after the stream was given it, so a read has to go by the block's present
// size: two bytes arrive, then the failure, and the rest of b stays 0.
TEST_F(MemoryStreamTest, ABlockShrunkByItsOwnerIsNotReadPast) {
    Open({1, 2, 3, 4, 5, 6});
    fBlock.resize(2);
    std::uint8_t b[4] = {};
    ExpectStreamFailure(kStreamEndError, [&] { fStream.ReadBytes(b, 4); });
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1], 2);
    EXPECT_EQ(b[2], 0);
}

// The false result comes with the caller's pointer unchanged and no bytes consumed.
TEST_F(MemoryStreamTest, ObjectsAreNotCarried) {
    Open({0, 0});
    TObject marker;
    TObject* object = &marker;
    EXPECT_FALSE(fStream.ReadObject(object));
    EXPECT_EQ(object, &marker);
    EXPECT_EQ(fStream.GetPosition(), 0);
}

// WriteLong counts 4 and WriteCStr 2 + 3, making 9. A position past the size is brought back to
// it, so 100 becomes 9. Writing 2 bytes at 4 stays inside the counted size and leaves it at 9,
// while shrinking the size to 3 pulls the position back from 6.
TEST(CountingStream, CountsWhatIsWrittenAndStoresNothing) {
    TCountingStream stream;
    stream.ICountingStream();
    stream.WriteLong(5);
    stream.WriteCStr("abc");
    EXPECT_EQ(stream.GetPosition(), 9);
    EXPECT_EQ(stream.GetSize(), 9);
    stream.SetPosition(100);
    EXPECT_EQ(stream.GetPosition(), 9);
    stream.SetPosition(4);
    stream.WriteShort(1);
    EXPECT_EQ(stream.GetPosition(), 6);
    EXPECT_EQ(stream.GetSize(), 9);
    stream.SetSize(3);
    EXPECT_EQ(stream.GetPosition(), 3);
    EXPECT_EQ(stream.GetSize(), 3);
    // Reads are the base class's: nothing moves, zeros come back.
    EXPECT_EQ(stream.ReadLong(), 0);
    EXPECT_EQ(stream.GetPosition(), 3);
}

// Position 2 and size 4 are chosen to differ from each other and from 0. Each of the three
// refusals shows one box, which the recorder made at the start counts.
TEST(CountingStream, NegativeCountsPositionsAndSizesAreRefused) {
    RecordedBoxes boxes;
    TCountingStream stream;
    stream.WriteLong(1);
    stream.SetPosition(2);
    ExpectStreamFailure(kStreamParameterError, [&] { stream.WriteBytes(nullptr, -4); });
    ExpectStreamFailure(kStreamPositionError, [&] { stream.SetPosition(-1); });
    ExpectStreamFailure(kStreamParameterError, [&] { stream.SetSize(-1); });
    // Nothing moved: a clamp would have left position or size at 0.
    EXPECT_EQ(stream.GetPosition(), 2);
    EXPECT_EQ(stream.GetSize(), 4);
    EXPECT_EQ(boxes.Shown().size(), 3u);
}

// Unlike the refusals above, these operations show no box: the read returns 0, and the base stream
// counts as being at its end.
TEST(BaseStream, UnsupportedOperationsReportAndCarryOn) {
    RecordedBoxes boxes;
    TStream stream;
    EXPECT_EQ(stream.UnsupportedRead(nullptr), 0);
    stream.UnsupportedWrite(nullptr, 3);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(stream.AtEnd());
}

} // namespace

} // namespace stream_test
