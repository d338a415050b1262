#pragma once
#include "port/pixel/Surface.h"
#include "headless/Headless.h"
