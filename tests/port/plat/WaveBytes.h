#pragma once
// RIFF WAVE images built byte by byte, for the tests of the WAVE reader and the sound
// channels.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat::test {

inline void PutLE16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutLE32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutLE16(out, v & 0xFFFF);
    PutLE16(out, v >> 16);
}

struct Chunk {
    Chunk(std::string chunkId, std::vector<std::uint8_t> bytes, std::optional<std::uint32_t> claimed = {})
        : id(std::move(chunkId)), contents(std::move(bytes)), size(claimed) {}

    std::string id;                     // four characters
    std::vector<std::uint8_t> contents; // padded to an even size when written
    std::optional<std::uint32_t> size;  // the size the header claims (default: the real one)
};

// "RIFF" <size> "WAVE" followed by the chunks. The RIFF size is the true one unless given.
inline std::vector<std::uint8_t> Riff(std::initializer_list<Chunk> chunks,
                                      std::optional<std::uint32_t> riffSize = {},
                                      const std::string& form = "WAVE") {
    std::vector<std::uint8_t> body(form.begin(), form.end());
    for (const Chunk& c : chunks) {
        body.insert(body.end(), c.id.begin(), c.id.end());
        PutLE32(body, c.size.value_or(static_cast<std::uint32_t>(c.contents.size())));
        body.insert(body.end(), c.contents.begin(), c.contents.end());
        if (c.contents.size() % 2) body.push_back(0);
    }
    std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
    PutLE32(out, riffSize.value_or(static_cast<std::uint32_t>(body.size())));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The contents of a "fmt " chunk; `extra` adds the count and that many extra bytes.
inline std::vector<std::uint8_t> Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                                     std::uint16_t bits, std::optional<std::uint16_t> extra = {}) {
    std::vector<std::uint8_t> f;
    const std::uint16_t block = static_cast<std::uint16_t>(channels * (bits / 8));
    PutLE16(f, tag);
    PutLE16(f, channels);
    PutLE32(f, rate);
    PutLE32(f, rate * block);
    PutLE16(f, block);
    PutLE16(f, bits);
    if (extra) {
        PutLE16(f, *extra);
        f.insert(f.end(), *extra, 0);
    }
    return f;
}

// A PCM sound of `dataBytes` bytes of a ramp.
inline std::vector<std::uint8_t> PcmWave(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                                         std::size_t dataBytes) {
    std::vector<std::uint8_t> data(dataBytes);
    for (std::size_t i = 0; i < dataBytes; ++i) data[i] = static_cast<std::uint8_t>(i);
    return Riff({{"fmt ", Fmt(1, channels, rate, bits)}, {"data", data}});
}

} // namespace plat::test
