/*
 * Draws a push button from its value, its enabled state and the window's default id, and names
 * itself as the source of its own event.
 */
#include "framework/PushButton.h"

#include "framework/Behaviors.h"
#include "framework/WidgetPainter.h"
#include "framework/Window.h"

TPushButton::TPushButton(std::string text) : fText(std::move(text)) {
    fEventNumber = kEventDismiss;
    fTextStyle = WidgetTextStyle();
}

bool TPushButton::IsDefault() {
    TWindow* window = GetWindow();
    TDialogBehavior* behaviour = window ? window->GetDialogBehavior() : nullptr;
    return behaviour && behaviour->fDefaultId == fId;
}

void TPushButton::Draw(const Rect&) {
    TWidgetPainter p(this);
    if (!p.Ready()) return;
    const WidgetColours& c = p.Colours();
    const Rect all{0, 0, fSize.h, fSize.v};
    p.Fill(all, c.face);
    Rect edge = all;
    if (IsDefault()) {
        p.Frame(all, c.dark);
        // The default frame takes the outermost pixel, so the button's edge moves in by one: a
        // button of 80 by 20 gets 1, 1, 79, 19.
        edge = Rect{1, 1, fSize.h - 1, fSize.v - 1};
    }
    const bool pressed = fValue != 0;
    if (pressed) {
        p.Frame(edge, c.shadow);
    } else {
        p.Raised(edge);
    }
    // Moving the text one pixel right and down makes the face look pushed in.
    p.CentredText(fText, pressed ? edge.offset(1, 1) : edge, IsEnabled() ? c.dark : c.shadow);
}

void TPushButton::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber == fEventNumber) source = this;
    TControl::DoEvent(eventNumber, source, data);
}
