/*
 * Keeps a ship row's counts and shows or hides its picture and arrows to match.
 */
#include "screens/map/NavyToolbar.h"

#include "framework/Ids.h"

KV_IMPLEMENT_CLASS(TNavyToolbarCluster, TUberCluster)
KV_IMPLEMENT_CLASS(TShipFractionCluster, TCluster)

void TShipFractionCluster::SetCounts(std::int16_t maximum, std::int16_t count) {
    // Compares with the old maximum, so it must run before fMaximum is overwritten.
    if ((fMaximum > 0) != (maximum > 0)) {
        for (const std::int32_t tag : {MakeId("ship"), MakeId("arro")})
            if (TView* view = FindSubView(tag)) view->SetShown(maximum > 0, true);
    }
    fMaximum = maximum;
    fCount = maximum;
    if (count >= 0) fCount = count;
}
