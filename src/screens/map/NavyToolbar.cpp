#include "screens/map/NavyToolbar.h"

KV_IMPLEMENT_CLASS(TNavyToolbarCluster, TUberCluster)
KV_IMPLEMENT_CLASS(TShipFractionCluster, TCluster)
