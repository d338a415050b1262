#include "app/SoundPlayerHook.h"

#include "app/NorlaApp.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "gfx/ResourceMgr.h"
#include "host/AssetMgr.h"
#include "host/SoundPlayer.h"
#include "port/plat/File.h"

namespace {

// The program's sound player: the host's player, told the volumes of the simulation
// manager's preferences (norla.ini) and whether automatic turns run, and offered to the
// game as its sound service.
class CProgramSoundPlayer final : public IProgramSoundPlayer, public ISoundPlayer, private ISoundSettings {
public:
    explicit CProgramSoundPlayer(std::string soundPack) : fPlayer(*this, std::move(soundPack)) {}
    ~CProgramSoundPlayer() override {
        if (Services().soundPlayer == this) Services().soundPlayer = nullptr;
    }

    void Open(std::int16_t idleFrequency) override {
        fPlayer.Open(idleFrequency);
        Services().soundPlayer = this;
    }

    void PlaySound(std::int16_t sound, std::int32_t a, std::int32_t b) override { fPlayer.PlaySound(sound, a, b); }
    void PlayMusic(std::int16_t track) override { fPlayer.PlayMusicTrack(track); }
    void StopMusic() override { fPlayer.StopMusic(); }

private:
    int SoundVolume() const override { return gSimMgr ? gSimMgr->fPrefs[kPrefSoundVolume] : DefaultPreferences()[kPrefSoundVolume]; }
    int MusicVolume() const override { return gSimMgr ? gSimMgr->fPrefs[kPrefMusicVolume] : DefaultPreferences()[kPrefMusicVolume]; }
    bool AutoTurnsRunning() const override { return gSimMgr != nullptr && ShouldAutoAdvance(); }

    TSoundPlayer fPlayer;
};

} // namespace

std::unique_ptr<IProgramSoundPlayer> MakeSoundPlayer() {
    std::string pack;
    // The name comes from the language pack: only a plain file name in the data folder.
    if (gNorlaApp && IsPlainFileName(gNorlaApp->SoundLibraryName(), kMaxLibraryString))
        pack = plat::PathInFolder(plat::GameDataFolder(), gNorlaApp->SoundLibraryName());
    return std::make_unique<CProgramSoundPlayer>(std::move(pack));
}
