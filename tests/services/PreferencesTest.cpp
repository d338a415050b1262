#include "services/Preferences.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/GameSpies.h"
#include "../engine/EngineTestSupport.h"
#include "engine/SimMgr.h"
#include "port/plat/File.h"
#include "support/plat/ScopedFolders.h"

namespace preferences_test {

namespace {

// norla.ini in the program's user data folder, under a temporary XDG_DATA_HOME, read and
// written through a simulation manager.
class PreferencesFile : public ::testing::Test {
protected:
    ~PreferencesFile() override { FreeObject(sim); }

    void WriteWords(const std::vector<int16_t>& words, size_t extraBytes = 0) {
        std::string bytes;
        for (int16_t w : words) {
            bytes += static_cast<char>(static_cast<uint16_t>(w) & 0xFF);
            bytes += static_cast<char>(static_cast<uint16_t>(w) >> 8);
        }
        bytes.append(extraBytes, '\x7F');
        plat::MakeUserDataFolder();
        WriteFile(path, bytes);
    }
    PreferenceWords Read() {
        sim->Preferences(false);
        return sim->fPrefs;
    }

    TempFolder folder;
    plat::ScopedUserData userData{folder.Path()};
    std::string path = folder.File("kalvenor/norla.ini");
    TSimMgr* sim = new TSimMgr();
};

TEST_F(PreferencesFile, TheFileLivesInTheUserDataFolderWhichTheFirstWriteMakes) {
    EXPECT_EQ(PreferencesPath(), path);
    EXPECT_EQ(Read(), DefaultPreferences()); // nothing there yet, and nothing made by reading
    EXPECT_FALSE(std::filesystem::exists(folder.File("kalvenor")));
    sim->fPrefs[kPrefMusicVolume] = 77;
    sim->Preferences(true);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes.size(), 28u);
    EXPECT_EQ(Read()[kPrefMusicVolume], 77);
}

TEST_F(PreferencesFile, MissingFileGivesDefaultsWithinTheirRanges) {
    // Sound at full volume (not 257 on its 0..100 scale), music off, the advisor and the
    // animated moves on, briefings off, historical names on.
    const PreferenceWords expected = {0, 0, 100, 0, 257, 1, 257, 257, 1, 257, 0, 257, 0, 1};
    EXPECT_EQ(Read(), expected);
    EXPECT_EQ(DefaultPreferences(), expected);
}

TEST_F(PreferencesFile, ShortFileKeepsTheDefaultsOfTheWordsItDoesNotReach) {
    WriteWords({1, 1, 40}, 1); // three words and half of a fourth
    const PreferenceWords words = Read();
    EXPECT_EQ(words[kPrefTacticalLandBattles], 1);
    EXPECT_EQ(words[kPrefTacticalNavalBattles], 0); // forced
    EXPECT_EQ(words[kPrefSoundVolume], 40);
    EXPECT_EQ(words[kPrefMusicVolume], 0); // the odd byte does not make a word
    EXPECT_EQ(words[kPrefBriefings], 0);
    EXPECT_EQ(words[kPrefHistoricalNames], 1);
}

TEST_F(PreferencesFile, EveryWordIsKeptWithinItsRangeAndTheForcedWordsWin) {
    const struct {
        int word;
        int16_t stored;
        int16_t read;
    } cases[] = {
        {kPrefTacticalLandBattles, 7, 1},   {kPrefTacticalLandBattles, -3, 0},
        {kPrefTacticalNavalBattles, 1, 0},  {kPrefSoundVolume, 257, 100},
        {kPrefSoundVolume, -1, 0},          {kPrefSoundVolume, 55, 55},
        {kPrefMusicVolume, 300, 255},       {kPrefMusicVolume, 200, 200},
        {4, 1234, 1234},                    {kPrefAnimatedMoves, 257, 1},
        {kPrefEndTurnAdvisor, 0, 0},        {kPrefBriefings, 2, 1},
        {kPrefFineScrolling, 1, 0},         {kPrefHistoricalNames, 0, 1},
    };
    for (const auto& c : cases) {
        std::vector<int16_t> words(kPreferenceWordCount, 0);
        words[c.word] = c.stored;
        WriteWords(words);
        EXPECT_EQ(Read()[c.word], c.read) << "word " << c.word << " stored " << c.stored;
    }
}

TEST_F(PreferencesFile, WordsRoundTripAsExactlyTwentyEightLittleEndianBytes) {
    sim->fPrefs = DefaultPreferences();
    sim->fPrefs[kPrefMusicVolume] = 0x0A;  // a line feed byte stays one byte
    sim->fPrefs[kPrefSoundVolume] = 0x1A;  // and an end-of-file byte does not end the file
    sim->fPrefs[9] = 0x0D0A;
    sim->fPrefs[kPrefTacticalNavalBattles] = 1;
    sim->Preferences(true);
    EXPECT_EQ(sim->fPrefs[kPrefTacticalNavalBattles], 0); // forced after writing too

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile(path, bytes));
    ASSERT_EQ(bytes.size(), 28u);
    EXPECT_EQ(bytes[2 * kPrefMusicVolume], 0x0A);
    EXPECT_EQ(bytes[2 * kPrefSoundVolume], 0x1A);
    EXPECT_EQ(bytes[18], 0x0A);
    EXPECT_EQ(bytes[19], 0x0D);
    EXPECT_EQ(bytes[2 * kPrefTacticalNavalBattles], 1); // written as held, forced after

    const PreferenceWords written = sim->fPrefs;
    sim->fPrefs = {};
    EXPECT_EQ(Read(), written);
}

TEST_F(PreferencesFile, OnlyTheFirstTwentyEightBytesOfALongerFileCount) {
    std::vector<int16_t> words(kPreferenceWordCount, 1);
    words[kPrefMusicVolume] = 99;
    WriteWords(words, 10);
    EXPECT_EQ(Read()[kPrefMusicVolume], 99);
}

// A named pipe in the file's place would hold the read up until something wrote to it:
// it is no preferences file, and the defaults hold.
TEST_F(PreferencesFile, ANamedPipeInTheFilesPlaceGivesTheDefaultsAtOnce) {
    plat::MakeUserDataFolder();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    ::alarm(30); // ends the test program should the read wait
    const PreferenceWords words = Read();
    ::alarm(0);
    EXPECT_EQ(words, DefaultPreferences());
}

TEST_F(PreferencesFile, AFailedWriteIsIgnoredAndLeavesTheOldFile) {
    WriteWords(std::vector<int16_t>(kPreferenceWordCount, 0));
    // The side file the new words are written to first cannot be made.
    std::filesystem::create_directory(path + ".tmp");
    sim->fPrefs[kPrefFineScrolling] = 1;
    sim->Preferences(true);
    EXPECT_EQ(sim->fPrefs[kPrefFineScrolling], 0);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, std::vector<uint8_t>(28, 0));
}

} // namespace

} // namespace preferences_test
