/*
 * Turns a key press into a command number through one fixed table, searched from the top. The
 * search needs both the key and the exact set of held modifiers to agree, and it stops at the
 * first hit, so the order of the rows is part of the behaviour.
 */
#include "app/Accelerators.h"

namespace {

using plat::kModAlt;
using plat::kModControl;
using plat::kModNone;
using plat::kModShift;

constexpr plat::VirtualKey kVkInsert = 0x2D;

// In table order: the first entry of a key is the one used.
constexpr Accelerator kAccelerators[] = {
    {'B', kModControl, kCommandBequeath},
    {'C', kModControl, kCommandEditCopy},
    {'C', kModControl, kCommandPickNation},
    {'D', kModControl, kCommandWaitFlash},
    {'N', kModControl, kIdFileNew},
    {'O', kModControl, kIdFileOpen},
    {'P', kModControl, kCommandNextPhase},
    {'R', kModControl, kCommandRefresh},
    {'S', kModControl, kIdFileSave},
    {'T', kModControl, kCommandRunOffTurns},
    {'V', kModControl, kCommandEditPaste},
    {plat::kVkBack, kModAlt, kCommandEditUndo},
    {plat::kVkDelete, kModShift, kCommandEditCut},
    {plat::VkFunction(1), kModNone, kCommandHelp},
    {plat::VkFunction(1), kModShift, kCommandContextHelp},
    {plat::VkFunction(6), kModNone, kCommandNextPane},
    {kVkInsert, kModControl, kCommandEditCopy},
    {kVkInsert, kModShift, kCommandEditPaste},
    {'W', kModControl, kCommandWarp},
    {'X', kModControl, kCommandEditCut},
    {'Z', kModControl, kCommandEditUndo},
};

} // namespace

std::optional<std::uintptr_t> TranslateAccelerator(const plat::InputEvent& event) {
    if (event.kind != plat::InputKind::KeyDown) return std::nullopt;
    // Modifier bits other than Shift, Ctrl and Alt are dropped before the comparison, which is
    // then exact: Ctrl+S gives kIdFileSave, while Ctrl+Shift+S equals no row and gives none.
    const std::uint16_t mods = event.mods & (kModShift | kModControl | kModAlt);
    for (const Accelerator& a : kAccelerators)
        if (a.key == event.key && a.mods == mods) return a.command;
    return std::nullopt;
}
