#include "services/Names.h"
#include "map/World.h"
