#pragma once
// The one look every picture of the game shares: a hand-coloured period atlas and engraving.
// Grounds are warm paper and muted washes, lines are sepia ink, the light falls from the upper
// left, figures carry a one-pixel dark ink outline so that they read on any ground, and lettering
// is crisp. Art files take their colours from here so that the families agree with each other.

#include "art/Kit.h"

namespace kvtools::art::style {

// Paper and ink.
inline constexpr Rgb kPaper{232, 216, 178};      // the ground of panels, cards and books
inline constexpr Rgb kPaperShade{196, 174, 132}; // paper in shadow, worn edges
inline constexpr Rgb kInk{52, 36, 24};           // outlines, lettering, engraved hatching
inline constexpr Rgb kInkFaint{120, 96, 70};     // secondary lines, hatching in light areas

// Frames, wood and metal of the interface.
inline constexpr Rgb kWoodDark{74, 46, 26};
inline constexpr Rgb kWood{122, 80, 44};
inline constexpr Rgb kBrass{186, 150, 78};
inline constexpr Rgb kBrassLight{236, 210, 140};
inline constexpr Rgb kLeather{98, 40, 30};   // book covers, desk tops
inline constexpr Rgb kBaize{44, 78, 52};     // green cloth of desks and tables

// The map's washes.
inline constexpr Rgb kSea{70, 112, 140};
inline constexpr Rgb kSeaDeep{48, 84, 116};
inline constexpr Rgb kShallows{112, 150, 160};
inline constexpr Rgb kGrass{142, 160, 88};
inline constexpr Rgb kForest{70, 104, 58};
inline constexpr Rgb kHills{160, 142, 92};
inline constexpr Rgb kMountain{138, 126, 112};
inline constexpr Rgb kSnow{232, 234, 236};
inline constexpr Rgb kDesert{214, 186, 120};
inline constexpr Rgb kSwamp{96, 110, 78};
inline constexpr Rgb kFields{200, 176, 90};

// Light from the upper left: the direction a surface faces it (x, y, normalised).
inline constexpr double kLightX = -0.7071, kLightY = -0.7071;

// How bright a surface with the outward normal (nx, ny) is under the common light, -1..1.
inline double Facing(double nx, double ny) { return nx * kLightX + ny * kLightY; }

} // namespace kvtools::art::style
