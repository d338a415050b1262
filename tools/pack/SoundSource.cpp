/*
 * Walks the chunks of a RIFF WAVE image in memory, noting where the sound data lies and checking
 * its format, then either copies the whole file or rebuilds it. Rebuilding runs in one direction:
 * each frame is decoded to doubles and averaged to one channel, the result is resampled, and the
 * values are rounded to 16 bits and put behind a fresh header. The format check has to pass before
 * anything is decoded, because the later divisions and pointer steps rely on the fields it has
 * vetted. Nothing is kept between calls.
 */
#include "pack/SoundSource.h"

#include "gfx/PackFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gfx {

namespace {

constexpr std::uint16_t kFormatPcm = 1, kFormatFloat = 3, kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kMinRate = 1000, kMaxRate = 384000;

// After ReadFormat succeeds, tag is either PCM or floating point, never the extensible marker, and
// blockAlign and rate are nonzero, so both can be divided by.
struct Format {
    std::uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
    std::uint32_t rate = 0;
};

// The format chunk; false with `error` when the sound is stored in a way that cannot be
// converted.
bool ReadFormat(const std::uint8_t* f, std::uint64_t size, Format& format, std::string& error) {
    // These loads reach byte 15 of the chunk, so the caller must have made sure that it holds at
    // least 16.
    format.tag = byteorder::LoadLE16(f);
    format.channels = byteorder::LoadLE16(f + 2);
    format.rate = byteorder::LoadLE32(f + 4);
    format.blockAlign = byteorder::LoadLE16(f + 12);
    format.bits = byteorder::LoadLE16(f + 14);
    if (format.tag == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format's identifier.
        if (size < 40) {
            error = "the extensible format chunk is too short";
            return false;
        }
        format.tag = byteorder::LoadLE16(f + 24);
    }
    if (format.tag != kFormatPcm && format.tag != kFormatFloat) {
        error = "sound is compressed (format tag " + std::to_string(format.tag) +
                "); only PCM and floating-point sound can be converted";
        return false;
    }
    const bool bitsOk = format.tag == kFormatPcm
                            ? format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32
                            : format.bits == 32 || format.bits == 64;
    if (!bitsOk) {
        error = std::to_string(format.bits) + "-bit " + (format.tag == kFormatPcm ? "PCM" : "floating-point") +
                " sound cannot be converted (PCM of 8, 16, 24 or 32 bits and floating point of 32 or 64 bits can)";
        return false;
    }
    if (format.channels == 0) {
        error = "sound has no channels";
        return false;
    }
    // The product is taken in 32 bits so that many channels cannot wrap it. Stereo 16-bit sound
    // needs 2 * 2 = 4. Sample addresses are built from this size, so a mismatch would put channels
    // at the wrong offsets.
    if (format.blockAlign != std::uint32_t{format.channels} * (format.bits / 8)) {
        error = "sound's block size " + std::to_string(format.blockAlign) + " does not fit " +
                std::to_string(format.channels) + " channels of " + std::to_string(format.bits) + " bits";
        return false;
    }
    if (format.rate < kMinRate || format.rate > kMaxRate) {
        error = "sample rate " + std::to_string(format.rate) + " Hz cannot be converted (" + std::to_string(kMinRate) +
                " to " + std::to_string(kMaxRate) + " Hz can)";
        return false;
    }
    return true;
}

// One sample as a value from -1 to 1.
double Sample(const std::uint8_t* p, const Format& format) {
    if (format.tag == kFormatFloat) {
        double v = 0;
        if (format.bits == 32) {
            float f;
            const std::uint32_t bits = byteorder::LoadLE32(p);
            std::memcpy(&f, &bits, sizeof f);
            v = f;
        } else {
            const std::uint64_t bits = byteorder::LoadLE64(p);
            std::memcpy(&v, &bits, sizeof v);
        }
        // NaN and infinities become silence, since one of them would spoil every mean it entered.
        return std::isfinite(v) ? std::clamp(v, -1.0, 1.0) : 0.0;
    }
    switch (format.bits) {
    // 8-bit PCM is unsigned with silence at 128, so 0 gives -1 and 255 gives 0.9921875. The wider
    // sizes are signed.
    case 8: return (p[0] - 128) / 128.0;
    case 16: return static_cast<std::int16_t>(byteorder::LoadLE16(p)) / 32768.0;
    case 24: {
        const std::uint32_t u = p[0] | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
        // Shifting left by 8 moves the 24-bit sign into bit 31, so the cast extends it: 0x800000
        // becomes 0x80000000, which gives -1.
        return static_cast<std::int32_t>(u << 8) / 2147483648.0;
    }
    default: return static_cast<std::int32_t>(byteorder::LoadLE32(p)) / 2147483648.0;
    }
}

// `count` samples at kPackSoundRate from `in` at `rate`.
std::vector<double> Resample(const std::vector<double>& in, std::uint32_t rate, std::size_t count) {
    if (rate == kPackSoundRate) return in;
    const double step = static_cast<double>(rate) / kPackSoundRate; // source samples per new one
    std::vector<double> out(count, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        const double begin = static_cast<double>(i) * step;
        if (step > 1) { // the mean over [begin, begin + step), partial samples weighed by their share
            const double end = begin + step;
            double sum = 0;
            // At 33075 Hz step is 1.5, so new sample 1 spans [1.5, 3): in[1] weighs 0.5, in[2]
            // weighs 1, and the sum is divided by 1.5.
            for (auto j = static_cast<std::size_t>(begin); j < in.size() && static_cast<double>(j) < end; ++j)
                sum += in[j] * (std::min(end, j + 1.0) - std::max(begin, static_cast<double>(j)));
            out[i] = sum / step;
        } else {
            const auto j = static_cast<std::size_t>(begin);
            // At 11025 Hz step is 0.5, so new sample 1 falls halfway between in[0] and in[1]. Past
            // the last source sample there is no neighbour, and its value is held.
            const double a = in[j], b = in[std::min(j + 1, in.size() - 1)];
            out[i] = a + (b - a) * (begin - static_cast<double>(j));
        }
    }
    return out;
}

} // namespace

// The blob is assigned only on success; a refusal leaves it untouched.
bool WaveBlobFromSound(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& blob, std::string& error) {
    const std::uint8_t* p = file.data();
    if (file.size() < 12 || byteorder::LoadLE32(p) != FourCC('R', 'I', 'F', 'F') ||
        byteorder::LoadLE32(p + 8) != FourCC('W', 'A', 'V', 'E')) {
        error = "not a RIFF WAVE file";
        return false;
    }
    // The RIFF size does not count its own first 8 bytes. Bytes beyond that size are ignored, and
    // a size larger than the file is cut to the file's end.
    const std::uint64_t riffEnd = std::min<std::uint64_t>(file.size(), 8 + std::uint64_t{byteorder::LoadLE32(p + 4)});
    Format format;
    bool haveFormat = false, haveData = false;
    std::uint64_t dataAt = 0, dataSize = 0;
    for (std::uint64_t at = 12; at + 8 <= riffEnd;) {
        const std::uint32_t id = byteorder::LoadLE32(p + at);
        const std::uint64_t size = byteorder::LoadLE32(p + at + 4);
        // The sum is 64-bit, so a huge chunk size cannot wrap past this test.
        if (at + 8 + size > riffEnd) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        // Only the first format chunk and the first data chunk count, in either order; other
        // chunks are stepped over.
        if (id == FourCC('f', 'm', 't', ' ') && !haveFormat) {
            if (size < 16) {
                error = "format chunk is too short";
                return false;
            }
            if (!ReadFormat(p + at + 8, size, format, error)) return false;
            haveFormat = true;
        } else if (id == FourCC('d', 'a', 't', 'a') && !haveData) {
            dataAt = at + 8;
            dataSize = size;
            haveData = true;
        }
        // Chunks start at even offsets, so an odd size has a pad byte: size 5 advances by 14.
        at += 8 + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        error = "WAVE file lacks its format or data chunk";
        return false;
    }
    // A partial frame at the end is dropped.
    const std::uint64_t frames = dataSize / format.blockAlign;
    // The count rounds down: 1000 frames at 48000 Hz give 459.375, hence 459. Testing it before
    // the buffers are allocated also bounds their size.
    const auto count = static_cast<std::uint64_t>(static_cast<double>(frames) * kPackSoundRate / format.rate);
    if (count > kMaxPackSoundSamples) {
        error = "sound lasts " + std::to_string(frames * 1000 / format.rate) +
                " ms, longer than the five seconds a channel holds";
        return false;
    }
    if (format.tag == kFormatPcm && format.channels == 1 && format.bits == 16 && format.rate == kPackSoundRate) {
        blob = file; // already the pack's form
        return true;
    }
    std::vector<double> mixed(frames, 0.0);
    const std::size_t width = format.bits / 8;
    for (std::size_t i = 0; i < frames; ++i) {
        const std::uint8_t* frame = p + dataAt + i * format.blockAlign;
        double sum = 0;
        for (std::size_t c = 0; c < format.channels; ++c) sum += Sample(frame + c * width, format);
        mixed[i] = sum / format.channels;
    }
    const std::vector<double> resampled = Resample(mixed, format.rate, static_cast<std::size_t>(count));
    std::vector<std::int16_t> samples(resampled.size());
    // Full scale is 32768, so 1.0 would overflow and is held to 32767, while -1.0 fits exactly.
    std::transform(resampled.begin(), resampled.end(), samples.begin(), [](double v) {
        return static_cast<std::int16_t>(std::clamp<long>(std::lround(v * 32768.0), -32768, 32767));
    });
    blob = PackWaveFile(samples);
    return true;
}

std::vector<std::uint8_t> PackWaveFile(const std::vector<std::int16_t>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> w(44 + std::size_t{dataBytes}, 0);
    std::uint8_t* p = w.data();
    byteorder::StoreLE32(p, FourCC('R', 'I', 'F', 'F'));
    // The file size less the first 8 bytes: 22050 samples make 44100 data bytes and 44136 here.
    byteorder::StoreLE32(p + 4, 36 + dataBytes);
    byteorder::StoreLE32(p + 8, FourCC('W', 'A', 'V', 'E'));
    byteorder::StoreLE32(p + 12, FourCC('f', 'm', 't', ' '));
    byteorder::StoreLE32(p + 16, 16);
    byteorder::StoreLE16(p + 20, kFormatPcm);
    byteorder::StoreLE16(p + 22, 1); // mono
    byteorder::StoreLE32(p + 24, kPackSoundRate);
    byteorder::StoreLE32(p + 28, kPackSoundRate * 2);
    byteorder::StoreLE16(p + 32, 2);
    byteorder::StoreLE16(p + 34, 16);
    byteorder::StoreLE32(p + 36, FourCC('d', 'a', 't', 'a'));
    byteorder::StoreLE32(p + 40, dataBytes);
    for (std::size_t i = 0; i < samples.size(); ++i)
        byteorder::StoreLE16(p + 44 + i * 2, static_cast<std::uint16_t>(samples[i]));
    return w;
}

} // namespace gfx
