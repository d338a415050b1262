#pragma once
#include "port/pixel/Surface.h"
