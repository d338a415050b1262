#pragma once
// TDialogView: the content view of a framework dialog. Making one reports to the assertion
// routine (which has no lasting effect) and so does asking it for a colour record; it then
// works as a plain view. The templates that place one set its colour record directly.

#include "framework/View.h"

class TDialogView : public TView {
    KV_DECLARE_CLASS(TDialogView)

public:
    TDialogView();
    TDialogView(const TDialogView& other) = default;
};
