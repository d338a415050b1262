/*
 * Checks that a CDibPalette survives a trip through a RIFF palette file, refuses damaged files
 * without losing the entries it holds, takes its colours from a bitmap and paints them as
 * swatches. The fixture keeps one temporary path that Saved and Load both overwrite, so within a
 * test the file holds whatever was written last. Message boxes go to a recorder, which lets the
 * tests check the text of a failure.
 */
#include "gfx/Dib.h"
#include "gfx/DibPalette.h"
#include "port/plat/File.h"
#include "port/plat/MessageBox.h"

#include "../port/pixel/PixelTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace dib_palette_test {

namespace {

// The channels follow from the index, so a swapped or shifted entry shows: entry 1 is red 1, green
// 3, blue 254 with flags 4. Green wraps at a byte, so entry 100 has 300 - 256 = 44.
std::vector<PaletteEntry> SomeEntries(int count) {
    std::vector<PaletteEntry> e;
    for (int i = 0; i < count; ++i)
        e.push_back(PaletteEntry{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3),
                                 static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i & 1 ? 4 : 0)});
    return e;
}

class DibPaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetMessageBoxService(&boxes);
        // The process id and the test name keep test processes running side by side from sharing a
        // file.
        path = (std::filesystem::temp_directory_path() /
                ("kv-pal-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pal"))
                   .string();
    }
    void TearDown() override {
        // The recorder is a member and dies with the fixture, so the service must drop its pointer
        // first.
        plat::SetMessageBoxService(nullptr);
        plat::RemoveFile(path);
    }
    // Leaves the file in place at path, where RiffPaletteRoundTrips reads it again through
    // LoadFromFile.
    std::vector<std::uint8_t> Saved(const CDibPalette& p) {
        plat::File out;
        EXPECT_TRUE(out.open(path, plat::File::Mode::Write));
        EXPECT_TRUE(p.SaveToOpenFile(out));
        out.close();
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(plat::ReadWholeFile(path, bytes));
        return bytes;
    }
    bool Load(CDibPalette& p, const std::vector<std::uint8_t>& bytes) {
        EXPECT_TRUE(plat::WriteFileAtomically(path, bytes.data(), bytes.size()));
        plat::File in;
        EXPECT_TRUE(in.open(path, plat::File::Mode::Read));
        return p.LoadFromOpenFile(in);
    }

    plat::RecordingMessageBoxes boxes;
    std::string path;
};

} // namespace

TEST_F(DibPaletteTest, RiffPaletteRoundTrips) {
    for (int count : {256, 2}) {
        CDibPalette original;
        ASSERT_TRUE(original.SetEntries(SomeEntries(count)));
        const std::vector<std::uint8_t> bytes = Saved(original);
        // Form header 12 bytes, chunk header 8, version 2 and entry count 2 make 24; with 256
        // entries the file has 1048 bytes.
        ASSERT_EQ(bytes.size(), 24u + 4u * count);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "PAL data");
        CDibPalette read;
        ASSERT_TRUE(read.LoadFromFile(path));
        EXPECT_EQ(read.Entries(), original.Entries());
        EXPECT_EQ(read.Colors()[1], (pixel::Rgb{1, 3, 254}));
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DibPaletteTest, BadPaletteFilesAreRefusedAndChangeNothing) {
    CDibPalette good;
    ASSERT_TRUE(good.SetEntries(SomeEntries(4)));
    const std::vector<std::uint8_t> bytes = Saved(good);
    CDibPalette kept;
    ASSERT_TRUE(kept.SetEntries(SomeEntries(3)));
    // Stops one byte short of the full length, because the uncut file is valid and would replace
    // the entries of kept.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(Load(kept, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut))))
            << cut;
    }
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    };
    const Case cases[] = {{"not RIFF", 0, 'X'},          {"not a palette form", 8, 'W'},
                          {"form size past the end", 6, 0x10}, {"chunk size past the form", 18, 0x10},
                          {"wrong version", 21, 0x02},    {"no entries", 22, 0},
                          {"more entries than the chunk", 22, 9}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bad = bytes;
        // The good file has four entries in 40 bytes. Setting byte 6 or 18 to 0x10 adds 0x100000
        // to a little-endian size, and a count of nine would need 36 bytes of entries where 16 are
        // present.
        bad[c.at] = c.value;
        EXPECT_FALSE(Load(kept, bad)) << c.what;
    }
    // Still the three entries set before the loop; a refused load that had stored part of the file
    // would show here.
    EXPECT_EQ(kept.GetEntryCount(), 3);

    // Another chunk before the data is skipped.
    std::vector<std::uint8_t> extra(bytes.begin(), bytes.begin() + 12);
    extra.insert(extra.end(), {'n', 'o', 't', 'e', 3, 0, 0, 0, 'a', 'b', 'c', 0});
    extra.insert(extra.end(), bytes.begin() + 12, bytes.end());
    // The added chunk has 8 header bytes, 3 data bytes and 1 pad byte for even length, so the form
    // grows by 12. The sum 32 + 12 fits the low byte of the size, so no carry is needed.
    extra[4] = static_cast<std::uint8_t>(extra[4] + 12);
    ASSERT_TRUE(Load(kept, extra));
    EXPECT_EQ(kept.Entries(), good.Entries());

    ASSERT_TRUE(plat::WriteFileAtomically(path, "junk", 4));
    EXPECT_FALSE(kept.LoadFromFile(path));
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().back().text, "Failed to load file");
    EXPECT_FALSE(kept.LoadFromFile(path + ".missing"));
    EXPECT_EQ(boxes.shown().back().text, "Failed to open file");
    EXPECT_FALSE(kept.LoadFromFile(""));
}

TEST_F(DibPaletteTest, FromColourTableAndSwatches) {
    CDib dib(2, 2, 8);
    dib.SetColor(7, RgbQuad{1, 2, 3, 9});
    CDibPalette p;
    ASSERT_TRUE(p.FromDibColorTable(dib));
    EXPECT_EQ(p.GetEntryCount(), 256);
    // A colour table entry is stored blue first and a palette entry red first, so 1, 2, 3 turns
    // round; the reserved 9 does not reach the flags.
    EXPECT_EQ(p.Entries()[7], (PaletteEntry{3, 2, 1, 0}));
    EXPECT_FALSE(p.FromDibColorTable(CDib()));
    EXPECT_EQ(p.GetEntryCount(), 256);

    pixel::SurfaceBuffer grid(32, 32, 8);
    p.DrawSwatches(pixel::DrawContext(grid.surface()), pixel::Rect{0, 0, 32, 32});
    EXPECT_EQ(grid.surface().pixel(0, 0), 0);
    EXPECT_EQ(grid.surface().pixel(31, 0), 15);
    // The 32 pixel square holds 16 by 16 cells of 2 pixels, so (2, 2) lies in column 1 of row 1:
    // 16 + 1 = 17.
    EXPECT_EQ(grid.surface().pixel(2, 2), 17);
    EXPECT_EQ(grid.surface().pixel(31, 31), 255);
}

} // namespace dib_palette_test
