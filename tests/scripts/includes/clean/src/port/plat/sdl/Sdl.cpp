#include "port/plat/Platform.h"
#include "Sdl.h"
