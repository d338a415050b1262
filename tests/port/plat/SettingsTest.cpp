#include "port/plat/Settings.h"
#include "port/plat/File.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace plat {
namespace {

using namespace std::string_literals;

// Far longer than any read of a settings file takes.
constexpr unsigned kHangSeconds = 30;

class SettingsTest : public ::testing::Test {
protected:
    void write(const std::string& text) {
        ASSERT_TRUE(MakeFolders(dir.file("config/kalvenor")));
        ASSERT_TRUE(WriteFileAtomically(path, text.data(), text.size()));
    }
    std::string contents() {
        std::vector<std::uint8_t> bytes;
        if (!ReadWholeFile(path, bytes)) return "<missing>";
        return std::string(bytes.begin(), bytes.end());
    }

    test::TempDir dir;
    std::string path = dir.file("config/kalvenor/settings.ini");
};

TEST_F(SettingsTest, ValuesWrittenAreReadBackByANewStore) {
    {
        Settings s(path);
        EXPECT_TRUE(s.error().empty());
        EXPECT_TRUE(s.setInt("Setup", "AutoRes", 0));
        EXPECT_TRUE(s.setString("Setup", "Language", "ENGLISH"));
        EXPECT_TRUE(s.setInt("Game", "Speed", -12));
        EXPECT_TRUE(s.setString("Game", "Name", "Two words"));
        EXPECT_TRUE(s.setInt("Setup", "AutoRes", 1)); // replaces
    }
    EXPECT_FALSE(FileExists(path + ".tmp"));
    // The file holds the session password and the player's secret: its owner's alone.
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    Settings s(path);
    EXPECT_EQ(s.getInt("Setup", "AutoRes", 666), 1);
    EXPECT_EQ(s.getString("Setup", "Language", ""), "ENGLISH");
    EXPECT_EQ(s.getInt("Game", "Speed", 0), -12);
    EXPECT_EQ(s.getString("Game", "Name", ""), "Two words");
    EXPECT_EQ(contents(), "[Setup]\nAutoRes=1\nLanguage=ENGLISH\n\n[Game]\nSpeed=-12\nName=Two words\n");
}

// Storing what the file holds already writes nothing (start-up stores its settings on every
// run): the file stays as it is, notes and all, until a value changes.
TEST_F(SettingsTest, StoringTheValueHeldAlreadyLeavesTheFileAsItIs) {
    const std::string text = "; kept by hand\n[Setup]\nLanguage=ENGLISH\nAutoRes=0\n";
    write(text);
    Settings s(path);
    EXPECT_TRUE(s.setString("setup", "LANGUAGE", " ENGLISH "));
    EXPECT_TRUE(s.setInt("Setup", "AutoRes", 0));
    EXPECT_TRUE(s.error().empty());
    EXPECT_EQ(contents(), text);
    EXPECT_TRUE(s.setInt("Setup", "AutoRes", 1));
    EXPECT_EQ(contents(), "[Setup]\nLanguage=ENGLISH\nAutoRes=1\n");
}

// A file others may read or write is made its owner's alone on request, its text as it
// was; a missing file, one already private and a named pipe in its place are left alone.
TEST_F(SettingsTest, KeepPrivateTightensTheFileAndChangesNothingElse) {
    const std::string text = "[Network]\nPassword=swordfish\n";
    const auto mode = [this] {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st.st_mode & 07777;
    };
    EXPECT_TRUE(Settings(path).keepPrivate()) << "no file, nothing to keep";
    EXPECT_FALSE(FileExists(path));
    for (const mode_t loose : {0644u, 0666u, 0604u, 0600u}) {
        SCOPED_TRACE(loose);
        write(text);
        ASSERT_EQ(::chmod(path.c_str(), loose), 0);
        Settings s(path);
        EXPECT_TRUE(s.keepPrivate());
        EXPECT_EQ(mode(), 0600u);
        EXPECT_EQ(contents(), text);
        EXPECT_EQ(s.getString("Network", "Password", ""), "swordfish");
    }
    ::unlink(path.c_str());
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    EXPECT_FALSE(Settings(path).keepPrivate());
    EXPECT_EQ(mode(), 0644u);
}

TEST_F(SettingsTest, MissingFileSectionOrKeyGivesTheDefault) {
    Settings s(path);
    EXPECT_TRUE(s.error().empty());
    EXPECT_EQ(s.getInt("Setup", "AutoRes", 666), 666);
    EXPECT_EQ(s.getString("Setup", "Language", ""), "");
    s.setInt("Setup", "AutoRes", 0);
    EXPECT_EQ(s.getInt("Other", "AutoRes", 5), 5);
    EXPECT_EQ(s.getString("Setup", "Missing", "dflt"), "dflt");
    // A number is a string too, and a string that is no number reads as the default.
    s.setString("Setup", "Language", "ENGLISH");
    EXPECT_EQ(s.getString("Setup", "AutoRes", ""), "0");
    EXPECT_EQ(s.getInt("Setup", "Language", 7), 7);
}

TEST_F(SettingsTest, NamesCompareWithoutCaseAndKeepTheirFirstSpelling) {
    Settings s(path);
    s.setInt("Setup", "AutoRes", 2);
    s.setInt("SETUP", "autores", 3);
    EXPECT_EQ(s.getInt("setup", "AUTORES", 0), 3);
    EXPECT_EQ(contents(), "[Setup]\nAutoRes=3\n");
}

struct IntCase {
    const char* text;
    std::int32_t expected; // default is 99

    friend void PrintTo(const IntCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class SettingsIntTest : public SettingsTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(SettingsIntTest, ReadsWholeNumbersOnly) {
    write(std::string("[S]\nk=") + GetParam().text + "\n");
    EXPECT_EQ(Settings(path).getInt("S", "k", 99), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsIntTest,
                         ::testing::Values(IntCase{"42", 42}, IntCase{"  -7  ", -7}, IntCase{"+8", 8},
                                           IntCase{"2147483647", 2147483647},
                                           IntCase{"-2147483648", -2147483647 - 1},
                                           IntCase{"2147483648", 99}, IntCase{"12abc", 99},
                                           IntCase{"", 99}, IntCase{"0x10", 99}, IntCase{"- 3", 99},
                                           IntCase{"1.5", 99}));

TEST_F(SettingsTest, MalformedLinesAreIgnored) {
    write("\xEF\xBB\xBF"
          "orphan=1\n"           // before any section
          "[Setup]\r\n"
          "AutoRes=0\r\n"
          "no equals sign\n"
          "=5\n"                 // no key
          "; comment=3\n"
          "# comment=4\n"
          "  Language = FRENCH  \n"
          "AutoRes=1\n"          // second of the same key: the first counts
          "[Broken\n"
          "Lost=1\n"             // under a malformed section name
          "[]\n"
          "Lost2=1\n"
          "[Game]  trailing\n"
          "Speed=3\n"
          "[setup]\n"            // the same section again
          "Extra=x=y\n"
          "\0binary=1\n"s);
    Settings s(path);
    EXPECT_EQ(s.getInt("Setup", "AutoRes", 666), 0);
    EXPECT_EQ(s.getString("Setup", "Language", ""), "FRENCH");
    EXPECT_EQ(s.getString("Setup", "Extra", ""), "x=y");
    EXPECT_EQ(s.getInt("Game", "Speed", 0), 3);
    for (const char* key : {"orphan", "no equals sign", "; comment", "# comment", "Lost", "Lost2"}) {
        EXPECT_EQ(s.getString("Setup", key, "none"), "none") << key;
        EXPECT_EQ(s.getString("Game", key, "none"), "none") << key;
    }
    EXPECT_EQ(s.getString("Broken", "Lost", "none"), "none");
    // A change rewrites the file cleanly.
    EXPECT_TRUE(s.setInt("Game", "Speed", 4));
    EXPECT_EQ(contents(), "[Setup]\nAutoRes=0\nLanguage=FRENCH\nExtra=x=y\n\n[Game]\nSpeed=4\n");
}

TEST_F(SettingsTest, RepeatedSectionsAndKeysKeepTheFirstValueSpellingAndPlace) {
    write("[Setup]\nLanguage=FRENCH\nAutoRes=0\n"
          "[Game]\nSpeed=1\n"
          "[SETUP]\nlanguage=GERMAN\nNew=1\nAUTORES=5\n"
          "[game]\nspeed=2\nLevel=3\nLEVEL=4\n");
    Settings s(path);
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } reads[] = {{"setup", "LANGUAGE", "FRENCH"}, {"Setup", "autores", "0"}, {"SETUP", "new", "1"},
                 {"Game", "Speed", "1"},          {"GAME", "level", "3"}};
    for (const auto& r : reads) EXPECT_EQ(s.getString(r.section, r.key, "none"), r.value) << r.section << " " << r.key;
    // A change replaces the value in place; a new key goes to the end of its section.
    EXPECT_TRUE(s.setString("SETUP", "LANGUAGE", "ITALIAN"));
    EXPECT_TRUE(s.setString("gAmE", "Turns", "40"));
    EXPECT_EQ(contents(), "[Setup]\nLanguage=ITALIAN\nAutoRes=0\nNew=1\n\n[Game]\nSpeed=1\nLevel=3\nTurns=40\n");
}

TEST_F(SettingsTest, RefusesNamesAndValuesThatWouldBreakTheFile) {
    Settings s(path);
    ASSERT_TRUE(s.setString("Setup", "Language", "ENGLISH"));
    const std::string before = contents();
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    for (Case c : {Case{"", "k", "v"}, Case{"S", "", "v"}, Case{"  ", "k", "v"}, Case{"S]x", "k", "v"},
                   Case{"S\nT", "k", "v"}, Case{"S", "k=j", "v"}, Case{"S", "k\n", "v"},
                   Case{"S", ";k", "v"}, Case{"S", "#k", "v"}, Case{"S", "[k", "v"},
                   Case{"S", "k", "one\ntwo"}, Case{"S", "k", "cr\r"}}) {
        EXPECT_FALSE(s.setString(c.section, c.key, c.value)) << c.section << "/" << c.key;
    }
    EXPECT_FALSE(s.setString("S", "k", "nul\0byte"s));
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(s.getString("S", "k", "none"), "none");
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverOverwritten) {
    std::string big(Settings::kMaxFileSize + 1, 'x');
    write(big);
    Settings s(path);
    EXPECT_FALSE(s.error().empty());
    EXPECT_EQ(s.getInt("Setup", "AutoRes", 666), 666);
    EXPECT_FALSE(s.setInt("Setup", "AutoRes", 0));
    EXPECT_EQ(contents().size(), big.size());
}

// A file the store reads at its size limit is written back no larger (without the blank
// lines between sections it did not have), so it is read again at the next start; a change
// that would take it past the limit is refused and the file kept.
TEST_F(SettingsTest, AFileAtTheSizeLimitIsWrittenBackWithoutGrowing) {
    std::string text = "[Setup]\nAutoRes=0\nLanguage=ENGLISH\n";
    for (int n = 0; text.size() + 64 < Settings::kMaxFileSize; ++n) text += "[S" + std::to_string(n) + "]\nk=v\n";
    text += "[Last]\nk=";
    text += std::string(Settings::kMaxFileSize - text.size() - 1, 'x') + "\n";
    ASSERT_EQ(text.size(), Settings::kMaxFileSize);
    write(text);
    {
        Settings s(path);
        ASSERT_TRUE(s.error().empty()) << s.error();
        // What start-up stores.
        EXPECT_TRUE(s.setString("Setup", "Language", "ENGLISH"));
        EXPECT_TRUE(s.setInt("Setup", "AutoRes", 0));
        EXPECT_EQ(contents().size(), text.size());
        EXPECT_TRUE(contents() == text);
        // One more key would not fit.
        EXPECT_FALSE(s.setString("Setup", "Autosave", "1"));
        EXPECT_NE(s.error().find("would grow past"), std::string::npos) << s.error();
        EXPECT_EQ(s.getString("Setup", "Autosave", "none"), "none");
        EXPECT_TRUE(contents() == text);
        // A change that fits is made.
        EXPECT_TRUE(s.setString("Setup", "Language", "FRENCH"));
        EXPECT_TRUE(s.error().empty());
    }
    EXPECT_EQ(contents().size(), text.size() - 1);
    Settings again(path);
    EXPECT_TRUE(again.error().empty()) << again.error();
    EXPECT_EQ(again.getString("Setup", "Language", ""), "FRENCH");
    EXPECT_EQ(again.getString("S1000", "k", ""), "v");
    EXPECT_EQ(again.getString("Last", "k", "").size(), text.size() - text.rfind("k=") - 3);
}

// A named pipe in the file's place would hold start-up up until something wrote to it.
TEST_F(SettingsTest, ANamedPipeInTheFilesPlaceIsRefusedAtOnceAndLeftAsItIs) {
    ASSERT_TRUE(MakeFolders(dir.file("config/kalvenor")));
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    ::alarm(kHangSeconds); // ends the test program should the read wait
    Settings s(path);
    ::alarm(0);
    EXPECT_NE(s.error().find(kNotARegularFile), std::string::npos) << s.error();
    EXPECT_EQ(s.getInt("Setup", "AutoRes", 666), 666);
    EXPECT_FALSE(s.setInt("Setup", "AutoRes", 0));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(SettingsTest, AFailedWriteChangesNothing) {
    ASSERT_TRUE(MakeFolders(path)); // a folder where the file should be
    Settings s(dir.file("config/kalvenor"));
    EXPECT_FALSE(s.setInt("Setup", "AutoRes", 1));
    EXPECT_FALSE(s.error().empty());
    EXPECT_EQ(s.getInt("Setup", "AutoRes", 666), 666);
}

class DefaultPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        }
    }
    void TearDown() override {
        for (auto& [name, value] : saved) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DefaultPathTest, FollowsXdgConfigHomeElseHome) {
    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(Settings::DefaultPath(), "/cfg/kalvenor/settings.ini");
    ::setenv("XDG_CONFIG_HOME", "relative/cfg", 1); // not absolute: ignored
    EXPECT_EQ(Settings::DefaultPath(), "/home/player/.config/kalvenor/settings.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Settings::DefaultPath(), "/home/player/.config/kalvenor/settings.ini");
}

} // namespace
} // namespace plat
