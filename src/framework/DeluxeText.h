#pragma once
// TDeluxeText: a text view whose clicks can be switched on and off. It is enabled exactly
// while it is clickable, and starts not clickable: its creation step (FinishCreate) makes
// it so, whatever its template gave.

#include <cstdint>

#include "framework/StaticText.h"

class TDeluxeText : public TTEView {
    KV_DECLARE_CLASS(TDeluxeText)

public:
    TDeluxeText() = default;
    TDeluxeText(const TDeluxeText& other) = default;

    // SetClickable(false).
    void FinishCreate(std::int32_t context) override;

    // Stores the flag and enables the view by it (no redraw).
    void SetClickable(bool clickable);
    bool IsClickable() const { return fClickable != 0; }

protected:
    std::int32_t fClickable = 0;
};
