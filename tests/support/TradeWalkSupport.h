#pragma once
// A market the walks can count on: a raw material the minor nations hold, made dear enough
// this turn that every minor offers all it holds of it.

#include <algorithm>
#include <array>
#include <cstdint>

#include "economy/Country.h"
#include "economy/Minor.h"
#include "economy/Tables.h"
#include "economy/TradeMgr.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"

// The raw material (cotton to horses, but timber, of which an unworked forest yields only a
// part, and `besides`) that the minor nations hold most of on their unclaimed special tiles,
// which they stock in full at the market; -1 when they hold none.
inline std::int16_t RawMaterialMinorsHoldMostOf(std::int16_t besides) {
    if (!gMapMgr) return -1;
    std::array<int, kOil> tiles{};
    for (const TileRec& tile : gMapMgr->fTiles) {
        if (!IsMinorId(tile.fOwner) || IsGreatPowerId(tile.fClaim)) continue;
        for (const std::uint8_t special : tile.fSpecials)
            if (special < kOil) ++tiles[special];
    }
    std::int16_t most = -1;
    for (std::int16_t c = kCotton; c < kOil; ++c)
        if (c != kTimber && c != besides && tiles[static_cast<std::size_t>(c)] > 0 &&
            (most < 0 || tiles[static_cast<std::size_t>(c)] > tiles[static_cast<std::size_t>(most)]))
            most = c;
    return most;
}

// The market price of `commodity` set above every minor's selling limit, so that at the next
// market every minor offers all it holds of it; false when there is no market or no minor.
inline bool MakeMinorsSell(std::int16_t commodity) {
    std::int32_t dear = 0;
    for (std::int16_t m = kFirstMinorId; m < kCountryCount; ++m)
        if (auto* minor = dynamic_cast<TMinor*>(Country(m))) dear = std::max<std::int32_t>(dear, minor->Limits().sellPrice + 1);
    if (dear == 0 || !TradeMgr()) return false;
    TradeMgr()->SetPrice(commodity, static_cast<std::int16_t>(dear));
    return true;
}

// Whether the power's notices of `commodity` hold units bought from a minor.
inline bool BoughtFromAMinor(const TGreatPower& power, std::int16_t commodity) {
    for (std::int32_t n = 1; n <= power.TradeNoticeCount(commodity); ++n) {
        std::int16_t kind = 0, units = 0, partner = 0, price = 0;
        if (power.GetTradeNotice(commodity, n, kind, units, partner, price) && kind == kTradeNoticeBought && units > 0 &&
            IsMinorId(partner))
            return true;
    }
    return false;
}
