/*
 * Checks and trims a sound before a backend's hooks see it, and turns a volume percentage into an
 * attenuation for them. The channel bounds are tested here, so the hooks get an index of 0 or 1.
 */
#include "port/plat/Audio.h"

#include <algorithm>
#include <cmath>

namespace plat {

std::int32_t VolumeAttenuation(int percent) {
    const double attenuation = -std::exp(0.092 * (100.0 - percent));
    // A negative percentage lands here: -1 gives about -10850, answered as -9999.
    if (attenuation <= -10000.0) return -9999;
    const auto truncated = static_cast<std::int32_t>(attenuation); // toward zero
    return truncated > 0 ? 0 : truncated;
}

double AttenuationGain(std::int32_t hundredthsOfDb) {
    if (hundredthsOfDb >= 0) return 1.0;
    // Amplitude takes 20 dB per factor of ten, so -2000 gives 0.1.
    return std::pow(10.0, hundredthsOfDb / 2000.0);
}

bool Audio::play(int channel, std::span<const std::uint8_t> waveImage) {
    if (channel < 0 || channel >= kChannels || !available()) return false;
    Wave sound;
    if (!ParseWave(waveImage, sound) || !CheckPlayableFormat(sound.format).empty()) return false;
    const std::uint64_t limit =
        std::uint64_t{sound.format.samplesPerSec} * sound.format.blockAlign * kChannelSeconds;
    std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(sound.data.size(), limit));
    // Cuts to whole sample frames: with a block of 4 bytes, 1003 bytes become 1000.
    size -= size % sound.format.blockAlign;
    sound.data = sound.data.first(size);
    if (sound.data.empty()) {
        stopChannel(channel);
        return true;
    }
    return startChannel(channel, sound);
}

void Audio::stop(int channel) {
    if (channel >= 0 && channel < kChannels) stopChannel(channel);
}

void Audio::stopAll() {
    for (int channel = 0; channel < kChannels; ++channel) stopChannel(channel);
}

void Audio::setVolume(int percent) {
    volume_ = percent;
    applyAttenuation(VolumeAttenuation(percent));
}

} // namespace plat
