#include "screens/toolbar/UnitToolbars.h"

KV_IMPLEMENT_CLASS(TArmyToolbar, TUnitToolbarCluster)
KV_IMPLEMENT_CLASS(TCivToolbar, TCluster)
KV_IMPLEMENT_CLASS(TCivDescription, TView)
KV_IMPLEMENT_CLASS(TArmyPlacard, TPicture)
KV_IMPLEMENT_CLASS(TNumberedArrowButton, TControl)
