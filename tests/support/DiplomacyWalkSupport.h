#pragma once
// What the walks through the diplomacy screens share: finding a view by its class in a
// tree, and a point to click inside a country of the political map.

#include <cstdint>
#include <vector>

#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "framework/View.h"
#include "gfx/Dib.h"
#include "screens/diplomacy/DiplomacyMapView.h"
#include "services/TurnEngine.h"

// The view of the type in the tree under the view, the view itself included; null when none.
template <class T>
T* FindKind(TView* view) {
    if (!view) return nullptr;
    if (auto* found = dynamic_cast<T*>(view)) return found;
    TSubViewIterator each(view);
    for (TView* sub = each.First(); each.More(); sub = each.Next())
        if (T* found = FindKind<T>(sub)) return found;
    return nullptr;
}

// Every view of the type in the tree under the view.
template <class T>
void CollectKind(TView* view, std::vector<T*>& out) {
    if (!view) return;
    if (auto* found = dynamic_cast<T*>(view)) out.push_back(found);
    TSubViewIterator each(view);
    for (TView* sub = each.First(); each.More(); sub = each.Next()) CollectKind<T>(sub, out);
}

// A point of the political map well inside the country (two pixels from its edge, away from
// every label, flag and capital marker) where its pattern differs from the picture under the
// map (when one is given); {-1, -1} when there is none.
inline Point InsideCountryPoint(const TDiplomacyMapView& view, std::int16_t country, CDib* pattern, CDib* under) {
    const CountryMask& mask = view.Mask(country);
    const auto clear = [&](Point p) {
        for (std::int16_t c = 0; c < TDiplomacyMapView::kCountries; ++c)
            for (const Rect& r : {view.LabelRect(c), view.FlagRect(c), view.CapitalRect(c)})
                if (p.h >= r.left - 2 && p.h < r.right + 2 && p.v >= r.top - 2 && p.v < r.bottom + 2) return false;
        return true;
    };
    for (std::int32_t y = mask.bounds.top + 2; y < mask.bounds.bottom - 2; ++y)
        for (std::int32_t x = mask.bounds.left + 2; x < mask.bounds.right - 2; ++x) {
            bool inside = true;
            for (int dy = -2; dy <= 2 && inside; ++dy)
                for (int dx = -2; dx <= 2 && inside; ++dx) inside = mask.Test(x + dx, y + dy);
            const Point p{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
            if (!inside || !clear(p)) continue;
            const std::uint8_t* fill = pattern->PixelAddress(x - mask.bounds.left, y - mask.bounds.top);
            const std::uint8_t* below = under ? under->PixelAddress(x, y) : nullptr;
            if (fill && (!below || *below != *fill)) return p;
        }
    return Point{-1, -1};
}

// Where a person clicks a country on the political map: well inside it as above, or, for a
// country too small to show a point clear of the markers, any point of its own (its name or
// flag among them: the map takes a click by the country's outline) away from the markers of
// the others; {-1, -1} when the map shows none.
inline Point CountryPointToClick(const TDiplomacyMapView& view, std::int16_t country, CDib* pattern) {
    if (const Point p = InsideCountryPoint(view, country, pattern, nullptr); p.h >= 0) return p;
    const CountryMask& mask = view.Mask(country);
    const auto others = [&](Point p) {
        for (std::int16_t c = 0; c < TDiplomacyMapView::kCountries; ++c)
            for (const Rect& r : {view.LabelRect(c), view.FlagRect(c), view.CapitalRect(c)})
                if (c != country && p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom) return true;
        return false;
    };
    for (int margin : {1, 0})
        for (std::int32_t y = mask.bounds.top + margin; y < mask.bounds.bottom - margin; ++y)
            for (std::int32_t x = mask.bounds.left + margin; x < mask.bounds.right - margin; ++x) {
                bool inside = true;
                for (int dy = -margin; dy <= margin && inside; ++dy)
                    for (int dx = -margin; dx <= margin && inside; ++dx) inside = mask.Test(x + dx, y + dy);
                const Point p{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
                if (inside && !others(p)) return p;
            }
    return Point{-1, -1};
}

// Another great power, not yet at non-aggression with the player's, that will offer it a
// non-aggression pact in the next diplomacy phase; null when there is none.
inline TGreatPower* OfferNonAggressionTo(const TGreatPower& power, const TDiplomacyMgr& diplomacy) {
    for (std::int16_t g = 0; g < kGreatPowerCount; ++g) {
        TGreatPower* sender = g != power.Id() ? GreatPowerCountry(g) : nullptr;
        if (sender && diplomacy.GetStatus(g, power.Id()) != kStatusNonAggression &&
            sender->SetDiplomacyPolicy(power.Id(), kProposeNonAggression))
            return sender;
    }
    return nullptr;
}
