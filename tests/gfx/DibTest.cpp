/*
 * Checks CDib from its memory layout through file reading and writing to drawing, outlines and
 * palette mapping. The file tests build a bitmap, turn it into bytes and feed those bytes, whole,
 * cut or altered, to the three ways in: ReadFromFile, MapBitmapFile and UsePackBlob. The drawing
 * tests fill small bitmaps with values that tell their position, so a wrong row or column shows at
 * once. Row order matters throughout: bitmaps are bottom-up unless gTopDownDibDepth is raised
 * while they are constructed, and some calls count rows in memory, others in the image.
 */
#include "gfx/Dib.h"
#include "gfx/DibPalette.h"
#include "port/plat/File.h"
#include "port/plat/MessageBox.h"

#include "../port/pixel/PixelTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <unistd.h>

namespace dib_test {

using pixeltest::FillRandom;
using pixeltest::TestRandom;

namespace {

// Records the boxes a test raises instead of echoing them.
class DibTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetMessageBoxService(&boxes);
        dir = std::filesystem::temp_directory_path() /
              ("kv-dib-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left, so a test starts with
        // an empty directory.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // The service holds a pointer to the boxes member, so it is reset before the fixture is
        // destroyed.
        plat::SetMessageBoxService(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::string Path(const char* name) const { return (dir / name).string(); }
    std::string LastBox() const { return boxes.shown().empty() ? "" : boxes.shown().back().text; }

    plat::RecordingMessageBoxes boxes;
    std::filesystem::path dir;
};

// An 8-bit bitmap with a colour table and random pixels.
CDib MakeDib(int width, int height, int bits, std::uint32_t seed) {
    CDib dib(width, height, bits);
    // The constructor sets only the header and colour table; Bits stays null until this call, and
    // the fill below needs it.
    EXPECT_TRUE(dib.MakeDibSection());
    TestRandom rng(seed);
    for (int i = 0; i < dib.ColorCount(); ++i)
        dib.SetColor(i, RgbQuad{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                static_cast<std::uint8_t>(i * 7), 0});
    std::uint8_t* bits8 = dib.Bits();
    // ImageSize includes the padding at the end of each row, so the padding is random too and
    // ExpectSame notices if a copy drops it.
    for (std::size_t i = 0; i < dib.ImageSize(); ++i) bits8[i] = static_cast<std::uint8_t>(rng.below(256));
    return dib;
}

void ExpectSame(const CDib& a, const CDib& b) {
    EXPECT_EQ(a.Header(), b.Header());
    EXPECT_EQ(a.ColorTable(), b.ColorTable());
    // An assertion rather than an expectation, because memcmp below would read past the shorter
    // buffer if the sizes differed.
    ASSERT_EQ(a.ImageSize(), b.ImageSize());
    EXPECT_EQ(std::memcmp(a.Bits(), b.Bits(), a.ImageSize()), 0);
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return plat::WriteFileAtomically(path, bytes.data(), bytes.size());
}

// Writes the low byte first, as bitmap headers store their numbers: 300 becomes 2C 01 00 00. The
// vector must already reach at + 4 bytes.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

TEST_F(DibTest, SizesStridesAndOrientation) {
    CDib wide(30, 10, 8);
    // Rows are padded to four bytes: 30 pixels of 8 bits take 30 bytes, rounded up to 32, and ten
    // rows make 320.
    EXPECT_EQ(wide.RowBytes(), 32);
    EXPECT_EQ(wide.ImageSize(), 320u);
    EXPECT_EQ(wide.ColorCount(), 256);
    EXPECT_EQ(wide.Bits(), nullptr) << "no pixels before MakeDibSection";
    EXPECT_TRUE(wide.MakeDibSection());
    // A second call is refused once the pixels exist.
    EXPECT_FALSE(wide.MakeDibSection());
    // 17 bits need three bytes, padded to four.
    EXPECT_EQ(CDib(17, 3, 1).RowBytes(), 4);
    EXPECT_EQ(CDib(17, 3, 1).ColorCount(), 2);
    // 24 bits is a depth CDib does not take, and the result is an empty bitmap rather than an
    // error.
    EXPECT_TRUE(CDib(5, 5, 24).IsEmpty());

    // The depth is a global counter read when a bitmap is constructed, so it is raised around that
    // one line and lowered at once to leave the later bitmaps bottom-up.
    ++gTopDownDibDepth;
    CDib down(4, 3, 8);
    --gTopDownDibDepth;
    // A negative height is how the header marks top-down rows.
    EXPECT_EQ(down.GetDimensions(), (pixel::Point{4, -3}));
    EXPECT_TRUE(down.IsTopDown());

    CDib up(4, 3, 8);
    up.MakeDibSection();
    *up.PixelAddress(1, 0) = 9;
    EXPECT_EQ(up.Bits()[2 * 4 + 1], 9) << "row 0 of a bottom-up bitmap is its last memory row";
    // Columns run 0 to 3 and rows 0 to 2, so these are the first positions outside; they give null
    // instead of an address in the padding or past the buffer.
    EXPECT_EQ(up.PixelAddress(4, 0), nullptr);
    EXPECT_EQ(up.PixelAddress(0, 3), nullptr);
    EXPECT_EQ(up.PixelAddress(-1, 0), nullptr);
}

TEST_F(DibTest, SavedAndLoadedBitmapsAreIdentical) {
    for (int bits : {8, 1}) {
        const CDib original = MakeDib(7, 5, bits, 11);
        const std::string path = Path(bits == 8 ? "a8.bmp" : "a1.bmp");
        {
            plat::File out;
            // The inner block ends the writer's life before the same path is opened for reading.
            ASSERT_TRUE(out.open(path, plat::File::Mode::Write));
            ASSERT_TRUE(original.WriteToFile(out));
        }
        CDib read;
        plat::File in;
        ASSERT_TRUE(in.open(path, plat::File::Mode::Read));
        ASSERT_TRUE(read.ReadFromFile(in)) << read.LastError();
        ExpectSame(original, read);

        CDib mapped;
        ASSERT_TRUE(mapped.MapBitmapFile(path, true));
        ExpectSame(original, mapped);
        // The file cut short (or gone) afterwards leaves the loaded pixels as they were.
        std::filesystem::resize_file(path, CDib::kFileHeaderSize);
        ExpectSame(original, mapped);

        // A copy is saved because original is const; comparing it afterwards shows that saving
        // leaves the pixels and header as they were.
        CDib saved(original);
        ASSERT_TRUE(saved.SaveToMappedFile(Path("b.bmp")));
        ExpectSame(original, saved);
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(plat::ReadWholeFile(Path("b.bmp"), bytes));
        EXPECT_EQ(bytes, original.FileBytes());

        // The same bytes without their file header, as a pack keeps them.
        const std::vector<std::uint8_t> blob(bytes.begin() + CDib::kFileHeaderSize, bytes.end());
        CDib packed;
        ASSERT_TRUE(packed.UsePackBlob(blob.data(), blob.size()));
        ExpectSame(original, packed);
        const std::optional<pixel::Palette> palette = packed.GetPalette();
        ASSERT_TRUE(palette.has_value());
        ASSERT_EQ(palette->size(), packed.ColorCount());
        for (int i = 0; i < packed.ColorCount(); ++i) {
            const RgbQuad c = packed.ColorTable()[static_cast<std::size_t>(i)];
            // The colour table is blue first and pixel::Rgb red first, so the fields are matched
            // by name, not by position.
            EXPECT_EQ((*palette)[i], (pixel::Rgb{c.red, c.green, c.blue})) << "entry " << i;
        }
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DibTest, TruncatedBitmapsAreRefused) {
    const CDib original = MakeDib(5, 3, 8, 3);
    const std::vector<std::uint8_t> bytes = original.FileBytes();
    // The first 80 lengths are tried one by one, which covers both headers, 54 bytes, and the
    // start of the colour table. Beyond that, steps of 97 sample the rest to keep the test short.
    for (std::size_t cut = 0; cut < bytes.size(); cut += (cut < 80 ? 1 : 97)) {
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        ASSERT_TRUE(WriteBytes(Path("cut.bmp"), part));
        CDib dib;
        plat::File in;
        ASSERT_TRUE(in.open(Path("cut.bmp"), plat::File::Mode::Read));
        EXPECT_FALSE(dib.ReadFromFile(in)) << cut;
        EXPECT_TRUE(dib.IsEmpty());
        EXPECT_FALSE(dib.MapBitmapFile(Path("cut.bmp"), true)) << cut;
        // A shorter part has no complete file header to strip, and part.begin() + kFileHeaderSize
        // would pass its end.
        if (cut >= CDib::kFileHeaderSize) {
            const std::vector<std::uint8_t> blob(part.begin() + CDib::kFileHeaderSize, part.end());
            EXPECT_FALSE(dib.UsePackBlob(blob.data(), blob.size())) << cut;
        }
    }
    EXPECT_FALSE(boxes.shown().empty());
}

TEST_F(DibTest, LyingHeadersAreRefused) {
    const CDib original = MakeDib(5, 3, 8, 5);
    const std::vector<std::uint8_t> good = original.FileBytes();
    // Offsets written as info + n count from the start of the info header; plain ones such as 10
    // lie in the file header before it.
    const std::size_t info = CDib::kFileHeaderSize;
    struct Case {
        const char* what;
        // Changes a copy of the good file in place, one field at a time, so a refusal can be put
        // down to that field.
        std::function<void(std::vector<std::uint8_t>&)> lie;
    };
    // The values sit at the edges of the checks. The good rows take 8 * 3 = 24 bytes, so an image
    // size of 8 is too small and a height of 300 asks for 2400. 0xFFFFFFFB is -5 as a signed
    // width, and 0x80000000 is the height whose negation does not fit in 32 bits. An offset of 54
    // + 16 lands after four colours.
    const Case cases[] = {
        {"not BM", [](auto& b) { b[0] = 'X'; }},
        {"pixel offset past the end", [&](auto& b) { Put32(b, 10, static_cast<std::uint32_t>(b.size() + 1)); }},
        {"pixel offset inside the header", [](auto& b) { Put32(b, 10, 20); }},
        {"pixel offset inside the colour table", [](auto& b) { Put32(b, 10, 54 + 16); }},
        {"header size huge", [&](auto& b) { Put32(b, info, 0x7FFFFFF0u); }},
        {"header size small", [&](auto& b) { Put32(b, info, 12); }},
        {"width huge", [&](auto& b) { Put32(b, info + 4, 0x40000000u); }},
        {"width negative", [&](auto& b) { Put32(b, info + 4, 0xFFFFFFFBu); }},
        {"height larger than the data", [&](auto& b) { Put32(b, info + 8, 300); }},
        {"height zero", [&](auto& b) { Put32(b, info + 8, 0); }},
        {"height most negative", [&](auto& b) { Put32(b, info + 8, 0x80000000u); }},
        {"two planes", [&](auto& b) { b[info + 12] = 2; }},
        {"24 bits", [&](auto& b) { b[info + 14] = 24; }},
        {"compressed", [&](auto& b) { b[info + 16] = 1; }},
        {"image size below the rows", [&](auto& b) { Put32(b, info + 20, 8); }},
        {"image size past the end", [&](auto& b) { Put32(b, info + 20, 100000); }},
        {"colour count above 256", [&](auto& b) { Put32(b, info + 32, 300); }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.lie(bytes);
        ASSERT_TRUE(WriteBytes(Path("lie.bmp"), bytes));
        // Without this, a box left by the previous case would satisfy the check of LastBox.
        boxes.clear();
        CDib dib;
        plat::File in;
        ASSERT_TRUE(in.open(Path("lie.bmp"), plat::File::Mode::Read));
        EXPECT_FALSE(dib.ReadFromFile(in)) << c.what;
        EXPECT_TRUE(dib.IsEmpty()) << c.what;
        EXPECT_EQ(LastBox(), "Invalid bitmap file") << c.what;
        EXPECT_FALSE(dib.MapBitmapFile(Path("lie.bmp"), true)) << c.what;
        EXPECT_EQ(LastBox(), "Invalid bitmap file") << c.what;
        // A blob has no file header, so a wrong signature or pixel offset cannot be seen in it and
        // such cases are left out. Comparing the low offset byte is enough: the altered offsets
        // 1103, 20 and 70 all differ there from 1078.
        if (bytes[0] == 'B' && bytes[10] == good[10]) {
            const std::vector<std::uint8_t> blob(bytes.begin() + CDib::kFileHeaderSize, bytes.end());
            EXPECT_FALSE(dib.UsePackBlob(blob.data(), blob.size())) << c.what;
        }
    }
    CDib dib;
    EXPECT_FALSE(dib.MapBitmapFile(Path("missing.bmp"), true));
    // A file that cannot be found gets a different message from one with bad contents.
    EXPECT_EQ(LastBox(), "Empty bitmap file");
}

TEST_F(DibTest, DrawingTakesSourceRowsFromTheBottom) {
    // A 3 x 4 bottom-up picture whose image row y holds 10 y + x.
    CDib dib(3, 4, 8);
    dib.MakeDibSection();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x) *dib.PixelAddress(x, y) = static_cast<std::uint8_t>(10 * y + x);
    pixel::SurfaceBuffer canvas(6, 6, 8, true);
    const pixel::DrawContext dc(canvas.surface());

    ASSERT_TRUE(dib.Draw(dc, {1, 1}));
    EXPECT_EQ(canvas.surface().pixel(1, 1), 0);
    // Drawn at (1, 1), canvas pixel (3, 4) is picture pixel (2, 3), which holds 10 * 3 + 2 = 32.
    EXPECT_EQ(canvas.surface().pixel(3, 4), 32);

    // Source y 0 with height 2 is the bottom two rows (image rows 2 and 3), upright.
    pixel::SurfaceBuffer part(3, 2, 8, true);
    ASSERT_TRUE(dib.DrawPart(0, 0, pixel::DrawContext(part.surface()), 0, 0, 3, 2));
    EXPECT_EQ(part.surface().pixel(0, 0), 20);
    EXPECT_EQ(part.surface().pixel(2, 1), 32);

    pixel::SurfaceBuffer big(6, 8, 8, true);
    ASSERT_TRUE(dib.DrawStretched(pixel::DrawContext(big.surface()), 0, 0, 6, 8));
    EXPECT_EQ(big.surface().pixel(5, 7), 32);
    // At twice the size, pixel (2, 3) comes from picture pixel (1, 1), which holds 11.
    EXPECT_EQ(big.surface().pixel(2, 3), 11);

    // Transparent: key pixels leave the destination as it was.
    *dib.PixelAddress(1, 1) = 16;
    pixel::SurfaceBuffer under(3, 4, 8, true);
    pixel::DrawContext(under.surface()).fillRect(pixel::Rect{0, 0, 3, 4}, 99);
    ASSERT_TRUE(dib.DrawTransparentIndex(pixel::DrawContext(under.surface()), 16, 0, 0, 3, 4, 0, 0, 3, 4));
    EXPECT_EQ(under.surface().pixel(1, 1), 99);
    EXPECT_EQ(under.surface().pixel(0, 1), 10);
    EXPECT_FALSE(CDib().Draw(dc, {0, 0}));
}

TEST_F(DibTest, BlitToClipsAndHonoursTheKey) {
    CDib src(4, 2, 8), dst(5, 3, 8);
    src.MakeDibSection();
    dst.MakeDibSection();
    std::memset(dst.Bits(), 7, dst.ImageSize());
    // Both source rows are alike, so the results do not depend on which row is counted as the
    // first; the 16 in column 1 serves as the key.
    const std::uint8_t row[] = {1, 16, 3, 4};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) *src.PixelAddress(x, y) = row[x];
    // The arguments after the target are source corner, width, height, target corner and key.
    // Pixels equal to the key are skipped, so the 7 in column 1 stays.
    src.BlitTo(&dst, 0, 0, 4, 1, 0, 0, 16);
    EXPECT_EQ(*dst.PixelAddress(1, 0), 7);
    EXPECT_EQ(*dst.PixelAddress(2, 0), 3);
    // A key of -1 matches no pixel value, so the 16 is copied as well.
    src.BlitTo(&dst, 0, 0, 4, 1, 0, 0, -1);
    EXPECT_EQ(*dst.PixelAddress(1, 0), 16);
    // Hanging over the right and bottom edges: only what fits is written.
    src.BlitTo(&dst, 0, 0, 4, 2, 3, 2, -1);
    EXPECT_EQ(*dst.PixelAddress(3, 2), 1);
    EXPECT_EQ(*dst.PixelAddress(4, 2), 16);
    // Three columns and one row hang off the top left, so source pixel (3, 1), value 4, lands on
    // (0, 0).
    src.BlitTo(&dst, 0, 0, 4, 2, -3, -1, -1);
    EXPECT_EQ(*dst.PixelAddress(0, 0), 4);
}

TEST_F(DibTest, FlipEdgesAndOutline) {
    CDib three(2, 3, 8);
    three.MakeDibSection();
    // A width of 2 pads to four bytes, so r * 4 is the start of memory row r.
    for (int r = 0; r < 3; ++r) three.Bits()[r * 4] = static_cast<std::uint8_t>(r + 1);
    three.FlipVertical();
    EXPECT_EQ(three.Bits()[0], 3);
    // With an odd number of rows the middle one has no partner and stays in place.
    EXPECT_EQ(three.Bits()[4], 2);
    EXPECT_EQ(three.Bits()[8], 1);

    // A borrowed blob is copied before it is changed.
    const std::vector<std::uint8_t> file = three.FileBytes();
    // Declared before borrowed, so the bytes outlive the bitmap that may still point into them.
    const std::vector<std::uint8_t> blob(file.begin() + CDib::kFileHeaderSize, file.end());
    const std::vector<std::uint8_t> before = blob;
    CDib borrowed;
    ASSERT_TRUE(borrowed.UsePackBlob(blob.data(), blob.size()));
    borrowed.FlipVertical();
    EXPECT_EQ(blob, before);
    EXPECT_EQ(borrowed.Bits()[0], 1);

    // Edge mask of a single set pixel: its four neighbours.
    ++gTopDownDibDepth;
    CDib mask(5, 5, 1);
    --gTopDownDibDepth;
    mask.MakeDibSection();
    mask.Surface().setPixel(2, 2, 1);
    // In the corner only two of the four neighbours exist; (3, 0) and (4, 1) are marked and
    // nothing wraps to another row. The set pixels themselves end up clear.
    mask.Surface().setPixel(4, 0, 1);
    ASSERT_TRUE(mask.MarkMaskEdges());
    EXPECT_EQ(pixeltest::Picture(mask.Surface()),
              pixeltest::Rows({"...#.", "..#.#", ".#.#.", "..#..", "....."}));
    // Only 1-bit masks are taken; this bitmap has 8 bits.
    EXPECT_FALSE(three.MarkMaskEdges());

    // Outline of a filled square on a background that is the first pixel in memory.
    CDib shape(6, 6, 8);
    shape.MakeDibSection();
    std::memset(shape.Bits(), 5, shape.ImageSize());
    for (int y = 1; y <= 4; ++y)
        for (int x = 2; x <= 3; ++x) *shape.PixelAddress(x, y) = 9;
    // Memory rows 2 and 4 of the scanned 0, 2, 4 hold the square: image rows 3 and 1.
    const std::vector<pixel::Point> want = {{2, 3}, {2, 1}, {3, 1}, {3, 3}, {2, 3}};
    // The left ends are listed in memory order, then the right ends back, and the first point
    // closes the polygon. A key of -1 means the first pixel in memory, 5 here, which is why naming
    // 5 gives the same points.
    EXPECT_EQ(shape.GetOutlinePolygon(-1), want);
    EXPECT_EQ(shape.GetOutlinePolygon(5), want);
    EXPECT_TRUE(shape.GetOutlinePolygon(9).size() > want.size()) << "the background is the shape";

    CDib bits(16, 9, 1);
    bits.MakeDibSection();
    bits.Bits()[0] = 0x20;      // memory row 0: x 2
    bits.Bits()[1] = 0x06;      // and x 13, 14
    bits.Bits()[8 * 4] = 0x01;  // memory row 8: x 7
    // Memory row 0 is image row 8 and memory row 8 is image row 0. In a 1-bit bitmap the right end
    // is one past the last set pixel, 14 + 1 = 15 and 7 + 1 = 8, while the 8-bit outline above
    // ends on the pixel itself.
    const std::vector<pixel::Point> oneBit = {{2, 8}, {7, 0}, {8, 0}, {15, 8}, {2, 8}};
    EXPECT_EQ(bits.GetOutlinePolygon(-1), oneBit);
    // The bitmap has no pixels yet, so there is nothing to scan.
    EXPECT_TRUE(CDib(4, 4, 8).GetOutlinePolygon(-1).empty());
}

TEST_F(DibTest, MapToPaletteKeepsTheKey) {
    CDib dib(3, 1, 8);
    dib.MakeDibSection();
    dib.SetColor(1, RgbQuad{0, 0, 250, 0});   // near red
    dib.SetColor(16, RgbQuad{0, 0, 250, 0});  // the key, same colour
    dib.SetColor(2, RgbQuad{250, 250, 250, 0});
    dib.Bits()[0] = 1;
    dib.Bits()[1] = 16;
    dib.Bits()[2] = 2;
    // All other entries are black, so that only the ones set below can be nearest to the red and
    // the near white.
    std::vector<PaletteEntry> entries(256, PaletteEntry{0, 0, 0, 0});
    entries[40] = {255, 0, 0, 0};
    entries[16] = {255, 0, 0, 0};
    entries[0] = {255, 255, 255, 0};
    CDibPalette game;
    ASSERT_TRUE(game.SetEntries(entries));
    ASSERT_TRUE(dib.MapToPalette(game));
    EXPECT_EQ(dib.Bits()[0], 40) << "the nearest entry that is not the key";
    // A key pixel keeps its value even though its colour matches entry 40 too; mapping it would
    // make a transparent pixel visible.
    EXPECT_EQ(dib.Bits()[1], 16);
    EXPECT_EQ(dib.Bits()[2], 0);
    EXPECT_EQ(dib.Header().clrUsed, 256u);
    // The bitmap takes over the palette's colours, stored blue first, so the new pixel values mean
    // the right colours.
    EXPECT_EQ(dib.ColorTable()[40], (RgbQuad{0, 0, 255, 0}));
}

} // namespace dib_test
