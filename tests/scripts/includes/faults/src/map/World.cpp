#include "World.h"
#include "../screens/map/MapScreen.h"
