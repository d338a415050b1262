#pragma once
// The navy panel "unav" of the map screen (TNavyToolbarCluster) and its four ship-class rows
// "cls0".."cls3" (TShipFractionCluster). For now each is its base class under its own
// name: the members' events go on as the bases pass them.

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
};
