#include "port/plat/DebugLog.h"

#include <cstdlib>
#include <cstring>

namespace plat {

bool DebugLogOn() {
    const char* value = std::getenv("KV_DEBUG_LOG");
    return value && std::strcmp(value, "1") == 0;
}

} // namespace plat
