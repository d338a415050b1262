#pragma once
// The canvas points of a dialog's parts, for tests that click them. A dialog's layout is
// fixed, so the points can be taken from a probe dialog of the same class before the code
// under test makes its own.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "app/SplitModalDialog.h"
#include "app/dialogs/DialogWindow.h"
#include "framework/ListBox.h"
#include "framework/McWindow.h"

// The canvas point of a point of the view (its local coordinates), the dialog centred.
inline Point CanvasPoint(TDialogWindow* dialog, TView* view, Point local) {
    dialog->CenterOnCanvas();
    Point global;
    view->PointToGlobal(local.h, local.v, global);
    const Point at = dialog->GetLocation();
    return Point{at.h + global.h, at.v + global.v};
}

// The canvas point at the middle of the dialog's control.
inline Point ControlPoint(TDialogWindow* dialog, std::int32_t id) {
    TView* view = dialog->FindSubView(id);
    EXPECT_NE(view, nullptr) << "no control " << id;
    if (!view) return Point{};
    const Point size = view->GetSize();
    return CanvasPoint(dialog, view, Point{size.h / 2, size.v / 2});
}

// The canvas point inside the list's row of that entry (in view or not).
inline Point RowPoint(TDialogWindow* dialog, TListBox* list, std::int32_t index) {
    const Rect row = list->RowRect(index);
    return CanvasPoint(dialog, list, Point{row.left + 5, (row.top + row.bottom) / 2});
}

// The same for the dialog a class makes, taken from a probe that goes again.
template <class D> Point RowPointOf(std::int32_t listId, std::int32_t index) {
    DialogHandle<D> probe;
    return RowPoint(probe.Get(), probe->template Control<TListBox>(listId), index);
}
template <class D, class... Args> Point ControlPointOf(std::int32_t id, Args&&... args) {
    DialogHandle<D> probe(std::forward<Args>(args)...);
    return ControlPoint(probe.Get(), id);
}

// The middle of the close box of the dialog a class makes.
template <class D, class... Args> Point CloseBoxPointOf(Args&&... args) {
    DialogHandle<D> probe(std::forward<Args>(args)...);
    probe->CenterOnCanvas();
    const WindowDecoration decoration = DecorationForKind(kDialogWindowKind, true);
    const Rect box = CloseBoxRect(decoration, InsetsOf(decoration), probe->GetSize().h);
    const Point at = probe->GetLocation();
    return Point{at.h + (box.left + box.right) / 2, at.v + (box.top + box.bottom) / 2};
}
