#pragma once
#include "host/Sounds.h"
#include "ai/Minister.h"
#include "net/Link.h"
