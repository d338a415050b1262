#pragma once
// The view factory: builds the view tree of a numbered view template.
//
// The builders of the templates (creators) are registered in a fixed order; asking for a
// template number asks each creator in turn, and the first that answers a view wins. The
// factory builds with drawing switched off, then lets every view of the new tree finish
// its own set-up (FinishCreateAll, subviews before their superview) and the root do what
// it does once the tree is complete (DidCreate); the drawing flag then has the value it
// had before the call.
//
// A build that fails (a creator or a finishing step throws) leaves nothing behind: every
// view made during it that stands in no other tree is freed, the drawing flag is restored,
// and the answer is null, as for a number no creator knows. The failure has been reported
// by whoever threw (Failure shows its box).

#include <cstdint>
#include <vector>

#include "framework/Object.h"
#include "gfx/QDTypes.h"

class TView;

// The number of a view template.
using TemplateNumber = std::int16_t;

// A template builder: the root of a newly built tree for the number, or null when it does
// not build that number. The factory always passes a null superview.
using TViewCreator = TView* (*)(TView* superview, TemplateNumber number);

class TViewFactory : public TObject {
public:
    TViewFactory() = default;
    TViewFactory(const TViewFactory&) = delete;
    TViewFactory& operator=(const TViewFactory&) = delete;

    // Appends the creator to the ones asked.
    void RegisterCreator(TViewCreator creator);
    std::size_t CountCreators() const { return fCreators.size(); }

    // CreateViewIn(context, no superview, number, (0, 0)).
    virtual TView* CreateView(TemplateNumber number, std::int32_t context);
    // With drawing off: CreateViewByID, then FinishCreateAll(context) over the tree and the
    // root's DidCreate; the drawing flag is restored. Null when nothing was built.
    virtual TView* CreateViewIn(std::int32_t context, TView* superview, TemplateNumber number, Point offset);
    // The first creator's tree (the context is not passed on); added at the back of the
    // superview when one is given, and moved by the offset (without invalidation). Null
    // when no creator knows the number.
    virtual TView* CreateViewByID(std::int32_t context, TView* superview, TemplateNumber number, Point offset);

private:
    std::vector<TViewCreator> fCreators;
};

// The one factory, made by the program's document with every template builder registered.
extern TViewFactory* gViewFactory;
