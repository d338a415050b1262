#pragma once
// The ground under the texts the screens write over our pictures: the art finds, in the
// view templates of the assets folder, every text that a template sets over the picture,
// and makes the picture's ground under it light enough for a dark text (a paper label) or
// dark enough for a light one (a dark wooden plate).

#include "art/Kit.h"
#include "art/Registry.h"

#include <functional>
#include <string>
#include <vector>

namespace kvtools::art::ground {

// A text of a template over the picture: its tag, its class and the class of the view
// holding it, and its rectangle in the picture's pixels.
struct TextSpot {
    std::string tag, className, holder;
    double x0, y0, x1, y1;
    bool shown = true; // false: the template hides the view (the program may show it later)
};

// Every text that a template sets over picture r.number, and every screen info bar on it,
// where it shows the picture (the last shown picture before the text, in template order,
// that holds the text's middle).
// Empty without the assets folder; GenError when a template cannot be read.
std::vector<TextSpot> TextSpotsOn(const ArtRequest& r);

// Every view of a template over the picture, text or not, placed as TextSpotsOn places texts.
std::vector<TextSpot> ViewSpotsOn(const ArtRequest& r);

// How a text is drawn: dark, light, or either way (a list that shows its chosen line light);
// Own: the picture lays the text's ground itself.
enum class Ink { Dark, Light, Either, Own };

// Lays a label under each text whose ground does not set it off: a paper label under a dark
// text, a dark plate under a light one, a plate of middle tone under one drawn either way.
// `shownAs`, when given, is the picture whose place in the templates this one takes when the
// program swaps it in.
void SetOffTexts(Image& img, const ArtRequest& r, const std::function<Ink(const TextSpot&)>& ink, int shownAs = 0);
// The same for spots the caller places itself (a layout the program changes at run time);
// `seed` numbers the plates' grain.
void SetOffSpots(Image& img, const std::vector<TextSpot>& spots, const std::function<Ink(const TextSpot&)>& ink, int seed);

// The labels, over the box grown by a small margin.
void LightLabel(Image& img, double x0, double y0, double x1, double y1, int seed);
void DarkLabel(Image& img, double x0, double y0, double x1, double y1, int seed);
void MiddleLabel(Image& img, double x0, double y0, double x1, double y1);

} // namespace kvtools::art::ground
