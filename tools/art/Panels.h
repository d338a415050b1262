#pragma once
// The pieces the screens are built from: paper, wood, leather and cloth grounds, bevelled
// and framed panels, the faces of buttons (raised, pushed in) and the engraved symbols they
// carry. Every piece takes its light from the upper left like the rest of the art.

#include "art/Kit.h"
#include "art/Registry.h"
#include "art/Style.h"

namespace kvtools::art::panel {

// Colours of the interface beyond the shared style.
inline constexpr Rgb kPaperLight{244, 232, 200}; // text areas: the lightest paper
inline constexpr Rgb kRule{170, 150, 120};       // ruled lines of lists and ledgers
inline constexpr Rgb kPlate{206, 184, 132};      // the face of a button: old brass and bone
inline constexpr Rgb kSeal{150, 34, 30};         // sealing wax, warning red
inline constexpr Rgb kVerdigris{74, 128, 104};   // friendly green of markers

// Grounds, each over the box (x0, y0) .. (x1, y1), pixel edges.
void Paper(Image& img, double x0, double y0, double x1, double y1, int seed, Rgb tint = style::kPaper);
void Ruled(Image& img, double x0, double y0, double x1, double y1, double spacing, Rgb colour = kRule);
void Wood(Image& img, double x0, double y0, double x1, double y1, int seed, Rgb base = style::kWood);
void Cloth(Image& img, double x0, double y0, double x1, double y1, int seed, Rgb base);

// Edges: a bevel of `width` pixels (raised: light top and left; sunken: the other way round),
// a crisp ink line around the box, and a moulded brass frame of the given thickness.
void Bevel(Image& img, double x0, double y0, double x1, double y1, int width, bool raised);
void InkBox(Image& img, double x0, double y0, double x1, double y1, Rgb colour = style::kInk);
void BrassFrame(Image& img, double x0, double y0, double x1, double y1, int thickness);
// A paper panel let into a frame: the sunken edge, the paper, an ink line inside.
// A ring of the given width centred on the circle of radius r.
void Ring(Image& img, double cx, double cy, double r, double width, Rgb c);
void PaperPanel(Image& img, double x0, double y0, double x1, double y1, int seed, Rgb tint = kPaperLight);

// What a button shows.
enum class Glyph {
    None, Up, Down, Left, Right, Next, Tick, Cross, Shield, Anchor, Globe, Scales, Quill, Factory, Wagon,
    Sword, Flag, Question, ZoomOut, Map, Cannon, Sleep, Star, Book, Music, Speaker, Plus, Minus, Rail, Fort,
    Crown, Coin, Eye, Handshake, Dot, Ballot, Renew, Flask, Newspaper, Briefing, Swords, Chart
};
// The symbol in `ink`, centred on (cx, cy), about `size` pixels across.
void DrawGlyph(Image& img, Glyph g, double cx, double cy, double size, Rgb ink);

// A button's face filling the box; pressed: pushed in (darker, sunken edge). The glyph sits
// one pixel lower right when pressed, as if the face had moved.
void ButtonFace(Image& img, double x0, double y0, double x1, double y1, bool pressed, Glyph g, Rgb face = kPlate,
                int count = 1);

// The picture to the game palette, keyed where the request's kind is drawn on the key.
void Finish(const Image& img, const ArtRequest& r, Canvas& out);
bool KeyedKind(const std::string& kind);

} // namespace kvtools::art::panel
