/*
 * Checks a list of 32-bit integers in memory and through a stream. Whole contents are compared
 * through ValuesOf, which walks positions 1 to Count. The stream tests share one memory block:
 * Open must come before a read or write because it replaces the block's contents and points the
 * stream at it, while Written returns the bytes up to the current position. The last test
 * overrides virtual methods to log the order in which Free does its work.
 */
#include "framework/LongList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "framework/Stream.h"
#include "MemoryStreamSupport.h"

namespace long_list_test {

namespace {

using Bytes = StreamBytes;

std::vector<std::int32_t> ValuesOf(const TLongList& list) {
    std::vector<std::int32_t> out;
    for (std::int32_t n = 1; n <= list.Count(); ++n) out.push_back(list.At(n));
    return out;
}

TEST(LongList, OneBasedPositionsAndRemoval) {
    TLongList list;
    for (std::int32_t v : {4, 7, 4, -1}) list.AddTail(v);
    EXPECT_EQ(ValuesOf(list), (std::vector<std::int32_t>{4, 7, 4, -1}));
    list.Remove(4); // the first occurrence only
    EXPECT_EQ(ValuesOf(list), (std::vector<std::int32_t>{7, 4, -1}));
    // Removing a value that is not in the list changes nothing, so the RemoveAt(3) after it still
    // takes the last element, -1.
    list.Remove(99);
    list.RemoveAt(3);
    EXPECT_EQ(ValuesOf(list), (std::vector<std::int32_t>{7, 4}));
    // Outside 1..Count: nothing read, nothing removed.
    EXPECT_EQ(list.At(0), 0);
    EXPECT_EQ(list.At(3), 0);
    list.RemoveAt(0);
    list.RemoveAt(3);
    EXPECT_EQ(ValuesOf(list), (std::vector<std::int32_t>{7, 4}));
    list.RemoveAll();
    EXPECT_EQ(list.Count(), 0);
}

class LongListStreamTest : public ::testing::Test {
protected:
    void Open(const Bytes& bytes) { fMemory.Open(bytes); }
    Bytes Written() { return fMemory.Written(); }

    RecordedBoxes fBoxes;
    MemoryBlockStream fMemory;
    // Bound to the stream inside fMemory, so fMemory must stay declared above it: members are
    // initialised in declaration order.
    TStream& fStream = fMemory.Stream();
};

TEST_F(LongListStreamTest, CountThenLittleEndianValuesAndBack) {
    TLongList list;
    list.AddTail(0x01020304);
    list.AddTail(-2);
    Open({});
    WriteLongList(fStream, list);
    // The count 2 fills the first four bytes. Then 0x01020304 follows lowest byte first, and -2 as
    // its two's complement pattern 0xFFFFFFFE.
    EXPECT_EQ(Written(), (Bytes{2, 0, 0, 0, 4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF}));

    TLongList back;
    back.AddTail(55); // replaced by what is read
    // Written returns a separate vector before Open resizes the block, so the bytes just written
    // can be fed back as input.
    Open(Written());
    ReadLongList(fStream, back);
    EXPECT_EQ(ValuesOf(back), (std::vector<std::int32_t>{0x01020304, -2}));
}

TEST_F(LongListStreamTest, BadCountsAndShortStreamsKeepTheList) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::int32_t max;
        std::int16_t code;
    };
    // In the second case all four values are present, so only the limit of 3 can make it fail. In
    // the fourth, a count of 2 needs eight bytes of values but six follow.
    const Case cases[] = {
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}, kMaxLongListCount, kStreamParameterError},
        {"count above the owner's limit", {4, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}, 3,
         kStreamParameterError},
        {"huge count", {0xFF, 0xFF, 0xFF, 0x7F}, kMaxLongListCount, kStreamParameterError},
        {"values cut short", {2, 0, 0, 0, 1, 0, 0, 0, 2, 0}, kMaxLongListCount, kStreamEndError},
        {"count cut short", {2, 0}, kMaxLongListCount, kStreamEndError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLongList list;
        list.AddTail(9);
        Open(c.bytes);
        ExpectStreamFailure(c.code, [&] { ReadLongList(fStream, list, c.max); });
        // The 9 must survive even where a first value could be read, so a failed read may not
        // leave a partly replaced list.
        EXPECT_EQ(ValuesOf(list), (std::vector<std::int32_t>{9}));
    }
}

TEST(LongList, FreeEmptiesTheListThenDeletesIt) {
    // Notes each emptying and, as it goes, how many values the list still held.
    struct Watched : TLongList {
        explicit Watched(std::vector<std::string>& log) : fLog(log) {}
        // Count still works here because the TLongList part is destroyed only after this body has
        // run.
        ~Watched() override { fLog.push_back("deleted holding " + std::to_string(Count())); }
        void RemoveAll() override {
            fLog.push_back("emptied");
            TLongList::RemoveAll();
        }
        std::vector<std::string>& fLog;
    };
    std::vector<std::string> log;
    auto* list = new Watched(log);
    list->AddTail(1);
    list->AddTail(2);
    list->Free();
    EXPECT_EQ(log, (std::vector<std::string>{"emptied", "deleted holding 0"}));
}

} // namespace

} // namespace long_list_test
