/*
 * Reads, holds, edits, draws and writes uncompressed 1-bit and 8-bit bitmaps. ParseInfo checks the
 * header and colour table for each of the loaders, which then set the header, colours, image size
 * and fBits together or go through Fail and leave the object empty. The pixels lie in fOwnedBits,
 * in fOwnedBlock or in a caller's blob; fBitsReadOnly marks the last case, and MakeWritable copies
 * such pixels before they are changed. Drawing reads through SourceSurface and needs 8-bit pixels.
 */
#include "gfx/Dib.h"

#include "gfx/DibPalette.h"
#include "port/plat/File.h"
#include "port/plat/MessageBox.h"
#include "port/pixel/ByteOrder.h"

#include <bit>
#include <cstring>
#include <utility>

// While above zero, bitmaps made by the sized constructor get a negative height, which marks them
// as top-down. Loaded bitmaps keep the sign found in their header.
int gTopDownDibDepth = 0;

namespace {

constexpr const char* kCaption = "Kalvenor";
constexpr std::uint16_t kBitmapFileType = 0x4D42;  // "BM"


// A checked info header with its colour table.
struct ParsedDib {
    DibInfoHeader header;
    std::vector<RgbQuad> colours;
    std::size_t tableEnd = 0;   // bytes of header and colour table
    std::size_t imageSize = 0;  // bytes of pixels
};

// Reads and checks the info header and colour table found in `available` bytes. Only
// depths 1 and 8 without compression are taken.
bool ParseInfo(const std::uint8_t* p, std::size_t available, ParsedDib& out, std::string& why) {
    // The comma form sets the reason and then returns false. Fields of out may be filled by then,
    // so callers parse into a local and take it over only on success.
    if (available < CDib::kInfoHeaderSize) return why = "the header is cut short", false;
    const std::uint32_t headerSize = byteorder::LoadLE32(p);
    // Longer headers are accepted. Their extra bytes are skipped, since the colour table is looked
    // for at headerSize.
    if (headerSize < CDib::kInfoHeaderSize || headerSize > available)
        return why = "the header size does not fit the data", false;
    DibInfoHeader& h = out.header;
    h.width = static_cast<std::int32_t>(byteorder::LoadLE32(p + 4));
    h.height = static_cast<std::int32_t>(byteorder::LoadLE32(p + 8));
    h.planes = byteorder::LoadLE16(p + 12);
    h.bitCount = byteorder::LoadLE16(p + 14);
    h.compression = byteorder::LoadLE32(p + 16);
    h.sizeImage = byteorder::LoadLE32(p + 20);
    h.xPelsPerMeter = static_cast<std::int32_t>(byteorder::LoadLE32(p + 24));
    h.yPelsPerMeter = static_cast<std::int32_t>(byteorder::LoadLE32(p + 28));
    h.clrUsed = byteorder::LoadLE32(p + 32);
    h.clrImportant = byteorder::LoadLE32(p + 36);
    if (h.planes != 1) return why = "the plane count is not 1", false;
    if (h.bitCount != 1 && h.bitCount != 8) return why = "only 1-bit and 8-bit bitmaps are read", false;
    if (h.compression != 0) return why = "compressed bitmaps are not read", false;
    // The lower bound on a negative height also makes the negation further down free of overflow.
    if (h.width <= 0 || h.width > CDib::kMaxSide || h.height == 0 || h.height > CDib::kMaxSide ||
        h.height < -CDib::kMaxSide)
        return why = "the size is out of range", false;
    const std::uint32_t maxColours = 1u << h.bitCount;
    if (h.clrUsed > maxColours) return why = "the colour count is too large", false;
    // A clrUsed of 0 stands for the full table. An 8-bit bitmap with a 40-byte header then has
    // tableEnd = 40 + 4 * 256 = 1064.
    const std::size_t colours = h.clrUsed ? h.clrUsed : maxColours;
    out.tableEnd = headerSize + 4 * colours;
    if (out.tableEnd > available) return why = "the colour table runs past the data", false;
    out.colours.resize(colours);
    for (std::size_t i = 0; i < colours; ++i) {
        const std::uint8_t* q = p + headerSize + 4 * i;
        out.colours[i] = RgbQuad{q[0], q[1], q[2], q[3]};
    }
    const std::size_t rows = static_cast<std::size_t>(h.height < 0 ? -h.height : h.height);
    const std::size_t computed = static_cast<std::size_t>(pixel::RowStride(h.width, h.bitCount)) * rows;
    // A stated size may be larger than the rows need but not smaller, because the surfaces read
    // every row in full.
    out.imageSize = h.sizeImage ? h.sizeImage : computed;
    if (out.imageSize < computed) return why = "the image size is smaller than its rows", false;
    return true;
}

} // namespace

// Sets up the header, the colour table and the image size only. fBits stays null until
// MakeDibSection, and arguments out of range leave the bitmap empty.
CDib::CDib(int width, int height, int bitCount) {
    if ((bitCount != 1 && bitCount != 8) || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return;
    fHeader.width = width;
    fHeader.height = gTopDownDibDepth > 0 ? -height : height;
    fHeader.bitCount = static_cast<std::uint16_t>(bitCount);
    fHeader.clrUsed = fHeader.clrImportant = 1u << bitCount;
    fColors.assign(fHeader.clrUsed, RgbQuad{});
    fImageSize = static_cast<std::size_t>(RowBytes()) * static_cast<std::size_t>(height);
}

CDib::CDib(const CDib& other)
    : fHeader(other.fHeader), fColors(other.fColors), fImageSize(other.fImageSize) {
    // The copy gets pixels of its own even when the other bitmap looks into a caller's blob, so
    // neither depends on the other's lifetime.
    if (other.fBits) {
        fOwnedBits.assign(other.fBits, other.fBits + fImageSize);
        fBits = fOwnedBits.data();
    }
}

CDib::~CDib() { Release(); }

// Drops the image but leaves fError alone; the loaders clear that themselves once they succeed.
void CDib::Release() {
    fHeader = DibInfoHeader{};
    fHeader.planes = 1;
    fColors.clear();
    fImageSize = 0;
    fBits = nullptr;
    fBitsReadOnly = false;
    fOwnedBits.clear();
    fOwnedBits.shrink_to_fit();
    fOwnedBlock.clear();
    fOwnedBlock.shrink_to_fit();
}

bool CDib::Fail(std::string error, bool showBox) {
    Release();
    // The box shows only the text before the first colon, for example "Invalid bitmap file", while
    // fError keeps the whole message with the reason or path.
    if (showBox) plat::ShowMessageBox(error.substr(0, error.find(':')), kCaption, plat::MbIcon::Warning);
    fError = std::move(error);
    return false;
}

bool CDib::UsePackBlob(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    ParsedDib parsed;
    std::string why;
    if (!p || !ParseInfo(p, size, parsed, why)) return Fail("Invalid bitmap: " + why, false);
    // ParseInfo has made sure that tableEnd is not past size, so the subtraction cannot wrap.
    if (parsed.imageSize > size - parsed.tableEnd) return Fail("Invalid bitmap: the pixels run past the data", false);
    Release();
    fError.clear();
    fHeader = parsed.header;
    fColors = std::move(parsed.colours);
    fImageSize = parsed.imageSize;
    // The pixels are not copied: the caller must keep the blob alive while the bitmap uses it. The
    // cast drops const only because fBitsReadOnly makes Bits and Surface copy the pixels before
    // handing them out for writing.
    fBits = const_cast<std::uint8_t*>(p + parsed.tableEnd);
    fBitsReadOnly = true;
    return true;
}

bool CDib::UseMemoryBlock(std::vector<std::uint8_t> block) {
    // The block waits in a local because UsePackBlob calls Release, which empties fOwnedBlock. On
    // failure the local dies with the call, and fBits has already been reset.
    std::vector<std::uint8_t> keep = std::move(block);
    if (!UsePackBlob(keep.data(), keep.size())) return false;
    fOwnedBlock = std::move(keep);  // the move keeps the bytes where they are
    // The object owns these bytes now, so they can be changed in place without a copy.
    fBitsReadOnly = false;
    return true;
}

bool CDib::MapBitmapFile(const std::string& path, bool share) {
    (void)share;  // reading never locks others out here
    Release();
    // The file is read whole through the platform's file service: bitmaps are small, and a
    // copy cannot go away under the pixels as a mapping would when the file is cut short.
    std::vector<std::uint8_t> bytes;
    // A file that cannot be read is reported in the same way as an empty one.
    if (!plat::ReadWholeFile(path, bytes) || bytes.empty()) return Fail("Empty bitmap file: " + path, true);
    const std::size_t size = bytes.size();
    const std::uint8_t* p = bytes.data();
    ParsedDib parsed;
    std::string why = "the file does not start with BM";
    bool ok = size >= kFileHeaderSize && byteorder::LoadLE16(p) == kBitmapFileType;
    std::size_t offset = 0;
    if (ok) {
        offset = byteorder::LoadLE32(p + 10);
        // The lower bound keeps the subtraction in the ParseInfo call from wrapping, and the upper
        // bound does the same for size - offset below.
        ok = offset >= kFileHeaderSize + kInfoHeaderSize && offset <= size;
        if (!ok) why = "the pixel offset lies outside the file";
    }
    // Only the bytes before the pixel offset are offered, so a colour table that would run into
    // the pixels is refused. A gap between the two is accepted.
    ok = ok && ParseInfo(p + kFileHeaderSize, offset - kFileHeaderSize, parsed, why);
    if (ok && parsed.imageSize > size - offset) {
        ok = false;
        why = "the pixels run past the end of the file";
    }
    if (!ok) return Fail("Invalid bitmap file: " + why, true);
    fError.clear();
    fHeader = parsed.header;
    fColors = std::move(parsed.colours);
    fImageSize = parsed.imageSize;
    fOwnedBlock = std::move(bytes);  // the move keeps the bytes where they are
    fBits = fOwnedBlock.data() + offset;
    return true;
}

// Builds a whole bitmap file in memory. The result is empty when there are no pixels, which both
// writers treat as a write error.
std::vector<std::uint8_t> CDib::FileBytes() const {
    std::vector<std::uint8_t> out;
    if (IsEmpty() || !fBits) return out;
    const std::size_t table = 4 * fColors.size();
    out.reserve(kFileHeaderSize + kInfoHeaderSize + table + fImageSize);
    byteorder::AppendLE16(out, kBitmapFileType);
    byteorder::AppendLE32(out, static_cast<std::uint32_t>(kFileHeaderSize + kInfoHeaderSize + table + fImageSize));
    byteorder::AppendLE32(out, 0);
    // With 256 colours the pixels start at 14 + 40 + 1024 = 1078. The info header is written at
    // its basic size, even if the bitmap was read with a longer one.
    byteorder::AppendLE32(out, static_cast<std::uint32_t>(kFileHeaderSize + kInfoHeaderSize + table));
    byteorder::AppendLE32(out, kInfoHeaderSize);
    byteorder::AppendLE32(out, static_cast<std::uint32_t>(fHeader.width));
    byteorder::AppendLE32(out, static_cast<std::uint32_t>(fHeader.height));
    byteorder::AppendLE16(out, fHeader.planes);
    byteorder::AppendLE16(out, fHeader.bitCount);
    byteorder::AppendLE32(out, fHeader.compression);
    byteorder::AppendLE32(out, fHeader.sizeImage);
    byteorder::AppendLE32(out, static_cast<std::uint32_t>(fHeader.xPelsPerMeter));
    byteorder::AppendLE32(out, static_cast<std::uint32_t>(fHeader.yPelsPerMeter));
    // A header read with clrUsed 0 is written with 0 again. That still matches, because its table
    // was then loaded with the full number of entries.
    byteorder::AppendLE32(out, fHeader.clrUsed);
    byteorder::AppendLE32(out, fHeader.clrImportant);
    for (const RgbQuad& c : fColors) out.insert(out.end(), {c.blue, c.green, c.red, c.reserved});
    out.insert(out.end(), fBits, fBits + fImageSize);
    return out;
}

bool CDib::SaveToMappedFile(const std::string& path) {
    const std::vector<std::uint8_t> bytes = FileBytes();
    if (bytes.empty() || !plat::WriteFileAtomically(path, bytes.data(), bytes.size())) {
        plat::ShowMessageBox("write error", kCaption, plat::MbIcon::Warning);
        fError = "write error: " + path;
        return false;
    }
    // After the write the bitmap is loaded anew from the file, so pointers and surfaces taken from
    // it earlier are no longer valid. When the write fails, the image in memory stays as it was.
    return MapBitmapFile(path, true);
}

bool CDib::ReadFromFile(plat::File& file) {
    Release();
    std::uint8_t fileHeader[kFileHeaderSize];
    const std::int64_t start = file.position();
    if (start < 0 || file.read(fileHeader, sizeof fileHeader) != sizeof fileHeader)
        return Fail("read error 1: the file header is cut short", true);
    if (byteorder::LoadLE16(fileHeader) != kBitmapFileType) return Fail("Invalid bitmap file: it does not start with BM", true);
    // Sizes and offsets count from the position at entry, so a bitmap may stand inside a larger
    // file. From position 100 in a file of 5000 bytes, length is 4900 and a pixel offset of 1078
    // leaves 3822 bytes for pixels.
    const std::int64_t length = file.length() - start;
    const std::uint32_t offset = byteorder::LoadLE32(fileHeader + 10);
    if (offset < kFileHeaderSize + kInfoHeaderSize || offset > length)
        return Fail("Invalid bitmap file: the pixel offset lies outside the file", true);
    std::vector<std::uint8_t> info(offset - kFileHeaderSize);
    if (file.read(info.data(), info.size()) != info.size()) return Fail("Read error 1: the header is cut short", true);
    ParsedDib parsed;
    std::string why;
    if (!ParseInfo(info.data(), info.size(), parsed, why)) return Fail("Invalid bitmap file: " + why, true);
    // Checked before the buffer is made, so a wrong size in the header cannot ask for more memory
    // than the file has bytes left.
    if (parsed.imageSize > static_cast<std::uint64_t>(length - offset))
        return Fail("Invalid bitmap file: the pixels run past the end of the file", true);
    std::vector<std::uint8_t> pixels(parsed.imageSize);
    if (file.read(pixels.data(), pixels.size()) != pixels.size())
        return Fail("Read error 1: the pixels are cut short", true);
    fError.clear();
    fHeader = parsed.header;
    fColors = std::move(parsed.colours);
    fImageSize = parsed.imageSize;
    fOwnedBits = std::move(pixels);
    fBits = fOwnedBits.data();
    return true;
}

// Writes at the file's current position. Being const, it reports a failure by the box and the
// result but leaves fError unchanged.
bool CDib::WriteToFile(plat::File& file) const {
    const std::vector<std::uint8_t> bytes = FileBytes();
    if (bytes.empty() || file.write(bytes.data(), bytes.size()) != bytes.size()) {
        plat::ShowMessageBox("write error", kCaption, plat::MbIcon::Warning);
        return false;
    }
    return true;
}

// Copies a caller's blob on the first need to write. fBits moves to the copy, so surfaces taken
// before still look at the blob.
void CDib::MakeWritable() {
    if (!fBits || !fBitsReadOnly) return;
    fOwnedBits.assign(fBits, fBits + fImageSize);
    fBits = fOwnedBits.data();
    fBitsReadOnly = false;
}

std::uint8_t* CDib::Bits() {
    MakeWritable();
    return fBits;
}

pixel::Surface CDib::Surface() {
    MakeWritable();
    return SourceSurface();
}

// Makes no copy, so its users must only read through it; code that writes goes through Surface.
pixel::Surface CDib::SourceSurface() const {
    if (IsEmpty() || !fBits) return {};
    return pixel::Surface(fBits, Width(), Height(), BitCount(), IsTopDown(), RowBytes());
}

std::uint8_t* CDib::PixelAddress(int x, int y) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height() || !fBits) return nullptr;
    const pixel::Surface s = Surface();
    // In a 1-bit bitmap this is the byte that holds the pixel: x = 19 gives byte 2 of the row, and
    // the caller picks the bit.
    return s.imageRow(y) + (BitCount() == 8 ? x : x / 8);
}

bool CDib::MakeDibSection() {
    // Works once, on a bitmap that has a size but no pixels yet. Existing pixels are never
    // replaced.
    if (IsEmpty() || fBits) return false;
    fOwnedBits.assign(fImageSize, 0);
    fBits = fOwnedBits.data();
    return true;
}

void CDib::SetColor(int index, RgbQuad colour) {
    if (index < 0 || index >= ColorCount()) return;
    fColors[static_cast<std::size_t>(index)] = colour;
}

std::optional<pixel::Palette> CDib::GetPalette() const {
    if (fColors.empty()) return std::nullopt;
    std::vector<pixel::Rgb> rgb;
    rgb.reserve(fColors.size());
    for (const RgbQuad& c : fColors) rgb.push_back(pixel::Rgb{c.red, c.green, c.blue});
    return pixel::Palette(rgb);
}

// Changes the colour table only, so pixels keep their indices and may look different. Entries
// beyond the shorter of the two tables stay as they are.
void CDib::UsePaletteObject(const CDibPalette& palette) {
    const auto& entries = palette.Entries();
    for (std::size_t i = 0; i < fColors.size() && i < entries.size(); ++i)
        fColors[i] = RgbQuad{entries[i].blue, entries[i].green, entries[i].red, entries[i].flags};
}

bool CDib::MapToPalette(const CDibPalette& palette) {
    if (BitCount() != 8 || !fBits || palette.GetEntryCount() == 0) return false;
    // The map has an entry for each byte value, so pixels beyond the colour table are covered too.
    // It has to be built before the table is replaced, as it reads the old colours.
    std::array<std::uint8_t, 256> map{};
    for (int i = 0; i < 256; ++i) {
        const RgbQuad c = i < ColorCount() ? fColors[static_cast<std::size_t>(i)] : RgbQuad{};
        map[static_cast<std::size_t>(i)] =
            i == pixel::kKeyIndex ? pixel::kKeyIndex
                                  : palette.Colors().nearest(pixel::Rgb{c.red, c.green, c.blue}, pixel::kKeyIndex);
    }
    MakeWritable();
    for (std::size_t i = 0; i < fImageSize; ++i) fBits[i] = map[fBits[i]];
    // The table grows to 256 entries first, because UsePaletteObject fills only entries that
    // exist. clrUsed must follow, or FileBytes would write a count that differs from the table.
    fColors.assign(256, RgbQuad{});
    fHeader.clrUsed = 256;
    UsePaletteObject(palette);
    return true;
}

pixel::Rect CDib::SourceRect(int sx, int sy, int w, int h) const {
    // sy counts rows in memory order, while the result counts from the top of the image. In a
    // bottom-up bitmap 100 high, sy = 10 and h = 20 give top = 70.
    const int top = IsTopDown() ? sy : Height() - sy - h;
    return pixel::Rect::FromSize(sx, top, w, h);
}

bool CDib::Draw(const pixel::DrawContext& dc, pixel::Point origin) const {
    return DrawPart(0, 0, dc, origin.x, origin.y, Width(), Height());
}

bool CDib::DrawPart(int sx, int sy, const pixel::DrawContext& dc, int dx, int dy, int width, int height) const {
    if (BitCount() != 8 || !fBits) return false;
    dc.blit(dx, dy, SourceSurface(), SourceRect(sx, sy, width, height));
    return true;
}

bool CDib::DrawStretched(const pixel::DrawContext& dc, int x, int y, int width, int height) const {
    return DrawPartStretched(dc, x, y, width, height, 0, 0, Width(), Height());
}

bool CDib::DrawPartStretched(const pixel::DrawContext& dc, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                             int sh) const {
    if (BitCount() != 8 || !fBits) return false;
    dc.stretchBlit(pixel::Rect::FromSize(dx, dy, dw, dh), SourceSurface(), SourceRect(sx, sy, sw, sh));
    return true;
}

bool CDib::DrawTransparentIndex(const pixel::DrawContext& dc, int key, int dx, int dy, int dw, int dh, int sx,
                                int sy, int sw, int sh) const {
    if (BitCount() != 8 || !fBits) return false;
    // Only the low byte counts, so a key of -1 means index 255 here; in BlitTo a negative key
    // means no key at all.
    const int k = key & 0xFF;
    if (dw == sw && dh == sh) dc.blit(dx, dy, SourceSurface(), SourceRect(sx, sy, sw, sh), k);
    else dc.stretchBlit(pixel::Rect::FromSize(dx, dy, dw, dh), SourceSurface(), SourceRect(sx, sy, sw, sh), k);
    return true;
}

void CDib::BlitTo(CDib* dst, int sx, int sy, int width, int height, int dx, int dy, int key) const {
    // Unlike in DrawPart, sx and sy go to the blit without SourceRect's conversion.
    if (!dst || width <= 0 || height <= 0 || BitCount() != 8 || dst->BitCount() != 8 || !fBits) return;
    pixel::Blit(dst->Surface(), dx, dy, SourceSurface(), pixel::Rect::FromSize(sx, sy, width, height),
                key < 0 ? pixel::kNoKey : (key & 0xFF));
}

void CDib::FlipVertical() {
    if (!fBits) return;
    const pixel::Surface s = Surface();
    std::vector<std::uint8_t> row(static_cast<std::size_t>(s.stride()));
    // Swaps whole memory rows from the outside in; with an odd height the middle row stays. The
    // header keeps its orientation, so the picture itself turns upside down.
    for (int top = 0, bottom = s.height() - 1; top < bottom; ++top, --bottom) {
        std::memcpy(row.data(), s.memoryRow(top), row.size());
        std::memcpy(s.memoryRow(top), s.memoryRow(bottom), row.size());
        std::memcpy(s.memoryRow(bottom), row.data(), row.size());
    }
}

// Replaces the mask by the ring around its shape: clear pixels with a set neighbour to the left,
// right, above or below become set, and the rest become clear. In a single row with pixels 2 and 3
// set, 1 and 4 end up set and 2 and 3 clear.
bool CDib::MarkMaskEdges() {
    if (BitCount() != 1 || !fBits) return false;
    const pixel::Surface s = Surface().memoryView();
    // The neighbour tests need the mask as it was, since the surface is cleared and rewritten
    // while they run.
    const pixel::SurfaceBuffer before = [&] {
        pixel::SurfaceBuffer copy(s.width(), s.height(), 1, true);
        std::memcpy(copy.bytes().data(), s.bits(), s.byteSize());
        return copy;
    }();
    const pixel::Surface& old = before.surface();
    std::memset(s.bits(), 0, s.byteSize());
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (!old.pixel(x, y) &&
                (old.pixel(x - 1, y) || old.pixel(x + 1, y) || old.pixel(x, y - 1) || old.pixel(x, y + 1)))
                s.setPixel(x, y, 1);
    return true;
}

// Samples memory rows and keeps just the first and last solid place of each, so holes and notches
// inside a row do not show. Rows without solid pixels add no points.
std::vector<pixel::Point> CDib::GetOutlinePolygon(int key) const {
    std::vector<pixel::Point> left, right;
    const pixel::Surface s = SourceSurface();
    if (!s.isValid()) return {};
    auto imageY = [&](int memoryRow) { return IsTopDown() ? memoryRow : Height() - memoryRow - 1; };
    if (BitCount() == 8) {
        // A key of -1 takes the first byte in memory as background, which is the bottom left pixel
        // of a bottom-up bitmap.
        const int k = key == -1 ? s.bits()[0] : (key & 0xFF);
        for (int row = 0; row < s.height(); row += 2) {
            const std::uint8_t* p = s.memoryRow(row);
            int first = -1, last = -1;
            for (int x = 0; x < s.width(); ++x)
                if (p[x] != k) {
                    if (first < 0) first = x;
                    last = x;
                }
            if (first < 0) continue;
            left.push_back({first, imageY(row)});
            right.push_back({last, imageY(row)});
        }
    } else {
        const int bytes = s.width() / 8;
        for (int row = 0; row < s.height(); row += 8) {
            const std::uint8_t* p = s.memoryRow(row);
            int first = -1, last = -1;
            for (int i = 0; i < bytes; ++i)
                if (p[i]) {
                    if (first < 0) first = i;
                    last = i;
                }
            if (first < 0) continue;
            // The leftmost pixel is the highest bit of a byte. With byte 2 holding 0x30 alone,
            // pixels 18 and 19 are set: left is 16 + 2 = 18, and right is 16 + 8 - 4 = 20, one
            // past the last.
            left.push_back({first * 8 + std::countl_zero(p[first]), imageY(row)});
            right.push_back({last * 8 + 8 - std::countr_zero(p[last]), imageY(row)});
        }
    }
    if (left.empty()) return {};
    std::vector<pixel::Point> polygon(left);
    // Going along the left side and back along the right in reverse keeps the sides from crossing.
    // Two sampled rows give five points, the last repeating the first to close the shape.
    polygon.insert(polygon.end(), right.rbegin(), right.rend());
    polygon.push_back(polygon.front());
    return polygon;
}
