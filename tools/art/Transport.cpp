// The transport screen's rows: one 224 x 30 strip per carried commodity and one for the
// total. A row shows the commodity's icon, a light field for the amount the screen writes,
// and the sunken well in which the screen paints the allotment's bar between the two arrows
// (the bar starts at x 97 in the left column and x 93 in the right one, 113 pixels wide),
// with the two steppers' arrowheads beside it on every commodity row.

#include "art/CommodityIcons.h"
#include "art/Panels.h"

namespace kvtools::art {

namespace {

using namespace style;

// The stepper that the screen lays over each arrow's place, drawn as a brass arrowhead in
// an 11 x 12 cell at (x, y).
void StepperArrow(Image& img, double x, double y, bool right) {
    const double w = 11, h = 12, tip = right ? x + w - 1 : x + 1, base = right ? x + 2 : x + w - 2;
    img.polygon({{tip, y + h / 2}, {base, y + 1}, {base, y + h - 1}}, Lit(kBrass, 0.15));
    img.polygon({{tip, y + h / 2}, {base, y + 1}, {base, y + h / 2}}, Lit(kBrass, 0.6));
}

bool DrawTransportRow(const ArtRequest& r, Canvas& out) {
    const int row = r.number - 4001;
    const bool right = row >= 10; // rows 4011 on stand in the right column, with the total
    const double w = r.width, h = r.height, barX = right ? 93 : 97, arrowL = right ? 81 : 85;
    Image img(r.width, r.height);
    panel::Wood(img, 0, 0, w, h, r.number, kWood);
    panel::Bevel(img, 0, 0, w, h, 1, true);
    // The icon's plate.
    panel::Paper(img, 3, 2, 35, h - 2, r.number + 1, panel::kPaperLight);
    panel::InkBox(img, 3, 2, 35, h - 2);
    Image icon(r.width, r.height);
    if (row < 18) DrawCommodity(icon, kTransportRowCommodity[row], 7, 4, 22.0 / 24); // 4019 is the total
    else panel::DrawGlyph(icon, panel::Glyph::Wagon, 19, h / 2, 20, kWoodDark);
    icon.outline(kInk);
    img.over(icon);
    // The amount's field (dark, for the screen's white figures), then the bar's well
    // between the arrows.
    img.rect(38, 6, arrowL - 3, h - 6, Scale(kWoodDark, 0.45));
    panel::Bevel(img, 38, 6, arrowL - 3, h - 6, 1, false);
    img.rect(barX - 1, 11, barX + 114, 22, Scale(kWoodDark, 0.7));
    panel::Bevel(img, barX - 1, 11, barX + 114, 22, 1, false);
    if (row < 18) {
        // The commodity rows' two steppers, left and right of the well.
        StepperArrow(img, arrowL, 8, false);
        StepperArrow(img, barX + 114, 8, true);
    }
    panel::InkBox(img, 0, 0, w, h);
    panel::Finish(img, r, out);
    return true;
}

} // namespace

KV_ART_FAMILY(TransportRows, 4001, 4019, DrawTransportRow);

} // namespace kvtools::art
