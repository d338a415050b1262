#pragma once
// TPicture: a control that shows one picture of the picture library by number.
//
// The picture is borrowed from the resource manager's reference-counted cache: the view
// holds one reference from SetPicture until the next SetPicture, ReleasePicture or its
// end, and a clone takes a reference of its own. A number the library does not have
// leaves the view empty (it draws nothing and holds no reference).
//
// Drawing: into an offscreen world (the current port) an 8-bit picture is copied unscaled
// from its top-left corner, as wide and high as the view, at the view's global frame;
// anywhere else the whole picture is stretched over the view's global frame.

#include <cstdint>

#include "framework/Control.h"

class CDib;

class TPicture : public TControl {
    KV_DECLARE_CLASS(TPicture)

public:
    // No picture (-1); event number 10.
    TPicture();
    // Shares the picture of the source and takes one more reference to it.
    TPicture(const TPicture& other);
    // Returns the picture's reference.
    ~TPicture() override;

    // The view placed at the back of the superview (context 0), then SetPicture(id). The
    // two values are not used.
    void IPicture(TView* superview, Point location, Point size, std::int32_t ignored1, std::int32_t ignored2,
                  std::int16_t pictureId);

    // --- TObject and TView -----------------------------------------------------------
    // A copy of the view and control fields sharing the picture (one more reference).
    TObject* Clone() const override;
    void Draw(const Rect& area) override;

    // --- the picture's operations ----------------------------------------------------
    // Returns the reference held (when there is one) and leaves the view empty (-1).
    virtual void ReleasePicture();
    // Releases the old picture, stores the id and, unless it is -1, takes the picture from
    // the cache; with redraw, ForceRedraw.
    virtual void SetPicture(std::int16_t pictureId, bool redraw);

    std::int16_t GetPictureId() const { return fPictureId; }
    // The loaded picture; null when there is none.
    CDib* GetPictureDib() const { return fPicture; }

protected:
    std::int16_t fPictureId = -1;
    // A second reference carried by clones; not used by the view itself.
    void* fSecondReference = nullptr;
    CDib* fPicture = nullptr;
};
