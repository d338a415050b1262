#pragma once
// The parts of the screens' art (buttons, strips, backgrounds, small pieces), each drawing
// the pictures it knows into a full-colour image and answering false for the others.
// Interface.cpp registers the numbers and turns the image into the game palette.

#include "art/Panels.h"

namespace kvtools::art::screens {

bool DrawButton(const ArtRequest& r, Image& img);
bool DrawStrip(const ArtRequest& r, Image& img);
bool DrawBackground(const ArtRequest& r, Image& img);
bool DrawPiece(const ArtRequest& r, Image& img);

// The glyph a button picture carries (Glyph::None for a plain face) and how many times.
struct ButtonLook {
    panel::Glyph glyph = panel::Glyph::None;
    int count = 1;
};
ButtonLook LookOf(int number);

// The released faces a background paints for the plain picture buttons standing on it
// (whose pictures are only their pushed-in looks): where each sits in the background
// (left, top, width, height) and which button picture it stands for; picture 0 for a hot
// spot shown as a button. Empty for a background that paints none.
struct ToolSlot {
    int x, y, w, h, picture;
};
const std::vector<ToolSlot>& FacesOn(int background);
// Paints those faces, released, into the background's image.
void PaintFaces(Image& img, int background);
// The notice window's picture of notice kind 0, 1, 2 or 5: a painting of what the kind
// names in a paper mount and a brass frame, over the whole image. `writing` holds the boxes
// the windows that show it write in (white): the painting keeps dark and quiet there.
struct WritingBox {
    double x0, y0, x1, y1;
};
void PaintNotice(Image& img, int kind, int seed, const std::vector<WritingBox>& writing = {});
// Where the windows showing notice picture r.number write over it: the notice window's
// heading and text, and on the news's picture (9421) the end-of-turn warning's heading and
// requests as well. Empty without the assets folder.
std::vector<WritingBox> NoticeWritingBoxes(const ArtRequest& r);
// The status report's ten tabs, dimmed, where the report's template puts them (only the
// chosen tab's own picture is shown over them).
void PaintStatusTabs(Image& img);
// The diplomacy map's panel tabs: the left column (information, council) or the right one
// (treaties, grants, trade), 40 x 120 with its top-left at (x, y), tab `chosen` lit (-1 none).
void PaintDiplomacyTabs(Image& img, bool right, int chosen, double x, double y);

// The diplomacy map's markers (strip 804, 16 x 16 cells): cell `cell` painted with its
// top-left corner at (left, top), without the ink outline the strip adds round them.
inline constexpr int kDiplomacyMarkerCells = 25;
void PaintDiplomacyMarker(Image& img, int cell, double left, double top);

// Words a picture carries (set in the built-in letters after the palette step): the box in
// the picture and the words centred in it.
struct Caption {
    int x, y, w, h;
    const char* words;
};
std::vector<Caption> CaptionsOf(int number, int width, int height);

} // namespace kvtools::art::screens
