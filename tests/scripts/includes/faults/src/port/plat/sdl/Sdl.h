#pragma once
#include "port/plat/Platform.h"
  #  include "port/plat/headless/Headless.h"
