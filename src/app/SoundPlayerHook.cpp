#include "app/SoundPlayerHook.h"

std::unique_ptr<IProgramSoundPlayer> MakeSoundPlayer() { return nullptr; }
