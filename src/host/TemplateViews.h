#pragma once
// Building a view tree from a view template number, for the display and asset managers.
//
// The builders of the numbered screens, windows and dialogs belong to layers above this
// one; the program installs the function that asks them (the view factory's CreateView
// with no superview), and the managers here call it through BuildTemplateView.

#include <cstdint>
#include <functional>

class TView;

// The root of the tree built for the template number, with no superview; null when no
// builder knows the number.
using TemplateViewBuilder = std::function<TView*(std::int16_t templateNumber)>;

// Installs the builder (an empty one: none). Answers the one it replaces.
TemplateViewBuilder SetTemplateViewBuilder(TemplateViewBuilder builder);
// The installed builder's tree for the number; null without a builder.
TView* BuildTemplateView(std::int16_t templateNumber);
