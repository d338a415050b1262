#pragma once
#include "gfx/Port.h"
