#pragma once
// The engineer's construction options (window 7200): what an engineer standing on a tile
// can build there. A fort row when the province's fort can still grow and stands on this
// tile; a rail depot row with the goods the depot would gather; a port row, when the tile
// reaches open sea, with the goods a port would gather beyond the depot's; and a cancel
// button. Each button dismisses the window with its tag ("fort", "rail", "port", "cncl").
//
// The goods are worked out on trial towns that belong to no list: showing the dialog
// leaves the game exactly as it was.

#include <array>
#include <cstdint>

#include "economy/Tables.h"
#include "framework/Picture.h"
#include "screens/ViewMgr.h"

class TDialogBehavior;

class TEngineerDialog : public TPicture, public IWindowContent {
    KV_DECLARE_CLASS(TEngineerDialog)

public:
    using Goods = std::array<std::int16_t, kCommodityCount>;

    static constexpr std::int16_t kFortPicture = 7210;
    static constexpr std::int16_t kRailPicture = 7212;
    static constexpr std::int16_t kPortPicture = 7214;
    static constexpr std::int16_t kCancelPicture = 7216;
    static constexpr std::int16_t kMaxFortLevel = 3;

    TEngineerDialog() = default;
    TEngineerDialog(const TEngineerDialog& other) = default;

    // Builds the rows for the tile, sizes the window to them and makes "cncl" the window's
    // cancel button; answers the window's dialog behaviour (null outside a window).
    virtual TDialogBehavior* Setup(std::int16_t tile);
    // The view manager's set-up: Setup of the tile.
    void SetUpWith(std::int32_t tile) override;
    // The frame picture; shrunk to its rows, the dialog keeps the picture's foot (its lower
    // frame) at its own foot.
    void Draw(const Rect& area) override;
    // The rows of the picture's foot.
    static constexpr std::int16_t kFrameFoot = 16;

    // What a depot on the tile would gather (or, with a depot there, what the town on it
    // gathers), and what a port would gather beyond that. Nothing in the game changes.
    static Goods DepotGoods(std::int16_t tile, std::int16_t power);
    static Goods PortExtraGoods(std::int16_t tile, std::int16_t power, const Goods& depot);
};
