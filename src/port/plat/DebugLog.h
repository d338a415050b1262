#pragma once
// The debug log: diagnostic lines on standard error, written only while its switch is on.
// The switch is on when the environment holds KV_DEBUG_LOG=1 as the program starts (read
// at the first use); a test sets it with SetDebugLog. A normal run writes nothing here.

namespace plat {

bool DebugLogOn();
void SetDebugLog(bool on);

// Writes the text (printf rules) to standard error as it stands, when the switch is on.
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Milliseconds since the program started (since the debug log's clock was first read,
// which happens while the program's statics are made).
long long DebugLogMs();
// "kalvenor: <ms> ms: <stage>" when the switch is on: how far start-up got, and when.
void DebugLogStage(const char* stage);

} // namespace plat
