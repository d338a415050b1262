// The pictures the build ships: each at the size its list gives, keyed where its kind is,
// and marked a placeholder exactly when it is the numbered stand-in; and the art kit's
// promises that every family of art relies on.

#include "ContactSheet.h"
#include "Gen.h"
#include "art/Kit.h"
#include "art/Registry.h"
#include "gfx/Pack.h"
#include "gfx/PackFormat.h"
#include "pack/PictureSource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>
#include "support/paths/TestPaths.h"

namespace picture_art_test {

using gfx::PackType;
using namespace kvtools;

namespace {

std::string Asset(const std::string& name) { return std::string(KV_SOURCE_DIR) + "/assets/" + name; }

// A failed read is recorded as a test failure but does not stop the caller, because ASSERT macros
// cannot be used in a function that returns a value; the tests then go on with whatever the table
// holds.
gfx::PaletteTable GamePalette() {
    gfx::PaletteTable palette;
    std::string error;
    EXPECT_TRUE(gfx::ReadPaletteSource(Asset("palette.tsv"), palette, error)) << error;
    return palette;
}

struct Listed {
    std::string pack, list;
};
// GoogleTest finds this overload by argument type and uses it to show the parameter by its pack's
// name instead of as raw bytes.
void PrintTo(const Listed& l, std::ostream* os) { *os << l.pack; }
const Listed kPacks[] = {{"pictures.kpk", "pictures.tsv"}, {"kalvenor.kpk", "program-pictures.tsv"}};

// The text view points straight into the pack's own bytes, so the pack must stay open while the
// list is parsed; the returned set holds plain numbers and does not depend on it.
std::set<int> Placeholders(const gfx::Pack& pack) {
    const auto table = pack.find(PackType::Table, "placeholders");
    EXPECT_NE(table.data(), nullptr) << "the pack lists its placeholders";
    return ParsePlaceholderList(std::string_view(reinterpret_cast<const char*>(table.data()), table.size()));
}

// The blob the build would make of the numbered placeholder of a row; empty when the kind
// has no placeholder of its own.
std::vector<std::uint8_t> PlaceholderBlob(const gfx::PaletteTable& palette, const TsvRow& row) {
    // Declared outside the try so that it outlives it; the 1 x 1 size is replaced when the drawn
    // placeholder is assigned.
    Canvas c(1, 1, 0);
    try {
        c = DrawPlaceholder(palette, std::stoi(row[0]), std::stoi(row[1]), std::stoi(row[2]), row[3], row[4]);
    } catch (const GenError&) {
        // An empty blob tells the caller that this row can have no numbered frame. A malformed
        // number in the row throws a different exception, which is not caught here and fails the
        // test.
        return {};
    }
    std::vector<std::uint8_t> blob;
    std::string why;
    // The caller compares byte for byte, so the frame has to pass through the same bitmap depth as
    // the shipped picture: one bit a pixel for mask1, eight for the rest.
    EXPECT_TRUE(gfx::BitmapBlobFromPicture(row[3] == "mask1" ? Bmp1(c) : Bmp8(c, palette), &palette, blob, why)) << why;
    return blob;
}

// The kinds drawn on the transparent key, and those that cover their whole rectangle.
const std::set<std::string> kKeyedKinds = {"keyed", "strip", "nations", "commodity", "rail", "survey", "river", "spring"};
const std::set<std::string> kOpaqueKinds = {"opaque", "button", "pressed", "checked", "tile",   "edge",
                                            "fill",   "flags",  "splash",  "backdrop", "battlefield"};

// A kind may carry a detail after a colon: "tile:x" gives "tile". Without a colon, find returns
// npos and substr keeps the whole word.
std::string KindWord(const std::string& kind) { return kind.substr(0, kind.find(':')); }

class ShippedPicturesTest : public ::testing::TestWithParam<Listed> {};

} // namespace

// A stand-in must never pass for finished art, nor finished art be listed as a stand-in:
// the pack's list of placeholders is checked against what each picture is.
TEST_P(ShippedPicturesTest, MarkedPlaceholderExactlyWhenANumberedFrame) {
    const gfx::PaletteTable palette = GamePalette();
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/" + GetParam().pack)) << pack.error();
    const std::set<int> marked = Placeholders(pack);
    std::set<int> listed;
    for (const TsvRow& row : ReadTsv(Asset(GetParam().list), 5)) {
        SCOPED_TRACE(row.where);
        const int n = std::stoi(row[0]);
        listed.insert(n);
        const auto blob = pack.find(PackType::Bitmap, static_cast<std::uint32_t>(n));
        ASSERT_NE(blob.data(), nullptr);
        const std::vector<std::uint8_t> frame = PlaceholderBlob(palette, row);
        // The four-iterator form of equal also compares lengths, so a frame that is merely the
        // start of a longer blob does not match. An empty frame counts as no match, since its kind
        // has no placeholder.
        const bool isFrame = !frame.empty() && std::equal(blob.begin(), blob.end(), frame.begin(), frame.end());
        if (marked.count(n)) {
            EXPECT_TRUE(isFrame) << "picture " << n << " is marked a placeholder but has art";
        } else {
            EXPECT_FALSE(isFrame) << "picture " << n << " is a numbered frame but not marked a placeholder";
        }
#ifdef KV_REQUIRE_FINISHED_ART
        EXPECT_EQ(marked.count(n), 0u) << "picture " << n << " is still a placeholder";
#endif
    }
    // The loop above walks the list, so it cannot notice a marked number that has no row there;
    // this checks the opposite direction.
    for (const int n : marked) EXPECT_TRUE(listed.count(n)) << "placeholder " << n << " is not in the list";
}

TEST_P(ShippedPicturesTest, EachHasItsListedSizeAndItsKindsKey) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/" + GetParam().pack)) << pack.error();
    for (const TsvRow& row : ReadTsv(Asset(GetParam().list), 5)) {
        SCOPED_TRACE(row.where);
        const auto blob = pack.find(PackType::Bitmap, static_cast<std::uint32_t>(std::stoul(row[0])));
        // The header is read from raw bytes next, so the blob must be long enough to hold it; a
        // missing picture also stops here.
        ASSERT_GE(blob.size(), gfx::kBitmapInfoHeaderSize);
        const gfx::BitmapInfoHeader info = gfx::ReadBitmapInfoHeader(blob.data());
        // A negative height in a bitmap header means that the rows are stored top first; the
        // picture's size is the absolute value.
        const int height = info.height < 0 ? -info.height : info.height;
        ASSERT_EQ(info.width, std::stoi(row[1]));
        ASSERT_EQ(height, std::stoi(row[2]));
        const std::string kind = KindWord(row[3]);
        // The key is an 8-bit palette index, so the byte-by-byte count below has no meaning for
        // one-bit masks.
        if (kind == "mask1") {
            EXPECT_EQ(info.bitCount, 1);
            continue;
        }
        ASSERT_EQ(info.bitCount, 8);
        ASSERT_EQ(info.compression, 0u);
        // In an 8-bit bitmap a colour count of zero means the full 256 entries, which still take
        // up room before the pixels.
        const std::size_t colours = info.clrUsed ? info.clrUsed : 256;
        // Bitmap rows are padded to a multiple of four bytes: a width of 57 takes 60. Stepping by
        // the width would drift into the padding and miscount the key.
        const std::size_t stride = gfx::BitmapRowBytes(info.width, 8);
        const std::uint8_t* pixels = blob.data() + info.headerSize + colours * 4;
        // Header, colour table at four bytes an entry, and padded rows must all fit before any
        // pixel is read. With a 40-byte header and 256 colours the pixels start at 40 + 1024 =
        // 1064.
        ASSERT_LE(info.headerSize + colours * 4 + stride * static_cast<std::size_t>(height), blob.size());
        int keyed = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < info.width; ++x) keyed += pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] == art::kKeyIndex;
        if (kKeyedKinds.count(kind)) {
            EXPECT_GT(keyed, 0) << "a keyed picture shows no transparent key";
        } else if (kOpaqueKinds.count(kind)) {
            EXPECT_EQ(keyed, 0) << "an opaque picture has see-through holes";
        } else {
            // A kind used in a list must be in one of the two sets above, so a new kind fails here
            // until someone decides whether it is keyed.
            ADD_FAILURE() << "kind '" << row[3] << "' is neither keyed nor opaque here";
        }
    }
}

// Test names may not contain a dot, so the suffix is cut: "pictures.kpk" becomes "pictures". The
// shortened names must stay different from each other.
INSTANTIATE_TEST_SUITE_P(Packs, ShippedPicturesTest, ::testing::ValuesIn(kPacks),
                         [](const auto& info) { return info.param.pack.substr(0, info.param.pack.find('.')); });

TEST(ArtRegistry, FamiliesAreInOrderWithoutOverlapAndFoundAtTheirEdges) {
    const auto& families = art::Families();
    ASSERT_FALSE(families.empty());
    for (std::size_t i = 0; i < families.size(); ++i) {
        const art::ArtFamily& f = families[i];
        SCOPED_TRACE(f.name);
        EXPECT_LE(f.first, f.last);
        // Strictly greater gives both the order and the lack of overlap: after a family ending at
        // 408 the next may start at 409, but not at 408.
        if (i > 0) {
            EXPECT_GT(f.first, families[i - 1].last);
        }
        // These compare addresses, not contents, so the lookup must return a pointer to the
        // element in the registry's own list, not to a copy.
        EXPECT_EQ(art::FamilyFor(f.first), &f);
        EXPECT_EQ(art::FamilyFor(f.last), &f);
        // The number just before a family belongs to nobody only if the previous family does not
        // end right there; adjoining families skip this check, and the one after the last number
        // works the same way.
        if (i == 0 || families[i - 1].last < f.first - 1) {
            EXPECT_EQ(art::FamilyFor(f.first - 1), nullptr);
        }
        if (i + 1 == families.size() || families[i + 1].first > f.last + 1) {
            EXPECT_EQ(art::FamilyFor(f.last + 1), nullptr);
        }
    }
    EXPECT_STREQ(art::FamilyFor(950)->name, "Title");
}

TEST(ArtKit, PaletteMappingKeepsTheKeyForUncoveredPixelsOnly) {
    const gfx::PaletteTable palette = GamePalette();
    art::Image img(8, 1);
    // The red is copied from palette entry 7, so an exact match exists and the cases below can
    // expect index 7, or demand another index once 7 is reserved.
    const art::Rgb magenta{255, 0, 255}, red{double(palette[7].r), double(palette[7].g), double(palette[7].b)};
    img.paint(0, 0, magenta, 1.0, true); // the key's own colour, painted: must not become see-through
    img.paint(1, 0, red, 1.0, true);
    // Coverage of 0.4 and 0.6 lies on either side of one half: the first must become the key, the
    // second the full colour. Pixels 4 to 7 are never painted.
    img.paint(2, 0, red, 0.4, true);     // under half covered
    img.paint(3, 0, red, 0.6, true);
    struct Case {
        bool keyed;
        std::vector<std::uint8_t> reserved;
        int x, expected; // -1: anything but the key and the reserved ones
    } const cases[] = {
        {true, {}, 0, -1}, {true, {}, 1, 7}, {true, {}, 2, 16}, {true, {}, 3, 7},
        {true, {}, 7, 16}, {false, {}, 7, -1}, {false, {7}, 1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("pixel " + std::to_string(k.x) + (k.keyed ? " keyed" : "") + (k.reserved.empty() ? "" : " reserving 7"));
        Canvas out(8, 1, 0);
        art::MapToPalette(img, palette, out, {k.keyed, 34.0, k.reserved});
        const int got = out.get(k.x, 0);
        if (k.expected >= 0) {
            EXPECT_EQ(got, k.expected);
        } else {
            EXPECT_NE(got, art::kKeyIndex);
            for (const std::uint8_t r : k.reserved) EXPECT_NE(got, r);
        }
    }
}

TEST(ArtKit, OutlineRingsAShapeOnItsOutsideAndShapesAreDrawnWhereAsked) {
    art::Image img(24, 24);
    img.ellipse(12, 12, 6, 4, {200, 180, 40});
    // As a cubic curve these points have their middle at x = 5, y = (22 + 3 * 16 + 3 * 16 + 22) /
    // 8 = 17.5, which is why pixel 5,17 is tested. Pixel 5,21 lies between the ends and must stay
    // empty, as the curve is a stroke and not a filled shape.
    img.curve({2, 22}, {2, 16}, {8, 16}, {8, 22}, 1.5, {40, 200, 40});
    // Drawn last, because it rings what is already in the image. The ellipse's top edge is at 12 -
    // 4 = 8, so row 7 is the first one outside it.
    img.outline({10, 10, 10});
    EXPECT_GE(img.alpha(12, 12), 1.0);
    EXPECT_GT(img.at(12, 12).r, 150) << "the inside keeps its colour";
    EXPECT_TRUE(img.crisp(12, 7)) << "just above the ellipse: its outline";
    EXPECT_LT(img.at(12, 7).r, 20);
    EXPECT_EQ(img.alpha(12, 2), 0.0) << "away from every shape nothing is painted";
    EXPECT_GT(img.alpha(5, 17), 0.5) << "the curve's middle bulges up between its ends";
    EXPECT_EQ(img.alpha(5, 21), 0.0);
}

TEST(ArtKit, NoiseAndDiceRepeatForTheSameSeedAndDifferForAnother) {
    art::Rng a = art::Rng::Seeded(7), b = art::Rng::Seeded(7), c = art::Rng::Seeded(8);
    int differ = 0;
    for (int i = 0; i < 16; ++i) {
        const int x = a.below(1000);
        // Each generator is drawn from exactly once a round, so that all three stay in step and
        // the same positions of their sequences are compared.
        EXPECT_EQ(x, b.below(1000));
        differ += x != c.below(1000);
    }
    // Different seeds may still agree on a draw by chance, so more than half of the 16 must differ
    // rather than all of them.
    EXPECT_GT(differ, 8);
    for (double x : {0.0, 0.5, 3.25, 17.9}) {
        EXPECT_EQ(art::Fractal2(x, x * 2, 3), art::Fractal2(x, x * 2, 3));
        EXPECT_GE(art::Fractal2(x, x * 2, 3), 0.0);
        EXPECT_LE(art::Fractal2(x, x * 2, 3), 1.0);
    }
    EXPECT_NE(art::Noise2(0.5, 0.5, 1), art::Noise2(0.5, 0.5, 2));
}

TEST(ContactSheet, DecodesPicturesTopRowFirstWithTheKeySeeThroughAndRefusesBrokenOnes) {
    const gfx::PaletteTable palette = GamePalette();
    // 3 x 2: the top row white, key, black; the bottom row the game's red three times.
    const std::uint8_t indices[] = {0, 16, 255, 7, 7, 7};
    const std::vector<std::uint8_t> blob = gfx::BitmapBlob8(3, 2, indices, palette);
    int w = 0, h = 0;
    std::vector<int> px;
    ASSERT_TRUE(DecodePicture(blob, w, h, px));
    // The decoder gives colours as 0xRRGGBB and the key as -1, a value no colour can take, so
    // black (0) stays distinct from see-through.
    const int red = palette[7].r << 16 | palette[7].g << 8 | palette[7].b;
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(px, (std::vector<int>{0xFFFFFF, -1, 0, red, red, red}));

    struct Broken {
        const char* what;
        std::size_t keep; // bytes of the blob kept
        std::size_t at;   // a byte changed (at < keep), or none
        std::uint8_t value;
    } const broken[] = {
        {"no room for the header", 20, 99, 0},
        {"the last row cut short", blob.size() - 1, 99, 0},
        {"compressed", blob.size(), 16, 1},
        {"four bits a pixel", blob.size(), 14, 4},
        {"more colours than 8 bits hold", blob.size(), 33, 2}, // clrUsed 512
    };
    // Offsets count from the start of the 40-byte bitmap header: 14 is the bit depth, 16 the
    // compression, and 32 to 35 the colour count, low byte first. A 2 in byte 33 therefore means 2
    // * 256 = 512 colours.
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.what);
        std::vector<std::uint8_t> bad(blob.begin(), blob.begin() + static_cast<std::ptrdiff_t>(b.keep));
        if (b.at < bad.size()) bad[b.at] = b.value;
        // Filled beforehand so that the check for emptiness proves that a refused picture clears
        // old pixels, rather than passing on a list that was empty anyway.
        px = {1};
        EXPECT_FALSE(DecodePicture(bad, w, h, px));
        EXPECT_TRUE(px.empty());
    }
}

TEST(ContactSheet, PlaceholderListTakesNumbersOnlyFromTheirOwnLines) {
    struct Case {
        const char* text;
        std::set<int> numbers;
    } const cases[] = {
        {"# header\n400\n401\n", {400, 401}},
        {"7\r\n8", {7, 8}},                         // Windows line ends, no final line end
        {"12x\n 5\n-3\n\n", {}},                    // not a number of its own
        {"32767\n32768\n99999999999999999999\n", {32767}}, // beyond the picture numbers
        {"", {}},
    };
    // A line counts when it is digits and nothing else, up to 32767. Twenty digits exceed even 64
    // bits, so that case also shows that an oversized number is dropped without wrapping round or
    // throwing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParsePlaceholderList(c.text), c.numbers);
    }
}

} // namespace picture_art_test
