#pragma once
// The size of the one 8-bit canvas the whole game draws into.

namespace plat {

inline constexpr int kCanvasWidth = 640;
inline constexpr int kCanvasHeight = 480;

} // namespace plat
