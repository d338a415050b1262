/*
 * Turns a pack's bytes, mapped by open() or handed to openBytes(), into a searchable directory and
 * serves blobs as spans into those bytes. Both ways in run check(), which fills slots_ and the two
 * indexes that hold positions in it; open_ becomes true only after it succeeds. A lookup that
 * finds its entry goes through blobSound(), which keeps the verdict in checks_. That state is
 * atomic or locked, so lookups may share a pack between threads, but opening, closing and moving
 * change plain members and must not overlap them. Closing ends the life of the spans handed out.
 */
#include "gfx/Pack.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace gfx {

namespace {

// The header's total-size field is 32 bits, so no pack is larger than 4 GiB - 1 bytes;
// a larger file is refused before anything of it is read.
constexpr std::uint64_t kMaxPackSize = 0xFFFFFFFFu;

// Checks what the header says about the file: magic, version and total size. `p` holds
// `have` bytes of the file's start (at most the header); the file has `fileSize` bytes.
// Empty when the header is sound, else what is wrong.
std::string CheckPackHeader(const std::uint8_t* p, std::uint64_t have, std::uint64_t fileSize) {
    // The magic is tested before the length, so a short file of another kind is called no pack
    // rather than a truncated one. With fewer than 4 bytes there is no magic to read and the next
    // test refuses the file.
    if (have >= 4 && byteorder::LoadLE32(p) != kPackMagic) return "not a resource pack (wrong magic)";
    // This must come before the reads below, which take for granted that the whole header is
    // present.
    if (fileSize < kPackHeaderSize)
        return "truncated: " + std::to_string(fileSize) + " bytes is shorter than the pack header";
    const std::uint32_t version = byteorder::LoadLE32(p + 4);
    if (version != kPackVersion)
        return "pack format version " + std::to_string(version) + " is not supported (this program reads version " +
               std::to_string(kPackVersion) + ")";
    const std::uint64_t declaredSize = byteorder::LoadLE32(p + 8);
    if (declaredSize > fileSize)
        return "truncated: the header says " + std::to_string(declaredSize) + " bytes but the file has " +
               std::to_string(fileSize);
    if (declaredSize < fileSize)
        return "the header says " + std::to_string(declaredSize) + " bytes but the file has " +
               std::to_string(fileSize) + " (extra bytes at the end)";
    return {};
}

// Closes a file descriptor when it goes.
struct Descriptor {
    int fd;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor() {
        // A failed open leaves -1 here, and there is nothing to close.
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// Reads `size` bytes at `offset` whole; false on an error or an early end of file.
bool ReadAt(int fd, std::uint8_t* out, std::size_t size, std::uint64_t offset) {
    // pread may deliver less than was asked: if 60 of 100 bytes arrive, the next round asks for 40
    // at an offset 60 further on. A size of 0 succeeds without a read.
    while (size > 0) {
        const ssize_t got = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        // A result of 0 is the end of the file; treating it as a failure also keeps the loop from
        // spinning when the file is shorter than expected.
        if (got <= 0) return false;
        out += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

// Opens the file as a pack's bytes, but only after its header has been checked against
// its length, so a file that is no pack costs a header's read whatever its size. The file
// is mapped (`mapped`), or read whole into `bytes` where it cannot be.
bool OpenFile(const std::string& path, Pack::Mapping& mapped, std::vector<std::uint8_t>& bytes, std::string& why) {
    // Only a regular file is opened: a named pipe in the pack's place would hold the open up
    // until something wrote to it, and a device or folder is no pack either. (The open does
    // not wait, should a pipe take the file's place in between.)
    struct stat status {};
    // A failing stat is passed over, so a missing file is reported by the open below as one that
    // cannot be opened.
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        why = "is not a regular file";
        return false;
    }
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) {
        why = "cannot be opened";
        return false;
    }
    // Type and size are taken again from the descriptor, since the path may by now name another
    // file than the one stat saw.
    if (::fstat(file.fd, &status) != 0) {
        why = "cannot be read";
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        why = "is not a regular file";
        return false;
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    if (size > kMaxPackSize) {
        why = "is too large to be a pack (" + std::to_string(size) + " bytes; a pack has at most " +
              std::to_string(kMaxPackSize) + ")";
        return false;
    }
    std::uint8_t header[kPackHeaderSize];
    // A file shorter than the header fills only part of the buffer; CheckPackHeader refuses it
    // before it looks at the rest.
    const std::size_t have = static_cast<std::size_t>(std::min<std::uint64_t>(size, kPackHeaderSize));
    if (!ReadAt(file.fd, header, have, 0)) {
        why = "cannot be read";
        return false;
    }
    why = CheckPackHeader(header, have, size);
    if (!why.empty()) return false;
    // The header check has ruled out a size of 0, which mmap would refuse. The mapping stays valid
    // after `file` closes the descriptor on return.
    void* const map = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, file.fd, 0);
    if (map != MAP_FAILED) {
        mapped = Pack::Mapping(static_cast<const std::uint8_t*>(map), static_cast<std::size_t>(size));
        return true;
    }
    // On this path `mapped` stays empty, which is how open() knows that the bytes are in the
    // vector.
    bytes.resize(static_cast<std::size_t>(size));
    if (!ReadAt(file.fd, bytes.data(), bytes.size(), 0)) {
        why = "cannot be read";
        return false;
    }
    return true;
}

// The whole memory pages inside [begin, end).
std::pair<std::uintptr_t, std::uintptr_t> WholePages(std::uintptr_t begin, std::uintptr_t end) {
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end down. With 4096-byte pages, 5000 to 13000 gives 8192 to
    // 12288. A range holding no whole page can come out reversed: 5000 to 8000 gives 8192 to 4096,
    // so callers must compare the two.
    return {(begin + page - 1) / page * page, end / page * page};
}

} // namespace

std::string DescribePackEntry(const PackEntry& entry) {
    return PackTypeName(entry.type) + " " + (entry.named ? entry.name : std::to_string(entry.number));
}

std::string Pack::NameKey(std::uint32_t type, std::string_view name) {
    // The type's four bytes come first, so equal names of different types have different keys.
    // They are in the machine's own byte order, which is enough for a key that exists only in
    // memory.
    std::string key(reinterpret_cast<const char*>(&type), sizeof type);
    // Only A to Z are folded, whatever the locale. Names that differ just in ASCII case are
    // therefore one key, both for find() and for the duplicate test in check().
    for (char c : name) key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return key;
}

Pack::Mapping::~Mapping() {
    if (data_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

bool Pack::open(const std::string& path) {
    close();
    Mapping mapped;
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!OpenFile(path, mapped, bytes, why)) {
        // close() has cleared the path, and fail() puts it in front of the message, so it is set
        // first.
        path_ = path;
        return fail(why);
    }
    if (!mapped.data()) return openBytes(std::move(bytes), path);
    path_ = path;
    mapping_ = std::move(mapped);
    if (!check()) {
        // close() drops the half-built directory but also clears the error and the path, so the
        // message is saved before it and both are put back after.
        const std::string message = error_;
        close();
        error_ = message;
        path_ = path;
        return false;
    }
    open_ = true;
    return true;
}

void Pack::releasePages(std::span<const std::uint8_t> bytes) const {
    if (!isMapped() || bytes.empty()) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
    const auto end = begin + bytes.size();
    const auto start = reinterpret_cast<std::uintptr_t>(mapping_.data());
    // The span must lie wholly inside the mapping; advice given for foreign memory could throw its
    // contents away.
    if (begin < start || end > start + mapping_.size()) return;
    const auto [from, to] = WholePages(begin, end);
    // The edge pages may hold parts of neighbouring blobs and are left out. Without the
    // comparison, a reversed range would make the unsigned length wrap to a huge one.
    if (from < to) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

bool Pack::openBytes(std::vector<std::uint8_t> bytes, const std::string& label) {
    close();
    path_ = label;
    bytes_ = std::move(bytes);
    if (!check()) {
        const std::string message = error_;
        close();
        error_ = message;
        path_ = label;
        return false;
    }
    open_ = true;
    return true;
}

void Pack::close() {
    open_ = false;
    path_.clear();
    error_.clear();
    bytes_.clear();
    bytes_.shrink_to_fit();
    // Assigning an empty mapping unmaps the old one, and data() falls back to the emptied bytes_.
    mapping_ = Mapping();
    namesOffset_ = 0;
    slots_.clear();
    slots_.shrink_to_fit();
    byNumber_.clear();
    byNumber_.shrink_to_fit();
    byName_.clear();
    // This also drops the list behind entries(), so references to its elements end here.
    checks_.reset();
}

bool Pack::fail(const std::string& message) {
    // The result is always false, so that a check can report and return in one statement.
    error_ = path_ + ": " + message;
    return false;
}

bool Pack::check() {
    const std::uint64_t fileSize = size();
    const std::uint8_t* p = data();
    // The header is checked here as well because bytes given to openBytes() have not been through
    // OpenFile.
    if (const std::string bad = CheckPackHeader(p, std::min<std::uint64_t>(fileSize, kPackHeaderSize), fileSize);
        !bad.empty())
        return fail(bad);
    // The 32-bit fields are widened so that the sums and the product below stay exact; in 32 bits
    // a large count could wrap and slip past the range tests.
    const std::uint64_t count = byteorder::LoadLE32(p + 12);
    const std::uint64_t dirOffset = byteorder::LoadLE32(p + 16);
    const std::uint64_t namesOffset = byteorder::LoadLE32(p + 20);
    const std::uint64_t namesSize = byteorder::LoadLE32(p + 24);
    const std::uint64_t dataOffset = byteorder::LoadLE32(p + 28);
    const std::uint64_t dirEnd = dirOffset + count * kPackEntrySize;
    if (dirOffset < kPackHeaderSize || dirEnd > fileSize)
        return fail("the directory of " + std::to_string(count) + " entries at offset " + std::to_string(dirOffset) +
                    " lies outside the file");
    // The areas must follow one another as header, directory, names and data. Gaps between them
    // are accepted, overlaps are not.
    if (namesOffset < dirEnd || namesOffset + namesSize > fileSize)
        return fail("the name area lies outside the file or overlaps the directory");
    if (dataOffset < namesOffset + namesSize || dataOffset > fileSize || dataOffset % kPackAlignment != 0)
        return fail("the data area offset " + std::to_string(dataOffset) + " is out of place");
    // With an empty name area there is no byte to test, and any named entry is refused below
    // because its key cannot be less than 0.
    if (namesSize > 0 && p[namesOffset + namesSize - 1] != 0) return fail("the name area is not terminated");

    // Set before the loop because nameOf() reads it, both for the name index and for the messages.
    namesOffset_ = static_cast<std::uint32_t>(namesOffset);
    const auto at = [&](std::uint64_t i) { return p + dirOffset + i * kPackEntrySize; };
    // The numbered entries sorted by key, and so by place in the directory among equal
    // keys: the first entry whose key an earlier one has is the duplicate to report.
    byNumber_.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i)
        if ((byteorder::LoadLE32(at(i) + 4) & kPackNamedKey) == 0) byNumber_.push_back(static_cast<std::uint32_t>(i));
    // The keys are read from the raw directory, since slots_ is still empty while the sort runs.
    const auto numberKeyAt = [&](std::uint32_t i) {
        return NumberKey(byteorder::LoadLE32(at(i)), byteorder::LoadLE32(at(i) + 8));
    };
    std::sort(byNumber_.begin(), byNumber_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const std::uint64_t ka = numberKeyAt(a), kb = numberKeyAt(b);
        return ka != kb ? ka < kb : a < b;
    });
    // The value `count` stands for no repeat, as no entry has that index. If entries 2, 5 and 7
    // share a key, they sort as 2, 5, 7; both 5 and 7 repeat the one before, and 5 is kept.
    std::uint64_t firstRepeat = count;
    for (std::size_t n = 1; n < byNumber_.size(); ++n)
        if (numberKeyAt(byNumber_[n]) == numberKeyAt(byNumber_[n - 1]))
            firstRepeat = std::min<std::uint64_t>(firstRepeat, byNumber_[n]);

    slots_.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* e = at(i);
        Slot slot;
        slot.type = byteorder::LoadLE32(e);
        const std::uint32_t flags = byteorder::LoadLE32(e + 4);
        slot.key = byteorder::LoadLE32(e + 8);
        slot.offset = byteorder::LoadLE32(e + 12);
        slot.size = byteorder::LoadLE32(e + 16);
        // The entry's name in messages, made only for one.
        const auto where = [i] { return "entry " + std::to_string(i); };
        if (!IsKnownPackType(slot.type)) return fail(where() + " has an unknown type " + PackTypeName(slot.type));
        if ((flags & ~kPackNamedKey) != 0) return fail(where() + " has unknown flags");
        slot.named = (flags & kPackNamedKey) != 0;
        if (slot.named) {
            if (slot.key >= namesSize) return fail(where() + " names a key outside the name area");
            // The area ends with a NUL (checked above), so the name is terminated inside it.
            const std::size_t length = std::string_view(reinterpret_cast<const char*>(p + namesOffset + slot.key)).size();
            if (length == 0 || length > kPackMaxNameLength) return fail(where() + " has an empty or over-long name");
            // The length limit of 255 just tested is what makes this narrowing lossless.
            slot.nameLength = static_cast<std::uint8_t>(length);
        }
        // Call this only once nameLength is set: for a named entry the description takes the name
        // from the slot. Earlier failures use where() alone.
        const auto what = [&] { return where() + " (" + DescribePackEntry(entryOf(slot)) + ")"; };
        // The end is computed in 64 bits: offset 0xFFFFFFF0 with size 0x20 ends at 0x100000010,
        // not at 0x10, and is refused.
        const std::uint64_t begin = slot.offset, end = begin + slot.size;
        if (begin < dataOffset || end > fileSize)
            return fail(what() + " lies outside the data area (offset " + std::to_string(begin) + ", size " +
                        std::to_string(slot.size) + ")");
        if (begin % kPackAlignment != 0) return fail(what() + " is not aligned to 4 bytes");
        // The stored value is the index this slot is about to get. emplace leaves an existing key
        // alone and answers false, which marks the repeated name.
        const bool fresh = slot.named ? byName_.emplace(NameKey(slot.type, nameOf(slot)), slots_.size()).second
                                      : i != firstRepeat;
        if (!fresh) return fail(what() + " appears twice");
        // Each round adds one slot or fails, so a slot's index equals its place in the directory.
        // byNumber_, the states in checks_ and blob() all depend on that.
        slots_.push_back(slot);
    }

    // No two blobs may share bytes.
    std::vector<std::uint32_t> order(slots_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
    // In offset order, one comparison for each blob is enough, because `reached` is the furthest
    // end so far. After a blob at 100 of size 40 it is 140: a blob at 140 passes, one at 136
    // overlaps.
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return slots_[a].offset < slots_[b].offset; });
    std::uint64_t reached = 0;
    std::size_t last = 0;
    bool any = false;
    for (std::size_t i : order) {
        const Slot& e = slots_[i];
        // An empty blob covers no bytes, so it may share its offset with another or lie within
        // one.
        if (e.size == 0) continue;
        if (any && e.offset < reached)
            return fail("entries " + std::to_string(last) + " (" + DescribePackEntry(entryOf(slots_[last])) + ") and " +
                        std::to_string(i) + " (" + DescribePackEntry(entryOf(e)) + ") overlap");
        reached = std::uint64_t{e.offset} + e.size;
        last = i;
        any = true;
    }
    // Made last, so a pack that fails its check has no such state; damage() tests for that.
    checks_ = std::make_unique<BlobChecks>(slots_.size());
    return true;
}

namespace {

// kUnchecked has to stay 0, because BlobChecks creates its states zeroed without naming a value.
enum : std::uint8_t { kUnchecked = 0, kSound = 1, kDamaged = 2 };

// One report serves all packs; being atomic, it can be changed while lookups are running.
std::atomic<BlobDamageReport> gDamageReport{nullptr};

} // namespace

void SetBlobDamageReport(BlobDamageReport report) { gDamageReport.store(report); }

bool Pack::blobSound(std::size_t index, std::string* fault) const {
    std::atomic<std::uint8_t>& state = checks_->state[index];
    const std::uint8_t known = state.load(std::memory_order_acquire);
    if (known == kSound) return true;
    // Only the verdict is stored by entry, so a caller that wants the message makes the check run
    // again to rebuild it.
    if (known == kDamaged && !fault) return false;
    const Slot& slot = slots_[index];
    // Two threads may check the same blob at once. Both only read it and reach the same verdict,
    // so no lock is held during the check.
    const std::string bad = CheckPackBlob(static_cast<PackType>(slot.type), data() + slot.offset, slot.size);
    if (bad.empty()) {
        state.store(kSound, std::memory_order_release);
        return true;
    }
    const std::string message = path_ + ": entry " + std::to_string(index) + " (" + DescribePackEntry(entryOf(slot)) + "): " + bad;
    if (fault) *fault = message;
    // The first to find it damaged notes and reports it; the check itself is repeatable.
    std::uint8_t expected = kUnchecked;
    // Just one thread can move the state from unchecked to damaged. The others, and repeated
    // checks of a known damaged blob, leave here, so a fault is listed and reported once.
    if (!state.compare_exchange_strong(expected, kDamaged, std::memory_order_acq_rel)) return false;
    {
        const std::lock_guard<std::mutex> lock(checks_->mutex);
        checks_->damage.push_back(message);
    }
    // The lock has been released by now, so the report may itself call damage() without a
    // deadlock.
    if (const BlobDamageReport report = gDamageReport.load()) report(message);
    return false;
}

std::span<const std::uint8_t> Pack::checkedBlob(std::size_t index) const {
    if (!blobSound(index, nullptr)) return {};
    const Slot& slot = slots_[index];
    // An empty but sound blob still gets a pointer into the pack, which is how contains() tells it
    // from an absent one.
    return {data() + slot.offset, slot.size};
}

PackEntry Pack::entryOf(const Slot& slot) const {
    PackEntry entry;
    entry.type = slot.type;
    entry.named = slot.named;
    if (slot.named)
        entry.name = nameOf(slot);
    else
        entry.number = slot.key;
    entry.offset = slot.offset;
    entry.size = slot.size;
    return entry;
}

const std::vector<PackEntry>& Pack::entries() const {
    static const std::vector<PackEntry> none;
    if (!open_) return none;
    // The list is built once even when several threads ask together, and it does not change
    // afterwards, so the addresses of its elements stay fixed for blob().
    std::call_once(checks_->listed, [this] {
        checks_->entries.reserve(slots_.size());
        for (const Slot& slot : slots_) checks_->entries.push_back(entryOf(slot));
    });
    return checks_->entries;
}

std::span<const std::uint8_t> Pack::blob(const PackEntry& entry) const {
    // Only an entry of this pack's own directory (as entries() lists it) is handed out.
    if (!open_) return {};
    const std::vector<PackEntry>& listed = checks_->entries;
    // An entry is recognised by its address, not its contents: a copy of a listed entry is
    // answered as absent. Its distance from the start of the list is its index in slots_.
    if (listed.empty() || &entry < listed.data() || &entry >= listed.data() + listed.size()) return {};
    return checkedBlob(static_cast<std::size_t>(&entry - listed.data()));
}

std::span<const std::uint8_t> Pack::find(PackType type, std::uint32_t number) const {
    if (!open_) return {};
    const std::uint64_t key = NumberKey(static_cast<std::uint32_t>(type), number);
    // The search relies on the order check() sorted by, with the type in the upper 32 bits and the
    // number in the lower: type 2, number 950 is 0x2000003B6.
    const auto it = std::lower_bound(byNumber_.begin(), byNumber_.end(), key,
                                     [this](std::uint32_t i, std::uint64_t k) { return NumberKey(slots_[i]) < k; });
    // lower_bound may stop at the next larger key when the wanted one is missing, so equality is
    // tested as well.
    return it == byNumber_.end() || NumberKey(slots_[*it]) != key ? std::span<const std::uint8_t>{} : checkedBlob(*it);
}

std::span<const std::uint8_t> Pack::find(PackType type, std::string_view name) const {
    if (!open_) return {};
    const auto it = byName_.find(NameKey(static_cast<std::uint32_t>(type), name));
    return it == byName_.end() ? std::span<const std::uint8_t>{} : checkedBlob(it->second);
}

std::vector<std::string> Pack::damage() const {
    if (!checks_) return {};
    const std::lock_guard<std::mutex> lock(checks_->mutex);
    // A copy is returned, made under the lock, so the caller's list is unaffected by faults found
    // later.
    return checks_->damage;
}

std::string Pack::checkAllBlobs() const {
    if (!open_) return {};
    std::string first;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        std::string fault;
        // The loop goes on after the first fault so that every damaged blob gets into damage().
        // Passing `fault` brings back the message even for blobs found damaged earlier, which
        // keeps the answer in directory order.
        if (!blobSound(i, &fault) && first.empty()) first = fault;
    }
    return first;
}

} // namespace gfx
