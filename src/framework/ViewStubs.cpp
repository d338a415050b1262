/*
 * Every constructor and override here only reports through the assertion routine, while IScroller
 * does real work through IView.
 */
#include "framework/ViewStubs.h"

#include "framework/Failure.h"

KV_IMPLEMENT_CLASS(TAdorner, TObject)
KV_IMPLEMENT_CLASS(TDialogView, TView)
KV_IMPLEMENT_CLASS(TScroller, TView)

TAdorner::TAdorner() { KV_FAIL_ASSERTION(); }

void TAdorner::WriteTo(TStream&) { KV_FAIL_ASSERTION(); }

void TAdorner::ReadFrom(TStream&) { KV_FAIL_ASSERTION(); }

TDialogView::TDialogView() { KV_FAIL_ASSERTION(); }

void TDialogView::EnsureColorRecord() { KV_FAIL_ASSERTION(); }

void TScroller::IScroller(TView* superview, Point location, Point size, std::int32_t, std::int32_t) {
    // The final 0 is the front flag, so siblings already there draw over it.
    IView(superview ? superview->GetCreationContext() : 0, superview, location, size, 0, 0, 0);
}
