#pragma once
// The failure report lives at the bottom of the stack so that every layer can call it;
// the framework's Failure is that routine.
#include "port/plat/Failure.h"
