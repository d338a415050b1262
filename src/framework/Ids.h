#pragma once
// Four-character ids: view ids, command tags and record tags are four ASCII letters held
// in one 32-bit number, the first letter in the most significant byte ("okay" is
// 0x6F6B6179; four blanks, kBlankId, is the id of a view that has none).

#include <cstdint>

constexpr std::int32_t MakeId(const char (&text)[5]) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])));
}
