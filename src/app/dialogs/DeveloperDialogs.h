#pragma once
// The developer dialogs behind the developer commands: warp to a screen, pick a nation,
// switch identity, run off turns, bequeath goods and labour, peek at a bitmap (the request
// and the bitmap shown), and peek at an offscreen world. Each is built in code from its
// template's controls (see DialogWindow.h for how a dialog runs); the entry points in
// Dialogs.h run them.

#include <cstdint>
#include <string>
#include <vector>

#include "app/dialogs/DialogWindow.h"
#include "port/pixel/Geometry.h"

class CDib;

// Template 194 (our own layout): the screen list and the country slider (0..6).
class CWarpDialog : public TDialogWindow {
public:
    static constexpr std::int16_t kTemplate = 194;
    static constexpr std::int32_t kCountrySlider = 1020;
    static constexpr std::int32_t kScreenList = 1034;
    CWarpDialog();
};

// Template 210 (our own layout): the list of nations.
class CPickNationDialog : public TDialogWindow {
public:
    static constexpr std::int16_t kTemplate = 210;
    static constexpr std::int32_t kNationList = 1054;
    CPickNationDialog();
};

// Template 219 "Switch GP's": a slider over the great powers 0..6.
class CSwitchIdentityDialog : public TDialogWindow {
public:
    static constexpr std::int16_t kTemplate = 219;
    static constexpr std::int32_t kPowerSlider = 1016;
    CSwitchIdentityDialog();
};

// Template 220 "Run Off Turns": the number of turns, which must lie in 0..999 for OK to
// end the dialog.
class CRunOffTurnsDialog : public TDialogWindow {
public:
    static constexpr std::int16_t kTemplate = 220;
    static constexpr std::int32_t kTurnsField = 1057;
    static constexpr std::int32_t kTurnsUpDown = 1017;
    static constexpr std::int32_t kMaxTurns = 999;

    CRunOffTurnsDialog();
    void SetTurns(std::int32_t turns);
    // The number in the field (checked by OK); 0 when it holds none.
    std::int32_t GetTurns();

protected:
    // The field takes the keyboard with its text selected.
    void OnOpened() override;
};

// Template 222 "Pennies From Heaven": labour and goods amounts and the great power
// (0..6) that receives them.
class CBequeathDialog : public TDialogWindow {
public:
    static constexpr std::int16_t kTemplate = 222;
    static constexpr std::int32_t kPowerSlider = 1016;
    static constexpr std::int32_t kLabourField = 1058;
    static constexpr std::int32_t kLabourUpDown = 1018;
    static constexpr std::int32_t kGoodsField = 1057;
    static constexpr std::int32_t kGoodsUpDown = 1017;

    CBequeathDialog();

protected:
    void OnOpened() override;
};

// Template 223 "Pick-a-Peek": a picture number (or the identity of a loaded bitmap) and
// the ways to show it.
class CPeekDibDialog : public TDialogWindow {
public:
    static constexpr std::int16_t kTemplate = 223;
    static constexpr std::int32_t kNumberField = 1057;
    static constexpr std::int32_t kDetectEdges = 1013;
    static constexpr std::int32_t kOutline = 1058;
    static constexpr std::int32_t kFill = 1059;
    static constexpr std::int32_t kTransparent = 1060;
    static constexpr std::int32_t kShowMask = 1063;

    CPeekDibDialog();

protected:
    void OnOpened() override;
};

// How CDibPeekDialog shows its bitmap.
struct DibPeekOptions {
    bool outline = false;     // the outline polygon in red
    bool fill = false;        // the polygon filled in red
    bool transparent = false; // the pixels of the transparent key left out
};

// Template 221: a bitmap at its own size at the window's top-left, in a window 30 pixels
// wider and 50 higher than the bitmap (decoration included), with the caption given.
// Return ends it as OK, Escape or the close box as Cancel.
class CDibPeekDialog : public TDialogWindow {
public:
    static constexpr std::int16_t kTemplate = 221;

    // The bitmap is borrowed for the dialog's life.
    CDibPeekDialog(CDib* dib, const std::string& caption, const DibPeekOptions& options);
    const std::vector<pixel::Point>& GetOutline() const { return fOutline; }

    // The face, then the bitmap, the outline and the fill.
    void Draw(const Rect& area) override;

private:
    CDib* fDib;
    DibPeekOptions fOptions;
    std::vector<pixel::Point> fOutline;
};

// Template 250 "Peek At GWorld": a list to choose from.
class CPeekGWorldDialog : public TDialogWindow {
public:
    static constexpr std::int16_t kTemplate = 250;
    static constexpr std::int32_t kWorldList = 1065;
    CPeekGWorldDialog();
};
