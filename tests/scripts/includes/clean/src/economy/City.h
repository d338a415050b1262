#pragma once
#include "map/World.h"
