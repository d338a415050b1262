#include "framework/ViewFactory.h"

#include <algorithm>
#include <exception>

#include "framework/View.h"

TViewFactory* gViewFactory = nullptr;

namespace {

// Watches the views made while it lasts, so that a failed build can free what it left.
// Watches nest (an include view builds its tree while the outer tree is finished): each
// tells the one outside it too.
class TBuildWatch : public TViewLifetimeObserver {
public:
    TBuildWatch() : fOuter(SetViewLifetimeObserver(this)) {}
    ~TBuildWatch() override { SetViewLifetimeObserver(fOuter); }
    TBuildWatch(const TBuildWatch&) = delete;
    TBuildWatch& operator=(const TBuildWatch&) = delete;

    void ViewMade(TView* view) override {
        fMade.push_back(view);
        if (fOuter) fOuter->ViewMade(view);
    }
    void ViewGone(TView* view) override {
        std::replace(fMade.begin(), fMade.end(), view, static_cast<TView*>(nullptr));
        if (fOuter) fOuter->ViewGone(view);
    }

    // Frees every view made during the watch that is still alive and has no superview,
    // with the views below it. A view in a tree that was there before is left where it is.
    void FreeOrphans() {
        for (std::size_t i = 0; i < fMade.size(); ++i) {
            TView* view = fMade[i];
            if (view && !view->GetSuperView()) view->Free();
        }
    }

private:
    TViewLifetimeObserver* fOuter;
    std::vector<TView*> fMade;
};

// Drawing off for a scope; the flag it had comes back at the end.
class TDrawingOff {
public:
    TDrawingOff() : fSaved(DisableDrawing()) {}
    ~TDrawingOff() { SetDrawingEnabled(fSaved); }
    TDrawingOff(const TDrawingOff&) = delete;
    TDrawingOff& operator=(const TDrawingOff&) = delete;

private:
    int fSaved;
};

} // namespace

void TViewFactory::RegisterCreator(TViewCreator creator) {
    if (creator) fCreators.push_back(creator);
}

TView* TViewFactory::CreateView(TemplateNumber number, std::int32_t context) {
    return CreateViewIn(context, nullptr, number, Point{});
}

TView* TViewFactory::CreateViewByID(std::int32_t, TView* superview, TemplateNumber number, Point offset) {
    TView* view = nullptr;
    {
        TBuildWatch watch;
        try {
            // By index: a creator may register another one while it runs.
            for (std::size_t i = 0; i < fCreators.size() && !view; ++i) view = fCreators[i](nullptr, number);
        } catch (const std::exception&) {
            watch.FreeOrphans();
            return nullptr;
        }
    }
    if (!view) return nullptr;
    if (superview) superview->AddSubView(view, 0);
    if (offset.h != 0 || offset.v != 0) {
        const Point location = view->GetLocation();
        view->SetLocation(Point{location.h + offset.h, location.v + offset.v}, false);
    }
    return view;
}

TView* TViewFactory::CreateViewIn(std::int32_t context, TView* superview, TemplateNumber number, Point offset) {
    TDrawingOff drawingOff;
    TBuildWatch watch;
    TView* view = CreateViewByID(context, superview, number, offset);
    if (!view) return nullptr;
    try {
        view->FinishCreateAll(context);
        view->DidCreate();
    } catch (const std::exception&) {
        view->Free();
        watch.FreeOrphans();
        return nullptr;
    }
    return view;
}
