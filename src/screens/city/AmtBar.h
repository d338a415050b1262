#pragma once
// The amount bar: the gauge on which a player picks a whole number of units in a row. The
// bar (TAmtBar, tagged "bar ") keeps four numbers: the filled length, the mark (the most
// that may be chosen), the units its full width stands for and the nation colour of its
// band. A click on it picks an amount from the click's place; the row that holds it
// (TAmtBarCluster) takes the amount, and the arrows beside it step it by one.

#include <cstdint>

#include "framework/ToggleButton.h"
#include "framework/View.h"

class TNumberText;

inline constexpr std::int16_t kBarColorNormal = 58;
inline constexpr std::int16_t kBarColorFull = 52;

class TAmtBar : public TView {
    KV_DECLARE_CLASS(TAmtBar)

public:
    TAmtBar() = default;
    TAmtBar(const TAmtBar& other) = default;

    void Draw(const Rect& area) override;
    // The amount under the click (ClickAmount), adjusted (AdjustClickAmount), 1 instead of
    // 0 for a click off the left edge while the row shows nothing, then the row's
    // SetAmount.
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;

    // The amount a click at x finally selects; the base keeps it.
    virtual std::int16_t AdjustClickAmount(std::int16_t amount, std::int16_t x);
    // Stores both, then redraws the bar at once.
    virtual void SetAmounts(std::int16_t fill, std::int16_t mark);
    // The backdrop from the main world, the band to the smaller of fill and mark, the
    // baseline after it and the mark.
    virtual void DrawBar();

    // The amount a click at x selects on a bar `width` wide standing for `scale` units: 0
    // in the first half unit, else the unit cell counted from 1; 1 everywhere at scale 0.
    static std::int16_t ClickAmount(std::int16_t x, std::int16_t width, std::int16_t scale);

    std::int16_t fFill = 0;
    std::int16_t fMark = 0;
    std::int16_t fScale = 0;
    std::int16_t fColor = 0;
};

class TAmtBarCluster : public TUberCluster {
    KV_DECLARE_CLASS(TAmtBarCluster)

public:
    TAmtBarCluster() = default;
    TAmtBarCluster(const TAmtBarCluster& other) = default;

    // 100: "move" + 1 while below "avai"; 101: "move" - 1 while above 0; then, as every
    // event, the cluster's handling.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // Styles "move" (size 9, colour 0, left) and sets up the bar.
    void FinishCreate(std::int32_t context) override;

    // Makes the amount the row's and shows it; nothing in the base.
    virtual void SetAmount(std::int16_t amount);

    // The row's bar ("Nil Pointer" reported when it is missing) and its number.
    TAmtBar* Bar();
    TNumberText* Move();
};
