/*
 * Runs small manifests through BuildPackFromManifest and checks the packs that come out, or the
 * message given when a source is refused. A test first writes its sources into a scratch folder;
 * Build then puts the manifest beside them, fills a PackWriter from it and opens the finished
 * bytes in a Pack for lookups. File names in a manifest are taken relative to the manifest's own
 * folder, so the sources must be there before Build is called. Further tests call ReadSourceFile
 * and ReadPaletteSource directly.
 */
#include "gfx/Pack.h"
#include "pack/PackBuilder.h"
#include "pack/SoundSource.h"

#include "PackTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace pack_builder_test {

using namespace gfx;
using namespace std::string_literals;

namespace {

// A palette source whose entry i is (i, 255 - i, i / 2): the colours MakeBitmap uses.
std::string PaletteSource() {
    // The header line is followed by one tab-separated row for each index; row 10 holds 10, 10,
    // 245, 5 and c10.
    std::string s = "index\tred\tgreen\tblue\tname\n";
    for (int i = 0; i < 256; ++i)
        s += std::to_string(i) + "\t" + std::to_string(i) + "\t" + std::to_string(255 - i) + "\t" +
             std::to_string(i / 2) + "\tc" + std::to_string(i) + "\n";
    return s;
}

// Puts the 14-byte file header of a .bmp in front of a blob, because the pack form starts at the
// info header.
std::vector<std::uint8_t> BmpFile(const std::vector<std::uint8_t>& blob) {
    std::vector<std::uint8_t> file(14 + blob.size(), 0);
    file[0] = 'B';
    file[1] = 'M';
    byteorder::StoreLE32(file.data() + 2, static_cast<std::uint32_t>(14 + blob.size()));
    // Offset of the pixels, 1078: file header, info header and 256 colours of four bytes. It holds
    // only for blobs with a full colour table, as MakeBitmap makes them.
    byteorder::StoreLE32(file.data() + 10, 14 + 40 + 1024);
    std::copy(blob.begin(), blob.end(), file.begin() + 14);
    return file;
}

// A sound in the pack's form of that many silent samples.
std::vector<std::uint8_t> WaveFile(std::size_t samples) { return PackWaveFile(std::vector<std::int16_t>(samples)); }

class PackBuilderTest : public ::testing::Test {
protected:
    packtest::Scratch dir;

    // False means the builder refused the manifest and filled in the error. Built bytes that do
    // not open are recorded as a test failure, yet the result is still true.
    bool Build(const std::string& manifest, Pack& pack, std::string& error) {
        PackWriter writer;
        if (!BuildPackFromManifest(dir.write("pack.txt", manifest), writer, error)) return false;
        EXPECT_TRUE(pack.openBytes(writer.finish(), "built")) << pack.error();
        return true;
    }
};

} // namespace

TEST_F(PackBuilderTest, ManifestRoundTripsThroughBuilderAndReader) {
    dir.write("palette.tsv", PaletteSource());
    dir.write("950.bmp", BmpFile(packtest::MakeBitmap(6, 4, 3)));
    dir.write("strings.txt", "# comment\n"
                             "7734\tEnglish\n"
                             "\n"
                             "4503\tTwo lines:\\nsecond \\\\ one\n"
                             "1000501\tK\xC3\xB6nigsberg \xE2\x80\x94 north\n"
                             "12 spaces also separate\n");
    dir.write("click.wav", WaveFile(50));
    dir.write("news.tab", "table bytes");
    // A 2 by 2 cursor: header, then one byte for each pixel. All bytes start as 16, and the stores
    // below set width, height and a hot spot at (0, 0), which has to lie inside the picture.
    std::vector<std::uint8_t> cursor(kCursorHeaderSize + 4, 16);
    byteorder::StoreLE16(cursor.data(), 2);
    byteorder::StoreLE16(cursor.data() + 2, 2);
    byteorder::StoreLE16(cursor.data() + 4, 0);
    byteorder::StoreLE16(cursor.data() + 6, 0);
    dir.write("arrow.kcur", cursor);

    Pack pack;
    std::string error;
    ASSERT_TRUE(Build("game-palette palette.tsv\n"
                      "bitmap 950 950.bmp\n"
                      "bitmap 951.BMP 950.bmp\n"
                      "strings strings.txt\n"
                      "wave 7000 click.wav\n"
                      "table news.tab news.tab\n"
                      "palette GAME palette.tsv\n"
                      "cursor 1000 arrow.kcur\n",
                      pack, error))
        << error;

    const auto bmp = pack.find(PackType::Bitmap, 950);
    ASSERT_EQ(bmp.size(), packtest::MakeBitmap(6, 4, 3).size());
    // The blob must equal what MakeBitmap gave, so the builder has taken the file header off
    // again.
    EXPECT_TRUE(std::equal(bmp.begin(), bmp.end(), packtest::MakeBitmap(6, 4, 3).begin()));
    // The manifest spells this key 951.BMP; it is kept as a name, not as number 951, and names
    // compare without case.
    EXPECT_NE(pack.find(PackType::Bitmap, "951.bmp").data(), nullptr);
    auto text = [&](std::uint32_t id) {
        const auto s = pack.find(PackType::String, id);
        return std::string(reinterpret_cast<const char*>(s.data()), s.size());
    };
    EXPECT_EQ(text(7734), "English");
    EXPECT_EQ(text(4503), "Two lines:\nsecond \\ one");
    // The two bytes of the o with umlaut become F6, and the three bytes of the dash become 97.
    EXPECT_EQ(text(1000501), "K\xF6nigsberg \x97 north") << "UTF-8 becomes Windows Latin-1";
    EXPECT_EQ(text(12), "spaces also separate");
    // 44 bytes of header and 50 samples of two bytes each.
    EXPECT_EQ(pack.find(PackType::Wave, 7000).size(), 144u);
    EXPECT_EQ(pack.find(PackType::Table, "news.tab").size(), 11u);
    const auto pal = pack.find(PackType::Palette, "game");
    ASSERT_EQ(pal.size(), 4u + 1024u);
    // Entries of four bytes follow a 4-byte header, with green second in each: 255 - 200 = 55.
    EXPECT_EQ(pal[4 + 200 * 4 + 1], 55) << "green of entry 200";
    EXPECT_EQ(pack.find(PackType::Cursor, 1000).size(), kCursorHeaderSize + 4);
}

TEST_F(PackBuilderTest, BadSourcesAreRefusedWithTheirPlace) {
    dir.write("palette.tsv", PaletteSource());
    std::vector<std::uint8_t> offPalette = packtest::MakeBitmap(2, 2, 5);
    // Blue of colour 5 is 5 / 2 = 2, and flipping its lowest bit makes 3, hence the (5, 250, 3) in
    // the expected message.
    offPalette[40 + 5 * 4] ^= 1; // blue of colour 5
    dir.write("off.bmp", BmpFile(offPalette));
    std::vector<std::uint8_t> shortBmp = BmpFile(packtest::MakeBitmap(8, 8, 0));
    // An 8 by 8 picture has 64 pixel bytes, so 54 are left while the header still promises 8 rows.
    shortBmp.resize(shortBmp.size() - 10);
    dir.write("short.bmp", shortBmp);
    // One sample more than 110250, which is five seconds at 22050 samples a second.
    dir.write("long.wav", WaveFile(110251));
    dir.write("dup.txt", "5\tone\n5\ttwo\n");
    // CE B1 is the Greek letter alpha, U+03B1, which Windows Latin-1 has no byte for.
    dir.write("greek.txt", "5\t\xCE\xB1\n");
    dir.write("escape.txt", "5\tbad \\q\n");
    dir.write("noid.txt", "x5\ttext\n");
    dir.write("news.tab", "table bytes");
    std::filesystem::create_directory(dir.file("folder"));

    struct Case {
        // A std::string and not a char pointer, so that the manifests with a NUL inside keep their
        // full length; their literals need the s suffix for the same reason.
        std::string manifest;
        std::string expect;
    };
    const Case cases[] = {
        {"game-palette palette.tsv\nbitmap 1 off.bmp\n", "pack.txt:2: " + dir.file("off.bmp") +
                                                           ": pixel (0, 0) has colour #05FA03 (5, 250, 3), which is "
                                                           "not in the game palette"},
        {"bitmap 1 short.bmp\n", "shorter than its pixel rows"},
        {"bitmap 1 missing.bmp\n", "cannot be read"},
        {"wave 1 long.wav\n", "five seconds"},
        {"strings dup.txt\n", "dup.txt:2: string 5 is given twice"},
        {"strings greek.txt\n", "U+03B1"},
        {"strings escape.txt\n", "escape"},
        {"strings noid.txt\n", "noid.txt:1: expected a string id"},
        {"sprite 1 a.bmp\n", "pack.txt:1: unknown line kind 'sprite'"},
        {"table news.tab\n", "takes a key and a file name"},
        {"table a palette.tsv\ntable A palette.tsv\n", "pack.txt:2: table A is already in the pack"},
        // A folder where a file belongs: once an uncaught exception from the stream
        // library, or (for strings) no entries and no complaint.
        {"table a folder\n", "pack.txt:1: " + dir.file("folder") + ": is a folder, not a file"},
        {"# strings\nstrings folder\n", "pack.txt:2: " + dir.file("folder") + ": is a folder, not a file"},
        {"game-palette folder\n", "pack.txt:1: " + dir.file("folder") + ": is a folder, not a file"},
        {"palette GAME folder\n", "pack.txt:1: " + dir.file("folder") + ": is a folder, not a file"},
        // A NUL byte cuts a name short where the system sees it: the line is refused.
        {"table a\0b news.tab\n"s, "pack.txt:1: the line holds a NUL byte"},
        {"table a folder\0x\n"s, "pack.txt:1: the line holds a NUL byte"},
        {"table a news.tab\x01\n", "pack.txt:1: the line holds a control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manifest);
        Pack pack;
        std::string error;
        EXPECT_FALSE(Build(c.manifest, pack, error));
        // The expected text may stand anywhere in the message, so a case can give the whole place
        // or just the telling words.
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
}

TEST(SourceFileTest, WhatIsNotARegularFileIsRefusedByName) {
    packtest::Scratch dir;
    std::filesystem::create_directory(dir.file("folder"));
    struct Case {
        std::string path;
        std::string expect;
    } const cases[] = {
        {dir.file("folder"), dir.file("folder") + ": is a folder, not a file"},
        {dir.file("none"), dir.file("none") + ": cannot be read"},
        {"/dev/null", "/dev/null: is not a regular file"},
        {dir.file("a") + "\0b"s, dir.file("a") + "\\0b: the name holds a NUL byte"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(ReadSourceFile(c.path, bytes, error));
        // Only the start is compared, which leaves room for further detail after the expected
        // words.
        EXPECT_EQ(error.substr(0, c.expect.size()), c.expect);
    }
    PackWriter writer;
    std::string error;
    // The manifest goes through the same check as its sources, but its message carries no line
    // number.
    EXPECT_FALSE(BuildPackFromManifest(dir.file("folder"), writer, error)) << "a folder given as the manifest";
    EXPECT_EQ(error, dir.file("folder") + ": is a folder, not a file");
}

TEST(PaletteSourceTest, EveryIndexMustBeGivenOnce) {
    packtest::Scratch dir;
    PaletteTable table;
    std::string error;
    std::string source = PaletteSource();
    EXPECT_TRUE(ReadPaletteSource(dir.write("ok.tsv", source), table, error)) << error;
    EXPECT_EQ(table[10].g, 245);
    EXPECT_EQ(table[10].name, "c10");

    // The newline and tab around 255 tie the match to the index column, as row 0 also holds 255,
    // as its green. Adding 1 keeps the newline that ends row 254.
    const std::string missing = source.substr(0, source.find("\n255\t") + 1);
    EXPECT_FALSE(ReadPaletteSource(dir.write("missing.tsv", missing), table, error));
    EXPECT_NE(error.find("index 255 is missing"), std::string::npos) << error;
    EXPECT_FALSE(ReadPaletteSource(dir.write("twice.tsv", source + "3\t1\t2\t3\tagain\n"), table, error));
    EXPECT_NE(error.find("index 3 is given twice"), std::string::npos) << error;
    // The source already gives all 256 indexes, so the row for 256, one past the last, is the only
    // fault.
    EXPECT_FALSE(ReadPaletteSource(dir.write("range.tsv", source + "256\t1\t2\t3\n"), table, error));
}

} // namespace pack_builder_test
