#pragma once
// Sound sources of the pack builder: a RIFF WAVE file turned into the pack's form, a whole
// WAVE file of PCM, mono, 16-bit samples at 22050 Hz, at most five seconds long.
//
// A source already in that form is taken as it stands. Others are converted: integer PCM
// of 8, 16, 24 or 32 bits and floating-point samples of 32 or 64 bits (plain or in the
// extensible format), any number of channels (mixed to one by their mean), at any rate from
// 1000 to 384000 Hz (resampled: each new sample is the mean of the source samples it spans
// when the source is faster, a straight-line interpolation when it is slower). Compressed
// sound is refused, and so is sound that lasts longer than five seconds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

inline constexpr std::uint32_t kPackSoundRate = 22050;
inline constexpr std::size_t kMaxPackSoundSamples = 5 * kPackSoundRate;

// The wave blob of a WAVE file; false with `error` (what is wrong, without the file's name).
bool WaveBlobFromSound(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& blob, std::string& error);

// A WAVE file in the pack's form holding these samples.
std::vector<std::uint8_t> PackWaveFile(const std::vector<std::int16_t>& samples);

} // namespace gfx
