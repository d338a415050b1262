#pragma once
// CDibPalette: a palette made from a bitmap's colour table or read from a RIFF palette
// file (form 'PAL ' with a 'data' chunk holding the logical palette: 16-bit version 0x300,
// 16-bit count, count x {red, green, blue, flags}). The game palette is one.

#include "port/pixel/Draw.h"
#include "port/pixel/Palette.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat {
class File;
}
class CDib;

struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

class CDibPalette {
public:
    static constexpr std::uint16_t kVersion = 0x300;

    // False, leaving the palette as it was, when the bitmap has no colour table.
    bool FromDibColorTable(const CDib& dib);
    // 1 to 256 entries; false otherwise.
    bool SetEntries(std::span<const PaletteEntry> entries);

    int GetEntryCount() const { return static_cast<int>(fEntries.size()); }
    const std::vector<PaletteEntry>& Entries() const { return fEntries; }
    // The colours for nearest-index lookups.
    const pixel::Palette& Colors() const { return fColors; }

    // Fills a 16 x 16 grid over the area, row r and column c in index 16 r + c, one cell
    // per entry.
    void DrawSwatches(const pixel::DrawContext& dc, const pixel::Rect& area) const;

    // Reads a palette file; "Failed to open file" or "Failed to load file" on failure. An
    // empty path has nobody to ask for a file here and fails quietly.
    bool LoadFromFile(const std::string& path);
    // The RIFF palette from an open file's position. Sizes and counts are checked against
    // the file; a bad file changes nothing.
    bool LoadFromOpenFile(plat::File& file);
    bool SaveToOpenFile(plat::File& file) const;

private:
    std::vector<PaletteEntry> fEntries;
    pixel::Palette fColors;
};
