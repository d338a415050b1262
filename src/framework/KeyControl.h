#pragma once
// Widgets that take the arrow and paging keys (list boxes, sliders) while they are their
// window's key control, and the windows that hand such keys out. A press on such a widget
// makes it the key control of its window (ClaimKeyControl), when the window keeps one.

#include "port/plat/Keys.h"

class TView;

// A widget that takes arrow and paging keys while it is its window's key control.
class TKeyTaker {
public:
    virtual ~TKeyTaker() = default;
    // True when the widget took the key.
    virtual bool TakeKey(plat::VirtualKey key) = 0;
};

// A window that gives arrow and paging keys to one of its widgets.
class TKeyControlOwner {
public:
    virtual ~TKeyControlOwner() = default;
    // The widget that takes the keys (null: none).
    virtual void SetKeyControl(TView* control) = 0;
};

// Makes the view the key control of its window when the window keeps one.
void ClaimKeyControl(TView* view);
