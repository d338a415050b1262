#pragma once
// TUpDownPictureButton: a picture that is a button. Its template gives the released
// picture; the pressed picture is the next number, shown while the button's value is 1
// (the press the control follows sets it, the release clears it).

#include <cstdint>

#include "framework/Picture.h"

class TUpDownPictureButton : public TPicture {
    KV_DECLARE_CLASS(TUpDownPictureButton)

public:
    TUpDownPictureButton() = default;
    TUpDownPictureButton(const TUpDownPictureButton& other) = default;

    // Nothing when unchanged. Else stores it and shows the next picture for 1, the one
    // before for 0 (redrawn); with `update` the enclosing window repaints at once.
    void SetValue(std::int32_t value, bool update) override;
    // The enclosing window repaints its invalid area now.
    virtual void UpdateNow();
};
