#pragma once
// The navy panel "unav" of the map screen (TNavyToolbarCluster) and its four ship-class rows
// "cls0".."cls3" (TShipFractionCluster). For now each is its base class under its own
// name: the members' events go on as the bases pass them. A fleet row keeps how many ships
// of its line the task force shown has and how many of them are picked.

#include <cstdint>

#include "framework/Cluster.h"
#include "framework/ToggleButton.h"

class TNavyToolbarCluster : public TUberCluster {
    KV_DECLARE_CLASS(TNavyToolbarCluster)

public:
    TNavyToolbarCluster() = default;
    TNavyToolbarCluster(const TNavyToolbarCluster& other) = default;
};

class TShipFractionCluster : public TCluster {
    KV_DECLARE_CLASS(TShipFractionCluster)

public:
    TShipFractionCluster() = default;
    TShipFractionCluster(const TShipFractionCluster& other) = default;

    // The row's ships (maximum) and those picked (count): when the maximum crosses between
    // 0 and positive, the row's picture "ship" and arrows "arro" are shown (positive) or
    // hidden; maximum and count take the maximum, then the count when it is 0 or more.
    virtual void SetCounts(std::int16_t maximum, std::int16_t count);

    std::int16_t GetMaximum() const { return fMaximum; }
    std::int16_t GetCount() const { return fCount; }

private:
    // One until the first SetCounts, so that (0, -1) hides the row's picture and arrows.
    std::int16_t fMaximum = 1;
    std::int16_t fCount = 0;
};
