/*
 * Reports an assertion for each default-constructed dialog view; the defaulted copy constructor
 * makes no report.
 */
#include "framework/DialogView.h"

#include "port/plat/Failure.h"

KV_IMPLEMENT_CLASS(TDialogView, TView)

TDialogView::TDialogView() { KV_FAIL_ASSERTION(); }
