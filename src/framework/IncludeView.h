#pragma once
// TIncludeView: a placeholder that fills its superview with the tree of a view template.
// The screens of the main window are shown this way: when the include view is finished
// (FinishCreate) it builds its template inside itself through gViewFactory, then tells its
// host (kIncludeViewMessage, wParam 1) so that the game view attaches the new tree.

#include <cstdint>
#include <string>

#include "framework/View.h"
#include "framework/ViewFactory.h"

class TIncludeView : public TView {
    KV_DECLARE_CLASS(TIncludeView)

public:
    // No template (-1), offset (0, 0), no name, flag 1; disabled until initialised.
    TIncludeView();
    TIncludeView(const TIncludeView& other) = default;

    // Fills the superview (required): placed at (0, 0) with its size, at its back, enabled
    // and shown; the context, template number, offset, name and flag are stored.
    void IIncludeView(std::int32_t context, TView* superview, TemplateNumber number, Point offset,
                      const std::string& name, std::int32_t flag);

    // Without a template number, a user value of 1 to 32767 (what a view template gives an
    // include view it places) is the number. With a template number: fits the superview
    // again and builds the template inside (a "Nil Pointer" report when nothing is built,
    // as when include views already nest eight deep: a template that includes itself).
    // Then, in every case, the host hears kIncludeViewMessage (wParam 1, lParam 0).
    void FinishCreate(std::int32_t context) override;

    TemplateNumber GetTemplateNumber() const { return fTemplateNumber; }
    Point GetOffset() const { return fOffset; }
    const std::string& GetTemplateName() const { return fTemplateName; }
    std::int32_t GetFlag() const { return fFlag; }

protected:
    TemplateNumber fTemplateNumber = -1;
    Point fOffset;
    std::string fTemplateName;
    std::int32_t fFlag = 1;
};
