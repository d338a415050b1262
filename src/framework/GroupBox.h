#pragma once
// TGroupBox: an etched frame with a title, around a group of widgets. Disabled, it lets
// clicks through to the widgets it frames.

#include <string>

#include "framework/View.h"

class TGroupBox : public TView {
public:
    explicit TGroupBox(std::string text) : fText(std::move(text)) {}
    void Draw(const Rect& area) override;
    const std::string& GetText() const { return fText; }

private:
    std::string fText;
};
