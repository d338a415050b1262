/*
 * Runs the dialogs from plain functions that build one in a DialogHandle, set its controls from
 * the caller's variables and call Run. The handle stays in scope after Run, so the controls can
 * still be read once OK is known, and the results are then copied back. The language dialog is the
 * exception: it hands back the selected name on Cancel too. The dialogs that offer a list of
 * entries share RunListDialog, which treats OK without a selected row as a refusal.
 */
#include "app/dialogs/Dialogs.h"

#include "app/SplitModalDialog.h"
#include "app/dialogs/DeveloperDialogs.h"
#include "app/dialogs/FileDialog.h"
#include "app/dialogs/SetupDialogs.h"
#include "framework/ListBox.h"
#include "framework/NumberText.h"
#include "framework/Slider.h"
#include "framework/TextCheckBox.h"
#include "gfx/Dib.h"

namespace {

// Fills the list, runs the dialog and reads the selection: true on OK with an entry
// selected.
template <class D>
bool RunListDialog(DialogHandle<D>& dialog, TListBox* list, const DialogListEntries& entries, std::int32_t& selected) {
    // The rows go in before SetCurSel, because `selected` is an index into them. The entry's
    // number travels along as the row's value, but the caller gets the index back, not that
    // number.
    for (const auto& [text, value] : entries) list->AddString(text, value);
    list->SetCurSel(selected);
    // The selection is read only after OK, so for any other ending the list pointer, which points
    // into the dialog, is not used again and `selected` keeps its value.
    if (dialog.Run() != kDialogOk || list->GetCurSel() < 0) return false;
    selected = list->GetCurSel();
    return true;
}

} // namespace

void ShowAboutDialog() {
    DialogHandle<CAboutDialog> dialog;
    dialog.Run();
}

bool ShowLanguageSetupDialog(const std::vector<std::string>& names, std::string& chosen, std::int32_t& autoRes) {
    DialogHandle<CLanguageSetupDialog> dialog;
    for (const std::string& name : names) dialog->AddLanguage(name);
    dialog->SelectLanguage(chosen);
    dialog->SetAutoRes(autoRes);
    autoRes = dialog->GetAutoRes(); // what is shown is what stays when the dialog is not confirmed
    const std::int32_t result = dialog.Run();
    // The dialog may be gone when Run returns, for instance when the program quits. Nothing can be
    // read from it then: `chosen` stays as passed in and `autoRes` keeps the value read before
    // Run.
    if (!dialog.Alive()) return false;
    // This comes before the test of the result so that Cancel also hands back the selected
    // language.
    chosen = dialog->GetChosenLanguage();
    if (result != kDialogOk) return false;
    autoRes = dialog->GetAutoRes();
    return true;
}

bool ShowGameSetupDialog(GameSetup& setup) {
    DialogHandle<CGameSetupDialog> dialog;
    // The dialog gets the address of the caller's record, not a copy, so the record must outlive
    // this call. ApplyToRecord is reached only after OK.
    dialog->SetPlayerRecord(&setup);
    if (dialog.Run() != kDialogOk) return false;
    dialog->ApplyToRecord();
    return true;
}

std::int32_t ShowGameMenuDialog(const GameMenuActions& actions) {
    DialogHandle<CGameMenuDialog> dialog;
    const std::int32_t result = dialog.Run();
    // Points at one of the caller's actions instead of copying it. The default case returns, so
    // the pointer is never null after the switch.
    const std::function<void()>* action = nullptr;
    switch (result) {
    case CGameMenuDialog::kLoad: action = &actions.open; break;
    case CGameMenuDialog::kSave: action = &actions.saveAs; break;
    case CGameMenuDialog::kQuitGame: action = &actions.quit; break;
    // Whatever else ended the dialog is reported as "Keep Playing", so callers need not handle
    // other results.
    default: return CGameMenuDialog::kKeepPlaying;
    }
    // Calling an empty std::function throws, hence the test. The button's id is returned whether
    // or not there was an action to run.
    if (*action) (*action)();
    return result;
}

bool ShowWarpDialog(const DialogListEntries& entries, std::int32_t& selected, std::int16_t& country) {
    DialogHandle<CWarpDialog> dialog;
    TSlider* slider = dialog->Control<TSlider>(CWarpDialog::kCountrySlider);
    slider->SetPosition(country, false);
    // `country` is written after this test, so OK without a screen selected leaves both outputs
    // alone.
    if (!RunListDialog(dialog, dialog->Control<TListBox>(CWarpDialog::kScreenList), entries, selected)) return false;
    country = static_cast<std::int16_t>(slider->GetPosition());
    return true;
}

bool ShowPickNationDialog(const DialogListEntries& entries, std::int32_t& selected) {
    DialogHandle<CPickNationDialog> dialog;
    return RunListDialog(dialog, dialog->Control<TListBox>(CPickNationDialog::kNationList), entries, selected);
}

bool ShowSwitchIdentityDialog(std::int16_t& power) {
    DialogHandle<CSwitchIdentityDialog> dialog;
    TSlider* slider = dialog->Control<TSlider>(CSwitchIdentityDialog::kPowerSlider);
    slider->SetPosition(power, false);
    if (dialog.Run() != kDialogOk) return false;
    power = static_cast<std::int16_t>(slider->GetPosition());
    return true;
}

bool ShowRunOffTurnsDialog(std::int32_t& turns) {
    DialogHandle<CRunOffTurnsDialog> dialog;
    dialog->SetTurns(turns);
    if (dialog.Run() != kDialogOk) return false;
    turns = dialog->GetTurns();
    return true;
}

bool ShowBequeathDialog(std::int16_t localPower, BequeathRequest& request) {
    DialogHandle<CBequeathDialog> dialog;
    TSlider* slider = dialog->Control<TSlider>(CBequeathDialog::kPowerSlider);
    slider->SetPosition(localPower, false);
    if (dialog.Run() != kDialogOk) return false;
    std::int32_t labour = 0;
    std::int32_t goods = 0;
    dialog->Control<TNumberText>(CBequeathDialog::kLabourField)->GetWholeNumber(labour);
    dialog->Control<TNumberText>(CBequeathDialog::kGoodsField)->GetWholeNumber(goods);
    // The request is first touched here, after both amounts have been read into locals.
    request.power = static_cast<std::int16_t>(slider->GetPosition());
    request.labour = labour;
    request.goods = goods;
    return true;
}

bool ShowPeekDibDialog(PeekDibRequest& request) {
    DialogHandle<CPeekDibDialog> dialog;
    if (dialog.Run() != kDialogOk) return false;
    std::int32_t number = 0;
    dialog->Control<TNumberText>(CPeekDibDialog::kNumberField)->GetWholeNumber(number);
    // Looks the box up by its id in the dialog, so it may be used only while `dialog` exists; here
    // that is until the function returns.
    auto checked = [&](std::int32_t id) { return dialog->Control<TTextCheckBox>(id)->IsChecked(); };
    request.number = number;
    request.detectEdges = checked(CPeekDibDialog::kDetectEdges);
    request.outline = checked(CPeekDibDialog::kOutline);
    request.fill = checked(CPeekDibDialog::kFill);
    request.transparent = checked(CPeekDibDialog::kTransparent);
    request.showMask = checked(CPeekDibDialog::kShowMask);
    return true;
}

void ShowDibPeekDialog(CDib* dib, const std::string& caption, bool outline, bool fill, bool transparent) {
    // Tested before the dialog is built, so a null or empty bitmap opens no window.
    if (!dib || dib->IsEmpty()) return;
    // DibPeekOptions is filled by position: the order outline, fill, transparent must match the
    // struct's.
    DialogHandle<CDibPeekDialog> dialog(dib, caption, DibPeekOptions{outline, fill, transparent});
    dialog.Run();
}

void ShowDibDialog(CDib* dib, const std::string& caption) { ShowDibPeekDialog(dib, caption, false, false, false); }

bool ChooseSavedGameFile(bool forSaving, std::string& path) { return RunFileDialog(forSaving, path); }

bool ShowPeekGWorldDialog(const DialogListEntries& entries, std::int32_t& selected) {
    DialogHandle<CPeekGWorldDialog> dialog;
    return RunListDialog(dialog, dialog->Control<TListBox>(CPeekGWorldDialog::kWorldList), entries, selected);
}
