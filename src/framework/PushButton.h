#pragma once
// TPushButton: a framed button with a text. A click announces the dismiss event (34) with
// the button as its source, also when a key pressed it through its window's dialog
// behaviour, so a posed window ends with the button's id. The window's default button is
// drawn with a heavier frame.

#include <string>
#include <utility>

#include "framework/Control.h"

class TPushButton : public TControl {
public:
    explicit TPushButton(std::string text);
    void Draw(const Rect& area) override;
    // The button's own event always names the button as its source.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    const std::string& GetText() const { return fText; }
    // A new text, drawn at the next update.
    void SetText(std::string text) {
        fText = std::move(text);
        ForceRedraw();
    }
    // The default button of the window's dialog behaviour.
    bool IsDefault();

private:
    std::string fText;
};
