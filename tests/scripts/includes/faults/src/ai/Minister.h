#pragma once
// The computer players may include the model.
#include "map/World.h"
