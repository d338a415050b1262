// THelpMgr's windows: the briefing window it opens, fills and closes, and the notices it
// shows through the view manager (the rest of the help manager is in engine/HelpMgr.cpp).

#include <string>
#include <utility>

#include "engine/HelpMgr.h"
#include "engine/SimMgr.h"
#include "framework/Failure.h"
#include "screens/HelpWindows.h"
#include "screens/ViewMgr.h"
#include "services/Services.h"
#include "services/TurnEngine.h"

void THelpMgr::CloseBriefingWindow() {
    THelpWindow* window = std::exchange(fBriefingWindow, nullptr);
    if (window) window->CloseAndFree();
}

void THelpMgr::ShowHelpNotice(int16_t heading, const std::string& title, const std::string& text, int16_t kind) {
    IViewMgr* view = Services().viewMgr;
    if (auto* manager = dynamic_cast<TViewMgr*>(view)) {
        manager->ShowNoticeText(heading, title, text, kind, false);
    } else if (view) {
        if (ShouldAutoAdvance()) return;
        view->ShowNotice(heading, title, text);
    }
}

void THelpMgr::OpenBriefingWindow(THelpTopic& topic) {
    topic.fShown = 1;
    if (!fBriefingWindow) {
        fBriefingWindow = BuildBriefingWindow();
        if (!fBriefingWindow) {
            KV_NIL_POINTER();
            return;
        }
    }
    ShowTopicInWindow(*fBriefingWindow, topic, gSimMgr ? gSimMgr->fLocalPower : 0);
}
