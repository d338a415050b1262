#pragma once
// A memory stream over a block of its own, for tests that write records and read them
// back: Open fills the block (empty to write), Written is what was written so far.

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/Stream.h"
#include "port/plat/ByteBuffer.h"

using StreamBytes = std::vector<std::uint8_t>;

class MemoryBlockStream {
public:
    void Open(const StreamBytes& contents = {}) {
        fBlock.resize(contents.size());
        if (!contents.empty()) std::memcpy(fBlock.data(), contents.data(), contents.size());
        fStream.SetHandle(&fBlock, 64);
    }
    StreamBytes Written() {
        return StreamBytes(fBlock.bytes().begin(), fBlock.bytes().begin() + fStream.GetPosition());
    }
    THandleStream& Stream() { return fStream; }

private:
    plat::ByteBuffer fBlock;
    THandleStream fStream;
};
