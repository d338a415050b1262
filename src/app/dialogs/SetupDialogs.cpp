/*
 * Builds four dialogs from labels, buttons, check boxes, sliders and a list, placed in the
 * template's own units, and moves values between those controls and the caller. Each constructor
 * adds the controls, and the other methods find them again by their numbers through Control, so a
 * number must be the same in both places. The game set-up holds a pointer to the caller's record
 * from SetPlayerRecord until ApplyToRecord writes the controls back into it. The language set-up
 * has its list filled before a language is selected or asked for.
 */
#include "app/dialogs/SetupDialogs.h"

#include <algorithm>

#include "engine/SimMgr.h"
#include "framework/ListBox.h"
#include "framework/Slider.h"
#include "framework/TextCheckBox.h"
#include "framework/WidgetPainter.h"
#include "gfx/QuickDraw.h"
#include "port/pixel/Font.h"

namespace {

// The program's emblem in the About box, drawn (the box needs no picture): a framed dark
// blue square with a white initial.
class TAboutEmblem : public TView {
public:
    // The area asked for is ignored and the whole emblem is drawn each time.
    void Draw(const Rect&) override {
        TWidgetPainter p(this);
        if (!p.Ready()) return;
        const WidgetColours c = GetWidgetColours();
        const Rect all{0, 0, fSize.h, fSize.v};
        p.Fill(all, c.highlight);
        p.Frame(all, c.dark);
        p.Frame(Rect{2, 2, fSize.h - 2, fSize.v - 2}, c.light);
        TextStyle style = WidgetTextStyle();
        style.face = kFaceBold;
        style.size = 18;
        const pixel::Font& font = GetStyleFont(&style);
        const Point o = p.Origin();
        // Fill and Frame above take the view's own coordinates, but the context's text box has the
        // painter's origin added by hand. The top is moved down by half the spare height: a view
        // 34 high with a font 20 high starts the letter 7 down. A font taller than the view starts
        // at the top, not above it.
        const Rect box{o.h, o.v + std::max(0, (fSize.v - font.height()) / 2), o.h + fSize.h, o.v + fSize.v};
        p.Context()->DrawTextBox(font, "K", box, pixel::kTextCenter | pixel::kTextSingleLine, c.light);
    }
};

} // namespace

// --- CAboutDialog ------------------------------------------------------------------------

CAboutDialog::CAboutDialog() : TDialogWindow(kTemplate, "About Kalvenor", 243, 135) {
    // The emblem is a view of its own kind, so no Add method places it: its template rectangle is
    // turned into pixels here and given to IView as a position and a size.
    const Rect emblem = DialogRectToPixels(DialogRect{11, 17, 21, 20});
    auto* view = new TAboutEmblem();
    view->IView(0, this, Point{emblem.left, emblem.top}, Point{emblem.width(), emblem.height()}, 0, 0, 1);
    view->SetEnabled(false);
    AddLabel("Kalvenor Version 1.0", DialogRect{40, 17, 195, 9});
    AddLabel("Grand strategy among the great powers of the nineteenth century.", DialogRect{40, 30, 195, 18});
    AddButton(kDialogOk, "OK", DialogRect{186, 114, 50, 14});
}

// --- CGameSetupDialog --------------------------------------------------------------------

CGameSetupDialog::CGameSetupDialog() : TDialogWindow(kTemplate, "Set Up Game", 196, 148) {
    AddGroupBox("Ministers", DialogRect{7, 38, 182, 103});
    AddCheckBox(kHumanCheck, "Be you a human?", DialogRect{7, 7, 120, 10});
    AddCheckBox(kRealCityCheck, "Real city?", DialogRect{7, 20, 120, 10});
    // Rows are 28 units apart. The label starts 6 below the top of its slider, which sets its 9
    // units about midway in the slider's 20: for "Interior" the slider covers 50 to 70 and the
    // label 56 to 65.
    const struct {
        const char* label;
        std::int32_t id;
        std::int32_t top;
    } rows[] = {{"Interior", kInteriorSlider, 50}, {"Foreign", kForeignSlider, 78}, {"Defense", kDefenseSlider, 106}};
    for (const auto& row : rows) {
        AddLabel(row.label, DialogRect{14, row.top + 6, 40, 9});
        AddSlider(row.id, DialogRect{56, row.top, 126, 20})->SetRange(0, 5, false);
    }
    AddButton(kDialogOk, "OK", DialogRect{139, 7, 50, 14});
    AddButton(kDialogCancel, "Cancel", DialogRect{139, 24, 50, 14});
}

// A null record is kept too, and it turns ApplyToRecord into a no-op. A record given here must
// outlive the dialog's use of it, since ApplyToRecord writes through the same pointer.
void CGameSetupDialog::SetPlayerRecord(GameSetup* record) {
    fRecord = record;
    if (!record) return;
    // A kind other than human shows as a cleared box, so ApplyToRecord turns it into the computer
    // kind even if the player touched nothing.
    Control<TTextCheckBox>(kHumanCheck)->SetChecked(record->fPlayerType[0] == kPlayerHuman);
    Control<TTextCheckBox>(kRealCityCheck)->SetChecked(false);
    Control<TSlider>(kInteriorSlider)->SetPosition(record->fInteriorPersonality[0], true);
    Control<TSlider>(kForeignSlider)->SetPosition(record->fForeignPersonality[0], true);
    Control<TSlider>(kDefenseSlider)->SetPosition(record->fDefensePersonality[0], true);
}

void CGameSetupDialog::ApplyToRecord() {
    if (!fRecord) return;
    const bool human = Control<TTextCheckBox>(kHumanCheck)->IsChecked();
    fRecord->fPlayerType[0] = static_cast<std::int16_t>(human ? kPlayerHuman : kPlayerComputer);
    fRecord->fInteriorPersonality[0] = static_cast<std::int16_t>(Control<TSlider>(kInteriorSlider)->GetPosition());
    fRecord->fForeignPersonality[0] = static_cast<std::int16_t>(Control<TSlider>(kForeignSlider)->GetPosition());
    fRecord->fDefensePersonality[0] = static_cast<std::int16_t>(Control<TSlider>(kDefenseSlider)->GetPosition());
}

// --- CLanguageSetupDialog ----------------------------------------------------------------

CLanguageSetupDialog::CLanguageSetupDialog() : TDialogWindow(kTemplate, "Kalvenor Setup", 140, 98) {
    AddLabel("Language", DialogRect{7, 6, 60, 9});
    AddListBox(kLanguageList, DialogRect{7, 16, 126, 46}, true);
    AddCheckBox(kAutoResCheck, "Switch to 640x480 resolution when starting game", DialogRect{7, 64, 126, 16});
    AddButton(kDialogOk, "OK", DialogRect{45, 82, 50, 14});
}

void CLanguageSetupDialog::AddLanguage(const std::string& name) {
    Control<TListBox>(kLanguageList)->AddString(name);
}

void CLanguageSetupDialog::SelectLanguage(const std::string& prefix) {
    TListBox* list = Control<TListBox>(kLanguageList);
    // A negative result, for no match, is raised to 0, the first entry.
    list->SetCurSel(std::max(0, list->FindPrefix(prefix)));
}

std::string CLanguageSetupDialog::GetChosenLanguage() {
    const TListBox* list = Control<TListBox>(kLanguageList);
    return list->GetText(std::max(0, list->GetCurSel()));
}

void CLanguageSetupDialog::SetAutoRes(std::int32_t value) {
    // A stored 7 or -1 becomes 0, while 2 passes through, so a caller of GetAutoRes must be ready
    // for three values and not just on and off.
    Control<TTextCheckBox>(kAutoResCheck)->SetValue(value >= 0 && value <= 2 ? value : 0, true);
}

std::int32_t CLanguageSetupDialog::GetAutoRes() { return Control<TTextCheckBox>(kAutoResCheck)->GetValue(); }

// --- CGameMenuDialog ---------------------------------------------------------------------

CGameMenuDialog::CGameMenuDialog() : TDialogWindow(kTemplate, "Kalvenor", 70, 91) {
    // Both roles go to the same button, so Return and Escape alike lead back to the game and
    // neither can quit it.
    SetDefaultAndCancel(kKeepPlaying, kKeepPlaying);
    AddButton(kKeepPlaying, "Keep Playing", DialogRect{10, 7, 50, 14});
    AddButton(kLoad, "Load...", DialogRect{10, 28, 50, 14});
    AddButton(kSave, "Save...", DialogRect{10, 49, 50, 14});
    AddButton(kQuitGame, "Quit Game", DialogRect{10, 70, 50, 14});
}
