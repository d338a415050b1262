#pragma once
// Reading a resource pack (layout in PackFormat.h). Opening a file reads its header first:
// a file larger than a pack can be (4 GiB - 1 bytes, the most the header's 32-bit size
// field can state), or whose header is not a pack's or states another size, is refused
// without reading the rest. Then the whole file is read and checked: every offset, size
// and name, no two blobs overlapping, no duplicate keys, and each typed blob's own layout.
// A pack that fails any check is refused and error() says why; an open pack hands out its
// blobs in place.

#include "gfx/PackFormat.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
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
    // pack has no such resource (or is not open). A present but empty blob has a non-null
    // data pointer.
    std::span<const std::uint8_t> find(PackType type, std::uint32_t number) const;
    std::span<const std::uint8_t> find(PackType type, std::string_view name) const;
    bool contains(PackType type, std::uint32_t number) const { return find(type, number).data() != nullptr; }

    // Every entry in directory order.
    const std::vector<PackEntry>& entries() const { return entries_; }
    std::span<const std::uint8_t> blob(const PackEntry& entry) const;

private:
    bool fail(const std::string& message);
    bool check();
    static std::uint64_t NumberKey(std::uint32_t type, std::uint32_t number) {
        return std::uint64_t{type} << 32 | number;
    }
    static std::string NameKey(std::uint32_t type, std::string_view name);

    bool open_ = false;
    std::string path_;
    std::string error_;
    std::vector<std::uint8_t> bytes_;
    std::vector<PackEntry> entries_;
    std::unordered_map<std::uint64_t, std::size_t> byNumber_;
    std::unordered_map<std::string, std::size_t> byName_;
};

// "bitmap 950" or "table news.tab": how messages and the dump name an entry.
std::string DescribePackEntry(const PackEntry& entry);

} // namespace gfx
