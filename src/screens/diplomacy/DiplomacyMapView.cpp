/*
 * Draws the countries coloured by political pattern, relations or treaties, and turns clicks on
 * them into proposals, grants, trade terms or a new selection. InitMap first builds a bit mask, an
 * outline and a label place for the countries; the draw methods colour an 8-bit offscreen world
 * from these and copy the wanted part to the view. fColouringState remembers which mode the world
 * holds, so a change of the selected country has to mark it stale. A click passes through
 * HitTestCountry, which notes the country, to CarryOut, which asks the diplomacy manager and
 * redraws what changed.
 */
#include "screens/diplomacy/DiplomacyMapView.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "engine/SimMgr.h"
#include "framework/Failure.h"
#include "framework/TextStyles.h"
#include "framework/WorldMaker.h"
#include "framework/WorldRows.h"
#include "gfx/Dib.h"
#include "gfx/QuickDraw.h"
#include "map/MapMgr.h"
#include "port/pixel/Draw.h"
#include "port/pixel/Surface.h"
#include "port/plat/Keys.h"
#include "screens/MacViewMgr.h"
#include "screens/ViewHelpers.h"
#include "screens/ViewMgr.h"
#include "screens/diplomacy/DiplomacyPanels.h"
#include "services/GameObjects.h"
#include "services/Services.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "services/TurnEngine.h"

KV_IMPLEMENT_CLASS(TDiplomacyMapView, TPicture)

namespace {

constexpr std::int32_t kMapColumns = 108;
constexpr std::int16_t kOutlineCode = 63;
constexpr std::int16_t kWhiteCode = 0;
constexpr std::int16_t kBlackCode = 255;
constexpr std::int32_t kMarkerSize = 16;
constexpr std::int16_t kDeveloperTemplate = 1999;
constexpr plat::VirtualKey kVkRightWindows = 0x5C;
// The panel tags, the tab tags, the mode table and fPanels share one index, so a panel added or
// moved must take the same place in each of them.
constexpr std::int32_t kPanelTags[TDiplomacyMapView::kPanelCount] = {MakeId("info"), MakeId("trty"), MakeId("gran"),
                                                                     MakeId("trad"), MakeId("coun")};
constexpr std::int32_t kTabTags[TDiplomacyMapView::kPanelCount] = {MakeId("inft"), MakeId("trtt"), MakeId("grat"),
                                                                   MakeId("trat"), MakeId("cout")};
// Panel numbers and mode numbers differ: panel 1 brings mode 4, panel 2 brings mode 1.
constexpr std::int32_t kModeOfPanel[TDiplomacyMapView::kPanelCount] = {0, 4, 1, 2, 5};
constexpr Point kShownPanel{57, 354};
// A panel that is not shown stays in the view tree at this lower place, so SelectPanel switches
// panels by moving two of them.
constexpr Point kHiddenPanel{57, 800};

// The world holds 8-bit palette indices, so the low byte of the colour value is what goes into its
// pixels.
std::uint8_t PaletteIndexOfCode(std::int16_t code) { return static_cast<std::uint8_t>(ColorCodeValue(code) & 0xFF); }

// Null when the object is missing or of another class, so callers test the result and not the id.
TCountry* CountryAt(std::int16_t id) { return dynamic_cast<TCountry*>(CountryObject(id)); }
TGreatPower* PowerAt(std::int16_t id) { return dynamic_cast<TGreatPower*>(GreatPowerObject(id)); }
bool CountryExists(std::int16_t id) { return CountryAt(id) != nullptr; }

std::int16_t LocalPlayer() { return gSimMgr ? gSimMgr->fLocalPower : 0; }

void PlayEffect(std::int16_t sound) {
    if (IViewMgr* views = Services().viewMgr) views->PlaySoundEffect(sound);
}

// Right and bottom edges are excluded, so rectangles that merely touch do not meet: columns 0 to
// 10 and 10 to 20 share no pixel.
bool Meets(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool IsEmptyRect(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Declared ahead because InitMap calls it, while its body stands further down beside the row
// helpers it uses.
std::vector<Point> MaskOutline(const CountryMask& mask);

// Copies `source` (image rows of the world) onto `local` of the view that draws, through
// the colour key when `keyed`.
void BlitToView(TView& view, GWorldPtr world, const Rect& source, const Rect& local, bool keyed) {
    if (!world || !world->portBits.baseAddr) return;
    GWorldPtr port = nullptr;
    GetGWorld(&port, nullptr);
    if (!port) port = GetScreenPort();
    // The transparent mode takes the port's background colour as its key. The key is set for this
    // copy and the former colour put back at the end, or later drawing in the port would inherit
    // it.
    const std::uint32_t back = keyed ? PmBackColor(TMacViewMgr::kTransparentIndex) : 0;
    const short mode = keyed ? kTransparentMode : kCopyMode;
    // An opaque copy onto the screen reads the world by image rows, every other copy by
    // memory rows (the two agree only for the world's whole height).
    const Rect rows = port == GetScreenPort() && !keyed ? source : WorldRowsRect(source, world);
    if (port == GetScreenPort()) {
        CopyBits(&world->portBits, &port->portBits, &rows, &local, mode, nullptr);
    } else {
        // An offscreen port does not share the view's local coordinates: the rectangle is first
        // made global, then turned into the memory rows of that port.
        Rect global;
        view.RectToGlobal(local, global);
        const Rect destination = WorldRowsRect(global, port);
        CopyBits(&world->portBits, &port->portBits, &rows, &destination, mode, nullptr);
    }
    if (keyed) RGBBackColor(back);
}

} // namespace

// --- geometry and tables -------------------------------------------------------------------

Point DiplomacyTilePoint(std::int32_t tile) {
    // Tiles are numbered row by row, 108 to a row, so tile 217 is column 1 of row 2. The result is
    // the tile's top left corner in view coordinates, without the half-tile shift that InitMap
    // gives odd rows when it places the votes.
    return Point{(tile % kMapColumns) * kDiplomacyTilePixels + kDiplomacyMapRect.left,
                 (tile / kMapColumns) * kDiplomacyTilePixels + kDiplomacyMapRect.top};
}

bool CountryMask::Test(std::int32_t x, std::int32_t y) const {
    // A point outside the box counts as outside the country, so RunAt can walk along a row until
    // this says no, without checking the bounds itself.
    if (x < bounds.left || x >= bounds.right || y < bounds.top || y >= bounds.bottom || bits.empty()) return false;
    const std::int32_t column = x - bounds.left;
    const std::size_t at = static_cast<std::size_t>((y - bounds.top) * RowBytes() + column / 8);
    // Bits run from the lowest upwards: column 10 of the box is bit 2 of byte 1. BuildCountryMask
    // and MaskBit must keep to the same order.
    return (bits[at] >> (column % 8)) & 1;
}

CountryMask BuildCountryMask(RgnHandle region) {
    CountryMask mask;
    // A null or empty region gives an empty mask, which InitMap takes as a country without a place
    // on the map.
    if (!region || EmptyRgn(region)) return mask;
    Rect box = (*region)->rgnBBox;
    // The width grows to whole bytes: a shape 13 pixels wide gets a box of 16, two bytes a row.
    // The added columns keep their 0 bits and so count as outside the country.
    box.right = box.left + ((box.right - box.left + 7) / 8) * 8;
    mask.bounds = box;
    const std::int32_t rowBytes = mask.RowBytes();
    mask.bits.assign(static_cast<std::size_t>(rowBytes * (box.bottom - box.top)), 0);
    // The region's pixels are those of its rectangles; each is set inside the box.
    for (const Rect& r : (*region)->region.rects()) {
        // Both ranges are cut to the box, so a rectangle reaching past it cannot write outside the
        // bits.
        for (std::int32_t y = std::max(r.top, box.top); y < std::min(r.bottom, box.bottom); ++y) {
            for (std::int32_t x = std::max(r.left, box.left); x < std::min(r.right, box.right); ++x) {
                const std::int32_t column = x - box.left;
                mask.bits[static_cast<std::size_t>((y - box.top) * rowBytes + column / 8)] |=
                    static_cast<std::uint8_t>(1u << (column % 8));
            }
        }
    }
    return mask;
}

// Gives the cell in the marker strip, or -1 for an amount without a marker, which DrawMarkerCell
// draws as nothing. Single grants take cells 13 to 16 and recurring ones 17 to 20, in the same
// order of amounts.
std::int16_t GrantMarkerCell(std::int16_t grant) {
    switch (grant) {
    case 1000: return 13;
    case 3000: return 14;
    case 5000: return 15;
    case 10000: return 16;
    case 1000 + kGrantRecurring: return 17;
    case 3000 + kGrantRecurring: return 18;
    case 5000 + kGrantRecurring: return 19;
    // The strip's free cell: a recurring 10000 no longer looks like a recurring 1000.
    case 10000 + kGrantRecurring: return 20;
    default: return -1;
    }
}

std::int16_t TradePolicyMarkerCell(std::int16_t policy) {
    // The cell follows the level's position in kTradePolicyLevels, so reordering that table
    // changes the markers: index 2 gives cell 7.
    for (std::size_t k = 0; k < kTradePolicyLevels.size(); ++k)
        if (kTradePolicyLevels[k] == policy) return static_cast<std::int16_t>(k + 5);
    return -1;
}

// The cells do not follow the order of the codes, so a new code needs its own case here. A code
// without one gives -1, and no marker is drawn.
std::int16_t ProposalMarkerCell(std::int16_t code) {
    switch (code) {
    case 301:
    case 306: return 4; // a perilous invitation is an invitation too
    case 302: return 3;
    case 303: return 2;
    case 304: return 0;
    case 305: return 1;
    case 307: return 21;
    case 308: return 22;
    default: return -1;
    }
}

// Code 64 serves a status outside the four named; DrawTreatyMap uses the same code for the country
// whose treaties are shown.
std::int16_t TreatyColourCode(std::int16_t status) {
    switch (status) {
    case kStatusAlliance: return 65;
    case kStatusNonAggression: return 66;
    case kStatusNone: return 67;
    case kStatusWar: return 68;
    default: return 64;
    }
}

// --- the view ------------------------------------------------------------------------------

TDiplomacyMapView::TDiplomacyMapView() = default;

// The world, the patterns and the region of all countries are left out of the copied fields: the
// destructor disposes of them, and two views with the same handle would dispose of it twice. The
// panel pointers are left out too, since they point at subviews of the other view; SetUpPanels
// finds this view's own.
TDiplomacyMapView::TDiplomacyMapView(const TDiplomacyMapView& other)
    : TPicture(other), fActingCountry(other.fActingCountry), fMode(other.fMode),
      fSelectedCountry(other.fSelectedCountry), fShownPanel(other.fShownPanel), fClickAction(other.fClickAction),
      fActionParameter(other.fActionParameter), fClickedCountry(other.fClickedCountry), fFlagRects(other.fFlagRects),
      fLabelRects(other.fLabelRects), fNameBoxes(other.fNameBoxes), fLabelSizes(other.fLabelSizes), fCapitalRects(other.fCapitalRects), fVoteTick(other.fVoteTick),
      fVoteFlags(other.fVoteFlags), fVoteRects(other.fVoteRects), fMasks(other.fMasks), fOutlines(other.fOutlines) {}

TDiplomacyMapView::~TDiplomacyMapView() {
    // ReleasePatterns empties its list, so after a Close there is nothing left here to dispose of
    // a second time.
    ReleasePatterns();
    fAllCountries = DisposeRgn(fAllCountries);
    if (fWorld) DisposeGWorld(fWorld);
    fWorld = nullptr;
}

void TDiplomacyMapView::Free() {
    fAllCountries = DisposeRgn(fAllCountries);
    TPicture::Free();
}

void TDiplomacyMapView::FinishCreate(std::int32_t context) {
    TPicture::FinishCreate(context);
    // InitMap has to come first: it sets fClickedCountry, which SetUpPanels hands to the
    // information panel.
    InitMap();
    SetUpPanels();
}

void TDiplomacyMapView::Close() {
    ReleasePatterns();
    TPicture::Close();
}

// The handle stays in fPatterns and belongs to the view until ReleasePatterns, so a caller must
// not dispose of it. A picture that does not load or has no bitmap is not remembered: the caller
// gets null, and the next call tries again.
PicHandle TDiplomacyMapView::Pattern(std::int16_t picture) {
    for (const auto& [id, handle] : fPatterns)
        if (id == picture) return handle;
    PicHandle handle = GetPicture(picture);
    if (!handle || !*handle || !(*handle)->dib) {
        if (handle) DisposePicture(handle);
        return nullptr;
    }
    fPatterns.emplace_back(picture, handle);
    return handle;
}

void TDiplomacyMapView::ReleasePatterns() {
    for (const auto& entry : fPatterns) DisposePicture(entry.second);
    fPatterns.clear();
}

// PlaceLabel measures this text and DrawLabels writes it. Both must take it from here, or a
// colony's founding name would be written into room measured for another name.
std::string TDiplomacyMapView::LabelName(std::int16_t country) {
    TCountry* c = CountryAt(country);
    if (!c) return {};
    if (c->IsColony()) {
        std::string name;
        c->GetFoundingName(name);
        return name;
    }
    return c->GetName();
}

// What the manager calls a margin serves here as the order in which a province's vote is revealed.
// The result is the highest such order, or 0 without a manager.
std::int16_t TDiplomacyMapView::LastVoteOrder() {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    std::int16_t last = 0;
    if (diplomacy)
        for (std::int16_t p = 0; p < kProvinces; ++p) last = std::max(last, diplomacy->ProvinceMargin(p));
    return last;
}

void TDiplomacyMapView::InitMap() {
    fAllCountries = DisposeRgn(fAllCountries);
    fAllCountries = NewRgn();
    for (std::int16_t c = 0; c < kCountries; ++c) {
        RgnHandle region = gMacViewMgr ? gMacViewMgr->GetCountryRegion(c) : nullptr;
        if (region && CountryExists(c)) UnionRgn(fAllCountries, region, fAllCountries);
    }
    for (std::int16_t c = 0; c < kCountries; ++c) {
        const auto slot = static_cast<std::size_t>(c);
        RgnHandle region = gMacViewMgr ? gMacViewMgr->GetCountryRegion(c) : nullptr;
        // Masks and outlines are built before the test for a country, and the rectangles are
        // emptied. Where the test then skips the rest, the empty rectangles tell the later steps
        // that there is nothing to draw or to avoid.
        fMasks[slot] = BuildCountryMask(region);
        fOutlines[slot] = MaskOutline(fMasks[slot]);
        fLabelRects[slot] = fNameBoxes[slot] = fFlagRects[slot] = fCapitalRects[slot] = Rect{0, 0, 0, 0};
        fLabelSizes[slot] = kLabelSizes[0];
        TCountry* country = CountryAt(c);
        if (!country || fMasks[slot].Empty()) continue;
        const Point centre = DiplomacyTilePoint(country->GetCenterTile());
        const Point below{centre.h, centre.v + 8};
        // The flag place is a 16-pixel square below the centre if the point 8 pixels down is still
        // in the country, otherwise above it. With the centre at row 200 it covers rows 208 to 224
        // or 176 to 192.
        fFlagRects[slot] = PtInRgn(&below, region) ? Rect{centre.h - 8, centre.v + 8, centre.h + 8, centre.v + 24}
                                                   : Rect{centre.h - 8, centre.v - 24, centre.h + 8, centre.v - 8};
        const Point capital = DiplomacyTilePoint(country->CapitalTile());
        fCapitalRects[slot] = Rect{capital.h - 8, capital.v - 8, capital.h + 8, capital.v + 8};
    }
    // The names, each on its centre tile; then, once every marker and name has its place, each
    // name that a marker would cover is moved clear of the markers and the other names.
    for (std::int16_t c = 0; c < kCountries; ++c) {
        TCountry* country = CountryAt(c);
        if (country && !fMasks[static_cast<std::size_t>(c)].Empty()) PlaceLabel(c, DiplomacyTilePoint(country->GetCenterTile()));
    }
    // The names move one after another, so a later country already avoids the new place of an
    // earlier one. This needs a loop of its own: in the first one, the names still to come had no
    // place yet.
    for (std::int16_t c = 0; c < kCountries; ++c) {
        TCountry* country = CountryAt(c);
        if (country && !IsEmptyRect(fLabelRects[static_cast<std::size_t>(c)]))
            MoveLabelClearOfMarkers(c, DiplomacyTilePoint(country->GetCenterTile()));
    }
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    for (std::int16_t p = 0; p < kProvinces; ++p) {
        const auto slot = static_cast<std::size_t>(p);
        // A vote of 255 stands for a province that has not voted; HasVote leaves it out of the
        // council map.
        fVoteFlags[slot] = diplomacy && diplomacy->ProvinceVote(p) != 255 ? 1 : 0;
        const ProvinceRec* province = gMapMgr ? gMapMgr->GetProvince(p) : nullptr;
        const std::int32_t tile = province && province->fCapitalTile >= 0 ? province->fCapitalTile : 0;
        const std::int32_t row = tile / kMapColumns;
        // Columns are counted in half tiles so that odd rows can sit half a tile to the right:
        // column 1 of row 1 becomes 3, one and a half tiles from the map's edge.
        const std::int32_t doubled = 2 * (tile % kMapColumns) + (row & 1);
        const std::int32_t left = doubled * kDiplomacyTilePixels / 2 + kDiplomacyMapRect.left - 3;
        const std::int32_t top = row * kDiplomacyTilePixels + kDiplomacyMapRect.top - 2;
        fVoteRects[slot] = Rect{left, top, left + 7, top + 5};
    }
    SetHelpText("");
    // The acting, selected and clicked country all start as the local player. The colouring is
    // marked stale because the world may still hold one made from the former masks.
    fActingCountry = fSelectedCountry = fClickedCountry = LocalPlayer();
    fClickAction = kActionSelect;
    fColouringState = kColouringStale;
}

namespace {

// The run of the mask's pixels along the middle row of a label whose middle is at v, through
// the column; false when the column's pixel there is not the country's.
bool RunAt(const CountryMask& mask, std::int32_t column, std::int32_t v, std::int32_t& left, std::int32_t& right) {
    const std::int32_t row = v + kDiplomacyTilePixels / 2;
    // When this fails, left and right keep what the caller put there; PlaceLabel relies on it and
    // falls back to the width of the whole shape.
    if (!mask.Test(column, row)) return false;
    // The right end is excluded: a run of pixels 40 to 59 gives left 40 and right 60, a room of
    // 20.
    left = right = column;
    while (mask.Test(left - 1, row)) --left;
    while (mask.Test(right, row)) ++right;
    return true;
}

} // namespace

void TDiplomacyMapView::PlaceLabel(std::int16_t country, Point centre) {
    const auto slot = static_cast<std::size_t>(country);
    const CountryMask& mask = fMasks[slot];
    // The room the country gives its name: the run of its pixels along the middle of the
    // label through its centre tile, else the width of its whole shape.
    std::int32_t left = mask.bounds.left, right = mask.bounds.right;
    RunAt(mask, centre.h + kDiplomacyTilePixels / 2, centre.v, left, right);
    // The largest size at which the name fits that room (the smallest when none does).
    const std::string name = LabelName(country);
    std::int32_t width = 0;
    // The size last tried stays in fLabelSizes, and width is the name's width at that size, so the
    // two agree even when no size fits.
    for (const std::int16_t size : kLabelSizes) {
        UseTextStyleFull(0, size, 1, kBelweFont);
        width = StringWidth(name);
        fLabelSizes[slot] = size;
        if (width <= right - left) break;
    }
    // Centred on the centre tile; moved along the row, where it fits, so as to stay in it.
    std::int32_t labelLeft = centre.h - width / 2;
    // A name 50 wide with its centre at 110 would begin at 85; in a run from 100 to 160 it is
    // moved to 100, the nearest place where it stays inside.
    if (width <= right - left) labelLeft = std::clamp(labelLeft, left, right - width);
    // The label is 12 pixels high around centre.v. Its bottom edge is the line the letters stand
    // on, which DrawLabels passes on to DrawRimmedName.
    fLabelRects[slot] = Rect{labelLeft, centre.v - 6, labelLeft + width, centre.v + 6};
}

Rect TDiplomacyMapView::InkedLabel(std::int16_t country, const Rect& label) const {
    // The name is written on the label's bottom edge, its letters rimmed (DrawRimmedName):
    // what it covers reaches the font's ascent above that line and its descent below, and two
    // pixels more all round.
    UseTextStyleFull(0, fLabelSizes[static_cast<std::size_t>(country)], 1, kBelweFont);
    // GetFontInfo reports on the style in force, so the style of this country's label has to be
    // set just before.
    FontInfo font;
    GetFontInfo(&font);
    return Rect{label.left - 2, label.bottom - font.ascent - 2, label.right + 2, label.bottom + font.descent + 2};
}

void TDiplomacyMapView::MoveLabelClearOfMarkers(std::int16_t country, Point centre) {
    const auto slot = static_cast<std::size_t>(country);
    // What lies where the name would be written: the markers drawn over the map at every
    // country's capital (its consulate or embassy) and flag place (a proposal, a grant, a
    // trade term), and the other names; the area they cover of it.
    std::vector<Rect> markers;
    for (std::int16_t c = 0; c < kCountries; ++c)
        for (const Rect& marker : {FlagRect(c), CapitalRect(c)})
            if (!IsEmptyRect(marker)) markers.push_back(marker);
    // A reference into fLabelRects: the entry must not be written until the search has ended,
    // since the width and the starting place are read through it.
    const Rect& placed = fLabelRects[slot];
    const Rect inkedPlaced = InkedLabel(country, placed);
    // Only a name that a marker covers moves.
    if (std::none_of(markers.begin(), markers.end(), [&](const Rect& marker) { return Meets(inkedPlaced, marker); }))
        return;
    std::vector<Rect> others = markers;
    for (std::int16_t c = 0; c < kCountries; ++c)
        if (c != country && !IsEmptyRect(LabelRect(c))) others.push_back(InkedLabel(c, LabelRect(c)));
    // The distances of the inked edges from the label's bottom edge are the same wherever the name
    // goes, so covered() can shift them without asking the font for each place tried.
    const std::int32_t width = placed.right - placed.left, top = inkedPlaced.top - placed.bottom,
                       bottom = inkedPlaced.bottom - placed.bottom;
    // Adds up the pixels the name would share with the rectangles in others, with h as its left
    // edge and v as its middle: an overlap of 6 columns and 4 rows adds 24. Where two of those
    // rectangles overlap, the common part counts twice.
    const auto covered = [&](std::int32_t h, std::int32_t v) {
        const Rect inked{h - 2, v + 6 + top, h + width + 2, v + 6 + bottom};
        std::int32_t area = 0;
        for (const Rect& r : others) {
            const std::int32_t w = std::min(inked.right, r.right) - std::max(inked.left, r.left);
            const std::int32_t hh = std::min(inked.bottom, r.bottom) - std::max(inked.top, r.top);
            if (w > 0 && hh > 0) area += w * hh;
        }
        return area;
    };
    // It moves beside its place along the rows where the name fits the country, up to four
    // rows above or below, as little as it can (a row up or down counting as ten pixels along
    // the row), or where least of it is covered. A row where it does not fit has it centred on
    // the centre tile's column.
    const std::int32_t column = centre.h + kDiplomacyTilePixels / 2;
    // The present place starts with cost 0, so a first move has to cover less than it; the same
    // cover is not enough. Cost then decides between places that cover equally little.
    std::int32_t leastCovered = covered(placed.left, placed.top + 6), leastCost = 0;
    Rect best = placed;
    // The comparison below is strict, so among equals the first one tried stays: a row above wins
    // over the row as far below.
    for (const std::int32_t rows : {0, -1, 1, -2, 2, -3, 3, -4, 4}) {
        const std::int32_t v = centre.v + rows * kDiplomacyTilePixels;
        std::int32_t from = 0, to = 0;
        // A row where the centre column does not lie in the country is passed over, so the name
        // does not move to a row outside the country at that column.
        if (!RunAt(fMasks[slot], column, v, from, to)) continue;
        const bool fits = to - from >= width;
        const std::int32_t preferred = fits ? std::clamp(centre.h - width / 2, from, to - width) : centre.h - width / 2;
        // A name that fits is tried at each column of the run, otherwise just at the preferred
        // one. With a width of 50 and a run from 100 to 160, h goes from 100 to 110.
        for (std::int32_t h = fits ? from : preferred; h <= (fits ? to - width : preferred); ++h) {
            // At ten pixels a row, a place two rows away and 3 pixels off its preferred column
            // costs 23 and loses to one in the same row that is 20 pixels off.
            const std::int32_t cost = std::abs(h - preferred) + 2 * kDiplomacyTilePixels * std::abs(rows);
            const std::int32_t area = covered(h, v);
            if (area < leastCovered || (area == leastCovered && cost < leastCost)) {
                leastCovered = area;
                leastCost = cost;
                best = Rect{h, v - 6, h + width, v + 6};
            }
        }
    }
    fLabelRects[slot] = best;
}

void TDiplomacyMapView::SetUpPanels() {
    for (std::int32_t k = 0; k < kPanelCount; ++k) {
        fPanels[static_cast<std::size_t>(k)] = dynamic_cast<TPanelView*>(FindSubView(kPanelTags[k]));
        // Stopping at the first panel missing means that fPanels[0] is known to exist when it is
        // used after the loop.
        if (!fPanels[static_cast<std::size_t>(k)]) {
            KV_NIL_POINTER();
            return;
        }
    }
    if (auto* info = dynamic_cast<TInfoPanelView*>(fPanels[0])) info->SetCountry(fClickedCountry);
    fPanels[0]->Activate();
    // The tabs are sought from the topmost view because they need not lie under the map. The help
    // text of tab k is entry 82 + k of the panel text list.
    TView* root = this;
    while (root->GetSuperView()) root = root->GetSuperView();
    for (std::int32_t k = 0; k < kPanelCount; ++k)
        if (TView* tab = root->FindSubView(kTabTags[k]))
            tab->SetHelpText(GetGameString(kPanelTextList, static_cast<std::int16_t>(82 + k)));
}

// --- drawing -------------------------------------------------------------------------------

GWorldPtr TDiplomacyMapView::World() {
    // The world is made at the first call and kept until the destructor. One that came without
    // pixel memory is disposed of again: callers get null and leave out their drawing, and the
    // next call makes a new attempt.
    if (!fWorld) {
        const Rect bounds{0, 0, kDiplomacyMapWidth, kDiplomacyMapHeight};
        NewGWorld(&fWorld, 8, &bounds, nullptr, nullptr, 0);
        if (fWorld && !fWorld->portBits.baseAddr) {
            DisposeGWorld(fWorld);
            fWorld = nullptr;
        }
    }
    return fWorld;
}

namespace {

// The world's pixels of map row y (view coordinates), from the map's left edge; null
// outside the map.
std::uint8_t* WorldRow(GWorldPtr world, std::int32_t y) {
    y -= kDiplomacyMapRect.top;
    if (y < 0 || y >= kDiplomacyMapHeight) return nullptr;
    // The memory rows of a world need not run in the order of its image rows, so callers fetch a
    // pointer for each map row and do not step from one to the next by rowBytes.
    const Rect rows = WorldRowsRect(Rect{0, y, 1, y + 1}, world);
    return world->portBits.baseAddr + rows.top * world->portBits.rowBytes;
}

constexpr std::int32_t kMapLeft = kDiplomacyMapRect.left;

// The columns of the mask's row that lie on the map (view coordinates, right excluded).
std::int32_t FirstMapColumn(const CountryMask& mask) { return std::max(mask.bounds.left, kDiplomacyMapRect.left); }
std::int32_t EndMapColumn(const CountryMask& mask) { return std::min(mask.bounds.right, kDiplomacyMapRect.right); }

// The mask's bits of row y (view coordinates), or null outside the mask.
const std::uint8_t* MaskRow(const CountryMask& mask, std::int32_t y) {
    // MaskOutline asks for the rows above and below as well; null there means that the pixel has
    // no neighbour on that side and so belongs to the outline.
    if (y < mask.bounds.top || y >= mask.bounds.bottom) return nullptr;
    return mask.bits.data() + static_cast<std::size_t>((y - mask.bounds.top) * mask.RowBytes());
}

// Checks no bounds, unlike CountryMask::Test: the row must not be null and the column must lie
// within the mask's width.
bool MaskBit(const std::uint8_t* row, std::int32_t column) { return (row[column / 8] >> (column % 8)) & 1; }

// The mask's pixels that lie on the map and have a neighbour (left, right, above, below)
// outside it, row by row.

std::vector<Point> MaskOutline(const CountryMask& mask) {
    std::vector<Point> outline;
    const std::int32_t width = mask.bounds.right - mask.bounds.left;
    for (std::int32_t y = mask.bounds.top; y < mask.bounds.bottom && !mask.Empty(); ++y) {
        const std::uint8_t* above = MaskRow(mask, y - 1);
        const std::uint8_t* here = MaskRow(mask, y);
        const std::uint8_t* below = MaskRow(mask, y + 1);
        // Columns off the map are left out here, so OutlineCountry can write the points into the
        // world without testing their column again.
        for (std::int32_t x = FirstMapColumn(mask); x < EndMapColumn(mask); ++x) {
            const std::int32_t column = x - mask.bounds.left;
            if (!MaskBit(here, column)) continue;
            // A pixel inside, with all four neighbours inside too, is not on the outline.
            if (column > 0 && MaskBit(here, column - 1) && column + 1 < width && MaskBit(here, column + 1) && above &&
                MaskBit(above, column) && below && MaskBit(below, column))
                continue;
            // The points come out row by row, which lets OutlineCountry keep one row pointer for a
            // run of points.
            outline.push_back(Point{x, y});
        }
    }
    return outline;
}

} // namespace

void TDiplomacyMapView::OutlineCountry(std::int16_t country) {
    GWorldPtr world = World();
    if (!world) return;
    const std::uint8_t outline = PaletteIndexOfCode(kOutlineCode);
    // Starts one row above the map, so a first point on the map differs from it and fetches its
    // row. A point in that very row keeps the null pointer, which is right for a row off the map.
    std::int32_t y = kDiplomacyMapRect.top - 1;
    std::uint8_t* pixels = nullptr;
    for (const Point& p : fOutlines[static_cast<std::size_t>(country)]) {
        if (p.v != y) pixels = WorldRow(world, y = p.v);
        if (pixels) pixels[p.h - kMapLeft] = outline;
    }
}

void TDiplomacyMapView::FillMaskColour(std::int16_t country, std::uint8_t index) {
    GWorldPtr world = World();
    const CountryMask& mask = Mask(country);
    if (!world || mask.Empty()) return;
    for (std::int32_t y = mask.bounds.top; y < mask.bounds.bottom; ++y) {
        std::uint8_t* pixels = WorldRow(world, y);
        if (!pixels) continue;
        const std::uint8_t* bits = MaskRow(mask, y);
        for (std::int32_t x = FirstMapColumn(mask); x < EndMapColumn(mask); ++x)
            if (MaskBit(bits, x - mask.bounds.left)) pixels[x - kMapLeft] = index;
    }
    // The outline comes after the fill, which would otherwise paint over it. It lies inside the
    // country's own mask.
    OutlineCountry(country);
}

void TDiplomacyMapView::FillCountry(std::int16_t country, std::int16_t picture) {
    GWorldPtr world = World();
    const CountryMask& mask = Mask(country);
    if (!world || mask.Empty()) return;
    // Without a usable picture the pattern surface stays invalid and the fill is left out; the
    // country then shows its outline on the background.
    PicHandle handle = Pattern(picture);
    const CDib* dib = handle ? (*handle)->dib : nullptr;
    // The pattern's pixel (x - left, y - top) of its image fills each pixel of the mask.
    const pixel::Surface pattern = dib ? dib->SourceSurface() : pixel::Surface{};
    if (pattern.isValid()) {
        // Reading stops at the pattern's right edge, and the row test below does the same at its
        // foot. Pixels of the country beyond either edge keep the background.
        const std::int32_t end = std::min(EndMapColumn(mask), mask.bounds.left + pattern.width());
        for (std::int32_t y = mask.bounds.top; y < mask.bounds.bottom; ++y) {
            std::uint8_t* pixels = WorldRow(world, y);
            const std::int32_t row = y - mask.bounds.top;
            if (!pixels || row >= pattern.height()) continue;
            const std::uint8_t* bits = MaskRow(mask, y);
            const std::uint8_t* source = pattern.imageRow(row);
            const bool bytes = pattern.depth() == 8; // else a byte of eight pixels, as it lies
            for (std::int32_t x = FirstMapColumn(mask); x < end; ++x) {
                const std::int32_t column = x - mask.bounds.left;
                if (MaskBit(bits, column)) pixels[x - kMapLeft] = source[bytes ? column : column / 8];
            }
        }
    }
    OutlineCountry(country);
}

void TDiplomacyMapView::DrawLabels() {
    GWorldPtr world = World();
    if (!world) return;
    for (std::int16_t c = 0; c < kCountries; ++c) {
        const Rect& label = LabelRect(c);
        const auto slot = static_cast<std::size_t>(c);
        // Emptied before the test, so that CopyNames does not copy the box of a name that is no
        // longer drawn.
        fNameBoxes[slot] = Rect{0, 0, 0, 0};
        if (!CountryExists(c) || IsEmptyRect(label)) continue;
        const bool power = c < kGreatPowerCount;
        // A great power's name is light on dark, a minor's dark on light.
        const std::uint8_t text = PaletteIndexOfCode(power ? 1 : 4), rim = PaletteIndexOfCode(power ? 4 : 1);
        fNameBoxes[slot] =
            DrawRimmedName(fNameStamps[slot], LabelName(c), fLabelSizes[slot], Point{label.left, label.bottom}, text, rim);
    }
}

namespace {

// Sets the name in the font into the stamp: its letters, and its rim (the outside pixels
// beside a letter's pixel, left, right, above or below, or under and right of one, its
// shadow). The counters of e, a and o keep the map's ground, so that the smaller names keep
// their shapes.
void SetNameStamp(std::vector<std::uint8_t>& cells, std::int32_t& width, std::int32_t& height, const std::string& name,
                  const pixel::Font& font) {
    // The letters are set in a scratch field with a margin of two pixels: 1 marks a letter's
    // pixel, 0 the rest.
    constexpr int kMargin = 2;
    // The field is the size of the text plus two pixels on each side, room for the rim: a name 40
    // wide in a font 12 high gives 44 by 16.
    width = font.textWidth(name) + 2 * kMargin, height = font.height() + 2 * kMargin;
    cells.clear();
    // A text without width or a font without height is reported as width 0, which DrawRimmedName
    // tests before it uses the cells.
    if (width <= 2 * kMargin || height <= 2 * kMargin) {
        width = height = 0;
        return;
    }
    // The scratch rows are padded to a multiple of four bytes, 48 for a width of 45. The finished
    // cells have no such padding, so their index is y * width + x.
    const int stride = (width + 3) & ~3;
    std::vector<std::uint8_t> field(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height), 0);
    const pixel::Surface surface(field.data(), width, height, 8, true, stride);
    font.drawRun(pixel::DrawContext(surface), kMargin, kMargin + font.ascent(), name, 1);
    // The ground outside the letters (2) is what the field's edge reaches through the pixels
    // that are not letters.
    constexpr std::uint8_t kLetter = 1, kOutside = 2;
    std::vector<std::pair<int, int>> open;
    // Marks a ground pixel as outside and puts it on the list. A marked pixel is no longer 0, so
    // it is listed once, and the filling comes to an end.
    const auto reach = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height || surface.pixel(x, y) != 0) return;
        surface.setPixel(x, y, kOutside);
        open.emplace_back(x, y);
    };
    // The fill starts from the four edges and spreads sideways, up and down but not diagonally.
    // Ground that the letters close off, even if open at a corner, therefore stays 0 and gets no
    // rim.
    for (int x = 0; x < width; ++x) reach(x, 0), reach(x, height - 1);
    for (int y = 0; y < height; ++y) reach(0, y), reach(width - 1, y);
    while (!open.empty()) {
        const auto [x, y] = open.back();
        open.pop_back();
        reach(x - 1, y), reach(x + 1, y), reach(x, y - 1), reach(x, y + 1);
    }
    cells.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t here = surface.pixel(x, y);
            std::uint8_t cell = 0;
            if (here == kLetter)
                cell = 1;
            else if (here == kOutside &&
                     (surface.pixel(x - 1, y) == kLetter || surface.pixel(x + 1, y) == kLetter ||
                      surface.pixel(x, y - 1) == kLetter || surface.pixel(x, y + 1) == kLetter ||
                      surface.pixel(x - 1, y - 1) == kLetter))
                cell = 2;
            cells[static_cast<std::size_t>(y * width + x)] = cell;
        }
}

} // namespace

Rect TDiplomacyMapView::DrawRimmedName(NameStamp& stamp, const std::string& name, std::int16_t size, Point at,
                                       std::uint8_t text, std::uint8_t rim) {
    GWorldPtr world = World();
    if (!world || name.empty()) return Rect{0, 0, 0, 0};
    TextStyle style;
    SetTextStyleFull(style, 0, size, 1, kBelweFont);
    const pixel::Font& font = GetStyleFont(&style);
    // The stamp is set again only when the name, the size or the font has changed. The colours are
    // not part of this test because the cells hold 1 for letter and 2 for rim, and the colours
    // come in when they are drawn.
    if (stamp.name != name || stamp.size != size || stamp.face != &font) {
        SetNameStamp(stamp.cells, stamp.width, stamp.height, name, font);
        stamp.name = name;
        stamp.size = size;
        stamp.face = &font;
        stamp.ascent = font.ascent();
    }
    if (stamp.width == 0) return Rect{0, 0, 0, 0};
    // Has to equal the margin in SetNameStamp, or the name would shift against the point given,
    // which is the left end of the line the letters stand on.
    constexpr int kMargin = 2;
    const int left = at.h - kMargin, top = at.v - stamp.ascent - kMargin;
    // Indexed by the cell's value. The entry for 0 is not used, since the loop passes over such
    // cells and the map shows through them.
    const std::uint8_t indexes[3] = {0, text, rim};
    for (int y = 0; y < stamp.height; ++y) {
        std::uint8_t* row = WorldRow(world, top + y);
        if (!row) continue;
        const std::uint8_t* cells = stamp.cells.data() + static_cast<std::size_t>(y * stamp.width);
        // Only the columns on the map.
        const int first = std::max(0, kMapLeft - left), end = std::min(stamp.width, kMapLeft + kDiplomacyMapWidth - left);
        // If the stamp begins 5 pixels left of the map, x starts at 5, which falls on the first
        // pixel of the row; the right end is cut in the same way.
        for (int x = first; x < end; ++x)
            if (cells[x] != 0) row[left + x - kMapLeft] = indexes[cells[x]];
    }
    return Rect{left, top, left + stamp.width, top + stamp.height};
}

void TDiplomacyMapView::CopyNames(const Rect& area) {
    // Brings the names back over the selection frame, which Draw puts down just before. The boxes
    // are those DrawLabels noted, so the world must have been coloured first.
    for (const Rect& box : fNameBoxes) {
        const Rect part{std::max(box.left, area.left), std::max(box.top, area.top), std::min(box.right, area.right),
                        std::min(box.bottom, area.bottom)};
        if (!IsEmptyRect(part)) CopyWorld(part);
    }
}

void TDiplomacyMapView::CopyWorld(const Rect& area) {
    GWorldPtr world = World();
    if (!world) return;
    // Cut to the map first: the area may take in other parts of the view, for which the world has
    // no pixels.
    Rect part{std::max(area.left, kDiplomacyMapRect.left), std::max(area.top, kDiplomacyMapRect.top),
              std::min(area.right, kDiplomacyMapRect.right), std::min(area.bottom, kDiplomacyMapRect.bottom)};
    if (IsEmptyRect(part)) return;
    // The world's origin is the map's top left corner, so the view coordinates are moved by it
    // before the copy.
    const Rect source{part.left - kDiplomacyMapRect.left, part.top - kDiplomacyMapRect.top,
                      part.right - kDiplomacyMapRect.left, part.bottom - kDiplomacyMapRect.top};
    BlitToView(*this, world, source, part, false);
}

namespace {
// The view's picture under the map, as the base of every colouring.
void CopyBackground(GWorldPtr world, const CDib* picture) {
    const pixel::Surface source = picture ? picture->SourceSurface() : pixel::Surface{};
    const std::uint8_t back = PaletteIndexOfCode(19);
    // The picture is laid out in view coordinates, so its part under the map begins at column
    // left. A picture reaching 30 pixels past that column covers 30 pixels of the row; one that
    // ends before it covers none.
    const std::int32_t left = kDiplomacyMapRect.left;
    // The picture's columns over the map; the rest, and rows past its foot, take the back colour.
    const std::int32_t covered =
        source.isValid() ? std::clamp<std::int32_t>(source.width() - left, 0, kDiplomacyMapWidth) : 0;
    for (std::int32_t y = kDiplomacyMapRect.top; y < kDiplomacyMapRect.bottom; ++y) {
        std::uint8_t* pixels = WorldRow(world, y);
        std::int32_t done = 0;
        if (covered > 0 && y < source.height()) {
            const std::uint8_t* row = source.imageRow(y);
            if (source.depth() == 8) {
                std::copy(row + left, row + left + covered, pixels);
            } else {
                for (std::int32_t x = 0; x < covered; ++x) pixels[x] = row[(x + left) / 8];
            }
            done = covered;
        }
        std::fill(pixels + done, pixels + kDiplomacyMapWidth, back);
    }
}
} // namespace

void TDiplomacyMapView::DrawPoliticalMap(const Rect& area) {
    // The world is coloured anew when it holds another mode or is stale; otherwise drawing is a
    // plain copy. The steps inside go from the bottom up: background, countries, then names, each
    // covering the one before.
    if (fColouringState != kModePolitical && World()) {
        CopyBackground(fWorld, fPicture);
        // The great powers have a pattern each, numbered from kFirstPattern, while the minors
        // share one.
        for (std::int16_t g = 0; g < kGreatPowerCount; ++g)
            if (CountryExists(g)) FillCountry(g, static_cast<std::int16_t>(kFirstPattern + g));
        for (std::int16_t m = kGreatPowerCount; m < kCountries; ++m)
            if (CountryExists(m)) FillCountry(m, kMinorPattern);
        DrawLabels();
        fColouringState = kModePolitical;
    }
    CopyWorld(area);
}

void TDiplomacyMapView::DrawRelationsMap(std::int16_t country, const Rect& area) {
    fSelectedCountry = country;
    // The state records the mode but not the country. Code that changes the selected country must
    // therefore set kColouringStale, as CarryOut and SelectPanel do, or the colours of the former
    // country would stay on the map.
    if (fColouringState != kModeRelations && World()) {
        CopyBackground(fWorld, fPicture);
        const TDiplomacyMgr* diplomacy = DiplomacyMgr();
        for (std::int16_t i = 0; i < kCountries; ++i) {
            if (!CountryExists(i)) continue;
            const std::int16_t level = diplomacy ? diplomacy->RelationLevel(country, i) : 0;
            // Levels are held within 0 to 17 and taken in pairs, which gives the nine codes 200 to
            // 208: level 5 gives 202, and 16 and 17 both give 208.
            FillMaskColour(i, PaletteIndexOfCode(static_cast<std::int16_t>(200 + std::clamp<int>(level, 0, 17) / 2)));
        }
        DrawLabels();
        fColouringState = kModeRelations;
    }
    CopyWorld(area);
}

void TDiplomacyMapView::DrawTreatyMap(std::int16_t country, const Rect& area) {
    if (fColouringState != kModeTreaties && World()) {
        CopyBackground(fWorld, fPicture);
        const TDiplomacyMgr* diplomacy = DiplomacyMgr();
        for (std::int16_t i = 0; i < kCountries; ++i) {
            // The country itself gets code 64. Without a manager the others count as having no
            // treaty and get 67.
            const std::int16_t code =
                i == country ? 64 : TreatyColourCode(diplomacy != nullptr ? diplomacy->GetStatus(country, i)
                                                                 : static_cast<std::int16_t>(kStatusNone));
            FillMaskColour(i, PaletteIndexOfCode(code));
        }
        DrawLabels();
        fColouringState = kModeTreaties;
    }
    CopyWorld(area);
}

void TDiplomacyMapView::InvalidateCountries() {
    // The region is the union InitMap built of the existing countries, so the map outside them is
    // not marked for redrawing.
    if (fAllCountries) InvalidateRegion(fAllCountries);
}

void TDiplomacyMapView::FrameSelected() {
    RgnHandle region = gMacViewMgr ? gMacViewMgr->GetCountryRegion(fSelectedCountry) : nullptr;
    if (!region) return;
    // The frame goes to the port and not into the kept world, so a change of selection has no old
    // frame to remove there. The pen is then set back to black for the drawing that follows.
    PmForeColor(PaletteIndexOfCode(kWhiteCode));
    FrameRgn(region);
    PmForeColor(kBlackCode);
}

void TDiplomacyMapView::Draw(const Rect& area) {
    // The order is from the bottom up: the base picture, the coloured map, the white frame, the
    // names again where the frame ran across them, and the markers on top.
    TPicture::Draw(area);
    switch (fMode) {
    case kModeRelations: DrawRelationsMap(fSelectedCountry, area); break;
    case kModeTreaties: DrawTreatyMap(fSelectedCountry, area); break;
    // The modes without a colouring of their own, trade and council among them, show the political
    // map.
    default: DrawPoliticalMap(area); break;
    }
    FrameSelected();
    CopyNames(area);
    if (fMode == kModeCouncil) {
        DrawCouncilMarkers();
    } else {
        DrawMarkers(area);
    }
}

void TDiplomacyMapView::DrawMarkerCell(std::int16_t cell, const Rect& where) {
    GWorldPtr strip = gMacViewMgr ? gMacViewMgr->fPictureWorlds[4] : nullptr;
    // The cell functions give -1 for nothing to show, so DrawMarkers can pass their result on
    // unchecked.
    if (cell < 0 || !strip) return;
    // The cells stand side by side, 16 pixels wide: cell 13 covers columns 208 to 224 of the
    // strip.
    const Rect source{cell * kMarkerSize, 0, cell * kMarkerSize + kMarkerSize, kMarkerSize};
    BlitToView(*this, strip, source, where, true);
}

void TDiplomacyMapView::DrawMarkers(const Rect& area) {
    if (fMode != kModeRelations && fMode != kModeTrade && fMode != kModeTreaties) return;
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    TCountry* selected = CountryAt(fSelectedCountry);
    // Grants and proposals are read from a great power. With a minor selected, power is null and
    // those markers are left out, while trade terms need no more than a country.
    TGreatPower* power = fSelectedCountry < kGreatPowerCount ? PowerAt(fSelectedCountry) : nullptr;
    for (std::int16_t a = 0; a < kCountries; ++a) {
        if (!CountryExists(a)) continue;
        // The contact marker stands at the capital, which may lie in another country's flag
        // rect: it is drawn again wherever the area meets it, so that a flag rect drawn
        // again (a proposal made or taken back) keeps the part of it that lies there.
        const std::int16_t contact = diplomacy ? diplomacy->GetContact(fSelectedCountry, a) : 0;
        if ((contact == kContactConsulate || contact == kContactEmbassy) && Meets(CapitalRect(a), area))
            DrawMarkerCell(static_cast<std::int16_t>(22 + contact), CapitalRect(a));
        if (!Meets(FlagRect(a), area)) continue;
        std::int16_t cell = -1;
        if (fMode == kModeRelations && power) cell = GrantMarkerCell(power->GrantTo(a));
        if (fMode == kModeTrade && selected) {
            const std::int16_t policy = selected->TradePolicyTo(a);
            // 100 is the ordinary term, which CarryOut sets when a term is withdrawn, so it gets
            // no marker.
            if (policy != 100) cell = TradePolicyMarkerCell(policy);
        }
        if (fMode == kModeTreaties && power) cell = ProposalMarkerCell(power->DiplomacyPolicy(a));
        DrawMarkerCell(cell, FlagRect(a));
    }
}

void TDiplomacyMapView::DrawCouncilMarkers() {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    GWorldPtr strip = gMacViewMgr ? gMacViewMgr->fStrip580 : nullptr;
    if (!diplomacy) return;
    for (std::int16_t p = 0; p < kProvinces; ++p) {
        if (!HasVote(p)) continue;
        const std::uint8_t vote = diplomacy->ProvinceVote(p);
        // With the tick at 3, votes of order 1 and 2 are shown with a white frame, order 3 with
        // the frame of code 6 as just counted, and order 4 not yet. The first test drops a vote
        // that names no country.
        if (vote >= kCountries || diplomacy->ProvinceMargin(p) > fVoteTick) continue;
        const Rect& rect = VoteRect(p);
        // The left edge of the voted country's 7 by 5 piece in the strip.
        const std::int32_t base = gMapMgr ? gMapMgr->CountryColorBase(vote) : vote;
        if (strip) BlitToView(*this, strip, Rect{base, 0, base + 7, 5}, rect, true);
        const Rect frame{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
        PmForeColor(PaletteIndexOfCode(diplomacy->ProvinceMargin(p) == fVoteTick ? 6 : kWhiteCode));
        FrameRect(&frame);
        PmForeColor(kBlackCode);
        // The frame excludes its right and bottom edges, so these lines run just outside it and
        // give it a dark shadow on two sides.
        MoveTo(static_cast<short>(frame.right), static_cast<short>(frame.top + 1));
        LineTo(static_cast<short>(frame.right), static_cast<short>(frame.bottom));
        LineTo(static_cast<short>(frame.left + 1), static_cast<short>(frame.bottom));
    }
}

// --- clicks --------------------------------------------------------------------------------

std::int32_t TDiplomacyMapView::HitTestCountry(Point point) {
    const Rect& map = kDiplomacyMapRect;
    // A click off the map or in council mode leaves before fClickedCountry is touched, so the
    // country clicked last stays noted.
    if (point.h < map.left || point.h >= map.right || point.v < map.top || point.v >= map.bottom) return kActionNone;
    if (fMode == kModeCouncil) return kActionNone;
    // Stays -1 when the point lies in no country, and the click then has no action. Otherwise the
    // loop ends at the first country that contains the point.
    fClickedCountry = -1;
    for (std::int16_t c = 0; c < kCountries; ++c) {
        if (CountryExists(c) && gMacViewMgr && gMacViewMgr->PointInCountry(point, c)) {
            fClickedCountry = c;
            break;
        }
    }
    if (fClickedCountry < 0) return kActionNone;
    // Apart from selecting, a click on the acting country is reported as an action of its own, so
    // a power does not make itself a proposal or a grant.
    if (fClickedCountry == fActingCountry && fClickAction != kActionSelect) return kActionOwnCountry;
    return fClickAction;
}

void TDiplomacyMapView::ShowProposalRefusal(std::int32_t action) {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    const std::int16_t reason = diplomacy ? diplomacy->Refusal() : 0;
    const bool grant = action == 7 || action == 8;
    // Reasons count from 1 and list entries from 0, so reason 4 reads entry 3. For the grant
    // actions 7 and 8, a missing contact has an entry of its own.
    const auto entry = static_cast<std::int16_t>(reason == kRefusalNoContact && grant ? kNoContactForGrantEntry : reason - 1);
    const std::string text = GetGameString(kRefusalList, entry);
    if (IViewMgr* views = Services().viewMgr) views->ShowStyledMessage(text, 3);
}

void TDiplomacyMapView::ShowCostRefusal(std::int32_t cost) {
    // A cost of 0 or less means that money was not the obstacle, so the general entry is shown
    // without an amount.
    const std::string text = cost > 0 ? ExpandTextTemplate(GetGameString(kRefusalList, kCostRefusalEntry), {FormatMoney(cost)})
                                      : GetGameString(kRefusalList, kCannotBeDoneEntry);
    if (IViewMgr* views = Services().viewMgr) views->ShowStyledMessage(text, 3);
}

void TDiplomacyMapView::RefreshToolBar() {
    if (IViewMgr* views = Services().viewMgr) views->RefreshMapToolbar(fActingCountry);
}

void TDiplomacyMapView::DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) {
    // The developer's hooks change the game outside its rules: only in developer mode, and
    // never in a network game, whose host owns the game.
    const bool hooks = gDeveloperMode && !(gSimMgr && gSimMgr->IsNetworkGame());
    if (hooks && IsKeyDown(kVkRightWindows)) {
        if (gMacViewMgr) gMacViewMgr->OpenTemplateWindow(kDeveloperTemplate);
        return;
    }
    if (hooks && IsKeyDown(plat::kVkMenu)) {
        // Called for the country it notes in fClickedCountry; the action it returns is not used
        // here.
        HitTestCountry(point);
        if (TDiplomacyMgr* diplomacy = DiplomacyMgr(); diplomacy && fClickedCountry >= 0)
            diplomacy->SetContact(kContactEmbassy, fActingCountry, fClickedCountry);
        // The new contact may change what the map should show, so the next draw has to colour the
        // world again and not copy the old one.
        fColouringState = kColouringStale;
        ForceRedraw();
        return;
    }
    (void)event, (void)a, (void)b;
    CarryOut(HitTestCountry(point));
}

void TDiplomacyMapView::CarryOut(std::int32_t action) {
    TDiplomacyMgr* diplomacy = DiplomacyMgr();
    TGreatPower* power = PowerAt(fActingCountry);
    // A copy, so that the steps below keep to one country even if fClickedCountry changes while a
    // message is shown.
    const std::int16_t target = fClickedCountry;
    // The lambdas hold action by reference. It must still be the clicked action when this asks the
    // manager and when a refusal is worded, so it is set to kActionNone after that.
    const auto allowed = [&] { return diplomacy && diplomacy->CanPropose(fActingCountry, target, static_cast<std::int16_t>(action)); };
    const auto propose = [&](std::int16_t code) -> bool {
        if (!power) return false;
        // A second click with the same proposal takes it back by storing -1. This stands before
        // the permission test, so a withdrawal does not need the manager's consent.
        if (power->DiplomacyPolicy(target) == code) return power->SetDiplomacyPolicy(target, -1);
        if (!allowed()) {
            ShowProposalRefusal(action);
        } else if (power->SetDiplomacyPolicy(target, code)) {
            return true;
        } else {
            // The manager allowed it; the power did not take it: it cannot pay what it costs.
            ShowCostRefusal(ActionFee(code));
        }
        action = kActionNone;
        return false;
    };
    const auto grant = [&](std::int16_t amount) {
        if (!power) return;
        bool changed = false;
        // Works as a switch like the proposals. The amount carries the recurring mark, so a single
        // 1000 and a recurring 1000 differ, and clicking one while the other stands replaces it.
        if (power->GrantTo(target) == amount) {
            changed = power->Grant(target, -1);
        } else if (!allowed()) {
            ShowProposalRefusal(action);
            action = kActionNone;
        } else if (!(changed = power->Grant(target, amount))) {
            // The mask takes off the recurring mark, so the message names the plain sum.
            ShowCostRefusal(amount & kGrantAmountMask);
            action = kActionNone;
        }
        if (changed) {
            Rect figure = kGrantFigureRect;
            InvalidateRect(&figure);
            RefreshToolBar();
        }
    };
    static constexpr std::int16_t kAmounts[4] = {1000, 3000, 5000, 10000};
    switch (action) {
    // Actions 2 to 6 become the proposal codes 301 to 305, so action 4 gives 299 + 4 = 303.
    case 2: case 3: case 4: case 5: case 6: propose(static_cast<std::int16_t>(299 + action)); break;
    case 7:
    case 8: {
        // The parameter is an index into the four amounts, held within 0 to 3: 2 gives 5000, and 7
        // would give 10000.
        const std::int16_t amount = kAmounts[std::clamp<int>(fActionParameter, 0, 3)];
        grant(static_cast<std::int16_t>(action == 8 ? amount + kGrantRecurring : amount));
        break;
    }
    case 9: case 10: case 11:
        // Here the permission is asked before the switch, so taking back a trade term needs the
        // manager's consent as well, unlike proposals and grants.
        if (!allowed()) {
            ShowProposalRefusal(action);
            action = kActionNone;
        } else if (power) {
            // Choosing the term already in force puts it back to 100.
            power->SetTradePolicyOf(target, power->TradePolicyTo(target) == fActionParameter ? 100 : fActionParameter);
        }
        break;
    case kActionSelect:
        // The relations and treaty maps are coloured for the selected country, so a new one makes
        // the colouring stale and the whole map is drawn again, not just a flag place.
        if (target >= 0 && target != fSelectedCountry) {
            fSelectedCountry = target;
            if (auto* info = dynamic_cast<TInfoPanelView*>(fPanels[0])) {
                info->SetCountry(target);
                info->ForceRedraw();
            }
            fColouringState = kColouringStale;
            Rect map = kDiplomacyMapRect;
            InvalidateRect(&map);
        }
        break;
    case 14:
    case 15:
        // The tool bar is refreshed when propose reports that the power took the change, not after
        // a refusal.
        if (propose(action == 14 ? 307 : 308)) RefreshToolBar();
        break;
    default: break;
    }
    // A refusal has set action to kActionNone and so ends without a sound or a redraw. Otherwise
    // the country's flag place is enough, since the marker of a proposal, grant or trade term
    // stands there.
    if (action != kActionNone && target >= 0) {
        PlayEffect(kActionSound);
        Rect flag = FlagRect(target);
        InvalidateRect(&flag);
    }
}

void TDiplomacyMapView::SetMode(std::int32_t mode) {
    // The colouring need not be marked stale here: the draw methods compare fColouringState with
    // their own mode and colour the world again when it differs.
    fMode = mode;
    Rect map = kDiplomacyMapRect;
    InvalidateRect(&map);
}

void TDiplomacyMapView::SelectPanel(std::int32_t index) {
    // Choosing the panel already shown does nothing, so the selected country is not set back by a
    // second click on the same tab.
    if (index < 0 || index >= kPanelCount || index == fShownPanel) return;
    TPanelView* shown = fPanels[static_cast<std::size_t>(fShownPanel)];
    TPanelView* next = fPanels[static_cast<std::size_t>(index)];
    if (!shown || !next) {
        KV_NIL_POINTER();
        return;
    }
    shown->SetLocation(kHiddenPanel, true);
    next->SetLocation(kShownPanel, true);
    TView* root = this;
    while (root->GetSuperView()) root = root->GetSuperView();
    auto* left = dynamic_cast<TPicture*>(root->FindSubView(MakeId("ltab")));
    auto* right = dynamic_cast<TPicture*>(root->FindSubView(MakeId("rtab")));
    if (!left || !right) {
        KV_NIL_POINTER();
        return;
    }
    // A column already shown changes its picture in place: it is drawn again with it.
    if (index >= 1 && index <= 3) {
        // Panels 1 to 3 use the right column with pictures 5003 to 5005; panels 0 and 4 use the
        // left one with 5001 and 5002. The other column is hidden.
        left->SetShown(false, true);
        right->SetPicture(static_cast<std::int16_t>(5002 + index), right->IsShown());
        right->SetShown(true, true);
    } else {
        left->SetPicture(index == 0 ? 5001 : 5002, left->IsShown());
        left->SetShown(true, true);
        right->SetShown(false, true);
    }
    fShownPanel = index;
    next->Activate();
    // The mode has to be set before the test that follows. With a last order of 12 the tick
    // becomes 13: orders up to 12 pass the test in DrawCouncilMarkers, and none equals the tick.
    fMode = kModeOfPanel[index];
    // The council panel shows every vote of the last council, none of them as just counted.
    if (fMode == kModeCouncil) fVoteTick = static_cast<std::int16_t>(LastVoteOrder() + 1);
    // A new panel starts from the acting country. The colouring goes stale with the change, since
    // it may have been made for the country selected before.
    if (fSelectedCountry != fActingCountry) {
        fSelectedCountry = fActingCountry;
        fColouringState = kColouringStale;
        // The information panel speaks of the country selected, its trade key too.
        if (auto* info = dynamic_cast<TInfoPanelView*>(fPanels[0])) info->SetCountry(fSelectedCountry);
    }
    Rect map = kDiplomacyMapRect;
    InvalidateRect(&map);
}

void TDiplomacyMapView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // Event 20 from one of the tabs ends here. Other events, and event 20 from another source, go
    // on to the base class.
    if (eventNumber == 20 && source) {
        for (std::int32_t k = 0; k < kPanelCount; ++k)
            if (source->GetId() == kTabTags[k]) {
                SelectPanel(k);
                return;
            }
    }
    TPicture::DoEvent(eventNumber, source, data);
}
