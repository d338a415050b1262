// The templates of the game menu, its screens, the warning and the small windows: what
// their code finds in them and relies on.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../BuiltTemplates.h"
#include "framework/Cluster.h"
#include "framework/Control.h"
#include "framework/MadnessButton.h"
#include "framework/Picture.h"
#include "framework/Window.h"
#include "screens/menus/LoadSavePicture.h"
#include "screens/menus/OptionsScreens.h"
#include "screens/menus/QueryAndCredits.h"
#include "screens/menus/StatusReports.h"
#include "screens/menus/WarningView.h"
#include "screens/menus/WorldPanels.h"
#include "services/TurnEngine.h"
#include "support/plat/ScopedHeadless.h"

namespace menu_templates_test {

namespace {

// The bytes are taken from the highest down, so the id 0x736C7430 reads "slt0". A negative id is
// widened with ones by the shift, and the mask cuts that back to a single byte.
std::string TagText(std::int32_t id) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((id >> shift) & 0xFF);
    return text;
}

// The count starts at 1 for the view itself and adds each child's own count, so a view without
// children gives 1. The figures in the table below therefore include the root.
int CountViews(TView* view) {
    int count = 1;
    TSubViewIterator it(view);
    for (TView* sub = it.First(); it.More(); sub = it.Next()) count += CountViews(sub);
    return count;
}

// Lists the direct children only, in the order the iterator hands them out. Unlike CountViews it
// does not descend, so the result can be compared with a template's order at one level.
std::vector<std::string> ChildTags(TView* view) {
    std::vector<std::string> tags;
    TSubViewIterator it(view);
    for (TView* sub = it.First(); it.More(); sub = it.Next()) tags.push_back(TagText(sub->GetId()));
    return tags;
}

// Members are built in the order they are declared and destroyed in reverse, so the headless scope
// is in place before the templates and outlasts them.
class MenuTemplates : public ::testing::Test {
protected:
    plat::ScopedHeadless fHeadless;
    BuiltTemplates fTemplates;
};

TEST_F(MenuTemplates, EachBuildsItsViewsAroundItsOwnClass) {
    struct Case {
        TemplateNumber number;
        int views;
        const char* contentTag;
        // A test of its own for each row, because the expected class differs. A dynamic_cast also
        // accepts a derived class, whereas the row for 1050 compares the runtime class name and so
        // wants exactly that name.
        std::function<bool(TView*)> isContent;
        // The size of the root, which need not be the view that contentTag names.
        Point rootSize;
    };
    const Case cases[] = {
        {4140, 17, "DLOG", [](TView* v) { return dynamic_cast<TFlagOptionsPicture*>(v) != nullptr; }, {250, 375}},
        {4122, 17, "DLOG", [](TView* v) { return dynamic_cast<TQueryFloater*>(v) != nullptr; }, {250, 375}},
        {4150, 15, "main", [](TView* v) { return dynamic_cast<TGamePreferencesPicture*>(v) != nullptr; }, {640, 480}},
        {1502, 16, "main", [](TView* v) { return dynamic_cast<TLoadSavePicture*>(v) != nullptr; }, {640, 480}},
        {4300, 16, "main", [](TView* v) { return dynamic_cast<TStatusPicture*>(v) != nullptr; }, {2000, 2000}},
        {4175, 3, "main", [](TView* v) { return dynamic_cast<TCreditsPicture*>(v) != nullptr; }, {2000, 2000}},
        {2021, 13, "DLOG", [](TView* v) { return dynamic_cast<TWarningView*>(v) != nullptr; }, {390, 282}},
        {1050, 4, "DLOG", [](TView* v) { return v->GetRuntimeClass()->name == std::string("TDialogView"); }, {296, 100}},
        {950, 2, "okay", [](TView* v) { return dynamic_cast<TPicture*>(v) != nullptr; }, {550, 350}},
        {1002, 1, "DFLT", [](TView* v) { return v->IsEnabled() && v->IsShown(); }, {414, 134}},
        {7013, 2, "DLOG", [](TView* v) { return dynamic_cast<TWorldExportsPicture*>(v) != nullptr; }, {600, 350}},
        {7014, 12, "DLOG", [](TView* v) { return dynamic_cast<TCountryPanelPicture*>(v) != nullptr; }, {320, 250}},
    };
    for (const Case& c : cases) {
        // All rows run through the same checks, so the template number has to be added to a
        // failure to tell which row it came from.
        SCOPED_TRACE(c.number);
        Tree tree(fTemplates.Build(c.number));
        // A failed ASSERT leaves the whole test, so the rows after it are not checked; a failed
        // EXPECT lets them go on.
        ASSERT_NE(tree.root, nullptr);
        EXPECT_EQ(CountViews(tree.root), c.views);
        EXPECT_EQ(tree.root->GetSize(), c.rootSize);
        // "DFLT" stands for the root itself and is not searched for. Template 1002 consists of
        // that one view, so there is no child to find.
        TView* content = std::string(c.contentTag) == "DFLT" ? tree.root : tree.Find(c.contentTag);
        ASSERT_NE(content, nullptr);
        EXPECT_TRUE(c.isContent(content));
    }
}

TEST_F(MenuTemplates, TheLoadScreensLinesComeInTheirTreeOrderAndAreFoundBySlot) {
    gStreamVersion = -2; // a load screen: nothing to show on its plate yet
    Tree tree(fTemplates.Build(1502));
    // Put back straight after the build, before the first ASSERT that could leave the test early.
    // The variable is global, and -2 would otherwise carry over into later tests.
    gStreamVersion = -1;
    TView* main = tree.Find("main");
    ASSERT_NE(main, nullptr);
    // After slt1 the order is not by number: slt3 comes before slt2, and slt7 to slt4 run
    // backwards. A line's place among the children therefore does not tell its slot; only the tag
    // does.
    const std::vector<std::string> lines{"slt0", "slt1", "slt3", "slt2", "slt7", "slt6", "slt5", "slt4"};
    std::vector<std::string> tags = ChildTags(main);
    // Drops the children that follow the eight lines. If there were fewer than eight, resize would
    // fill up with empty strings and the comparison would fail without reading past the end.
    tags.resize(lines.size());
    EXPECT_EQ(tags, lines);
    // Slot 2 is the fourth child, so finding it by tag and checking its place shows that the
    // lookup does not go by position.
    TView* slot2 = tree.Find("slt2");
    ASSERT_NE(slot2, nullptr);
    EXPECT_EQ(slot2->GetLocation(), (Point{73, 360}));
    TView* plate = tree.Find("plat");
    ASSERT_NE(plate, nullptr);
    EXPECT_FALSE(plate->IsShown()) << "the plate waits for something to show";
}

TEST_F(MenuTemplates, ThePreferencesLackCancelAndTheSliderOptionsButKeepTheirCaptions) {
    Tree tree(fTemplates.Build(4150));
    for (const char* tag : {"canc", "opta", "optb"}) EXPECT_EQ(tree.Find(tag), nullptr) << tag;
    for (const char* tag : {"txta", "txtb", "txtc", "txtd", "txte"}) EXPECT_NE(tree.Find(tag), nullptr) << tag;
    auto* madness = dynamic_cast<TMadnessButton*>(tree.Find("opte"));
    ASSERT_NE(madness, nullptr);
    EXPECT_EQ(madness->GetBasePicture(), 4158);
    EXPECT_EQ(madness->GetEventNumber(), 4) << "a check box's own event";
    EXPECT_NE(dynamic_cast<TTwoPicSlider*>(tree.Find("soun")), nullptr);
    EXPECT_NE(dynamic_cast<TTwoPicSlider*>(tree.Find("musi")), nullptr);
}

TEST_F(MenuTemplates, OnlyTheFirstStatusTabIsShown) {
    Tree tree(fTemplates.Build(4300));
    for (int tab = 0; tab < 10; ++tab) {
        // Adding to the id changes its last character, so "tab0" + 6 is "tab6". This works up to
        // 9, the last of the ten tabs.
        TView* view = tree.root->FindSubView(MakeId("tab0") + tab);
        ASSERT_NE(view, nullptr) << tab;
        EXPECT_EQ(view->IsShown(), tab == 0) << tab;
        // Showing and enabling are separate states: nine of the tabs are hidden here, yet all ten
        // must be enabled.
        EXPECT_TRUE(view->IsEnabled()) << "hidden tabs still take clicks";
    }
}

TEST_F(MenuTemplates, TheNativeButtonDialogNestsEachViewInTheOneBefore) {
    Tree tree(fTemplates.Build(1050));
    TView* okay = tree.Find("okok");
    TView* cluster = tree.Find("clus");
    ASSERT_TRUE(okay && cluster);
    // The cluster is a child of the button and not its sibling, so code that walks the root's
    // direct children would not meet it.
    EXPECT_EQ(cluster->GetSuperView(), okay);
    EXPECT_EQ(static_cast<TWindow*>(tree.root)->GetDialogBehavior()->fDefaultId, MakeId("okok"));
}

TEST_F(MenuTemplates, TheMenusButtonsTellTheMenuAndOnlyCancelDismisses) {
    Tree tree(fTemplates.Build(4140));
    for (const char* tag : {"save", "newg", "load", "pref", "cred", "quit", "cncl"}) {
        auto* button = dynamic_cast<TControl*>(tree.Find(tag));
        ASSERT_NE(button, nullptr) << tag;
        // The seven buttons must be controls, since the event number is read through TControl. Six
        // of them send 10, and cncl alone sends 34.
        EXPECT_EQ(button->GetEventNumber(), std::string(tag) == "cncl" ? 34 : 10) << tag;
    }
    // In the warning, by contrast, all five picture buttons carry 34, the number cncl has in the
    // menu.
    Tree warning(fTemplates.Build(2021));
    for (const char* tag : {"pic1", "pic2", "pic3", "pic4", "pic5"}) {
        auto* button = dynamic_cast<TControl*>(warning.Find(tag));
        ASSERT_NE(button, nullptr) << tag;
        EXPECT_EQ(button->GetEventNumber(), 34) << tag;
    }
}

} // namespace

} // namespace menu_templates_test
