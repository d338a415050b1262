#pragma once
// The session chooser: the sessions a join has found, in a list window captioned "Kalvenor
// - Pick a Game to Join" with OK and Cancel. The player picks a line and confirms it; the
// window is posed modally through the framework's one modal runner, so a test answers it
// through the loop's queue as a player would.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Window.h"

class TListBox;

// The window's layout, so that a test can aim at its parts.
inline constexpr std::int32_t kChooserListId = 1077;
inline constexpr Point kChooserSize{260, 172};
inline constexpr Point kChooserListAt{8, 8};
inline constexpr Point kChooserListSize{244, 124};
inline constexpr Point kChooserOkAt{50, 142};
inline constexpr Point kChooserCancelAt{140, 142};
inline constexpr Point kChooserButtonSize{70, 22};

class TSessionChooserWindow : public TWindow {
public:
    // The window with one line per name (in the order given), none selected, centred on
    // the canvas.
    explicit TSessionChooserWindow(const std::vector<std::string>& names);

    void Open() override;
    void Draw(const Rect& area) override;
    TListBox* List() const { return fList; }

private:
    TListBox* fList = nullptr;
};

// Poses the chooser over the names; the index of the line chosen with OK, -1 when the
// player cancelled, confirmed with nothing selected, or there was nothing to choose from.
std::int32_t ChooseSession(const std::vector<std::string>& names);
