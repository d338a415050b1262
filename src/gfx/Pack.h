#pragma once
// Reading a resource pack (layout in PackFormat.h). Opening a file reads its header first:
// a file larger than a pack can be (4 GiB - 1 bytes, the most the header's 32-bit size
// field can state), or whose header is not a pack's or states another size, is refused
// without reading the rest. Then its directory is checked: every offset, size and name, no
// two blobs overlapping, no duplicate keys. A pack that fails any of these is refused and
// error() says why; an open pack hands out its blobs in place.
//
// Each typed blob's own layout (a bitmap's header against its size, a palette's count, ...)
// is checked when the blob is first handed out, not at open, so that opening a large pack
// reads its directory and no blob. A blob that fails its check is never handed out: it is
// answered as absent, and the first time it is asked for, its fault (the pack's path, the
// entry and what is wrong) is kept in damage() and given to the damage report, when one is
// set (SetBlobDamageReport). checkAllBlobs() checks every blob at once, as tools do.
//
// A pack file is mapped into memory read-only rather than copied (it is read whole only
// where it cannot be mapped): the pages of a blob are read from the file when it is first
// used, and a blob no longer used can give its pages back (releasePages). Packs are
// replaced by renaming a new file over the old one, which leaves a mapped file as it was.

#include "gfx/PackFormat.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gfx {

struct PackEntry {
    std::uint32_t type = 0;
    bool named = false;
    std::uint32_t number = 0; // the key when not named
    std::string name;         // the key when named
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

class Pack {
public:
    Pack() = default;
    Pack(const Pack&) = delete;
    Pack& operator=(const Pack&) = delete;
    Pack(Pack&&) noexcept = default;
    Pack& operator=(Pack&&) noexcept = default;

    // Reads and checks the file. On failure the pack stays closed and error() holds a
    // message that starts with the path.
    bool open(const std::string& path);
    // The same for bytes already in memory; `label` stands for the path in messages.
    bool openBytes(std::vector<std::uint8_t> bytes, const std::string& label);
    void close();

    bool isOpen() const { return open_; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    // The blob of a resource, in place; an empty span with a null data pointer when the
    // pack has no such resource (or is not open), or when the blob fails its type's check.
    // A present but empty blob has a non-null data pointer.
    std::span<const std::uint8_t> find(PackType type, std::uint32_t number) const;
    std::span<const std::uint8_t> find(PackType type, std::string_view name) const;
    bool contains(PackType type, std::uint32_t number) const { return find(type, number).data() != nullptr; }

    // Every entry in directory order. The list is made when first asked for (the game
    // itself only looks blobs up by key) and kept while the pack stays open.
    const std::vector<PackEntry>& entries() const;
    // The blob of one of entries(), as find gives it (empty, null data, when it is damaged).
    std::span<const std::uint8_t> blob(const PackEntry& entry) const;

    // The faults of the damaged blobs met so far, in the order met: "<path>: entry 3
    // (bitmap 950): bitmap needs ... bytes but its blob has ...".
    std::vector<std::string> damage() const;
    // Checks every blob not checked yet (reading each one's header); answers the first
    // fault in directory order, empty when every blob is sound.
    std::string checkAllBlobs() const;

    // Bytes of this pack that are not in use for now (a picture no longer shown): where the
    // pack is mapped, the memory pages that lie wholly inside them go back to the system,
    // to be read from the file again when next touched. Their contents never change. Bytes
    // outside the pack, and a pack read into memory, are left as they are.
    void releasePages(std::span<const std::uint8_t> bytes) const;
    // Whether the pack's bytes are mapped from its file.
    bool isMapped() const { return mapping_.data() != nullptr; }

    // A read-only mapping of a whole file, unmapped when it goes.
    class Mapping {
    public:
        Mapping() = default;
        Mapping(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
        Mapping(Mapping&& other) noexcept { swap(other); }
        Mapping& operator=(Mapping&& other) noexcept {
            Mapping(std::move(other)).swap(*this);
            return *this;
        }
        Mapping(const Mapping&) = delete;
        Mapping& operator=(const Mapping&) = delete;
        ~Mapping();
        const std::uint8_t* data() const { return data_; }
        std::size_t size() const { return size_; }

    private:
        void swap(Mapping& other) noexcept {
            std::swap(data_, other.data_);
            std::swap(size_, other.size_);
        }
        const std::uint8_t* data_ = nullptr;
        std::size_t size_ = 0;
    };

private:
    // One directory entry as checked at open: 20 bytes an entry, kept while the pack is
    // open. `key` is the resource number, or the offset of the name in the name area.
    struct Slot {
        std::uint32_t type = 0;
        std::uint32_t key = 0;
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        bool named = false;
        std::uint8_t nameLength = 0; // names are at most kPackMaxNameLength (255) bytes
    };
    // What open found out about the blobs' contents, filled in as they are first used, and
    // the entry list once asked for. Shared by the threads that may look blobs up; it stays
    // where it is when the pack moves.
    struct BlobChecks {
        explicit BlobChecks(std::size_t count) : state(count) {}
        std::vector<std::atomic<std::uint8_t>> state; // by entry: unchecked, sound, damaged
        std::mutex mutex;                             // guards damage
        std::vector<std::string> damage;
        std::once_flag listed;
        std::vector<PackEntry> entries;               // made by entries() on first call
    };
    // The entry's blob when it passes its check; empty, and its fault noted, when not.
    std::span<const std::uint8_t> checkedBlob(std::size_t index) const;
    // Checks it if not yet; true when sound. `fault` receives what is wrong with a damaged one.
    bool blobSound(std::size_t index, std::string* fault) const;
    // The entry as entries() lists it.
    PackEntry entryOf(const Slot& slot) const;
    // A named entry's name, in place in the name area, where open found it.
    std::string_view nameOf(const Slot& slot) const {
        return {reinterpret_cast<const char*>(data() + namesOffset_ + slot.key), slot.nameLength};
    }
    bool fail(const std::string& message);
    bool check();
    const std::uint8_t* data() const { return isMapped() ? mapping_.data() : bytes_.data(); }
    std::size_t size() const { return isMapped() ? mapping_.size() : bytes_.size(); }
    static std::uint64_t NumberKey(std::uint32_t type, std::uint32_t number) {
        return std::uint64_t{type} << 32 | number;
    }
    static std::uint64_t NumberKey(const Slot& slot) { return NumberKey(slot.type, slot.key); }
    static std::string NameKey(std::uint32_t type, std::string_view name);

    bool open_ = false;
    std::string path_;
    std::string error_;
    std::vector<std::uint8_t> bytes_; // the pack read into memory, when it is not mapped
    Mapping mapping_;
    std::uint32_t namesOffset_ = 0;
    std::vector<Slot> slots_; // in directory order
    // The numbered entries' indexes in slots_, sorted by type and number: a plain block
    // rather than a hash table, since a large pack has thousands of them and keeps them
    // while it is open.
    std::vector<std::uint32_t> byNumber_;
    std::unordered_map<std::string, std::size_t> byName_;
    std::unique_ptr<BlobChecks> checks_;
};

// Where a blob found damaged at its first use is reported (the program shows it to the
// player); none by default. Called on the thread that asked for the blob, once a blob, with
// the fault as damage() keeps it.
using BlobDamageReport = void (*)(const std::string& fault);
void SetBlobDamageReport(BlobDamageReport report);

// "bitmap 950" or "table news.tab": how messages and the dump name an entry.
std::string DescribePackEntry(const PackEntry& entry);

} // namespace gfx
