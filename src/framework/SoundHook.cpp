/*
 * Sends sounds to the installed hook, or to a static do-nothing one when the pointer is null.
 */
#include "framework/SoundHook.h"

namespace {
ISoundHook gSilentHook;
ISoundHook* gSoundHook = nullptr;
} // namespace

ISoundHook& SoundHook() { return gSoundHook != nullptr ? *gSoundHook : gSilentHook; }

void SetSoundHook(ISoundHook* hook) { gSoundHook = hook; }

void PlayClickSound(std::int16_t sound) { SoundHook().PlaySound(sound, 0, 1); }
