#pragma once
// Input events as the backends deliver them to the loop, and the sink the upper layers
// install to receive them.

#include "port/plat/Keys.h"

#include <cstdint>
#include <string>

namespace plat {

enum class InputKind : std::uint8_t {
    MouseDown,
    MouseUp,
    MouseMove,
    KeyDown,      // repeats while the key is held
    KeyUp,
    Text,         // text typed, UTF-8, after keyboard layout and composition
    CloseRequest, // the user asked to close the host window
};

enum class MouseButton : std::uint8_t { Left = 0, Right = 1, Middle = 2 };

// Identifies the host window an event belongs to; the backend hands these out.
using HostId = std::uint32_t;

struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    HostId host = 0;
    std::int32_t x = 0;                     // mouse events: position in the host's client area
    std::int32_t y = 0;
    MouseButton button = MouseButton::Left; // MouseDown and MouseUp
    VirtualKey key = 0;                     // KeyDown and KeyUp
    std::uint16_t mods = kModNone;          // KeyMod bits held at the time
    std::string text;                       // Text

    static InputEvent Mouse(InputKind kind, std::int32_t x, std::int32_t y,
                            MouseButton button = MouseButton::Left, HostId host = 0) {
        InputEvent e;
        e.kind = kind;
        e.host = host;
        e.x = x;
        e.y = y;
        e.button = button;
        return e;
    }
    static InputEvent Key(InputKind kind, VirtualKey key, std::uint16_t mods = kModNone,
                          HostId host = 0) {
        InputEvent e;
        e.kind = kind;
        e.host = host;
        e.key = key;
        e.mods = mods;
        return e;
    }
    static InputEvent TextTyped(std::string utf8, HostId host = 0) {
        InputEvent e;
        e.kind = InputKind::Text;
        e.host = host;
        e.text = std::move(utf8);
        return e;
    }
    static InputEvent Close(HostId host = 0) {
        InputEvent e;
        e.kind = InputKind::CloseRequest;
        e.host = host;
        return e;
    }
};

// Receives every input event the loop takes from the backend, one at a time.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void onInput(const InputEvent& event) = 0;
};

} // namespace plat
