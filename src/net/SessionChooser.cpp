/*
 * Shows a list of names in a modal window and turns the player's answer into an index into that
 * list. ChooseSession builds the window on the heap, poses it, reads the selected line, then
 * closes and frees it. The constructor lays out the list and two buttons, giving OK the same id
 * that ChooseSession looks for in the result.
 */
#include "net/SessionChooser.h"

#include "framework/ListBox.h"
#include "framework/PushButton.h"
#include "framework/WidgetPainter.h"
#include "port/plat/Canvas.h"
#include "net/NetMgr.h"

namespace {

// A framed window with a caption and a close box.
constexpr std::int16_t kCaptionedWindowKind = 5;

template <class V> V* Place(TWindow* window, V* view, std::int32_t id, Point location, Point size) {
    view->IView(0, window, location, size, 0, 0, 1);
    view->SetId(id);
    return view;
}

} // namespace

TSessionChooserWindow::TSessionChooserWindow(const std::vector<std::string>& names) {
    const Point at{(plat::kCanvasWidth - kChooserSize.h) / 2, (plat::kCanvasHeight - kChooserSize.v) / 2};
    IView(0, nullptr, at, kChooserSize, 0, 0, 1);
    SetTemplateWindow(kCaptionedWindowKind, 0, 1);
    SetDefaultAndCancel(kDialogOk, kDialogCancel);
    fList = Place(this, new TListBox(false), kChooserListId, kChooserListAt, kChooserListSize);
    for (std::size_t i = 0; i < names.size(); ++i) {
        fList->AddString(names[i], static_cast<std::int32_t>(i));
    }
    Place(this, new TPushButton("OK"), kDialogOk, kChooserOkAt, kChooserButtonSize);
    Place(this, new TPushButton("Cancel"), kDialogCancel, kChooserCancelAt, kChooserButtonSize);
}

void TSessionChooserWindow::Open() {
    TWindow::Open();
    SetTitle(kNetChooserCaption);
}

void TSessionChooserWindow::Draw(const Rect&) {
    TWidgetPainter painter(this);
    painter.Fill(Rect{0, 0, fSize.h, fSize.v}, GetWidgetColours().face);
}

std::int32_t ChooseSession(const std::vector<std::string>& names) {
    if (names.empty()) {
        return -1;
    }
    auto* window = new TSessionChooserWindow(names);
    window->SetModal(1);
    const PoseResult result = window->PoseModally();
    // If the run has already freed the window, neither it nor its list may be touched, so this
    // counts as no choice.
    if (result.windowFreed) {
        return -1;
    }
    // The selection is read before Close and Free, because the list is reached through the window.
    const std::int32_t line = window->List()->GetCurSel();
    window->Close();
    window->Free();
    return result.dismisser == kDialogOk && line >= 0 ? line : -1;
}
