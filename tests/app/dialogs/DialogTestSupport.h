#pragma once
// The fixture of the dialog tests: a headless platform with hosts and a canvas, input
// queued before a dialog is posed (the pose then takes it in order), and the canvas points
// of a dialog's controls. A dialog's layout is fixed, so the points can be taken from a
// probe dialog of the same class before the entry point under test makes its own.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../../framework/ViewTestSupport.h"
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

    // The canvas point of a point of the view (its local coordinates), the dialog centred.
    static Point CanvasPoint(TDialogWindow* dialog, TView* view, Point local) {
        dialog->CenterOnCanvas();
        Point global;
        view->PointToGlobal(local.h, local.v, global);
        const Point at = dialog->GetLocation();
        return Point{at.h + global.h, at.v + global.v};
    }
    // The canvas point at the middle of the dialog's control.
    static Point ControlPoint(TDialogWindow* dialog, std::int32_t id) {
        TView* view = dialog->FindSubView(id);
        EXPECT_NE(view, nullptr) << "no control " << id;
        if (!view) return Point{};
        const Point size = view->GetSize();
        return CanvasPoint(dialog, view, Point{size.h / 2, size.v / 2});
    }
    // The canvas point inside the list's row of that entry (in view or not).
    static Point RowPoint(TDialogWindow* dialog, TListBox* list, std::int32_t index) {
        const Rect row = list->RowRect(index);
        return CanvasPoint(dialog, list, Point{row.left + 5, (row.top + row.bottom) / 2});
    }
    // The same for the dialog a class makes, taken from a probe that goes again.
    template <class D> static Point RowPointOf(std::int32_t listId, std::int32_t index) {
        DialogHandle<D> probe;
        return RowPoint(probe.Get(), probe->template Control<TListBox>(listId), index);
    }
    template <class D, class... Args> static Point ControlPointOf(std::int32_t id, Args&&... args) {
        DialogHandle<D> probe(std::forward<Args>(args)...);
        return ControlPoint(probe.Get(), id);
    }
    // The middle of the close box of the dialog a class makes.
    template <class D, class... Args> static Point CloseBoxPointOf(Args&&... args) {
        DialogHandle<D> probe(std::forward<Args>(args)...);
        probe->CenterOnCanvas();
        const WindowDecoration decoration = DecorationForKind(kDialogWindowKind, true);
        const Rect box = CloseBoxRect(decoration, InsetsOf(decoration), probe->GetSize().h);
        const Point at = probe->GetLocation();
        return Point{at.h + (box.left + box.right) / 2, at.v + (box.top + box.bottom) / 2};
    }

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
