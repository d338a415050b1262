#pragma once
// TGWorldButton: a button kept in an offscreen world of its own. Its picture is a
// horizontal strip of two frames, released then pressed, each as wide as the view; the
// button shows the frame of its value, copied with palette index 16 transparent.

#include <cstdint>

#include "framework/Control.h"
#include "gfx/QDTypes.h"

class TGWorldButton : public TControl {
    KV_DECLARE_CLASS(TGWorldButton)

public:
    TGWorldButton() = default;
    // The copy has no world of its own (it draws nothing).
    TGWorldButton(const TGWorldButton& other);
    TGWorldButton& operator=(const TGWorldButton&) = delete;

    // The view placed at the back of the superview; then, when the picture exists, an 8-bit
    // world of the picture's size with the picture drawn into it (the current port is
    // kept). Without the picture the button has no world and draws nothing.
    void IGWorldButton(TView* superview, Point location, Point size, std::int16_t pictureId);

    // --- TObject, TView and TControl -------------------------------------------------
    // Disposes the world, then as a view.
    void Free() override;
    TObject* Clone() const override;
    // The strip's frame of the current value onto the view's place, index 16 transparent.
    void Draw(const Rect& area) override;
    // Nothing when unchanged; else stores it, moves the strip offset one view width right
    // for 1 (left for 0), redraws, and with `update` paints at once.
    void SetValue(std::int32_t value, bool update) override;

    std::int32_t GetStripOffset() const { return fStripOffset; }
    GWorldPtr GetWorld() const { return fWorld; }

private:
    std::int32_t fStripOffset = 0;
    GWorldPtr fWorld = nullptr;
};
