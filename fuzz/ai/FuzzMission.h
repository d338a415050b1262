#pragma once
// What the mission record targets share: a mission's record, the reading of an input into
// it, and the check of RecordReadCheck.h on one input.

#include <cstdint>
#include <vector>

#include "../economy/RecordReadCheck.h"
#include "../framework/MemoryInput.h"
#include "FuzzSupport.h"
#include "ai/Mission.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "port/plat/ByteBuffer.h"

namespace kvfuzz {

inline std::vector<std::uint8_t> MissionRecord(TMission& mission) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 64);
    mission.WriteTo(stream);
    return std::vector<std::uint8_t>(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

// False when the reader refused the input.
inline bool ReadMissionRecord(TMission& mission, const std::uint8_t* data, std::size_t size) {
    MemoryInput memory(data, size);
    try {
        mission.ReadFrom(memory.Stream());
        return true;
    } catch (const TFailure&) {
        return false;
    }
}

inline void CheckMissionRecord(TMission& mission, const std::uint8_t* data, std::size_t size) {
    CheckRecordRead([&] { return MissionRecord(mission); },
                    [&](const std::uint8_t* bytes, std::size_t count) { return ReadMissionRecord(mission, bytes, count); },
                    data, size);
    FinishInput();
}

} // namespace kvfuzz
