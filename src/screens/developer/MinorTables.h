#pragma once
// The developer's tables of the minor nations, filled from the game by tag: a row per minor
// "m7  ".."m22 ", a price row "Cost", commodity columns "rs0 ".."rs6 " (commodities 0..6),
// "ma0 ".."ma5 " (7..12) and "gd0 ".."gd3 " (13..16), the treasury "trea", and great-power
// columns "rGP0".."rGP6". Minors that do not exist are left alone; a commodity column
// missing from a row is skipped.
//
// TMinorStockpileDialog: prices, each minor's cash and stocks. TMinorTradeBidsDialog:
// prices and each minor's trade orders, not editable. TMinorRelationshipDialog: each
// great power's relation with each minor, editable and written back on close only in
// developer mode. TMinorTreatyDialog: the treaty status of the same pairs, never written.
// Both fill the name headers of their two blocks: "row1" and "row2" the great powers' names
// (texts "nam0".."nam6"), "col1" the names of minors 7..14 and "col2" of 15..22 ("nam0"..
// "nam7").
// The four grids of relations and treaties also serve the status reports (as the content
// of a posed window, IWindowContent): posed so, they fill themselves.
// TEnemyClientDipDialog: the notice that a minor is another great power's client.

#include <cstdint>

#include "framework/DialogView.h"
#include "framework/Picture.h"
#include "screens/ViewMgr.h"

inline constexpr std::int16_t kFirstTableMinor = 7;
inline constexpr std::int16_t kLastTableMinor = 22;
inline constexpr std::int16_t kTableCommodities = 17;

// The row tag of minor m: "m7  ".."m9  ", "m10 ".."m22 ".
std::int32_t MinorRowTag(std::int16_t minor);
// The column tag of commodity c (0..16).
std::int32_t CommodityColumnTag(std::int16_t commodity);

class TMinorStockpileDialog : public TDialogView {
    KV_DECLARE_CLASS(TMinorStockpileDialog)

public:
    TMinorStockpileDialog() = default;
    TMinorStockpileDialog(const TMinorStockpileDialog& other) = default;
    virtual void Fill();
};

class TMinorTradeBidsDialog : public TDialogView {
    KV_DECLARE_CLASS(TMinorTradeBidsDialog)

public:
    TMinorTradeBidsDialog() = default;
    TMinorTradeBidsDialog(const TMinorTradeBidsDialog& other) = default;
    virtual void Fill();
};

class TMinorRelationshipDialog : public TDialogView, public IWindowContent {
    KV_DECLARE_CLASS(TMinorRelationshipDialog)

public:
    TMinorRelationshipDialog() = default;
    TMinorRelationshipDialog(const TMinorRelationshipDialog& other) = default;
    virtual void Fill();
    // Posed as a status report, the grid fills itself.
    void Activate() override { Fill(); }
    void Close() override;
};

class TMinorTreatyDialog : public TDialogView, public IWindowContent {
    KV_DECLARE_CLASS(TMinorTreatyDialog)

public:
    TMinorTreatyDialog() = default;
    TMinorTreatyDialog(const TMinorTreatyDialog& other) = default;
    virtual void Fill();
    // Posed as a status report, the grid fills itself.
    void Activate() override { Fill(); }
};

class TEnemyClientDipDialog : public TPicture {
    KV_DECLARE_CLASS(TEnemyClientDipDialog)

public:
    TEnemyClientDipDialog() = default;
    TEnemyClientDipDialog(const TEnemyClientDipDialog& other) = default;
    virtual void SetCountries(std::int16_t greatPower, std::int16_t client);
};
