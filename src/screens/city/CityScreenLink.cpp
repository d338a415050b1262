/*
 * Holds the pointer to the live city view and builds the windows opened from it. Registering a
 * view puts a hook object in front of the economy hooks in use, and registering null takes it out
 * again, so economy code reaches the screen through the hooks. Each window comes from one helper
 * that answers a complete window with its content view or nothing. The modal ones then go through
 * a second helper that poses, closes, passes on the result and frees, in that order.
 */
#include "screens/city/CityScreenLink.h"

#include "economy/EconomyHooks.h"
#include "framework/Ids.h"
#include "framework/ViewFactory.h"
#include "framework/Window.h"
#include "port/plat/Failure.h"
#include "screens/city/BuildingViews.h"
#include "screens/city/CityLink.h"
#include "screens/city/CityProductionView.h"

namespace {

TCityProductionView* gCityView = nullptr;

// While the city screen exists, a change of the city's orders refreshes it; everything
// else goes on to the hooks that were in use before.
class TCityDisplayHooks : public TEconomyHooks {
public:
    // The flag stops a refresh that leads back into this hook from starting another one inside it.
    // The chained hooks still hear each nested call.
    void RefreshCityDisplay() override {
        if (gCityView && !fRefreshing) {
            fRefreshing = true;
            gCityView->Refresh();
            fRefreshing = false;
        }
        if (fNext) fNext->RefreshCityDisplay();
    }
    int16_t CapitalPortZone(int16_t owner) override {
        return fNext ? fNext->CapitalPortZone(owner) : TEconomyHooks::CapitalPortZone(owner);
    }
    void NewShip(int16_t shipClass, int16_t zone, int16_t owner) override {
        if (fNext) fNext->NewShip(shipClass, zone, owner);
        else TEconomyHooks::NewShip(shipClass, zone, owner);
    }

    // Borrowed, not owned. Null outside the time between installing and removing, when the
    // overrides fall back on the base class or do nothing.
    TEconomyHooks* fNext = nullptr;
    bool fInstalled = false;

private:
    bool fRefreshing = false;
};

TCityDisplayHooks gCityHooks;

// The window of the template and its "DLOG" content of class V; both null (the window
// freed) when either is missing.
template <class V> std::pair<TWindow*, V*> BuildWithContent(std::int16_t number) {
    TView* root = gViewFactory ? gViewFactory->CreateView(number, 0) : nullptr;
    auto* window = dynamic_cast<TWindow*>(root);
    V* content = window ? dynamic_cast<V*>(window->FindSubView(MakeId("DLOG"))) : nullptr;
    // A dynamic_cast of null gives null, so this one test covers a lacking factory, a template
    // that is no window, and a "DLOG" that is absent or of another class.
    if (!content) {
        // The root is freed rather than `window`, because a root that is no TWindow leaves
        // `window` null and would otherwise leak.
        if (root) root->Free();
        ReportNilPointer(__FILE__, __LINE__);
        return {nullptr, nullptr};
    }
    return {window, content};
}

// Poses the window modally and answers what dismissed it; `finish` hears it after the
// window closed (while it still exists), then the window is freed.
template <class Finish> std::int32_t PoseThenFree(TWindow* window, Finish&& finish) {
    window->SetModal(1);
    const PoseResult result = window->PoseModally();
    // The window is already gone here, and its content with it, so Close, `finish` and Free must
    // not touch it. The caller gets the dismisser but `finish` is not run.
    if (result.windowFreed) return result.dismisser;
    window->Close();
    finish(result.dismisser);
    window->Free();
    return result.dismisser;
}

} // namespace

TCityProductionView* CurrentCityView() { return gCityView; }
void SetCurrentCityView(TCityProductionView* view) {
    gCityView = view;
    if (view && !gCityHooks.fInstalled) {
        // Read before SetEconomyHooks: afterwards EconomyHooks() would answer this very object,
        // and a chain to itself would recurse without end.
        gCityHooks.fNext = &EconomyHooks();
        gCityHooks.fInstalled = true;
        SetEconomyHooks(&gCityHooks);
    } else if (!view && gCityHooks.fInstalled) {
        // Put back what was in use, unless someone installed other hooks meanwhile.
        if (&EconomyHooks() == &gCityHooks) SetEconomyHooks(gCityHooks.fNext);
        gCityHooks.fInstalled = false;
        gCityHooks.fNext = nullptr;
    }
}

void SetUpCityScreen(TView* screenRoot) {
    TCityProductionView* view = gCityView;
    if (screenRoot) {
        // A "main" view found under the given root wins over the registered view, which serves as
        // fallback for a null root or a root without one.
        if (auto* main = dynamic_cast<TCityProductionView*>(screenRoot->FindSubView(MakeId("main")))) view = main;
    }
    if (!view) return;
    view->SetUp(LocalCity(), view->GetSuperView() ? view->GetSuperView() : view);
}

void LeaveCityScreen() {
    if (gCityView) gCityView->ClosePanels();
}

void ForgetCityPanel(std::int16_t building, const TBuildingView* panel) {
    if (gCityView) gCityView->ForgetPanel(building, panel);
}

TBuildingView* ShowBuildingWindowAt(std::int16_t building, TCity* city, bool modal, TView* parent,
                                    bool openedByParent, Point location) {
    if (!IsBuilding(building)) return nullptr;
    auto [window, panel] = BuildWithContent<TBuildingView>(static_cast<std::int16_t>(kBuildingWindowBase + building));
    if (!window) return nullptr;
    // The point (0, 0) means that no location was given, which is how ShowBuildingWindow calls
    // this.
    if (location.h != 0 || location.v != 0) window->SetLocation(location, false);
    window->fRefCon = kBuildingWindowMark;
    panel->Setup(city, openedByParent, parent, building);
    if (modal) {
        PoseThenFree(window, [](std::int32_t) {});
        // The panel went with its window, so there is no pointer left to answer.
        return nullptr;
    }
    window->Open();
    return panel;
}

TBuildingView* ShowBuildingWindow(std::int16_t building, TCity* city, bool modal, TView* parent, bool openedByParent) {
    return ShowBuildingWindowAt(building, city, modal, parent, openedByParent, Point{0, 0});
}

std::int32_t PoseConstructionWindow(std::int16_t building, TCity* city, TView* cityView) {
    auto [window, dialog] = BuildWithContent<TBuildingConstructionView>(kConstructionWindow);
    if (!window) return kBlankId;
    dialog->Setup(building, city, cityView);
    // The pointer is copied into the lambda under its own name, since C++17 does not let a lambda
    // capture a structured binding directly. The dialog is still alive when this runs, before the
    // window's Free.
    return PoseThenFree(window, [dialog = dialog](std::int32_t result) { dialog->Finish(result); });
}

std::int32_t PoseExpansionWindow(std::int16_t building, TCity* city, TView* cityView) {
    auto [window, dialog] = BuildWithContent<TBuildingExpansionView>(kExpansionWindow);
    if (!window) return kBlankId;
    window->Center(1, 1, 0);
    dialog->Setup(building, city, cityView);
    return PoseThenFree(window, [dialog = dialog](std::int32_t result) { dialog->Finish(result); });
}
