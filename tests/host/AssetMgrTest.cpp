// The asset manager's data tables: the data library, opening, reading, seeking and
// measuring tables, missing tables, and the checks on sizes that come from tables.

#include "host/AssetMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "../gfx/PackTestSupport.h"
#include "framework/Failure.h"
#include "pack/PackWriter.h"
#include "gfx/ResourceMgr.h"
#include "support/plat/ScopedFolders.h"
#include "support/plat/ScopedHeadless.h"

namespace asset_mgr_test {

namespace {

using gfx::PackType;

// Checks the asset manager against a small pack built afresh for each test. Counting() gives table
// bytes that equal their own offsets, so a byte read back tells where it was read from. The
// fixture writes the pack into a scratch folder and creates a manager; a test then opens the
// library, loads tables as streams and closes them again. Tests that swap the global resource
// manager put the old one back before they end, because later tests share it.
std::vector<std::uint8_t> Counting(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
}

// A data library in a scratch folder: "news.tab" holds the bytes 0..99, "data/001.tab"
// 450 bytes, "empty.tab" nothing; the manager has it open.
class AssetMgrTest : public ::testing::Test {
protected:
    // EXPECT is used here because gtest's ASSERT macros return from the function, which a
    // constructor does not allow. The string entry puts something other than a table into the same
    // pack.
    AssetMgrTest() {
        gfx::PackWriter pack;
        EXPECT_TRUE(pack.add(PackType::Table, "news.tab", Counting(100))) << pack.error();
        EXPECT_TRUE(pack.add(PackType::Table, "data/001.tab", std::vector<std::uint8_t>(450, 3))) << pack.error();
        EXPECT_TRUE(pack.add(PackType::Table, "empty.tab", std::vector<std::uint8_t>{})) << pack.error();
        EXPECT_TRUE(pack.addString(5, "a string is not a table")) << pack.error();
        fDir.write("data.kpk", pack.finish());
    }
    // A test that frees the manager itself must set fMgr to null, or it would be freed a second
    // time here. This body runs before the members go, so the manager is freed while the scratch
    // folder still exists.
    ~AssetMgrTest() override { FreeObject(fMgr); }

    // Kept out of the constructor so that tests can start with no library open. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void OpenLibrary() { ASSERT_TRUE(fMgr->OpenDataLibrary(fDir.file(""), "data.kpk")) << fMgr->LastError(); }

    plat::ScopedHeadless fHeadless;
    packtest::Scratch fDir;
    TAssetMgr* fMgr = new TAssetMgr;
};

TEST_F(AssetMgrTest, ATableIsReadSoughtAndMeasured) {
    OpenLibrary();
    TTableStream* table = fMgr->LoadTableResource("news.tab");
    ASSERT_NE(table, nullptr) << fMgr->LastError();
    EXPECT_EQ(fMgr->GetTableLength(table), 100);

    struct Step {
        std::int32_t seek; // -1: read on from where the last step ended
        std::int32_t ask;
        std::int32_t read;
        std::uint8_t first;
    };
    // The steps share one stream and depend on their order: the second reads from 40 because the
    // first ended there, and the fifth row's position of 500 is left behind by the seek to 0.
    const Step steps[] = {
        {-1, 40, 40, 0},
        {-1, 40, 40, 40},
        {90, 40, 10, 90},  // up to the end
        {-1, 5, 0, 0},     // at the end
        {500, 5, 0, 0},    // beyond the end
        {0, 0, 0, 0},
        {99, 1, 1, 99},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.seek) + " " + std::to_string(s.ask));
        if (s.seek >= 0) {
            // Seeking past the end is not refused: a seek to 500 in a table of 100 bytes answers
            // 500, and the read that follows gets nothing.
            EXPECT_EQ(fMgr->SeekTable(table, s.seek), s.seek);
        }
        // 0xEE is 238, a value that does not occur in a table of 0 to 99, so an untouched byte can
        // be told from a read one. The 64 bytes leave room for the check just behind the longest
        // read, 40.
        std::vector<std::uint8_t> buffer(64, 0xEE);
        // Goes in as the number of bytes wanted and comes back as the number read. A short read
        // still returns 0: asking for 40 at position 90 gives 10 without an error.
        std::int32_t count = s.ask;
        EXPECT_EQ(fMgr->ReadTable(table, buffer.data(), &count), 0);
        ASSERT_EQ(count, s.read);
        for (std::int32_t i = 0; i < count; ++i) EXPECT_EQ(buffer[static_cast<std::size_t>(i)], s.first + i);
        EXPECT_EQ(buffer[static_cast<std::size_t>(count)], 0xEE);
    }

    TTableStream* battleMap = fMgr->LoadTableResource("data/001.tab");
    ASSERT_NE(battleMap, nullptr);
    EXPECT_EQ(fMgr->GetTableLength(battleMap), 450);
    fMgr->CloseTable(battleMap);
    fMgr->CloseTable(table);
    // Closing a null table must be harmless; the language pack test below relies on it when a load
    // has failed.
    fMgr->CloseTable(nullptr);
}

TEST_F(AssetMgrTest, BadArgumentsReadNothing) {
    OpenLibrary();
    TTableStream* table = fMgr->LoadTableResource("news.tab");
    ASSERT_NE(table, nullptr);
    std::uint8_t buffer[8] = {};
    for (TTableStream* t : {table, static_cast<TTableStream*>(nullptr)}) {
        // One fault at a time: a good table with a negative count, then a null table with a good
        // count. Both must set the count to 0, so a caller that ignores the error code sees no
        // bytes.
        std::int32_t count = t ? -1 : 4;
        EXPECT_EQ(fMgr->ReadTable(t, buffer, &count), kStreamParameterError);
        EXPECT_EQ(count, 0);
    }
    EXPECT_EQ(fMgr->ReadTable(table, buffer, nullptr), kStreamParameterError);
    EXPECT_EQ(fMgr->SeekTable(table, -1), -1);
    EXPECT_EQ(fMgr->SeekTable(nullptr, 3), -1);
    // The refused reads and the refused seek left the stream where it was.
    EXPECT_EQ(table->GetPosition(), 0);
    EXPECT_EQ(fMgr->GetTableLength(nullptr), 0);
    fMgr->CloseTable(table);
}

TEST_F(AssetMgrTest, TypedReadsStopAtTheEndAndATableCannotBeWritten) {
    OpenLibrary();
    TTableStream* table = fMgr->LoadTableResource("news.tab");
    ASSERT_NE(table, nullptr);
    table->SetPosition(96);
    // The bytes at 96 to 99 are 0x60 to 0x63 and the lowest comes first, which gives 0x63626160.
    // It also leaves the stream at 100, where the first case below needs it.
    EXPECT_EQ(table->ReadLong(), 0x63626160);
    EXPECT_TRUE(table->AtEnd());

    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*act)(TTableStream&);
        std::int16_t code;
    };
    const Case cases[] = {
        {"read past the end", [](TTableStream& t) { t.ReadByte(); }, kStreamEndError},
        {"write", [](TTableStream& t) { t.WriteByte(1); }, kStreamIOError},
        {"grow", [](TTableStream& t) { t.SetSize(200); }, kStreamIOError},
        {"negative position", [](TTableStream& t) { t.SetPosition(-1); }, kStreamPositionError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.act(*table);
            // Reached only when the call returned instead of throwing.
            ADD_FAILURE() << "no failure";
        } catch (const TFailure& failure) {
            EXPECT_EQ(failure.Code(), c.code);
        }
    }
    EXPECT_EQ(table->GetSize(), 100);
    EXPECT_EQ(table->Bytes()[0], 0);
    fMgr->CloseTable(table);
}

TEST_F(AssetMgrTest, AMissingTableIsAFailureNotAnEmptyTable) {
    OpenLibrary();
    // "news" shows that the extension is not filled in, and the empty name that it is treated as a
    // missing table too. The message must give both the name asked for and the library searched.
    for (const char* name : {"nothing.tab", "news", "data/002.tab", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fMgr->LoadTableResource(name), nullptr);
        EXPECT_NE(fMgr->LastError().find(std::string("\"") + name + "\" is missing"), std::string::npos)
            << fMgr->LastError();
        EXPECT_NE(fMgr->LastError().find("data.kpk"), std::string::npos);
    }
    // An empty table exists and is empty; names are found whatever their case.
    TTableStream* empty = fMgr->LoadTableResource("empty.tab");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(fMgr->GetTableLength(empty), 0);
    fMgr->CloseTable(empty);
    TTableStream* upper = fMgr->LoadTableResource("NEWS.TAB");
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(fMgr->GetTableLength(upper), 100);
    fMgr->CloseTable(upper);
}

TEST_F(AssetMgrTest, WithoutADataLibraryEveryTableFails) {
    // With no resource manager there is no string to take the library's name from. The checks
    // below are EXPECTs, so a failing one still reaches the line that restores the global.
    TResourceMgr* saved = std::exchange(gResourceMgr, nullptr);
    EXPECT_EQ(fMgr->LoadTableResource("news.tab"), nullptr);
    EXPECT_FALSE(fMgr->LastError().empty());
    EXPECT_FALSE(fMgr->HasDataLibrary());
    gResourceMgr = saved;
}

TEST_F(AssetMgrTest, DataLibraryNamesThatAreNotPlainFileNamesAreRefused) {
    OpenLibrary();
    const std::string names[] = {
        "", ".", "..", "../data.kpk", "sub/data.kpk", "/etc/passwd", "a\\b.kpk", "data\n.kpk",
        std::string(33, 'd'),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fMgr->OpenDataLibrary(fDir.file(""), name));
        EXPECT_NE(fMgr->LastError().find("not a plain file name"), std::string::npos) << fMgr->LastError();
    }
    // The longest name allowed: 32 characters pass where the 33 above are refused.
    EXPECT_TRUE(IsPlainFileName(std::string(32, 'd'), kMaxLibraryString));

    // Neither a refused name nor a pack that cannot be opened replaces the open library.
    fDir.write("bad.kpk", std::string("not a pack"));
    // Two ways to fail: bad.kpk exists but is not a pack, and none.kpk does not exist. Loading
    // news.tab afterwards shows that the first library is still in use.
    EXPECT_FALSE(fMgr->OpenDataLibrary(fDir.file(""), "bad.kpk"));
    EXPECT_NE(fMgr->LastError().find("bad.kpk"), std::string::npos);
    EXPECT_FALSE(fMgr->OpenDataLibrary(fDir.file(""), "none.kpk"));
    TTableStream* table = fMgr->LoadTableResource("news.tab");
    EXPECT_NE(table, nullptr);
    fMgr->CloseTable(table);
}

TEST_F(AssetMgrTest, TheLibraryIsOpenedOnceAndKeptWhileTablesUseIt) {
    OpenLibrary();
    TTableStream* first = fMgr->LoadTableResource("news.tab");
    ASSERT_NE(first, nullptr);
    // The file changes on disk: the open library is what tables come from.
    std::filesystem::remove(fDir.file("data.kpk"));
    fDir.write("data.kpk", std::string("no longer a pack"));
    TTableStream* second = fMgr->LoadTableResource("data/001.tab");
    ASSERT_NE(second, nullptr) << fMgr->LastError();
    EXPECT_EQ(fMgr->GetTableLength(second), 450);

    // A table still open when the manager goes stays readable until it is closed.
    fMgr->Free();
    // Keeps the fixture's destructor from freeing the manager again.
    fMgr = nullptr;
    first->SetPosition(10);
    EXPECT_EQ(first->ReadByte(), 10);
    EXPECT_EQ(second->GetSize(), 450);
    // With the manager gone there is no CloseTable to call, so the streams are freed directly.
    FreeObject(first);
    FreeObject(second);
}

TEST_F(AssetMgrTest, TheLanguagePackNamesTheDataLibraryInTheGameDataFolder) {
    struct Case {
        const char* name;
        bool opens;
    };
    for (const Case& c : {Case{"data.kpk", true}, Case{"../data.kpk", false}, Case{"", false}}) {
        SCOPED_TRACE(c.name);
        gfx::PackWriter strings;
        // For the empty name the entry is left out altogether, so this row covers a language pack
        // that names no library.
        if (*c.name) {
            ASSERT_TRUE(strings.addString(kDataLibraryString, c.name));
        }
        ASSERT_TRUE(strings.addString(7734, "English"));
        TResourceMgr resources;
        // Comes before the global is changed, so leaving the test here would not leave
        // gResourceMgr pointing at a local object.
        ASSERT_NE(resources.OpenStringLibrary(fDir.write("english.klb", strings.finish())), nullptr);
        TResourceMgr* saved = std::exchange(gResourceMgr, &resources);
        // The current folder (the tests' own) holds no data pack.
        const plat::ScopedGameData gameData(fDir.file(""));

        // A manager of its own, on which nobody calls OpenDataLibrary: the first LoadTableResource
        // has to find and open the library by itself.
        auto* mgr = new TAssetMgr;
        TTableStream* table = mgr->LoadTableResource("news.tab");
        EXPECT_EQ(table != nullptr, c.opens) << mgr->LastError();
        EXPECT_EQ(mgr->HasDataLibrary(), c.opens);
        mgr->CloseTable(table);
        mgr->Free();
        // Must happen before this pass ends, because resources is a local that is destroyed with
        // it.
        gResourceMgr = saved;
    }
}

TEST_F(AssetMgrTest, RangesFromTablesAreCheckedBeforeTheySizeABuffer) {
    OpenLibrary();
    TTableStream* table = fMgr->LoadTableResource("news.tab");
    ASSERT_NE(table, nullptr);
    constexpr std::int64_t kMax32 = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int64_t offset;
        std::int64_t length;
        bool accepted;
    };
    // A range may end exactly at 100, even an empty one that starts there, but may not start at
    // 101. The large values catch careless sums: the largest 64-bit offset plus 1 overflows, and
    // 0xFFFFFFFF + 4 cut to 32 bits would be 3 and look valid.
    const Case cases[] = {
        {0, 100, true},     {96, 4, true},   {100, 0, true},  {96, 5, false},
        {-1, 1, false},     {0, -1, false},  {101, 0, false}, {0, kMax32, false},
        {kMax64, 1, false}, {1, kMax64, false}, {0xFFFFFFFFLL, 4, false},
    };
    table->SetPosition(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " + " + std::to_string(c.length));
        // Starts with one marker byte, so a refused range can be seen to leave the caller's buffer
        // alone.
        std::vector<std::uint8_t> out{0xEE};
        EXPECT_EQ(fMgr->ReadTableRange(table, c.offset, c.length, out), c.accepted);
        if (c.accepted) {
            ASSERT_EQ(out.size(), static_cast<std::size_t>(c.length));
            for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], c.offset + static_cast<std::int64_t>(i));
        } else {
            EXPECT_EQ(out, std::vector<std::uint8_t>{0xEE});
            EXPECT_FALSE(fMgr->LastError().empty());
        }
    }
    // Reading a range does not disturb a caller who is reading the same table in sequence: the
    // position set before the loop is still there.
    EXPECT_EQ(table->GetPosition(), 7);
    std::vector<std::uint8_t> out;
    // A null table is refused even for an empty range, which a check of the numbers alone would
    // let through.
    EXPECT_FALSE(fMgr->ReadTableRange(nullptr, 0, 0, out));
    fMgr->CloseTable(table);
}

} // namespace

} // namespace asset_mgr_test
