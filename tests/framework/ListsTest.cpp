/*
 * Checks the lists of object pointers, their iterator, the bounded random draw and the lists of
 * copied records with their stream form. Positions run from 1 to GetCount throughout, and the
 * helpers Numbers, Tags and Names walk them to turn a list into a plain vector that can be
 * compared. Sorting draws from the one shared game generator, so tests whose outcome depends on
 * the draws seed it first. The stream tests build their bytes by hand with Header and Raw and run
 * the lists over a memory stream.
 */
#include "framework/Lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "framework/Random.h"
#include "framework/Stream.h"
#include "MemoryStreamSupport.h"

namespace lists_test {

namespace {

// A pointer that stands for a number; sorting by address sorts by the number. Never
// dereferenced.
TObject* P(std::uintptr_t n) { return reinterpret_cast<TObject*>(n); }

std::vector<std::uintptr_t> Numbers(const TSortedList& list) {
    std::vector<std::uintptr_t> out;
    for (std::int32_t i = 1; i <= list.GetCount(); ++i) out.push_back(reinterpret_cast<std::uintptr_t>(list.At(i)));
    return out;
}

// Keeps the order given. The elements are numbers dressed as pointers, so a list filled here must
// not be asked to free them.
void Fill(TSortedList& list, const std::vector<std::uintptr_t>& numbers) {
    for (auto n : numbers) list.AddTail(P(n));
}

// An object with a sort key, in a list that compares keys.
class TKeyed : public TObject {
public:
    TKeyed(int key, int tag) : fKey(key), fTag(tag) {}
    int fKey;
    int fTag;
};

class TKeyedList : public TList {
public:
    // Expects TKeyed elements only, since the casts are unchecked. It compares instead of
    // subtracting because a difference such as 70000 would not fit the 16-bit result.
    std::int16_t Compare(TObject* a, TObject* b) override {
        const int x = static_cast<TKeyed*>(a)->fKey;
        const int y = static_cast<TKeyed*>(b)->fKey;
        return x > y ? 1 : (x < y ? -1 : 0);
    }
};

// Owns the keyed objects of a test.
struct KeyedPool {
    // Held by pointer, so the objects stay where they are when the vector grows. The pool must
    // outlive the use of the lists, which must not free what it owns.
    std::vector<std::unique_ptr<TKeyed>> objects;
    TKeyed* Make(int key, int tag) {
        objects.push_back(std::make_unique<TKeyed>(key, tag));
        return objects.back().get();
    }
};

std::vector<int> Tags(const TSortedList& list) {
    std::vector<int> out;
    for (std::int32_t i = 1; i <= list.GetCount(); ++i) out.push_back(static_cast<TKeyed*>(list.At(i))->fTag);
    return out;
}

TEST(SortedList, EmptyAndSingleListsSortWithoutDrawing) {
    const std::vector<std::vector<std::uintptr_t>> cases = {{}, {7}};
    for (const auto& numbers : cases) {
        SCOPED_TRACE(numbers.size());
        SeedGameRandom(99);
        TSortedList list;
        Fill(list, numbers);
        list.Sort();
        // An unchanged state of 99 shows that no number was drawn: with fewer than two elements
        // there is nothing to partition.
        EXPECT_EQ(GameRandomGenerator().State(), 99u);
        EXPECT_EQ(Numbers(list), numbers);
    }
}

TEST(SortedList, SortsByAddressWhateverTheSeed) {
    for (std::uint32_t seed : {0u, 1u, 2u, 12345u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        SeedGameRandom(seed);
        TSortedList list;
        Fill(list, {30, 10, 20});
        list.Sort();
        EXPECT_EQ(Numbers(list), (std::vector<std::uintptr_t>{10, 20, 30}));
    }
}

TEST(SortedList, LongerListsComeOutInKeyOrderWithTheOverriddenCompare) {
    KeyedPool pool;
    for (std::uint32_t seed : {3u, 77u, 4096u}) {
        SCOPED_TRACE(seed);
        SeedGameRandom(seed);
        TKeyedList list;
        std::vector<int> keys;
        for (int i = 0; i < 200; ++i) {
            // 7919 leaves 22 modulo 53, so the keys run 0, 22, 44, 13 and so on through all 53
            // values. With 200 elements each key occurs three or four times.
            const int key = (i * 7919) % 53; // many repeated keys
            keys.push_back(key);
            list.AddTail(pool.Make(key, i));
        }
        list.Sort();
        std::sort(keys.begin(), keys.end());
        std::vector<int> sorted;
        std::multiset<int> tags;
        for (std::int32_t i = 1; i <= list.GetCount(); ++i) {
            sorted.push_back(static_cast<TKeyed*>(list.At(i))->fKey);
            tags.insert(static_cast<TKeyed*>(list.At(i))->fTag);
        }
        EXPECT_EQ(sorted, keys);
        EXPECT_EQ(tags.size(), 200u);
        // The key check cannot see one element replaced by another with the same key; 200
        // different tags rule that out.
        EXPECT_EQ(std::set<int>(tags.begin(), tags.end()).size(), 200u) << "an element was lost or doubled";
    }
}

TEST(SortedList, TwoEqualKeysDrawOnceAndChangePlaces) {
    // One partition of 1..2: the drawn position is always 1, and the Hoare step exchanges
    // the two equal elements.
    KeyedPool pool;
    SeedGameRandom(5);
    // A second generator with the same seed is moved on by one draw, giving the state the game's
    // generator must show after the sort.
    TRuntimeRandom expected(5);
    expected.Next();
    TKeyedList list;
    list.AddTail(pool.Make(4, 1));
    list.AddTail(pool.Make(4, 2));
    list.Sort();
    EXPECT_EQ(Tags(list), (std::vector<int>{2, 1}));
    EXPECT_EQ(GameRandomGenerator().State(), expected.State());
}

TEST(SortedList, EqualKeysOrderFollowsTheSeed) {
    KeyedPool pool;
    // Builds the same starting order each time, so the seed alone can change the result. Tags are
    // returned rather than pointers because each call makes new objects.
    auto sortWith = [&](std::uint32_t seed) {
        SeedGameRandom(seed);
        TKeyedList list;
        for (int tag = 0; tag < 8; ++tag) list.AddTail(pool.Make(tag % 2, tag));
        list.Sort();
        return Tags(list);
    };
    std::set<std::vector<int>> orders;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const auto order = sortWith(seed);
        EXPECT_EQ(sortWith(seed), order) << "seed " << seed;
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 1u) << "equal keys should land in an order the draws decide";
}

TEST(SortedList, SortWithPassesItsContextAndPartitionComparesAgainstThePivot) {
    struct Context {
        int calls = 0;
        std::set<TObject*> firstArguments;
    } context;
    // Captures nothing, so it can reach its counters only through c. It returns 1 when a is the
    // smaller number, which puts larger numbers first.
    auto descending = [](TObject* a, TObject* b, void* c) -> std::int16_t {
        auto* ctx = static_cast<Context*>(c);
        ++ctx->calls;
        ctx->firstArguments.insert(a);
        const auto x = reinterpret_cast<std::uintptr_t>(a);
        const auto y = reinterpret_cast<std::uintptr_t>(b);
        return x < y ? 1 : (x > y ? -1 : 0);
    };
    TSortedList list;
    Fill(list, {5, 9, 1, 7, 3});
    list.SortWith(descending, &context);
    EXPECT_EQ(Numbers(list), (std::vector<std::uintptr_t>{9, 7, 5, 3, 1}));
    EXPECT_GT(context.calls, 0);

    // One partition by itself: every comparison has the element first at lo as pivot.
    context = Context{};
    TSortedList other;
    Fill(other, {4, 8, 2, 6, 1});
    const std::int32_t split = other.Partition(1, 5, descending, &context);
    EXPECT_EQ(context.firstArguments, std::set<TObject*>{P(4)});
    // A split of 5 would leave a left part as long as the whole, and a sort recursing on it would
    // not get any shorter. Between 1 and 4 both parts hold something.
    EXPECT_GE(split, 1);
    EXPECT_LT(split, 5);
    // Descending: the left part holds what sorts before or with the pivot 4.
    for (std::int32_t i = 1; i <= 5; ++i) {
        const auto n = reinterpret_cast<std::uintptr_t>(other.At(i));
        if (i <= split) EXPECT_GE(n, 4u) << "position " << i;
        else EXPECT_LE(n, 4u) << "position " << i;
    }
}

TEST(SortedList, InconsistentCompareStillEnds) {
    // A comparison that contradicts itself must not run off the list or recurse for ever.
    auto contrary = [](TObject*, TObject*, void*) -> std::int16_t { return 1; };
    TSortedList list;
    Fill(list, {1, 2, 3, 4, 5, 6});
    list.SortWith(contrary, nullptr);
    // No order is right under such a comparison, so the contents are sorted here and checked only
    // for loss and doubling.
    std::vector<std::uintptr_t> numbers = Numbers(list);
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<std::uintptr_t>{1, 2, 3, 4, 5, 6}));
}

TEST(SortedList, AddAndRemoveAtBothEnds) {
    TSortedList list;
    list.AddTail(P(2));
    list.AddHead(P(1));
    list.AddTail2(P(3));
    list.AddTail3(P(4));
    // The two extra arguments leave no trace in the list's contents. P(0) is a null element, so
    // the first null from RemoveHead below is a real element, and the count rather than the result
    // tells an empty list.
    list.AddHead3(P(0), 11, 12);
    EXPECT_EQ(Numbers(list), (std::vector<std::uintptr_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list.RemoveHead(), P(0));
    EXPECT_EQ(list.RemoveTail(), P(4));
    list.RemoveAt(2);
    EXPECT_EQ(Numbers(list), (std::vector<std::uintptr_t>{1, 3}));
    list.SetAt(2, P(9));
    EXPECT_EQ(Numbers(list), (std::vector<std::uintptr_t>{1, 9}));
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.RemoveHead(), nullptr);
    EXPECT_EQ(list.RemoveTail(), nullptr);
}

TEST(SortedList, PositionsOutsideTheListChangeNothing) {
    for (std::int32_t position : {-1, 0, 4, 1000}) {
        SCOPED_TRACE(position);
        TSortedList list;
        Fill(list, {1, 2, 3});
        EXPECT_EQ(list.At(position), nullptr);
        list.RemoveAt(position);
        list.SetAt(position, P(9));
        EXPECT_EQ(Numbers(list), (std::vector<std::uintptr_t>{1, 2, 3}));
    }
}

TEST(SortedList, IndexOfGivesTheFirstOccurrence) {
    TSortedList list;
    Fill(list, {5, 6, 5, 7});
    EXPECT_EQ(list.IndexOf(P(5)), 1);
    EXPECT_EQ(list.IndexOf(P(7)), 4);
    EXPECT_EQ(list.IndexOf(P(8)), 0);
}

// Counts its destruction and takes itself out of every list it was put in.
class TListed : public TObject {
public:
    TListed(int& freed, std::vector<TSortedList*> lists) : fFreed(freed), fLists(std::move(lists)) {
        for (TSortedList* list : fLists) list->AddTail(this);
    }
    // The lists named must still exist here. IndexOf gives 0 when a list has already dropped this
    // element, and then nothing is removed; otherwise its first occurrence goes.
    ~TListed() override {
        ++fFreed;
        for (TSortedList* list : fLists) {
            if (std::int32_t at = list->IndexOf(this)) list->RemoveAt(at);
        }
    }

private:
    int& fFreed;
    std::vector<TSortedList*> fLists;
};

TEST(SortedList, FreeAllWithElementsThatLeaveOtherLists) {
    int freed = 0;
    TList owner;
    TSortedList other;
    // Each element sits in both lists and looks for itself in both from its destructor, so FreeAll
    // must cope with owner changing while it works.
    for (int i = 0; i < 4; ++i) new TListed(freed, {&owner, &other});
    ASSERT_EQ(other.GetCount(), 4);
    owner.FreeAll();
    EXPECT_EQ(freed, 4);
    EXPECT_EQ(owner.GetCount(), 0);
    EXPECT_EQ(other.GetCount(), 0);
}

TEST(SortedList, FreeAllAndSelfFreesTheElementsAndTheList) {
    int freed = 0;
    // On the heap because FreeAllAndSelf deletes it. The elements must go first, as their
    // destructors still look into the list.
    auto* list = new TList;
    new TListed(freed, {list});
    new TListed(freed, {list});
    list->FreeAllAndSelf(); // the sanitizer checks the list itself is gone
    EXPECT_EQ(freed, 2);
}

TEST(SortedList, ListsHaveTheirOwnClassRecords) {
    TList list;
    EXPECT_STREQ(list.GetRuntimeClass()->name, "TList");
    EXPECT_TRUE(list.IsKindOf(&TSortedList::kClassRecord));
    OwnedObject copy(list.Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetRuntimeClass(), &TList::kClassRecord);
}

TEST(ListIterator, TheCurrentElementMayBeRemovedAndFreed) {
    int freed = 0;
    TList list;
    std::vector<TListed*> made;
    for (int i = 0; i < 5; ++i) made.push_back(new TListed(freed, {&list}));
    std::vector<TObject*> visited;
    TListIterator it(&list);
    // Next is called after the body may have freed e, so the iterator must find its way without
    // reading the old element. More is asked after First or Next and says whether that call gave
    // an element.
    for (TObject* e = it.First(); it.More(); e = it.Next()) {
        visited.push_back(e);
        // Frees the first, third and fifth elements, leaving made[1] and made[3]. visited then
        // holds dead pointers, so only its size is used.
        if (visited.size() % 2 == 1) e->Free(); // leaves the list as it goes
    }
    EXPECT_EQ(visited.size(), 5u);
    EXPECT_EQ(freed, 3);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.At(1), made[1]);
    EXPECT_EQ(list.At(2), made[3]);
    list.FreeAll();
}

TEST(ListIterator, EmptyOrMissingListEndsAtOnce) {
    TList empty;
    TListIterator onEmpty(&empty);
    EXPECT_EQ(onEmpty.First(), nullptr);
    EXPECT_FALSE(onEmpty.More());
    TListIterator onNothing(nullptr);
    EXPECT_EQ(onNothing.First(), nullptr);
    EXPECT_FALSE(onNothing.More());
    EXPECT_EQ(onNothing.Next(), nullptr);
}

TEST(RandomBetween, DrawsFromTheGameGenerator) {
    SeedGameRandom(1); // draws 41, 18467, ...
    EXPECT_EQ(RandomBetween(6, 6), 6);
    EXPECT_EQ(GameRandomGenerator().State(), 1u) << "equal bounds draw nothing";
    // The first argument is the base and the distance between the bounds the divisor: 41 gives 10
    // + 1 = 11, and 18467 gives 20 + 7 = 27.
    EXPECT_EQ(RandomBetween(10, 20), 10 + 41 % 10);
    EXPECT_EQ(RandomBetween(20, 10), 20 + 18467 % 10);
}

// --- record lists ----------------------------------------------------------------------

struct Topic {
    // Twelve bytes without padding on ordinary platforms, so whole records can be compared byte by
    // byte; the wrong sizes in the stream tests are chosen around 12.
    std::int32_t key;
    char name[8];
};

class TTopicList : public TPtrList {
public:
    TTopicList() { SetRecordSize(sizeof(Topic)); }
    std::int16_t Compare(const void* a, const void* b) override {
        const auto x = static_cast<const Topic*>(a)->key;
        const auto y = static_cast<const Topic*>(b)->key;
        return x > y ? 1 : (x < y ? -1 : 0);
    }
};

Topic T(std::int32_t key, const char* name) {
    // Starts all zero, so the bytes after a short name are fixed and the name ends in a zero; at
    // most seven characters are kept.
    Topic t{};
    t.key = key;
    std::strncpy(t.name, name, sizeof t.name - 1);
    return t;
}

std::vector<std::string> Names(const TSortedPtrList& list) {
    std::vector<std::string> out;
    for (std::int32_t i = 1; i <= list.GetCount(); ++i) out.emplace_back(static_cast<const Topic*>(list.At(i))->name);
    return out;
}

TEST(SortedPtrList, InsertSortedPutsAnEqualKeyFirst) {
    TTopicList list;
    // The list grows as a, then b a, then b c a, then b c a d, then e b c a d.
    for (const Topic& t : {T(5, "a"), T(1, "b"), T(5, "c"), T(9, "d"), T(1, "e")}) list.InsertSorted(&t);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"e", "b", "c", "a", "d"}));
}

TEST(SortedPtrList, RecordsAreCopiesOwnedByTheList) {
    TTopicList list;
    Topic t = T(3, "x");
    list.AppendCopy(&t);
    std::strcpy(t.name, "y");
    list.AppendCopy(&t);
    list.PrependCopy(&t);
    Topic z = T(0, "z");
    list.PrependCopyB(&z);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"z", "y", "x", "y"}));
    EXPECT_NE(list.At(2), &t);
    EXPECT_EQ(list.First(), list.At(1));
    EXPECT_EQ(list.At(0), nullptr);
    EXPECT_EQ(list.At(5), nullptr);
    list.DeleteAt(2);
    list.DeleteAt(7); // nothing there
    EXPECT_EQ(Names(list), (std::vector<std::string>{"z", "x", "y"}));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.First(), nullptr);
}

class PtrListStreamTest : public ::testing::Test {
protected:
    using Bytes = StreamBytes;

    // Lays out the record size in two bytes and the count in four, low byte first: 12 and 3 give
    // 0C 00 03 00 00 00. Negative values come out in two's complement, so a size of -12 begins F4
    // FF.
    static Bytes Header(std::int16_t size, std::int32_t count) {
        Bytes b(6);
        b[0] = static_cast<std::uint8_t>(size);
        b[1] = static_cast<std::uint8_t>(size >> 8);
        for (int i = 0; i < 4; ++i) b[2 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(count) >> (8 * i));
        return b;
    }
    static Bytes Raw(const Topic& t) {
        Bytes b(sizeof t);
        std::memcpy(b.data(), &t, sizeof t);
        return b;
    }
    static Bytes Join(std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }

    RecordedBoxes fBoxes;
    MemoryBlockStream fMemory;
    // Refers into fMemory and so must stay declared after it.
    TStream& fStream = fMemory.Stream();
};

TEST_F(PtrListStreamTest, WrittenListReadsBackInKeyOrder) {
    TTopicList list;
    const Topic a = T(3, "three"), b = T(1, "one"), c = T(2, "two");
    for (const Topic* t : {&a, &b, &c}) list.AppendCopy(t);
    fMemory.Open();
    list.WriteTo(fStream);
    // Writing keeps the list's own order 3, 1, 2; the ordering by key happens on reading.
    EXPECT_EQ(fMemory.Written(), Join({Header(sizeof(Topic), 3), Raw(a), Raw(b), Raw(c)}));

    TTopicList back;
    fMemory.Open(fMemory.Written());
    back.ReadFrom(fStream);
    EXPECT_EQ(Names(back), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(std::memcmp(back.At(1), &b, sizeof b), 0);
}

TEST_F(PtrListStreamTest, BadStreamsAreRefusedAndChangeNothing) {
    const Topic one = T(1, "one");
    struct Case {
        const char* name;
        Bytes bytes;
        std::int16_t code;
    };
    // The bad counts come without any record, so a count must be refused before reading on;
    // otherwise the code would be kStreamEndError. The wrong sizes come with all their bytes, so
    // only the size can be at fault. In the cut case one whole record comes before three of the
    // next one's twelve bytes.
    const Case cases[] = {
        {"stored record size smaller", Join({Header(8, 1), Bytes(8, 0xAB)}), kStreamParameterError},
        {"stored record size larger", Join({Header(16, 1), Bytes(16, 0xAB)}), kStreamParameterError},
        {"stored record size negative", Join({Header(-12, 1), Bytes(12, 0xAB)}), kStreamParameterError},
        {"negative count", Header(sizeof(Topic), -1), kStreamParameterError},
        {"count above 32767", Header(sizeof(Topic), 32768), kStreamParameterError},
        {"huge count, no data", Header(sizeof(Topic), 0x7FFFFFFF), kStreamParameterError},
        {"record cut short", Join({Header(sizeof(Topic), 2), Raw(one), Bytes(3, 0)}), kStreamEndError},
        {"record size cut short", Bytes{sizeof(Topic)}, kStreamEndError},
        {"count cut short", Bytes{sizeof(Topic), 0, 1, 0}, kStreamEndError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTopicList list;
        const Topic kept = T(7, "kept");
        list.AppendCopy(&kept);
        fMemory.Open(c.bytes);
        ExpectStreamFailure(c.code, [&] { list.ReadFrom(fStream); });
        // Even the whole record read before the cut must not appear: records join the list only
        // once all have been read.
        EXPECT_EQ(Names(list), (std::vector<std::string>{"kept"}));
        EXPECT_EQ(list.GetRecordSize(), static_cast<std::int16_t>(sizeof(Topic)));
    }
}

TEST_F(PtrListStreamTest, ARecordSizeOfNothingIsRefused) {
    // Records of no size cost no bytes: a count of 32767 of them in six bytes, read into a
    // list whose record size was never set, must be refused, not stored.
    for (const std::int16_t size : {0, -1}) {
        SCOPED_TRACE(size);
        TSortedPtrList list;
        // The list has the same size as the header, so it is not a mismatch that gets refused, and
        // the count is at the limit but not over it.
        list.SetRecordSize(size);
        fMemory.Open(Header(size, kMaxPtrListCount));
        ExpectStreamFailure(kStreamParameterError, [&] { list.ReadFrom(fStream); });
        EXPECT_EQ(list.GetCount(), 0);
    }
}

TEST_F(PtrListStreamTest, RecordsReadGoWhereInsertingThemOneByOneWouldPutThem) {
    // Equal keys among the records read and the stored ones: a record goes before the
    // stored records it equals, and one read later before those read earlier.
    const std::vector<Topic> stored = {T(2, "s2"), T(5, "s5a"), T(5, "s5b"), T(9, "s9")};
    const std::vector<Topic> read = {T(5, "r5a"), T(1, "r1"), T(9, "r9"), T(5, "r5b"), T(12, "r12"), T(2, "r2")};
    Bytes stream = Header(sizeof(Topic), static_cast<std::int32_t>(read.size()));
    for (const Topic& t : read) stream = Join({stream, Raw(t)});

    TTopicList byInsertion;
    TTopicList byReading;
    for (const Topic& t : stored) {
        // The stored order becomes s2, s5b, s5a, s9, since an equal key goes in front. Of the
        // records read, r5a then lands before s5b, and r5b before r5a.
        byInsertion.InsertSorted(&t);
        byReading.InsertSorted(&t);
    }
    for (const Topic& t : read) byInsertion.InsertSorted(&t);
    fMemory.Open(stream);
    byReading.ReadFrom(fStream);
    EXPECT_EQ(Names(byReading), Names(byInsertion));
    EXPECT_EQ(Names(byReading),
              (std::vector<std::string>{"r1", "r2", "s2", "r5b", "r5a", "s5b", "s5a", "r9", "s9", "r12"}));
}

TEST_F(PtrListStreamTest, ReadingKeepsRecordsAlreadyThere) {
    const Topic two = T(2, "two"), one = T(1, "one");
    fMemory.Open(Join({Header(sizeof(Topic), 1), Raw(two)}));
    TTopicList list;
    list.AppendCopy(&one);
    list.ReadFrom(fStream);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"one", "two"}));
}

TEST_F(PtrListStreamTest, AListTooLongToReadBackIsNotWritten) {
    TSortedPtrList list;
    list.SetRecordSize(1);
    const std::uint8_t byte = 1;
    // Runs one past the limit, giving 32768 records; a record size of one byte keeps that cheap.
    for (std::int32_t i = 0; i <= kMaxPtrListCount; ++i) list.AppendCopy(&byte);
    fMemory.Open();
    ExpectStreamFailure(kStreamParameterError, [&] { list.WriteTo(fStream); });
    // Position 0 shows that the count is checked before even the header is written.
    EXPECT_EQ(fStream.GetPosition(), 0);
}

TEST(SortedPtrList, FreeWithItemsEmptiesTheListThenDeletesIt) {
    // Notes, as it goes, how many records it still held.
    class Watched : public TTopicList {
    public:
        explicit Watched(std::vector<std::int32_t>& counts) : fCounts(counts) {}
        // Runs before the base destructors, so it sees the count as it was before they release
        // anything. FreeWithItems empties the list first and gives 0; Free deletes it with the
        // record still inside and gives 1.
        ~Watched() override { fCounts.push_back(GetCount()); }

    private:
        std::vector<std::int32_t>& fCounts;
    };
    std::vector<std::int32_t> countsWhenDeleted;
    const Topic t = T(1, "a");
    auto* list = new Watched(countsWhenDeleted);
    list->AppendCopy(&t);
    list->AppendCopy(&t);
    list->FreeWithItems();
    auto* other = new Watched(countsWhenDeleted);
    other->AppendCopy(&t);
    other->Free(); // the records go with the list
    EXPECT_EQ(countsWhenDeleted, (std::vector<std::int32_t>{0, 1}));
}

} // namespace

} // namespace lists_test
