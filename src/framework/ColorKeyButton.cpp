/*
 * Steps between neighbouring picture numbers as the value changes, then repaints the window.
 */
#include "framework/ColorKeyButton.h"

#include "framework/Window.h"

KV_IMPLEMENT_CLASS(TColorKeyButton, TColorKeyPicture)

void TColorKeyButton::SetValue(std::int32_t value, bool) {
    // The picture step is relative to fPictureId, so a repeated value must not reach it.
    if (value == fValue) return;
    fValue = value;
    if (value == 1) SetPicture(static_cast<std::int16_t>(fPictureId + 1), true);
    else if (value == 0) SetPicture(static_cast<std::int16_t>(fPictureId - 1), true);
    UpdateNow();
}

void TColorKeyButton::UpdateNow() {
    if (TWindow* window = GetEnclosingWindow()) window->Update();
}
