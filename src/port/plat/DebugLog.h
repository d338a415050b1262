#pragma once
// The debug log: diagnostic lines that go to standard error only while it is on. It is on
// when the environment has KV_DEBUG_LOG=1.

namespace plat {

// Whether the debug log is on (read from the environment at each call).
bool DebugLogOn();

} // namespace plat
