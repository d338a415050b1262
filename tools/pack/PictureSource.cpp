/*
 * Converts a BMP or PNG held in memory to the pack's bitmap blob: an info header, a colour table
 * and pixel rows. BitmapBlobFromPicture picks the decoder by the first bytes. A plain BMP whose
 * indices can stand is copied almost as it is; other pictures are decoded into Pixels, top row
 * first, and go to Finish. Finish keeps the indices or maps the colours to the game palette by
 * exact match, so nothing is dithered or approximated. The steps stop at the first problem with a
 * message, and BmpFileFromBlob goes the other way, from blob to BMP file.
 */
#include "pack/PictureSource.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace gfx {

namespace {

constexpr std::size_t kFileHeader = 14;
// Fully transparent pixels are given this index, whatever colour the palette has there.
constexpr std::uint8_t kKeyIndex = 16;

// BMP compression codes.
constexpr std::uint32_t kBmpPlain = 0, kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitFields = 3, kBmpJpeg = 4, kBmpPng = 5,
                        kBmpAlphaBitFields = 6;

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// A decoded picture, top row first: indices into its own colour table, or RGBA.
struct Pixels {
    int width = 0, height = 0;
    bool indexed = false;
    std::vector<std::uint8_t> data;  // width x height indices, or 4 bytes (r, g, b, alpha) each
    std::vector<std::uint8_t> table; // indexed: 4 bytes (b, g, r, 0) per colour, as in a BMP
};

// Pixels are counted row by row from the top: with width 10, pixel 25 is (5, 2).
std::string Place(std::size_t i, int width) {
    return "pixel (" + std::to_string(i % static_cast<std::size_t>(width)) + ", " +
           std::to_string(i / static_cast<std::size_t>(width)) + ")";
}

std::string ColourText(int r, int g, int b) {
    char text[48];
    std::snprintf(text, sizeof text, "#%02X%02X%02X (%d, %d, %d)", r, g, b, r, g, b);
    return text;
}

bool SizeAccepted(std::int64_t width, std::int64_t height, std::string& error) {
    // The sides are tested before the product, which is therefore computed just for small positive
    // values and cannot overflow.
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        static_cast<std::uint64_t>(width * height) > kMaxPicturePixels) {
        error = "picture size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range (1 to " +
                std::to_string(kMaxPictureSide) + " a side, at most " + std::to_string(kMaxPicturePixels) + " pixels)";
        return false;
    }
    return true;
}

// The game-palette index of each colour, by exact match. The fixed entries (white, black,
// the key) take a colour that other entries share; otherwise the first entry does.
class PaletteLookup {
public:
    explicit PaletteLookup(const PaletteTable& palette) {
        // emplace leaves an existing colour alone, so the order of insertion is the order of
        // preference. If entries 7 and 255 have the same colour, find returns 255. Adding the key
        // again in the second loop changes nothing.
        for (const int i : {0, 255, int{kKeyIndex}}) add(palette, i);
        for (int i = 1; i < 255; ++i) add(palette, i);
    }
    bool find(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t& index) const {
        const auto it = byColour_.find(Key(r, g, b));
        if (it == byColour_.end()) return false;
        index = it->second;
        return true;
    }

private:
    static std::uint32_t Key(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        // Packs the colour as 0xRRGGBB, so (255, 128, 0) becomes 0xFF8000 and different colours
        // never share a key.
        return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
    }
    void add(const PaletteTable& palette, int i) {
        const PaletteColour& c = palette[static_cast<std::size_t>(i)];
        byColour_.emplace(Key(c.r, c.g, c.b), static_cast<std::uint8_t>(i));
    }
    std::unordered_map<std::uint32_t, std::uint8_t> byColour_;
};

// A colour table may be shorter than 256 entries while a pixel byte can hold any value up to 255.
// With 16 colours, index 16 is refused here; otherwise the lookup in MapToPalette would read past
// the table.
bool IndicesInTable(const Pixels& px, std::string& error) {
    const std::size_t colours = px.table.size() / 4;
    for (std::size_t i = 0; i < px.data.size(); ++i)
        if (px.data[i] >= colours) {
            error = Place(i, px.width) + " has index " + std::to_string(px.data[i]) + ", beyond the " +
                    std::to_string(colours) + " colours of the BMP's colour table";
            return false;
        }
    return true;
}

bool MapToPalette(const Pixels& px, const PaletteTable& palette, std::vector<std::uint8_t>& indices,
                  std::string& error) {
    if (px.indexed && !IndicesInTable(px, error)) return false;
    const PaletteLookup lookup(palette);
    const std::size_t count = static_cast<std::size_t>(px.width) * static_cast<std::size_t>(px.height);
    indices.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t r, g, b;
        if (px.indexed) {
            const std::uint8_t* c = px.table.data() + std::size_t{px.data[i]} * 4;
            b = c[0], g = c[1], r = c[2];
        } else {
            const std::uint8_t* c = px.data.data() + i * 4;
            // Alpha is looked at before colour, so whatever colour a fully transparent pixel
            // carries need not be in the palette.
            if (c[3] == 0) {
                indices[i] = kKeyIndex;
                continue;
            }
            if (c[3] != 255) {
                error = Place(i, px.width) + " is partly transparent (alpha " + std::to_string(c[3]) +
                        "); a pixel is opaque or fully transparent (the key)";
                return false;
            }
            r = c[0], g = c[1], b = c[2];
        }
        // find writes the index straight into its place in `indices`.
        if (!lookup.find(r, g, b, indices[i])) {
            error = Place(i, px.width) + " has colour " + ColourText(r, g, b) + ", which is not in the game palette";
            return false;
        }
    }
    return true;
}

// The 8-bit blob of top-first indices with a colour table of 4-byte (b, g, r, 0) entries.
std::vector<std::uint8_t> Blob8(int width, int height, const std::uint8_t* indices, const std::uint8_t* table,
                                std::size_t colours) {
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    // Rows are padded to a multiple of 4 bytes: width 5 takes 8, width 8 stays 8.
    const std::size_t stride = (w + 3) & ~std::size_t{3};
    const std::size_t head = kBitmapInfoHeaderSize + colours * 4;
    // Header fields not stored below rely on these zeros, compression among them, where 0 means
    // plain. So does the padding at the end of the rows.
    std::vector<std::uint8_t> blob(head + stride * h, 0);
    std::uint8_t* p = blob.data();
    byteorder::StoreLE32(p, static_cast<std::uint32_t>(kBitmapInfoHeaderSize));
    byteorder::StoreLE32(p + 4, static_cast<std::uint32_t>(width));
    byteorder::StoreLE32(p + 8, static_cast<std::uint32_t>(height));
    byteorder::StoreLE16(p + 12, 1);
    byteorder::StoreLE16(p + 14, 8);
    byteorder::StoreLE32(p + 20, static_cast<std::uint32_t>(stride * h));
    byteorder::StoreLE32(p + 24, 2835); // 72 dots per inch
    byteorder::StoreLE32(p + 28, 2835);
    byteorder::StoreLE32(p + 32, static_cast<std::uint32_t>(colours));
    byteorder::StoreLE32(p + 36, static_cast<std::uint32_t>(colours));
    std::copy(table, table + colours * 4, p + kBitmapInfoHeaderSize);
    // Rows come in top first and are stored bottom first: with h = 3, row 0 goes to slot 2.
    for (std::size_t y = 0; y < h; ++y)
        std::copy(indices + y * w, indices + (y + 1) * w, p + head + (h - 1 - y) * stride);
    return blob;
}

// Blue comes first here, as a BMP colour table has it, whereas PaletteBlob stores red first.
std::vector<std::uint8_t> TableOf(const PaletteTable& palette) {
    std::vector<std::uint8_t> table(256 * 4, 0);
    for (std::size_t i = 0; i < 256; ++i) {
        table[i * 4] = palette[i].b;
        table[i * 4 + 1] = palette[i].g;
        table[i * 4 + 2] = palette[i].r;
    }
    return table;
}

// The count is tested first because the loop reads 256 entries. A match means that the file's
// indices already have the game's meaning.
bool IsGameTable(const std::uint8_t* table, std::uint64_t colours, const PaletteTable& palette) {
    if (colours != 256) return false;
    for (std::size_t i = 0; i < 256; ++i)
        if (table[i * 4 + 2] != palette[i].r || table[i * 4 + 1] != palette[i].g || table[i * 4] != palette[i].b)
            return false;
    return true;
}

// The blob of a decoded picture. `gameTable`: its indices are already game-palette ones.
bool Finish(const Pixels& px, const PaletteTable* palette, bool gameTable, std::vector<std::uint8_t>& blob,
            std::string& error) {
    // Indices are kept when they already belong to the game palette, or when there is no palette
    // to map to. Mapping a game table by colour would lose information: two entries of the same
    // colour would fall together on one index.
    if (px.indexed && (gameTable || !palette)) {
        if (!IndicesInTable(px, error)) return false;
        blob = Blob8(px.width, px.height, px.data.data(), px.table.data(), px.table.size() / 4);
        return true;
    }
    if (!palette) {
        error = "a picture that is not 8-bit needs the game palette: a game-palette line must come before it";
        return false;
    }
    std::vector<std::uint8_t> indices;
    if (!MapToPalette(px, *palette, indices, error)) return false;
    blob = BitmapBlob8(px.width, px.height, indices.data(), *palette);
    return true;
}

// Why a BMP stored this way is not taken; empty when it is.
std::string StorageRefusal(std::uint32_t compression, std::uint16_t bitCount) {
    const std::string taken = "; pictures are taken as 8-bit BMP (plain or RLE8), 24-bit BMP or PNG";
    switch (compression) {
    // Plain storage goes on to the bit-depth test below the switch; the other cases decide at
    // once.
    case kBmpPlain: break;
    case kBmpRle8:
        if (bitCount == 8) return {};
        return "BMP says it is RLE8-compressed but has " + std::to_string(bitCount) + " bits per pixel";
    case kBmpRle4: return "BMP is RLE4-compressed" + taken;
    case kBmpBitFields:
    case kBmpAlphaBitFields: return "BMP stores its pixels by bit-field masks (16 or 32 bits per pixel)" + taken;
    case kBmpJpeg: return "BMP holds a JPEG image" + taken;
    case kBmpPng: return "BMP holds a PNG image; give the PNG file itself";
    default: return "BMP compression " + std::to_string(compression) + " is unknown" + taken;
    }
    if (bitCount != 1 && bitCount != 8 && bitCount != 24)
        return "BMP has " + std::to_string(bitCount) + " bits per pixel" + taken + " (and masks as 1-bit BMP)";
    return {};
}

// RLE8 codes into px.data (already width x height zeros); rows are stored bottom-up.
bool DecodeRle8(const std::uint8_t* p, std::size_t size, Pixels& px, std::string& error) {
    const int w = px.width, h = px.height;
    int x = 0, y = 0; // y counts rows from the bottom
    // The row is tested before the column because row() points into the picture just while y < h.
    // y may equal h after the last row has ended, which is fine until something more is drawn.
    auto fits = [&](int count) {
        if (y >= h) {
            error = "RLE8 data runs past the last row";
            return false;
        }
        if (x + count > w) {
            error = "an RLE8 run passes the end of row " + std::to_string(h - 1 - y);
            return false;
        }
        return true;
    };
    auto row = [&]() { return px.data.data() + static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w); };
    std::size_t at = 0;
    // Codes come in pairs of bytes. 03 07 draws three pixels of index 7, 00 00 ends the row, and
    // 00 03 05 06 07 00 draws 5, 6, 7 and passes over a padding byte.
    while (at + 2 <= size) {
        const int count = p[at], code = p[at + 1];
        at += 2;
        if (count > 0) { // a run of one index
            if (!fits(count)) return false;
            std::fill(row() + x, row() + x + count, static_cast<std::uint8_t>(code));
            x += count;
        } else if (code == 0) { // end of the row
            x = 0;
            ++y;
        } else if (code == 1) { // end of the picture
            return true;
        } else if (code == 2) { // skip right and up
            // Skipped pixels keep the 0 that the caller filled in, so they show colour 0.
            if (at + 2 > size) break;
            x += p[at];
            y += p[at + 1];
            at += 2;
            // Landing exactly on the right or top edge is allowed; a later draw from there is
            // caught by fits.
            if (x > w || y > h) {
                error = "an RLE8 skip moves past the picture";
                return false;
            }
        } else { // `code` indices as they stand, padded to an even count
            // The source is checked before the target, so neither the read nor the write in the
            // copy leaves its buffer.
            if (at + static_cast<std::size_t>(code) > size) {
                error = "RLE8 data ends inside a run";
                return false;
            }
            if (!fits(code)) return false;
            std::copy(p + at, p + at + code, row() + x);
            x += code;
            // If the last padding byte is missing, `at` ends one past `size` and the loop
            // condition stops the decoding.
            at += static_cast<std::size_t>(code + (code & 1));
        }
    }
    return true; // data that ends without its end mark: what is there is the picture
}

bool BlobFromBmp(const std::vector<std::uint8_t>& file, const PaletteTable* palette, std::vector<std::uint8_t>& blob,
                 std::string& error) {
    // The size test comes first and covers the file header and the basic info header, so the fixed
    // fields can be read without further checks.
    if (file.size() < kFileHeader + kBitmapInfoHeaderSize || file[0] != 'B' || file[1] != 'M') {
        error = "not a BMP file";
        return false;
    }
    const std::uint8_t* info = file.data() + kFileHeader;
    const std::uint32_t pixelOffset = byteorder::LoadLE32(file.data() + 10);
    const auto [headerSize, width, height, planes, bitCount, compression, sizeImage, clrUsed] =
        ReadBitmapInfoHeader(info);
    // Longer info headers are accepted; their extra bytes are stepped over because the colour
    // table is looked for after headerSize bytes. The sum is 64-bit so that a huge headerSize
    // cannot wrap round.
    if (headerSize < kBitmapInfoHeaderSize || kFileHeader + std::uint64_t{headerSize} > file.size()) {
        error = "BMP info header is malformed";
        return false;
    }
    // How the pixels are stored decides everything after, so it is checked first.
    error = StorageRefusal(compression, bitCount);
    if (!error.empty()) return false;
    const std::uint64_t maxColours = bitCount <= 8 ? std::uint64_t{1} << bitCount : 0;
    // A count of 0 in the header means a full table: 2 colours at 1 bit, 256 at 8 bits. A 24-bit
    // picture is taken as having no table.
    const std::uint64_t colours = bitCount <= 8 ? (clrUsed != 0 ? clrUsed : maxColours) : 0;
    const std::uint64_t tableOffset = kFileHeader + std::uint64_t{headerSize};
    // The table must end before the pixels start, and the pixels must start within the file. The
    // table and pixel pointers below, and the subtraction for `available`, depend on this.
    if (colours > maxColours || tableOffset + colours * 4 > pixelOffset || pixelOffset > file.size()) {
        error = "BMP colour table or pixel offset is malformed";
        return false;
    }
    const std::uint8_t* table = file.data() + tableOffset;
    const bool gameTable = palette && bitCount == 8 && IsGameTable(table, colours, *palette);
    // A negative height marks rows stored top first. It is widened before the sign change because
    // the lowest 32-bit value has no positive partner.
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -static_cast<std::int64_t>(height) : height);
    const std::uint64_t stride = BitmapRowBytes(width, bitCount);
    const std::uint64_t available = file.size() - pixelOffset;
    const std::uint8_t* pixels = file.data() + pixelOffset;

    // A mask, or an 8-bit picture already in the game palette (or with no palette to map
    // to): the blob is the file's own header, table and rows.
    if (compression == kBmpPlain && (bitCount == 1 || (bitCount == 8 && (!palette || gameTable)))) {
        const std::uint64_t image = stride * rows;
        if (image > available) {
            error = "BMP file is shorter than its pixel rows";
            return false;
        }
        // Just the basic header is kept, so its size field is rewritten and the table follows
        // directly. The height keeps its sign, so top-first rows stay top-first.
        blob.assign(info, info + kBitmapInfoHeaderSize);
        byteorder::StoreLE32(blob.data(), static_cast<std::uint32_t>(kBitmapInfoHeaderSize));
        blob.insert(blob.end(), table, table + colours * 4);
        blob.insert(blob.end(), pixels, pixels + image);
        // The file's own image size may be 0 or differ, so the computed one replaces it.
        byteorder::StoreLE32(blob.data() + 20, static_cast<std::uint32_t>(image));
        // Width, height and the other fields came over from the file without the SizeAccepted
        // test, so the finished blob is checked here.
        error = CheckPackBlob(PackType::Bitmap, blob.data(), blob.size());
        return error.empty();
    }

    // DecodeRle8 counts rows from the bottom and has no top-first form.
    if (compression == kBmpRle8 && height < 0) {
        error = "an RLE8-compressed BMP must be stored bottom-up";
        return false;
    }
    // From here on both sides are positive and bounded, which the casts and the allocation below
    // need.
    if (!SizeAccepted(width, static_cast<std::int64_t>(rows), error)) return false;
    Pixels px;
    px.width = width;
    px.height = static_cast<int>(rows);
    px.indexed = bitCount == 8;
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(rows);
    px.data.assign(w * h * (px.indexed ? 1 : 4), 0);
    if (px.indexed) px.table.assign(table, table + colours * 4);
    if (compression == kBmpRle8) {
        // An image size of 0 counts as not given. Otherwise the smaller of the stated size and the
        // bytes left is used, so the decoder never reads past the file.
        const std::size_t size = sizeImage != 0 && sizeImage < available ? sizeImage : available;
        if (!DecodeRle8(pixels, size, px, error)) return false;
    } else {
        if (stride * rows > available) {
            error = "BMP file is shorter than its pixel rows";
            return false;
        }
        for (std::size_t y = 0; y < h; ++y) {
            // Brings the rows into top-first order. With 100 rows stored bottom-up, row 0 is read
            // from slot 99.
            const std::uint8_t* src = pixels + (height < 0 ? y : h - 1 - y) * stride;
            if (px.indexed) {
                std::copy(src, src + w, px.data.data() + y * w);
                continue;
            }
            std::uint8_t* out = px.data.data() + y * w * 4;
            // The file has blue first; Pixels wants red first. Alpha 255 makes MapToPalette treat
            // the pixel as opaque.
            for (std::size_t x = 0; x < w; ++x) {
                out[x * 4] = src[x * 3 + 2];
                out[x * 4 + 1] = src[x * 3 + 1];
                out[x * 4 + 2] = src[x * 3];
                out[x * 4 + 3] = 255;
            }
        }
    }
    // At this point gameTable can be true just for RLE8 pictures, since plain ones with the game's
    // table took the short way above.
    return Finish(px, palette, gameTable, blob, error);
}

// PNG through libpng. Its errors come back by a long jump to ReadPng, which therefore
// keeps nothing that needs destroying in its own frame.
struct PngInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
    std::string error; // why the picture is refused
};

void PngRead(png_structp png, png_bytep out, png_size_t count) {
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    // `at` never exceeds `size`, so the subtraction cannot wrap. png_error does not return, so the
    // copy runs just when enough bytes are left.
    if (count > in->size - in->at) png_error(png, "the file ends early");
    std::memcpy(out, in->data + in->at, count);
    in->at += count;
}

// libpng requires that its error handler not return. The message is stored first, and its
// temporary strings are gone before the jump, which would skip their destructors.
[[noreturn]] void PngError(png_structp png, png_const_charp message) {
    static_cast<PngInput*>(png_get_error_ptr(png))->error = std::string("PNG file is malformed: ") + message;
    png_longjmp(png, 1);
}

// An empty handler keeps libpng from printing its warnings to stderr; the picture is still taken.
void PngWarning(png_structp, png_const_charp) {}

bool ReadPng(png_structp png, png_infop info, PngInput& in, Pixels& px, std::vector<png_bytep>& rows) {
    // setjmp returns 0 when called and non-zero after a jump from PngError. It comes before the
    // other libpng calls so that their errors have somewhere to land.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &in, PngRead);
    // This makes libpng itself refuse oversized sides while reading the header. SizeAccepted below
    // adds the limit on the pixel count.
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE); // let the fuzzer past the checksums
#endif
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (!SizeAccepted(width, height, in.error)) return false;
    const int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
    // Every form becomes 8-bit RGBA, without gamma or colour correction.
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    // Transparency given by a tRNS chunk becomes real alpha. Without it, a picture lacking an
    // alpha channel gets 255 throughout, and one that has alpha needs neither step.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    else if (!(type & PNG_COLOR_MASK_ALPHA)) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    // The returned number of passes is not needed, as png_read_image runs them all.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The buffer below has 4 bytes per pixel, so a longer row would be written past its end.
    if (png_get_rowbytes(png, info) != std::size_t{width} * 4) png_error(png, "rows did not become 8-bit RGBA");
    px.width = static_cast<int>(width);
    px.height = static_cast<int>(height);
    px.data.assign(std::size_t{width} * height * 4, 0);
    rows.resize(height);
    // The row pointers lead into px.data, which must not be resized until the image is read.
    for (std::size_t y = 0; y < height; ++y) rows[y] = px.data.data() + y * width * 4;
    png_read_image(png, rows.data());
    return true;
}

bool BlobFromPng(const std::vector<std::uint8_t>& file, const PaletteTable* palette, std::vector<std::uint8_t>& blob,
                 std::string& error) {
    PngInput in{file.data(), file.size(), 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &in, PngError, PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Pixels px;
    std::vector<png_bytep> rows;
    // `info` is null if either structure could not be created, and ReadPng is then not called.
    const bool read = info && ReadPng(png, info, in, px, rows);
    // Runs after success and failure alike, because ReadPng leaves the freeing to its caller.
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!read) {
        // Refusals in ReadPng leave their reason in in.error; an empty one means that it was never
        // started.
        error = in.error.empty() ? std::string("PNG reader could not start") : in.error;
        return false;
    }
    // Even a palette PNG has been turned into colours by now, so its own indices are lost and the
    // game palette is needed.
    return Finish(px, palette, false, blob, error);
}

} // namespace

bool BitmapBlobFromPicture(const std::vector<std::uint8_t>& file, const PaletteTable* palette,
                           std::vector<std::uint8_t>& blob, std::string& error) {
    if (file.size() >= sizeof kPngSignature && std::equal(kPngSignature, kPngSignature + 8, file.begin()))
        return BlobFromPng(file, palette, blob, error);
    if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') return BlobFromBmp(file, palette, blob, error);
    error = "is neither a BMP nor a PNG file";
    return false;
}

// `indices` holds width x height bytes, top row first and without padding; Blob8 turns the rows
// over and pads them.
std::vector<std::uint8_t> BitmapBlob8(int width, int height, const std::uint8_t* indices, const PaletteTable& palette) {
    const std::vector<std::uint8_t> table = TableOf(palette);
    return Blob8(width, height, indices, table.data(), 256);
}

// The blob must hold a whole info header, as its fields are read without a size check.
std::vector<std::uint8_t> BmpFileFromBlob(const std::vector<std::uint8_t>& blob) {
    const std::uint32_t bits = byteorder::LoadLE16(blob.data() + 14);
    const std::uint32_t used = byteorder::LoadLE32(blob.data() + 32);
    // Up to 8 bits, a stored count of 0 stands for the full table: 8 bits give 256 colours, so the
    // pixels start 1024 bytes after the two headers.
    const std::uint32_t colours = bits <= 8 && used == 0 ? 1u << bits : used;
    std::vector<std::uint8_t> file(kFileHeader + blob.size(), 0);
    file[0] = 'B';
    file[1] = 'M';
    byteorder::StoreLE32(file.data() + 2, static_cast<std::uint32_t>(file.size()));
    byteorder::StoreLE32(file.data() + 10, static_cast<std::uint32_t>(kFileHeader + kBitmapInfoHeaderSize + colours * 4));
    std::copy(blob.begin(), blob.end(), file.begin() + kFileHeader);
    return file;
}

} // namespace gfx
