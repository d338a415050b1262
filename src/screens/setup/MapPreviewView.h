#pragma once
// TMapPreviewView: the whole world in miniature, each tile of the 108 x 60 hex grid a block
// of 3 x 3 pixels in its owner's colour (every minor nation one colour), with one-pixel
// borders where owners change, and optionally one country outlined. Tiles without an owner
// are transparent (palette index 16), so the screen's picture shows through.
//
// The view keeps its picture in an offscreen world of its own size, rows top-down. It draws
// from the live world or from a stored owner array (one signed byte per tile in tile
// order, 0..22 a country, any other value none), which is how a saved game's world is shown
// without loading it. DrawMap and OutlineCountry only change the world; callers redraw the
// view.
//
// A click on a tile owned by a great power in the live world chooses that power on the
// new-world screen that holds the view; anywhere else a click does nothing.

#include <cstdint>
#include <span>

#include "framework/View.h"
#include "gfx/QDTypes.h"
#include "map/HexGeometry.h"

class TMapPreviewView : public TView {
    KV_DECLARE_CLASS(TMapPreviewView)

public:
    static constexpr int kColumns = HexGrid::kColumns;
    static constexpr int kRows = HexGrid::kRows;
    static constexpr int kTiles = HexGrid::kTiles;
    static constexpr int kBlock = 3;
    static constexpr std::uint8_t kNoCountryIndex = 16;
    static constexpr std::uint8_t kBorderIndex = 0;
    static constexpr std::uint8_t kOutlineIndex = 19;

    TMapPreviewView() = default;
    // The copy has no world of its own until it is created.
    TMapPreviewView(const TMapPreviewView& other);
    TMapPreviewView& operator=(const TMapPreviewView&) = delete;

    // Disposes the world, then as a view.
    void Free() override;
    // As a view; enabled; no outline; the world made (top-down) and cleared to index 16.
    void FinishCreate(std::int32_t context) override;
    // The world copied onto the view, index 16 transparent.
    void Draw(const Rect& area) override;
    // A great power's tile chooses it on the new-world screen above.
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;

    // Draws the world from the owner array (kTiles bytes; a shorter one counts as no
    // owners), or from the live world when it is empty. Without a live world every tile
    // has no owner.
    void DrawMap(std::span<const std::int8_t> owners);
    // Turns the border pixels next to fOutlinedCountry's colour into the outline colour and
    // every other border pixel back to the border colour (-1: no outline).
    void OutlineCountry();

    GWorldPtr GetWorld() const { return fWorld; }
    // The pixel at (x, y) of the world; kNoCountryIndex without one or outside it.
    std::uint8_t PixelAt(int x, int y) const;

    std::int32_t fOutlinedCountry = -1;

private:
    GWorldPtr fWorld = nullptr;
};
