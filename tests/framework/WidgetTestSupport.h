#pragma once
// The fixture of the widget tests: a window at (100, 60) with an OK and a Cancel push
// button (ids kDialogOk and kDialogCancel, also its default and cancel ids), the canvas
// points of its widgets, and a pose that takes the input queued before it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "framework/ListBox.h"
#include "framework/PushButton.h"

class WidgetFixture : public ViewFixture {
protected:
    static constexpr Point kWindowAt{100, 60};

    WidgetFixture() {
        fWindow = MakeWindow(kWindowAt, {240, 200});
        fWindow->SetDefaultAndCancel(kDialogOk, kDialogCancel);
        Place(new TPushButton("OK"), kDialogOk, {10, 170}, {60, 20});
        Place(new TPushButton("Cancel"), kDialogCancel, {80, 170}, {60, 20});
    }

    // The widget placed in the window (at its front) with that id.
    template <class V> V* Place(V* view, std::int32_t id, Point location, Point size) {
        view->IView(0, fWindow, location, size, 0, 0, 1);
        view->SetId(id);
        return view;
    }
    // The canvas point of a point of the view (its local coordinates).
    Point CanvasPoint(TView* view, Point local) const {
        Point global;
        view->PointToGlobal(local.h, local.v, global);
        return Point{kWindowAt.h + global.h, kWindowAt.v + global.v};
    }
    // The canvas point inside the list's row of that entry (in view or not).
    Point RowPoint(TListBox* list, std::int32_t index) const {
        const Rect row = list->RowRect(index);
        return CanvasPoint(list, Point{row.left + 5, (row.top + row.bottom) / 2});
    }
    void ClickAt(Point p) { Click(p.h, p.v); }
    // Poses the window with the input queued so far; answers what dismissed it.
    std::int32_t Pose() { return fWindow->PoseModally().dismisser; }

    TWindow* fWindow;
};

// The texts of a list's entries in their order.
inline std::vector<std::string> Entries(const TListBox* list) {
    std::vector<std::string> texts;
    for (std::int32_t i = 0; i < list->GetCount(); ++i) texts.push_back(list->GetText(i));
    return texts;
}
