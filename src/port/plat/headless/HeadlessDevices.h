#pragma once
// The display, cursors and sound of headless runs: nothing is shown or heard, and what
// the program asked for is recorded for tests to inspect.

#include "port/plat/Audio.h"

#include <string>
#include "port/plat/Cursor.h"
#include "port/plat/Display.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// A window of a size the test chooses (640 x 480 to begin with). present() counts the frame;
// the frame is the copy of the canvas, and its colours, that the display keeps of what it
// showed last.
class HeadlessDisplay : public Display {
public:
    pixel::Point windowSize() const override { return windowSize_; }
    void setWindowSize(int width, int height) { windowSize_ = pixel::Point{width, height}; }

    int framesPresented() const { return frames_; }
    // The canvas as the last present() showed it (invalid before the first frame).
    const pixel::Surface& lastFrame() const { return frame_; }
    // The colour of a canvas point in the last frame, 0x00RRGGBB; 0 off the canvas or
    // before the first frame.
    std::uint32_t lastFrameColour(int x, int y) const;
    // How many times the full-screen switch was asked to change.
    int fullScreenSwitches() const { return switches_; }
    // The next full-screen switch fails (once).
    void refuseNextFullScreenSwitch() { refuseSwitch_ = true; }

protected:
    void doPresent() override;
    bool doSetFullScreen(bool on) override;

private:
    pixel::Point windowSize_{kWidth, kHeight};
    pixel::Surface frame_;
    int frames_ = 0;
    int switches_ = 0;
    bool refuseSwitch_ = false;
};

// Cursors with a mouse position the test sets; the calls that change what is shown are
// counted.
class HeadlessCursors : public Cursors {
public:
    pixel::Point position() const override { return position_; }
    void setPosition(pixel::Point canvasPoint) { position_ = canvasPoint; }
    // How many times a cursor was set (set() that succeeded).
    int setCount() const { return sets_; }

protected:
    void apply(CursorId) override { ++sets_; }

private:
    pixel::Point position_;
    int sets_ = 0;
};

// Effect channels that play nothing and record every sound started and stopped.
class HeadlessAudio : public Audio {
public:
    struct Played {
        int channel = 0;
        WaveFormat format;
        std::size_t bytes = 0; // what the channel got, after the five-second cut
    };

    bool available() const override { return available_; }
    // A machine without a sound device.
    void setAvailable(bool available) { available_ = available; }

    const std::vector<Played>& played() const { return played_; }
    // Stops asked of each channel (stopAll counts once on each).
    int stops(int channel) const { return channel >= 0 && channel < kChannels ? stops_[channel] : 0; }
    void clear() { played_.clear(); stops_ = {}; }

protected:
    bool startChannel(int channel, const Wave& sound) override;
    void stopChannel(int channel) override { ++stops_[channel]; }
    void applyAttenuation(std::int32_t) override {}

private:
    bool available_ = true;
    std::vector<Played> played_;
    std::array<int, kChannels> stops_{};
};

// A music player that plays nothing and records every piece started. A piece "plays"
// until the test calls finish() or something stops it; setHasMusic(false) makes a machine
// without music, on which play() fails.
class HeadlessMusic : public Music {
public:
    bool play(const std::string& path) override {
        if (!hasMusic_) return false;
        played_.push_back(path);
        playing_ = true;
        return true;
    }
    bool isPlaying() const override { return playing_; }
    void stop() override {
        playing_ = false;
        ++stops_;
    }

    void setHasMusic(bool hasMusic) { hasMusic_ = hasMusic; }
    // The piece playing comes to its end.
    void finish() { playing_ = false; }
    const std::vector<std::string>& played() const { return played_; }
    int stops() const { return stops_; }
    void clear() {
        played_.clear();
        stops_ = 0;
    }

private:
    bool hasMusic_ = true;
    bool playing_ = false;
    int stops_ = 0;
    std::vector<std::string> played_;
};

} // namespace plat
