// The drawing state, ports and contexts, colours, the pen and the simple shapes.

#include "gfx/QuickDraw.h"

#include "gfx/Dib.h"
#include "gfx/QDState.h"
#include "port/pixel/Palette.h"
#include "port/plat/Failure.h"
#include "port/plat/Canvas.h"

#include <algorithm>
#include <optional>

namespace {

// Holds the single drawing state and the calls that change it or draw with it. SetGWorld chooses
// the port and builds a context on a world's bitmap; GetCurrentDC prefers that context to the
// window context a view lends, and the shape calls draw nothing when it answers null. Pen and
// shape coordinates get the port origin on the screen port and stay unchanged in a world. Colours
// and pen settings are kept globally, so they carry over when the port changes.
constexpr std::uint32_t kInitialForeColor = pixel::PaletteIndexValue(pixel::kBlackIndex);
constexpr std::uint32_t kInitialBackColor = pixel::PaletteIndexValue(pixel::kWhiteIndex);
constexpr std::uint32_t kRgbBlack = 0x00000000u;
constexpr std::uint32_t kRgbWhite = 0x00FFFFFFu;
// A valid style from the start: the "System" face, plain, 12 points, in the fore colour.
constexpr TextStyle kInitialTextStyle{kSystemFont, 0, 12, kInitialForeColor};

GWorldRecord gScreenPort;
pixel::Surface gScreenSurface;
// Never null: SetGWorld, which alone changes it, puts the screen port in place of null.
GWorldPtr gCurrentPort = &gScreenPort;
GDHandle gCurrentDevice = nullptr;
// Borrowed, and read afresh by each pen call, so the flag must outlive its use here.
const int* gPenDrawingFlag = nullptr;
CDC* gWindowDC = nullptr;
// Holds a context while a world is the current port and is empty on the screen port.
std::optional<CDC> gOffscreenDC;
GDevice gMainDevice;

} // namespace

std::uint32_t gForeColor = kInitialForeColor;
std::uint32_t gBackColor = kInitialBackColor;
TextStyle gTextStyle = kInitialTextStyle;
PenState gPenState;
int gPenChanged = 0;
Point gPortOrigin;
TextStyle gDefaultTextStyle{kBelweFont, 0, 12, 0};

namespace qd {

bool OnScreenPort() { return gCurrentPort == &gScreenPort; }

Rect PortRect(const Rect& r) { return OnScreenPort() ? r.offset(gPortOrigin.h, gPortOrigin.v) : r; }

// A second call with the same variable puts the earlier window context back, provided nothing else
// set it in between.
void SwapWindowContext(CDC*& dc) { std::swap(dc, gWindowDC); }

} // namespace qd

void ShutDownDrawing() {
    // This comes first so that the offscreen context is dropped and the port no longer points at a
    // world before the rest is cleared.
    SetGWorld(&gScreenPort, nullptr);
    // Needed separately, because SetGWorld returns early when the screen port is already current
    // and then leaves the device as it was.
    gCurrentDevice = nullptr;
    gWindowDC = nullptr;
    gScreenPort = GWorldRecord{};
    gScreenSurface = pixel::Surface{};
    gForeColor = kInitialForeColor;
    gBackColor = kInitialBackColor;
    gTextStyle = kInitialTextStyle;
    gPenState = PenState{};
    gPenChanged = 0;
    gPortOrigin = Point{};
    gDefaultTextStyle = TextStyle{kBelweFont, 0, 12, 0};
    // The style was assigned above without the text setters, so the kept font has to be dropped
    // here.
    qd::ResetTextState();
    qd::ResetRegionState();
}

// ---- Ports and contexts -----------------------------------------------------------------

void SetScreenSurface(const pixel::Surface& surface) {
    gScreenSurface = surface;
    PixMapRecord& bits = gScreenPort.portBits;
    bits.baseAddr = surface.bits();
    // The field has 16 bits, so a longer stride is capped at 32767 instead of turning negative.
    bits.rowBytes = static_cast<std::int16_t>(std::min(surface.stride(), 0x7FFF));
    bits.bounds = surface.bounds();
    bits.pixelSize = surface.isValid() ? surface.depth() : 0;
}

const pixel::Surface& GetScreenSurface() { return gScreenSurface; }

GWorldPtr GetScreenPort() { return &gScreenPort; }

int SetPortDC(CDC* dc) {
    gWindowDC = dc;
    // With a world current this answers non-zero even for a null dc, because the world's context
    // comes first.
    return GetCurrentDC() != nullptr;
}

void ReleasePortDC() { gWindowDC = nullptr; }

CDC* GetCurrentDC() { return gOffscreenDC ? &*gOffscreenDC : gWindowDC; }

CDib* GetCurrentGWorldDib() { return qd::OnScreenPort() ? nullptr : gCurrentPort->dib; }

// Affects later calls only: a pen location already stored keeps the origin it was given.
void SetOrigin(short h, short v) { gPortOrigin = Point{h, v}; }

void SetPenDrawingFlag(const int* flag) { gPenDrawingFlag = flag; }

void SetGWorld(GWorldPtr port, GDHandle device) {
    if (!port) port = &gScreenPort;
    // Also skips the device, so a new device passed with the current port is ignored.
    if (port == gCurrentPort) return;
    gOffscreenDC.reset();
    if (port != &gScreenPort) {
        CDib* dib = port->dib;
        // A world without a bitmap still gets a context, on an empty surface, so its drawing does
        // not fall through to the window.
        gOffscreenDC.emplace(dib ? dib->Surface() : pixel::Surface{});
    }
    gCurrentPort = port;
    gCurrentDevice = device;
}

void GetGWorld(GWorldPtr* port, GDHandle* device) {
    if (port) *port = gCurrentPort;
    if (device) *device = gCurrentDevice;
}

GDHandle GetMainDevice() {
    // Filled on every call, so changes a caller made to the record do not last.
    gMainDevice.gdRect = Rect{0, 0, plat::kCanvasWidth, plat::kCanvasHeight};
    return &gMainDevice;
}

// ---- Colours ----------------------------------------------------------------------------

std::uint32_t RGBForeColor(std::uint32_t colour) {
    gForeColor = colour;
    // The port's copy is only recorded; SetGWorld does not load it back.
    gCurrentPort->foreColor = colour;
    // Text takes the fore colour too. The kept font stays valid, since fonts do not depend on
    // colour.
    gTextStyle.colour = colour;
    return colour;
}

std::uint32_t ForeColor(std::uint32_t colour) { return RGBForeColor(colour); }

void RGBForeColorIfChanged(std::uint32_t colour) {
    if (colour != gForeColor) RGBForeColor(colour);
}

std::uint32_t RGBBackColor(std::uint32_t colour) {
    gBackColor = colour;
    gCurrentPort->backColor = colour;
    return colour;
}

// Unlike RGBBackColor, leaves the port's own copy alone.
void SetBackColorValue(std::uint32_t colour) { gBackColor = colour; }

// Both branches end in RGBForeColor, so the port's copy and the text colour follow. In a world the
// range is tested before the palette is read: a negative index gives white and one past the end
// gives black.
void PmForeColor(short index) {
    std::uint32_t colour;
    if (!qd::OnScreenPort()) {
        const pixel::Palette& palette = GamePaletteColors();
        if (index < 0) colour = kRgbWhite;
        else if (index >= palette.size()) colour = kRgbBlack;
        else colour = pixel::RgbValue(palette[index]);
    } else if (index <= 0) {
        colour = kRgbWhite;
    } else if (index >= 255) {
        colour = kRgbBlack;
    } else {
        colour = pixel::PaletteIndexValue(static_cast<std::uint8_t>(index));
    }
    RGBForeColor(colour);
}

// Changes only gBackColor, not the port's copy. Index 5 gives 0x01000005.
std::uint32_t PmBackColor(short index) {
    if (index == -1) gBackColor = pixel::PaletteIndexValue(GamePaletteColors().nearest(pixel::Rgb{255, 255, 255}));
    else gBackColor = 0x01000000u + static_cast<std::uint32_t>(static_cast<std::int32_t>(index));
    return gBackColor;
}

std::uint8_t ColorIndex(std::uint32_t colour) { return GamePaletteColors().indexOf(colour); }

// ---- Pen, lines and shapes --------------------------------------------------------------

void PenSize(short width, short height) {
    gPenState.pnSize = Point{width, height};
    gPenChanged = 1;
}

void PenMode(short mode) {
    gPenState.pnMode = mode;
    gPenChanged = 1;
}

// The pen location is kept; only size and mode are reset.
void PenNormal() {
    gPenState.pnSize = Point{1, 1};
    gPenState.pnMode = 0;
    gPenChanged = 1;
}

void GetPenState(PenState* state) {
    if (state) *state = gPenState;
}

void MarkPenDirty() { gPenChanged = 1; }

namespace {

Point PortPoint(short h, short v) {
    Point p{h, v};
    // Point has 32-bit fields, so adding the origin to a short does not wrap at 16 bits.
    if (qd::OnScreenPort()) p = Point{p.h + gPortOrigin.h, p.v + gPortOrigin.v};
    return p;
}

bool PenEnabled() { return !gPenDrawingFlag || *gPenDrawingFlag != 0; }

// The pen's drawing point: its location shifted by half its size.
Point PenCentre(Point at) {
    // A 3 by 3 pen at (10, 10) draws from (11, 11); a 1 by 1 pen is not shifted.
    return Point{at.h + (gPenState.pnSize.h >> 1), at.v + (gPenState.pnSize.v >> 1)};
}

} // namespace

void MoveTo(short h, short v) {
    if (!PenEnabled()) return;
    gPenState.pnLoc = PortPoint(h, v);
}

void LineTo(short h, short v) {
    if (!PenEnabled()) return;
    // Taken before pnLoc is overwritten below, or the line would start at its own end. The pen
    // moves even when there is no context to draw in.
    const Point from = PenCentre(gPenState.pnLoc);
    gPenState.pnLoc = PortPoint(h, v);
    if (const CDC* dc = GetCurrentDC()) {
        const int width = std::max(gPenState.pnSize.h, gPenState.pnSize.v);
        dc->Line(from, PenCentre(gPenState.pnLoc), width, qd::Ink(gForeColor));
    }
}

void FrameRect(const Rect* rect) {
    // When RecordShape answers true the shape went to the recorded region, in the caller's
    // coordinates, and nothing is drawn.
    if (!rect || qd::RecordShape(pixel::Region(*rect))) return;
    if (const CDC* dc = GetCurrentDC()) dc->FrameRect(qd::PortRect(*rect), qd::Ink(gForeColor));
}

// Does not consult RecordShape, unlike the other three shape calls, so it draws even while a
// region is being recorded.
void PaintRect(const Rect* rect) {
    if (!rect) return;
    if (const CDC* dc = GetCurrentDC()) dc->FillRect(qd::PortRect(*rect), qd::Ink(gForeColor));
}

void FrameOval(const Rect* rect) {
    if (!rect || qd::RecordShape(pixel::Region::Ellipse(*rect))) return;
    if (const CDC* dc = GetCurrentDC())
        dc->FrameEllipse(qd::PortRect(*rect), std::max(gPenState.pnSize.h, gPenState.pnSize.v), qd::Ink(gForeColor));
}

void PaintOval(const Rect* rect) {
    if (!rect || qd::RecordShape(pixel::Region::Ellipse(*rect))) return;
    if (const CDC* dc = GetCurrentDC()) dc->FillEllipse(qd::PortRect(*rect), qd::Ink(gForeColor));
}

bool EmptyRect(const Rect* rect) { return !rect || rect->isEmpty(); }

int SectRect(const Rect* a, const Rect* b, Rect* out) {
    if (!a || !b) return 0;
    // Computed before out is written, so out may be the same rectangle as a or b.
    const Rect common = a->intersect(*b);
    const bool some = !common.isEmpty();
    if (out) *out = some ? common : Rect{};
    return some;
}

void OffsetRect(Rect* rect, int dh, int dv) {
    if (rect) *rect = rect->offset(dh, dv);
}

void MapPt(Point* p, const Rect* from, const Rect* to) {
    if (!p || !from || !to) return;
    auto scale = [](std::int32_t value, std::int64_t toSize, std::int64_t fromSize) {
        if (fromSize == 0) return value;
        // The product is formed in 64 bits so that it does not overflow before the division. A
        // value of 50 mapped from width 100 to width 30 gives 1500 / 100 = 15; -5 mapped from 100
        // to 50 gives -2, truncated towards zero.
        const std::int64_t scaled = value * toSize / fromSize;
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(scaled, INT32_MIN, INT32_MAX));
    };
    p->h = scale(p->h, std::int64_t{to->right} - to->left, std::int64_t{from->right} - from->left);
    p->v = scale(p->v, std::int64_t{to->bottom} - to->top, std::int64_t{from->bottom} - from->top);
}

// ---- Cursors and small helpers ----------------------------------------------------------

void HideCursor() {}

void ShowCursor() {}

void SetCursor(const Cursor*) { KV_FAIL_ASSERTION(); }

CursHandle GetCursor(short) {
    KV_FAIL_ASSERTION();
    return nullptr;
}

const char* OSTypeToText(std::uint32_t code) {
    static char text[7];
    text[0] = '\'';
    // The shifts run 24, 16, 8, 0, and the cast keeps the low byte of each: 0x54455854 becomes
    // 'TEXT'.
    for (int i = 0; i < 4; ++i) text[1 + i] = static_cast<char>(code >> (24 - 8 * i));
    text[5] = '\'';
    text[6] = '\0';
    return text;
}

namespace {
ClickToContinuePauseFn gClickToContinuePause = nullptr;
} // namespace

void ClickToContinuePause() {
    if (gClickToContinuePause) gClickToContinuePause();
}

// The returned pointer lets a caller install a pause for a while and then put the earlier one
// back.
ClickToContinuePauseFn SetClickToContinuePause(ClickToContinuePauseFn pause) {
    const ClickToContinuePauseFn previous = gClickToContinuePause;
    gClickToContinuePause = pause;
    return previous;
}
