#pragma once
#include "map/World.h"
#include "../../templates/Builder.h"
