#pragma once
// The model: map, economy and military include each other, and the services below them.
#include "services/Names.h"
#include "military/Army.h"
