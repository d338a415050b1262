#include "map/World.h"
#include "pack/Writer.h"
