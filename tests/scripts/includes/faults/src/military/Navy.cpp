#include "economy/Trade.h"
#include "ai/Minister.h"
