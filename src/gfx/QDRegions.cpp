// Regions and their algebra, region recording, the clip calls and the scoped region.

#include "gfx/QDState.h"
#include "gfx/QuickDraw.h"

#include "gfx/Dib.h"

#include <optional>

namespace {

// The clip last given to SetClip; GetClip falls back on it when the current context has no clip.
pixel::Region gPortClipRgn;
// Holds a value exactly while recording. An empty region in it means that recording is on but no
// shape has been added yet.
std::optional<pixel::Region> gRecordingRgn;
// At most one region, left by a finished TTempRgn for the next one to reuse.
RgnHandle gSpareRgn = nullptr;

RegionRecord* Record(RgnHandle rgn) { return rgn ? *rgn : nullptr; }

void Refresh(RegionRecord& r) { r.rgnBBox = r.region.bounds(); }

// dst = the region, with its box refreshed.
void Store(RgnHandle dst, pixel::Region region) {
    // The region arrives by value, so it may have been copied from dst itself. A null dst is
    // ignored.
    if (RegionRecord* d = Record(dst)) {
        d->region = std::move(region);
        Refresh(*d);
    }
}

// dst = op(a, b) when all three exist.
template <class Op>
void Combine(RgnHandle a, RgnHandle b, RgnHandle dst, Op op) {
    const RegionRecord* ra = Record(a);
    const RegionRecord* rb = Record(b);
    // The operation yields a new region before anything is stored, so dst may be the same handle
    // as a or b. If one of the three is null, dst stays as it was.
    if (ra && rb && Record(dst)) Store(dst, op(ra->region, rb->region));
}

void FillWithForeColour(RgnHandle rgn, bool frame) {
    const RegionRecord* r = Record(rgn);
    const CDC* dc = GetCurrentDC();
    if (!r || !dc) return;
    if (frame) dc->FrameRegion(r->region, qd::Ink(gForeColor));
    else dc->FillRegion(r->region, qd::Ink(gForeColor));
}

} // namespace

namespace qd {

bool RecordShape(const pixel::Region& shape) {
    if (!gRecordingRgn) return false;
    gRecordingRgn->unite(shape);
    return true;
}

void ResetRegionState() {
    gPortClipRgn.setEmpty();
    gRecordingRgn.reset();
    FreeSpareRgn();
}

} // namespace qd

// A handle is a pointer to a separately allocated pointer to the record, so DisposeRgn has two
// deletes to make, the record first.
RgnHandle NewRgn() { return new RegionRecord*(new RegionRecord); }

RgnHandle DisposeRgn(RgnHandle rgn) {
    if (rgn) {
        delete *rgn;
        delete rgn;
    }
    // The null result lets a caller clear its variable in the same statement, as FreeSpareRgn
    // does.
    return nullptr;
}

void RectRgn(RgnHandle rgn, const Rect* rect) {
    if (RegionRecord* r = Record(rgn); r && rect) r->region.setRect(*rect);
}

void SetRectRgn(RgnHandle rgn, short left, short top, short right, short bottom) {
    const Rect rect{left, top, right, bottom};
    RectRgn(rgn, &rect);
}

void SetEmptyRgn(RgnHandle rgn) { Store(rgn, pixel::Region()); }

void CopyRgn(RgnHandle src, RgnHandle dst) {
    if (const RegionRecord* s = Record(src)) Store(dst, s->region);
}

void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { Combine(a, b, dst, [](const auto& x, const auto& y) { return Union(x, y); }); }

void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { Combine(a, b, dst, [](const auto& x, const auto& y) { return Intersection(x, y); }); }

void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst) { Combine(a, b, dst, [](const auto& x, const auto& y) { return Difference(x, y); }); }

void SectRgnWithRect(RgnHandle rgn, const Rect* rect) {
    RegionRecord* r = Record(rgn);
    if (!r || !rect) return;
    r->region.intersect(*rect);
    Refresh(*r);
}

void OffsetRgn(RgnHandle rgn, int dh, int dv) {
    if (RegionRecord* r = Record(rgn)) {
        r->region.offset(dh, dv);
        Refresh(*r);
    }
}

bool EmptyRgn(RgnHandle rgn) {
    RegionRecord* r = Record(rgn);
    if (!r || !r->hasRegion) return true;
    // The box is taken anew from the region before the test, so the answer doesn't depend on an
    // earlier refresh.
    Refresh(*r);
    return r->rgnBBox.isEmpty();
}

bool PtInRgn(const Point* p, RgnHandle rgn) {
    // EmptyRgn answers true for a null handle, which makes the dereference below valid.
    if (!p || EmptyRgn(rgn)) return false;
    return (*rgn)->region.contains(pixel::Point{p->h, p->v});
}

void FrameRgn(RgnHandle rgn) { FillWithForeColour(rgn, true); }

void PaintRgn(RgnHandle rgn) { FillWithForeColour(rgn, false); }

void FillRgn(RgnHandle rgn) { FillWithForeColour(rgn, false); }

void BitmapOutlineRgn(RgnHandle rgn, const PixMapRecord* pixMap) {
    if (!Record(rgn) || !pixMap || !pixMap->dib) return;
    Store(rgn, pixel::Region::Polygon(pixMap->dib->GetOutlinePolygon(-1)));
}

// A second call while recording drops the shapes gathered so far and starts again.
void OpenRgn() { gRecordingRgn.emplace(); }

void CloseRgn(RgnHandle rgn) {
    Store(rgn, gRecordingRgn ? std::move(*gRecordingRgn) : pixel::Region());
    // Moving the region out leaves the optional engaged, so this reset is what ends the recording.
    // Without a matching OpenRgn, rgn just becomes empty.
    gRecordingRgn.reset();
}

bool IsRecordingRgn() { return gRecordingRgn.has_value(); }

// ---- Clip -------------------------------------------------------------------------------

void SetClip(RgnHandle rgn) {
    // Keeps a copy, so later changes to rgn don't reach the clip. The current context's own clip
    // is not touched.
    if (const RegionRecord* r = Record(rgn)) gPortClipRgn = r->region;
}

void GetClip(RgnHandle rgn) {
    const CDC* dc = GetCurrentDC();
    const pixel::Region* contextClip = dc ? dc->GetClipRgn() : nullptr;
    // The context's clip wins over the one from SetClip.
    Store(rgn, contextClip ? *contextClip : gPortClipRgn);
}

void ClipRect(const Rect*) {}

// ---- The scoped region ------------------------------------------------------------------

TTempRgn::TTempRgn() : fRgn(gSpareRgn ? gSpareRgn : NewRgn()) { gSpareRgn = nullptr; }

// With two nested scopes, the inner one finds no spare and allocates; at its end it fills the
// slot, and the outer one then disposes of its own. A kept region still holds its last shape, so
// set a scoped region before reading it.
TTempRgn::~TTempRgn() {
    if (!gSpareRgn) gSpareRgn = fRgn;
    else DisposeRgn(fRgn);
}

// Storing the null result empties the slot, so a repeated call does nothing.
void FreeSpareRgn() { gSpareRgn = DisposeRgn(gSpareRgn); }
