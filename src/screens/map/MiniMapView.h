#pragma once
// TMiniMapView: the small overview of the whole world in the information panel of the map
// screen. It shows the sprite-strip manager's political mini-map (two pixels per tile,
// 215 by 120, wrapping east to west at x = 215) around the close-up map's top-left tile
// (the map manager's remembered view tile), with a white frame for the part the big map
// shows. Near the top and bottom rows the picture stops and the frame moves instead.
// Pressing and dragging inside it moves the frame; releasing the button scrolls the big
// map there through the map screen's IMiniMapOwner.
//
// The map screen makes it in its panel (MakeIn), sets the frame's size when it zooms
// (SetFrameHalfSize) and asks it to redraw whenever the map scrolls.

#include <cstdint>

#include "framework/Control.h"

// What the mini-map needs of the map screen that made it.
class IMiniMapOwner {
public:
    virtual ~IMiniMapOwner() = default;
    // Scrolls the map shown so that its top-left tile is at the column and row, each first
    // clamped into the world (column 0..107, row 0..60) and the row further into what the
    // shown map can show at its top.
    virtual void ScrollMapClampedTo(std::int32_t column, std::int32_t row) = 0;
};

class TMiniMapView : public TControl {
    KV_DECLARE_CLASS(TMiniMapView)

public:
    // Where the map screen puts it in its panel.
    static constexpr Point kLocation{4, 49};
    static constexpr Point kSize{113, 65};
    // Half the frame's size while the close-up map and while the overview map is shown.
    static constexpr Point kCloseUpFrame{9, 8};
    static constexpr Point kOverviewFrame{32, 28};
    // The world of the picture: 108 columns and 60 rows of two pixels, wrapping at x 215
    // (the last column shows one pixel).
    static constexpr std::int32_t kColumns = 108;
    static constexpr std::int32_t kRows = 60;
    static constexpr std::int32_t kWorldWidth = 2 * kColumns - 1;

    TMiniMapView() = default;
    TMiniMapView(const TMiniMapView& other) = default;

    // A mini-map in the panel at kLocation, kSize, its frame centred, for the owner.
    static TMiniMapView* MakeIn(TView* panel, IMiniMapOwner* owner);

    // The picture around the remembered view tile and the frame; nothing without the
    // sprite-strip manager's mini-map.
    void Draw(const Rect& area) override;
    // Press and drag inside: the frame follows the point. Release: the big map scrolls
    // to the point (through the owner) and the frame goes back to the centre.
    void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) override;

    // The frame's half width and height (kCloseUpFrame, kOverviewFrame), re-centred, and a
    // redraw.
    void SetFrameHalfSize(Point halfSize);
    // The frame back in the middle of the view.
    void CentreFrame();

    IMiniMapOwner* GetOwner() const { return fOwner; }
    void SetOwner(IMiniMapOwner* owner) { fOwner = owner; }

    // Set by each draw: the world column at the left edge and the row at the top edge.
    std::int32_t fFirstColumn = 0;
    std::int32_t fFirstRow = 0;
    // The frame: its top-left in the view, and half its width and height.
    std::int32_t fFrameLeft = 0;
    std::int32_t fFrameTop = 0;
    std::int32_t fFrameHalfWidth = kCloseUpFrame.h;
    std::int32_t fFrameHalfHeight = kCloseUpFrame.v;

    // The picture's placing for the view tile: first column and row, and how far the frame
    // moves down (negative: up) because the picture stopped at the top or bottom.
    struct Placing {
        std::int32_t firstColumn = 0;
        std::int32_t firstRow = 0;
        std::int32_t frameShift = 0;
    };
    Placing PlaceAround(std::int32_t tile) const;

private:
    IMiniMapOwner* fOwner = nullptr;
};
