/*
 * Plays numbered sound effects from loose files or a pack, and numbered music tracks from a
 * folder, through the platform's audio services. Open prepares the pack, counts the tracks and
 * registers the player; the destructor takes the registrations back. An effect goes from Play
 * through LoadSound to a channel. For music, the play methods record a wanted track and try to
 * start it, while DoIdle compares it with the track last started and follows the volume setting.
 */
#include "host/SoundPlayer.h"

#include "framework/Application.h"
#include "framework/Random.h"
#include "port/plat/DebugLog.h"
#include "port/plat/File.h"
#include "port/plat/Platform.h"
#include "port/plat/Wave.h"

#include <cstdio>
#include <utility>

namespace {

// A loose sound larger than this is not read: five seconds of the largest playable format
// (96000 samples a second, 16-bit stereo) take under 2 MiB.
constexpr std::uint64_t kMaxLooseSoundBytes = 8u << 20;

// Why the platform refuses the image, for the report.
std::string RefusalOf(std::span<const std::uint8_t> image) {
    // The checks run in the order parse, then format, since the format is known only after
    // parsing. The fixed text at the end covers an image that passes both and was still not
    // played.
    plat::Wave wave;
    const plat::WaveResult parsed = plat::ParseWave(image, wave);
    if (!parsed) return parsed.message;
    const std::string format = plat::CheckPlayableFormat(wave.format);
    return format.empty() ? "the sound device refused it" : format;
}

} // namespace

TSoundPlayer::TSoundPlayer(ISoundSettings& settings, std::string soundPack, std::string workingFolder)
    : fSettings(settings), fSoundPackPath(std::move(soundPack)), fWorkingFolder(std::move(workingFolder)) {}

TSoundPlayer::~TSoundPlayer() {
    // The hook is cleared only while it is still this player; one installed later stays.
    if (&SoundHook() == static_cast<ISoundHook*>(this)) SetSoundHook(nullptr);
    if (fCohandler && gApplication) gApplication->InstallCohandler(this, 0);
    fPlaylist.clear();
    StopAll();
    StopMusic();
}

void TSoundPlayer::Open(std::int16_t idleFrequency) {
    IEventHandler(nullptr);
    // A second Open keeps a pack that is already open, but counts the tracks afresh.
    if (!fSoundPack.isOpen() && !fSoundPackPath.empty()) fSoundPack.open(fSoundPackPath);
    if (plat::Current().audio().available()) Enable();
    else Disable();
    ApplySoundVolume();

    fPlaylist.clear();
    fWantedTrack = 0;
    // Counting stops at the first gap: with tracks 01, 02 and 04 present the count is 2, and
    // StartTrack refuses 4.
    fTrackCount = 0;
    while (fTrackCount < kMusicTrackLimit && plat::FileExists(TrackPath(fTrackCount + 1))) ++fTrackCount;
    if (fTrackCount == 0)
        plat::DebugLog("kalvenor: music is off: no %s in the working folder\n", "music/track01.ogg");

    SetIdleFrequency(idleFrequency);
    // The flag keeps a repeated Open from registering twice and tells the destructor whether there
    // is anything to remove.
    if (gApplication && !fCohandler) {
        gApplication->InstallCohandler(this, 1);
        fCohandler = true;
    }
    SetSoundHook(this);
}

void TSoundPlayer::StopAll() { plat::Current().audio().stopAll(); }

void TSoundPlayer::SetVolume(std::int16_t percent) { plat::Current().audio().setVolume(percent); }

void TSoundPlayer::ApplySoundVolume() {
    const int volume = fSettings.SoundVolume();
    if (plat::Current().audio().volume() != volume) SetVolume(static_cast<std::int16_t>(volume));
}

std::int32_t TSoundPlayer::Play(std::int16_t sound, std::int16_t, std::int16_t, bool) {
    if (fSettings.SoundVolume() == 0) return 0;
    const int channel = fNextChannel;
    // The turn passes on before the device and the sound are checked, so a sound that cannot be
    // found still uses it up: if it had channel 0, the next one goes to channel 1.
    fNextChannel = channel + 1 == plat::Audio::kChannels ? 0 : channel + 1;
    plat::Audio& audio = plat::Current().audio();
    if (fSoundEnabled == 0 || !audio.available()) return 0;
    ApplySoundVolume();

    // The image may be a view into this buffer, so the buffer has to live until the play call is
    // done.
    std::vector<std::uint8_t> file;
    std::span<const std::uint8_t> image;
    if (!LoadSound(sound, file, image)) return 0;
    // The buffer is empty when the wave came from the pack, so only a refused loose file is
    // reported.
    if (!audio.play(channel, image) && !file.empty()) ReportOnce(sound, RefusalOf(image));
    return 0;
}

void TSoundPlayer::PlaySound(std::int16_t sound, std::int32_t a, std::int32_t b) {
    Play(sound, static_cast<std::int16_t>(a), static_cast<std::int16_t>(b), true);
}

bool TSoundPlayer::LoadSound(std::int16_t sound, std::vector<std::uint8_t>& file, std::span<const std::uint8_t>& image) {
    char name[16];
    std::snprintf(name, sizeof name, "%d.wav", static_cast<int>(sound));
    const std::string path = plat::PathInFolder(fWorkingFolder, name);
    // A loose file that exists hides the pack's wave even when it is bad: each failure in this
    // block ends the load without trying the pack.
    if (plat::FileExists(path)) {
        plat::File in;
        if (!in.open(path, plat::File::Mode::Read) || in.length() < 0) {
            ReportOnce(sound, "the file cannot be read");
            return false;
        }
        // Checked before the buffer is sized, so an oversized file costs no memory. The length is
        // known not to be negative here, which makes the cast exact.
        if (static_cast<std::uint64_t>(in.length()) > kMaxLooseSoundBytes) {
            ReportOnce(sound, "the file is larger than a sound can be");
            return false;
        }
        file.resize(static_cast<std::size_t>(in.length()));
        if (in.read(file.data(), file.size()) != file.size()) {
            ReportOnce(sound, "the file cannot be read");
            return false;
        }
        image = file;
        plat::Wave wave;
        if (const plat::WaveResult parsed = plat::ParseWave(image, wave); !parsed) {
            ReportOnce(sound, parsed.message);
            return false;
        }
        return true;
    }
    // Going through 16 unsigned bits keeps a negative number within the 16-bit range: -1 looks up
    // 65535, not 4294967295.
    image = fSoundPack.find(gfx::PackType::Wave, static_cast<std::uint32_t>(static_cast<std::uint16_t>(sound)));
    return image.data() != nullptr;
}

void TSoundPlayer::ReportOnce(std::int16_t sound, const std::string& what) {
    // The insert reports false for a number already in the set, which ends every later report for
    // that sound.
    if (!fReported.insert(sound).second) return;
    plat::DebugLog("kalvenor: the sound file %d.wav plays nothing: %s\n", static_cast<int>(sound), what.c_str());
}

std::string TSoundPlayer::TrackPath(int track) const {
    char name[32];
    std::snprintf(name, sizeof name, "music/track%02d.ogg", track);
    return plat::PathInFolder(fWorkingFolder, name);
}

bool TSoundPlayer::StartTrack(std::int16_t track) {
    if (track < 1 || track > fTrackCount) return false;
    plat::Music& music = plat::Current().music();
    music.setVolume(fSettings.MusicVolume());
    if (!music.play(TrackPath(track))) return false;
    // Set only after a successful start, because DoIdle compares it with the wanted track.
    fPlayingTrack = track;
    return true;
}

std::int16_t TSoundPlayer::PlayMusicTrack(std::int16_t track) {
    if (track == fWantedTrack) return track;
    // Recorded before the volume and automatic-turn checks, so DoIdle can stop an older track even
    // when this one is not started.
    fWantedTrack = track;
    if (fSettings.MusicVolume() == 0) return track;
    if (fSettings.AutoTurnsRunning()) return 1;
    if (StartTrack(track)) fMusicPlaying = 1;
    return track;
}

std::int16_t TSoundPlayer::PlayRandomTrack() {
    if (fTrackCount == 0) {
        fPlaylist.clear();
        fMusicPlaying = 0;
        return 0;
    }
    if (fPlaylist.empty()) {
        for (int track = 1; track <= fTrackCount; ++track) fPlaylist.push_back(track);
        fWantedTrack = 0;
    }
    // The unsigned cast keeps a negative random value from giving a negative index. With three
    // tracks left, a value of 7 picks index 1, the second of them.
    const std::size_t at = static_cast<std::size_t>(static_cast<std::uint32_t>(GameRandom())) % fPlaylist.size();
    fWantedTrack = static_cast<std::int16_t>(fPlaylist[at]);
    // The drawn track leaves the list, so it cannot come again until the list has run empty and is
    // refilled.
    fPlaylist.erase(fPlaylist.begin() + static_cast<std::ptrdiff_t>(at));
    StartTrack(fWantedTrack);
    fMusicPlaying = 1;
    return fWantedTrack;
}

bool TSoundPlayer::StopMusic() {
    // Music that this player has not marked as its own is left alone.
    if (fMusicPlaying == 0) return false;
    plat::Music& music = plat::Current().music();
    const bool playing = music.isPlaying();
    if (playing) music.stop();
    fMusicPlaying = 0;
    return playing;
}

void TSoundPlayer::SetMusicVolume(std::int16_t volume) { plat::Current().music().setVolume(volume); }

bool TSoundPlayer::HasTimedIdleWork() { return plat::Current().music().isPlaying(); }

std::int32_t TSoundPlayer::DoIdle(std::int32_t) {
    plat::Music& music = plat::Current().music();
    const int volume = fSettings.MusicVolume();
    if (volume != 0) {
        if (music.volume() != volume) SetMusicVolume(static_cast<std::int16_t>(volume));
        if (fTrackCount > 0) {
            // This only stops the outdated track; starting the wanted one is left to the play
            // methods.
            if (music.isPlaying() && fPlayingTrack != fWantedTrack) music.stop();
        } else {
            fWantedTrack = 0;
        }
    } else if (fMusicPlaying != 0) {
        if (music.isPlaying()) music.stop();
        fMusicPlaying = 0;
    }
    return 0;
}
