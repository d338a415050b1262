#include "framework/UpDownPictureButton.h"

#include "framework/Window.h"

KV_IMPLEMENT_CLASS(TUpDownPictureButton, TPicture)

void TUpDownPictureButton::SetValue(std::int32_t value, bool update) {
    if (value == fValue) return;
    fValue = value;
    if (value == 1) SetPicture(static_cast<std::int16_t>(fPictureId + 1), true);
    else if (value == 0) SetPicture(static_cast<std::int16_t>(fPictureId - 1), true);
    if (update) UpdateNow();
}

void TUpDownPictureButton::UpdateNow() {
    if (TWindow* window = GetEnclosingWindow()) window->Update();
}
