#pragma once
// The drawing layer: the drawing model of a current port, a pen, fore and back colours and
// a current text style, as free functions over one drawing state (one thread).
//
// Drawing goes to one of two contexts: the context of the current offscreen world, when a
// world is the current port, else the window context handed over by the view being drawn
// (SetPortDC or a CPortDC scope). The world's context always wins. With the screen port
// current and no window context, drawing does nothing.
//
// On the screen port the pen calls and the rectangle and oval calls add the port origin
// (SetOrigin: the focused view's global origin), so views draw in their own coordinates;
// in a world they take world coordinates. Regions, pictures and text boxes take their
// coordinates as they are.
//
// Colour values are 0x00BBGGRR (RGB) or 0x01000000 + index (a game-palette index). An RGB
// value draws in the game palette's nearest index.

#include "gfx/PortDC.h"
#include "gfx/QDTypes.h"

#include <cstdint>
#include <string_view>

namespace pixel {
class Font;
class FontLibrary;
class Palette;
}

// ---- The drawing state ------------------------------------------------------------------

extern std::uint32_t gForeColor;    // also the text colour; initially palette index 255
extern std::uint32_t gBackColor;    // its low byte keys CopyBits between worlds; index 0
extern TextStyle gTextStyle;        // the current text style
extern PenState gPenState;
extern int gPenChanged;             // set by every pen call
extern Point gPortOrigin;           // added on the screen port
extern TextStyle gDefaultTextStyle; // what new controls copy: font 1, face 0, size 12, colour 0

// Frees the font caches, the offscreen context and the spare region, and returns the whole
// drawing state to its start (the screen port current, no contexts, initial colours, pen
// and style, no recording, an empty port clip). Called at shut-down.
void ShutDownDrawing();

// ---- Ports and contexts -----------------------------------------------------------------

// The screen: the surface window contexts are made on (the 640 x 480 canvas). The screen
// port's portBits describe it once set.
void SetScreenSurface(const pixel::Surface& surface);
const pixel::Surface& GetScreenSurface();
GWorldPtr GetScreenPort();

// Makes `dc` (owned by the caller, kept until ReleasePortDC) the window context; null means
// the view being drawn has no host to draw into. Answers non-zero when a context is current.
int SetPortDC(CDC* dc);
// Clears the window context.
void ReleasePortDC();
// The world's context when a world is current, else the window context; null when none.
CDC* GetCurrentDC();
// The bitmap of the current world; null on the screen port.
CDib* GetCurrentGWorldDib();
void SetOrigin(short h, short v);
// The pen calls (MoveTo, LineTo) do nothing while the flag named here is 0: the view layer
// names its drawing-enabled flag. With none named the pen always works.
void SetPenDrawingFlag(const int* flag);

// ---- Colours ----------------------------------------------------------------------------

std::uint32_t RGBForeColor(std::uint32_t colour);
std::uint32_t ForeColor(std::uint32_t colour);
void RGBForeColorIfChanged(std::uint32_t colour);
std::uint32_t RGBBackColor(std::uint32_t colour);
void SetBackColorValue(std::uint32_t colour);
// In a world: the RGB of the game palette's entry. On the screen port: 255 gives RGB black,
// 1..254 the palette-index value, 0 and below RGB white.
void PmForeColor(short index);
// The palette-index value of the index; -1 stands for the entry nearest to white.
std::uint32_t PmBackColor(short index);
// The game-palette index a colour value draws in.
std::uint8_t ColorIndex(std::uint32_t colour);
// The game palette's colours: the picture library's; before it is read, the stand-in
// colours set below, and without them a grey ramp from white at 0 to black at 255.
const pixel::Palette& GamePaletteColors();
// The colours that stand in for the game palette until the picture library is read (the
// copy the program pack keeps); null goes back to the grey ramp.
void SetStandInPalette(const pixel::Palette* palette);

// ---- Text -------------------------------------------------------------------------------

void TextFont(short font);
void TextFace(short face);
void TextSize(short size);
// The font of a style: cell height (10 * size + 3) / 8 pixels (size 0 is 12), the face of
// the font number (an unknown number gets the "System" face), bold, italic and underline
// from the face bits. Fonts belong to the layer's font library.
const pixel::Font& MakeFontFromStyle(const TextStyle* style);
// The same through a one-entry cache keyed by font, face and size.
const pixel::Font& GetStyleFont(const TextStyle* style);
// The face name of a font number; "System" for a number outside the table.
const char* FontFaceName(FontNumber font);
// The library the fonts come from (fonts of the working folder first).
pixel::FontLibrary& GetFontLibrary();

// Text at the pen (its vertical coordinate is the baseline) in the text colour; the pen
// does not move.
void DrawChar(char c);
void DrawString(std::string_view text);
// One line at the top of the box: just 1 centred, -1 right-aligned, else left-aligned.
void TETextBox(std::string_view text, const Rect* box, short just);
// Widths in the current text style's font; truncated to 16 bits. TextWidth measures count
// characters from `first`, cut to the text.
short TextWidth(std::string_view text, short first, short count);
short StringWidth(std::string_view text);
void GetFontInfo(FontInfo* info);

// ---- Pen, lines and shapes --------------------------------------------------------------

void PenSize(short width, short height);
void PenMode(short mode);
void PenNormal();
void GetPenState(PenState* state);
void MarkPenDirty();
// Both do nothing while drawing is disabled.
void MoveTo(short h, short v);
// A solid line in the fore colour, max(pen width, pen height) wide, between the old and
// the new pen location each shifted by half the pen size; the pen moves to (h, v).
void LineTo(short h, short v);
// While a region is being recorded, FrameRect, FrameOval and PaintOval add their shape to
// it (without the origin) and draw nothing.
void FrameRect(const Rect* rect);
void PaintRect(const Rect* rect);
void FrameOval(const Rect* rect);
void PaintOval(const Rect* rect);

bool EmptyRect(const Rect* rect);
// out = the common part of a and b ((0, 0, 0, 0) when empty); non-zero when not empty.
int SectRect(const Rect* a, const Rect* b, Rect* out);
void OffsetRect(Rect* rect, int dh, int dv);
// Scales the point by the ratio of the two rectangles' sizes (truncating); the origins are
// not used. A point is left as it is along a side where `from` has no size.
void MapPt(Point* p, const Rect* from, const Rect* to);

// ---- Cursors and small helpers ----------------------------------------------------------

void HideCursor();
void ShowCursor();
// Cursors are not looked up here: both report to the assertion routine; GetCursor answers
// no cursor.
void SetCursor(const Cursor* cursor);
CursHandle GetCursor(short id);
// The four characters of the code, most significant first, between single quotes, in a
// buffer that the next call overwrites.
const char* OSTypeToText(std::uint32_t code);

// Blanks the display until the player presses a key or a mouse button: the pause the
// program installs with SetClickToContinuePause. Nothing while none is installed.
void ClickToContinuePause();
// Installs the pause (null: none); answers the one it replaces.
using ClickToContinuePauseFn = void (*)();
ClickToContinuePauseFn SetClickToContinuePause(ClickToContinuePauseFn pause);

// ---- Regions (coordinates as they are, no origin) ---------------------------------------

RgnHandle NewRgn();
RgnHandle DisposeRgn(RgnHandle rgn);  // null is ignored; answers null
void RectRgn(RgnHandle rgn, const Rect* rect);
void SetRectRgn(RgnHandle rgn, short left, short top, short right, short bottom);
void SetEmptyRgn(RgnHandle rgn);
void CopyRgn(RgnHandle src, RgnHandle dst);
void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void SectRgnWithRect(RgnHandle rgn, const Rect* rect);
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void OffsetRgn(RgnHandle rgn, int dh, int dv);
bool PtInRgn(const Point* p, RgnHandle rgn);
bool EmptyRgn(RgnHandle rgn);
// The outline one pixel wide, and the filled region, in the fore colour.
void FrameRgn(RgnHandle rgn);
void PaintRgn(RgnHandle rgn);
void FillRgn(RgnHandle rgn);
// The region of the bitmap's shape: the outline polygon (winding fill) of the pixels that
// differ from its first pixel.
void BitmapOutlineRgn(RgnHandle rgn, const PixMapRecord* pixMap);
// Recording: between OpenRgn and CloseRgn the shapes of FrameRect, FrameOval and PaintOval
// are added to the recorded region; CloseRgn hands it over (empty when nothing was open).
void OpenRgn();
void CloseRgn(RgnHandle rgn);
bool IsRecordingRgn();

// ---- Clip -------------------------------------------------------------------------------

// The port clip: a copy of the region. Contexts keep their own clips.
void SetClip(RgnHandle rgn);
// The current context's clip when it has one, else the port clip.
void GetClip(RgnHandle rgn);
// Changes no clip: drawing stays limited by the context's own clip.
void ClipRect(const Rect* rect);

// A region for a scope: one region circulates through a spare slot, so a scope made right
// after another ended gets the same region, with whatever it held.
class TTempRgn {
public:
    TTempRgn();
    ~TTempRgn();
    TTempRgn(const TTempRgn&) = delete;
    TTempRgn& operator=(const TTempRgn&) = delete;
    RgnHandle Get() const { return fRgn; }
    operator RgnHandle() const { return fRgn; }

private:
    RgnHandle fRgn;
};
void FreeSpareRgn();

// ---- Pictures ---------------------------------------------------------------------------

// A picture record for the number, loaded at once (no bitmap and an empty frame when the
// library has none).
PicHandle GetPicture(short id);
void LoadPictureData(PictureRecord* picture);
void ReleasePicture(PictureRecord* picture);
// Releases the bitmap when still loaded, then frees the record and the handle.
void DisposePicture(PicHandle picture);
// The whole picture at natural size with its top-left at (r.left, r.top) in the current
// context; nothing when it has no bitmap.
void DrawPicture(PicHandle picture, const Rect* r);
std::uint8_t HGetState(PicHandle picture);
// Stores the state; going from locked to 0 unlocks the picture.
void HSetState(PicHandle picture, std::uint8_t state);
short LoadResource(PicHandle picture);

// ---- Offscreen worlds and CopyBits -------------------------------------------------------

// A world of (right - left) x (bottom - top) pixels of that depth (8, or 1 for masks) with
// the game palette's colour table, bounds (0, 0, width, height). A world whose pixels
// cannot be made has a null baseAddr. The colour table, device and flags are not used.
// Always answers 0.
short NewGWorld(GWorldPtr* world, short depth, const Rect* bounds, CTabHandle colours, GDHandle device,
                std::uint32_t flags);
PixMapHandle NewPixMap(int width, int height, int depth);
void DisposePixMap(PixMapHandle pixMap);
// Frees the world; when it is the current port the screen port becomes current first.
void DisposeGWorld(GWorldPtr world);
// Makes the port current (null stands for the screen port); nothing when it already is.
void SetGWorld(GWorldPtr port, GDHandle device);
void GetGWorld(GWorldPtr* port, GDHandle* device);
PixMapHandle GetGWorldPixMap(GWorldPtr world);
short LockPixels(PixMapHandle pixMap);
void UnlockPixels(PixMapHandle pixMap);
std::uint8_t* GetPixBaseAddr(PixMapHandle pixMap);
// The main device, (0, 0, 640, 480).
GDHandle GetMainDevice();
// Stands for a colour-table lookup; NewGWorld ignores its null answer.
CTabHandle ReturnZeroStub(short id);

// CopyBits transfer modes: copy, and transparent (source pixels of the key left out).
inline constexpr short kCopyMode = 0;
inline constexpr short kTransparentMode = 36;

// Copies srcRect of src to dstRect of dst.
// - To the screen port's portBits, or with a mask: into the current context. Transparent
//   mode draws src's bitmap with key 16 from srcRect (rows counted as the stretching copy
//   counts them, from the bottom of a bottom-up bitmap) onto dstRect moved by the port
//   origin, stretched when the sizes differ. Copy mode copies srcRect's size from srcRect
//   (image rows) to dstRect's top-left, moved by the port origin when dst is the screen.
//   The mask (context coordinates) limits the copy further, for this copy only.
// - Between worlds: memory rows of both pixel maps, srcRect's size to dstRect's top-left;
//   transparent mode leaves out the source bytes equal to the back colour's low byte.
// Every copy is cut to both pixel maps.
void CopyBits(const PixMapRecord* src, const PixMapRecord* dst, const Rect* srcRect, const Rect* dstRect,
              short mode, RgnHandle mask);

// Keyed copies onto a context at (x, y) in its coordinates: a whole bitmap or a part of it
// (rows from the image's top), leaving out the pixels of the key (a colour value for the
// first two, a palette index for the last).
void TransparentBlt(CDC* dc, const CDib* bitmap, int x, int y, std::uint32_t transparentColour);
void TransparentBltPart(CDC* dc, const CDib* bitmap, int x, int y, int sx, int sy, int width, int height,
                        std::uint32_t transparentColour);
void TransparentDibBlt(CDC* dc, const CDib* dib, int x, int y, int key, int sx, int sy, int width, int height);
