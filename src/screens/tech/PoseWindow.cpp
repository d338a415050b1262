/*
 * Builds a window from a numbered template and runs it modally through to its disposal.
 */
#include "screens/tech/PoseWindow.h"

#include "framework/Window.h"
#include "host/AssetMgr.h"
#include "host/TemplateViews.h"
#include "port/plat/Failure.h"

TWindow* BuildTemplateWindow(std::int16_t number) {
    TView* root = gAssetMgr ? gAssetMgr->NewViewFromTemplate(number) : BuildTemplateView(number);
    auto* window = dynamic_cast<TWindow*>(root);
    if (!window) {
        // A root of another type is freed here, since the caller only receives null.
        if (root) root->Free();
        KV_NIL_POINTER();
    }
    return window;
}

void PoseAndFreeWindow(TWindow* window, const std::function<void()>& beforeClose) {
    if (!window) return;
    window->SetModal(1);
    const PoseResult result = window->PoseModally();
    // A window already freed must not be touched, so beforeClose is skipped too.
    if (result.windowFreed) return;
    if (beforeClose) beforeClose();
    window->Close();
    window->Free();
}
