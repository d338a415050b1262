// The sound player: effects by number on two channels, the volume, loose sound files over
// the pack's, and music tracks from files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../port/plat/WaveBytes.h"
#include "framework/Application.h"
#include "framework/Random.h"
#include "framework/SoundHook.h"
#include "host/SoundPlayer.h"
#include "pack/PackWriter.h"
#include "port/plat/DebugLog.h"
#include "port/plat/File.h"
#include "support/plat/ScopedHeadless.h"

namespace sound_player_test {

namespace {

using plat::test::Fmt;
using plat::test::PcmWave;
using plat::test::Riff;

// Plays effects and music through the sound player on headless devices that record what was
// started. The fixture writes a small sound pack into a temporary folder; a test adds loose files
// or tracks, calls Open() and then changes Settings while the player runs. Effects are told apart
// by their channel and byte count, tracks by their path. LogCapture counts diagnostic lines, for
// the cases where silence alone would not show that a problem was reported.
constexpr std::uint32_t kRate = 22050;

// Plain fields that a test changes after the player was opened; the player sees the new value at
// its next call, because it asks these methods each time it needs one.
struct Settings : ISoundSettings {
    int SoundVolume() const override { return sound; }
    int MusicVolume() const override { return music; }
    bool AutoTurnsRunning() const override { return autoTurns; }
    int sound = 100;
    int music = 200;
    bool autoTurns = false;
};

// The debug log's lines while it lives, on standard error with the log switched on.
class LogCapture {
public:
    // The old state is saved before the log is switched on, so the destructor can restore it.
    // gtest allows one capture of standard error at a time, so two of these must not overlap.
    LogCapture() : fBefore(plat::DebugLogOn()) {
        plat::SetDebugLog(true);
        testing::internal::CaptureStderr();
    }
    ~LogCapture() {
        // A capture that was never read still has to be ended, or the next one could not start.
        if (!fTaken) Take();
        plat::SetDebugLog(fBefore);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // How many lines mention `word`; ends the capture.
    int LinesWith(const std::string& word) {
        const std::string text = Take();
        int count = 0;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            count += text.substr(start, end - start).find(word) != std::string::npos;
            start = end + 1;
        }
        return count;
    }

private:
    std::string Take() {
        fTaken = true;
        return testing::internal::GetCapturedStderr();
    }
    bool fBefore;
    bool fTaken = false;
};

// A working folder of the test's own, with the sound pack in it.
class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kv-sound-XXXXXX").string();
        // mkdtemp writes the unique name over the six X characters, so it needs a string it may
        // change.
        fPath = ::mkdtemp(pattern.data());
    }
    ~Folder() {
        // With an error code the removal reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(fPath, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::string File(const std::string& name) const { return fPath + "/" + name; }
    const std::string& Path() const { return fPath; }
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        // Names such as "music/track01.ogg" need their subfolder made first.
        std::filesystem::create_directories(std::filesystem::path(File(name)).parent_path());
        ASSERT_TRUE(plat::WriteFileAtomically(File(name), bytes.data(), bytes.size())) << name;
    }

private:
    std::string fPath;
};

class SoundPlayerTest : public testing::Test {
protected:
    SoundPlayerTest() {
        gfx::PackWriter writer;
        // The size of each sound is a tenth of its number, so the bytes played tell which one was
        // found: 700 for 7000 and 300 for 3000. 7002 also gives 700, as the division drops the
        // rest.
        for (std::uint32_t number : {7000u, 7002u, 3000u})
            EXPECT_TRUE(writer.add(gfx::PackType::Wave, number, PcmWave(1, kRate, 16, number / 10)));
        folder.Write("sounds.kpk", writer.finish());
    }

    TSoundPlayer& Open() {
        // On a second call the assignment destroys the earlier player before the new one is
        // opened, so the old one's clean-up cannot undo what Open() sets.
        player = std::make_unique<TSoundPlayer>(settings, folder.File("sounds.kpk"), folder.Path());
        player->Open(kSoundIdle);
        return *player;
    }
    void AddTracks(int count) {
        for (int track = 1; track <= count; ++track) {
            char name[32];
            // The two digits match the names the player looks for. The tests add their tracks
            // before Open(), and four bytes are enough because the headless music only records the
            // path.
            std::snprintf(name, sizeof name, "music/track%02d.ogg", track);
            folder.Write(name, {'O', 'g', 'g', 'S'});
        }
    }
    const std::vector<plat::HeadlessAudio::Played>& Played() { return h.audio().played(); }

    static constexpr std::int16_t kSoundIdle = 15;
    plat::ScopedHeadless h;
    TApplication app;
    Folder folder;
    Settings settings;
    // Declared last so that it is destroyed first, while the settings, folder, application and
    // devices it uses are still there.
    std::unique_ptr<TSoundPlayer> player;
};

TEST_F(SoundPlayerTest, EffectsTakeTurnsOnTheTwoChannelsAndAThirdRestartsChannelZero) {
    TSoundPlayer& p = Open();
    p.PlaySound(7000, 0, 1);
    p.PlaySound(7002, 0, 0);
    p.PlaySound(3000, 0, 0);
    ASSERT_EQ(Played().size(), 3u);
    // Channel and size of each effect in order. The third goes back to channel 0 without waiting
    // for the first to end, which leaves channel 1 next.
    const std::vector<std::pair<int, std::size_t>> expected = {{0, 700}, {1, 700}, {0, 300}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Played()[i].channel, expected[i].first) << i;
        EXPECT_EQ(Played()[i].bytes, expected[i].second) << i;
    }
    EXPECT_EQ(p.NextChannel(), 1);
}

TEST_F(SoundPlayerTest, VolumeZeroStartsNoChannelAndKeepsTheTurn) {
    TSoundPlayer& p = Open();
    p.PlaySound(7000, 0, 0);
    settings.sound = 0;
    p.PlaySound(7002, 0, 0);
    // The silent effect did not use up channel 1, so the next audible one gets it.
    EXPECT_EQ(p.NextChannel(), 1);
    settings.sound = 40;
    p.PlaySound(7002, 0, 0);
    ASSERT_EQ(Played().size(), 2u);
    EXPECT_EQ(Played()[1].channel, 1);
    // The volume of the preferences is the channels' volume.
    EXPECT_EQ(h.audio().volume(), 40);
}

TEST_F(SoundPlayerTest, ASoundNeitherLooseNorInThePackPlaysNothingButTakesItsTurn) {
    TSoundPlayer& p = Open();
    p.PlaySound(1234, 0, 0);
    EXPECT_TRUE(Played().empty());
    // Unlike an effect at volume 0, a sound that cannot be found does move the turn on.
    EXPECT_EQ(p.NextChannel(), 1);
}

TEST_F(SoundPlayerTest, WithoutASoundDeviceEffectsAreSilent) {
    h.audio().setAvailable(false);
    TSoundPlayer& p = Open();
    EXPECT_FALSE(p.IsSoundEnabled());
    p.PlaySound(7000, 0, 0);
    EXPECT_TRUE(Played().empty());
}

TEST_F(SoundPlayerTest, ALooseFileInTheWorkingFolderOverridesThePack) {
    // 1234 bytes cannot be mistaken for the 700 of the pack's own 7000.
    folder.Write("7000.wav", PcmWave(1, kRate, 16, 1234));
    TSoundPlayer& p = Open();
    p.PlaySound(7000, 0, 1);
    p.PlaySound(7002, 0, 0);
    ASSERT_EQ(Played().size(), 2u);
    EXPECT_EQ(Played()[0].bytes, 1234u);
    EXPECT_EQ(Played()[1].bytes, 700u); // no loose 7002: the pack's
}

TEST_F(SoundPlayerTest, ALongLooseSoundIsCutAtTheChannelsFiveSeconds) {
    // Seven seconds of 16-bit mono are 22050 x 2 x 7 = 308700 bytes; the first five, 220500, are
    // what the channel gets.
    folder.Write("7000.wav", PcmWave(1, kRate, 16, kRate * 2 * 7));
    TSoundPlayer& p = Open();
    p.PlaySound(7000, 0, 0);
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0].bytes, std::size_t{kRate} * 2 * 5);
}

TEST_F(SoundPlayerTest, ALooseFileThePlatformRefusesPlaysNothingAndIsReportedOnce) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"not PCM", Riff({{"fmt ", Fmt(2, 1, kRate, 4, 0)}, {"data", std::vector<std::uint8_t>(100)}})},
        {"data longer than the file", Riff({{"fmt ", Fmt(1, 1, kRate, 16)}, {"data", std::vector<std::uint8_t>(10), 5000}})},
        {"bad block size", [] {
             std::vector<std::uint8_t> fmt = Fmt(1, 1, kRate, 16);
             // Byte 12 of the format chunk is the low byte of the block size. One channel of 16
             // bits needs 2, so 3 contradicts the rest of the header.
             fmt[12] = 3;
             return Riff({{"fmt ", fmt}, {"data", std::vector<std::uint8_t>(100)}});
         }()},
        {"not a WAVE", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.audio().clear();
        folder.Write("7000.wav", c.bytes);
        // Starts before the player is opened and ends with this pass, so each case counts its own
        // lines.
        LogCapture log;
        TSoundPlayer& p = Open();
        p.PlaySound(7000, 0, 0);
        // Played a second time so that the single log line below proves the report is not
        // repeated.
        p.PlaySound(7000, 0, 0);
        EXPECT_TRUE(Played().empty()); // not the pack's 7000 either
        EXPECT_EQ(log.LinesWith("7000.wav"), 1);
    }
}

TEST_F(SoundPlayerTest, OpeningMakesThePlayerTheClickSoundAndAnIdleCohandlerUntilFreed) {
    TSoundPlayer& p = Open();
    EXPECT_EQ(p.GetIdleFrequency(), kSoundIdle);
    // The player is now what the framework calls for its click sound, without a test passing it
    // along.
    EXPECT_EQ(&SoundHook(), static_cast<ISoundHook*>(&p));
    PlayClickSound(kClickSound);
    EXPECT_EQ(Played().size(), 1u);
    player.reset();
    // The hook must no longer lead to the freed player; the count stays at 1.
    PlayClickSound(kClickSound);
    EXPECT_EQ(Played().size(), 1u);
    app.IdleCohandlers(1); // the freed player is no longer called
}

TEST_F(SoundPlayerTest, WithoutMusicFilesMusicIsOffSilentlyWithOneDiagnosticLine) {
    // Begins before Open(), so the one line is caught whether opening or a later call writes it.
    LogCapture log;
    TSoundPlayer& p = Open();
    EXPECT_EQ(p.TrackCount(), 0);
    // The number asked for is answered as if the track existed, while a random choice among no
    // tracks answers 0.
    EXPECT_EQ(p.PlayMusicTrack(3), 3);
    EXPECT_EQ(p.PlayRandomTrack(), 0);
    // Repeated idle calls must not write the diagnostic line again.
    for (int i = 0; i < 10; ++i) p.DoIdle(1);
    EXPECT_FALSE(p.StopMusic());
    EXPECT_TRUE(h.music().played().empty());
    EXPECT_TRUE(h.boxes().shown().empty());
    EXPECT_EQ(log.LinesWith("music"), 1);
}

// The watch asks for wake-ups only while a track plays, not for a still, silent screen.
TEST_F(SoundPlayerTest, TheMusicWatchWantsWakingOnlyWhileMusicPlays) {
    AddTracks(2);
    TSoundPlayer& p = Open();
    EXPECT_FALSE(p.HasTimedIdleWork());
    p.PlayMusicTrack(1);
    EXPECT_TRUE(p.HasTimedIdleWork());
    // The track ends by itself here; below, StopMusic() ends one early. Either way the wake-ups
    // stop.
    h.music().finish();
    EXPECT_FALSE(p.HasTimedIdleWork());
    p.PlayMusicTrack(2);
    EXPECT_TRUE(p.StopMusic());
    EXPECT_FALSE(p.HasTimedIdleWork());
}

TEST_F(SoundPlayerTest, TwelveTracksPlayOnceEachPerCycleAndTheThirteenthStartsANewCycle) {
    AddTracks(12);
    TSoundPlayer& p = Open();
    ASSERT_EQ(p.TrackCount(), 12);
    // A fixed seed makes the order of the tracks the same on each run.
    SeedGameRandom(7);
    std::set<std::string> cycle;
    for (int i = 0; i < 12; ++i) {
        const std::int16_t track = p.PlayRandomTrack();
        EXPECT_EQ(h.music().played().back(), p.TrackPath(track));
        cycle.insert(h.music().played().back());
    }
    // A set drops repeats, so twelve entries after twelve plays mean that no track came twice.
    EXPECT_EQ(cycle.size(), 12u);
    const std::int16_t next = p.PlayRandomTrack();
    // The new cycle may begin with whichever track the random numbers give, so only the range is
    // checked.
    EXPECT_GE(next, 1);
    EXPECT_LE(next, 12);
    EXPECT_EQ(h.music().played().size(), 13u);
}

TEST_F(SoundPlayerTest, ATrackPlaysOnceAndTheIdleWatchStopsMusicThatIsNotWanted) {
    AddTracks(4);
    TSoundPlayer& p = Open();
    EXPECT_EQ(p.PlayMusicTrack(2), 2);
    EXPECT_EQ(h.music().played(), std::vector<std::string>{p.TrackPath(2)});
    EXPECT_TRUE(p.MusicPlaying());
    EXPECT_EQ(h.music().volume(), 200);
    // The wanted track again does nothing, even when it has finished.
    h.music().finish();
    EXPECT_EQ(p.PlayMusicTrack(2), 2);
    // The count stays at one: a finished track is not started again by asking for it once more.
    EXPECT_EQ(h.music().played().size(), 1u);

    // The watch stops a track that is no longer the wanted one.
    EXPECT_EQ(p.PlayMusicTrack(1), 1);
    EXPECT_TRUE(h.music().isPlaying());
    // Track 1 goes on playing while 3 becomes the wanted one, which creates the mismatch the watch
    // has to find.
    settings.music = 0; // recorded but not played
    EXPECT_EQ(p.PlayMusicTrack(3), 3);
    EXPECT_EQ(p.WantedTrack(), 3);
    EXPECT_EQ(h.music().played().size(), 2u);
    // The volume is raised again first, so that the watch stops track 1 for being unwanted and not
    // for a volume of 0.
    settings.music = 100;
    p.DoIdle(1);
    EXPECT_FALSE(h.music().isPlaying());

    // With the music volume at 0 the watch stops what plays.
    EXPECT_EQ(p.PlayMusicTrack(2), 2);
    EXPECT_TRUE(h.music().isPlaying());
    settings.music = 0;
    p.DoIdle(1);
    EXPECT_FALSE(h.music().isPlaying());
    EXPECT_FALSE(p.MusicPlaying());

    settings.music = 100;
    settings.autoTurns = true; // automatic turns play no music
    // The request for 4 answers 1 and starts nothing, so the count stays at three. That answer
    // does not count as having played track 1: once automatic turns are off, asking for 1 starts
    // it as the fourth.
    EXPECT_EQ(p.PlayMusicTrack(4), 1);
    EXPECT_EQ(h.music().played().size(), 3u);
    settings.autoTurns = false;
    EXPECT_EQ(p.PlayMusicTrack(1), 1);
    EXPECT_EQ(h.music().played().size(), 4u);
    EXPECT_TRUE(p.StopMusic());
    EXPECT_FALSE(h.music().isPlaying());
}

} // namespace

} // namespace sound_player_test
