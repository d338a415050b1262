#pragma once
// The framework's way to play a sound effect. The framework cannot reach the program's
// sound player, so the program installs an ISoundHook (the game's sound player is one)
// with SetSoundHook; until then, and after SetSoundHook(nullptr), sounds are silent.

#include <cstdint>

// The sound every picture button plays when pressed.
inline constexpr std::int16_t kClickSound = 7000;

class ISoundHook {
public:
    virtual ~ISoundHook() = default;
    // Plays effect `sound`; the two values are handed to the player as they stand.
    virtual void PlaySound(std::int16_t /*sound*/, std::int32_t /*a*/, std::int32_t /*b*/) {}
};

// The hook in use; never null (a silent one when none is installed).
ISoundHook& SoundHook();
// Installs `hook` (null: silence). The caller keeps it alive while installed.
void SetSoundHook(ISoundHook* hook);
// The click sound of a picture button (values 0 and 1) through the hook in use.
void PlayClickSound(std::int16_t sound);
