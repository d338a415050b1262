#pragma once
// The order rows of the building windows: an amount-bar row bound to one production order
// of the local power's city. "move" shows the order's quantity, the bar shows it against
// the most the city can make, and the arrows and clicks ask the order for a new quantity,
// which it accepts or refuses.
//
//   TIndustryCluster / TIndustryAmtBar  the factories; the row's tag is the commodity made
//   TRailCluster / TRailAmtBar          trained workers, professionals, power, food,
//                                       transport and new population, in steps of fStep
//   TShipyardCluster / TShipAmtBar      the first ship order; the row shows 0 and leaves
//                                       the order as it is
//
// A row or bar whose tag names no order of the city (or without a city) has no order: it
// stays empty and ignores the steps and clicks.

#include <cstdint>

#include "screens/city/AmtBar.h"

class TCity;
class TProductionOrder;

// The bar's length for q units of `unit` pixels, kept within 16 bits (0..32767).
std::int16_t BarLength(std::int32_t units, std::int32_t unit);

class TIndustryAmtBar : public TAmtBar {
    KV_DECLARE_CLASS(TIndustryAmtBar)

public:
    TIndustryAmtBar() = default;
    TIndustryAmtBar(const TIndustryAmtBar& other) = default;

    // The order of the row's commodity; scale = the building's level (at level 0 the bar
    // counts as full: mark and fill 9999); colour 58.
    void FinishCreate(std::int32_t context) override;
    // The band (4 high) to fFill and the mark; no backdrop and no baseline.
    void DrawBar() override;
    // Moves the mark; the bar's area is redrawn.
    virtual void SetMark(std::int16_t x);

    TProductionOrder* fOrder = nullptr;
};

class TIndustryCluster : public TAmtBarCluster {
    KV_DECLARE_CLASS(TIndustryCluster)

public:
    TIndustryCluster() = default;
    TIndustryCluster(const TIndustryCluster& other) = default;

    // 100 and 101 ask for one more or one less; other events as an amount-bar row.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // Binds the row to the order of its commodity, then shows its quantity.
    void FinishCreate(std::int32_t context) override;
    void SetAmount(std::int16_t amount) override;

    // Asks the order for n; when it changed (or with force) shows the quantity, the band,
    // the mark and the number under the band's end, then refreshes the building window.
    virtual void SetOrderAmount(std::int16_t n, bool force);
    // The mark at the order's most possible quantity.
    virtual void RefreshMark();

    TProductionOrder* fOrder = nullptr;
    std::int16_t fFullQuantity = 0;
};

class TRailAmtBar : public TAmtBar {
    KV_DECLARE_CLASS(TRailAmtBar)

public:
    TRailAmtBar() = default;
    TRailAmtBar(const TRailAmtBar& other) = default;

    // The order of the row's tag; scale = half the labour for "rail" and "food", else the
    // order's most possible quantity; at scale 0 mark and fill are 9999.
    void FinishCreate(std::int32_t context) override;
    void DrawBar() override;
    virtual void SetMark(std::int16_t x);

    TProductionOrder* fOrder = nullptr;
};

class TRailCluster : public TAmtBarCluster {
    KV_DECLARE_CLASS(TRailCluster)

public:
    TRailCluster() = default;
    TRailCluster(const TRailCluster& other) = default;

    // 100 and 101 add and take away one step.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    void FinishCreate(std::int32_t context) override;
    void SetAmount(std::int16_t amount) override;

    // As the industry row, with n first moved to the nearest multiple of the step.
    virtual void SetOrderAmount(std::int16_t n, bool force);
    virtual void RefreshMark();

    TProductionOrder* fOrder = nullptr;
    std::int16_t fFullQuantity = 0;
    std::int16_t fStep = 1;
};

class TShipAmtBar : public TAmtBar {
    KV_DECLARE_CLASS(TShipAmtBar)

public:
    TShipAmtBar() = default;
    TShipAmtBar(const TShipAmtBar& other) = default;

    // The first ship order; mark at the width, scale the city's labour points.
    void FinishCreate(std::int32_t context) override;
    // Only the band.
    void DrawBar() override;

    TProductionOrder* fOrder = nullptr;
};

class TShipyardCluster : public TAmtBarCluster {
    KV_DECLARE_CLASS(TShipyardCluster)

public:
    TShipyardCluster() = default;
    TShipyardCluster(const TShipyardCluster& other) = default;

    // Event 10 from "rght" asks for one more, from "left" one less (above 0).
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    void FinishCreate(std::int32_t context) override;
    // Shows 0 whatever it is given and leaves the order as it is.
    void SetAmount(std::int16_t amount) override;

    TProductionOrder* fOrder = nullptr;
    std::int16_t fFullQuantity = 0;
};

// The order, step and full quantity a training-type row's tag names (kind -1: none).
struct RailRowKind {
    std::int16_t kind = -1;
    std::int16_t step = 1;
};
RailRowKind RailRowOfTag(std::int32_t tag);
