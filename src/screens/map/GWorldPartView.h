#pragma once
// TGWorldPartView: a view that shows one rectangle of an offscreen world it does not own
// (a cell of a picture strip), copied with palette index 16 transparent. Without a world
// it draws nothing.

#include "framework/View.h"
#include "gfx/QDTypes.h"

// Copies the source rectangle of the world (image rows, counted from its top) onto the
// view's extent while the view draws, index 16 transparent; the back colour is white after.
// Nothing without a world or a port.
void DrawWorldPart(TView& view, GWorldPtr world, const Rect& source);

class TGWorldPartView : public TView {
    KV_DECLARE_CLASS(TGWorldPartView)

public:
    TGWorldPartView() = default;
    TGWorldPartView(const TGWorldPartView& other) = default;

    // The source rectangle of the world (image rows, counted from its top) onto the view's
    // extent, index 16 transparent.
    void Draw(const Rect& area) override;

    // The world and the rectangle drawn from it; the world stays its owner's.
    void SetWorldPart(GWorldPtr world, const Rect& source) {
        fWorld = world;
        fSource = source;
    }
    GWorldPtr GetWorld() const { return fWorld; }
    const Rect& GetSource() const { return fSource; }

private:
    GWorldPtr fWorld = nullptr;
    Rect fSource{0, 0, 0, 0};
};
