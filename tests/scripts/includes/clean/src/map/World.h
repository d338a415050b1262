#pragma once
#include "engine/Turn.h"
