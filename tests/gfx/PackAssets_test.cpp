// The packs the build puts in the game folder hold what assets/ lists: every picture at its
// size in the game palette, every cursor and sound, and the strings the program needs first.

#include "gfx/Pack.h"
#include "gfx/ResourceMgr.h"
#include "pack/PackBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "support/paths/TestPaths.h"

namespace pack_assets_test {

using gfx::PackType;

namespace {

// Finds the running program through Linux's /proc, so the result does not depend on the working
// directory. The first parent_path drops the program's name, the second its folder.
std::string GameDir() {
    // The test program lives in <build>/tests; the packs in <build>/game.
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "game").string();
}

// KV_SOURCE_DIR has to be a string literal given at compile time. The lists come from the source
// tree but the packs from the build tree, so a pack not rebuilt after its list changed can fail
// here.
std::string Asset(const std::string& name) { return std::string(KV_SOURCE_DIR) + "/assets/" + name; }

// An unreadable file is recorded as a failure but still yields an empty list, so a caller's loop
// over it does nothing.
std::vector<std::vector<std::string>> Rows(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    // The first line is dropped whatever it holds. A '#' line placed above the column names would
    // therefore let those names through as a data row.
    for (bool header = true; std::getline(in, line); header = false)
        if (!header && !line.empty() && line[0] != '#') rows.push_back(gfx::SplitTabs(line));
    return rows;
}

class PackAssetsTest : public ::testing::Test {
protected:
    // ASSERT_TRUE leaves only this helper: after a failed open the calling test goes on with a
    // pack that finds nothing.
    void Open(gfx::Pack& pack, const std::string& name) {
        ASSERT_TRUE(pack.open(GameDir() + "/" + name)) << pack.error();
    }
    // A null pointer means the string is missing, while a present but empty string has a non-null
    // pointer and size 0. The length comes from the pack, not from a closing NUL.
    std::string Text(const gfx::Pack& pack, std::uint32_t id) {
        const auto s = pack.find(PackType::String, id);
        EXPECT_NE(s.data(), nullptr) << "string " << id;
        return std::string(reinterpret_cast<const char*>(s.data()), s.size());
    }
};

} // namespace

TEST_F(PackAssetsTest, LanguagePackNamesPacksThatOpen) {
    gfx::Pack language;
    Open(language, "english.klb");
    EXPECT_EQ(Text(language, 7734), "English");
    // These strings are file names inside the game folder. A missing one gives an empty name, so
    // the path is the folder itself, which open refuses.
    for (std::uint32_t id : {710u, 2112u, 663u, 128u}) {
        const std::string file = Text(language, id);
        SCOPED_TRACE(file);
        EXPECT_LE(file.size(), 32u);
        gfx::Pack named;
        EXPECT_TRUE(named.open(GameDir() + "/" + file)) << named.error();
    }
}

TEST_F(PackAssetsTest, EveryListedPictureIsThereAtItsSizeInTheGamePalette) {
    gfx::PaletteTable palette;
    std::string error;
    ASSERT_TRUE(gfx::ReadPaletteSource(Asset("palette.tsv"), palette, error)) << error;
    const gfx::PaletteColour key = palette[16];
    // Entry 16 is the transparent key. Another entry with the same red, green and blue could not
    // be told from it by colour.
    for (int i = 0; i < 256; ++i) {
        if (i == 16) continue;
        EXPECT_FALSE(palette[i].r == key.r && palette[i].g == key.g && palette[i].b == key.b)
            << "colour " << i << " equals the transparent key";
    }

    gfx::Pack pictures;
    Open(pictures, "pictures.kpk");
    const auto rows = Rows(Asset("pictures.tsv"));
    // Keeps the loop below from passing on an empty or badly cut list.
    ASSERT_GT(rows.size(), 1000u);
    for (const auto& row : rows) {
        SCOPED_TRACE("picture " + row[0]);
        const auto blob = pictures.find(PackType::Bitmap, static_cast<std::uint32_t>(std::stoul(row[0])));
        // Must stop the test here, since the header is read through this pointer next.
        ASSERT_NE(blob.data(), nullptr);
        // Bitmap heights are signed: a negative one means the rows run top-down. A stored -16
        // matches a listed 16.
        const auto height = static_cast<std::int32_t>(byteorder::LoadLE32(blob.data() + 8));
        EXPECT_EQ(byteorder::LoadLE32(blob.data() + 4), std::stoul(row[1]));
        EXPECT_EQ(height < 0 ? -height : height, std::stoi(row[2]));
        // Offset 14 holds the bits per pixel. Pictures of another depth are checked for size only.
        if (byteorder::LoadLE16(blob.data() + 14) != 8) continue;
        // The blob's first field is the size of its info header, and the colour table follows it.
        // Entries are four bytes in the order blue, green, red, unused, so red is at +2.
        const std::uint8_t* table = blob.data() + byteorder::LoadLE32(blob.data());
        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE(table[i * 4 + 2] == palette[i].r && table[i * 4 + 1] == palette[i].g &&
                        table[i * 4] == palette[i].b)
                << "colour " << i;
    }
    // The commodity icons and the flag strip are where every user expects them.
    for (std::uint32_t n = 700; n <= 722; ++n) EXPECT_EQ(byteorder::LoadLE32(pictures.find(PackType::Bitmap, n).data() + 4), 32u);
    EXPECT_EQ(byteorder::LoadLE32(pictures.find(PackType::Bitmap, 8699).data() + 4), 736u);
}

TEST_F(PackAssetsTest, TheGamePaletteBuiltFromTheTitlePictureIsThePaletteSource) {
    gfx::PaletteTable source;
    std::string error;
    ASSERT_TRUE(gfx::ReadPaletteSource(Asset("palette.tsv"), source, error)) << error;
    TResourceMgr mgr;
    ASSERT_NE(mgr.OpenPictureLibrary(GameDir() + "/pictures.kpk"), nullptr) << mgr.LastError();
    // The manager has been given only the picture pack, so these colours reach the comparison by
    // another way than the text file does.
    const std::vector<PaletteEntry>* entries = mgr.GetGamePaletteEntries();
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->size(), 256u);
    for (std::size_t i = 0; i < 256; ++i) {
        SCOPED_TRACE("colour " + std::to_string(i));
        EXPECT_EQ((*entries)[i].red, source[i].r);
        EXPECT_EQ((*entries)[i].green, source[i].g);
        EXPECT_EQ((*entries)[i].blue, source[i].b);
    }
}

TEST_F(PackAssetsTest, ProgramAndSoundPacksHoldEveryListedCursorAndSound) {
    gfx::Pack program, sounds;
    Open(program, "kalvenor.kpk");
    Open(sounds, "sounds.kpk");
    for (const auto& row : Rows(Asset("cursors.tsv")))
        EXPECT_TRUE(program.contains(PackType::Cursor, static_cast<std::uint32_t>(std::stoul(row[0])))) << row[0];
    EXPECT_TRUE(program.contains(PackType::Bitmap, 273));
    EXPECT_NE(program.find(PackType::Palette, "GAME").data(), nullptr);
    for (const auto& row : Rows(Asset("sounds.tsv")))
        EXPECT_TRUE(sounds.contains(PackType::Wave, static_cast<std::uint32_t>(std::stoul(row[0])))) << row[0];
    EXPECT_TRUE(sounds.contains(PackType::Wave, 7000)) << "the click of every picture button";
}

TEST_F(PackAssetsTest, StringsTheProgramNeedsFirstAreThereWithinTheirLimits) {
    gfx::Pack language;
    Open(language, "english.klb");
    EXPECT_EQ(Text(language, 200001), "English");
    // The limit counts bytes and is itself allowed. {1000101, 23, 255} covers ids 1000101 to
    // 1000123.
    struct Range {
        std::uint32_t first, count;
        std::size_t limit;
    } const ranges[] = {
        {1000001, 4, 255},   // seasons
        {1000101, 23, 255},  // commodities
        {1000501, 23, 32},   // countries
        {1003908, 2, 255},   // load messages
        {1006001, 2, 255},   // game over, tutorial title
    };
    for (const Range& r : ranges)
        for (std::uint32_t id = r.first; id < r.first + r.count; ++id) {
            const std::string s = Text(language, id);
            EXPECT_FALSE(s.empty()) << id;
            EXPECT_LE(s.size(), r.limit) << id;
        }
    for (std::uint32_t country = 0; country < 23; ++country) {
        // Each country has a block of 100 ids, so country 22 is looked up at 802201.
        const std::string capital = Text(language, 800001 + country * 100);
        EXPECT_FALSE(capital.empty());
        EXPECT_LE(capital.size(), 15u) << "town names hold 15 characters";
    }
}

} // namespace pack_assets_test
