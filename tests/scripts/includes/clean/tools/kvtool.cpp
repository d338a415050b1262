#include "Gen.h"
#include "app/Tune.h"
