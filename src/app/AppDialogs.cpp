// The program's dialogs as start-up and the commands call them, over the dialogs' entry
// points (app/dialogs/Dialogs.h).
#include "app/AppDialogs.h"

#include <algorithm>

#include "app/dialogs/Dialogs.h"

namespace {

int Result(bool ok) { return ok ? kDialogOk : kDialogCancel; }

} // namespace

int RunLanguageDialog(LanguageDialogState& state) {
    const int count = static_cast<int>(state.languages.size());
    std::string chosen =
        state.selected >= 0 && state.selected < count ? state.languages[static_cast<std::size_t>(state.selected)] : "";
    bool autoRes = state.autoRes != 0;
    const bool ok = ShowLanguageSetupDialog(state.languages, chosen, autoRes);
    const auto found = std::find(state.languages.begin(), state.languages.end(), chosen);
    state.selected = found == state.languages.end() ? (count > 0 ? 0 : -1)
                                                    : static_cast<int>(found - state.languages.begin());
    state.autoRes = autoRes ? 1 : 0;
    return Result(ok);
}

int RunAboutDialog() {
    ShowAboutDialog();
    return kDialogOk;
}

int RunSwitchIdentityDialog(std::int16_t& power) { return Result(ShowSwitchIdentityDialog(power)); }

int RunRunOffTurnsDialog(std::int32_t& turns) { return Result(ShowRunOffTurnsDialog(turns)); }

int RunWarpDialog(ListDialogState& state) {
    std::int32_t selected = state.selected;
    const bool ok = ShowWarpDialog(state.entries, selected, state.country);
    if (ok) state.selected = selected;
    return Result(ok);
}

int RunPickNationDialog(ListDialogState& state) {
    std::int32_t selected = state.selected;
    const bool ok = ShowPickNationDialog(state.entries, selected);
    if (ok) state.selected = selected;
    return Result(ok);
}

// There is no file dialog: games are opened and saved from the game's own load and save
// screen.
bool ChooseSavedGameFile(bool, std::string&) { return false; }
