#pragma once
// The SDL backend's display, cursors, effect channels and message boxes. Internal to the
// backend (SdlPlatform.h is its public face); only src/port/plat/sdl and the backend's
// test support (tests/support/sdl) include this.

#include "port/plat/Audio.h"
#include "port/plat/Cursor.h"
#include "port/plat/Display.h"
#include "port/plat/MessageBox.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace plat::sdl {

// The canvas in an SDL window: a streaming texture of 640 x 480 shown at a whole scale
// over the background tile, drawn by the window's renderer (not owned).
class SdlDisplay : public Display {
public:
    SdlDisplay(SDL_Window* window, SDL_Renderer* renderer);
    ~SdlDisplay() override;

    // Makes the textures. False (with the reason) when the renderer refuses.
    bool init(std::string& error);

    // The renderer's output size, which window events and the layout are measured in.
    pixel::Point windowSize() const override;
    // Window coordinates (as mouse events give them) to output pixels; they differ where
    // the window system scales windows.
    pixel::Point windowToOutput(pixel::Point window) const;
    // Shows the last frame again (the window was uncovered or resized).
    void redraw();
    // Draws the background and the canvas texture into the renderer, without showing them.
    void render();
    SDL_Renderer* renderer() const { return renderer_; }

protected:
    void doPresent() override;
    void doSetTitle(const std::string& title) override;
    bool doSetFullScreen(bool on) override;
    void backgroundChanged() override;

private:
    // Converts the canvas through the palette into the texture.
    void upload();
    // Puts the window back where and as large as it was before full screen.
    void restoreWindowed();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* canvasTexture_ = nullptr;
    SDL_Texture* tileTexture_ = nullptr;
    SDL_Rect windowed_{}; // the window before full screen
};

// Colour cursors as SDL cursors; a cursor SDL cannot make shows as the arrow.
class SdlCursors : public Cursors {
public:
    SdlCursors(SDL_Window* window, const SdlDisplay& display);
    ~SdlCursors() override;

    pixel::Point position() const override;

protected:
    void made(CursorId id, const CursorImage& image) override;
    void released(CursorId id) override;
    void apply(CursorId id) override;
    void applyVisible(bool visible) override;

private:
    SDL_Window* window_;
    const SdlDisplay& display_;
    SDL_Cursor* arrow_;
    SDL_Cursor* wait_;
    std::map<CursorId, SDL_Cursor*> cursors_;
};

// Two effect channels (and a third for the alert sound) on SDL_mixer. The device plays
// 22050 samples a second, 16 bits, mono; sounds in other PCM formats are converted.
class SdlAudio : public Audio {
public:
    SdlAudio() = default;
    ~SdlAudio() override;

    // Opens the sound device; false (the channels stay silent) when there is none. A
    // machine without one gets no message, but one line in the debug log (DebugLog.h).
    // Tried once.
    bool open();
    // The device is opened when sound is first asked for, not with the window: start-up
    // does not wait for the sound system before its first picture.
    bool available() const override;
    // A short tone on the alert channel.
    void beep();

    // Resting: an open device plays all the time, silence included (the sound system's
    // thread wakes for every buffer), so after kRestAfterMs with nothing playing it is
    // closed, and opened again for the next sound or music. Called with the clock's time
    // whenever the program is about to wait.
    static constexpr std::uint64_t kRestAfterMs = 3000;
    void restWhenSilent(std::uint64_t nowMs);
    // Opens the device again after a rest; false when it cannot be (or there is none).
    bool wake();
    // Whether the device is open now (not resting), and whether anything plays on it.
    bool isOpen() const { return open_; }
    bool busy() const;

protected:
    bool startChannel(int channel, const Wave& sound) override;
    void stopChannel(int channel) override;
    void applyAttenuation(std::int32_t hundredthsOfDb) override;

private:
    static constexpr int kBeepChannel = kChannels;
    struct Slot {
        Mix_Chunk* chunk = nullptr;
        std::vector<std::uint8_t> samples; // the chunk plays from here
    };

    bool load(int slot, const WaveFormat& format, const std::uint8_t* data, std::size_t size);
    void release(int slot);

    bool open_ = false;
    bool usable_ = false; // opened once: the device is there
    bool tried_ = false;
    std::uint64_t silentSinceMs_ = 0;
    bool startedSinceLook_ = false; // a sound started since restWhenSilent last looked
    int mixVolume_ = MIX_MAX_VOLUME;
    std::array<Slot, kChannels + 1> slots_;
};

// Music on SDL_mixer: one music file at a time, played once. It needs the effect
// channels' device; without one nothing plays.
class SdlMusic : public Music {
public:
    explicit SdlMusic(SdlAudio& audio) : audio_(audio) {}
    ~SdlMusic() override;

    bool play(const std::string& path) override;
    bool isPlaying() const override;
    void stop() override;
    void setVolume(int volume) override;

private:
    SdlAudio& audio_;
    Mix_Music* music_ = nullptr;
};

// Message boxes shown by SDL, centred on the game window (or on the screen before it
// exists). When SDL cannot show one, the box goes to stderr and answers its default.
class SdlMessageBoxes : public MessageBoxService {
public:
    void setParent(SDL_Window* parent) { parent_ = parent; }
    MbAnswer show(const MessageBoxRequest& request) override;

private:
    // The parent SDL is given: the game window where SDL centres the box on it, else none
    // (the box is centred on the screen).
    SDL_Window* placingParent() const;

    SDL_Window* parent_ = nullptr;
};

} // namespace plat::sdl
