/*
 * Defines one global integer flag, which starts out as 1.
 */
#include "port/plat/DrawingFlag.h"

int gDrawingEnabled = 1;
