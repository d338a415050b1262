#pragma once
// The painter's kit of the scenes painted in the title picture's manner: skies in gradients
// with heaped clouds and the sun's glow, hills and woods fading into the haze, ground and sea
// under the light, trees, buildings, smoke, people at work and their beasts. A scene paints
// back to front inside a box of the picture; everything takes its colour through the scene's
// light, so that far things lose themselves in the haze toward the horizon.

#include "art/Kit.h"

#include <vector>

namespace kvtools::art::paint {

// The box a scene paints in.
struct Box {
    double x0, y0, x1, y1;
};

struct Light {
    Rgb zenith, sky, low; // the sky from the top of the box to the horizon
    Rgb sun;              // the sun's colour and its glow
    Pt at;                // where the sun stands
    double glow;          // how far its glow reaches
    bool disc;            // whether the sun itself shows
};

extern const Light kMorning, kNoon, kGolden, kEvening, kOvercast, kWinter, kNight;

class Scene {
public:
    Scene(Image& img, Box box, const Light& light, double horizon, int seed);

    Image& img;
    Box box;
    Light light;
    double horizon;
    int seed;

    Rgb SkyAt(double x, double y) const;
    // A colour seen through the haze at `far` (0 near .. 1 at the horizon).
    Rgb Hazed(Rgb c, double x, double far) const;
    // How much haze lies over a point of the ground at y: 1 on the horizon, falling off as the
    // ground comes nearer in perspective.
    double Far(double y) const;
    // How deep a point of the ground lies, 1 on the horizon to 0 at the box's foot, evenly.
    double Depth(double y) const;
    // The sun's side: +1 when the sun stands to the right of x.
    double SunSide(double x) const;

private:
    std::vector<Rgb> rows_;    // the sky's gradient by row, without the sun's glow
    std::vector<Rgb> horizon_; // the sky just above the horizon by column
};

// The sky down to the horizon with `clouds` heaped clouds.
void Sky(Scene& s, int clouds);
// A range of hills, its ridge `height` above `base` varying over `wave` pixels, filled down
// to the box's foot and hazed by `far`.
void Hills(Scene& s, double base, double height, double wave, Rgb colour, double far, int seed);
// The ground from the horizon down, `distant` at the horizon to `near` at the foot.
void Ground(Scene& s, Rgb distant, Rgb near, int seed);
// The near ground's detail over the lower half of the ground: tufts of grass, stones and a
// few flowers, thicker and larger toward the foot of the box; `ground` the ground's colour.
void Foreground(Scene& s, Rgb ground, int seed);
// The sea from the horizon down.
void Sea(Scene& s, Rgb water, int seed);
// A line of distant woods standing on y from x0 to x1.
void Woods(Scene& s, double x0, double x1, double y, double height, Rgb colour, double far, int seed);
// A broad-leaved tree and a fir, standing on `foot` at x, h tall.
void Tree(Scene& s, double x, double foot, double h, Rgb leaf, int seed);
void Fir(Scene& s, double x, double foot, double h, int seed);
// Smoke or steam from (x, y) drifting along (dx, dy) for `length`, its puffs from r0 up.
void Smoke(Image& img, double x, double y, double dx, double dy, double length, double r0, Rgb colour, double alpha, int seed);
// A building corner-on: the front face w wide from x, a side face `side` wide receding up to
// the right, walls h high, a pitched roof; `windows` the share of its windows lit.
void Building(Scene& s, double x, double foot, double w, double h, double side, Rgb wall, Rgb roof, double windows, int seed);

struct Dress {
    Rgb coat, trousers, hat;
    int hatKind; // 0 cap, 1 top hat, 2 broad brim, 3 bonnet (and a skirt), 4 bare-headed
};
extern const Dress kLabourer, kFarmer, kSmith, kGentleman, kWoman, kSailor;

enum class Pose { Stand, Walk, Swing, Bend, Push, Carry };

// A person with feet on `foot` round x, h tall, facing right unless `left`; `tool` (a colour
// with r >= 0) is held along the pose. `ground` is where the ground lies below one standing
// up on something (the haze goes by it); by default the feet are on the ground.
void Person(Scene& s, double x, double foot, double h, const Dress& d, Pose pose, bool left = false, Rgb tool = {-1, 0, 0},
            double ground = -1);
// A sheep or a cow grazing, facing right unless `left`.
void Beast(Scene& s, double x, double foot, double h, bool cow, Rgb coat, bool left, int seed);
// A horse standing, facing right unless `left`; answers the saddle point.
Pt Horse(Scene& s, double x, double foot, double h, Rgb coat, bool left = false);
// A spoked wheel of radius r on (cx, cy).
void Wheel(Image& img, double cx, double cy, double r, Rgb c, int spokes = 10);
// Lays a layer over the picture, mirrored about x = axis when `left`.
void Lay(Image& img, const Image& layer, bool left, double axis);

} // namespace kvtools::art::paint
