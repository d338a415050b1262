#pragma once
// The view manager's fixture: a headless platform and canvas, a display manager whose main
// window (template 2001) is a plain 640 x 480 window, a view factory asked for every
// template, a simulation manager whose phase steps are counted, a help manager that logs
// what it hears, and test strings. Templates are registered per test as builders of view
// trees; a number without one is a missing template.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../framework/ViewTestSupport.h"
#include "../engine/EngineTestSupport.h"
#include "engine/PhaseStep.h"
#include "engine/SimMgr.h"
#include "screens/ViewMgr.h"
#include "framework/Picture.h"
#include "framework/PushButton.h"
#include "framework/StaticText.h"
#include "framework/ViewFactory.h"
#include "host/DisplayMgr.h"
#include "host/TemplateViews.h"

// The templates the test creator builds, by number.
inline std::map<std::int16_t, std::function<TView*()>>& TestTemplates() {
    static std::map<std::int16_t, std::function<TView*()>> templates;
    return templates;
}

inline TView* BuildTestTemplate(TView*, std::int16_t number) {
    const auto found = TestTemplates().find(number);
    return found == TestTemplates().end() ? nullptr : found->second();
}

// What the help manager heard, one line a call.
struct HelpLog : IHelpMgr {
    std::int32_t CheckEndOfTurn() override { return 0; }
    void CheckPhase() override { calls.push_back("CheckPhase"); }
    void ScreenEntered(std::int16_t screen) override { calls.push_back("Entered " + std::to_string(screen)); }
    void ScreenShown(std::int16_t screen) override { calls.push_back("Shown " + std::to_string(screen)); }
    std::vector<std::string> calls;
};

// Counts the phase steps posted.
struct StepCounter : plat::MessageTarget {
    void onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) override {
        if (IsPhaseStepMessage(message, wParam)) ++steps;
    }
    int steps = 0;
};

class ViewMgrFixture : public ViewFixture {
protected:
    ViewMgrFixture() {
        TestTemplates().clear();
        TestTemplates()[TDisplayMgr::kMainTemplate] = [] {
            auto* window = new TWindow();
            window->IView(0, nullptr, Point{0, 0}, Point{640, 480});
            window->SetTemplateWindow(2, 0, 0);
            return window;
        };
        fPreviousFactory = gViewFactory;
        gViewFactory = &fFactory;
        fFactory.RegisterCreator(BuildTestTemplate);
        fPreviousBuilder = SetTemplateViewBuilder([](std::int16_t number) { return gViewFactory->CreateView(number, 0); });
        fPreviousSim = gSimMgr;
        gSimMgr = new TSimMgr();
        gAutoTurnCount = 0;
        SetPhaseStepTarget(&fSteps);
        fPreviousHelp = Services().helpMgr;
        Services().helpMgr = &fHelp;
        gDisplayMgr = fDisplay = new TDisplayMgr();
        fDisplay->Init();
    }
    ~ViewMgrFixture() override {
        fHeadless.loop().cancelPosted(&fSteps);
        if (fVm) FreeObject(fVm);
        FreeObject(fDisplay);
        gDisplayMgr = nullptr;
        SetPhaseStepTarget(nullptr);
        Services().helpMgr = fPreviousHelp;
        FreeObject(gSimMgr);
        gSimMgr = fPreviousSim;
        gAutoTurnCount = 0;
        SetTemplateViewBuilder(fPreviousBuilder);
        gViewFactory = fPreviousFactory;
        TestTemplates().clear();
    }

    TWindow* Main() const { return fDisplay->GetMainWindow(); }
    TScreenIncludeView* Include() const {
        return dynamic_cast<TScreenIncludeView*>(Main()->FindSubView(kScreenIncludeId));
    }
    const std::vector<plat::MessageBoxRequest>& Boxes() { return fHeadless.boxes().shown(); }

    // A view of the class with the tag, in the superview at that place.
    template <class V = TView>
    static V* Add(TView* superview, const char (&tag)[5], Point location = {0, 0}, Point size = {40, 20}) {
        auto* view = new V();
        view->IView(0, superview, location, size);
        view->SetId(MakeId(tag));
        return view;
    }
    static TPushButton* Button(TView* superview, const char (&tag)[5], Point location) {
        auto* button = new TPushButton(tag);
        button->IView(0, superview, location, Point{60, 20});
        button->SetId(MakeId(tag));
        return button;
    }
    // A screen: a 640 x 480 root holding its "main" view (of class M) and the tagged views
    // `fill` adds.
    template <class M = TView>
    static void Screen(std::int16_t number, std::function<void(TView*)> fill = {}) {
        TestTemplates()[number] = [fill] {
            auto* root = new TView();
            root->IView(0, nullptr, Point{0, 0}, Point{640, 480});
            Add<M>(root, "main", {0, 0}, {640, 480});
            if (fill) fill(root);
            return root;
        };
    }
    // A window of that size holding the tagged views `fill` adds.
    static void Window(std::int16_t number, Point size, std::function<void(TWindow*)> fill) {
        TestTemplates()[number] = [size, fill] {
            auto* window = new TWindow();
            window->IView(0, nullptr, Point{0, 0}, size);
            window->SetTemplateWindow(2, 0, 0);
            fill(window);
            return window;
        };
    }
    // The canvas point of a view's local point, once its window is placed.
    static Point On(TView* view, Point local = {5, 5}) {
        Point global;
        view->PointToGlobal(local.h, local.v, global);
        const Point at = view->GetWindow() ? view->GetWindow()->GetLocation() : Point{};
        return Point{at.h + global.h, at.v + global.v};
    }

    TViewFactory fFactory;
    TDisplayMgr* fDisplay = nullptr;
    TViewMgr* fVm = new TViewMgr();
    HelpLog fHelp;
    StepCounter fSteps;
    TestStrings fStrings{{
        {GameStringId(10032, 2), "Query help"},
        {GameStringId(10032, 28), "You are on the diplomacy screen"},
        {GameStringId(10032, 19), "Trade visited"},
        {GameStringId(10032, 23), "Trade not visited"},
        {GameStringId(10032, 20), "Diplomacy visited"},
        {GameStringId(10032, 24), "Diplomacy not visited"},
        {GameStringId(10057, 0), "News"},
        {GameStringId(10057, 1), "Battle"},
        {GameStringId(10057, 3), "[1] notice"},
        {GameStringId(10060, 22), "A new warship class"},
        {GameStringId(10033, 18), "No ships, no purchases"},
    }};

private:
    TViewFactory* fPreviousFactory = nullptr;
    TemplateViewBuilder fPreviousBuilder;
    TSimMgr* fPreviousSim = nullptr;
    IHelpMgr* fPreviousHelp = nullptr;
};
