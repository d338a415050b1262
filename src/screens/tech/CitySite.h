#pragma once
// The capital chosen on the map (screen 952 and dialog 953).
//
// TCitySiteView is the close-up map of the capital-site screen. It scrolls only as far as
// shows every tile of the local power with one tile of margin; the pointer frames an open
// site (one the map's city-site mask leaves open) and outlines its own or sea neighbours.
// A click on an own tile of open, forest, desert or farmland terrain with sea access of its
// own is a site: the town being placed takes the tile and its province's name, and the
// view manager poses the place-city dialog; OK founds the capital there and goes on to the
// next phase, cancel leaves the town without a tile. Other tiles are refused with a beep
// and a message saying why. The screen opens on a part of the country where a site can be
// taken; its info bar says what a click and a right-click do.
//
// TPlaceCityDialog is the dialog's content: a numbered icon per commodity the site would
// gather at the power's limits, how many workers its food feeds, and the name the capital
// will carry on the map and in the reports (the field shows it and takes no typing).

#include <cstdint>

#include "framework/Picture.h"
#include "screens/map/MapDialog.h"

class TTown;

class TCitySiteView : public TMapDialog {
    KV_DECLARE_CLASS(TCitySiteView)

public:
    // The texts of the refusals (list 10043): not own land, no site, a foreign shore, sea.
    static constexpr std::int16_t kRefusalList = 10043;
    // The help of the site map, among the introduction's texts.
    static constexpr std::int16_t kSiteHelpList = 10047;
    static constexpr std::int16_t kSiteHelpEntry = 6;

    TCitySiteView() = default;
    TCitySiteView(const TCitySiteView& other) = default;

    // The map set-up, city-site mode, and the scroll limits over the local power's land.
    void FinishCreate(std::int32_t context) override;
    // The top-left tile clamped to the limits (lower bounds first), then as the map.
    void DoScrollTo(std::int16_t column, std::int16_t row, std::int16_t flag) override;
    void MarkTargets() override;
    void ClickTile(std::int16_t tile, std::int16_t quadrant) override;

    // The scroll limits over the local power's tiles.
    void ComputeScrollLimits();
    // The local power's site nearest the tile, -1 when it has none.
    std::int16_t NearestSite(std::int16_t from) const;
    // A site of the local power stands whole in the view.
    bool ShowsSite();
    void SetTown(TTown* town) { fTown = town; }
    TTown* GetTown() const { return fTown; }

    std::int32_t fLowColumn = 0;
    std::int32_t fHighColumn = 0;
    std::int32_t fLowRow = 0;
    std::int32_t fHighRow = 0;

private:
    TTown* fTown = nullptr; // not owned
};

class TPlaceCityDialog : public TPicture {
    KV_DECLARE_CLASS(TPlaceCityDialog)

public:
    static constexpr Point kItemSize{44, 32};
    static constexpr std::int16_t kSustenanceList = 10047;
    static constexpr std::int16_t kSustenanceEntry = 5;
    // The items' numbers stand right of their icons on the parchment: dark ink (text code 6).
    static constexpr std::int16_t kCountTextCode = 6;

    TPlaceCityDialog() = default;
    TPlaceCityDialog(const TPlaceCityDialog& other) = default;

    // Lays the dialog out for the town: its maximum totals as numbered items, the workers
    // its food feeds, and the capital's name (CapitalProvinceName of the town's owner).
    virtual void Setup(TTown* town);
    TTown* GetTown() const { return fTown; }

private:
    TTown* fTown = nullptr; // not owned
};

// How many workers food feeds: each worker in turn takes grain, produce, grain, then fish
// or livestock; a worker whose kind of food is used up goes hungry.
std::int32_t WorkersFed(std::int32_t grain, std::int32_t produce, std::int32_t fish, std::int32_t livestock);
