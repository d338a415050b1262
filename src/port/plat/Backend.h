#pragma once
// What the platform needs from a machine. The SDL backend serves a real screen and
// keyboard; the headless backend (headless/HeadlessBackend.h) serves tests.

#include "port/plat/Audio.h"
#include "port/plat/Clock.h"
#include "port/plat/Cursor.h"
#include "port/plat/Display.h"
#include "port/plat/Input.h"
#include "port/plat/MessageBox.h"

#include <cstdint>
#include <optional>

namespace plat {

enum class WaitResult {
    Ready,   // an input event may be waiting (poll to see)
    Timeout, // the clock reached the deadline
    Starved, // nothing can ever arrive: no deadline and no source of input (headless)
};

class EventLoop;

class Backend {
public:
    virtual ~Backend() = default;

    virtual Clock& clock() = 0;

    // Takes the oldest input event that has arrived, without waiting. False when none.
    virtual bool pollInput(InputEvent& out) = 0;

    // Blocks until input may be waiting or clock().nowMs() reaches `deadlineMs` (none:
    // wait for input only). Returns at once when input is already waiting or the deadline
    // has passed. A backend with no real input (headless) moves its clock to the deadline
    // and answers Timeout, or answers Starved when there is no deadline.
    virtual WaitResult waitInput(std::optional<std::uint64_t> deadlineMs) = 0;

    // Whether the key (a Windows virtual-key code) is held now.
    virtual bool isKeyDown(VirtualKey key) const = 0;

    virtual MessageBoxService& messageBoxes() = 0;

    // The standard alert sound.
    virtual void beep() = 0;

    // The screen, the mouse cursor and the effect channels (Display.h, Cursor.h, Audio.h).
    virtual Display& display() = 0;
    virtual Cursors& cursors() = 0;
    virtual Audio& audio() = 0;
    // The music player (Audio.h); the base answers one that has no music.
    virtual Music& music() {
        static Music none;
        return none;
    }

    // Runs the program's outermost loop as this backend runs a program, and answers the
    // exit code: on screen until quit; headless for a fixed span of virtual time.
    virtual int run(EventLoop& loop) = 0;
};

} // namespace plat
