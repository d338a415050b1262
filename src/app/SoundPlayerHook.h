#pragma once
// Where the program gets its sound player. Start-up makes it after the managers and opens
// it (idle frequency 15 ticks); shut-down frees it after the asset manager and before the
// game application object. The program's player (host/SoundPlayer.h) is also the game's
// sound service (Services().soundPlayer) and the framework's click sound while it lives.

#include <cstdint>
#include <memory>

class IProgramSoundPlayer {
public:
    virtual ~IProgramSoundPlayer() = default;
    virtual void Open(std::int16_t idleFrequency) = 0;
};

inline constexpr std::int16_t kSoundPlayerIdleFrequency = 15;

// The program's sound player, not yet opened.
std::unique_ptr<IProgramSoundPlayer> MakeSoundPlayer();
