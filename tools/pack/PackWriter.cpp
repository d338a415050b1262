/*
 * Collects resources in memory and lays them out as one pack file. Both add overloads build an
 * Item and pass it to accept, which checks the blob, claims the key and appends the item. finish
 * first works out where names and blobs go, then fills a buffer of the final size. It changes no
 * member, so it can be called again after further adds.
 */
#include "pack/PackWriter.h"

#include <algorithm>

namespace gfx {

namespace {

// A multiple of kPackAlignment stays as it is; one byte more moves to the next multiple.
std::size_t AlignUp(std::size_t n) { return (n + kPackAlignment - 1) / kPackAlignment * kPackAlignment; }

// Folds A to Z alone; other bytes, accented letters included, compare as they are.
std::string Lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

bool PackWriter::accept(Item item, const std::string& what) {
    const std::string bad = CheckPackBlob(static_cast<PackType>(item.type), item.blob.data(), item.blob.size());
    if (!bad.empty()) {
        error_ = what + ": " + bad;
        return false;
    }
    // The blob is checked first so that a malformed one does not use up its key. Keys are unique
    // per type, with numbers and names kept apart. "Title" and "title" clash, but the item keeps
    // the spelling it was given.
    const bool fresh = item.named ? names_.emplace(item.type, Lowered(item.name)).second
                                  : numbers_.emplace(item.type, item.number).second;
    if (!fresh) {
        error_ = what + " is already in the pack";
        return false;
    }
    items_.push_back(std::move(item));
    return true;
}

bool PackWriter::add(PackType type, std::uint32_t number, std::span<const std::uint8_t> blob) {
    const auto t = static_cast<std::uint32_t>(type);
    return accept(Item{t, false, number, {}, {blob.begin(), blob.end()}}, PackTypeName(t) + " " + std::to_string(number));
}

bool PackWriter::add(PackType type, std::string_view name, std::span<const std::uint8_t> blob) {
    const auto t = static_cast<std::uint32_t>(type);
    const std::string what = PackTypeName(t) + " " + std::string(name);
    // finish ends each name with a NUL, so one inside a name would cut it short.
    if (name.empty() || name.size() > kPackMaxNameLength || name.find('\0') != std::string_view::npos) {
        error_ = what + ": a name must have 1 to 255 characters and no NUL";
        return false;
    }
    return accept(Item{t, true, 0, std::string(name), {blob.begin(), blob.end()}}, what);
}

bool PackWriter::addString(std::uint32_t id, std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return add(PackType::String, id, std::span<const std::uint8_t>(bytes, text.size()));
}

std::vector<std::uint8_t> PackWriter::finish() const {
    std::vector<std::uint8_t> names;
    // Numbered items keep a 0 here that is not used.
    std::vector<std::uint32_t> nameOffsets(items_.size(), 0);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i].named) continue;
        nameOffsets[i] = static_cast<std::uint32_t>(names.size());
        names.insert(names.end(), items_[i].name.begin(), items_[i].name.end());
        names.push_back(0);
    }
    const std::size_t dirOffset = kPackHeaderSize;
    const std::size_t namesOffset = dirOffset + items_.size() * kPackEntrySize;
    const std::size_t dataOffset = AlignUp(namesOffset + names.size());
    std::vector<std::uint32_t> offsets(items_.size());
    std::size_t end = dataOffset;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        offsets[i] = static_cast<std::uint32_t>(end);
        // Rounding up after each blob aligns the next one, and the file's total size too.
        end = AlignUp(end + items_[i].blob.size());
    }

    // The padding between blocks is never written later, so it relies on these zeros.
    std::vector<std::uint8_t> out(end, 0);
    std::uint8_t* p = out.data();
    byteorder::StoreLE32(p, kPackMagic);
    byteorder::StoreLE32(p + 4, kPackVersion);
    byteorder::StoreLE32(p + 8, static_cast<std::uint32_t>(end));
    byteorder::StoreLE32(p + 12, static_cast<std::uint32_t>(items_.size()));
    byteorder::StoreLE32(p + 16, static_cast<std::uint32_t>(dirOffset));
    byteorder::StoreLE32(p + 20, static_cast<std::uint32_t>(namesOffset));
    byteorder::StoreLE32(p + 24, static_cast<std::uint32_t>(names.size()));
    byteorder::StoreLE32(p + 28, static_cast<std::uint32_t>(dataOffset));
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        std::uint8_t* e = p + dirOffset + i * kPackEntrySize;
        byteorder::StoreLE32(e, item.type);
        byteorder::StoreLE32(e + 4, item.named ? kPackNamedKey : 0);
        // One field serves both kinds of key, and the flag before it tells which. A name's offset
        // counts from the start of the names block, not of the file.
        byteorder::StoreLE32(e + 8, item.named ? nameOffsets[i] : item.number);
        byteorder::StoreLE32(e + 12, offsets[i]);
        byteorder::StoreLE32(e + 16, static_cast<std::uint32_t>(item.blob.size()));
        std::copy(item.blob.begin(), item.blob.end(), p + offsets[i]);
    }
    std::copy(names.begin(), names.end(), p + namesOffset);
    return out;
}

} // namespace gfx
