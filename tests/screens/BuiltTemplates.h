#pragma once
// The view templates of the built game (the data pack's template table) read through the
// seventeen builders, and a built tree that frees itself.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ScrollView.h"
#include "framework/View.h"
#include "framework/ViewFactory.h"
#include "gfx/Pack.h"
#include "host/TemplateViews.h"
#include "support/paths/TestPaths.h"
#include "templates/TemplateData.h"
#include "templates/TemplateLibrary.h"

// The view templates of the built game, through the seventeen builders.
class BuiltTemplates {
public:
    BuiltTemplates() : fPrevious(CurrentTemplateLibrary()) {
        for (const TViewCreator builder : TemplateBuilders()) fFactory.RegisterCreator(builder);
        gfx::Pack pack;
        EXPECT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/data.kpk")) << pack.error();
        auto library = std::make_shared<TemplateTableRead>();
        std::string error;
        EXPECT_TRUE(ReadTemplateTable(pack.find(gfx::PackType::Table, kTemplateTableName), *library, error)) << error;
        SetTemplateLibrary(library);
    }
    ~BuiltTemplates() { SetTemplateLibrary(fPrevious); }
    BuiltTemplates(const BuiltTemplates&) = delete;
    BuiltTemplates& operator=(const BuiltTemplates&) = delete;

    TView* Build(TemplateNumber number) { return fFactory.CreateView(number, 0); }
    TViewFactory& Factory() { return fFactory; }

private:
    TViewFactory fFactory;
    std::shared_ptr<const TemplateTableRead> fPrevious;
};

// The built templates, installed as the template view builder (what the program's windows
// are built by) and as the view factory (what include views build with) for as long as
// this stands.
class InstalledTemplates : public BuiltTemplates {
public:
    InstalledTemplates()
        : fPreviousBuilder(SetTemplateViewBuilder([this](std::int16_t number) { return Build(number); })),
          fPreviousFactory(gViewFactory) {
        gViewFactory = &Factory();
    }
    ~InstalledTemplates() {
        gViewFactory = fPreviousFactory;
        SetTemplateViewBuilder(fPreviousBuilder);
    }

private:
    TemplateViewBuilder fPreviousBuilder;
    TViewFactory* fPreviousFactory;
};

// The direct subviews of a view, front to back.
inline std::vector<TView*> Subviews(TView* view) {
    std::vector<TView*> views;
    TSubViewIterator each(view);
    for (TView* sub = each.First(); each.More(); sub = each.Next()) views.push_back(sub);
    return views;
}

// The views of a tree that its template lists, the root included (a scroll view's bar is
// made by the scroll view, not by the template).
inline int CountTemplateViews(TView* view) {
    int count = 1;
    for (TView* sub : Subviews(view))
        if (!dynamic_cast<TScrollBarView*>(sub)) count += CountTemplateViews(sub);
    return count;
}

// A tree that frees itself.
struct Tree {
    explicit Tree(TView* root) : root(root) {}
    ~Tree() {
        if (root) root->Free();
    }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    TView* Find(std::string_view tag) const {
        std::uint32_t id = 0;
        return root && TagFromText(tag, id) ? root->FindSubView(static_cast<std::int32_t>(id)) : nullptr;
    }
    TView* root;
};
