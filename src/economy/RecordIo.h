#pragma once
// The nations' saved records store their 16-bit tables big-endian, whatever the host.

#include <cstdint>
#include <span>

class TStream;

void WriteShortsBE(TStream& stream, std::span<const int16_t> values);
// Fills every value; a stream that ends early fails as the stream does.
void ReadShortsBE(TStream& stream, std::span<int16_t> values);
