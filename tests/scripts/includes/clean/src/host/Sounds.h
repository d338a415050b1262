#pragma once
// Found beside this file first: host/app/Tune.h, not the program's app/Tune.h.
#include "app/Tune.h"
#include "framework/View.h"
