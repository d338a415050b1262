#include "framework/DrawingFlag.h"

int gDrawingEnabled = 1;
