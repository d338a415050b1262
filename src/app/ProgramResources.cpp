/*
 * Opens the program's own pack and draws from it the background tile, the game palette and the
 * cursors, which are then looked up by number. Open starts by closing whatever was held, so it can
 * be called again, and reads the palette before the cursors because they are made with it. The
 * cursors belong to the platform, which must therefore still exist when Close or the destructor
 * destroys them.
 */
#include "app/ProgramResources.h"

#include <algorithm>
#include <vector>

#include "gfx/PackFormat.h"
#include "gfx/QuickDraw.h"
#include "port/plat/File.h"
#include "port/plat/Platform.h"
#include "port/pixel/ByteOrder.h"

CProgramResources* gProgramResources = nullptr;

namespace {

// The game palette kept in the pack (a logical-palette record); false when absent or bad.
bool ReadPalette(const gfx::Pack& pack, pixel::Palette& out) {
    const std::span<const std::uint8_t> blob = pack.find(gfx::PackType::Palette, "GAME");
    // A 4-byte header, version then colour count, precedes 4 bytes per colour: 256 colours need 4
    // + 1024 = 1028 bytes. A shorter blob is rejected before any entry is read.
    if (blob.size() < 4 || byteorder::LoadLE16(blob.data()) != gfx::kLogPaletteVersion) return false;
    const std::size_t count = byteorder::LoadLE16(blob.data() + 2);
    if (count == 0 || count > 256 || blob.size() < 4 + count * 4) return false;
    std::vector<pixel::Rgb> colours;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = blob.data() + 4 + i * 4;
        colours.push_back(pixel::Rgb{entry[0], entry[1], entry[2]});
    }
    out = pixel::Palette(colours);
    return true;
}

} // namespace

CProgramResources::~CProgramResources() { Close(); }

bool CProgramResources::Open(const std::string& folder) {
    Close();
    if (!fPack.open(plat::PathInFolder(folder, kProgramResourceFile))) {
        // Close has already run, so a failed open leaves no tile, palette or cursors from an
        // earlier pack.
        fError = fPack.error();
        return false;
    }
    fError.clear();
    const std::span<const std::uint8_t> tile = fPack.find(gfx::PackType::Bitmap, kBackgroundTile);
    if (tile.data()) {
        auto dib = std::make_unique<CDib>();
        // A tile that is unreadable or not 8-bit is dropped without failing Open; fBackground then
        // stays null.
        if (dib->UsePackBlob(tile.data(), tile.size()) && dib->BitCount() == 8) fBackground = std::move(dib);
    }
    fHasPalette = ReadPalette(fPack, fPalette);
    MakeCursors(fHasPalette ? fPalette : GamePaletteColors());
    return true;
}

void CProgramResources::MakeCursors(const pixel::Palette& palette) {
    plat::Cursors& cursors = plat::Current().cursors();
    for (const gfx::PackEntry& entry : fPack.entries()) {
        // Numbers above 0x7FFF would not fit the int16 key of fCursors.
        if (entry.type != static_cast<std::uint32_t>(gfx::PackType::Cursor) || entry.named || entry.number > 0x7FFF)
            continue;
        const std::span<const std::uint8_t> blob = fPack.blob(entry);
        if (blob.size() < gfx::kCursorHeaderSize) continue;
        const int width = byteorder::LoadLE16(blob.data());
        const int height = byteorder::LoadLE16(blob.data() + 2);
        const pixel::Point hot{byteorder::LoadLE16(blob.data() + 4), byteorder::LoadLE16(blob.data() + 6)};
        // Both sides are bounded before they are multiplied, and the blob must hold every pixel
        // the copy below reads.
        if (width <= 0 || height <= 0 || width > gfx::kCursorMaxSize || height > gfx::kCursorMaxSize ||
            blob.size() < gfx::kCursorHeaderSize + static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
            continue;
        // Rows padded to 4 bytes, top row first.
        const int stride = pixel::RowStride(width, 8);
        // Source rows are packed tightly: at width 30 the stride is 32, so row 2 is read from
        // pixel offset 60 and written at 64, with the two padding bytes left zero.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = blob.data() + gfx::kCursorHeaderSize + static_cast<std::size_t>(y) * width;
            std::copy(row, row + width, pixels.begin() + static_cast<std::ptrdiff_t>(y) * stride);
        }
        const pixel::Surface picture(pixels.data(), width, height, 8, true);
        const plat::CursorId id = cursors.create(picture, hot, palette);
        if (id != plat::kNoCursor) fCursors[static_cast<std::int16_t>(entry.number)] = id;
    }
}

void CProgramResources::Close() {
    // Handles are given back before the map forgets them; the pack closes last, after everything
    // made from it is gone.
    for (const auto& [number, id] : fCursors) plat::Current().cursors().destroy(id);
    fCursors.clear();
    fBackground.reset();
    fHasPalette = false;
    fPack.close();
}

plat::CursorId CProgramResources::Cursor(std::int16_t number) const {
    const auto it = fCursors.find(number);
    return it == fCursors.end() ? plat::kNoCursor : it->second;
}

pixel::Palette CProgramResources::BackgroundPalette() const {
    std::vector<pixel::Rgb> colours;
    // Without a tile the palette is built from an empty colour list.
    if (fBackground)
        for (const RgbQuad& c : fBackground->ColorTable()) colours.push_back(pixel::Rgb{c.red, c.green, c.blue});
    return pixel::Palette(colours);
}

plat::CursorId ProgramCursor(std::int16_t number) {
    return gProgramResources ? gProgramResources->Cursor(number) : plat::kNoCursor;
}
