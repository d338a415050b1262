#pragma once
#include "port/plat/Platform.h"

#include "framework/View.h"
