#pragma once
#include "economy/City.h"
