#pragma once
// Reading RIFF WAVE images held in memory (a whole ".wav" file, or a sound resource).
//
// The image must be a "RIFF" chunk of form "WAVE" holding a "fmt " chunk of at least 16
// bytes and a "data" chunk, in either order; other chunks are skipped. A format other than
// PCM (tag 1) carries a 2-byte count of extra bytes, which must be present. A RIFF size
// beyond the end of the image is read as far as the image goes; a "data" chunk that says
// it is longer than what remains is corrupt. Nothing is read outside the image.

#include <cstdint>
#include <span>
#include <string>

namespace plat {

// Error codes of the WAVE reader: not RIFF/WAVE, "fmt " missing, short or without its
// extra bytes, or no "data"; the data ended before its chunk said.
inline constexpr std::uint32_t kWaveErrNotWaveFile = 0xE101;
inline constexpr std::uint32_t kWaveErrCorrupt = 0xE103;

inline constexpr std::uint16_t kWaveFormatPcm = 1;

struct WaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
};

struct Wave {
    WaveFormat format;
    std::span<const std::uint8_t> data; // the "data" chunk's bytes, inside the image
};

struct WaveResult {
    std::uint32_t error = 0; // 0, or one of the codes above
    std::string message;     // what is wrong, for a report; empty on success
    explicit operator bool() const { return error == 0; }
};

// Reads the image. On success `out` describes it (its data points into `image`); on
// failure `out` is left as it was.
WaveResult ParseWave(std::span<const std::uint8_t> image, Wave& out);

// Whether the format can be played: PCM, 8 or 16 bits, 1 or 2 channels, 8000 to 96000
// samples per second, a block of channels x bytes per sample. Empty when it can, else why
// not.
std::string CheckPlayableFormat(const WaveFormat& format);

} // namespace plat
