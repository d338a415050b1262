#pragma once
// The sound player: sound effects by number and music by track.
//
// Effects. A sound is read at every play: from the loose file "<number>.wav" in the
// working folder when there is one, else from the sound pack's wave of that number. It
// plays on one of the platform's two effect channels, which take turns (0, 1, 0, ...), so a
// third effect restarts channel 0. A sound volume of 0 plays nothing and keeps the turn.
// The platform cuts a sound at its channel's five seconds and refuses formats it cannot
// play; a loose file it refuses (or that is no WAVE at all) plays nothing and is reported
// once in the debug log.
//
// Music. Track n is the file "music/trackNN.ogg" in the working folder (NN two digits);
// the tracks are those from 01 up to the first one missing. Without any, music is off:
// one line in the debug log, and every music call does nothing. A track plays once; the
// idle routine stops music that is no longer the wanted track, and stops music when the
// music volume is 0. A random track is drawn from a playlist so that each track plays once
// per cycle.
//
// The player is an idle cohandler of the application (Open) and the framework's sound
// hook, so picture buttons click through it; freeing it removes both.

#include "framework/EventHandler.h"
#include "framework/SoundHook.h"
#include "gfx/Pack.h"

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

// What the player reads of the game: the volumes of the preferences and whether automatic
// turns run. The defaults: full sound, no music.
class ISoundSettings {
public:
    virtual ~ISoundSettings() = default;
    // 0..100; 0: no effects.
    virtual int SoundVolume() const { return 100; }
    // 0..255; 0: no music.
    virtual int MusicVolume() const { return 0; }
    virtual bool AutoTurnsRunning() const { return false; }
};

inline constexpr int kMusicTrackLimit = 99;

class TSoundPlayer : public TEventHandler, public ISoundHook {
public:
    // `soundPack`: the path of the sound pack (empty: none); `workingFolder`: where loose
    // sounds and the music folder are looked for.
    TSoundPlayer(ISoundSettings& settings, std::string soundPack, std::string workingFolder = ".");
    ~TSoundPlayer() override;
    TSoundPlayer(const TSoundPlayer&) = delete;
    TSoundPlayer& operator=(const TSoundPlayer&) = delete;

    // Reads the sound pack, enables effects when the machine has a sound device, looks
    // for the music tracks, sets the idle frequency and becomes a cohandler of the
    // application and the framework's sound hook.
    void Open(std::int16_t idleFrequency);
    std::int32_t CanPlay() const { return 1; }
    void Enable() { fSoundEnabled = 1; }
    void Disable() { fSoundEnabled = 0; }
    bool IsSoundEnabled() const { return fSoundEnabled != 0; }
    void StopAll();
    // Both channels, 0..100 percent (the platform's attenuation curve).
    void SetVolume(std::int16_t percent);
    // Plays sound `sound`; the other arguments do not change it. Answers 0.
    std::int32_t Play(std::int16_t sound, std::int16_t a, std::int16_t b, bool flag);
    // Play with the flag set: the entry of the game and of the framework's hook.
    void PlaySound(std::int16_t sound, std::int32_t a, std::int32_t b) override;
    // The music watch; answers 0.
    std::int32_t DoIdle(std::int32_t phase) override;
    // The music watch has work that falls due with time only while music plays: a change
    // of the settings comes with events, whose idle pass runs the watch anyway.
    bool HasTimedIdleWork() override;

    // Plays `track` unless it is already the wanted one, the music volume is 0 or
    // automatic turns run; answers the track (1 when automatic turns stopped it).
    std::int16_t PlayMusicTrack(std::int16_t track);
    // Plays a track drawn from the playlist; answers it, 0 when there is none.
    std::int16_t PlayRandomTrack();
    // Stops the music this player started; answers whether it was playing.
    bool StopMusic();
    // 0..255.
    void SetMusicVolume(std::int16_t volume);

    // The music tracks found by Open.
    int TrackCount() const { return fTrackCount; }
    std::int16_t WantedTrack() const { return fWantedTrack; }
    bool MusicPlaying() const { return fMusicPlaying != 0; }
    int NextChannel() const { return fNextChannel; }
    // "music/trackNN.ogg" inside the working folder.
    std::string TrackPath(int track) const;

private:
    // The WAVE image of the sound into `image`: the loose file or the pack's wave. False
    // when there is none, or the loose file was refused (reported once).
    bool LoadSound(std::int16_t sound, std::vector<std::uint8_t>& file, std::span<const std::uint8_t>& image);
    void ReportOnce(std::int16_t sound, const std::string& what);
    bool StartTrack(std::int16_t track);
    void ApplySoundVolume();

    ISoundSettings& fSettings;
    std::string fSoundPackPath;
    std::string fWorkingFolder;
    gfx::Pack fSoundPack;

    std::int32_t fSoundEnabled = 0;
    std::vector<std::int32_t> fPlaylist;
    std::int16_t fWantedTrack = 0;
    std::int32_t fMusicPlaying = 0;
    std::int16_t fPlayingTrack = 0; // the track this player started last
    int fNextChannel = 0;
    int fTrackCount = 0;
    bool fCohandler = false;
    std::set<std::int16_t> fReported; // loose sounds already reported
};
