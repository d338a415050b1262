#pragma once
// Events and commands. A TEvent names what happened (its event number, see EventKind),
// who sent it and who is to receive it. A TCommand is an event with an action (DoIt) that
// its context, a command handler, performs later: posted through the application, it runs
// from the event loop once, after everything already queued, and is then freed. The poster
// must not touch a command after posting it.

#include <cstdint>

#include "framework/Object.h"

class TEventHandler;
class TCommandHandler;

// The event numbers used across the program.
enum EventKind : std::int32_t {
    kEventPlainView = 0,       // a plain view's event number (it sends nothing)
    kEventControl = 1,         // a control's default event number
    kEventKeyDown = 3,         // key press (InputEventRecord)
    kEventCheckBox = 4,        // check-box click: the control toggles its value first
    kEventCluster = 5,         // a cluster's own event number
    kEventEditText = 6,        // edit-text click
    kEventPicture = 10,        // picture and picture-button click
    kEventRadio = 12,          // radio member chosen: it turns itself on first
    kEventStaticText = 13,     // static-text click
    kEventTemplateButton = 20, // the view templates' own buttons
    kEventCancelKey = 21,      // cancel key in a window without a cancel button
    kEventDefaultKey = 22,     // default key in a window without a default button
    kEventSelf25 = 25,         // sent by a handler to itself (SendEvent25)
    kEventSelf26 = 26,         // SendEvent26; a window reports and drops it
    kEventSelf27 = 27,         // SendEvent27
    kEventTurnOn = 31,         // a control sets its value to 1
    kEventTurnOff = 32,        // a control sets its value to 0
    kEventToggle = 33,         // a control inverts its value
    kEventDismiss = 34,        // a window's dialog behaviour ends the modal pose
    kEventToggleOff = 103,     // a toggle button turned off, sent to its superview
    kEventToggleOn = 104,      // a toggle button turned on, sent to its superview
    kEventHotspot = 107,       // a hotspot behaviour's event to its dialog
};

class TEvent : public TObject {
    KV_DECLARE_CLASS(TEvent)

public:
    TEvent() = default;

    std::int32_t fCommandNumber = 0;
    std::int32_t fEventNumber = 0;
    TEventHandler* fSource = nullptr;
    TEventHandler* fTarget = nullptr;
};

// The event the hosts build for a key press (and, in the game view, a mouse button).
class InputEventRecord : public TEvent {
    KV_DECLARE_CLASS(InputEventRecord)

public:
    InputEventRecord() = default;

    // A key press: command and event number 3, no source or target.
    void IKeyEvent(std::int16_t character, std::uint16_t virtualKey);

    std::int32_t fH = 0;
    std::int32_t fV = 0;
    std::int16_t fCharacter = 0;
    std::uint16_t fVirtualKey = 0;
    std::int32_t fReserved = 0;
    std::int32_t fMouseButton = 0; // 0 left, 1 right
};

class TCommand : public TEvent {
    KV_DECLARE_CLASS(TCommand)

public:
    TCommand() = default;

    // A null context becomes the application. Command and event number = number; the
    // target and the context are the context; no source. The last three are not used.
    void ICommand(std::int32_t number, TCommandHandler* context, std::int32_t ignored1 = 0,
                  std::int32_t ignored2 = 0, std::int32_t ignored3 = 0);

    // The context performs the command (PerformCommand: DoIt, then Free); nothing without
    // a context.
    virtual void Process();
    // The action; every command class overrides it.
    virtual void DoIt();

    TCommandHandler* GetContext() const { return fContext; }

    TCommandHandler* fContext = nullptr;
    // The group of the loop's posted items its posting joins (plat::EventLoop::postInGroup;
    // 0: none): CancelPostedGroup frees it unrun with the rest of the group.
    std::uint32_t fPostGroup = 0;
};
