#pragma once
// TMadnessButton: a check box drawn from five pictures counted from its base picture (the
// one its template gives): base + 0 checked, + 1 checked and pressed, + 2 clear, + 3 clear
// and pressed, + 4 disabled. Its set-up takes the template's picture as the base and checks
// the box.

#include <cstdint>

#include "framework/UpDownPictureButton.h"

class TMadnessButton : public TCzechBox {
    KV_DECLARE_CLASS(TMadnessButton)

public:
    TMadnessButton() = default;
    TMadnessButton(const TMadnessButton& other) = default;

    // The check box's set-up (event number 4); the base picture is the template's; checked.
    void FinishCreate(std::int32_t context) override;
    // The picture of the state, set only when it differs; with redraw, painted at once.
    void UpdatePicture(bool redraw) override;

    std::int16_t GetBasePicture() const { return fBasePicture; }
    // The picture offset of a state.
    static std::int16_t PictureOffset(bool checked, bool pressed, bool enabled);

private:
    std::int16_t fBasePicture = 0;
};
