#pragma once
// The fixture of the dialog tests: a headless platform with hosts and a canvas, and input
// queued before a dialog is posed (the pose then takes it in order); DialogPoints.h gives
// the canvas points of a dialog's controls.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../../framework/ViewTestSupport.h"
#include "DialogPoints.h"
#include "app/dialogs/DebugMessages.h"
#include "app/SplitModalDialog.h"
#include "app/dialogs/DialogWindow.h"
#include "framework/ListBox.h"
#include "framework/McWindow.h"
#include "framework/NumberText.h"
#include "framework/PushButton.h"
#include "framework/Slider.h"
#include "framework/TextCheckBox.h"
#include "framework/UpDown.h"

class DialogFixture : public ViewFixture {
protected:
    DialogFixture() { CDebugMessagesDialog::Shutdown(); }
    ~DialogFixture() override { CDebugMessagesDialog::Shutdown(); }

    void ClickAt(Point p) { Click(p.h, p.v); }
    void Type(const std::string& utf8) { Push(plat::InputEvent::TextTyped(utf8)); }
    void Keys(std::initializer_list<plat::VirtualKey> keys) {
        for (plat::VirtualKey key : keys) Key(key);
    }

    const std::vector<plat::MessageBoxRequest>& Boxes() { return fHeadless.boxes().shown(); }
    std::uint8_t Canvas(Point p) const { return Pixel(p.h, p.v); }
};

// The texts of a list's entries in their order.
inline std::vector<std::string> Entries(const TListBox* list) {
    std::vector<std::string> texts;
    for (std::int32_t i = 0; i < list->GetCount(); ++i) texts.push_back(list->GetText(i));
    return texts;
}
