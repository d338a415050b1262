#pragma once
// The network sits beside the turn engine.
#include "engine/Turn.h"
