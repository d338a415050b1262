#pragma once
// The operations through which a template builder makes a view tree.
//
// The builders share three pieces of state: the current view (the one the settings apply
// to), the root of the build in progress, and the stack of open parents. A build forgets
// the root (ForgetTemplateRoot), then for each view in tree order: forgets the current
// view, creates the view, begins it (BeginTemplateView, which makes it the root or puts it
// at the end of the subviews of the parent on top of the stack, and opens it as a parent),
// applies its settings, forgets the current view again, and ends the views it closes
// (EndTemplateView). After the last view every open view is ended, so the stack is empty
// between builds.
//
// Each setting applies to the current view only when it has the class the setting is for;
// otherwise it changes nothing and answers false, and the builder refuses the template.
// Nothing here redraws.

#include <cstdint>
#include <string>

class TView;

// Makes the view current. It becomes the root when the build has none, else the last
// subview of the parent on top of the stack; then it is pushed as a parent and gets its
// location, size, tag, user value, shown and enabled flags (in that order, no redraw).
void BeginTemplateView(TView* view, std::int32_t id, std::int32_t h, std::int32_t v, std::int32_t width,
                       std::int32_t height, bool enabled, bool shown, std::int32_t userValue);
// Whether the view itself and its subviews may take the cursor.
bool SetTemplateViewPair(bool ownCursor, bool subviewCursor);
// The view's colour record, anew: the text colour and the back colour.
bool SetTemplateColor(std::uint32_t textColour, std::uint32_t backColour);
// A control's event number and text inset.
bool SetTemplateControl(std::int32_t eventNumber, std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom);
// A picture's picture.
bool SetTemplateViewNumber(std::int16_t picture);
// A cluster's selected member.
bool SetTemplateExtraWord(std::int32_t memberId);
// A static text's text, then its style, then its justification.
bool SetTemplateText(const std::string& text, std::int16_t font, std::int16_t face, std::int16_t size,
                     std::uint32_t colour, std::int16_t justification);
// A number text's maximum and minimum, then its value (shown as its decimal text).
bool SetTemplateNumberRange(std::int32_t value, std::int32_t minimum, std::int32_t maximum);
// A window's kind, floating flag and close box.
bool SetTemplateWindow(std::int16_t kind, bool floating, bool closeBox);
// A window's dialog behaviour: enabled or not, then modal, default and cancel buttons.
bool SetTemplateDialogBehavior(bool enabled, bool modal, std::int32_t defaultId, std::int32_t cancelId);
// No current view.
void ClearTemplateCurrentView();
// Closes the parent on top of the stack; the stack's storage goes when it empties.
void EndTemplateView();

// The root of the build in progress (null before its first view).
TView* TemplateRoot();
// Forgets the root, as every builder does first.
void ForgetTemplateRoot();
// The current view, and how many parents are open.
TView* TemplateCurrentView();
std::size_t TemplateParentDepth();
// Ends every open view and forgets the root and the current view: the state between builds.
void ResetTemplateRuntime();
