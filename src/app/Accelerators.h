#pragma once
// The accelerator keys of the main window and the command numbers they send. A key press
// whose key and held modifiers (Ctrl, Shift, Alt, exactly) match an entry becomes that
// entry's command; when two entries share a key the first wins.

#include <cstdint>
#include <optional>

#include "framework/Application.h"
#include "port/plat/Input.h"

// Commands of the program (window command ids), beside the framework's standard ones
// (kIdFileNew, kIdFileOpen, kIdFileSave, kIdFileSaveAs, kIdAppAbout).
enum ProgramCommand : std::uintptr_t {
    kCommandPhaseStep = 100,
    kCommandNextPhase = 32771,
    kCommandSetPalette = 32777,
    kCommandWarp = 32780,
    kCommandDealBook = 32781,
    kCommandWaitFlash = 32785,
    kCommandRefresh = 32786,
    kCommandPickNation = 32787,
    kCommandTestFeature = 32788,
    kCommandSwitchIdentity = 32789,
    kCommandRunOffTurns = 32790,
    kCommandBequeath = 32791,
    kCommandPeekDib = 32792,
    kCommandHuman = 32793,
    kCommandDeveloperWindow = 32797,
    kCommandEditCopy = 57634,
    kCommandEditCut = 57635,
    kCommandEditPaste = 57637,
    kCommandEditUndo = 57643,
    kCommandContextHelp = 57669,
    kCommandHelp = 57670,
    kCommandNextPane = 57680,
};

struct Accelerator {
    plat::VirtualKey key;
    std::uint16_t mods; // plat::KeyMod bits
    std::uintptr_t command;
};

// The command of a key press; none for any other event or a key without an entry.
std::optional<std::uintptr_t> TranslateAccelerator(const plat::InputEvent& event);
