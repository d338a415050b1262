#pragma once
#include "pack/Writer.h"
