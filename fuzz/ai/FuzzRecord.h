#pragma once
// What the computer players' record targets share: an object's record (a minister's, a
// mission's), the reading of an input into it, and the check of RecordReadCheck.h on one
// input.

#include <cstdint>
#include <vector>

#include "../economy/RecordReadCheck.h"
#include "../framework/MemoryInput.h"
#include "FuzzSupport.h"
#include "framework/Failure.h"
#include "framework/Object.h"
#include "framework/Stream.h"
#include "port/plat/ByteBuffer.h"

namespace kvfuzz {

inline std::vector<std::uint8_t> ObjectRecord(TObject& object) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 64);
    object.WriteTo(stream);
    return std::vector<std::uint8_t>(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

// False when the reader refused the input.
inline bool ReadObjectRecord(TObject& object, const std::uint8_t* data, std::size_t size) {
    MemoryInput memory(data, size);
    try {
        object.ReadFrom(memory.Stream());
        return true;
    } catch (const TFailure&) {
        return false;
    }
}

inline void CheckObjectRecord(TObject& object, const std::uint8_t* data, std::size_t size) {
    CheckRecordRead([&] { return ObjectRecord(object); },
                    [&](const std::uint8_t* bytes, std::size_t count) { return ReadObjectRecord(object, bytes, count); },
                    data, size);
    FinishInput();
}

} // namespace kvfuzz
