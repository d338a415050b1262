/*
 * Holds a palette in two parallel forms, the entries with their flags and the colours for lookups,
 * and converts it from colour tables and to and from RIFF data. Both the colour table and file
 * routes end in SetEntries, which checks the count and fills the two forms together. Loading by
 * path wraps loading from an open file and adds the message boxes; the open-file routines report
 * only by their result.
 */
#include "gfx/DibPalette.h"

#include "gfx/Dib.h"
#include "port/plat/File.h"
#include "port/plat/MessageBox.h"
#include "port/pixel/ByteOrder.h"

#include <cstring>

namespace {

constexpr const char* kCaption = "Kalvenor";

bool IsTag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

} // namespace

bool CDibPalette::SetEntries(std::span<const PaletteEntry> entries) {
    // Tested before either member changes, so a refused call keeps the old palette whole.
    if (entries.empty() || entries.size() > pixel::Palette::kMaxEntries) return false;
    fEntries.assign(entries.begin(), entries.end());
    std::vector<pixel::Rgb> rgb;
    for (const PaletteEntry& e : fEntries) rgb.push_back(pixel::Rgb{e.red, e.green, e.blue});
    fColors = pixel::Palette(rgb);
    return true;
}

bool CDibPalette::FromDibColorTable(const CDib& dib) {
    if (dib.ColorCount() == 0) return false;
    std::vector<PaletteEntry> entries;
    for (const RgbQuad& c : dib.ColorTable()) entries.push_back(PaletteEntry{c.red, c.green, c.blue, 0});
    return SetEntries(entries);
}

void CDibPalette::DrawSwatches(const pixel::DrawContext& dc, const pixel::Rect& area) const {
    const std::int64_t w = area.width(), h = area.height();
    for (int i = 0; i < GetEntryCount(); ++i) {
        const int r = i / 16, c = i % 16;
        // Both edges come from the same formula, so neighbouring cells meet without gaps even when
        // the size is no multiple of 16. At width 100, column 0 spans 0 to 6, column 1 spans 6 to
        // 12 and column 15 ends at exactly 100. The 64-bit width and height keep the products from
        // overflowing.
        const pixel::Rect cell{static_cast<int>(area.left + c * w / 16), static_cast<int>(area.top + r * h / 16),
                               static_cast<int>(area.left + (c + 1) * w / 16),
                               static_cast<int>(area.top + (r + 1) * h / 16)};
        dc.fillRect(cell, static_cast<std::uint8_t>(i));
    }
}

bool CDibPalette::LoadFromFile(const std::string& path) {
    if (path.empty()) return false;
    plat::File file;
    if (!file.open(path, plat::File::Mode::Read)) {
        plat::ShowMessageBox("Failed to open file", kCaption, plat::MbIcon::Warning);
        return false;
    }
    if (!LoadFromOpenFile(file)) {
        plat::ShowMessageBox("Failed to load file", kCaption, plat::MbIcon::Warning);
        return false;
    }
    return true;
}

bool CDibPalette::LoadFromOpenFile(plat::File& file) {
    const std::int64_t start = file.position();
    const std::int64_t available = file.length() - start;
    std::uint8_t head[12];
    if (start < 0 || available < 12 || file.read(head, sizeof head) != sizeof head) return false;
    if (!IsTag(head, "RIFF") || !IsTag(head + 8, "PAL ")) return false;
    // The form's size counts the form type and the chunks; it must lie inside the file.
    const std::uint64_t formSize = byteorder::LoadLE32(head + 4);
    // The size field leaves out the tag and itself, 8 bytes in all, hence the subtraction.
    if (formSize < 4 || formSize > static_cast<std::uint64_t>(available - 8)) return false;
    std::uint64_t left = formSize - 4;
    while (left >= 8) {
        std::uint8_t chunk[8];
        if (file.read(chunk, sizeof chunk) != sizeof chunk) return false;
        left -= 8;
        const std::uint64_t size = byteorder::LoadLE32(chunk + 4);
        if (size > left) return false;
        if (!IsTag(chunk, "data")) {
            // RIFF pads chunks to an even length without counting the pad byte: a chunk of size 5
            // takes 6 bytes.
            const std::uint64_t skip = size + (size & 1);
            if (skip > left || !file.seek(file.position() + static_cast<std::int64_t>(skip))) return false;
            left -= skip;
            continue;
        }
        // Bounds the allocation below to 1028 bytes, the 4-byte prefix plus 256 entries.
        if (size < 4 || size > 4 + 4 * pixel::Palette::kMaxEntries) return false;
        std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
        if (file.read(data.data(), data.size()) != data.size()) return false;
        const unsigned version = byteorder::LoadLE16(data.data());
        const std::size_t count = byteorder::LoadLE16(data.data() + 2);
        // The count must fit the chunk, though spare bytes after the entries are accepted. A count
        // of 257 would need 1032 bytes and so fails here too.
        if (version != kVersion || count == 0 || 4 + 4 * count > data.size()) return false;
        std::vector<PaletteEntry> entries(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* e = data.data() + 4 + 4 * i;
            entries[i] = PaletteEntry{e[0], e[1], e[2], e[3]};
        }
        return SetEntries(entries);
    }
    return false;
}

bool CDibPalette::SaveToOpenFile(plat::File& file) const {
    if (fEntries.empty()) return false;
    // Always a multiple of 4, so no pad byte is needed. For 256 entries it is 1028, and the form
    // size becomes 1040.
    const std::uint32_t dataSize = static_cast<std::uint32_t>(4 + 4 * fEntries.size());
    std::vector<std::uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    byteorder::AppendLE32(out, 4 + 8 + dataSize);
    out.insert(out.end(), {'P', 'A', 'L', ' ', 'd', 'a', 't', 'a'});
    byteorder::AppendLE32(out, dataSize);
    byteorder::AppendLE16(out, kVersion);
    byteorder::AppendLE16(out, static_cast<std::uint16_t>(fEntries.size()));
    for (const PaletteEntry& e : fEntries) out.insert(out.end(), {e.red, e.green, e.blue, e.flags});
    return file.write(out.data(), out.size()) == out.size();
}
