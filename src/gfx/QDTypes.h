#pragma once
// The value types of the drawing layer: points and rectangles, text styles, the pen, and
// the records behind regions, pictures, pixel maps, offscreen worlds and devices.
//
// Regions, pictures and pixel maps are reached through handles: a handle points at a
// small block that holds the pointer to the record, so (*handle)->field reaches a field.
// Worlds (GWorldPtr) and devices (GDHandle) are plain pointers to their records.

#include "port/pixel/Geometry.h"
#include "port/pixel/Region.h"

#include <cstdint>

class CDib;

// Left, top, right and bottom, 32-bit each; right and bottom are outside the rectangle.
using Rect = pixel::Rect;

struct Point {
    std::int32_t h = 0;
    std::int32_t v = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Font numbers: indexes of the face-name table.
using FontNumber = std::int16_t;
inline constexpr FontNumber kSystemFont = 0;      // "System"
inline constexpr FontNumber kBelweFont = 1;       // "Belwe"
inline constexpr FontNumber kBookAntiquaFont = 2; // "Book Antiqua"
inline constexpr FontNumber kLightweFont = 3;     // "Lightwe"
inline constexpr int kFontCount = 4;

// Face bits of a text style (only the low byte is read).
inline constexpr std::int16_t kFaceBold = 1;
inline constexpr std::int16_t kFaceItalic = 2;
inline constexpr std::int16_t kFaceUnderline = 4;

// A text style. Stored records hold it as 10 bytes (three 16-bit fields, then the 32-bit
// colour); write it field by field.
struct TextStyle {
    FontNumber font = kSystemFont;
    std::int16_t face = 0;
    std::int16_t size = 12;    // points; 0 means 12
    std::uint32_t colour = 0;  // a colour value (0x00BBGGRR or 0x01000000 + palette index)
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// The pen: its location, its size (h is the width, v the height) and its mode. The mode is
// kept only; lines and shapes always draw solid in the fore colour.
struct PenState {
    Point pnLoc;
    Point pnSize{1, 1};
    std::int16_t pnMode = 0;
    friend bool operator==(const PenState&, const PenState&) = default;
};

// The measures of the current text font.
struct FontInfo {
    std::int16_t ascent = 0;
    std::int16_t descent = 0;
    std::int16_t widMax = 0;  // the widest character
    std::int16_t leading = 0;
};

// A region with its cached bounding box. The box is refreshed after every change made
// through the region calls, except a new region and RectRgn / SetRectRgn, whose box waits
// for the next refresh (EmptyRgn and PtInRgn refresh it themselves).
struct RegionRecord {
    Rect rgnBBox;
    std::int32_t hasRegion = 1;
    pixel::Region region;
};
using RgnHandle = RegionRecord**;

// Pixel memory addressed by memory rows: pixel (column, row) is at
// baseAddr + row * rowBytes + column, whatever the orientation of the bitmap.
struct PixMapRecord {
    std::uint8_t* baseAddr = nullptr;
    std::int16_t rowBytes = 0;  // the width rounded up to 4 bytes (8-bit)
    Rect bounds;                // (0, 0, width, height)
    std::int32_t pixelSize = 0;
    CDib* dib = nullptr;        // owned by the pixel map of a world
};
using PixMapPtr = PixMapRecord*;
using PixMapHandle = PixMapRecord**;

// A port: the screen port or an offscreen world. `portBits` repeats the pixel map's
// address, row stride, bounds, depth and bitmap (all zero on the screen port until the
// screen surface is set).
struct GWorldRecord {
    std::int32_t reserved1 = 0;
    PixMapRecord portBits;
    std::int32_t reserved2 = 0;
    CDib* dib = nullptr;             // null for the screen port
    PixMapHandle pixMap = nullptr;   // null for the screen port
    std::uint32_t foreColor = 0;
    std::uint32_t backColor = 0;
    const char* name = "?";
};
using GWorldPtr = GWorldRecord*;

struct GDevice {
    Rect gdRect;
};
using GDHandle = GDevice*;

// Colour tables are not used by this layer; the type stands in the calls that take one.
struct ColorTable;
using CTabHandle = ColorTable**;

// A picture by number, borrowed from the picture cache of the resource manager between
// Lock and Unlock. The bit 0 of `state` is set while a caller holds it locked.
struct PictureRecord {
    std::uint8_t state = 0;
    Rect picFrame;          // (0, 0, width, height) once loaded
    CDib* dib = nullptr;    // null when not loaded or missing from the library
    std::int16_t pictureId = 0;

    // Loads the bitmap (one cache reference) when not loaded; sets picFrame.
    void Lock();
    // Returns the cache reference when loaded.
    void Unlock();
    // The third operation of a picture: not supported, reported to the assertion routine.
    void Unsupported();
};
using PicHandle = PictureRecord**;

// Cursors are not looked up by this layer.
struct Cursor;
using CursHandle = Cursor**;
