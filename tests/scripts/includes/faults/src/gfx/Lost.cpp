#include "gfx/Port.h"
#include "gfx/Gone.h"
