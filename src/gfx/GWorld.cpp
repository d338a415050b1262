// Offscreen worlds, pictures by number, CopyBits and the keyed copies onto a context.

#include "gfx/QDState.h"
#include "gfx/QuickDraw.h"

#include "gfx/Dib.h"
#include "gfx/DibPalette.h"
#include "gfx/DibRegistry.h"
#include "port/pixel/Palette.h"
#include "port/plat/Failure.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The game palette as a bitmap's colour table.
void UseGamePalette(CDib& dib) {
    const pixel::Palette& colours = GamePaletteColors();
    std::vector<PaletteEntry> entries;
    // RgbQuad-style spare fourth byte is written as 0; the entries keep the palette's order, so a
    // pixel value means the same colour in the bitmap as in the game palette.
    entries.reserve(static_cast<std::size_t>(colours.size()));
    for (const pixel::Rgb& c : colours.entries()) entries.push_back(PaletteEntry{c.r, c.g, c.b, 0});
    CDibPalette palette;
    // When SetEntries refuses the list, UsePaletteObject is not called and the bitmap keeps the
    // colour table it had.
    if (palette.SetEntries(entries)) dib.UsePaletteObject(palette);
}

// The pixel memory of a pixel map with its memory rows as image rows; invalid when the
// map has no 8-bit pixels or its row stride cannot hold its width.
pixel::Surface MemoryRows(const PixMapRecord& map) {
    const int width = map.bounds.width();
    const int height = map.bounds.height();
    if (!map.baseAddr || map.pixelSize != 8 || width <= 0 || height <= 0 || map.rowBytes < width) return {};
    return pixel::Surface(map.baseAddr, width, height, 8, true, map.rowBytes);
}

// The bitmap at (x, y) of the context, at natural size. Bitmaps of another depth than the
// context's are copied pixel by pixel: a 1-bit bitmap onto 8 bits takes the game
// palette's nearest index of each of its two colours; 8 bits onto 1 bit draws nothing.
void DrawBitmap(const CDC& dc, const CDib& dib, int x, int y) {
    const pixel::Surface& target = dc.GetSurface();
    // Everything below works on the target surface itself, so the context's origin has to be added
    // here: x = 10 with an origin of -4 lands in column 6.
    const pixel::Point at{x + dc.GetOrigin().x, y + dc.GetOrigin().y};
    if (dib.BitCount() == 8 && target.depth() == 8) {
        dib.Draw(dc.Target(), at);
        return;
    }
    const pixel::Surface src = dib.SourceSurface();
    if (!src.isValid() || !target.isValid() || (src.depth() == 8 && target.depth() != 8)) return;
    // The identity map serves 1-bit onto 1-bit; only an 8-bit target replaces it with palette
    // indices.
    std::uint8_t map[2] = {0, 1};
    if (src.depth() == 1 && target.depth() == 8) {
        for (int i = 0; i < 2; ++i) {
            // A colour table with fewer than two entries is padded with a default RgbQuad instead
            // of being read past its end.
            const RgbQuad c = i < dib.ColorCount() ? dib.ColorTable()[static_cast<std::size_t>(i)] : RgbQuad{};
            map[i] = GamePaletteColors().nearest(pixel::Rgb{c.red, c.green, c.blue});
        }
    }
    // The visible part is in target coordinates, and subtracting `at` turns it back into source
    // coordinates. A bitmap 20 wide at column -5 covers -5 to 15, so columns 0 to 14 are written
    // and the first source column read is 5.
    const pixel::Rect visible = src.bounds().offset(at.x, at.y).intersect(target.bounds());
    for (int ty = visible.top; ty < visible.bottom; ++ty)
        for (int tx = visible.left; tx < visible.right; ++tx) {
            const std::uint8_t v = src.pixel(tx - at.x, ty - at.y);
            dc.Target().setPixel(tx, ty, src.depth() == 1 ? map[v & 1] : v);
        }
}

void KeyedCopy(CDC* dc, const CDib* bitmap, int x, int y, const Rect& part, int key) {
    if (!dc || !bitmap) return;
    dc->Blit(x, y, bitmap->SourceSurface(), part, key);
}

} // namespace

// ---- Worlds -----------------------------------------------------------------------------

PixMapHandle NewPixMap(int width, int height, int depth) {
    auto map = std::make_unique<PixMapRecord>();
    auto dib = std::make_unique<CDib>(width, height, depth);
    // Row strides are 16-bit: a wider bitmap gets no pixels.
    if (!dib->IsEmpty() && dib->RowBytes() <= 0x7FFF) {
        UseGamePalette(*dib);
        dib->MakeDibSection();
        // CopyBits between worlds goes through this stored address and stride, not through the
        // CDib, so both must match the bitmap's pixels for as long as the pixel map lives.
        map->baseAddr = dib->Bits();
        map->rowBytes = static_cast<std::int16_t>(dib->RowBytes());
    }
    map->bounds = Rect{0, 0, width, height};
    map->pixelSize = depth;
    // Ownership passes to the record as a raw pointer; DisposePixMap is what deletes it.
    map->dib = dib.release();
    // Its bitmap can be looked at by identity while the pixel map lives.
    RegisterDib(map->dib);
    // The handle is a heap cell that points to the heap record, so two allocations have to be
    // freed.
    return new PixMapRecord*(map.release());
}

void DisposePixMap(PixMapHandle pixMap) {
    if (!pixMap) return;
    if (*pixMap) {
        // The bitmap leaves the registry before it is deleted, so a lookup by identity cannot find
        // a dead one.
        UnregisterDib((*pixMap)->dib);
        delete (*pixMap)->dib;
    }
    delete *pixMap;
    delete pixMap;
}

short NewGWorld(GWorldPtr* world, short depth, const Rect* bounds, CTabHandle, GDHandle, std::uint32_t) {
    if (!world) return 0;
    // The subtraction is done in 64 bits because the sides of a rectangle may lie far apart:
    // 2,000,000,000 minus -2,000,000,000 does not fit an int. Null bounds give a size of 0 by 0.
    const std::int64_t width = bounds ? std::int64_t{bounds->right} - bounds->left : 0;
    const std::int64_t height = bounds ? std::int64_t{bounds->bottom} - bounds->top : 0;
    // A negative side becomes 0. An oversized one becomes kMaxSide + 1, so it stays over the limit
    // instead of wrapping or shrinking to a size that would be accepted.
    const auto side = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, CDib::kMaxSide + 1)); };
    auto record = std::make_unique<GWorldRecord>();
    record->pixMap = NewPixMap(side(width), side(height), depth);
    // portBits is a copy of the record and shares its pixels and its CDib with the handle's own.
    // Neither it nor record->dib owns anything; DisposeGWorld frees through pixMap alone.
    record->portBits = **record->pixMap;
    record->dib = (*record->pixMap)->dib;
    *world = record.release();
    return 0;
}

void DisposeGWorld(GWorldPtr world) {
    if (!world || world == GetScreenPort()) return;
    GWorldPtr current = nullptr;
    GetGWorld(&current, nullptr);
    // The current world is switched to the screen before the memory goes, or later drawing would
    // use a deleted port.
    if (current == world) SetGWorld(GetScreenPort(), nullptr);
    DisposePixMap(world->pixMap);
    delete world;
}

PixMapHandle GetGWorldPixMap(GWorldPtr world) { return world ? world->pixMap : nullptr; }

// Nothing is locked, so the answer is 1 for any handle, null included, and UnlockPixels has
// nothing to undo.
short LockPixels(PixMapHandle) { return 1; }

void UnlockPixels(PixMapHandle) {}

std::uint8_t* GetPixBaseAddr(PixMapHandle pixMap) { return pixMap && *pixMap ? (*pixMap)->baseAddr : nullptr; }

CTabHandle ReturnZeroStub(short) { return nullptr; }

// ---- Pictures ---------------------------------------------------------------------------

void PictureRecord::Lock() {
    // A reference is taken only while none is held, so repeated Locks are balanced by one Unlock.
    // If the picture cannot be had, dib stays null and picFrame is left alone.
    if (!dib) dib = qd::AcquirePicture(pictureId);
    if (dib) picFrame = Rect{0, 0, dib->Width(), dib->Height()};
}

void PictureRecord::Unlock() {
    // A second Unlock stops here, so the reference is not given back twice. picFrame keeps the
    // last known size.
    if (!dib) return;
    qd::ReleasePictureReference(pictureId);
    dib = nullptr;
}

void PictureRecord::Unsupported() { KV_FAIL_ASSERTION(); }

PicHandle GetPicture(short id) {
    auto record = std::make_unique<PictureRecord>();
    record->pictureId = id;
    record->Lock();
    // The handle is returned even when no picture was acquired; its dib is then null and
    // DrawPicture draws nothing.
    return new PictureRecord*(record.release());
}

void LoadPictureData(PictureRecord* picture) {
    if (picture) picture->Lock();
}

void ReleasePicture(PictureRecord* picture) {
    if (picture) picture->Unlock();
}

void DisposePicture(PicHandle picture) {
    if (!picture) return;
    // The picture's reference is given back before the record goes. ReleasePicture does only this
    // step and keeps the record, so LoadPictureData can acquire the picture again.
    if (*picture) (*picture)->Unlock();
    delete *picture;
    delete picture;
}

void DrawPicture(PicHandle picture, const Rect* r) {
    const PictureRecord* record = picture ? *picture : nullptr;
    const CDC* dc = GetCurrentDC();
    if (!record || !record->dib || !r || !dc) return;
    // Only the top left corner of r counts; the picture is not scaled to its size.
    DrawBitmap(*dc, *record->dib, r->left, r->top);
}

std::uint8_t HGetState(PicHandle picture) { return picture && *picture ? (*picture)->state : 0; }

void HSetState(PicHandle picture, std::uint8_t state) {
    PictureRecord* record = picture ? *picture : nullptr;
    if (!record) return;
    const std::uint8_t old = record->state;
    record->state = state;
    // Going from a non-zero state to 0 gives the picture back; 0 over 0 does nothing, and setting
    // a non-zero state does not acquire it.
    if (old != 0 && state == 0) {
        record->Unlock();
        record->state &= static_cast<std::uint8_t>(~1u);
    }
}

short LoadResource(PicHandle) { return 0; }

// ---- CopyBits ---------------------------------------------------------------------------

void CopyBits(const PixMapRecord* src, const PixMapRecord* dst, const Rect* srcRect, const Rect* dstRect,
              short mode, RgnHandle mask) {
    if (!src || !dst || !srcRect || !dstRect) return;
    // Both bits must be set: mode 0x24 is transparent, 0x20 alone is a plain copy.
    const bool transparent = (mode & 0x24) == 0x24;
    // The screen is recognised by the address of its portBits, so a copy of that record counts as
    // an offscreen world.
    const bool toScreen = dst == &GetScreenPort()->portBits;
    const RegionRecord* maskRecord = mask ? *mask : nullptr;
    const Rect part = Rect::FromSize(srcRect->left, srcRect->top, srcRect->width(), srcRect->height());

    if (!toScreen && !maskRecord) {
        // Between worlds, by memory rows.
        const int key = transparent ? static_cast<int>(gBackColor & 0xFFu) : pixel::kNoKey;
        pixel::Blit(MemoryRows(*dst), dstRect->left, dstRect->top, MemoryRows(*src), part, key);
        return;
    }

    // Into the current context, whatever world dst names.
    CDC* dc = GetCurrentDC();
    if (!dc || !src->dib) return;
    // The mask limits this copy only: the context's own clip comes back afterwards.
    std::optional<pixel::Region> savedClip;
    // The clip is copied, not kept as a pointer, because selecting the mask replaces the context's
    // own region.
    if (const pixel::Region* clip = dc->GetClipRgn()) savedClip = *clip;
    if (maskRecord) {
        pixel::Region clip = maskRecord->region;
        // Intersecting means the mask can narrow the existing clip but not open it up.
        if (savedClip) clip.intersect(*savedClip);
        dc->SelectClipRgn(&clip);
    }
    if (transparent) {
        const pixel::Point o = dc->GetOrigin();
        // This call writes to the target surface, so the port origin and the context's origin are
        // both added: left 10, port origin 5 and context origin 3 give column 18. It also receives
        // the destination's size, which the plain copy below does not.
        src->dib->DrawTransparentIndex(dc->Target(), pixel::kKeyIndex, dstRect->left + gPortOrigin.h + o.x,
                                       dstRect->top + gPortOrigin.v + o.y, dstRect->width(), dstRect->height(),
                                       part.left, part.top, part.width(), part.height());
    } else {
        const Point shift = toScreen ? gPortOrigin : Point{};
        dc->Blit(dstRect->left + shift.h, dstRect->top + shift.v, src->dib->SourceSurface(), part);
    }
    // With no clip beforehand, null is selected again. The returns above all come before the mask
    // is selected, so none of them leaves it behind.
    if (maskRecord) dc->SelectClipRgn(savedClip ? &*savedClip : nullptr);
}

// ---- Keyed copies onto a context ----------------------------------------------------------

void TransparentBlt(CDC* dc, const CDib* bitmap, int x, int y, std::uint32_t transparentColour) {
    // The bitmap is tested here because its size is read for the call; a null context is caught in
    // KeyedCopy.
    if (bitmap) TransparentBltPart(dc, bitmap, x, y, 0, 0, bitmap->Width(), bitmap->Height(), transparentColour);
}

void TransparentBltPart(CDC* dc, const CDib* bitmap, int x, int y, int sx, int sy, int width, int height,
                        std::uint32_t transparentColour) {
    KeyedCopy(dc, bitmap, x, y, Rect::FromSize(sx, sy, width, height), ColorIndex(transparentColour));
}

void TransparentDibBlt(CDC* dc, const CDib* dib, int x, int y, int key, int sx, int sy, int width, int height) {
    // A negative key copies every pixel; otherwise the low byte is the key index, so 0x1FF means
    // 0xFF.
    KeyedCopy(dc, dib, x, y, Rect::FromSize(sx, sy, width, height), key < 0 ? pixel::kNoKey : (key & 0xFF));
}
