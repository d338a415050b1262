#pragma once
// Sound: two effect channels that play WAVE images from memory, and music from files.
//
// Effects. play() starts a whole RIFF WAVE image (Wave.h) on channel 0 or 1 from its
// start, once, and replaces whatever that channel played. A channel holds at most five
// seconds: a longer sound is cut there. Only plain PCM plays (CheckPlayableFormat); any
// other image, a bad channel or a machine without a sound device makes play() answer
// false and changes nothing. setVolume() takes 0..100 percent and sets both channels to
// the attenuation of VolumeAttenuation().
//
// A backend derives from Audio and drives its device through the protected hooks; the
// checks and the volume are kept here.

#include "port/plat/Wave.h"

#include <cstdint>
#include <span>
#include <string>

namespace plat {

// The attenuation of a volume percentage, in hundredths of a decibel (0 or negative):
// -e^(0.092 x (100 - percent)) truncated toward zero, 0 when positive, and -9999 when at or
// below -10000. 100 gives -1, 50 gives -99, 0 gives -9897.
std::int32_t VolumeAttenuation(int percent);
// The linear amplitude factor (0..1) of an attenuation in hundredths of a decibel.
double AttenuationGain(std::int32_t hundredthsOfDb);

class Audio {
public:
    static constexpr int kChannels = 2;
    static constexpr std::uint32_t kChannelSeconds = 5;

    Audio() = default;
    virtual ~Audio() = default;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Whether a sound device is there to play on.
    virtual bool available() const = 0;

    bool play(int channel, std::span<const std::uint8_t> waveImage);
    // Stops the channel (a bad channel is ignored).
    void stop(int channel);
    void stopAll();

    void setVolume(int percent);
    int volume() const { return volume_; }
    std::int32_t attenuation() const { return VolumeAttenuation(volume_); }

protected:
    // Plays the sound (playable, at most five seconds, not empty) on the channel from its
    // start, once, replacing what played there. False when the device refused it.
    virtual bool startChannel(int channel, const Wave& sound) = 0;
    virtual void stopChannel(int channel) = 0;
    virtual void applyAttenuation(std::int32_t hundredthsOfDb) = 0;

private:
    int volume_ = 100;
};

// Music: one piece at a time, played from a music file (Ogg Vorbis) once through. This
// base is a machine without music: it plays nothing and says so; a backend overrides it.
// The volume is 0..255 (0: silent).
class Music {
public:
    Music() = default;
    virtual ~Music() = default;
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // Starts the file at `path` from its start, once, replacing what played. False when
    // it cannot be played (then nothing plays).
    virtual bool play(const std::string& /*path*/) { return false; }
    // Whether a piece is still playing.
    virtual bool isPlaying() const { return false; }
    virtual void stop() {}
    virtual void setVolume(int volume) { volume_ = volume < 0 ? 0 : volume > 255 ? 255 : volume; }
    int volume() const { return volume_; }

private:
    int volume_ = 255;
};

} // namespace plat
