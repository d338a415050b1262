/*
 * Implements two containers, with sorting and iteration. TSortedList holds pointers to objects,
 * with positions that count from 1; NodeAt finds a position through a cached index, so methods
 * that add or remove nodes also call Changed(). Its sort runs from Sort through SortWith and
 * QuickSort to the partition methods, which swap elements between nodes and leave the nodes in
 * place. TSortedPtrList owns byte copies of fixed-size records. InsertSorted and ReadFrom order
 * them by GoesAfter, and what is read is staged apart before it joins the list.
 */
#include "framework/Lists.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <utility>

#include "framework/Failure.h"
#include "framework/Random.h"
#include "framework/Stream.h"

KV_IMPLEMENT_CLASS(TSortedList, TObject)
KV_IMPLEMENT_CLASS(TList, TSortedList)

namespace {

// Compares as integers because the language leaves < between unrelated pointers unspecified. It
// answers a sign, since a difference of addresses would not fit 16 bits.
template <class T> std::int16_t CompareAddresses(const T* a, const T* b) {
    const auto x = reinterpret_cast<std::uintptr_t>(a);
    const auto y = reinterpret_cast<std::uintptr_t>(b);
    return x > y ? 1 : (x < y ? -1 : 0);
}

// Gives Compare the form SortWith calls; the context must be the list itself, as Sort passes it.
std::int16_t CompareThroughList(TObject* a, TObject* b, void* context) {
    return static_cast<TSortedList*>(context)->Compare(a, b);
}

} // namespace

// --- TSortedList -----------------------------------------------------------------------

TSortedList::TSortedList(const TSortedList& other) : TObject(other), fNodes(other.fNodes) {}

// Writes nothing, and ReadFrom reads nothing, so the two stay in step in a stream; the elements
// are not stored.
void TSortedList::WriteTo(TStream&) {}

void TSortedList::ReadFrom(TStream&) {}

TSortedList::Nodes::iterator TSortedList::NodeAt(std::int32_t i) {
    // Positions are found through an index of the nodes, made on the first lookup after
    // the list's shape changed: walking through the list by position stays linear.
    if (fIndex.size() != fNodes.size()) {
        // Equal sizes are taken to mean that the index is current, so a change that leaves the
        // count as it was has to be reported through Changed() too.
        fIndex.clear();
        fIndex.reserve(fNodes.size());
        for (auto it = fNodes.begin(); it != fNodes.end(); ++it) fIndex.push_back(it);
    }
    // Position 1 is slot 0. The range isn't checked here: callers make sure that i lies in 1 to
    // GetCount().
    return fIndex[static_cast<std::size_t>(i - 1)];
}

TSortedList::Nodes::const_iterator TSortedList::NodeAt(std::int32_t i) const {
    // The lookup may have to build the index, which the const form can't do by itself; the
    // elements stay untouched.
    return const_cast<TSortedList*>(this)->NodeAt(i);
}

void TSortedList::AddHead(TObject* element) {
    Changed();
    fNodes.push_front(element);
}

void TSortedList::AddHead3(TObject* element, std::int32_t, std::int32_t) { AddHead(element); }

void TSortedList::AddTail(TObject* element) {
    Changed();
    fNodes.push_back(element);
}

void TSortedList::AddTail2(TObject* element) { AddTail(element); }

void TSortedList::AddTail3(TObject* element) { AddTail(element); }

// The element is handed to the caller, not freed; null means the list was empty.
TObject* TSortedList::RemoveTail() {
    if (fNodes.empty()) return nullptr;
    Changed();
    TObject* element = fNodes.back();
    fNodes.pop_back();
    return element;
}

TObject* TSortedList::RemoveHead() {
    if (fNodes.empty()) return nullptr;
    Changed();
    TObject* element = fNodes.front();
    fNodes.pop_front();
    return element;
}

std::int32_t TSortedList::GetCount() const { return static_cast<std::int32_t>(fNodes.size()); }

TObject* TSortedList::At(std::int32_t i) const {
    if (i < 1 || i > GetCount()) return nullptr;
    return *NodeAt(i);
}

void TSortedList::RemoveAt(std::int32_t i) {
    if (i < 1 || i > GetCount()) return;
    // Looked up before Changed(), because the lookup itself may rebuild the index, which would
    // then still hold the erased node.
    auto node = NodeAt(i);
    Changed();
    fNodes.erase(node);
}

void TSortedList::FreeAll() {
    // Each element leaves the list before it is freed, so an element whose Free takes it
    // (or others) out of lists finds a consistent list.
    while (!fNodes.empty()) {
        Changed();
        TObject* element = fNodes.front();
        fNodes.pop_front();
        FreeObject(element);
    }
}

void TSortedList::FreeAllAndSelf() {
    FreeAll();
    Free();
}

// Drops the pointers without freeing the objects, unlike FreeAll.
void TSortedList::RemoveAll() {
    Changed();
    fNodes.clear();
}

// Replaces the pointer inside its node. The shape stays the same, so the index remains good and
// Changed() isn't needed.
void TSortedList::SetAt(std::int32_t i, TObject* element) {
    if (i < 1 || i > GetCount()) return;
    *NodeAt(i) = element;
}

void TSortedList::Sort() { SortWith(&CompareThroughList, this); }

void TSortedList::SortWith(TListCompare compare, void* context) {
    const std::int32_t count = GetCount();
    if (count < 1 || !compare) return;
    QuickSort(1, count, compare, context);
}

std::int16_t TSortedList::Compare(TObject* a, TObject* b) { return CompareAddresses(a, b); }

// Sorts positions lo to hi, both included, in place. Equal elements may change their order. An
// empty or single range ends the recursion.
void TSortedList::QuickSort(std::int32_t lo, std::int32_t hi, TListCompare compare, void* context) {
    if (lo >= hi || lo < 1 || hi > GetCount() || !compare) return;
    std::int32_t p = RandomizedPartition(lo, hi, compare, context);
    // A consistent comparison always splits inside lo..hi-1; an inconsistent one must
    // still not make the recursion stand still.
    p = std::clamp(p, lo, hi - 1);
    QuickSort(lo, p, compare, context);
    QuickSort(p + 1, hi, compare, context);
}

void TSortedList::Exchange(std::int32_t a, std::int32_t b) {
    TObject* first = At(a);
    TObject* second = At(b);
    SetAt(a, second);
    SetAt(b, first);
}

// Splits around the value of the first element and answers j, so that nothing in lo..j belongs
// after anything in j+1..hi. For 3, 1, 2 the first round swaps the ends to 2, 1, 3; then j stops
// at 2 and i at 3, and 2 is answered, leaving 2, 1 and 3 to be sorted apart.
std::int32_t TSortedList::Partition(std::int32_t lo, std::int32_t hi, TListCompare compare,
                                    void* context) {
    if (lo >= hi || lo < 1 || hi > GetCount() || !compare) return hi;
    TObject* const pivot = At(lo);
    // Both start one step outside the range because the loops move before they compare.
    std::int32_t i = lo - 1;
    std::int32_t j = hi + 1;
    for (;;) {
        // The bounds only matter for an inconsistent comparison; a consistent one stops
        // inside lo..hi by itself.
        do {
            --j;
        } while (compare(pivot, At(j), context) < 0 && j > lo);
        do {
            ++i;
        } while (compare(pivot, At(i), context) > 0 && i < hi);
        if (i >= j) return j;
        Exchange(i, j);
    }
}

std::int32_t TSortedList::RandomizedPartition(std::int32_t lo, std::int32_t hi,
                                              TListCompare compare, void* context) {
    if (lo >= hi || lo < 1 || hi > GetCount()) return Partition(lo, hi, compare, context);
    // Partition takes its pivot from lo, so a randomly chosen element is swapped there first.
    // Without it, a list already in order would split off one element at a time and take quadratic
    // time. The modulus can't be zero, as lo < hi here.
    const std::int32_t r = lo + GameRandom() % (hi - lo);
    if (r != lo) std::swap(*NodeAt(lo), *NodeAt(r));
    return Partition(lo, hi, compare, context);
}

// Answers the first position of an element held more than once. The 0 for an absent one lies
// outside the positions, so At gives null for it and RemoveAt does nothing.
std::int32_t TSortedList::IndexOf(const TObject* element) const {
    std::int32_t position = 1;
    for (const TObject* e : fNodes) {
        if (e == element) return position;
        ++position;
    }
    return 0;
}

// --- TListIterator ---------------------------------------------------------------------

TListIterator::TListIterator(TSortedList* list) : fList(list) {
    if (fList) fNext = fList->fNodes.begin();
}

// Steps past the element before handing it out. At the end it answers null and stays there, so
// further calls to Next keep answering null until First starts over.
TObject* TListIterator::Take() {
    if (!fList || fNext == fList->fNodes.end()) {
        fCurrent = nullptr;
    } else {
        fCurrent = *fNext;
        ++fNext;
    }
    return fCurrent;
}

TObject* TListIterator::First() {
    if (fList) fNext = fList->fNodes.begin();
    return Take();
}

TObject* TListIterator::Next() { return Take(); }

// --- RandomBetween ---------------------------------------------------------------------

std::int32_t RandomBetween(std::int32_t a, std::int32_t b) {
    // Equal bounds would make the span 0, and the modulus below undefined.
    if (a == b) return a;
    // Widened first, since the distance between two 32-bit numbers can exceed 32 bits.
    const std::int64_t span = std::llabs(static_cast<std::int64_t>(b) - a);
    return static_cast<std::int32_t>(a + GameRandom() % span);
}

// --- TSortedPtrList --------------------------------------------------------------------

TSortedPtrList::~TSortedPtrList() = default;

std::unique_ptr<std::uint8_t[]> TSortedPtrList::Copy(const void* record) const {
    const std::size_t bytes = RecordBytes();
    auto block = std::make_unique<std::uint8_t[]>(bytes);
    if (bytes) std::memcpy(block.get(), record, bytes);
    return block;
}

// The index must lie in 0 to the record count. The copy is complete before the vector shifts
// anything, so the record may be one of the list's own.
void TSortedPtrList::InsertCopyAt(std::size_t index, const void* record) {
    if (!record) return;
    fRecords.insert(fRecords.begin() + static_cast<std::ptrdiff_t>(index), Copy(record));
}

void TSortedPtrList::WriteTo(TStream& stream) {
    const std::int32_t count = GetCount();
    // Tested before the first byte goes out, with the same limit ReadFrom applies, so a list too
    // long to be read back isn't begun.
    if (count > kMaxPtrListCount) KV_STREAM_FAILURE(kStreamParameterError);
    stream.WriteShort(fRecordSize);
    stream.WriteLongB(count);
    const auto bytes = static_cast<std::int32_t>(RecordBytes());
    for (const auto& record : fRecords) stream.WriteBytes(record.get(), bytes);
}

void TSortedPtrList::ReadFrom(TStream& stream) {
    const std::int16_t size = stream.ReadShort();
    // Records of another size would be cut or padded into this list's blocks; records of
    // no size would let a count of records cost nothing to store.
    if (size != fRecordSize || size <= 0) KV_STREAM_FAILURE(kStreamParameterError);
    const std::int32_t count = stream.ReadLongB();
    // Also bounds the reserve below, which would otherwise take its size straight from the stream.
    if (count < 0 || count > kMaxPtrListCount) KV_STREAM_FAILURE(kStreamParameterError);
    // Read everything aside first, so a stream that ends early changes nothing; blocks are
    // made only as their bytes arrive.
    const std::size_t bytes = RecordBytes();
    Records staged;
    staged.reserve(static_cast<std::size_t>(count));
    for (std::int32_t n = 0; n < count; ++n) {
        auto block = std::make_unique<std::uint8_t[]>(bytes);
        stream.ReadBytes(block.get(), static_cast<std::int32_t>(bytes));
        staged.push_back(std::move(block));
    }
    // InsertSorted one by one puts a later record before the earlier ones it equals: the
    // records reversed, then sorted stably, come out in that order.
    if (KeepsStoredOrder()) {
        // Here the records read go behind those already in the list, in the order they were
        // stored.
        for (auto& block : staged) fRecords.push_back(std::move(block));
        return;
    }
    // Two equal records read as A, B become B, A, just as inserting A and then B would leave them.
    std::reverse(staged.begin(), staged.end());
    SortStably(staged);
    MergeRead(std::move(staged));
}

void TSortedPtrList::SortStably(Records& records) {
    // Merges runs of 1, 2, 4, ... records: n log n comparisons whatever Compare answers.
    Records other(records.size());
    // Five records take passes of width 1, 2 and 4. At width 2 the first four merge as two pairs;
    // the fifth has no partner, since mid and hi are both cut to 5, and is moved over alone.
    for (std::size_t width = 1; width < records.size(); width *= 2) {
        for (std::size_t lo = 0; lo < records.size(); lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, records.size());
            const std::size_t hi = std::min(lo + 2 * width, records.size());
            std::size_t a = lo, b = mid, out = lo;
            while (a < mid && b < hi) {
                // The right-hand record is taken only when the left one goes after it, so equals
                // keep their order, which ReadFrom relies on.
                const bool after = GoesAfter(records[a].get(), records[b].get());
                other[out++] = std::move(after ? records[b++] : records[a++]);
            }
            while (a < mid) other[out++] = std::move(records[a++]);
            while (b < hi) other[out++] = std::move(records[b++]);
        }
        // Each pass has filled every slot of `other`, so the swap makes it the input of the next
        // pass and the emptied blocks its output.
        records.swap(other);
    }
}

void TSortedPtrList::MergeRead(Records read) {
    // Every comparison first, so a Compare that fails leaves the list as it was; then the
    // records move. A record read goes before the first stored record it does not go after.
    std::vector<bool> takeRead;
    takeRead.reserve(read.size() + fRecords.size());
    std::size_t a = 0, b = 0;
    while (a < read.size() && b < fRecords.size()) {
        // With larger numbers going after smaller ones, read 2, 5 and stored 3, 5 record read,
        // stored, read. The stored 5 is left over and follows at the end, behind the equal record
        // that was read.
        const bool after = GoesAfter(read[a].get(), fRecords[b].get());
        takeRead.push_back(!after);
        ++(after ? b : a);
    }
    Records merged;
    // The full room is reserved before the first move, so the push_backs below can't run out of
    // memory halfway through.
    merged.reserve(read.size() + fRecords.size());
    a = b = 0;
    for (const bool fromRead : takeRead) merged.push_back(std::move(fromRead ? read[a++] : fRecords[b++]));
    while (a < read.size()) merged.push_back(std::move(read[a++]));
    while (b < fRecords.size()) merged.push_back(std::move(fRecords[b++]));
    fRecords.swap(merged);
}

void TSortedPtrList::DeleteAll() { fRecords.clear(); }

void TSortedPtrList::Clear() { DeleteAll(); }

void TSortedPtrList::FreeWithItems() {
    DeleteAll();
    Free();
}

// The list must have been made with new, and nothing may touch it after this call, nor after
// FreeWithItems, which ends here.
void TSortedPtrList::Free() { delete this; }

// The block stays the list's. Growing the list moves the pointers to the blocks and not the
// blocks, so the address holds until its record is deleted.
void* TSortedPtrList::At(std::int32_t i) const {
    if (i < 1 || i > GetCount()) return nullptr;
    return fRecords[static_cast<std::size_t>(i - 1)].get();
}

void TSortedPtrList::DeleteAt(std::int32_t i) {
    if (i < 1 || i > GetCount()) return;
    fRecords.erase(fRecords.begin() + (i - 1));
}

void* TSortedPtrList::First() const { return At(1); }

// Walks from the front and stops at the first record the new one does not go after, so it lands
// before its equals: 5 put into 2, 5 gets index 1.
void TSortedPtrList::InsertSorted(const void* record) {
    if (!record) return;
    std::size_t index = 0;
    while (index < fRecords.size() && GoesAfter(record, fRecords[index].get())) ++index;
    InsertCopyAt(index, record);
}

// Puts the record at the end without comparing; keeping the order is then up to the caller, as
// with PrependCopy.
void TSortedPtrList::AppendCopy(const void* record) { InsertCopyAt(fRecords.size(), record); }

void TSortedPtrList::PrependCopy(const void* record) { InsertCopyAt(0, record); }

std::int16_t TSortedPtrList::Compare(const void* a, const void* b) { return CompareAddresses(a, b); }

void TPtrList::PrependCopyB(const void* record) { PrependCopy(record); }
