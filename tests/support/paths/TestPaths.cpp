#include "TestPaths.h"

namespace kvtest {

const char* SourceDir() { return KV_SOURCE_DIR_PATH; }
const char* GameDir() { return KV_GAME_DIR_PATH; }

} // namespace kvtest
