#include "economy/Trade.h"
#include "screens/map/MapScreen.h"
