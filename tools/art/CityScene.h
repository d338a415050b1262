#pragma once
// The buildings of the city screen, drawn into an image the size of their picture (the
// picture's top-left corner is the building's anchor on the screen). Shared by the building
// pictures and the city's background, which shows the buildings that never change.

#include "art/Kit.h"

#include <vector>

namespace kvtools::art::city {

// Building 0..15 at stage 1..3; `expanding` adds the scaffolding of the next stage's wing.
void DrawBuilding(Image& img, int building, int stage, bool expanding = false);
// The construction site of a building ordered but not yet built: its lot, foundations,
// scaffolding and building materials.
void DrawSite(Image& img, int building);
// The clickable outline: the silhouette of what the building's picture shows at that stage
// (the empty lot at stage 0, the building itself for those drawn in the background), in one
// flat colour on the key. False for a building and stage that has no picture.
bool DrawOutline(Image& img, int building, int stage);

// Where each chimney of a building meets the ground in its design: the middle of its foot,
// and half the foot's width. A chimney standing in front of its lot rises from a boiler shed
// there instead of from the bare ground.
struct ChimneyFoot {
    double x, y, halfWidth;
};
std::vector<ChimneyFoot> ChimneyFeet(int building);

// The anchor of each building on the city screen (its picture's top-left corner).
struct Anchor {
    int x, y;
};
inline constexpr Anchor kAnchors[16] = {{200, 235}, {340, 300}, {281, 184}, {340, 266}, {87, 286}, {230, 310},
                                        {340, 139}, {240, 35},  {50, 220},  {50, 107},  {50, 35},  {340, 139},
                                        {82, 35},   {300, 35},  {340, 44},  {150, 95}};

} // namespace kvtools::art::city
