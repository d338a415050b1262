// The info bar as the pointer goes from view to view over the screens the game builds (the
// map, the land battle and the technology book, each made and set up by the view manager):
// a button's hover text shows while the pointer rests on it, and goes when the pointer
// moves on to a view with nothing to say (the screen's empty help text clears the bar).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BuiltTemplates.h"
#include "ViewMgrTestSupport.h"
#include "framework/DeluxeText.h"
#include "framework/Ids.h"
#include "screens/map/MiniMapView.h"
#include "services/ScreenNumbers.h"

namespace info_bar_hover_test {

namespace {

class InfoBarHover : public ViewMgrFixture {
protected:
    InfoBarHover() {
        for (const TemplateNumber number : {TemplateNumber{kScreenMap}, TemplateNumber{kScreenTechnology}, TemplateNumber{TViewMgr::kBattleScreen}})
            TestTemplates()[number] = [this, number] { return fTemplates.Build(number); };
        Main()->Open();
    }
    // The screen, on the window as the program's game view holds it: once a screen is built
    // in, the game view gives the whole tree its host again (only a view that shows takes
    // the pointer).
    void Show(std::int16_t number) {
        fVm->ShowScreen(number, 0);
        Main()->SetHostWindow(Main()->GetHostWindow());
    }

    TView* Find(const char* tag) const { return Main()->FindSubView(IdOf(tag)); }
    // The first view below `root` that passes the test.
    static TView* FindWhere(TView* root, const std::function<bool(TView*)>& test) {
        if (!root) return nullptr;
        if (test(root)) return root;
        TSubViewIterator it(root);
        for (TView* view = it.First(); it.More(); view = it.Next())
            if (TView* found = FindWhere(view, test)) return found;
        return nullptr;
    }
    std::string Bar() const {
        auto* bar = dynamic_cast<TInfoBarText*>(Find("curs"));
        return bar ? bar->Text() : std::string("<no info bar>");
    }
    // The pointer moves to the middle of the view, as the window's host passes it on.
    void Hover(TView* view) {
        ASSERT_NE(view, nullptr);
        Rect frame;
        view->GetGlobalFrame(frame);
        Main()->HandleCursor(Point{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2}, nullptr);
    }

    BuiltTemplates fTemplates;
    TestStrings fHelpTexts{{
        {GameStringId(10032, 2), "Query help"},
        {GameStringId(10032, 7), "Back to the map"},
        {GameStringId(10045, 32), "The battle's briefing"},
    }};
};

TEST_F(InfoBarHover, LeavingAButtonForAViewWithoutHelpClearsTheInfoBar) {
    struct Case {
        const char* screen;
        std::int16_t number;
        const char* button;            // a button with a hover text
        std::vector<const char*> away; // views with none, by tag
        bool miniMap;                  // the map's mini-map too
    };
    const Case cases[] = {
        {"map", kScreenMap, "quer", {"DONE", "DLOG"}, true},
        {"land battle", TViewMgr::kBattleScreen, "help", {"DLOG", "coat"}, false},
        {"technology", kScreenTechnology, "end ", {"page", "ttl1"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        Show(c.number);
        ASSERT_EQ(gInfoBar, dynamic_cast<TInfoBar*>(Find("curs")));
        TView* button = Find(c.button);
        ASSERT_NE(button, nullptr);
        ASSERT_FALSE(button->GetHelpText().empty());
        std::vector<TView*> away;
        for (const char* tag : c.away) away.push_back(Find(tag));
        if (c.miniMap)
            away.push_back(FindWhere(Main(), [](TView* view) { return dynamic_cast<TMiniMapView*>(view) != nullptr; }));
        for (std::size_t i = 0; i < away.size(); ++i) {
            SCOPED_TRACE(i < c.away.size() ? c.away[i] : "the mini-map");
            Hover(button);
            EXPECT_EQ(Bar(), button->GetHelpText()) << "over the button";
            Hover(away[i]);
            EXPECT_EQ(Bar(), "") << "after the pointer left the button";
        }
    }
}

} // namespace
} // namespace info_bar_hover_test
