#pragma once
// What the computer players' record targets share: the check of RecordReadCheck.h on one
// input read into an object (a minister, a mission), through the record helpers of the
// map's targets.

#include <cstdint>

#include "../economy/RecordReadCheck.h"
#include "../map/World.h"
#include "FuzzSupport.h"
#include "framework/Object.h"

namespace kvfuzz {

inline void CheckObjectRecord(TObject& object, const std::uint8_t* data, std::size_t size) {
    CheckRecordRead([&] { return SavedRecord(object); },
                    [&](const std::uint8_t* bytes, std::size_t count) { return ReadRecord(object, bytes, count); },
                    data, size);
    FinishInput();
}

} // namespace kvfuzz
