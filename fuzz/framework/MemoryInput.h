#pragma once
// A memory stream over a fuzz input, as the program reads records from memory (a
// THandleStream over a block).

#include <cstdint>
#include <cstring>

#include "framework/Stream.h"
#include "port/plat/ByteBuffer.h"

namespace kvfuzz {

class MemoryInput {
public:
    MemoryInput(const std::uint8_t* data, std::size_t size) {
        fBlock.resize(size);
        if (size > 0) std::memcpy(fBlock.data(), data, size);
        fStream.SetHandle(&fBlock, 64);
    }
    MemoryInput(const MemoryInput&) = delete;
    MemoryInput& operator=(const MemoryInput&) = delete;

    TStream& Stream() { return fStream; }

private:
    plat::ByteBuffer fBlock;
    THandleStream fStream;
};

} // namespace kvfuzz
