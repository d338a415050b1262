#pragma once
// Two floating report windows of the world reports.
//
// TWorldExportsPicture is the content of window 7013: the title "World Exports", then a
// line per great power in the game: its name and the icon of every commodity it sold in
// the last trade (the market's export figures), in commodity order.
//
// TCountryPanelPicture is the content of window 7014: one great power's name, its coat of
// arms and four figures (treasury, rolling stock, armaments stockpiled, merchant marine
// capacity) beside the captions the template gives.

#include <cstdint>
#include <vector>

#include "framework/Picture.h"
#include "screens/ViewMgr.h"

class TWorldExportsPicture : public TPicture, public IWindowContent {
    KV_DECLARE_CLASS(TWorldExportsPicture)

public:
    static constexpr std::int16_t kFirstIcon = 700;

    TWorldExportsPicture() = default;
    TWorldExportsPicture(const TWorldExportsPicture&) = default;

    // Fills the window (once: a second call changes nothing).
    void Activate() override;

    // The commodities 0..16 that the country sold in the last trade.
    static std::vector<std::int16_t> ExportsOf(std::int16_t country);

private:
    bool fFilled = false;
};

class TCountryPanelPicture : public TPicture, public IWindowContent {
    KV_DECLARE_CLASS(TCountryPanelPicture)

public:
    static constexpr std::int16_t kFirstArms = 9500;

    TCountryPanelPicture() = default;
    TCountryPanelPicture(const TCountryPanelPicture&) = default;

    // Shows great power `power` ("name", "arms", "cash", "rail", "guns", "ship"); a number
    // outside 0..6 or a power that does not exist leaves the texts empty and hides the arms.
    void SetUpWith(std::int32_t power) override;
};
