#include "framework/DeluxeText.h"

KV_IMPLEMENT_CLASS(TDeluxeText, TTEView)

void TDeluxeText::FinishCreate(std::int32_t context) {
    TTEView::FinishCreate(context);
    SetClickable(false);
}

void TDeluxeText::SetClickable(bool clickable) {
    fClickable = clickable ? 1 : 0;
    SetEnable(clickable, false);
}
