/*
 * Passes a view to its window as key control; windows without TKeyControlOwner ignore it.
 */
#include "framework/KeyControl.h"

#include "framework/View.h"
#include "framework/Window.h"

void ClaimKeyControl(TView* view) {
    if (!view) return;
    if (auto* owner = dynamic_cast<TKeyControlOwner*>(view->GetWindow())) owner->SetKeyControl(view);
}
