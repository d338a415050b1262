#pragma once
// The promise a saved-record reader keeps, checked on one input: a refused record leaves
// the object's saved form as it was; one that is taken reads back to what it writes, and
// the object's own record is then read again, so every input meets the same object. A
// broken promise aborts, so the fuzzer reports it like a crash.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../framework/MemoryInput.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "port/plat/ByteBuffer.h"

namespace kvfuzz {

// The object's saved record (its WriteTo).
template <class T> std::vector<std::uint8_t> SavedRecord(T& object) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 1 << 16);
    object.WriteTo(stream);
    return std::vector<std::uint8_t>(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

// Reads a record into the object (its ReadFrom); false when the reader refused it.
template <class T> bool ReadRecord(T& object, const std::uint8_t* data, std::size_t size) {
    MemoryInput memory(data, size);
    try {
        object.ReadFrom(memory.Stream());
        return true;
    } catch (const TFailure&) {
        return false;
    }
}

// `save()` gives the object's record; `read(data, size)` reads one into it and answers
// false when the reader refused it.
template <class Save, class Read>
void CheckRecordRead(Save save, Read read, const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> saved = save();
    if (read(data, size)) {
        const std::vector<std::uint8_t> taken = save();
        if (!read(taken.data(), taken.size())) std::abort();
        if (save() != taken) std::abort(); // what was taken does not read back
        if (!read(saved.data(), saved.size())) std::abort();
    } else if (save() != saved) {
        std::abort(); // a refused record changed the object
    }
}

} // namespace kvfuzz
