#pragma once
// The framework's two list families.
//
// TSortedList / TList: ordered lists of object pointers with 1-based positions. The list
// does not own its elements: removing one does not free it; only FreeAll frees them.
// Sorting is a randomized quicksort that draws from the program-wide generator
// (GameRandom): every partition of a range of two or more positions draws exactly one
// number, so a fixed seed gives a fixed order, and sorting advances the sequence the rest
// of the game draws from. Positions outside 1..count (and an empty list) give null and
// change nothing.
//
// TListIterator walks a TSortedList holding the following node, so the loop
//     for (TObject* e = it.First(); it.More(); e = it.Next()) ...
// may remove (and free) the current element. It must not remove the following one.
//
// TSortedPtrList / TPtrList: lists of fixed-size plain records owned by the list: a record
// is copied (as bytes) into a block of the list's record size on insertion, kept in the
// order of Compare, and the whole list is written to and read from a stream:
//     int16 record size, int32 count (WriteLongB), count records raw, in list order.
// Reading checks the stored record size against the list's own (which must be positive)
// and the count against 0..kMaxPtrListCount before anything is allocated; a refused or
// short stream reports a stream failure and leaves the list as it was. The records read
// are sorted once and merged into the list, so a read takes time in proportion to
// n log n, not n squared.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "framework/Object.h"

class TStream;

// A comparison of two list elements with a caller's context: positive when a sorts after
// b, negative when before, 0 when equal.
using TListCompare = std::int16_t (*)(TObject* a, TObject* b, void* context);

class TSortedList : public TObject {
    KV_DECLARE_CLASS(TSortedList)

public:
    TSortedList() = default;
    // A copy holds the same element pointers (elements are not owned).
    TSortedList(const TSortedList& other);
    TSortedList& operator=(const TSortedList&) = delete;
    ~TSortedList() override = default;

    // A list saves nothing by itself; its owner streams the elements.
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    virtual void AddHead(TObject* element);
    virtual void AddHead3(TObject* element, std::int32_t ignored1, std::int32_t ignored2);
    virtual void AddTail(TObject* element);
    virtual void AddTail2(TObject* element);
    // Removes and returns the last element; null on an empty list.
    virtual TObject* RemoveTail();
    virtual void AddTail3(TObject* element);
    // Removes and returns the first element; null on an empty list.
    virtual TObject* RemoveHead();
    virtual std::int32_t GetCount() const;
    // The element at position i (1 = first); null outside 1..count.
    virtual TObject* At(std::int32_t i) const;
    virtual void RemoveAt(std::int32_t i);
    // While the list is not empty: removes the first element and frees it. Elements that
    // take themselves out of other lists (or this one) when freed are fine.
    virtual void FreeAll();
    // FreeAll, then frees the list.
    virtual void FreeAllAndSelf();
    // Empties the list without freeing the elements.
    virtual void RemoveAll();
    // Replaces the element at position i.
    virtual void SetAt(std::int32_t i, TObject* element);
    // Sorts with the list's own Compare.
    virtual void Sort();
    virtual void SortWith(TListCompare compare, void* context);
    // 1 when a > b, -1 when a < b, 0 when equal, comparing the pointers as unsigned
    // numbers. Subclasses compare keys.
    virtual std::int16_t Compare(TObject* a, TObject* b);
    // Sorts positions lo..hi.
    virtual void QuickSort(std::int32_t lo, std::int32_t hi, TListCompare compare, void* context);
    // Hoare partition of lo..hi around the element at lo; the compare function always gets
    // the pivot as its first argument. Returns the split position (lo..hi-1 for a range of
    // two or more).
    virtual std::int32_t Partition(std::int32_t lo, std::int32_t hi, TListCompare compare,
                                   void* context);
    // Exchanges lo with a position drawn from lo..hi-1 (one draw when lo < hi), then
    // Partition.
    virtual std::int32_t RandomizedPartition(std::int32_t lo, std::int32_t hi,
                                             TListCompare compare, void* context);

    // 1-based position of the first occurrence of the pointer, 0 when absent.
    std::int32_t IndexOf(const TObject* element) const;
    // Calls `visit` with each element in order; the list must not change meanwhile.
    template <class Visit> void ForEachElement(Visit&& visit) const {
        for (TObject* element : fNodes) visit(element);
    }

private:
    friend class TListIterator;
    using Nodes = std::list<TObject*>;

    Nodes::iterator NodeAt(std::int32_t i);
    Nodes::const_iterator NodeAt(std::int32_t i) const;
    void Changed() { fIndex.clear(); }
    void Exchange(std::int32_t a, std::int32_t b);

    Nodes fNodes;
    // The nodes by position (index 0 = position 1), so positions are found at once; made
    // when first needed, dropped by any change to the list's shape. A copy makes its own.
    mutable std::vector<Nodes::iterator> fIndex;
};

class TList : public TSortedList {
    KV_DECLARE_CLASS(TList)

public:
    TList() = default;
    TList(const TList&) = default;
};

// Walks a TSortedList; see the loop form at the top of this file.
class TListIterator {
public:
    explicit TListIterator(TSortedList* list);

    // Stands on the first element (null for an empty or missing list).
    TObject* First();
    // True while the current element is not null.
    bool More() const { return fCurrent != nullptr; }
    // Moves to the following element (null at the end).
    TObject* Next();

private:
    TObject* Take();

    TSortedList* fList;
    std::list<TObject*>::iterator fNext{};
    TObject* fCurrent = nullptr;
};

// a when a = b, else a + r mod |b - a| with r drawn from GameRandom.
std::int32_t RandomBetween(std::int32_t a, std::int32_t b);

// The most records a TSortedPtrList reads or writes (its loops count with 16 bits).
inline constexpr std::int32_t kMaxPtrListCount = 32767;

class TSortedPtrList {
public:
    TSortedPtrList() = default;
    TSortedPtrList(const TSortedPtrList&) = delete;
    TSortedPtrList& operator=(const TSortedPtrList&) = delete;
    // Releases the records: they are the list's own copies.
    virtual ~TSortedPtrList();

    // Set by the creator right after construction; the size of every record in bytes.
    void SetRecordSize(std::int16_t size) { fRecordSize = size; }
    std::int16_t GetRecordSize() const { return fRecordSize; }
    std::int32_t GetCount() const { return static_cast<std::int32_t>(fRecords.size()); }

    // Record size, count, then the records. A list of more than kMaxPtrListCount records
    // is refused (it could not be read back) before anything is written.
    virtual void WriteTo(TStream& stream);
    // Adds the stored records to the list where InsertSorted would put them one by one
    // (when the list holds its records in Compare order, as InsertSorted keeps it): in
    // Compare order, a record before the stored ones it equals, and equal records read
    // later before those read earlier. Refused, with the list unchanged: a stored record
    // size other than the list's or not positive, a count outside 0..kMaxPtrListCount, a
    // stream that ends early. A list that keeps its stored order (KeepsStoredOrder) adds
    // them after its records in the order they were written.
    virtual void ReadFrom(TStream& stream);
    // Releases every record and empties the list.
    virtual void DeleteAll();
    virtual void Clear();
    // DeleteAll, then Free.
    virtual void FreeWithItems();
    // Deletes the list (its records go with it).
    virtual void Free();
    // The record at position i (1-based); null outside 1..count.
    virtual void* At(std::int32_t i) const;
    // Removes position i and releases its record.
    virtual void DeleteAt(std::int32_t i);
    virtual void* First() const;
    // Inserts a copy before the first stored record r for which Compare(record, r) is not
    // 1, else appends it; a record equal to stored ones goes before them.
    virtual void InsertSorted(const void* record);
    virtual void AppendCopy(const void* record);
    virtual void PrependCopy(const void* record);
    // Unsigned comparison of the record addresses (1, -1, 0); subclasses compare keys.
    virtual std::int16_t Compare(const void* a, const void* b);

protected:
    // True for a list whose records must come back in the order they were written (where
    // inserting them again could order ties otherwise).
    virtual bool KeepsStoredOrder() const { return false; }
    std::size_t RecordBytes() const { return fRecordSize > 0 ? static_cast<std::size_t>(fRecordSize) : 0; }
    // A new block holding a copy of the record.
    std::unique_ptr<std::uint8_t[]> Copy(const void* record) const;
    void InsertCopyAt(std::size_t index, const void* record);

private:
    using Records = std::vector<std::unique_ptr<std::uint8_t[]>>;
    // True when `record` goes after `stored`: the test by which InsertSorted passes a
    // stored record.
    bool GoesAfter(const void* record, const void* stored) { return Compare(record, stored) == 1; }
    // Sorts by GoesAfter, keeping the order of records that are not after one another.
    void SortStably(Records& records);
    // Merges records read (sorted) into the list as InsertSorted would place each.
    void MergeRead(Records read);

    Records fRecords;
    std::int16_t fRecordSize = 0;
};

class TPtrList : public TSortedPtrList {
public:
    // Copies the record and inserts it at position 1.
    virtual void PrependCopyB(const void* record);
};
