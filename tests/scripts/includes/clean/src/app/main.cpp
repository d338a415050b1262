#include "Tune.h"
#include "port/plat/headless/Headless.h"
#include "port/plat/sdl/Sdl.h"
#include "screens/map/MapScreen.h"
