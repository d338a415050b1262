#include "framework/IncludeView.h"

#include <cstdint>

#include "framework/Failure.h"
#include "framework/HostWindow.h"
#include "framework/Window.h"

KV_IMPLEMENT_CLASS(TIncludeView, TView)

namespace {

// Include views building inside include views: a template that includes itself, directly or
// round a loop, stops at this depth instead of exhausting the stack.
constexpr int kMaxIncludeDepth = 8;
int gIncludeDepth = 0;

class TIncludeDepth {
public:
    TIncludeDepth() { ++gIncludeDepth; }
    ~TIncludeDepth() { --gIncludeDepth; }
    TIncludeDepth(const TIncludeDepth&) = delete;
    TIncludeDepth& operator=(const TIncludeDepth&) = delete;
};

} // namespace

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
        TView* built = nullptr;
        if (gViewFactory && gIncludeDepth < kMaxIncludeDepth) {
            const TIncludeDepth deeper;
            built = gViewFactory->CreateViewIn(0, this, fTemplateNumber, Point{});
        }
        if (!built) KV_NIL_POINTER();
    }
    if (fHostWindow) fHostWindow->SendMessage(kIncludeViewMessage, 1, 0);
}
