/*
 * Runs the file, folder and byte-buffer helpers against the real file system and checks return
 * values, error texts and the bytes left behind. Most file tests create their input through
 * WriteFileAtomically and read results back through ReadWholeFile, so a break in either shows up
 * in several tests at once. The folder tests also change state shared by the whole process, namely
 * the current folder, the game data folder setting and environment variables, so what one leaves
 * behind can reach tests that run later.
 */
#include "port/plat/ByteBuffer.h"
#include "port/plat/File.h"
#include "TempDir.h"
#include "support/plat/ScopedFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace plat {
namespace {

// Far longer than any open takes.
constexpr unsigned kHangSeconds = 30;

// GoogleTest builds a new fixture for each test, so every test has its own TempDir and names can
// be reused between tests.
class FileTest : public ::testing::Test {
protected:
    // A failed ASSERT returns only from this helper: the failure is recorded, but the calling test
    // carries on without the file.
    void make(const std::string& name, const std::string& text) {
        ASSERT_TRUE(WriteFileAtomically(dir.file(name), text.data(), text.size()));
    }
    test::TempDir dir;
};

TEST_F(FileTest, ReadReturnsAShortCountAtTheEnd) {
    make("a.bin", "abcdef");
    File f;
    ASSERT_TRUE(f.open(dir.file("a.bin"), File::Mode::Read));
    EXPECT_EQ(f.length(), 6);
    char buf[8] = {};
    EXPECT_EQ(f.read(buf, 4), 4u);
    EXPECT_EQ(f.position(), 4);
    // Two of the six bytes are left after the first read, so asking for 8 gives 2. They land at
    // the start of buf, over "ab", which is why the next check looks there.
    EXPECT_EQ(f.read(buf, 8), 2u);
    EXPECT_EQ(std::string(buf, 2), "ef");
    EXPECT_EQ(f.read(buf, 8), 0u);
    EXPECT_TRUE(f.error().empty()); // the end of a file is no error
}

TEST_F(FileTest, WriteSeekAndResizeInPlace) {
    File f;
    ASSERT_TRUE(f.open(dir.file("b.bin"), File::Mode::Create));
    EXPECT_EQ(f.write("0123456789", 10), 10u);
    ASSERT_TRUE(f.seek(2));
    EXPECT_EQ(f.write("xy", 2), 2u);
    // After the seek and the second write the file holds "01xy456789"; cutting it to 6 leaves the
    // "01xy45" expected below.
    EXPECT_TRUE(f.setLength(6));
    EXPECT_FALSE(f.seek(-1));
    f.close();
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(f.read(nullptr, 1), 0u); // closed: nothing happens

    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(dir.file("b.bin"), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "01xy45");
}

TEST_F(FileTest, OpeningWhatIsNotThereOrNotAFileFailsWithAReason) {
    File f;
    EXPECT_FALSE(f.open(dir.file("missing"), File::Mode::Read));
    EXPECT_NE(f.error().find("missing"), std::string::npos);
    // The same File is used again after a failed open, this time on a folder, which must be
    // refused as well.
    EXPECT_FALSE(f.open(dir.path(), File::Mode::Read));
    EXPECT_FALSE(f.isOpen());
    EXPECT_FALSE(FileExists(dir.path()));
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(ReadWholeFile(dir.file("missing"), bytes));
}

// A named pipe or a device is no file to read or write: refused at once, however opened,
// where opening it could wait for ever for its other end.
TEST_F(FileTest, ANamedPipeOrDeviceIsRefusedAtOnce) {
    const std::string pipe = dir.file("pipe");
    // Nothing ever opens the other end of this pipe, so a plain blocking open for reading or
    // writing would not return.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string path;
        File::Mode mode;
    };
    for (const Case& c : {Case{"a pipe to read", pipe, File::Mode::Read},
                          Case{"a pipe to read and write", pipe, File::Mode::ReadWrite},
                          Case{"a pipe to write", pipe, File::Mode::Write},
                          Case{"a pipe to create", pipe, File::Mode::Create},
                          Case{"a device", "/dev/null", File::Mode::Read}}) {
        File f;
        ::alarm(kHangSeconds); // ends the test program should the open wait
        // EXPECT, not ASSERT: an ASSERT that failed would leave the test with the alarm still
        // pending, and it could then end the program during a later test.
        EXPECT_FALSE(f.open(c.path, c.mode)) << c.name;
        ::alarm(0);
        EXPECT_FALSE(f.isOpen()) << c.name;
        EXPECT_NE(f.error().find(c.path), std::string::npos) << c.name << ": " << f.error();
    }
    File f;
    EXPECT_FALSE(f.open(pipe, File::Mode::Read));
    // The loop checks only that the error names the path; this checks that it also gives the
    // reason.
    EXPECT_NE(f.error().find(kNotARegularFile), std::string::npos) << f.error();
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(ReadWholeFile(pipe, bytes));
}

TEST_F(FileTest, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    make("c.txt", "a long old content");
    // Shorter than the first text on purpose: writing over the old file without cutting it would
    // leave the old tail after "new".
    make("c.txt", "new");
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(dir.file("c.txt"), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new");
    EXPECT_FALSE(FileExists(dir.file("c.txt.tmp")));
    // Missing parent folders are not created by the write; that takes MakeFolders.
    EXPECT_FALSE(WriteFileAtomically(dir.file("no/such/folder/c.txt"), "x", 1));
}

TEST_F(FileTest, ListFilesMatchesTheSuffixWithoutCaseAndSorts) {
    // "c.klb.bak" contains the suffix but does not end with it, and the folder made next ends with
    // it but is not a file; neither may be listed.
    for (const char* name : {"b.klb", "A.KLB", "c.klb.bak", "d.txt"}) make(name, "x");
    ASSERT_TRUE(MakeFolders(dir.file("folder.klb")));
    EXPECT_EQ(ListFiles(dir.path(), ".klb"), (std::vector<std::string>{"A.KLB", "b.klb"}));
    EXPECT_TRUE(ListFiles(dir.file("absent"), ".klb").empty());
}

TEST_F(FileTest, ListFoldersGivesTheVisibleFoldersSortedWithLinksFollowed) {
    for (const char* name : {"b", "A", ".hidden", "c/inner"}) ASSERT_TRUE(MakeFolders(dir.file(name)));
    make("file", "x");
    std::filesystem::create_directory_symlink(dir.file("b"), dir.file("to b"));
    std::filesystem::create_symlink(dir.file("file"), dir.file("to file"));
    // "c" exists only as the parent of "c/inner", and "inner" is absent because only direct
    // children are listed. "to file" is left out because its target is not a folder.
    EXPECT_EQ(ListFolders(dir.path()), (std::vector<std::string>{"A", "b", "c", "to b"}));
    EXPECT_TRUE(ListFolders(dir.file("absent")).empty());
    EXPECT_TRUE(ListFolders(dir.file("file")).empty());
    EXPECT_TRUE(FolderExists(dir.file("to b")));
    EXPECT_FALSE(FolderExists(dir.file("to file")));
    EXPECT_FALSE(FolderExists(dir.file("absent")));
    EXPECT_FALSE(FolderExists(""));
}

TEST_F(FileTest, MakeFoldersCreatesParentsAndRenameMoves) {
    ASSERT_TRUE(MakeFolders(dir.file("x/y/z")));
    EXPECT_TRUE(MakeFolders(dir.file("x/y/z"))); // already there
    make("x/y/z/f", "1");
    EXPECT_TRUE(RenameFile(dir.file("x/y/z/f"), dir.file("g")));
    EXPECT_TRUE(FileExists(dir.file("g")));
    EXPECT_TRUE(RemoveFile(dir.file("g")));
    EXPECT_FALSE(FileExists(dir.file("g")));
    EXPECT_FALSE(MakeFolders(""));
}

TEST(PathInFolderTest, JoinsWithOneSlashAndLeavesTheCurrentFolderOut) {
    const struct {
        const char* folder;
        const char* expected;
    } cases[] = {{"", "a.kpk"}, {".", "a.kpk"}, {"/g", "/g/a.kpk"}, {"/g/", "/g/a.kpk"}, {"/", "/a.kpk"}};
    for (const auto& c : cases) EXPECT_EQ(PathInFolder(c.folder, "a.kpk"), c.expected) << c.folder;
}

TEST(GameDataFolderTest, IsTheProgramsOwnFolderWhateverTheCurrentFolderUnlessATestSetsOne) {
    const std::string own = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    const std::filesystem::path current = std::filesystem::current_path();
    // Moves away from the starting folder, so that an answer taken from the current folder would
    // differ from the program's own.
    std::filesystem::current_path("/");
    EXPECT_EQ(GameDataFolder(), own);
    SetGameDataFolder("/somewhere/else");
    EXPECT_EQ(GameDataFolder(), "/somewhere/else");
    SetGameDataFolder("");
    EXPECT_EQ(GameDataFolder(), own);
    // The current folder belongs to the whole process. The checks above are EXPECTs, so a failed
    // one still reaches this line.
    std::filesystem::current_path(current);
}

class UserDataFolderTest : public ::testing::Test {
protected:
    // Members are built before the test body runs, so both variables are in KeptVariable's hands
    // before the first setenv.
    KeptVariable home{"HOME"};
    KeptVariable data{"XDG_DATA_HOME"};
    test::TempDir dir;
};

TEST_F(UserDataFolderTest, FollowsXdgDataHomeElseHomeAndIsMadeOnlyWhenAskedFor) {
    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_DATA_HOME", "/data", 1);
    // Only a path is worked out here, so "/data" need not exist.
    EXPECT_EQ(UserDataFolder(), "/data/kalvenor");
    ::setenv("XDG_DATA_HOME", "relative/data", 1); // not absolute: ignored
    EXPECT_EQ(UserDataFolder(), "/home/player/.local/share/kalvenor");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserDataFolder(), "/home/player/.local/share/kalvenor");

    ::setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
    EXPECT_EQ(UserDataFolder(), dir.file("share/kalvenor"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("share")));
    // Neither "share" nor "share/kalvenor" exists yet, so the missing parent has to be made too.
    EXPECT_TRUE(MakeUserDataFolder());
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("share/kalvenor")));
    EXPECT_TRUE(MakeUserDataFolder()); // there already

    ASSERT_TRUE(WriteFileAtomically(dir.file("file"), "x", 1));
    ::setenv("XDG_DATA_HOME", dir.file("file").c_str(), 1); // a file where the folder should be
    EXPECT_FALSE(MakeUserDataFolder());
}

TEST(ByteBufferTest, ResizeKeepsTheBufferAndItsBytesAndZeroesNewOnes) {
    ByteBuffer buffer(3);
    ByteBuffer* holder = &buffer; // what a stream would keep
    std::memcpy(buffer.data(), "abc", 3);
    // holder points to the ByteBuffer object, not to its bytes, so it stays valid even if resizing
    // moves the storage.
    ASSERT_TRUE(holder->resize(6));
    EXPECT_EQ(buffer.size(), 6u);
    EXPECT_EQ(buffer.bytes(), (std::vector<std::uint8_t>{'a', 'b', 'c', 0, 0, 0}));
    ASSERT_TRUE(buffer.resize(2));
    EXPECT_EQ(buffer.bytes(), (std::vector<std::uint8_t>{'a', 'b'}));
}

TEST(ByteBufferTest, ResizeOverTheLimitIsRefusedAndChangesNothing) {
    ByteBuffer buffer(4);
    buffer.data()[0] = 7;
    buffer.setLimit(8);
    EXPECT_TRUE(buffer.resize(8));
    // The limit is inclusive: 8 was accepted, 9 is refused, and the size and first byte stay as
    // they were.
    EXPECT_FALSE(buffer.resize(9));
    EXPECT_EQ(buffer.size(), 8u);
    EXPECT_EQ(buffer.data()[0], 7);
    ByteBuffer unlimited;
    // Without a setLimit call kDefaultLimit still applies, so one byte more is refused and the
    // buffer stays empty.
    EXPECT_FALSE(unlimited.resize(ByteBuffer::kDefaultLimit + 1));
    EXPECT_EQ(unlimited.size(), 0u);
}

} // namespace
} // namespace plat
