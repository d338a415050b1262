#pragma once
// TOceanDialog: the overview map "DOOG" of the map screen. For now it shows only the sea:
// its whole extent in the sea's colour (the view manager's colour 50).

#include "framework/View.h"

class TOceanDialog : public TView {
    KV_DECLARE_CLASS(TOceanDialog)

public:
    // The view manager's colour id of the sea.
    static constexpr std::int16_t kSeaColour = 50;

    TOceanDialog() = default;
    TOceanDialog(const TOceanDialog& other) = default;

    // The extent filled with the sea's colour.
    void Draw(const Rect& area) override;
};
