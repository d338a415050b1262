#pragma once
// Where the tests find the project's sources and the built game folder. The paths are
// found at run time rather than compiled in, so every test file compiles to the same
// object in any clone and the compiler cache can serve it.

namespace kvtest {

// The project's top folder (assets/, tests/).
const char* SourceDir();
// The folder of the built program and its packs (<build>/game).
const char* GameDir();

} // namespace kvtest

#define KV_SOURCE_DIR (::kvtest::SourceDir())
#define KV_GAME_DIR (::kvtest::GameDir())
