#include "map/World.h"
#include "engine/SimMgr.h"
