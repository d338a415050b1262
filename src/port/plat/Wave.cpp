/*
 * Reads a RIFF WAVE image in place and, as a separate step, judges whether a format can be played.
 * ParseWave walks the chunks to find the first "fmt " and "data", checks their bounds, decodes the
 * format and hands back a span into the caller's bytes, so the image must outlive the Wave. It
 * does not call CheckPlayableFormat; a caller that means to play the sound needs both.
 */
#include "port/plat/Wave.h"
#include "port/pixel/ByteOrder.h"

#include <algorithm>
#include <optional>

namespace plat {

namespace {

using byteorder::LoadLE16;
using byteorder::LoadLE32;
// Five characters are a four-letter literal and its NUL. The caller makes sure that four bytes can
// be read at p.
bool IsId(const std::uint8_t* p, const char (&id)[5]) {
    return p[0] == id[0] && p[1] == id[1] && p[2] == id[2] && p[3] == id[3];
}

WaveResult Fail(std::uint32_t code, std::string message) { return WaveResult{code, std::move(message)}; }

struct Chunk {
    std::size_t offset = 0; // of the chunk's contents in the image
    std::uint32_t size = 0; // as the chunk header says
};

} // namespace

WaveResult ParseWave(std::span<const std::uint8_t> image, Wave& out) {
    const std::uint8_t* p = image.data();
    if (image.size() < 12 || !IsId(p, "RIFF") || !IsId(p + 8, "WAVE"))
        return Fail(kWaveErrNotWaveFile, "not a RIFF WAVE file");
    // The form's contents end where the RIFF chunk says, or where the image ends.
    const std::uint64_t riffEnd = std::min<std::uint64_t>(8 + std::uint64_t{LoadLE32(p + 4)}, image.size());

    std::optional<Chunk> fmt;
    std::optional<Chunk> data;
    std::uint64_t at = 12;
    while (at + 8 <= riffEnd && !(fmt && data)) {
        const Chunk chunk{static_cast<std::size_t>(at + 8), LoadLE32(p + at + 4)};
        if (!fmt && IsId(p + at, "fmt ")) fmt = chunk;
        else if (!data && IsId(p + at, "data")) data = chunk;
        // A 5-byte chunk at 12 takes 8 + 5 + 1 bytes, so the next header is at 26. The sum is
        // 64-bit, so a size near 4 GiB cannot wrap and send the walk backwards.
        at += 8 + std::uint64_t{chunk.size} + (chunk.size & 1u); // chunks are padded to even sizes
    }
    if (!fmt) return Fail(kWaveErrNotWaveFile, "the WAVE file has no \"fmt \" chunk");
    if (fmt->size < 16) return Fail(kWaveErrNotWaveFile, "the \"fmt \" chunk is shorter than 16 bytes");
    if (fmt->offset + std::uint64_t{fmt->size} > riffEnd)
        return Fail(kWaveErrNotWaveFile, "the \"fmt \" chunk runs past the end of the file");

    const std::uint8_t* f = p + fmt->offset;
    WaveFormat format;
    format.formatTag = LoadLE16(f);
    format.channels = LoadLE16(f + 2);
    format.samplesPerSec = LoadLE32(f + 4);
    format.avgBytesPerSec = LoadLE32(f + 8);
    format.blockAlign = LoadLE16(f + 12);
    format.bitsPerSample = LoadLE16(f + 14);
    if (format.formatTag != kWaveFormatPcm) {
        // The count itself needs 18 bytes; a count of 22 then needs a chunk of at least 40.
        if (fmt->size < 18 || 18 + std::uint32_t{LoadLE16(f + 16)} > fmt->size)
            return Fail(kWaveErrNotWaveFile, "the \"fmt \" chunk lacks its extra bytes");
    }

    if (!data) return Fail(kWaveErrNotWaveFile, "the WAVE file has no \"data\" chunk");
    // Measured against the image, not riffEnd: data that outruns a RIFF size set too small is
    // accepted while its bytes are there.
    if (data->offset + std::uint64_t{data->size} > image.size())
        return Fail(kWaveErrCorrupt, "the sound data ends before its chunk says");

    out.format = format;
    out.data = image.subspan(data->offset, data->size);
    return {};
}

std::string CheckPlayableFormat(const WaveFormat& format) {
    if (format.formatTag != kWaveFormatPcm) return "the sound is not PCM";
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return "the sound has " + std::to_string(format.bitsPerSample) + " bits per sample";
    if (format.channels != 1 && format.channels != 2)
        return "the sound has " + std::to_string(format.channels) + " channels";
    if (format.samplesPerSec < 8000 || format.samplesPerSec > 96000)
        return "the sound has " + std::to_string(format.samplesPerSec) + " samples per second";
    // 16-bit stereo must give 2 x 2 = 4.
    if (format.blockAlign != format.channels * (format.bitsPerSample / 8))
        return "the sound's block size does not match its format";
    return {};
}

} // namespace plat
