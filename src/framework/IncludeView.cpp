#include "framework/IncludeView.h"

#include <cstdint>

#include "framework/Failure.h"
#include "framework/HostWindow.h"
#include "framework/Window.h"

KV_IMPLEMENT_CLASS(TIncludeView, TView)

TIncludeView::TIncludeView() { fEnabled = 0; }

void TIncludeView::IIncludeView(std::int32_t context, TView* superview, TemplateNumber number, Point offset,
                                const std::string& name, std::int32_t flag) {
    if (!superview) {
        KV_NIL_POINTER();
        return;
    }
    IView(context, superview, Point{}, superview->GetSize(), 0, 0, 0);
    fTemplateNumber = number;
    fOffset = offset;
    fTemplateName = name;
    fFlag = flag;
}

void TIncludeView::FinishCreate(std::int32_t) {
    // One made by a view template has no IIncludeView: its user value names the template.
    if (fTemplateNumber == -1 && fRefCon > 0 && fRefCon <= INT16_MAX)
        fTemplateNumber = static_cast<TemplateNumber>(fRefCon);
    if (fTemplateNumber != -1) {
        if (fSuperView) {
            SetLocation(Point{}, false);
            SetSize(fSuperView->GetSize(), false);
        }
        TView* built = gViewFactory ? gViewFactory->CreateViewIn(0, this, fTemplateNumber, Point{}) : nullptr;
        if (!built) KV_NIL_POINTER();
    }
    if (fHostWindow) fHostWindow->SendMessage(kIncludeViewMessage, 1, 0);
}
