#pragma once
// Posing a numbered window from the technology screen and the developer's tools, outside
// the view manager's screens: built through the asset manager (or the installed template
// builder), posed modally, then closed and freed.

#include <cstdint>
#include <functional>

class TWindow;

// The window of the template; null, reported as "Nil Pointer", when none can be built.
TWindow* BuildTemplateWindow(std::int16_t number);
// Modal, posed until dismissed; `beforeClose` runs while the window still stands, then the
// window is closed and freed (unless it was freed meanwhile).
void PoseAndFreeWindow(TWindow* window, const std::function<void()>& beforeClose = {});
