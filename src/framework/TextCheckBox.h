#pragma once
// TTextCheckBox: a drawn check box with its text to the right, wrapped when long. It is a
// check-box control (event number 4): a click toggles its value (1 checked) and announces
// 4; while the press is held the box shows pressed without its value changing.

#include <string>

#include "framework/Control.h"

class TTextCheckBox : public TControl {
public:
    explicit TTextCheckBox(std::string text);
    void Draw(const Rect& area) override;
    bool IsChecked() const { return fValue != 0; }
    void SetChecked(bool checked) { SetValue(checked ? 1 : 0, true); }
    const std::string& GetText() const { return fText; }

private:
    std::string fText;
};
