// The city screen's templates as the game builds them: the screen 2011, the sixteen
// building windows, the recruiting windows and the two building dialogs, with the classes
// and the views their code looks up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../BuiltTemplates.h"
#include "framework/Ids.h"
#include "framework/Picture.h"
#include "framework/Window.h"
#include "screens/city/AmtBar.h"
#include "screens/city/Arrows.h"
#include "screens/city/BuildingViews.h"
#include "screens/city/CityBars.h"
#include "screens/city/CityProductionView.h"
#include "screens/city/OrderRows.h"
#include "templates/TemplateClasses.h"

namespace city_templates_test {

namespace {

// Checks the city screen's templates against fixed expectations: the class records behind them,
// the tree of views each one builds, and the tags, pictures and states that the views carry. The
// catalogue test needs no built view; the fixture's tests build a template by number, wrap its
// root in a Tree and look views up by tag. Where order or totals matter, Views flattens the tree
// into text lines and TagsStartingWith picks tags out of them. An ASSERT guards most lookups
// before their result is used, and the traces name the template or tag that failed.
std::string TagOf(std::int32_t id) {
    std::string tag(4, ' ');
    // The first character sits in the highest byte, so the shifts run 24, 16, 8, 0. An id of
    // 0x6F722020 gives "or  ", with its two trailing spaces kept.
    for (int i = 0; i < 4; ++i) tag[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(id) >> (24 - 8 * i)) & 0xFF);
    return tag;
}

// The views of the tree in tree order: depth, class and tag.
void Walk(TView* view, int depth, std::vector<std::string>& out) {
    // TagsStartingWith depends on this layout: the tag has to stay the last field of the line,
    // after a space.
    out.push_back(std::to_string(depth) + " " + view->GetRuntimeClass()->name + " " + TagOf(view->GetId()));
    TSubViewIterator it(view);
    // A view is written before its subviews, and each subtree is finished before the next sibling
    // starts. The line order is therefore the tree order that the slot lists are compared with.
    for (TView* sub = it.First(); it.More(); sub = it.Next()) Walk(sub, depth + 1, out);
}

// The root counts as a line of its own at depth 0, so the size of the result is the root plus
// everything below it. A null root gives an empty list, which lets a size check fail instead of
// the walk crashing.
std::vector<std::string> Views(TView* root) {
    std::vector<std::string> out;
    if (root) Walk(root, 0, out);
    return out;
}

// The tags, in tree order, of the views whose tag starts with `prefix`.
std::vector<std::string> TagsStartingWith(const std::vector<std::string>& views, const std::string& prefix) {
    std::vector<std::string> tags;
    for (const std::string& line : views) {
        // Cuts after the last space: "3 TView clu4" gives "clu4". This suits tags that have no
        // space in them, as the slot and radio tags asked for here do.
        const std::string tag = line.substr(line.rfind(' ') + 1);
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // for a prefix and not for the text anywhere in the tag.
        if (tag.rfind(prefix, 0) == 0) tags.push_back(tag);
    }
    return tags;
}

// Each pair names a class and its direct base, not just some ancestor: TTradeSchoolView is listed
// under TIndustryView, which in turn is listed under TBuildingView.
TEST(CityCatalogue, TheCityClassesStandOnTheirBases) {
    const struct {
        const char* name;
        const char* base;
    } cases[] = {
        {"TSidewaysArrow", "TUpDownPictureButton"}, {"TRightLeftView", "TControl"},
        {"TArrowsControl", "TPicture"},             {"TUpDownView", "TControl"},
        {"TAmtBar", "TView"},                       {"TAmtBarCluster", "TUberCluster"},
        {"TIndustryAmtBar", "TAmtBar"},             {"TIndustryCluster", "TAmtBarCluster"},
        {"TRailAmtBar", "TAmtBar"},                 {"TRailCluster", "TAmtBarCluster"},
        {"TShipAmtBar", "TAmtBar"},                 {"TShipyardCluster", "TAmtBarCluster"},
        {"TCityBarCluster", "TUberCluster"},        {"TProductionCluster", "TUberCluster"},
        {"TClosePicture", "TPictureButton"},        {"TCityProductionView", "TNoHilitePicture"},
        {"TBuildingView", "TNoHilitePicture"},      {"TIndustryView", "TBuildingView"},
        {"TTradeSchoolView", "TIndustryView"},      {"TWarehouseView", "TBuildingView"},
        {"TOverlayRadioButton", "TRadioPictureButton"}, {"TShipyardView", "TBuildingView"},
        {"TArmoryView", "TBuildingView"},           {"TUniversityView", "TBuildingView"},
        {"TBuildingConstructionView", "TPicture"},  {"TBuildingExpansionView", "TPicture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(FindTemplateClass(c.name), nullptr);
        const TClassRecord* record = FindClassRecord(c.name);
        // The record is read on the next line, so a missing one has to end the test here.
        ASSERT_NE(record, nullptr);
        // Compares record pointers, so the base must be the very record found under that name.
        EXPECT_EQ(record->base, FindClassRecord(c.base));
    }
}

// The test framework makes a new fixture object for every test, so no test sees templates built by
// another.
class CityTemplates : public ::testing::Test {
protected:
    BuiltTemplates fTemplates;
};

TEST_F(CityTemplates, TheCityScreenHoldsItsViewAndThirteenPlacards) {
    Tree screen(fTemplates.Build(2011));
    const std::vector<std::string> views = Views(screen.root);
    // The total includes the root: 27 is the root and 26 views below it. Adding a view anywhere in
    // the template changes it.
    EXPECT_EQ(views.size(), 27u);
    auto* main = dynamic_cast<TCityProductionView*>(screen.Find("main"));
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->IsEnabled());
    EXPECT_EQ(main->GetPictureId(), 6000);
    for (const char* tag : {"labP", "untr", "trai", "prof", "powe", "sick", "dead", "prod", "grai", "meat", "clot",
                            "hard", "furn"}) {
        SCOPED_TRACE(tag);
        TView* placard = screen.Find(tag);
        ASSERT_NE(placard, nullptr);
        EXPECT_EQ(std::string(placard->GetRuntimeClass()->name), "TPlacard");
        // The placards must hang directly from the main view; one nested deeper would still be
        // found by its tag but fail here.
        EXPECT_EQ(placard->GetSuperView(), main);
        EXPECT_FALSE(placard->IsEnabled());
    }
    for (const char* tag : {"end ", "quer"}) EXPECT_FALSE(screen.Find(tag)->IsShown()) << tag;
    EXPECT_NE(screen.Find("city"), nullptr);
    EXPECT_NE(screen.Find("curs"), nullptr);
}

// Window 9200 + n holds the content class of building n; only the trade school's and
// the warehouse's content views take clicks of their own; housing shows picture 9216.
TEST_F(CityTemplates, EachBuildingHasItsWindowAndContentClass) {
    // Indexed by building number, the same n that is added to 9200 for the window, so the order of
    // the entries matters.
    const char* classes[16] = {"TIndustryView", "TIndustryView", "TIndustryView",    "TIndustryView",
                               "TIndustryView", "TIndustryView", "TIndustryView",    "TShipyardView",
                               "TArmoryView",   "TTradeSchoolView", "TUniversityView", "TIndustryView",
                               "TIndustryView", "TWarehouseView", "TIndustryView",   "TIndustryView"};
    for (int n = 0; n < 16; ++n) {
        SCOPED_TRACE(n);
        Tree window(fTemplates.Build(static_cast<TemplateNumber>(9200 + n)));
        ASSERT_NE(dynamic_cast<TWindow*>(window.root), nullptr);
        auto* content = dynamic_cast<TBuildingView*>(window.Find("DLOG"));
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(std::string(content->GetRuntimeClass()->name), classes[n]);
        EXPECT_EQ(content->IsEnabled(), n == 9 || n == 13);
        // Four buildings leave the 9200 + n pattern: 7 shows 9800, 8 shows 7500, 10 shows 9900 and
        // 15 shows 9216. Any other follows it, so building 3 shows 9203.
        EXPECT_EQ(content->GetPictureId(), n == 15 ? 9216 : n == 7 ? 9800 : n == 8 ? 7500 : n == 10 ? 9900 : 9200 + n);
        // Read from the window itself, not from its content view: 101 for window 9213 and 0 for
        // the other fifteen.
        EXPECT_EQ(window.root->fRefCon, n == 13 ? 101 : 0);
    }
}

// The views each content view requires are there, and every order row has its arrows,
// number and bar of the right classes.
TEST_F(CityTemplates, TheRowsAndMarksTheWindowsNeedAreThere) {
    // The two row lists also fix the class of the row and of its bar, while `required` asks only
    // that a view with the tag exists. Tags are four characters, so short ones are padded with
    // spaces, as in "or  ".
    const struct {
        TemplateNumber number;
        std::vector<const char*> industryRows;
        std::vector<const char*> railRows;
        std::vector<const char*> required;
    } cases[] = {
        {9200, {"fabr"}, {}, {"name", "capT", "expa", "flag", "equa", "labV", "cott", "wool", "or  "}},
        {9203, {"hard", "arma"}, {}, {"name", "capT", "expa", "flag", "stee"}},
        {9204, {"lumb", "pape"}, {}, {"timb"}},
        {9209, {}, {"trai", "prof"}, {"equ1", "equ2", "equ3", "cos1", "cos2", "pap1", "pap2", "untV", "traV", "mon1", "mon2"}},
        {9211, {}, {"powe"}, {"fuel", "equa"}},
        {9212, {}, {"food"}, {"grai", "prod", "fish", "labV"}},
        {9214, {}, {"rail"}, {"stee", "lumb"}},
        {9215, {}, {"popu"}, {"food", "clot", "furn", "prov", "capT"}},
        {9213, {}, {}, {"name", "labo", "powe", "hors", "live", "grai", "prod", "food", "oil ", "fuel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Tree window(fTemplates.Build(c.number));
        ASSERT_NE(window.root, nullptr);
        for (const char* tag : c.industryRows) {
            auto* row = dynamic_cast<TIndustryCluster*>(window.Find(tag));
            ASSERT_NE(row, nullptr) << tag;
            // The search starts at the row, not the window, because every row has a "bar " of its
            // own; window 9203 has two rows, "hard" and "arma".
            EXPECT_NE(dynamic_cast<TIndustryAmtBar*>(row->FindSubView(MakeId("bar "))), nullptr);
            EXPECT_NE(dynamic_cast<TSidewaysArrow*>(row->FindSubView(MakeId("left"))), nullptr);
            EXPECT_NE(dynamic_cast<TSidewaysArrow*>(row->FindSubView(MakeId("rght"))), nullptr);
        }
        for (const char* tag : c.railRows) {
            auto* row = dynamic_cast<TRailCluster*>(window.Find(tag));
            ASSERT_NE(row, nullptr) << tag;
            EXPECT_NE(dynamic_cast<TRailAmtBar*>(row->FindSubView(MakeId("bar "))), nullptr);
            EXPECT_NE(row->FindSubView(MakeId("move")), nullptr);
        }
        // Gathers the absent tags so that one failure lists them all, for example "cott;wool;",
        // instead of stopping at the first.
        std::string missing;
        for (const char* tag : c.required)
            if (!window.Find(tag)) missing += std::string(tag) + ";";
        EXPECT_EQ(missing, "");
    }
}

TEST_F(CityTemplates, TheRecruitingWindowsHoldTheirSlotsInTheirOrder) {
    const struct {
        TemplateNumber number;
        std::size_t views;
        const char* cls;
        std::vector<std::string> slots; // the "clu" tags in tree order
        std::vector<std::string> radios;
    } cases[] = {
        {9208, 70, "TArmoryView", {"clu4", "clu6", "clu3", "clu5", "clu2", "clu7", "clu1", "clu0"},
         {"civ4", "civ6", "civ3", "civ5", "civ2", "civ7", "civ1", "civ0"}},
        {9207, 49, "TShipyardView", {"clu0", "clu1", "clu2", "clu3", "clu4", "clu5", "clu6", "clu7"}, {}},
        {9210, 57, "TUniversityView", {"clu0", "clu1", "clu2", "clu3", "clu4", "clu8", "clu5"},
         {"civ0", "civ1", "civ2", "civ3", "civ4", "civ8", "civ5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Tree window(fTemplates.Build(c.number));
        const std::vector<std::string> views = Views(window.root);
        EXPECT_EQ(views.size(), c.views);
        ASSERT_NE(window.Find("DLOG"), nullptr);
        EXPECT_EQ(std::string(window.Find("DLOG")->GetRuntimeClass()->name), c.cls);
        // Compares whole lists, so a slot that is extra, absent or out of order fails. The
        // armory's tree starts with clu4, not clu0.
        EXPECT_EQ(TagsStartingWith(views, "clu"), c.slots);
        // For the shipyard the expected list is empty, which checks that the window has no "civ"
        // view at all.
        EXPECT_EQ(TagsStartingWith(views, "civ"), c.radios);
        // Each slot's row holds its count between minus and plus.
        for (const std::string& slot : c.slots) {
            TView* row = window.Find(slot);
            ASSERT_NE(row, nullptr) << slot;
            for (const char* part : {"numb", "minu", "plus"}) {
                std::uint32_t id = 0;
                // The tag is a pointer taken from a list here, not a literal, so it is converted
                // at run time and the conversion is checked before the id is used.
                ASSERT_TRUE(TagFromText(part, id));
                EXPECT_NE(row->FindSubView(static_cast<std::int32_t>(id)), nullptr) << slot << " " << part;
            }
        }
    }
    Tree shipyard(fTemplates.Build(9207));
    for (int k = 0; k < 8; ++k) {
        auto* button = dynamic_cast<TOverlayRadioButton*>(shipyard.Find("but" + std::to_string(k)));
        ASSERT_NE(button, nullptr) << k;
        // Picture numbers go up by two per button: button 0 has 9808, button 1 has 9810 and button
        // 7 has 9822.
        EXPECT_EQ(button->GetPictureId(), 9808 + 2 * k);
    }
    Tree university(fTemplates.Build(9210));
    // The university's slot numbers have a gap, going from 5 to 8, so code that counts through the
    // slots must expect null for 6 and 7.
    for (const char* absent : {"clu6", "clu7", "civ6", "civ7", "num6", "num7"}) EXPECT_EQ(university.Find(absent), nullptr);
}

TEST_F(CityTemplates, TheBuildingDialogsAreModalWithTheirButtons) {
    for (TemplateNumber number : {TemplateNumber{9220}, TemplateNumber{9221}}) {
        SCOPED_TRACE(number);
        Tree dialog(fTemplates.Build(number));
        auto* window = dynamic_cast<TWindow*>(dialog.root);
        ASSERT_NE(window, nullptr);
        EXPECT_NE(window->IsModal(), 0);
        for (const char* tag : {"okay", "cncl"}) {
            auto* button = dynamic_cast<TUpDownPictureButton*>(dialog.Find(tag));
            ASSERT_NE(button, nullptr) << tag;
            // Both buttons carry the same event number, so the number alone does not tell "okay"
            // from "cncl".
            EXPECT_EQ(button->GetEventNumber(), 34);
        }
        EXPECT_FALSE(dialog.Find("warn")->IsShown());
    }
    Tree construction(fTemplates.Build(9220));
    // The two dialogs use the same "DLOG" tag for their content; only its class tells construction
    // from expansion.
    EXPECT_NE(dynamic_cast<TBuildingConstructionView*>(construction.Find("DLOG")), nullptr);
    Tree expansion(fTemplates.Build(9221));
    EXPECT_NE(dynamic_cast<TBuildingExpansionView*>(expansion.Find("DLOG")), nullptr);
}

} // namespace

} // namespace city_templates_test
