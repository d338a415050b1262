#pragma once
// TColorKeyButton: a button drawn as a colour-keyed picture (TColorKeyPicture): the
// window's background picture shows through its pixels of index 16. Its released picture
// is the template's; the pressed one is the next number. It plays no click sound.

#include <cstdint>

#include "framework/PictureViews.h"

class TColorKeyButton : public TColorKeyPicture {
    KV_DECLARE_CLASS(TColorKeyButton)

public:
    TColorKeyButton() = default;
    TColorKeyButton(const TColorKeyButton& other) = default;

    // Nothing when unchanged. Else stores it and shows the next picture for 1, the one
    // before for 0 (redrawn); then the enclosing window repaints at once.
    void SetValue(std::int32_t value, bool update) override;
    // The enclosing window repaints its invalid area now.
    virtual void UpdateNow();
};
