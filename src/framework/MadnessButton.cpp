/*
 * Keeps a check box's picture in step with its checked, pressed and enabled state.
 */
#include "framework/MadnessButton.h"

KV_IMPLEMENT_CLASS(TMadnessButton, TCzechBox)

std::int16_t TMadnessButton::PictureOffset(bool checked, bool pressed, bool enabled) {
    if (!enabled) return 4;
    // Clear and pressed gives 2 + 1 = 3.
    return static_cast<std::int16_t>((checked ? 0 : 2) + (pressed ? 1 : 0));
}

void TMadnessButton::FinishCreate(std::int32_t context) {
    // Must be taken before any state is drawn, since UpdatePicture moves the control off the
    // template's picture.
    fBasePicture = fPictureId;
    TCzechBox::FinishCreate(context);
    fChecked = 0; // so that the check below draws the checked picture
    SetChecked(true, false);
}

void TMadnessButton::UpdatePicture(bool redraw) {
    if (fBasePicture == 0) return; // not set up yet
    const bool pressed = fValue == 1 || IsPressed();
    const auto wanted = static_cast<std::int16_t>(fBasePicture + PictureOffset(fChecked != 0, pressed, IsEnabled()));
    if (wanted == fPictureId) return;
    SetPicture(wanted, true);
    if (redraw) UpdateNow();
}
