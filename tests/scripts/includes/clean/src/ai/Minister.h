#pragma once
// The computer players include the model and the services.
#include "military/Army.h"
#include "services/Names.h"
