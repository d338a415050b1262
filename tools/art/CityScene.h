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
// The size of each building's pictures (every stage, its expansions and its outline).
struct Size {
    int w, h;
};
inline constexpr Size kPictureSizes[16] = {{140, 100}, {170, 120}, {205, 140}, {205, 125}, {170, 140}, {125, 170},
                                           {170, 90},  {180, 100}, {120, 90},  {110, 90},  {110, 80},  {215, 155},
                                           {100, 70},  {100, 70},  {200, 90},  {160, 110}};

// The paved lot a building stands on, in its picture's pixels (w x h): the front edge left to
// right, then the back edge right to left. The empty lot of a building not yet built, and
// what a click on it finds.
std::vector<Pt> LotOf(int building, int w, int h);

// The ground plans of the walls a building first stands on (its first stage's blocks), each
// a parallelogram in its picture's pixels like the lot.
std::vector<std::vector<Pt>> FirstWallsOf(int building);

// Everything a building can show on the city screen, at any stage, as it is under way or
// with its expansion's scaffolding, in an image the size of its picture: where nothing standing
// in front of its lot may be drawn, lest the building later cover it.
Image ReachOf(int building);

// The oblique view's depth step: a step of dz back moves (kDepthX, kDepthY) x dz on the picture.
inline constexpr double kDepthX = 0.6, kDepthY = -0.45;

} // namespace kvtools::art::city
