// The seventeen builders reading the template library through the runtime operations, as
// the view factory asks them: lookup by number, first builder wins, the trees and settings
// they make, and refusals that leave nothing behind.

#include "templates/TemplateLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../framework/ViewTestSupport.h"
#include "screens/GameWindow.h"
#include "screens/HistoryView.h"
#include "framework/Cluster.h"
#include "framework/Command.h"
#include "framework/DeluxeText.h"
#include "framework/EditText.h"
#include "framework/Failure.h"
#include "framework/NumberText.h"
#include "framework/Picture.h"
#include "framework/StaticText.h"
#include "framework/UpDownPictureButton.h"
#include "framework/ViewFactory.h"
#include "gfx/Pack.h"
#include "engine/SimMgr.h"
#include "host/DisplayMgr.h"
#include "screens/setup/CheatViews.h"
#include "screens/toolbar/NavyToolbar.h"
#include "screens/toolbar/UnitToolbars.h"
#include "framework/PictureButton.h"
#include "framework/PictureViews.h"
#include "support/paths/TestPaths.h"
#include "templates/TemplateClasses.h"
#include "templates/TemplateRuntime.h"

namespace template_build_test {

// A view class whose construction fails while gFailNextTemplateView is set.
bool gFailNextTemplateView = false;

class TFailingTemplateView : public TView {
    KV_DECLARE_CLASS(TFailingTemplateView)

public:
    TFailingTemplateView() {
        // The TView part is already built when the body runs, so a view that fails here has been
        // announced to the lifetime observer as made. The failing-build test depends on that: it
        // counts three views made, this one included, and none alive afterwards.
        if (gFailNextTemplateView) KV_FAILURE(9, 9);
    }
};
// Registers the class under its name, which lets a template record name it as its class just like
// one of the program's own views.
KV_IMPLEMENT_CLASS(TFailingTemplateView, TView)

namespace {

// Counts the views alive that were made while it is installed.
class TViewCount : public TViewLifetimeObserver {
public:
    // The counters are declared before fOuter, so both are already zero when this object becomes
    // the observer. The observer it replaces is kept in fOuter and hears nothing while this one is
    // installed, because the two callbacks only count and do not pass the call on.
    TViewCount() : fOuter(SetViewLifetimeObserver(this)) {}
    // Puts the earlier observer back, so counters must end in the reverse order of their making.
    // As locals of a test or of a loop round they do so by scope.
    ~TViewCount() override { SetViewLifetimeObserver(fOuter); }
    TViewCount(const TViewCount&) = delete;
    TViewCount& operator=(const TViewCount&) = delete;

    void ViewMade(TView*) override { ++made, ++alive; }
    // Counts any view that goes, even one made before this observer was installed, which would
    // take alive below what the build left. Install the counter just before the build under test
    // so that zero means the build freed all it made.
    void ViewGone(TView*) override { --alive; }

    int made = 0;
    int alive = 0;

private:
    TViewLifetimeObserver* fOuter;
};

// Fixture with its own factory and a swappable template library. The library is global state read
// by the builders, so a test first installs one with UseSource or UseUnchecked and then asks
// fFactory for views by number.
class TemplateBuild : public ViewFixture {
protected:
    // The installed library is remembered before a test can replace it. The builders go into the
    // factory in the order TemplateBuilders gives them, and that order matters: when two builders
    // know the same number, the earlier one answers.
    TemplateBuild() : fPrevious(CurrentTemplateLibrary()) {
        for (const TViewCreator builder : TemplateBuilders()) fFactory.RegisterCreator(builder);
    }
    // Both globals are put back here rather than at the end of the tests, because an ASSERT that
    // fails returns early. Without this, one failing test would leave its library or the failure
    // flag behind for the next.
    ~TemplateBuild() override {
        SetTemplateLibrary(fPrevious);
        gFailNextTemplateView = false;
    }

    // Uses the templates of the source (any builder) as the library.
    void UseSource(const std::string& source) {
        // The source is parsed into a table that is not yet installed. A parse error ends this
        // helper before the swap, so a half-read table does not become the library; the test that
        // called it still goes on.
        auto library = std::make_shared<TemplateTableRead>();
        std::string error;
        ASSERT_TRUE(ParseTemplateSource(source, library->templates, error)) << error;
        SetTemplateLibrary(library);
    }
    // Uses the templates as they stand, unchecked (as a table changed after its check).
    void UseUnchecked(std::vector<ViewTemplate> templates) {
        // Skips ParseTemplateSource, so records that do not suit their class reach the builders as
        // they are. The tests of refusals need this, since they are about what happens during a
        // build and not while reading.
        auto library = std::make_shared<TemplateTableRead>();
        library->templates = std::move(templates);
        SetTemplateLibrary(library);
    }
    // The message boxes the headless display has recorded so far in this test. The list grows over
    // the test, so a test that builds twice compares the total.
    std::vector<plat::MessageBoxRequest> Boxes() { return fHeadless.boxes().shown(); }

    TViewFactory fFactory;
    std::shared_ptr<const TemplateTableRead> fPrevious;
};

// Takes the bytes from the highest to the lowest, so the first letter of the tag is the top byte:
// 0x6469706C gives "dipl". Spaces are kept, and a three-letter tag therefore comes out with its
// trailing blank, as in "map ".
std::string TagText(std::int32_t id) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((id >> shift) & 0xFF);
    return text;
}

// The views of the tree in tree order as "<depth> <class> <tag> h,v,w,h".
std::vector<std::string> Describe(TView* view, int depth = 0) {
    // The view writes its own line first and then the lines of each subview in iterator order, one
    // depth further down. This is the order in which a template lists its views, so the result can
    // be compared with a layout line by line. Hidden and disabled views are listed like the
    // others; their state is not part of the line.
    std::vector<std::string> lines;
    const Point at = view->GetLocation();
    const Point size = view->GetSize();
    lines.push_back(std::to_string(depth) + " " + view->GetRuntimeClass()->name + " " + TagText(view->GetId()) + " " +
                    At(at) + "," + At(size));
    TSubViewIterator it(view);
    for (TView* sub = it.First(); it.More(); sub = it.Next())
        for (std::string& line : Describe(sub, depth + 1)) lines.push_back(std::move(line));
    return lines;
}

// Number 500 is given to two builders with different tags, so the tag of the root tells which one
// answered. After the class and tag a view line holds place, size, the enabled flag, the shown
// flag and the reference value; 600 has a place other than zero for the offset test.
constexpr const char* kLookups = R"(
template 500 BuildTemplatesDiplomacy
0 TView "dipl" 0 0 10 10 1 1 0
template 500 BuildTemplatesMinisters
0 TView "mini" 0 0 10 10 1 1 0
template 600 BuildTemplatesMinisters
0 TView "mini" 62 37 10 10 1 1 0
template 40000 BuildTemplatesUniversity
0 TView "high" 0 0 10 10 1 1 0
)";

TEST_F(TemplateBuild, TheFirstBuilderThatKnowsTheNumberBuildsItAndOnlyTheLow16BitsCount) {
    UseSource(kLookups);
    struct Case {
        TemplateNumber number;
        const char* tag;
    };
    // 40000 is beyond the signed 16-bit range. Its low 16 bits are 0x9C40, which read as a signed
    // number are -25536, and the template must still be found under the 40000 written in the
    // source.
    const Case cases[] = {
        {500, "dipl"},                                  // the fourth builder before the eighth
        {600, "mini"},                                  // only the eighth knows it
        {static_cast<TemplateNumber>(40000), "high"},   // the low 16 bits of the number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        TView* root = fFactory.CreateView(c.number, 0);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(TagText(root->GetId()), c.tag);
        root->Free();
    }
}

TEST_F(TemplateBuild, AnUnknownNumberBuildsNothingAndLeavesTheRuntimeEmpty) {
    UseSource(kLookups);
    // Installed before the first request, so that made also catches a view that is built and freed
    // again within a refused request. Checking only for a null result would miss that.
    TViewCount count;
    for (const TemplateNumber number : {TemplateNumber{3900}, TemplateNumber{0}, TemplateNumber{-1}}) {
        EXPECT_EQ(fFactory.CreateView(number, 0), nullptr);
        // The second way in must refuse as well, with an offset to apply but no root to apply it
        // to.
        EXPECT_EQ(fFactory.CreateViewIn(0, nullptr, number, Point{10, 20}), nullptr);
    }
    EXPECT_EQ(count.made, 0);
    // The parent stack and the current view belong to the template runtime and outlive a single
    // request. Anything left there would be taken as the surroundings of the next build.
    EXPECT_EQ(TemplateParentDepth(), 0u);
    EXPECT_EQ(TemplateCurrentView(), nullptr);
    EXPECT_TRUE(Boxes().empty());

    // Without a library every builder knows nothing.
    SetTemplateLibrary(std::make_shared<TemplateTableRead>());
    EXPECT_EQ(fFactory.CreateView(500, 0), nullptr);
    EXPECT_EQ(count.made, 0);
}

TEST_F(TemplateBuild, TheOffsetMovesTheRootAndASuperviewTakesItBehindItsOtherSubviews) {
    UseSource(kLookups);
    // With a zero offset the root stands where its record puts it, at 62,37. This is the base for
    // the sum checked below.
    TView* plain = fFactory.CreateViewIn(0, nullptr, 600, Point{});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetLocation(), (Point{62, 37}));
    plain->Free();

    TWindow* super = MakeWindow({0, 0}, {100, 100});
    auto* existing = new TView();
    existing->IView(0, super, Point{}, Point{5, 5});
    TView* moved = fFactory.CreateViewIn(0, super, 600, Point{10, 20});
    ASSERT_NE(moved, nullptr);
    // The offset is added to the place in the record and does not replace it: 62 + 10 is 72 and 37
    // + 20 is 57.
    EXPECT_EQ(moved->GetLocation(), (Point{72, 57}));
    EXPECT_EQ(moved->GetSuperView(), super);
    TSubViewIterator it(super);
    // The existing view was attached first, yet the built one comes first from the iterator. A new
    // root therefore goes to the head of the superview's list, and code that walks or draws the
    // subviews in order depends on that.
    EXPECT_EQ(it.First(), moved);
    EXPECT_EQ(it.Next(), existing);
}

// A tree of every setting: the views in tree order with their settings applied.
constexpr const char* kEverySetting = R"(
template 700 BuildTemplatesGeneral
0 TWindow "WIND" 62 37 300 200 1 1 99 window 12 1 1 dialog 0 0 "okay" "cncl"
1 TPicture "DLOG" 0 0 300 200 0 1 0 control 10 0 0 0 0 picture -1
2 TStaticText "titl" 1 2 3 4 0 0 0 cursor 1 0 color 255 16777215 control 13 1 2 3 4 text "Title" 3 1 14 8469784 -2
2 TNumberText "numb" 5 6 7 8 1 1 -5 text "placeholder" 0 0 0 0 1 number 42 -10 100
2 TCluster "clus" 9 10 11 12 0 1 0 control 5 0 0 0 0 member "opt2"
3 TUpDownPictureButton "opt1" 0 0 25 25 1 1 0 control 12 0 0 0 0
3 TUpDownPictureButton "opt2" 30 0 25 25 1 1 0 control 12 0 0 0 0
2 TDeluxeText "info" 17 150 354 94 1 1 0 cursor 1 0
)";

TEST_F(TemplateBuild, EveryViewGetsItsRecordAndSettingsInTreeOrder) {
    UseSource(kEverySetting);
    TView* root = fFactory.CreateView(700, 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Describe(root), (std::vector<std::string>{
                                  "0 TWindow WIND 62,37,300,200",
                                  "1 TPicture DLOG 0,0,300,200",
                                  "2 TStaticText titl 1,2,3,4",
                                  "2 TNumberText numb 5,6,7,8",
                                  "2 TCluster clus 9,10,11,12",
                                  "3 TUpDownPictureButton opt1 0,0,25,25",
                                  "3 TUpDownPictureButton opt2 30,0,25,25",
                                  "2 TDeluxeText info 17,150,354,94",
                              }));
    // The expected values from here on are the words of kEverySetting read back through the views.
    // For the window, "window 12 1 1" gives the kind, the floating flag and the close box, and the
    // 99 before it is the reference value.
    auto* window = dynamic_cast<TWindow*>(root);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->fRefCon, 99);
    EXPECT_EQ(window->GetWindowKindValue(), 12);
    EXPECT_TRUE(window->IsFloating());
    EXPECT_TRUE(window->HasCloseBox());
    TDialogBehavior* behavior = window->GetDialogBehavior();
    EXPECT_EQ(behavior->fModal, 0);
    EXPECT_EQ(behavior->fDefaultId, MakeId("okay"));
    EXPECT_EQ(behavior->fCancelId, MakeId("cncl"));
    // The behaviour is present and filled in, yet not enabled; the ids of its default and cancel
    // buttons are kept all the same.
    EXPECT_FALSE(behavior->IsEnabled());

    auto* picture = dynamic_cast<TPicture*>(root->FindSubView(MakeId("DLOG")));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->IsEnabled());
    EXPECT_EQ(picture->GetEventNumber(), 10);

    // The title is two levels below the root, inside the DLOG picture, so this also relies on
    // FindSubView searching the whole tree and not just the direct subviews.
    auto* title = dynamic_cast<TStaticText*>(root->FindSubView(MakeId("titl")));
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->IsShown());
    EXPECT_FALSE(title->SubviewsWantCursor());
    ASSERT_NE(title->GetColorRecord(), nullptr);
    EXPECT_EQ(title->GetColorRecord()->fColor, 255u);      // the text colour: the second word
    EXPECT_EQ(title->GetColorRecord()->fValue, 16777215);  // the back colour: the first
    EXPECT_EQ(title->GetTextInset(), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(title->Text(), "Title");
    // The four numbers after the text become the style in the same order, and the fifth, -2, is
    // the justification, which is held apart from the style.
    EXPECT_EQ(title->GetTextStyle(), (TextStyle{3, 1, 14, 8469784}));
    EXPECT_EQ(title->GetJustification(), -2);

    auto* number = dynamic_cast<TNumberText*>(root->FindSubView(MakeId("numb")));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->fRefCon, -5);
    EXPECT_EQ(number->GetMinimum(), -10);
    EXPECT_EQ(number->GetMaximum(), 100);
    EXPECT_EQ(number->Text(), "42"); // the value replaces the placeholder

    auto* cluster = dynamic_cast<TCluster*>(root->FindSubView(MakeId("clus")));
    ASSERT_NE(cluster, nullptr);
    // The cluster's line names "opt2" before the lines of the two buttons, so the choice is given
    // while the member does not exist yet. It must still stand once the buttons have been built
    // into the cluster.
    EXPECT_EQ(cluster->GetSelectedId(), MakeId("opt2"));
    EXPECT_EQ(root->FindSubView(MakeId("opt2"))->GetSuperView(), cluster);

    // Its creation step leaves the deluxe text not clickable, so disabled.
    auto* info = dynamic_cast<TDeluxeText*>(root->FindSubView(MakeId("info")));
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->IsClickable());
    EXPECT_FALSE(info->IsEnabled());
    EXPECT_EQ(TemplateParentDepth(), 0u);
}

// Template `number` of the sixth builder, unchecked: a window, its content view and inside
// that one view of the class with the settings.
ViewTemplate ThreeDeep(std::int32_t number, const char* className, std::uint32_t settings = 0) {
    // The 6 selects the builder, and the number and builder together identify the template. The
    // view of interest comes last on purpose: the window and its content view already exist when
    // it is reached, so a refusal has something to clean up.
    ViewTemplate made{number, 6, {}};
    made.views.resize(3);
    made.views[0].className = "TWindow";
    made.views[1].depth = 1;
    made.views[1].className = "TView";
    made.views[2].depth = 2;
    made.views[2].className = className;
    made.views[2].settings = settings;
    return made;
}

TEST_F(TemplateBuild, ARecordThatDoesNotFitItsViewRefusesTheTemplateAndLeavesNothing) {
    // All cases use number 720 and differ only in the class and settings of the innermost view.
    // Because each round installs a new library holding one case, the shared number cannot pick up
    // an earlier one.
    const auto one = [](const char* className, std::uint32_t settings) { return ThreeDeep(720, className, settings); };
    struct Case {
        const char* what;
        ViewTemplate source;
    };
    const Case cases[] = {
        {"a picture setting on a static text", one("TStaticText", kSettingPicture)},
        {"a window setting on a picture", one("TPicture", kSettingWindow)},
        {"a number setting on an edit text", one("TEditText", kSettingNumber)},
        {"a class that is not registered", one("TNoSuchView", 0)},
        {"a registered class that is not a view", one("TBehavior", 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseUnchecked({c.source});
        TViewCount count;
        // Taken after the library is installed and before the build. The window of the refused
        // template must not remain in the global list, and comparing with the earlier size keeps
        // the check independent of windows that are already there.
        const std::size_t windows = gWindowList.size();
        EXPECT_EQ(fFactory.CreateView(720, 0), nullptr);
        // Shows that the refusal came in the middle of the build. If the template had been
        // rejected before its first view, the checks for leftovers below would pass without
        // proving anything.
        EXPECT_GT(count.made, 0);
        EXPECT_EQ(count.alive, 0);
        EXPECT_EQ(gWindowList.size(), windows);
        EXPECT_EQ(TemplateParentDepth(), 0u);
        EXPECT_EQ(TemplateRoot(), nullptr);
    }
}

TEST_F(TemplateBuild, AViewThatFailsToBeMadeFreesTheBuildAndRestoresTheDrawingFlag) {
    UseUnchecked({ThreeDeep(730, "TFailingTemplateView")});
    gFailNextTemplateView = true;
    // Both states of the flag are tried because a build that simply switched drawing on, or off,
    // at its end would pass one of them. The second round also shows that the runtime can be used
    // again after a failure.
    for (const int drawing : {0, 1}) {
        SCOPED_TRACE(drawing);
        SetDrawingEnabled(drawing);
        TViewCount count;
        EXPECT_EQ(fFactory.CreateView(730, 0), nullptr);
        EXPECT_EQ(IsDrawingEnabled(), drawing);
        // The three are the window, its content view and the failing view.
        EXPECT_EQ(count.made, 3); // the failing view counts as made, then gone
        EXPECT_EQ(count.alive, 0);
        EXPECT_EQ(TemplateParentDepth(), 0u);
    }
    // Two rounds with one box each. A refusal for an unknown number shows no box, whereas a
    // failure during construction is told to the user.
    EXPECT_EQ(Boxes().size(), 2u); // the failure reported each time
}

// Every class of the catalogue is registered, and its families are those of its ancestry.
TEST(TemplateCatalogue, EveryClassIsRegisteredWithTheFamiliesOfItsBases) {
    const std::span<const TClassRecord* const> records = TemplateClassRecords();
    // The loop below uses one index for both lists, so equal lengths are required before it
    // starts. Entry i of the records must belong to entry i of the catalogue, which the name
    // comparison then confirms.
    ASSERT_EQ(records.size(), TemplateClasses().size());
    const struct {
        TemplateFamily family;
        const TClassRecord* base;
    } bases[] = {
        {kFamilyView, &TView::kClassRecord},       {kFamilyControl, &TControl::kClassRecord},
        {kFamilyPicture, &TPicture::kClassRecord}, {kFamilyCluster, &TCluster::kClassRecord},
        {kFamilyText, &TStaticText::kClassRecord}, {kFamilyNumber, &TNumberText::kClassRecord},
        {kFamilyWindow, &TWindow::kClassRecord},
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TemplateClass& type = TemplateClasses()[i];
        SCOPED_TRACE(std::string(type.name));
        EXPECT_EQ(records[i]->name, type.name);
        // The lookup by name must lead to the very same record object, not just to one with an
        // equal name, because ancestry and bases are compared by record address.
        EXPECT_EQ(FindClassRecord(type.name), records[i]);
        // The comparison works in both directions: a family flag without the base fails just as a
        // base without its flag does. When a class moves to another base, its families in the
        // catalogue have to change with it.
        for (const auto& base : bases)
            EXPECT_EQ((type.families & base.family) != 0, records[i]->IsDerivedFrom(base.base)) << base.base->name;
    }
}

// The classes the map screen names are in the catalogue on their own bases, so that a
// template naming them builds before their behaviour exists.
TEST(TemplateCatalogue, TheMapScreensClassesStandOnTheirBases) {
    const struct {
        const char* name;
        const char* base;
    } cases[] = {
        {"TToolBarCluster", "TCluster"},        {"TUnitToolbarCluster", "TUberCluster"},
        {"TCloseButton", "TPictureButton"},     {"TCloseParentButton", "TButton"},
        {"TArmyToolbar", "TUnitToolbarCluster"}, {"TCivToolbar", "TCluster"},
        {"TCivDescription", "TView"},           {"TArmyPlacard", "TPicture"},
        {"TNumberedArrowButton", "TControl"},   {"TOceanDialog", "TWorldView"},
        {"TNavyToolbarCluster", "TUberCluster"}, {"TShipFractionCluster", "TCluster"},
        {"TDisappearingButton", "TPicture"},
        {"TMapDialog", "TWorldView"},           {"TMapUberUberPicture", "TOffLimitsPicture"},
        {"TMapUberPicture", "TMapUberUberPicture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(FindTemplateClass(c.name), nullptr);
        const TClassRecord* record = FindClassRecord(c.name);
        ASSERT_NE(record, nullptr);
        // Compares the direct base, not some ancestor. Longer chains are covered link by link:
        // TMapUberPicture stands on TMapUberUberPicture, and that one on TOffLimitsPicture.
        EXPECT_EQ(record->base, FindClassRecord(c.base));
    }
}

// --- the templates of the game ---------------------------------------------------------------

class GameTemplates : public TemplateBuild {
protected:
    // The base fixture has already remembered the previous library when this runs, so its
    // destructor also undoes the installation made here. The checks are EXPECT because the ASSERT
    // macros return from the function and cannot be used in a constructor.
    GameTemplates() {
        gfx::Pack pack;
        EXPECT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/data.kpk")) << pack.error();
        // The pack is a local that closes at the end of this constructor, so its table is read
        // into the library here, while the pack is still open.
        const std::span<const std::uint8_t> table = pack.find(gfx::PackType::Table, kTemplateTableName);
        auto library = std::make_shared<TemplateTableRead>();
        std::string error;
        EXPECT_TRUE(ReadTemplateTable(table, *library, error)) << error;
        // Reading can succeed as a whole and still set single templates aside in refused. The list
        // must be empty, or a test that asks for such a number would fail with nothing but a
        // missing view.
        EXPECT_TRUE(library->refused.empty());
        SetTemplateLibrary(library);
    }
};

TEST_F(GameTemplates, TheMainWindowNoticeAndTextQueryBuildWithTheirViews) {
    struct Case {
        TemplateNumber number;
        std::vector<std::string> views;
    };
    // These lists fix classes, tags, places and order, not visibility. The notice's cncl button
    // stands here among the others although it starts hidden, as the settings test below shows.
    const Case cases[] = {
        {2001, {"0 TGameWindow WIND 5,50,600,400"}},
        {2002, {"0 TGameWindow WIND 0,40,640,480"}},
        {2020,
         {"0 TWindow WIND 100,80,390,282", "1 TPicture DLOG 0,0,390,282", "2 TStaticText titl 111,33,170,95",
          "2 TUpDownPictureButton okay 310,248,61,24", "2 TUpDownPictureButton cncl 17,248,61,24",
          "2 TPicture coat 295,12,84,125", "2 TDeluxeText info 17,150,354,94"}},
        {954,
         {"0 TWindow WIND 160,138,250,175", "1 TPicture DLOG 0,0,250,175", "2 TStaticText inst 37,22,181,59",
          "2 TEditText plan 40,95,174,23", "2 TUpDownPictureButton okay 158,138,61,24"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        TView* root = fFactory.CreateView(c.number, 0);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(Describe(root), c.views);
        root->Free();
    }
}

TEST_F(GameTemplates, TheirSettingsAreThoseTheCallersRelyOn) {
    auto* game = dynamic_cast<TGameWindow*>(fFactory.CreateView(2002, 0));
    // One check covers two cases: no view was built, or the root is of another class, since the
    // cast gives null for both.
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->IsEnabled());
    EXPECT_EQ(game->GetWindowKindValue(), 4);
    ASSERT_NE(game->GetColorRecord(), nullptr);
    EXPECT_EQ(game->GetColorRecord()->fColor, 0u);
    EXPECT_EQ(game->GetColorRecord()->fValue, 16777215);
    // No dialog behaviour in the template: the constructor's, modal without buttons.
    EXPECT_EQ(game->IsModal(), 1);
    EXPECT_EQ(game->GetDialogBehavior()->fDefaultId, kBlankId);
    game->Free();

    TView* notice = fFactory.CreateView(2020, 0);
    ASSERT_NE(notice, nullptr);
    auto* okay = dynamic_cast<TUpDownPictureButton*>(notice->FindSubView(MakeId("okay")));
    auto* cancel = dynamic_cast<TUpDownPictureButton*>(notice->FindSubView(MakeId("cncl")));
    ASSERT_TRUE(okay && cancel);
    EXPECT_EQ(okay->GetEventNumber(), 34);
    EXPECT_EQ(okay->GetPictureId(), 9410);
    EXPECT_TRUE(okay->IsEnabled() && okay->IsShown());
    EXPECT_FALSE(cancel->IsEnabled() || cancel->IsShown()); // its callers show it for a choice
    // The unchecked cast rests on the root of 2020 being a TWindow, which the tree test above
    // establishes.
    EXPECT_EQ(static_cast<TWindow*>(notice)->IsModal(), 1);
    auto* title = dynamic_cast<TStaticText*>(notice->FindSubView(MakeId("titl")));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetTextStyle(), (TextStyle{3, 1, 14, 0}));
    EXPECT_EQ(title->GetJustification(), 1);
    notice->Free();

    TView* query = fFactory.CreateView(954, 0);
    ASSERT_NE(query, nullptr);
    auto* text = dynamic_cast<TEditText*>(query->FindSubView(MakeId("plan")));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetEventNumber(), 6);
    EXPECT_EQ(text->GetTextInset(), (Rect{3, 3, 3, 3}));
    EXPECT_TRUE(text->WantsCursor());
    EXPECT_FALSE(text->SubviewsWantCursor());
    EXPECT_EQ(query->FindSubView(MakeId("cncl")), nullptr); // no cancel
    query->Free();
}

TEST_F(GameTemplates, TheDeveloperAndHistoryTemplatesHoldTheViewsTheirCodeFinds) {
    TView* cheat = fFactory.CreateView(15000, 0);
    ASSERT_NE(cheat, nullptr);
    EXPECT_EQ(Describe(cheat), std::vector<std::string>{"0 TWindow wind 156,56,200,200"});
    EXPECT_EQ(static_cast<TWindow*>(cheat)->IsModal(), 1);
    EXPECT_EQ(static_cast<TWindow*>(cheat)->GetDialogBehavior()->fDefaultId, kBlankId);
    cheat->Free();

    TView* developer = fFactory.CreateView(15001, 0);
    ASSERT_NE(developer, nullptr);
    EXPECT_NE(dynamic_cast<TDeveloperPanel*>(developer->FindSubView(MakeId("DLOG"))), nullptr);
    for (const std::int32_t tag : {TDeveloperPanel::kTechButton, TDeveloperPanel::kPowerButton}) {
        auto* button = dynamic_cast<TControl*>(developer->FindSubView(tag));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetEventNumber(), kEventTemplateButton);
    }
    developer->Free();

    TView* name = fFactory.CreateView(7250, 0);
    ASSERT_NE(name, nullptr);
    // The name field is looked up from the content view and not from the window, so the test also
    // fixes that the field lies inside the content.
    TView* content = name->FindSubView(MakeId("DLOG"));
    ASSERT_NE(content, nullptr);
    EXPECT_NE(dynamic_cast<TEditText*>(content->FindSubView(MakeId("name"))), nullptr);
    EXPECT_EQ(static_cast<TWindow*>(name)->GetDialogBehavior()->fDefaultId, MakeId("okay"));
    name->Free();

    TView* history = fFactory.CreateView(3901, 0);
    ASSERT_NE(history, nullptr);
    EXPECT_NE(dynamic_cast<THistoryView*>(history->FindSubView(MakeId("main"))), nullptr);
    // The tags come from HistoryRowTag, the screen's own function, so the template must supply a
    // static text for each row the code can ask for.
    for (int r = 0; r < kHistoryRows; ++r) {
        auto* row = dynamic_cast<TStaticText*>(history->FindSubView(HistoryRowTag(r)));
        ASSERT_NE(row, nullptr) << r;
        EXPECT_FALSE(row->IsShown()) << "the set-up shows the rows it fills";
    }
    auto* done = dynamic_cast<TControl*>(history->FindSubView(THistoryView::kDoneButton));
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->GetEventNumber(), kEventTemplateButton);
    history->Free();
}

// The records of the game's template as "<depth> <class> <tag> h,v,w,h", shown views marked
// " shown".
std::vector<std::string> Records(const ViewTemplate& each) {
    // Works on the records of the table without building a view. What it shows is the layout as
    // stored, before a creation step or a view's own code could change it, which is why the shown
    // flag can be added here.
    std::vector<std::string> lines;
    for (const TemplateView& v : each.views)
        lines.push_back(std::to_string(v.depth) + " " + v.className + " " + TagText(static_cast<std::int32_t>(v.tag)) +
                        " " + std::to_string(v.h) + "," + std::to_string(v.v) + "," + std::to_string(v.width) + "," +
                        std::to_string(v.height) + (v.shown ? " shown" : ""));
    return lines;
}

// The result points into the installed library. The local shared pointer ends with this function,
// so the template stays valid only as long as that library remains installed; do not hold it
// across SetTemplateLibrary. Null means no library or no template with this number.
const ViewTemplate* GameTemplate(std::int32_t number) {
    const std::shared_ptr<const TemplateTableRead> library = CurrentTemplateLibrary();
    if (!library) return nullptr;
    for (const ViewTemplate& each : library->templates)
        if (each.number == number) return &each;
    return nullptr;
}

// The two help windows stand as their layouts give them: the briefing window's date line and
// subject at the top beside the coat of arms, its page text across the lower part and the
// links over it; the terrain help's tiles in the top corners, the place and the feature's
// name between them, the explanation across the window and the features in two columns of six.
TEST_F(GameTemplates, TheHelpWindowsStandAsTheirLayoutsGive) {
    const struct {
        std::int32_t number;
        std::int16_t picture;
        std::vector<std::string> views;
    } cases[] = {
        {3000,
         3000,
         {"0 THelpWindow WIND 100,100,390,315 shown", "1 THelpPicture DLOG 0,0,390,315 shown",
          "2 TScrollView swin 21,146,363,163 shown", "2 TNoHiliteText nam1 15,187,244,15",
          "2 TNoHiliteText nam2 15,204,244,15", "2 TNoHiliteText nam3 15,221,244,15",
          "2 TNoHiliteText nam4 15,238,361,15", "2 TNoHiliteText nam5 15,255,361,15",
          "2 TNoHiliteText prev 265,187,110,15", "2 TNoHiliteText next 265,204,110,15",
          "2 TNoHiliteText more 265,221,110,15", "2 TStaticText titl 105,14,181,62 shown",
          "2 TNoHiliteText togl 104,123,182,15", "2 TPicture coat 295,12,84,125 shown",
          "2 TStaticText subj 105,81,181,31 shown"}},
        {3005,
         3005,
         {"0 TFloatWindow WIND 100,100,390,300 shown", "1 TTerrainHelpPicture DLOG 0,0,390,300 shown",
          "2 TDeluxeText info 9,91,373,57 shown", "2 TStaticText titl 85,11,219,45 shown",
          "2 TNoHiliteText i00a 14,178,180,15", "2 TNoHiliteText i00b 14,195,180,15",
          "2 TNoHiliteText i00c 14,212,180,15", "2 TNoHiliteText i00d 14,229,180,15",
          "2 TNoHiliteText i00e 14,246,180,15", "2 TNoHiliteText i00f 14,263,180,15",
          "2 TNoHiliteText i00g 198,178,180,15", "2 TNoHiliteText i00h 198,195,180,15",
          "2 TNoHiliteText i00i 198,212,180,15", "2 TNoHiliteText i00j 198,229,180,15",
          "2 TNoHiliteText i00k 198,246,180,15", "2 TNoHiliteText i00l 198,263,180,15",
          "2 TLonelyTileView tile 11,12,64,64 shown", "2 TLonelyTileView til2 315,12,64,64 shown",
          "2 TStaticText item 85,57,219,20 shown"}},
    };
    // In the terrain help the rows are 17 apart, from 178 down to 263, and the second column
    // repeats them 184 further right, at 198 instead of 14. A change to one column has to be made
    // in the other too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const ViewTemplate* each = GameTemplate(c.number);
        ASSERT_NE(each, nullptr);
        EXPECT_EQ(Records(*each), c.views);
        const TemplateView& window = each->views[0];
        EXPECT_EQ(window.windowKind, 8000);
        EXPECT_EQ(window.floating, 1);
        EXPECT_EQ(window.closeBox, 1);
        EXPECT_EQ(window.modal, 0);
        ASSERT_GE(each->views.size(), 2u);
        EXPECT_EQ(each->views[1].picture, c.picture);
    }
}

// Their links are underlined 9-point lines, each row in its own colour, left-aligned down the
// left and right-aligned down the briefing's right; the terrain help's two columns match row
// by row.
TEST_F(GameTemplates, TheHelpWindowsLinksTakeTheirRowsStyles) {
    const struct {
        std::int32_t number;
        const char* tag;
        std::uint32_t colour;
        std::int32_t justification;
        const char* text;
    } cases[] = {
        {3000, "nam1", 9714716, 0, ""},        {3000, "nam2", 9387545, 0, ""},
        {3000, "nam3", 1182696, 0, ""},        {3000, "nam4", 8468503, -2, ""},
        {3000, "nam5", 9715228, -2, ""},       {3000, "prev", 8469784, -1, ""},
        {3000, "next", 8929306, -1, ""},       {3000, "more", 9783329, -1, "Help Bookcase"},
        {3000, "togl", 9714716, -1, "Show Topics"},
        {3005, "i00a", 9714716, 0, ""},        {3005, "i00g", 9714716, 0, ""},
        {3005, "i00b", 9387545, 0, ""},        {3005, "i00h", 9387545, 0, ""},
        {3005, "i00c", 1182696, 0, ""},        {3005, "i00i", 1182696, 0, ""},
        {3005, "i00d", 8468503, -2, ""},       {3005, "i00j", 8468503, -2, ""},
        {3005, "i00e", 9715228, -2, ""},       {3005, "i00k", 9715228, -2, ""},
        {3005, "i00f", 9715228, -2, ""},       {3005, "i00l", 9715228, -2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + c.tag);
        const ViewTemplate* each = GameTemplate(c.number);
        ASSERT_NE(each, nullptr);
        const TemplateView* view = nullptr;
        // The loop runs to the end and keeps the last match, which is enough because each of the
        // tags asked for occurs once in its window.
        for (const TemplateView& v : each->views)
            if (TagText(static_cast<std::int32_t>(v.tag)) == c.tag) view = &v;
        ASSERT_NE(view, nullptr);
        // The 3, 4 and 9 are common to all the links; text, colour and justification vary by row.
        // Down the left side both 0 and -2 occur as justification, and -1 marks the right-aligned
        // ones.
        EXPECT_EQ(view->text, (TemplateText{c.text, 3, 4, 9, c.colour, c.justification}));
        EXPECT_EQ(view->eventNumber, 13);
        // The links start disabled, and most of them also start with an empty text, so a link does
        // not react until code enables it.
        EXPECT_EQ(view->enabled, 0);
    }
}

// Every picture a template shows is in the picture pack, and so is the pressed picture of
// each up-down picture button.
TEST_F(GameTemplates, ThePicturesTheyShowAreInThePicturePack) {
    gfx::Pack pictures;
    ASSERT_TRUE(pictures.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pictures.error();
    const std::shared_ptr<const TemplateTableRead> library = CurrentTemplateLibrary();
    ASSERT_NE(library, nullptr);
    for (const ViewTemplate& each : library->templates) {
        for (const TemplateView& view : each.views) {
            // Without the picture setting the picture field says nothing about the view, so its
            // number must not be looked up.
            if (!view.Has(kSettingPicture)) continue;
            SCOPED_TRACE(std::to_string(each.number) + " " + TagText(static_cast<std::int32_t>(view.tag)));
            EXPECT_NE(pictures.find(gfx::PackType::Bitmap, static_cast<std::uint32_t>(view.picture)).data(), nullptr);
            if (view.className == "TUpDownPictureButton") {
                // This class finds its pressed picture by number alone, one above the resting one.
                // The notice's okay button uses 9410 and so needs 9411 as well.
                EXPECT_NE(pictures.find(gfx::PackType::Bitmap, static_cast<std::uint32_t>(view.picture + 1)).data(),
                          nullptr);
            }
        }
    }
}

TEST_F(GameTemplates, AnUpDownPictureButtonShowsTheNextPictureWhilePressed) {
    TView* notice = fFactory.CreateView(2020, 0);
    ASSERT_NE(notice, nullptr);
    auto* okay = dynamic_cast<TUpDownPictureButton*>(notice->FindSubView(MakeId("okay")));
    ASSERT_NE(okay, nullptr);
    okay->SetValue(1, false);
    EXPECT_EQ(okay->GetPictureId(), 9411);
    // The picture must follow from the value and not from the number of calls: if each call with 1
    // moved on by one, this second one would give 9412.
    okay->SetValue(1, false); // unchanged: nothing
    EXPECT_EQ(okay->GetPictureId(), 9411);
    okay->SetValue(0, false);
    EXPECT_EQ(okay->GetPictureId(), 9410);
    notice->Free();
}

// Does for a tag known at run time what MakeId does for a literal, and reverses TagText: "main"
// becomes 0x6D61696E. The tag must have four plain ASCII characters, because four are read without
// a length check and a negative char would spread into the higher bytes.
std::int32_t MakeIdOf(const std::string& tag) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(tag[0]) << 24) | (static_cast<std::uint32_t>(tag[1]) << 16) |
                                     (static_cast<std::uint32_t>(tag[2]) << 8) | static_cast<std::uint32_t>(tag[3]));
}

// The map screen: every view in the order of its layout, the screen as the player first
// sees it (the overview and the mode tool bars off the screen, the screen buttons hidden
// until pressed), and the shared tags found from their own tool bars.
TEST_F(GameTemplates, TheMapScreenBuildsItsSeventyTwoViewsInOrder) {
    // Several tags occur more than once here: "back", "done" and "dfnd" in different tool bars,
    // "arro" and "ship" in each of the four ship rows. Such a tag only identifies a view when the
    // search starts at the right parent.
    const std::vector<std::string> expected{
        "0 TView base 0,0,2000,2000", "1 TMapUberPicture main 0,0,640,480",
        "2 TMapDialog DLOG 5,27,512,448", "2 TOceanDialog DOOG 1001,27,512,448",
        "2 TToolBarCluster tool 517,0,123,480", "3 TPictureButton Flag 62,8,25,35",
        "3 TPictureButton mmap 33,8,25,35", "3 TPictureButton quer 91,8,25,35",
        "3 TUpDownPictureButton trad 62,119,25,25", "3 TUpDownPictureButton tran 4,119,25,25",
        "3 TUpDownPictureButton city 33,119,25,25", "3 TUpDownPictureButton dipl 91,119,25,25",
        "3 TNavyToolbarCluster unav 128,144,123,308", "4 TNoHilitePicture back 4,34,112,269",
        "4 TUpDownPictureButton dfnd 91,9,25,25", "4 TUpDownPictureButton done 62,9,25,25",
        "4 TUpDownPictureButton bomb 4,9,25,25", "4 TUpDownPictureButton next 33,9,25,25",
        "4 TShipFractionCluster cls0 4,72,113,57", "5 TNumberedArrowButton arro 100,0,11,41",
        "5 TNoHilitePicture ship 0,0,100,57", "4 TShipFractionCluster cls1 4,129,113,57",
        "5 TNumberedArrowButton arro 100,0,11,41", "5 TNoHilitePicture ship 0,0,100,57",
        "4 TShipFractionCluster cls2 4,187,113,57", "5 TNumberedArrowButton arro 100,0,11,41",
        "5 TNoHilitePicture ship 0,0,100,57", "4 TShipFractionCluster cls3 4,244,113,57",
        "5 TNumberedArrowButton arro 100,0,11,41", "5 TNoHilitePicture ship 0,0,100,57",
        "4 TRadioPictureButton agr0 4,43,35,25", "4 TRadioPictureButton agr1 43,43,34,25",
        "4 TRadioPictureButton agr2 81,43,35,25", "3 TArmyToolbar uarm 128,146,120,307",
        "4 TNumberedArrowButton arr0 46,36,11,41", "4 TNumberedArrowButton arr1 46,89,11,41",
        "4 TNumberedArrowButton arr2 46,142,11,41", "4 TNumberedArrowButton arr3 46,195,11,41",
        "4 TNumberedArrowButton arr4 104,36,11,41", "4 TNumberedArrowButton arr5 104,89,11,41",
        "4 TNumberedArrowButton arr6 104,142,11,41", "4 TNumberedArrowButton arr7 104,195,11,41",
        "4 TNumberedArrowButton arr8 46,248,11,41", "4 TNumberedArrowButton arr9 104,248,11,41",
        "4 TUpDownPictureButton dfnd 91,7,25,25", "4 TUpDownPictureButton done 62,7,25,25",
        "4 TUpDownPictureButton garr 4,7,25,25", "4 TUpDownPictureButton latr 33,7,25,25",
        "4 TArmyPlacard pic0 4,36,42,53", "4 TArmyPlacard pic1 4,89,42,53",
        "4 TArmyPlacard pic2 4,142,42,53", "4 TArmyPlacard pic3 4,195,42,53",
        "4 TArmyPlacard pic4 57,36,47,53", "4 TArmyPlacard pic5 57,89,47,53",
        "4 TArmyPlacard pic6 57,142,47,53", "4 TArmyPlacard pic7 57,195,47,53",
        "4 TArmyPlacard pic8 4,248,42,53", "4 TArmyPlacard pic9 57,248,47,53",
        "3 TPictureButton DONE 4,453,112,19", "3 TCivToolbar uciv 128,143,126,306",
        "4 TNoHilitePicture unit 33,39,54,68", "4 TCivDescription back 0,39,123,260",
        "4 TUpDownPictureButton dfnd 91,10,25,25", "4 TUpDownPictureButton done 62,10,25,25",
        "4 TUpDownPictureButton garr 4,10,25,25", "4 TUpDownPictureButton latr 33,10,25,25",
        "3 TCluster ocea 1,5,29,40", "4 TPictureButton ZmOt 3,3,25,35",
        "2 TToolBarCluster tbr1 3,6,179,19", "3 TDropShadowText seas 2,1,94,17",
        "3 TDropShadowText trea 99,1,75,17", "2 TInfoBarText curs 273,5,242,21",
    };
    TView* root = fFactory.CreateView(2013, 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Describe(root), expected);
    // Guards the list itself, so that a line dropped from both the layout and this list does not
    // go unnoticed.
    EXPECT_EQ(expected.size(), 72u);

    TView* main = root->FindSubView(MakeId("main"));
    ASSERT_NE(main, nullptr);
    const Rect screen{0, 0, 640, 480};
    // Tells whether a view's frame overlaps the 640 by 480 screen, going by geometry alone; a
    // hidden view can be on the screen. An absent view gives false.
    const auto onScreen = [&](const std::string& tag, TView* from) {
        TView* view = from->FindSubView(MakeIdOf(tag));
        if (view == nullptr) return false;
        Rect frame;
        view->GetFrame(frame);
        Point origin{0, 0};
        // Sums the places of all superviews up to the root, since a frame is relative to its
        // parent. For "unav" the frame begins at 128 and the tool cluster adds 517, which makes
        // 645 and puts it just past the right edge at 640.
        for (TView* up = view->GetSuperView(); up != nullptr; up = up->GetSuperView()) {
            origin.h = static_cast<std::int16_t>(origin.h + up->GetLocation().h);
            origin.v = static_cast<std::int16_t>(origin.v + up->GetLocation().v);
        }
        OffsetRect(&frame, origin.h, origin.v);
        // The comparisons are strict, so a view that merely touches an edge counts as off the
        // screen. The tool cluster runs from 517 to exactly 640 and is on it.
        return frame.left < screen.right && frame.right > screen.left && frame.top < screen.bottom &&
               frame.bottom > screen.top;
    };
    for (const char* tag : {"main", "DLOG", "tool", "trad", "tran", "city", "dipl", "tbr1", "seas", "trea", "curs"}) {
        SCOPED_TRACE(tag);
        EXPECT_TRUE(onScreen(tag, root));
        EXPECT_TRUE(root->FindSubView(MakeIdOf(tag))->IsShown());
    }
    for (const char* tag : {"DOOG", "uciv", "uarm", "unav"}) EXPECT_FALSE(onScreen(tag, root)) << tag;
    for (const char* tag : {"Flag", "mmap", "quer", "DONE", "ZmOt"}) {
        SCOPED_TRACE(tag);
        auto* button = dynamic_cast<TPictureButton*>(root->FindSubView(MakeIdOf(tag)));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->IsShown());
        // Hidden yet enabled: the two flags are independent, and these buttons are meant to take a
        // press while nothing of them is drawn.
        EXPECT_TRUE(button->IsEnabled());
        EXPECT_EQ(button->GetEventNumber(), 10);
    }
    // The tag "back" names a different class in each of the two tool bars, so these two searches
    // would show it if one bar's view were found for the other.
    EXPECT_NE(dynamic_cast<TCivDescription*>(root->FindSubView(MakeId("uciv"))->FindSubView(MakeId("back"))), nullptr);
    EXPECT_NE(dynamic_cast<TNoHilitePicture*>(root->FindSubView(MakeId("unav"))->FindSubView(MakeId("back"))), nullptr);
    // The numbered rows run without gaps.
    TView* army = root->FindSubView(MakeId("uarm"));
    TView* navy = root->FindSubView(MakeId("unav"));
    for (int n = 0; n < 10; ++n) {
        // The digit is the last letter of the tag and so the lowest byte of the id; adding n to
        // "pic0" gives "pic1" up to "pic9". This works for ten views at most, as the byte after
        // '9' is no longer a digit.
        EXPECT_NE(dynamic_cast<TArmyPlacard*>(army->FindSubView(MakeId("pic0") + n)), nullptr) << n;
        EXPECT_NE(dynamic_cast<TNumberedArrowButton*>(army->FindSubView(MakeId("arr0") + n)), nullptr) << n;
    }
    for (int n = 0; n < 4; ++n) {
        TView* row = navy->FindSubView(MakeId("cls0") + n);
        ASSERT_NE(dynamic_cast<TShipFractionCluster*>(row), nullptr) << n;
        EXPECT_NE(row->FindSubView(MakeId("arro")), nullptr);
        EXPECT_NE(row->FindSubView(MakeId("ship")), nullptr);
    }
    auto* season = dynamic_cast<TStaticText*>(root->FindSubView(MakeId("seas")));
    ASSERT_NE(season, nullptr);
    EXPECT_EQ(season->GetTextStyle(), (TextStyle{3, 0, 9, 0}));
    EXPECT_EQ(season->GetJustification(), 1);
    auto* info = dynamic_cast<TInfoBarText*>(root->FindSubView(MakeId("curs")));
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->SubviewsWantCursor());
    root->Free();
}

} // namespace

namespace {

// --- the start and set-up screens ------------------------------------------------------------

TEST_F(GameTemplates, TheStartScreensHoldTheirViewsInTreeOrder) {
    struct Case {
        TemplateNumber number;
        std::vector<std::string> views;
    };
    // Where two blanks follow a tag, as in "map  14,10", the first belongs to the four-letter tag
    // and the second separates it from the numbers.
    const Case cases[] = {
        {1500,
         {"0 TView base 0,0,2000,2000", "1 TGameSetupPicture main 0,0,640,480", "2 TControl load 61,111,137,84",
          "2 TControl rand 14,209,138,171", "2 TControl mult 458,258,143,140", "2 TControl high 448,113,164,78",
          "2 TControl scen 1,397,156,72", "2 TInfoBarText curs 180,424,274,52", "2 TControl quit 221,102,195,195"}},
        {1501,
         {"0 TView base 0,0,2000,2000", "1 TSetupRandomMapPicture main 0,0,640,480",
          "2 TInfoBarText hot! 36,25,238,20", "2 TCluster stuf 288,4,345,466", "3 TMapPreviewView map  14,10,324,180",
          "3 TDropShadowText tcou 66,230,144,16", "3 TGWorldPartView flag 28,226,32,24",
          "3 TEditText coun 23,252,306,22", "3 TPictureButton okay 128,418,96,30",
          "3 TRadioTextCluster diff 27,312,298,96", "4 TRadioText dif0 0,1,298,18", "4 TRadioText dif1 0,20,298,18",
          "4 TRadioText dif2 0,39,298,18", "4 TRadioText dif3 0,58,298,18", "4 TRadioText dif4 0,77,298,18",
          "3 TDropShadowText dift 25,290,159,18", "2 TControl key  265,281,14,14",
          "2 TStaticText auto 217,66,65,41", "2 TControl canc 42,55,146,78", "2 TControl cncl 42,133,104,234",
          "2 TPicture coat 173,333,70,94", "2 TNoHilitePicture glob 147,134,128,128"}},
        {1503,
         {"0 TView base 0,0,2000,2000", "1 TGameSetupPicture main 0,0,640,480", "2 TStaticText labl 308,14,234,18",
          "2 TControl cncl 2,2,634,474"}},
        {1504,
         {"0 TView base 0,0,2000,2000", "1 THighScoresPicture main 0,0,640,480",
          "2 TStaticText labl 27,68,234,18"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        TView* root = fFactory.CreateView(c.number, 0);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(Describe(root), c.views);
        // Only the high scores' picture takes clicks itself.
        TView* main = root->FindSubView(kMainViewId);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->IsEnabled(), c.number == 1504);
        // The 2000 by 2000 base lies under the whole screen, so it stays disabled and leaves the
        // clicks to the views inside it.
        EXPECT_FALSE(root->IsEnabled());
        root->Free();
    }
}

TEST_F(GameTemplates, TheNewWorldScreensSettingsAreThoseItsCodeReliesOn) {
    TView* root = fFactory.CreateView(1501, 0);
    ASSERT_NE(root, nullptr);
    // Takes a literal of four letters, five with its terminator. A missing view, or one that is
    // not a picture, gives -1, so the comparison fails with a readable value and no null pointer
    // is followed.
    const auto picture = [&](const char(&tag)[5]) {
        auto* view = dynamic_cast<TPicture*>(root->FindSubView(MakeId(tag)));
        return view ? view->GetPictureId() : -1;
    };
    EXPECT_EQ(picture("okay"), 4513);
    EXPECT_EQ(picture("glob"), 4560);
    for (const std::string tag : {"key ", "canc", "cncl", "okay"}) {
        std::uint32_t id = 0;
        // The tags are strings here, not literals, so TagFromText turns them into ids and reports
        // one it cannot convert. The blank in "key " is part of the tag.
        ASSERT_TRUE(TagFromText(tag, id));
        auto* zone = dynamic_cast<TControl*>(root->FindSubView(static_cast<std::int32_t>(id)));
        ASSERT_NE(zone, nullptr) << tag;
        // Both halves are needed: the picture behind already shows what to click, so the zone must
        // not draw, but a disabled zone would not respond.
        EXPECT_TRUE(zone->IsEnabled() && !zone->IsShown()) << tag << ": a hidden click zone";
    }
    auto* nation = dynamic_cast<TEditText*>(root->FindSubView(MakeId("coun")));
    ASSERT_NE(nation, nullptr);
    EXPECT_EQ(nation->GetEventNumber(), kEventEditText);
    EXPECT_EQ(nation->GetTextInset(), (Rect{3, 3, 3, 3}));
    auto* toggle = root->FindSubView(MakeId("auto"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->IsShown()) << "outside developer mode";
    root->Free();
}

TEST_F(GameTemplates, AClickOnTheTitleFallsInTheHiddenLoadZone) {
    TWindow* window = MakeWindow(Point{0, 0}, Point{640, 480});
    TView* root = fFactory.CreateViewIn(0, window, 1500, Point{0, 0});
    ASSERT_NE(root, nullptr);
    window->Open();
    // The stream version is global, so it is saved before the click changes it and put back for
    // the tests that follow.
    const std::int32_t version = gStreamVersion;
    // The load zone starts at 61,111 and is 137 by 84, so it reaches to 198,195 and contains
    // 100,150. No other zone of this screen covers that point, and the zone is found by position
    // although it is not drawn.
    Click(100, 150);
    // Lets the queued work run before the check, since the click's effect need not have happened
    // when Click returns.
    fHeadless.drain();
    EXPECT_EQ(gStreamVersion, -2) << "the load choice ran";
    gStreamVersion = version;
}

} // namespace

} // namespace template_build_test
