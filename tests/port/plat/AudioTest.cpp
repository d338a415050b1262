/*
 * Checks the sound side of the platform layer: the volume curve, the wave reader, the test for
 * playable formats, and the headless audio and music devices. The wave tests build RIFF images in
 * memory and pass them to ParseWave, which either fills a Wave or returns an error with a message.
 * The channel tests play such images on the headless device and then read back what it recorded:
 * the sounds with their byte counts, and the stops per channel. The device comes from a
 * ScopedHeadless, which also makes it the one reached through Current().
 */
#include "port/plat/Audio.h"
#include "port/plat/Platform.h"
#include "port/plat/Wave.h"
#include "support/plat/ScopedHeadless.h"

#include "WaveBytes.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

using test::Chunk;
using test::Fmt;
using test::PcmWave;
using test::Riff;

TEST(AudioTest, VolumeAttenuationFollowsTheCurve) {
    struct Case {
        int percent;
        std::int32_t attenuation;
    };
    // Percentages outside 0 to 100 leave the curve: 101 and above give 0, although 100 itself
    // gives -1, and negative ones give -9999, below the -9897 of 0 percent.
    for (Case c : {Case{100, -1}, Case{75, -9}, Case{50, -99}, Case{25, -992}, Case{10, -3944},
                   Case{0, -9897}, Case{101, 0}, Case{150, 0}, Case{-1, -9999}, Case{-1000, -9999}}) {
        EXPECT_EQ(VolumeAttenuation(c.percent), c.attenuation) << c.percent << "%";
    }
}

TEST(AudioTest, AttenuationGainIsAmplitudeInHundredthsOfDecibels) {
    EXPECT_DOUBLE_EQ(AttenuationGain(0), 1.0);
    // The gain is 10 to the power of attenuation / 2000: -2000 is -20 dB, a tenth of the
    // amplitude, and -600 is -6 dB, about half.
    EXPECT_NEAR(AttenuationGain(-2000), 0.1, 1e-12);
    EXPECT_NEAR(AttenuationGain(-600), 0.501, 1e-3);
    // -9897 gives about 0.00001, far below the 0.0078 of one mixer step.
    EXPECT_LT(AttenuationGain(VolumeAttenuation(0)), 1.0 / 128); // silent on a 0..128 mixer
}

TEST(WaveTest, ReadsFormatAndDataInEitherOrderSkippingOtherChunks) {
    const std::vector<std::uint8_t> samples{1, 2, 3, 4, 5, 6};
    const std::vector<std::vector<std::uint8_t>> images{
        Riff({{"fmt ", Fmt(1, 1, 22050, 16)}, {"data", samples}}),
        // data first, and an odd-sized chunk whose pad byte must be skipped
        Riff({{"LIST", {9, 9, 9}}, {"data", samples}, {"fmt ", Fmt(1, 2, 44100, 8)}}),
    };
    for (std::size_t i = 0; i < images.size(); ++i) {
        Wave w;
        const WaveResult r = ParseWave(images[i], w);
        ASSERT_TRUE(r) << i << ": " << r.message;
        EXPECT_EQ(std::vector<std::uint8_t>(w.data.begin(), w.data.end()), samples) << i;
        EXPECT_EQ(w.format.formatTag, 1) << i;
        // The samples must not start before the image, as holds for a view into it. Read the data
        // only while the image is alive.
        EXPECT_GE(w.data.data(), images[i].data()) << i;
    }
    // The loop compares only what both images share; this second parse checks the stereo fields of
    // the one with its data first. Two channels of one byte make a block of 2.
    Wave w;
    ASSERT_TRUE(ParseWave(images[1], w));
    EXPECT_EQ(w.format.channels, 2);
    EXPECT_EQ(w.format.samplesPerSec, 44100u);
    EXPECT_EQ(w.format.bitsPerSample, 8);
    EXPECT_EQ(w.format.blockAlign, 2);
}

TEST(WaveTest, NonPcmFormatNeedsItsExtraBytes) {
    Wave w;
    EXPECT_TRUE(ParseWave(Riff({{"fmt ", Fmt(2, 1, 22050, 4, 2)}, {"data", {0, 0}}}), w));
    EXPECT_EQ(w.format.formatTag, 2);
    // No extra count at all, and a count claiming more bytes than the chunk holds.
    std::vector<std::uint8_t> claimsMore = Fmt(2, 1, 22050, 4, 2);
    // Offset 16 is the low byte of the extra count, right after the 16 fixed bytes of the format.
    // It now claims 40 bytes where 2 follow.
    claimsMore[16] = 40;
    for (const auto& fmt : {Fmt(2, 1, 22050, 4), claimsMore}) {
        EXPECT_EQ(ParseWave(Riff({{"fmt ", fmt}, {"data", {0, 0}}}), w).error, kWaveErrNotWaveFile);
    }
}

TEST(WaveTest, RefusesBadImagesWithoutReadingOutsideThem) {
    const std::vector<std::uint8_t> fmt = Fmt(1, 1, 22050, 16);
    std::vector<std::uint8_t> shortFmt = fmt;
    // 14 bytes end before the bits per sample, which are the last two of the 16 fixed bytes.
    shortFmt.resize(14);
    std::vector<std::uint8_t> truncated = Riff({{"fmt ", fmt}, {"data", {1, 2, 3, 4}}});
    // The data chunk still claims 4 bytes but only 3 are left.
    truncated.resize(truncated.size() - 1);
    std::vector<std::uint8_t> cutInFmt = Riff({{"fmt ", fmt}});
    cutInFmt.resize(cutInFmt.size() - 4);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> image;
        std::uint32_t error;
    };
    // Two errors are told apart: kWaveErrCorrupt is for a data chunk that was reached but runs
    // past the end, and kWaveErrNotWaveFile for the failures before that. A RIFF size of 4 + 8 +
    // 16 = 28 covers the form type and the fmt chunk only, so the data chunk behind it does not
    // count. The sizes near 4 GB would wrap round in 32-bit sums and could then pass a bounds
    // check.
    const Case cases[] = {
        {"empty", {}, kWaveErrNotWaveFile},
        {"shorter than the RIFF header", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V'}, kWaveErrNotWaveFile},
        {"another RIFF form", Riff({{"fmt ", fmt}, {"data", {}}}, {}, "AVI "), kWaveErrNotWaveFile},
        {"not RIFF", {'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, kWaveErrNotWaveFile},
        {"no fmt", Riff({{"data", {1, 2}}}), kWaveErrNotWaveFile},
        {"fmt of 14 bytes", Riff({{"fmt ", shortFmt}, {"data", {1, 2}}}), kWaveErrNotWaveFile},
        {"fmt cut off by the end of the file", cutInFmt, kWaveErrNotWaveFile},
        {"no data", Riff({{"fmt ", fmt}}), kWaveErrNotWaveFile},
        {"data chunk after the RIFF size", Riff({{"fmt ", fmt}, {"data", {1, 2}}}, 4 + 8 + 16), kWaveErrNotWaveFile},
        {"data longer than the file", truncated, kWaveErrCorrupt},
        {"data size near 4 GB", Riff({{"fmt ", fmt}, {"data", {1, 2}, 0xFFFFFFF0u}}), kWaveErrCorrupt},
        {"chunk size near 4 GB before fmt", Riff({{"junk", {}, 0xFFFFFFFFu}, {"fmt ", fmt}}), kWaveErrNotWaveFile},
    };
    for (const Case& c : cases) {
        Wave w;
        // No image here has 7 channels, so a 7 afterwards shows that the failed parse left the
        // output alone.
        w.format.channels = 7;
        const WaveResult r = ParseWave(c.image, w);
        EXPECT_EQ(r.error, c.error) << c.what;
        EXPECT_FALSE(r.message.empty()) << c.what;
        EXPECT_EQ(w.format.channels, 7) << c.what << ": output changed on failure";
    }
}

TEST(WaveTest, RiffSizeBeyondTheImageReadsWhatIsThere) {
    Wave w;
    // The RIFF size claims 100000 bytes. Unlike a data chunk that is too long, this is accepted,
    // and the end of the image is the limit.
    ASSERT_TRUE(ParseWave(Riff({{"fmt ", Fmt(1, 1, 22050, 16)}, {"data", {1, 2}}}, 100000), w));
    EXPECT_EQ(w.data.size(), 2u);
}

TEST(WaveTest, PlayableFormatsArePlainPcm) {
    auto format = [](std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
        // The block is channels times whole bytes per sample, so 2 for mono 16-bit. The fourth
        // field stays 0, and the check accepts formats with it so.
        WaveFormat f{tag, channels, rate, 0, static_cast<std::uint16_t>(channels * (bits / 8)), bits};
        return f;
    };
    // An empty string means playable; otherwise the text is not empty.
    EXPECT_EQ(CheckPlayableFormat(format(1, 1, 22050, 16)), "");
    EXPECT_EQ(CheckPlayableFormat(format(1, 2, 44100, 8)), "");
    EXPECT_NE(CheckPlayableFormat(format(3, 1, 22050, 32)), "");
    EXPECT_NE(CheckPlayableFormat(format(1, 1, 22050, 24)), "");
    EXPECT_NE(CheckPlayableFormat(format(1, 3, 22050, 16)), "");
    EXPECT_NE(CheckPlayableFormat(format(1, 0, 22050, 16)), "");
    EXPECT_NE(CheckPlayableFormat(format(1, 1, 4000, 16)), "");
    WaveFormat badBlock = format(1, 1, 22050, 16);
    // One channel of 16 bits needs a block of 2, so 3 contradicts the other fields.
    badBlock.blockAlign = 3;
    EXPECT_NE(CheckPlayableFormat(badBlock), "");
}

class ChannelTest : public ::testing::Test {
protected:
    // Must stay declared before the reference below, since members are initialised in this order
    // and audio is taken from h.
    ScopedHeadless h;
    HeadlessAudio& audio = h.audio();
};

TEST_F(ChannelTest, PlaysOnTheChannelAskedThroughThePlatform) {
    const auto wave = PcmWave(1, 22050, 16, 100);
    EXPECT_EQ(&Current().audio(), &audio);
    // One sound goes through the platform and one through the fixture's reference; both land in
    // the same record, in the order played.
    ASSERT_TRUE(Current().audio().play(1, wave));
    ASSERT_TRUE(audio.play(0, wave));
    ASSERT_EQ(audio.played().size(), 2u);
    EXPECT_EQ(audio.played()[0].channel, 1);
    EXPECT_EQ(audio.played()[0].bytes, 100u);
    EXPECT_EQ(audio.played()[1].channel, 0);
    EXPECT_EQ(audio.played()[1].format.samplesPerSec, 22050u);
}

TEST_F(ChannelTest, RefusesBadChannelsSoundsAndMissingDevices) {
    const auto wave = PcmWave(1, 22050, 16, 100);
    EXPECT_FALSE(audio.play(2, wave));
    EXPECT_FALSE(audio.play(-1, wave));
    EXPECT_FALSE(audio.play(0, std::vector<std::uint8_t>{'R', 'I', 'F', 'F'}));
    EXPECT_FALSE(audio.play(0, Riff({{"fmt ", Fmt(3, 1, 22050, 32)}, {"data", {0, 0, 0, 0}}})));
    // From here the wave itself is good, so only the missing device can be the reason for the
    // refusal.
    audio.setAvailable(false);
    EXPECT_FALSE(audio.play(0, wave));
    EXPECT_TRUE(audio.played().empty());
    EXPECT_EQ(audio.stops(0), 0); // a refused sound leaves the channel as it was
}

TEST_F(ChannelTest, CutsSoundsAtFiveSecondsAndToWholeSamples) {
    struct Case {
        std::uint16_t channels;
        std::uint32_t rate;
        std::uint16_t bits;
        std::size_t bytes;
        std::size_t played;
    };
    // The limit is five seconds of bytes: 22050 Hz x 2 bytes x 5 = 220500, so 264600 are cut to
    // that. At 8000 Hz in 8-bit stereo, 80007 become 80000. Shorter sounds lose only a partial
    // block: 1001 bytes in blocks of 4 leave 1000, and 3 bytes in blocks of 2 leave 2.
    for (Case c : {Case{1, 22050, 16, 6 * 44100, 220500}, Case{1, 22050, 16, 220500, 220500},
                   Case{2, 8000, 8, 5 * 16000 + 7, 5 * 16000}, Case{2, 11025, 16, 1001, 1000},
                   Case{1, 22050, 16, 3, 2}}) {
        // Without clearing, the sounds of earlier cases would still be in the record and its size
        // would not be 1.
        audio.clear();
        ASSERT_TRUE(audio.play(0, PcmWave(c.channels, c.rate, c.bits, c.bytes))) << c.bytes;
        ASSERT_EQ(audio.played().size(), 1u);
        EXPECT_EQ(audio.played()[0].bytes, c.played) << c.channels << "x" << c.bits << " at " << c.rate;
    }
}

TEST_F(ChannelTest, EmptySoundSilencesTheChannel) {
    // One byte is less than a 16-bit sample, so nothing is left after the cut. The call still
    // succeeds: it stops the channel and records no sound.
    EXPECT_TRUE(audio.play(1, PcmWave(1, 22050, 16, 1)));
    EXPECT_TRUE(audio.played().empty());
    EXPECT_EQ(audio.stops(1), 1);
    audio.stopAll();
    audio.stop(5); // ignored
    EXPECT_EQ(audio.stops(0), 1);
    // One stop from the empty sound and one from stopAll(), which also gave channel 0 its single
    // stop.
    EXPECT_EQ(audio.stops(1), 2);
}

TEST_F(ChannelTest, VolumeSetsTheAttenuationOfTheCurve) {
    EXPECT_EQ(audio.volume(), 100);
    audio.setVolume(25);
    EXPECT_EQ(audio.volume(), 25);
    EXPECT_EQ(audio.attenuation(), -992);
}

TEST(MusicTest, TheBaseHasNoMusicAndTheHeadlessOneRecords) {
    Music none;
    EXPECT_FALSE(none.play("music/track01.ogg"));
    EXPECT_FALSE(none.isPlaying());
    // The music volume is held to at most 255, on a scale other than the percentages of the sound
    // volume.
    none.setVolume(300);
    EXPECT_EQ(none.volume(), 255);

    ScopedHeadless h;
    // The cast is unchecked and holds only while h keeps the headless platform current.
    auto& music = static_cast<HeadlessMusic&>(Current().music());
    EXPECT_TRUE(music.play("music/track02.ogg"));
    EXPECT_TRUE(music.isPlaying());
    music.finish();
    EXPECT_FALSE(music.isPlaying());
    music.setHasMusic(false);
    EXPECT_FALSE(music.play("music/track03.ogg"));
    // The refused third track leaves no entry.
    EXPECT_EQ(music.played(), std::vector<std::string>{"music/track02.ogg"});
}

} // namespace
} // namespace plat
