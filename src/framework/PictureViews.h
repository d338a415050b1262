#pragma once
// Pictures that only show something: backgrounds, panels and sliders; a picture composed
// over its window's background so that its pixels of index 16 let the background's own
// picture show through; a picture kept in a private offscreen world and copied with or
// without transparency; and a picture that never draws over a given region.
//
// TNoHilitePicture looks the same pressed or not. TBackgroundPicture and TSliderPicture
// draw exactly as TPicture; templates and screens tell them apart by class.
//
// TColorKeyPicture composes itself in a scratch bitmap: the part of the window's
// background picture (its subview 'main', else 'back', else 'DLOG') under the view, then
// its own picture over it with index 16 left out; the scratch is drawn over the view. The
// background shows as its picture was loaded, whatever has been drawn over it since.
//
// TMegaPicture keeps its picture in an offscreen world and copies it with CopyBits: flag 1
// copies with index 16 transparent; flag 4 copies the whole picture at its own frame and,
// without flag 1, first fills the area asked with white. It hands CopyBits global
// coordinates, which CopyBits moves by the port origin on the screen port: such a picture
// lands where it belongs in a world, or on the screen at the window's top-left corner.
//
// TOffLimitsPicture draws as TPicture everywhere but in its off-limits region (device
// coordinates of the context it draws into), where the map and battle screens draw
// themselves. It draws nothing before its FinishCreate.
//
// Every copy here is cut to both bitmaps.

#include <cstdint>

#include "framework/Picture.h"

class TNoHilitePicture : public TPicture {
    KV_DECLARE_CLASS(TNoHilitePicture)

public:
    TNoHilitePicture() = default;
    TNoHilitePicture(const TNoHilitePicture& other) = default;

    // Does nothing.
    virtual void NoHiliteHook();

protected:
    std::int32_t fReserved = 0;
};

class TBackgroundPicture : public TNoHilitePicture {
    KV_DECLARE_CLASS(TBackgroundPicture)

public:
    TBackgroundPicture() = default;
    TBackgroundPicture(const TBackgroundPicture& other) = default;
};

class TSliderPicture : public TPicture {
    KV_DECLARE_CLASS(TSliderPicture)

public:
    TSliderPicture() = default;
    TSliderPicture(const TSliderPicture& other) = default;
};

class TColorKeyPicture : public TNoHilitePicture {
    KV_DECLARE_CLASS(TColorKeyPicture)

public:
    TColorKeyPicture() = default;
    // The copy has no world of its own.
    TColorKeyPicture(const TColorKeyPicture& other);
    ~TColorKeyPicture() override;

    // Disposes the world, then as a view.
    void Free() override;
    // The composition over the window's background (see the top of this file). Without a
    // background picture the view's own picture is drawn as it is.
    void Draw(const Rect& area) override;
    // Disposes the world, then as a picture.
    void SetPicture(std::int16_t pictureId, bool redraw) override;

protected:
    void DisposeWorld();

    GWorldPtr fWorld = nullptr;
};

class TMegaPicture : public TNoHilitePicture {
    KV_DECLARE_CLASS(TMegaPicture)

public:
    // Flags: copy with index 16 transparent; copy the whole picture at its own frame.
    static constexpr std::int32_t kTransparent = 1;
    static constexpr std::int32_t kWholePicture = 4;

    TMegaPicture() = default;
    // The copy has no world of its own (it draws nothing until given a picture).
    TMegaPicture(const TMegaPicture& other);
    ~TMegaPicture() override;

    // IPicture, then the flags without redraw. The determiners are not used.
    void IMegaPicture(TView* superview, Point location, Point size, std::int32_t hDeterminer,
                      std::int32_t vDeterminer, std::int16_t pictureId, std::int32_t flags);

    // Disposes the world, then as a view.
    void Free() override;
    // Copies the world to the current port (see the top of this file); nothing without a
    // world.
    void Draw(const Rect& area) override;
    // A new world holding the picture, then as a picture. A missing picture leaves the
    // view without world and picture.
    void SetPicture(std::int16_t pictureId, bool redraw) override;

    // Changes the low 16 bits: turning on keeps only the given bits; turning off clears
    // them. ForceRedraw with redraw.
    virtual void ChangeFlags(std::int32_t bits, bool on, bool redraw);
    // ForceRedraw with redraw.
    virtual void SetFlags(std::int32_t flags, bool redraw);

    std::int32_t GetFlags() const { return fFlags; }
    GWorldPtr GetWorld() const { return fWorld; }
    const Rect& GetPictureFrame() const { return fPictureFrame; }

protected:
    void DisposeWorld();

    GWorldPtr fWorld = nullptr;
    std::int32_t fFlags = 0;
    Rect fPictureFrame{0, 0, 0, 0};
};

class TOffLimitsPicture : public TPicture {
    KV_DECLARE_CLASS(TOffLimitsPicture)

public:
    TOffLimitsPicture() = default;
    // The copy has its own copy of the region.
    TOffLimitsPicture(const TOffLimitsPicture& other);
    ~TOffLimitsPicture() override;

    // As a picture, then an empty off-limits region.
    void FinishCreate(std::int32_t context) override;
    // Disposes the region, then as a view.
    void Free() override;
    // With its region: draws as TPicture with the region left out of the context's clip;
    // the context's clip is as it was afterwards.
    void Draw(const Rect& area) override;

    // The region becomes a copy of `region` (the previous one is replaced).
    virtual void AddOffLimits(RgnHandle region);

    RgnHandle GetOffLimits() const { return fOffLimits; }

protected:
    RgnHandle fOffLimits = nullptr;
};
