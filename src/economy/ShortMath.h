#pragma once
// The 16-bit values the nations keep (stocks, counts, prices): Short narrows as a 16-bit
// field does, ClampShort saturates at the field's limits.

#include <algorithm>
#include <cstdint>

inline int16_t Short(int32_t value) { return static_cast<int16_t>(value); }

inline int16_t ClampShort(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

// Money and other 32-bit sums worked out in 64 bits saturate at the 32-bit limits.
inline int32_t ClampLong(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
