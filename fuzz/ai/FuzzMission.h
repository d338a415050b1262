#pragma once
// What the mission record targets share: a mission's record, the reading of an input into
// it, and the check of RecordReadCheck.h on one input.

#include <cstdint>
#include <vector>

#include "FuzzRecord.h"
#include "ai/Mission.h"

namespace kvfuzz {

inline std::vector<std::uint8_t> MissionRecord(TMission& mission) { return SavedRecord(mission); }

// False when the reader refused the input.
inline bool ReadMissionRecord(TMission& mission, const std::uint8_t* data, std::size_t size) {
    return ReadRecord(mission, data, size);
}

inline void CheckMissionRecord(TMission& mission, const std::uint8_t* data, std::size_t size) {
    CheckObjectRecord(mission, data, size);
}

} // namespace kvfuzz
