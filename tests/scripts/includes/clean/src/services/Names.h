#pragma once
#include "host/Sounds.h"
