/*
 * Draws the marked controls and the button of the developer's windows through a widget painter and
 * the common widget colours. The radio and the check box share one routine, which takes its on
 * state from fValue and its label from the control's own tag. Drawing stops at once when the
 * painter is not ready.
 */
#include "screens/developer/DeveloperWidgets.h"

#include <cctype>

#include "framework/Command.h"
#include "framework/WidgetPainter.h"

KV_IMPLEMENT_CLASS(TEditorRadio, TControl)
KV_IMPLEMENT_CLASS(TEditorCheckBox, TControl)
KV_IMPLEMENT_CLASS(TEditorButton, TStaticText)

namespace {

constexpr std::int32_t kMarkSize = 13;

// The mark (a round-cornered square for a radio, a square for a box) and the label.
void DrawMarked(TControl& control, Point size, bool on, bool round) {
    TWidgetPainter p(&control);
    if (!p.Ready()) return;
    const WidgetColours c = GetWidgetColours();
    // Centres the mark vertically: a control 21 high gives (21 - 13) / 2 = 4, so the box runs from
    // 4 to 17. One lower than the mark starts at 0, not above itself.
    const std::int32_t top = size.v > kMarkSize ? (size.v - kMarkSize) / 2 : 0;
    const Rect box{0, top, kMarkSize, top + kMarkSize};
    p.Fill(box, c.light);
    p.Sunken(box);
    if (on) {
        const std::int32_t inset = round ? 4 : 3;
        p.Fill(Rect{box.left + inset, box.top + inset, box.right - inset, box.bottom - inset}, c.dark);
    }
    p.Text(TagLabel(control.GetId()), Rect{kMarkSize + 4, 0, size.h, size.v}, 0,
           control.IsEnabled() ? c.dark : c.shadow);
}

} // namespace

std::string TagLabel(std::int32_t tag) {
    std::string text;
    // The first letter is in the highest byte, so shifts of 24, 16, 8 and 0 yield the letters in
    // reading order.
    for (int shift = 24; shift >= 0; shift -= 8) text.push_back(static_cast<char>((tag >> shift) & 0xFF));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // toupper is undefined for negative values other than EOF, hence the cast through unsigned
    // char.
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

TEditorRadio::TEditorRadio() {
    fEventNumber = kEventRadio;
    fTextStyle = WidgetTextStyle();
}

void TEditorRadio::Draw(const Rect&) { DrawMarked(*this, GetSize(), fValue != 0, true); }

TEditorCheckBox::TEditorCheckBox() {
    fEventNumber = kEventCheckBox;
    fTextStyle = WidgetTextStyle();
}

void TEditorCheckBox::Draw(const Rect&) { DrawMarked(*this, GetSize(), fValue != 0, false); }

void TEditorButton::Draw(const Rect&) {
    TWidgetPainter p(this);
    if (!p.Ready()) return;
    const WidgetColours c = GetWidgetColours();
    const Rect all{0, 0, GetSize().h, GetSize().v};
    p.Fill(all, c.face);
    const bool pressed = IsPressed();
    if (pressed) {
        p.Frame(all, c.shadow);
    } else {
        p.Raised(all);
    }
    p.CentredText(Text(), pressed ? all.offset(1, 1) : all, IsEnabled() ? c.dark : c.shadow);
}
