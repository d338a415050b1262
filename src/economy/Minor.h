#pragma once
// TMinor: one of the sixteen minor nations (ids 7..22), the country part (Country.h) and
// its group of four (7-10, 11-14, 15-18, 19-22), whose members start on better terms
// with each other. Its trade, offers and notices are not part of the game yet; its saved
// record is the country record alone.

#include <cstdint>

#include "economy/Country.h"

inline constexpr int kMinorGroupSize = 4;

class TMinor : public TCountry {
    KV_DECLARE_CLASS(TMinor)

public:
    TMinor() = default;

    // The country's Init for a minor id (7..22).
    void InitMinor(int16_t id) override;

    // The overlord code becomes -1 (a fallen power's empire is freed); the name stays.
    void RestoreIndependence() override;
    // True for the four ids of this minor's group, itself included.
    bool IsSameGroup(int16_t country) const override;
    // The first id of the group of minor `id` (7, 11, 15 or 19); -1 for a great power.
    static int16_t GroupStart(int16_t id);
};

// The minor nation of id 7..22 in the running game, null when absent or not a TMinor.
TMinor* MinorCountry(int id);
