// The program's own sound player: made and opened by start-up, the game's sound service
// and the picture buttons' click, and freed by shut-down.

#include <gtest/gtest.h>

#include "../port/plat/WaveBytes.h"
#include "AppTestSupport.h"
#include "services/Services.h"
#include "framework/SoundHook.h"
#include "pack/PackWriter.h"
#include "port/plat/File.h"

namespace sound_player_program_test {

namespace {

using ProgramSound = AppTest;

TEST_F(ProgramSound, TheProgramStartsAndQuitsWithItsSoundPlayer) {
    AddLanguage({});
    gfx::PackWriter sounds;
    ASSERT_TRUE(sounds.add(gfx::PackType::Wave, kClickSound, plat::test::PcmWave(1, 22050, 16, 600)));
    const std::vector<std::uint8_t> bytes = sounds.finish();
    ASSERT_TRUE(plat::WriteFileAtomically(game.File("sounds.kpk"), bytes.data(), bytes.size()));
    Store("ENGLISH", 0);
    app.realSoundPlayer = true;

    ASSERT_TRUE(Start());
    headless.drain();
    EXPECT_TRUE(Boxes().empty());
    ISoundPlayer* sound = Services().soundPlayer;
    ASSERT_NE(sound, nullptr);
    PlayClickSound(kClickSound);
    sound->PlaySound(kClickSound, 0, 0);
    sound->PlayMusic(3); // no music files: nothing, and no box
    ASSERT_EQ(headless.audio().played().size(), 2u);
    EXPECT_EQ(headless.audio().played()[0].channel, 0);
    EXPECT_EQ(headless.audio().played()[1].channel, 1);
    EXPECT_EQ(headless.audio().played()[1].bytes, 600u);

    EXPECT_EQ(Stop(), 0);
    EXPECT_EQ(Services().soundPlayer, nullptr);
    PlayClickSound(kClickSound);
    EXPECT_EQ(headless.audio().played().size(), 2u);
    EXPECT_TRUE(Boxes().empty());
}

} // namespace

} // namespace sound_player_program_test
