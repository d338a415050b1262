// The sound sources the pack builder converts to the pack's form (PCM, mono, 16-bit,
// 22050 Hz) and the ones it refuses, with why.

#include "pack/SoundSource.h"

#include "gfx/PackFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace sound_source_test {

using namespace gfx;

namespace {

// Builds small WAVE files in memory, hands them to WaveBlobFromSound and checks either the
// converted samples or the reason for refusal. Wave() writes the header from a Format and appends
// the sample bytes that Le16() or Float32() laid out in little-endian order. The first test
// compares a table of inputs with samples worked out by hand; the second looks for a piece of the
// error text. Both spoil nothing on disk, so a case is just one row in a table.
struct Format {
    std::uint16_t tag, channels;
    std::uint32_t rate;
    std::uint16_t bits;
    bool extensible = false;
};

// A WAVE file of that format holding `data`; the block size is channels x bytes per sample.
std::vector<std::uint8_t> Wave(const Format& f, const std::vector<std::uint8_t>& data, bool withData = true) {
    // A plain format chunk has 16 bytes; the extensible one has 40, because 24 more bytes carry
    // the real bit count and the sub-format.
    const std::uint32_t fmtSize = f.extensible ? 40 : 16;
    std::vector<std::uint8_t> w(12 + 8 + fmtSize, 0);
    // This pointer holds only until the data chunk is appended, since growing the vector may move
    // its bytes; the last store therefore asks for w.data() again.
    std::uint8_t* p = w.data();
    byteorder::StoreLE32(p, FourCC('R', 'I', 'F', 'F'));
    byteorder::StoreLE32(p + 8, FourCC('W', 'A', 'V', 'E'));
    byteorder::StoreLE32(p + 12, FourCC('f', 'm', 't', ' '));
    byteorder::StoreLE32(p + 16, fmtSize);
    // Whole bytes per sample only: 12 bits give a block of 1 and 4 bits give 0. Those rows are
    // meant to be refused for their tag or bit count, so the odd block size does not matter there.
    const auto block = static_cast<std::uint16_t>(f.channels * (f.bits / 8));
    byteorder::StoreLE16(p + 20, f.extensible ? 0xFFFE : f.tag);
    byteorder::StoreLE16(p + 22, f.channels);
    byteorder::StoreLE32(p + 24, f.rate);
    byteorder::StoreLE32(p + 28, f.rate * block);
    byteorder::StoreLE16(p + 32, block);
    byteorder::StoreLE16(p + 34, f.bits);
    if (f.extensible) {
        byteorder::StoreLE16(p + 36, 22);
        byteorder::StoreLE16(p + 38, f.bits);
        byteorder::StoreLE16(p + 44, f.tag); // the sub-format's first two bytes
    }
    if (withData) {
        byteorder::AppendLE32(w, FourCC('d', 'a', 't', 'a'));
        byteorder::AppendLE32(w, static_cast<std::uint32_t>(data.size()));
        w.insert(w.end(), data.begin(), data.end());
    }
    // Written last because it depends on the data: the RIFF size counts what follows its own
    // field, so a file of 50 bytes states 42.
    byteorder::StoreLE32(w.data() + 4, static_cast<std::uint32_t>(w.size() - 8));
    return w;
}

std::vector<std::uint8_t> Le16(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (const int v : values) byteorder::AppendLE16(out, static_cast<std::uint16_t>(v));
    return out;
}

std::vector<std::uint8_t> Float32(std::initializer_list<float> values) {
    std::vector<std::uint8_t> out;
    for (const float v : values) {
        std::uint32_t bits;
        // The bits of the float are copied as they are, where a cast would round 0.5 to 0.
        std::memcpy(&bits, &v, sizeof bits);
        byteorder::AppendLE32(out, bits);
    }
    return out;
}

} // namespace

TEST(SoundSourceTest, EachFormIsConvertedToMono16Bit22050Hz) {
    struct Case {
        const char* form;
        Format format;
        std::vector<std::uint8_t> data;
        // Worked by hand. For the 8-bit stereo row, subtracting 128 and averaging left and right
        // gives 0, 64, 127 and -64; times 256 and averaged in pairs that is 8192 and 8064. In the
        // float row 0.5 and 0.25 average to 0.375, or 12288, while 2.0 and 1.5 are held at 32767.
        std::vector<int> expect;
    } const cases[] = {
        // Frames (left, right) of unsigned bytes; channels averaged, then pairs of frames.
        {"8-bit stereo 44.1 kHz", {1, 2, 44100, 8}, {192, 64, 192, 192, 255, 255, 0, 128}, {8192, 8064}},
        {"16-bit stereo 22050 Hz", {1, 2, 22050, 16}, Le16({1000, 3000, -32768, -32768}), {2000, -32768}},
        {"16-bit stereo, extensible format", {1, 2, 22050, 16, true}, Le16({1000, 3000}), {2000}},
        {"24-bit mono", {1, 1, 22050, 24}, {0, 0, 0x40, 0, 0, 0xC0}, {16384, -16384}},
        {"32-bit float mono 44.1 kHz", {3, 1, 44100, 32}, Float32({0.5f, 0.25f, 2.0f, 1.5f}), {12288, 32767}},
        // Slower than the pack: straight lines between the samples, the last one held.
        {"8-bit mono 11025 Hz", {1, 1, 11025, 8}, {128, 192}, {0, 8192, 16384, 16384}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        std::vector<std::uint8_t> blob;
        std::string error;
        ASSERT_TRUE(WaveBlobFromSound(Wave(c.format, c.data), blob, error)) << error;
        // An empty string from the pack's own check means that it accepts the blob.
        EXPECT_EQ(CheckPackBlob(PackType::Wave, blob.data(), blob.size()), "");
        // The 44 bytes are the RIFF header (12), the format chunk (8 + 16) and the data chunk's
        // header (8); the samples start right after them.
        ASSERT_EQ(blob.size(), 44 + c.expect.size() * 2);
        EXPECT_EQ(byteorder::LoadLE16(blob.data() + 20), 1) << "PCM";
        EXPECT_EQ(byteorder::LoadLE16(blob.data() + 22), 1) << "mono";
        EXPECT_EQ(byteorder::LoadLE32(blob.data() + 24), 22050u);
        EXPECT_EQ(byteorder::LoadLE16(blob.data() + 34), 16);
        std::vector<int> samples;
        for (std::size_t i = 0; i < c.expect.size(); ++i)
            samples.push_back(static_cast<std::int16_t>(byteorder::LoadLE16(blob.data() + 44 + i * 2)));
        EXPECT_EQ(samples, c.expect);
    }

    // A sound already in the pack's form is taken as it stands.
    const std::vector<std::uint8_t> ready = Wave({1, 1, 22050, 16}, Le16({1, -2, 3}));
    std::vector<std::uint8_t> blob;
    std::string error;
    ASSERT_TRUE(WaveBlobFromSound(ready, blob, error)) << error;
    EXPECT_EQ(blob, ready);
}

TEST(SoundSourceTest, OnlyWhatCannotBeConvertedIsRefusedAndTheMessageSaysWhy) {
    // The last sample is cut off but the sizes in the headers stay, so the data chunk claims 6
    // bytes where 4 are left.
    std::vector<std::uint8_t> cutShort = Wave({1, 1, 22050, 16}, Le16({1, 2, 3}));
    cutShort.resize(cutShort.size() - 2);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        // Only a part of the message, so wording around it may change without breaking the row.
        const char* expect;
    } const cases[] = {
        {"ADPCM", Wave({2, 1, 22050, 4}, {0, 0}), "sound is compressed (format tag 2)"},
        {"compressed in the extensible format", Wave({2, 1, 22050, 16, true}, {0, 0}), "format tag 2"},
        {"12-bit PCM", Wave({1, 1, 22050, 12}, {0, 0}), "12-bit PCM sound cannot be converted"},
        {"16-bit float", Wave({3, 1, 22050, 16}, {0, 0}), "16-bit floating-point sound cannot be converted"},
        {"no channels", Wave({1, 0, 22050, 16}, {}), "sound has no channels"},
        {"a rate too slow", Wave({1, 1, 500, 16}, {0, 0}), "sample rate 500 Hz cannot be converted"},
        {"six seconds", Wave({1, 1, 44100, 8}, std::vector<std::uint8_t>(6 * 44100, 128)),
         "lasts 6000 ms, longer than the five seconds a channel holds"},
        {"no data", Wave({1, 1, 22050, 16}, {}, false), "lacks its format or data chunk"},
        {"data cut short", cutShort, "a chunk runs past the end of the file"},
        {"not a WAVE file", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF WAVE file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> blob;
        std::string error;
        EXPECT_FALSE(WaveBlobFromSound(c.file, blob, error));
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }

    // A block size that does not fit the channels and bits.
    std::vector<std::uint8_t> odd = Wave({1, 2, 22050, 16}, Le16({0, 0}));
    // Two channels of 16 bits need a block of 4. Wave() works the block size out by itself, so the
    // wrong value has to be stored over it, at offset 32.
    byteorder::StoreLE16(odd.data() + 32, 3);
    std::vector<std::uint8_t> blob;
    std::string error;
    EXPECT_FALSE(WaveBlobFromSound(odd, blob, error));
    EXPECT_NE(error.find("block size 3 does not fit 2 channels of 16 bits"), std::string::npos) << error;
}

} // namespace sound_source_test
