/*
 * Plays effects, a beep and music through SDL_mixer, which is loaded at run time and reached
 * through gMixer. The first question about sound opens the device and settles for good whether
 * sound is usable; after that the device may close in silence and be opened again by wake(). Each
 * slot owns the converted samples and the chunk playing on the mixer channel of the same number.
 * Music shares the device, so its calls check that it is open.
 */
#include "port/plat/sdl/SdlDevices.h"
#include "port/pixel/ByteOrder.h"
#include "port/plat/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <numbers>
#include <string>

namespace plat::sdl {

namespace {

constexpr int kDeviceRate = 22050;

// 120 ms of a soft 880 Hz tone, 16-bit mono at the device rate.
const std::vector<std::uint8_t>& BeepSamples() {
    static const std::vector<std::uint8_t> samples = [] {
        // 22050 * 120 / 1000 gives 2646 samples, or 5292 bytes.
        const int count = kDeviceRate * 120 / 1000;
        std::vector<std::uint8_t> bytes;
        bytes.reserve(static_cast<std::size_t>(count) * 2);
        for (int i = 0; i < count; ++i) {
            // The fade covers the last 200 samples: it is still 1.0 at i = 2446 and down to 0.005
            // at i = 2645.
            const double fade = std::min(1.0, (count - i) / 200.0); // no click at the end
            const double v = 6000.0 * fade * std::sin(2.0 * std::numbers::pi * 880.0 * i / kDeviceRate);
            // The step through int16 keeps the bit pattern of negative samples; converting a
            // negative double straight to an unsigned type is undefined.
            byteorder::AppendLE16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
        }
        return bytes;
    }();
    return samples;
}

// Without a sound device the game plays silently; the debug log says why, in one line.
void SoundOff(const std::string& reason) {
    DebugLog("kalvenor: sound is off: %s\n", reason.c_str());
}

// SDL_mixer, loaded when the sound device is first opened rather than with the program:
// with its decoders it brings some forty libraries, which the program's first picture does
// not need. Every function is looked up before any is used; none is used unless all were.
struct Mixer {
    // decltype takes only the type from the SDL_mixer header, so naming a function here does not
    // make the program link to it.
    decltype(&Mix_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;
    decltype(&Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_LoadMUS) loadMusic = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_PlayMusic) playMusic = nullptr;
    decltype(&Mix_PlayingMusic) playingMusic = nullptr;
    decltype(&Mix_HaltMusic) haltMusic = nullptr;
    decltype(&Mix_VolumeMusic) volumeMusic = nullptr;
};

// The mixer once loaded; null before and when it cannot be (`why` then says why).
const Mixer* gMixer = nullptr;

// Keeps only the first missing name in `why`, as later failures find it already filled.
template <typename Function>
bool LookUp(void* library, const char* name, Function& to, std::string& why) {
    to = reinterpret_cast<Function>(::dlsym(library, name));
    if (!to && why.empty()) why = std::string("the mixer library has no ") + name;
    return to != nullptr;
}

// Tries once per process and gives later callers the same result and reason. On success the
// library is never closed, since the pointers in `mixer` lead into it.
const Mixer* LoadMixer(std::string& why) {
    static Mixer mixer;
    static bool tried = false;
    static std::string failure;
    if (tried) {
        why = failure;
        return gMixer;
    }
    tried = true;
    // RTLD_NOW resolves the library's symbols here, so an unresolved one fails the load and not a
    // later call.
    void* library = ::dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = ::dlerror();
        failure = std::string("the mixer library cannot be loaded (") + (error ? error : "?") + ")";
        why = failure;
        return nullptr;
    }
    bool all = true;
    all &= LookUp(library, "Mix_OpenAudioDevice", mixer.openAudioDevice, failure);
    all &= LookUp(library, "Mix_CloseAudio", mixer.closeAudio, failure);
    all &= LookUp(library, "Mix_AllocateChannels", mixer.allocateChannels, failure);
    all &= LookUp(library, "Mix_QuerySpec", mixer.querySpec, failure);
    all &= LookUp(library, "Mix_QuickLoad_RAW", mixer.quickLoadRaw, failure);
    all &= LookUp(library, "Mix_FreeChunk", mixer.freeChunk, failure);
    all &= LookUp(library, "Mix_PlayChannelTimed", mixer.playChannelTimed, failure);
    all &= LookUp(library, "Mix_HaltChannel", mixer.haltChannel, failure);
    all &= LookUp(library, "Mix_Playing", mixer.playing, failure);
    all &= LookUp(library, "Mix_Volume", mixer.volume, failure);
    all &= LookUp(library, "Mix_LoadMUS", mixer.loadMusic, failure);
    all &= LookUp(library, "Mix_FreeMusic", mixer.freeMusic, failure);
    all &= LookUp(library, "Mix_PlayMusic", mixer.playMusic, failure);
    all &= LookUp(library, "Mix_PlayingMusic", mixer.playingMusic, failure);
    all &= LookUp(library, "Mix_HaltMusic", mixer.haltMusic, failure);
    all &= LookUp(library, "Mix_VolumeMusic", mixer.volumeMusic, failure);
    // The pointers found so far are dead once the library is closed; gMixer stays null, so nobody
    // reaches them.
    if (!all) {
        ::dlclose(library);
        why = failure;
        return nullptr;
    }
    gMixer = &mixer;
    return gMixer;
}

} // namespace

// Chunks are released while the device is still open. The audio subsystem is left whenever usable_
// is set, even if the device is resting, because open() entered it once and resting does not leave
// it.
SdlAudio::~SdlAudio() {
    if (open_) {
        for (int slot = 0; slot < static_cast<int>(slots_.size()); ++slot) release(slot);
        gMixer->closeAudio();
    }
    if (usable_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::available() const {
    // Opening the device is what answering the question takes; it changes nothing played.
    if (!tried_) const_cast<SdlAudio*>(this)->open();
    return usable_;
}

// A failed reopening leaves usable_ set, so a later sound tries again.
bool SdlAudio::wake() {
    if (open_ || !available()) return open_;
    if (gMixer->openAudioDevice(kDeviceRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
        DebugLog("kalvenor: the sound device cannot be opened again: %s\n", SDL_GetError());
        return false;
    }
    gMixer->allocateChannels(static_cast<int>(slots_.size()));
    open_ = true;
    // Newly allocated channels start at full volume, so the attenuation has to be applied again.
    applyAttenuation(attenuation());
    return true;
}

bool SdlAudio::busy() const { return open_ && (gMixer->playing(-1) != 0 || gMixer->playingMusic() != 0); }

// Closes the device after kRestAfterMs without sound. startedSinceLook_ catches a sound that began
// and ended between two looks, and the test against silentSinceMs_ keeps the unsigned subtraction
// below from wrapping if the time goes back.
void SdlAudio::restWhenSilent(std::uint64_t nowMs) {
    if (!open_) return;
    if (busy() || startedSinceLook_ || nowMs < silentSinceMs_) {
        silentSinceMs_ = nowMs;
        startedSinceLook_ = false;
        return;
    }
    if (nowMs - silentSinceMs_ < kRestAfterMs) return;
    for (int slot = 0; slot < static_cast<int>(slots_.size()); ++slot) release(slot);
    gMixer->closeAudio();
    open_ = false;
}

// tried_ is set before anything can fail, so a failure is logged once and not repeated. Every
// failure after SDL_InitSubSystem leaves the subsystem again, which is why the destructor does so
// only when usable_ is set.
bool SdlAudio::open() {
    if (open_ || tried_) return open_;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SoundOff(SDL_GetError());
        return false;
    }
    // A driver that lists no output device has nothing to play on. Asking it for its
    // default device all the same is what makes ALSA without a sound card print a screenful
    // of its own errors, so the device is not asked for. (A driver that cannot list its
    // devices answers below 0 and is asked.)
    if (SDL_GetNumAudioDevices(0) == 0) {
        const char* driver = SDL_GetCurrentAudioDriver();
        SoundOff(std::string("no sound device (audio driver ") + (driver ? driver : "?") + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    std::string why;
    const Mixer* mixer = LoadMixer(why);
    if (!mixer) {
        SoundOff(why);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The channels' own format; SDL converts to whatever the device really takes.
    if (mixer->openAudioDevice(kDeviceRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
        SoundOff(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixer->allocateChannels(static_cast<int>(slots_.size()));
    open_ = true;
    usable_ = true;
    applyAttenuation(attenuation());
    return true;
}

// Needs a loaded mixer. It may be called on an empty slot.
void SdlAudio::release(int slot) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    gMixer->haltChannel(slot); // the mixer lets go of the chunk before it is freed
    if (s.chunk) gMixer->freeChunk(s.chunk);
    s.chunk = nullptr;
    s.samples.clear();
}

// Replaces what the slot plays with a sound converted to the device's format; true only if it
// started. The old sound is stopped first, so it is gone even when the new one fails.
bool SdlAudio::load(int slot, const WaveFormat& format, const std::uint8_t* data, std::size_t size) {
    if (!wake()) return false;
    startedSinceLook_ = true;
    release(slot);
    int rate = 0, channels = 0;
    Uint16 deviceFormat = 0;
    if (!gMixer->querySpec(&rate, &deviceFormat, &channels)) return false;
    SDL_AudioCVT cvt;
    // Any width other than 8 bits is read as signed 16-bit little-endian.
    const SDL_AudioFormat from = format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(format.channels),
                          static_cast<int>(format.samplesPerSec), deviceFormat,
                          static_cast<Uint8>(channels), rate) < 0)
        return false;
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    // SDL converts in place, so the buffer must hold the largest stage. For example, 1000 bytes of
    // 8-bit mono at 11025 Hz grow to about 4000 as 16-bit at 22050 Hz.
    s.samples.assign(size * static_cast<std::size_t>(std::max(1, cvt.len_mult)), 0);
    std::memcpy(s.samples.data(), data, size);
    std::size_t length = size;
    if (cvt.needed) {
        cvt.buf = s.samples.data();
        cvt.len = static_cast<int>(size);
        if (SDL_ConvertAudio(&cvt) != 0) {
            s.samples.clear();
            return false;
        }
        length = static_cast<std::size_t>(cvt.len_cvt);
    }
    // The chunk points into s.samples without copying, so the vector must not change until
    // release() has freed the chunk.
    s.chunk = gMixer->quickLoadRaw(s.samples.data(), static_cast<Uint32>(length));
    if (!s.chunk) {
        s.samples.clear();
        return false;
    }
    // 0 means no repeats and -1 no time limit. If no channel starts, the chunk stays in the slot
    // until the next release().
    return gMixer->playChannelTimed(slot, s.chunk, 0, -1) == slot;
}

bool SdlAudio::startChannel(int channel, const Wave& sound) {
    return load(channel, sound.format, sound.data.data(), sound.data.size());
}

void SdlAudio::stopChannel(int channel) {
    if (open_) release(channel);
}

void SdlAudio::applyAttenuation(std::int32_t hundredthsOfDb) {
    // A gain of 0.5 gives 64 of the mixer's 128. With the device closed only mixVolume_ changes,
    // and wake() applies the attenuation later.
    mixVolume_ = static_cast<int>(std::lround(AttenuationGain(hundredthsOfDb) * MIX_MAX_VOLUME));
    if (!open_) return;
    for (int channel = 0; channel < kChannels; ++channel) gMixer->volume(channel, mixVolume_);
}

void SdlAudio::beep() {
    if (!available()) return;
    WaveFormat format;
    format.formatTag = kWaveFormatPcm;
    format.channels = 1;
    format.samplesPerSec = kDeviceRate;
    format.bitsPerSample = 16;
    format.blockAlign = 2;
    format.avgBytesPerSec = kDeviceRate * 2;
    const std::vector<std::uint8_t>& samples = BeepSamples();
    // A beep during a beep cuts the first one off, as load() releases the slot.
    load(kBeepChannel, format, samples.data(), samples.size());
}

// stop() asks audio_ whether it is open, so the SdlAudio must outlive this object.
SdlMusic::~SdlMusic() { stop(); }

// The previous piece ends first, so a failed play() leaves no music.
bool SdlMusic::play(const std::string& path) {
    stop();
    if (!audio_.available() || !audio_.wake()) return false;
    music_ = gMixer->loadMusic(path.c_str());
    if (!music_) {
        DebugLog("kalvenor: cannot play the music file %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    // The volume may have been set while the device was closed, when the mixer could not be told.
    setVolume(volume());
    if (gMixer->playMusic(music_, 0) != 0) {
        stop();
        return false;
    }
    return true;
}

// music_ stays set after a piece ends by itself, so the mixer has to be asked too.
bool SdlMusic::isPlaying() const { return music_ && audio_.isOpen() && gMixer->playingMusic() != 0; }

void SdlMusic::stop() {
    if (!music_) return;
    if (audio_.isOpen()) gMixer->haltMusic();
    gMixer->freeMusic(music_);
    music_ = nullptr;
}

void SdlMusic::setVolume(int volume) {
    Music::setVolume(volume);
    // Scales 0..255 to the mixer's 0..128: 255 gives 128, and 128 gives 64 after rounding down.
    if (audio_.isOpen()) gMixer->volumeMusic(this->volume() * MIX_MAX_VOLUME / 255);
}

} // namespace plat::sdl
