#pragma once
#include "port/plat/Platform.h"
