#pragma once
// What a person reads before a click: the words written on or beside a button. The routes
// name the button they want by its template and tag, and the person clicks it only when its
// label, as the screen draws it now, says what the template's label says (the table of
// support/ButtonLabels.h); a label moved to another button fails the click, naming both.

#include <cstdint>
#include <string>
#include <vector>

#include "support/ScreenPlayer.h"

class TView;

// The words the table gives the label of the button with this tag in the template; empty
// when it gives none.
std::string TemplateLabel(int templateNumber, const char* tag);

// The texts the program writes on the canvas on or beside the view (under it, over it, just
// right of it, or centred under the pair it makes with the button beside it) when its window
// is drawn again; waits for the drawing.
std::vector<std::string> LabelsOn(ScreenPlayer& player, TView* view);

// The texts the program writes on the canvas within the view (their middles inside it) when
// its window is drawn again, in the order written; waits for the drawing.
std::vector<std::string> TextsWithin(ScreenPlayer& player, TView* view);

// A click in the middle of the view, the button with this tag of the template, once its label
// reads the template's label; fails with what it reads instead.
void ClickLabelled(ScreenPlayer& player, TView* view, int templateNumber, const char* tag);
