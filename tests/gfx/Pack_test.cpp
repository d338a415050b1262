#include "gfx/Pack.h"
#include "pack/PackWriter.h"

#include "PackTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace gfx;

namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string Text(std::span<const std::uint8_t> blob) {
    return std::string(reinterpret_cast<const char*>(blob.data()), blob.size());
}

std::vector<std::uint8_t> PaletteBlob() {
    std::vector<std::uint8_t> b(4 + 2 * 4, 0);
    byteorder::StoreLE16(b.data(), 0x300);
    byteorder::StoreLE16(b.data() + 2, 2);
    b[4] = 255;
    return b;
}

std::vector<std::uint8_t> CursorBlob() {
    std::vector<std::uint8_t> b(kCursorHeaderSize + 4 * 3, 16);
    byteorder::StoreLE16(b.data(), 4);
    byteorder::StoreLE16(b.data() + 2, 3);
    byteorder::StoreLE16(b.data() + 4, 1);
    byteorder::StoreLE16(b.data() + 6, 2);
    return b;
}

// A pack with one resource of every type, some keyed by number and some by name.
std::vector<std::uint8_t> SamplePack() {
    PackWriter w;
    EXPECT_TRUE(w.add(PackType::Bitmap, 950, packtest::MakeBitmap(5, 3, 7)));
    EXPECT_TRUE(w.add(PackType::Bitmap, "1234.BMP", packtest::MakeBitmap(2, 2, 9)));
    EXPECT_TRUE(w.addString(4503, "Fourth entry of list 45"));
    EXPECT_TRUE(w.addString(7, "")); // a present, empty string
    EXPECT_TRUE(w.add(PackType::Table, "data/001.tab", Bytes("abc")));
    EXPECT_TRUE(w.add(PackType::Wave, 7000, Bytes(std::string("RIFF\0\0\0\0WAVE", 12))));
    EXPECT_TRUE(w.add(PackType::Palette, "GAME", PaletteBlob()));
    EXPECT_TRUE(w.add(PackType::Cursor, 1000, CursorBlob()));
    return w.finish();
}

} // namespace

TEST(PackTest, WrittenPackReadsBackEveryEntryInPlace) {
    Pack pack;
    ASSERT_TRUE(pack.openBytes(SamplePack(), "sample.kpk")) << pack.error();
    EXPECT_EQ(pack.entries().size(), 8u);

    const auto bmp = pack.find(PackType::Bitmap, 950);
    ASSERT_EQ(bmp.size(), packtest::MakeBitmap(5, 3, 7).size());
    EXPECT_EQ(byteorder::LoadLE32(bmp.data() + 4), 5u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bmp.data()) % 4, 0u) << "bitmaps must be usable in place";
    EXPECT_EQ(Text(pack.find(PackType::String, 4503)), "Fourth entry of list 45");
    EXPECT_EQ(Text(pack.find(PackType::Table, "data/001.tab")), "abc");
    EXPECT_EQ(pack.find(PackType::Cursor, 1000).size(), kCursorHeaderSize + 12);

    // Names compare without case; a name and a number never stand for each other.
    EXPECT_NE(pack.find(PackType::Bitmap, "1234.bmp").data(), nullptr);
    EXPECT_EQ(pack.find(PackType::Bitmap, 1234).data(), nullptr);
    // A type is part of the key.
    EXPECT_EQ(pack.find(PackType::String, 950).data(), nullptr);
    // Present but empty differs from missing.
    EXPECT_NE(pack.find(PackType::String, 7).data(), nullptr);
    EXPECT_EQ(pack.find(PackType::String, 7).size(), 0u);
    EXPECT_EQ(pack.find(PackType::String, 8).data(), nullptr);
}

TEST(PackTest, OpensFromFileAndReportsMissingFile) {
    packtest::Scratch dir;
    Pack pack;
    ASSERT_TRUE(pack.open(dir.write("ok.kpk", SamplePack()))) << pack.error();
    EXPECT_TRUE(pack.contains(PackType::Bitmap, 950));

    Pack missing;
    EXPECT_FALSE(missing.open(dir.file("nothing.kpk")));
    EXPECT_NE(missing.error().find("nothing.kpk"), std::string::npos);
    EXPECT_FALSE(missing.contains(PackType::Bitmap, 950));
}

// A pack opened from its file is mapped: its blobs read as the file's bytes, also after a
// blob has given its pages back and after a new pack was renamed over the file.
TEST(PackTest, AFilePacksBlobsKeepTheirBytesAfterTheirPagesGoBack) {
    PackWriter w;
    const std::vector<std::uint8_t> large = packtest::MakeBitmap(300, 200, 42); // many pages
    ASSERT_TRUE(w.add(PackType::Bitmap, 1, packtest::MakeBitmap(5, 3, 7)));
    ASSERT_TRUE(w.add(PackType::Bitmap, 2, large));
    ASSERT_TRUE(w.addString(3, "after the picture"));
    const std::vector<std::uint8_t> bytes = w.finish();
    packtest::Scratch dir;
    const std::string path = dir.write("mapped.kpk", bytes);
    Pack fromFile;
    ASSERT_TRUE(fromFile.open(path)) << fromFile.error();
    EXPECT_TRUE(fromFile.isMapped());
    Pack inMemory;
    ASSERT_TRUE(inMemory.openBytes(bytes, "mapped.kpk")) << inMemory.error();
    EXPECT_FALSE(inMemory.isMapped());

    const auto same = [&] {
        for (const PackEntry& entry : inMemory.entries()) {
            const auto want = inMemory.blob(entry);
            const auto got = fromFile.find(static_cast<PackType>(entry.type), entry.number);
            if (!std::equal(want.begin(), want.end(), got.begin(), got.end())) return false;
        }
        return true;
    };
    EXPECT_TRUE(same());
    const auto picture = fromFile.find(PackType::Bitmap, 2);
    ASSERT_EQ(picture.size(), large.size());
    for (const auto& pack : {&fromFile, &inMemory}) pack->releasePages(picture);
    fromFile.releasePages(inMemory.find(PackType::Bitmap, 2)); // not its bytes: left alone
    EXPECT_TRUE(same());

    // The game's packs are replaced by renaming: the open pack keeps the bytes it had.
    const std::string other = dir.write("other.kpk", SamplePack());
    ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
    fromFile.releasePages(picture);
    EXPECT_TRUE(same());
}

// A named pipe in a pack's place would hold start-up up until something wrote to it.
TEST(PackTest, ANamedPipeOrFolderInThePacksPlaceIsRefusedAtOnce) {
    packtest::Scratch dir;
    const std::string pipe = dir.file("pipe.kpk");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder.kpk"));
    for (const std::string& path : {pipe, dir.file("folder.kpk")}) {
        Pack pack;
        ::alarm(30); // ends the test program should the open wait
        EXPECT_FALSE(pack.open(path));
        ::alarm(0);
        EXPECT_EQ(pack.error(), path + ": is not a regular file");
    }
}

TEST(PackTest, AFileIsJudgedByItsHeaderBeforeTheRestIsRead) {
    // Large files with nothing written past the first bytes (they take no disk space): the
    // answer comes from the header and the length alone. A file over 2 GiB that is no pack
    // was refused for its size only after its header would have been read; one under it
    // was read whole first.
    const std::vector<std::uint8_t> sample = SamplePack();
    const std::vector<std::uint8_t> header(sample.begin(), sample.begin() + kPackHeaderSize);
    std::vector<std::uint8_t> notAPack = header;
    notAPack[0] = 'X';
    std::vector<std::uint8_t> says64 = header;
    byteorder::StoreLE32(says64.data() + 8, 64);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> start;
        std::uint64_t length;
        const char* expect;
    };
    const Case cases[] = {
        {"3 GiB of no pack", notAPack, std::uint64_t{3} << 30, "wrong magic"},
        {"1 GiB of a pack of 64 bytes", says64, std::uint64_t{1} << 30, "the header says 64 bytes but the file has 1073741824"},
        {"4 GiB, more than a pack can hold", header, std::uint64_t{4} << 30, "too large to be a pack"},
    };
    packtest::Scratch dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.write("big.klb", c.start);
        std::filesystem::resize_file(path, c.length);
        Pack pack;
        EXPECT_FALSE(pack.open(path));
        EXPECT_NE(pack.error().find(c.expect), std::string::npos) << pack.error();
        std::filesystem::remove(path);
    }
}

TEST(PackTest, EmptyPackIsValid) {
    Pack pack;
    ASSERT_TRUE(pack.openBytes(PackWriter().finish(), "empty")) << pack.error();
    EXPECT_TRUE(pack.entries().empty());
}

// Each damage of the header or the directory is applied to a good pack; every damaged pack
// is refused at open with a message naming what is wrong, and the refused pack answers no
// lookups.
TEST(PackTest, DamagedPacksAreRefused) {
    const std::vector<std::uint8_t> good = SamplePack();
    const std::uint32_t dataOffset = byteorder::LoadLE32(good.data() + 28);
    auto entry = [](std::vector<std::uint8_t>& b, int i) { return b.data() + kPackHeaderSize + i * kPackEntrySize; };
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* expect;
    };
    const std::vector<Case> cases = {
        {"empty file", [](auto& b) { b.clear(); }, "truncated"},
        {"cut inside the header", [](auto& b) { b.resize(20); }, "truncated"},
        {"cut inside the data", [](auto& b) { b.resize(b.size() - 8); }, "truncated"},
        {"extra bytes", [](auto& b) { b.insert(b.end(), 4, 0); }, "extra bytes"},
        {"wrong magic", [](auto& b) { b[0] = 'X'; }, "wrong magic"},
        {"unknown version", [](auto& b) { byteorder::StoreLE32(b.data() + 4, 2); }, "version 2"},
        {"huge entry count", [](auto& b) { byteorder::StoreLE32(b.data() + 12, 0x10000000); }, "outside the file"},
        {"blob past the end", [&](auto& b) { byteorder::StoreLE32(entry(b, 0) + 16, static_cast<std::uint32_t>(b.size())); },
         "outside the data area"},
        {"blob before the data area", [&](auto& b) { byteorder::StoreLE32(entry(b, 2) + 12, dataOffset - 4); },
         "outside the data area"},
        {"offset overflow", [&](auto& b) { byteorder::StoreLE32(entry(b, 2) + 12, 0xFFFFFFFC); }, "outside the data area"},
        {"overlapping blobs",
         [&](auto& b) {
             byteorder::StoreLE32(entry(b, 4) + 12, byteorder::LoadLE32(entry(b, 2) + 12));
         },
         "overlap"},
        {"misaligned blob", [&](auto& b) { byteorder::StoreLE32(entry(b, 4) + 12, byteorder::LoadLE32(entry(b, 4) + 12) + 1); },
         "aligned"},
        {"unknown type", [&](auto& b) { byteorder::StoreLE32(entry(b, 2), FourCC('J', 'U', 'N', 'K')); }, "unknown type 'JUNK'"},
        {"unknown flag", [&](auto& b) { byteorder::StoreLE32(entry(b, 2) + 4, 2); }, "unknown flags"},
        {"name outside the name area", [&](auto& b) { byteorder::StoreLE32(entry(b, 1) + 8, 0x7FFF); }, "outside the name area"},
        {"duplicate key", [&](auto& b) { byteorder::StoreLE32(entry(b, 3) + 8, 4503); }, "entry 3 (string 4503) appears twice"},
        // Two keys repeated: the first repeat in directory order is named, whatever the keys.
        {"two duplicate keys",
         [&](auto& b) {
             byteorder::StoreLE32(entry(b, 7), FourCC('S', 'T', 'R', ' '));
             byteorder::StoreLE32(entry(b, 7) + 8, 4503);
             byteorder::StoreLE32(entry(b, 5), FourCC('B', 'M', 'A', 'P'));
             byteorder::StoreLE32(entry(b, 5) + 8, 950);
         },
         "entry 5 (bitmap 950) appears twice"},
        {"duplicate name",
         [&](auto& b) {
             byteorder::StoreLE32(entry(b, 0) + 4, kPackNamedKey);
             byteorder::StoreLE32(entry(b, 0) + 8, byteorder::LoadLE32(entry(b, 1) + 8));
         },
         "entry 1 (bitmap 1234.BMP) appears twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        Pack pack;
        EXPECT_FALSE(pack.openBytes(bytes, "bad.kpk"));
        EXPECT_NE(pack.error().find("bad.kpk: "), std::string::npos) << pack.error();
        EXPECT_NE(pack.error().find(c.expect), std::string::npos) << pack.error();
        EXPECT_FALSE(pack.isOpen());
        EXPECT_EQ(pack.find(PackType::Bitmap, 950).data(), nullptr);
    }
}

// A blob whose contents fail its type's check is found when first asked for, not at open:
// the pack opens and hands out every other blob; the damaged one is answered as absent, its
// fault (path, entry, what is wrong) is kept and reported once, and the full check finds it.
TEST(PackTest, ADamagedBlobIsRefusedAtItsFirstUseAndTheRestStayReadable) {
    const std::vector<std::uint8_t> good = SamplePack();
    auto at = [](std::vector<std::uint8_t>& b, int i) {
        return b.data() + byteorder::LoadLE32(b.data() + kPackHeaderSize + i * kPackEntrySize + 12);
    };
    struct Case {
        const char* what;
        int entry;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* expect;
    };
    const std::vector<Case> cases = {
        {"bitmap bigger than its blob", 0, [&](auto& b) { byteorder::StoreLE32(at(b, 0) + 8, 300); }, "bitmap needs"},
        {"bitmap of 24 bits", 0, [&](auto& b) { byteorder::StoreLE16(at(b, 0) + 14, 24); }, "depth 24"},
        {"named bitmap of 0 width", 1, [&](auto& b) { byteorder::StoreLE32(at(b, 1) + 4, 0); }, "out of range"},
        {"wave without RIFF", 5, [&](auto& b) { at(b, 5)[0] = 'X'; }, "not a RIFF WAVE"},
        {"palette of no entries", 6, [&](auto& b) { byteorder::StoreLE16(at(b, 6) + 2, 0); }, "0 entries"},
        {"cursor hot spot outside", 7, [&](auto& b) { byteorder::StoreLE16(at(b, 7) + 4, 9); }, "hot spot"},
    };
    static std::vector<std::string> reported;
    SetBlobDamageReport([](const std::string& fault) { reported.push_back(fault); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reported.clear();
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        Pack pack;
        ASSERT_TRUE(pack.openBytes(bytes, "bad.kpk")) << pack.error();
        EXPECT_TRUE(pack.damage().empty()) << "nothing is judged before it is used";
        const PackEntry& damaged = pack.entries()[static_cast<std::size_t>(c.entry)];
        const auto type = static_cast<PackType>(damaged.type);
        for (int ask = 0; ask < 2; ++ask) {
            const auto found = damaged.named ? pack.find(type, damaged.name) : pack.find(type, damaged.number);
            EXPECT_EQ(found.data(), nullptr);
            EXPECT_EQ(pack.blob(damaged).data(), nullptr);
        }
        ASSERT_EQ(pack.damage().size(), 1u);
        const std::string fault = pack.damage()[0];
        EXPECT_EQ(fault.rfind("bad.kpk: entry " + std::to_string(c.entry) + " (" + DescribePackEntry(damaged) + "): ", 0), 0u)
            << fault;
        EXPECT_NE(fault.find(c.expect), std::string::npos) << fault;
        EXPECT_EQ(reported, std::vector<std::string>{fault}) << "reported once";
        // Every other blob is handed out as it was written.
        for (const PackEntry& entry : pack.entries()) {
            if (&entry == &damaged) continue;
            EXPECT_NE(pack.blob(entry).data(), nullptr) << DescribePackEntry(entry);
        }
        EXPECT_EQ(pack.checkAllBlobs(), fault);
        EXPECT_EQ(pack.damage().size(), 1u);
    }
    SetBlobDamageReport(nullptr);
    Pack sound;
    ASSERT_TRUE(sound.openBytes(good, "good.kpk"));
    EXPECT_EQ(sound.checkAllBlobs(), "");
    EXPECT_TRUE(sound.damage().empty());
}

TEST(PackWriterTest, RefusesMalformedBlobsAndTakenKeys) {
    PackWriter w;
    EXPECT_TRUE(w.addString(1, "one"));
    EXPECT_FALSE(w.addString(1, "again"));
    EXPECT_NE(w.error().find("string 1"), std::string::npos);
    EXPECT_TRUE(w.add(PackType::Table, "News.tab", Bytes("x")));
    EXPECT_FALSE(w.add(PackType::Table, "news.TAB", Bytes("y"))) << "names differ only in case";
    EXPECT_FALSE(w.add(PackType::Table, "", Bytes("z")));
    EXPECT_FALSE(w.add(PackType::Table, std::string(256, 'n'), Bytes("z")));
    std::vector<std::uint8_t> shortBitmap = packtest::MakeBitmap(4, 4, 0);
    shortBitmap.resize(shortBitmap.size() - 1);
    EXPECT_FALSE(w.add(PackType::Bitmap, 5, shortBitmap));
    EXPECT_EQ(w.count(), 2u);
}
