// Opening sound on a machine that may have no sound card: the game goes on silently and
// nothing but the debug log's one line reaches standard error.

#include "port/plat/DebugLog.h"
#include "port/plat/sdl/SdlDevices.h"
#include "port/plat/sdl/SdlPlatform.h"

#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace plat {
namespace {

// What the process writes to its standard error (file descriptor 2, where C libraries
// write too) while it lives.
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = ::dup(2);
        if (file_ && saved_ >= 0) ::dup2(::fileno(file_), 2);
    }
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture and answers what was written.
    std::string text() {
        restore();
        std::string out;
        if (!file_) return out;
        std::rewind(file_);
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) out.append(buffer, n);
        std::fclose(file_);
        file_ = nullptr;
        return out;
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }

    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

std::size_t Lines(const std::string& text) {
    std::size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// Every audio driver SDL would pick by itself, and ALSA alone (which, without a sound
// card, prints its errors when a device is opened), with the debug log off and on.
TEST(SdlAudioTest, WithoutASoundDeviceTheGameIsSilentAndSaysSoOnlyInTheDebugLog) {
    ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
    for (const char* driver : {static_cast<const char*>(nullptr), "alsa"}) {
        for (const char* log : {"0", "1"}) {
            ScopedEnv audio{"SDL_AUDIODRIVER", driver};
            SetDebugLog(log[0] == '1');
            const std::string what = std::string("driver ") + (driver ? driver : "of SDL's choice") + ", debug log " + log;
            StderrCapture capture;
            std::string error;
            std::unique_ptr<SdlBackend> backend = SdlBackend::Create(SdlOptions{}, error);
            if (backend) {
                backend->beep();
                backend->audio().play(0, {}); // refused, quietly
            }
            const bool silent = backend && !backend->audio().available();
            backend.reset();
            const std::string printed = capture.text();
            SetDebugLog(false);
            if (!error.empty()) GTEST_SKIP() << "SDL cannot start here: " << error;
            EXPECT_EQ(printed.find("ALSA"), std::string::npos) << what << ":\n" << printed;
            if (!silent || log[0] == '0') {
                EXPECT_EQ(printed, "") << what;
            } else {
                EXPECT_EQ(Lines(printed), 1u) << what << ":\n" << printed;
                EXPECT_EQ(printed.rfind("kalvenor: sound is off: ", 0), 0u) << what << ":\n" << printed;
            }
        }
    }
}

// An open device plays silence all the time (the sound system's thread wakes for every
// buffer): it rests after a while with nothing playing and opens again for the next sound.
TEST(SdlAudioTest, TheDeviceRestsAfterAWhileOfSilenceAndOpensAgainForTheNextSound) {
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    sdl::SdlAudio audio;
    if (!audio.available()) GTEST_SKIP() << "no sound driver to play on here";
    ASSERT_TRUE(audio.isOpen());
    audio.beep(); // 120 ms
    constexpr std::uint64_t kStart = 1000;
    audio.restWhenSilent(kStart); // a sound started since the last look: silence counts from here
    // The tone ends as the device plays it.
    for (int i = 0; audio.busy() && i < 3000; ++i) SDL_Delay(10);
    ASSERT_FALSE(audio.busy());
    audio.restWhenSilent(kStart + sdl::SdlAudio::kRestAfterMs - 1);
    EXPECT_TRUE(audio.isOpen());
    audio.restWhenSilent(kStart + sdl::SdlAudio::kRestAfterMs);
    EXPECT_FALSE(audio.isOpen());
    EXPECT_TRUE(audio.available()) << "resting, the device is still there";

    audio.setVolume(50); // kept for the device's next opening
    audio.beep();
    EXPECT_TRUE(audio.isOpen());
    EXPECT_TRUE(audio.busy());
    audio.restWhenSilent(kStart + 10 * sdl::SdlAudio::kRestAfterMs);
    EXPECT_TRUE(audio.isOpen()) << "a sound playing keeps it open";
}

} // namespace
} // namespace plat
