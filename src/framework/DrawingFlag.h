#pragma once
#include "port/plat/DrawingFlag.h"
