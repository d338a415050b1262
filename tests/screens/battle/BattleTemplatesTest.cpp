// The battle screen's templates as the data pack holds them, the view manager showing the
// battle screen and handing out its field, and the end-of-battle window.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "../BuiltTemplates.h"
#include "../ViewMgrTestSupport.h"
#include "engine/EngineTestSupport.h"
#include "framework/DeluxeText.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "port/plat/EventLoop.h"
#include "military/TacticalView.h"
#include "screens/ViewHelpers.h"
#include "screens/battle/NavyBattleView.h"
#include "screens/battle/TacticalBattleView.h"
#include "screens/battle/TacticalToolbar.h"
#include "templates/TemplateLibrary.h"

namespace battle_templates_test {

namespace {

struct Expected {
    const char* tag;
    const char* className;
};

// The root is compared by its own id before its subviews are searched, so a row can name the root
// itself. Class names are compared exactly: a view of a derived class fails where its base class
// is expected.
void ExpectClasses(TView* root, std::initializer_list<Expected> rows) {
    for (const Expected& row : rows) {
        TView* view = root->GetId() == IdOf(row.tag) ? root : root->FindSubView(IdOf(row.tag));
        // ASSERT leaves only this helper: the rows after a missing view are not checked, and the
        // calling test goes on.
        ASSERT_NE(view, nullptr) << row.tag;
        EXPECT_STREQ(view->GetRuntimeClass()->name, row.className) << row.tag;
    }
}

// The count takes in the root, so it also guards against views that no row names. For 3800 the
// rows name eight views and "base" makes nine; the other four of the 13 are the buttons "help",
// "targ", "done" and "retr", which the hover test below finds in the same template.
TEST(BattleTemplates, TheScreenAndTheEndWindowBuildTheirViewsRootFirst) {
    BuiltTemplates templates;
    Tree screen(templates.Build(3800));
    ASSERT_NE(screen.root, nullptr);
    EXPECT_EQ(screen.root->GetId(), IdOf("base"));
    EXPECT_EQ(CountTemplateViews(screen.root), 13);
    ExpectClasses(screen.root, {{"main", "TTacMapUberPicture"}, {"curs", "TInfoBarText"}, {"DLOG", "TTacArmyView"},
                                {"tool", "TTacticalToolbar"}, {"auto", "TPictureButton"}, {"coat", "TPicture"},
                                {"curr", "TPicture"}, {"tpic", "TPicture"}});
    // The last view of the tree is "tpic": the tool bar's last member.
    const std::vector<TView*> members = Subviews(screen.Find("tool"));
    ASSERT_FALSE(members.empty());
    EXPECT_EQ(members.back()->GetId(), IdOf("tpic"));
    // The frame keeps its field; the unit pictures start hidden.
    auto* frame = dynamic_cast<TTacMapUberPicture*>(screen.Find("main"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->BattleView(), screen.Find("DLOG"));
    EXPECT_FALSE(screen.Find("curr")->IsShown());
    EXPECT_FALSE(screen.Find("tpic")->IsShown());

    Tree window(templates.Build(3821));
    ASSERT_NE(dynamic_cast<TWindow*>(window.root), nullptr);
    EXPECT_EQ(CountTemplateViews(window.root), 6);
    ExpectClasses(window.root, {{"DLOG", "TTacticalAdiosPicture"}, {"okay", "TUpDownPictureButton"},
                                {"info", "TDeluxeText"}, {"titl", "TMyStaticText"}, {"loca", "TMyStaticText"}});
    // The texts start empty and centred.
    for (const char* tag : {"titl", "loca", "info"}) {
        // "info" is a TDeluxeText and the other two are TMyStaticText; the cast holds for all
        // three only because both classes derive from TStaticText.
        auto* text = dynamic_cast<TStaticText*>(window.Find(tag));
        ASSERT_NE(text, nullptr) << tag;
        std::string shown;
        text->GetText(shown);
        EXPECT_EQ(shown, "") << tag;
        EXPECT_EQ(text->GetJustification(), kJustCenter) << tag;
    }
}

// For 1350 the eleven rows and the window itself make up the full count of 12. For 3850 only
// "DLOG" is named, so two of its four views are held by the count alone.
TEST(BattleTemplates, TheTwoBattleReportsBuildTheirViewsWithTheSummaryFirst) {
    BuiltTemplates templates;
    Tree combat(templates.Build(1350));
    ASSERT_NE(dynamic_cast<TWindow*>(combat.root), nullptr);
    EXPECT_EQ(CountTemplateViews(combat.root), 12);
    ExpectClasses(combat.root, {{"DLOG", "TCombatReportView"}, {"next", "TUpDownPictureButton"},
                                {"end ", "TUpDownPictureButton"}, {"port", "TPicture"}, {"pgup", "TColorKeyPicture"},
                                {"pgdn", "TColorKeyPicture"}, {"page", "TStaticText"}, {"titl", "TStaticText"},
                                {"repo", "TStaticText"}, {"orde", "TStaticText"}, {"loss", "TStaticText"}});
    EXPECT_FALSE(combat.Find("pgup")->IsShown()) << "the report opens on its summary";
    EXPECT_TRUE(combat.Find("pgdn")->IsShown());
    std::string label;
    dynamic_cast<TStaticText*>(combat.Find("orde"))->GetText(label);
    EXPECT_EQ(label, "Order of Battle follows");

    Tree strategic(templates.Build(3850));
    ASSERT_NE(dynamic_cast<TWindow*>(strategic.root), nullptr);
    EXPECT_EQ(CountTemplateViews(strategic.root), 4);
    ExpectClasses(strategic.root, {{"DLOG", "TStratReportView"}});
}

// The fourteen rows and "base" are all 15 views of 3900. The state of the aim buttons is then read
// from three sides, which must agree on "hull": the picture it shows, the tool bar's aim and the
// tool bar's selected id.
TEST(BattleTemplates, TheSeaBattleScreenHasTheSeaFieldTheWindAndTheAimButtonsWithHullOn) {
    BuiltTemplates templates;
    Tree screen(templates.Build(3900));
    ASSERT_NE(screen.root, nullptr);
    EXPECT_EQ(screen.root->GetId(), IdOf("base"));
    EXPECT_EQ(CountTemplateViews(screen.root), 15);
    ExpectClasses(screen.root, {{"main", "TTacMapUberPicture"}, {"curs", "TInfoBarText"}, {"DLOG", "TTacNavyView"},
                                {"tool", "TTacNavyToolbar"}, {"auto", "TPictureButton"}, {"done", "TPictureButton"},
                                {"retr", "TPictureButton"}, {"targ", "TPictureButton"}, {"help", "TPictureButton"},
                                {"coat", "TPicture"}, {"wind", "TPicture"}, {"hull", "TRadioPictureButton"},
                                {"crew", "TRadioPictureButton"}, {"sail", "TRadioPictureButton"}});
    auto* frame = dynamic_cast<TTacMapUberPicture*>(screen.Find("main"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->BattleView(), screen.Find("DLOG"));
    // The frame is given as left, top, right, bottom. The field's {5, 25, 580, 475} is a view at
    // (5, 25) of 575 x 450, since 5 + 575 = 580 and 25 + 450 = 475.
    struct Place {
        const char* tag;
        Rect frame;
        // 0 means that no picture is checked, as for the field and the tool bar. "crew" and "sail"
        // show their off pictures 3942 and 3944, while "hull" shows 3941, its off picture 3940 +
        // 1.
        std::int16_t picture;
    };
    // "hull" is on: its picture + 1.
    for (const Place& p : {Place{"DLOG", {5, 25, 580, 475}, 0}, Place{"tool", {583, 0, 638, 479}, 0},
                           Place{"coat", {4, 63, 50, 132}, 3750}, Place{"wind", {2, 140, 52, 190}, 3990},
                           Place{"hull", {2, 291, 52, 316}, 3941}, Place{"crew", {2, 318, 52, 343}, 3942},
                           Place{"sail", {2, 345, 52, 370}, 3944}}) {
        Rect frame;
        screen.Find(p.tag)->GetFrame(frame);
        EXPECT_EQ(frame, p.frame) << p.tag;
        if (p.picture != 0) {
            EXPECT_EQ(dynamic_cast<TPicture*>(screen.Find(p.tag))->GetPictureId(), p.picture) << p.tag;
        }
    }
    auto* tool = dynamic_cast<TTacNavyToolbar*>(screen.Find("tool"));
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->ShownAim(), 0) << "hull is on";
    EXPECT_EQ(tool->GetSelectedId(), IdOf("hull"));
    EXPECT_EQ(dynamic_cast<TControl*>(screen.Find("hull"))->GetEventNumber(), 12);
}

// The tool bar's hover texts are entries 32 to 36 of list 10045, counted from 0 as every
// list's entries are (the first of them was once asked for one entry too early: "help"
// showed nothing and each other button its neighbour's text). The pointer over a button
// shows its text in the screen's info bar (the screen once left the info bar of the screen
// before it current, and no hover text was seen).
TEST(BattleTemplates, TheTacticalToolBarsButtonsHoverWithTheirOwnTexts) {
    const std::pair<const char*, std::int16_t> buttons[] = {{"help", 32}, {"targ", 33}, {"done", 34}, {"retr", 35}, {"auto", 36}};
    std::map<std::int32_t, std::string> texts;
    for (const auto& [tag, entry] : buttons) texts[GameStringId(10045, entry)] = std::string("hover of ") + tag;
    // Entry 31 gets a text of its own so that a shift by one is plain in the failure: "help" would
    // then read "the entry before" and "targ" would read "hover of help".
    texts[GameStringId(10045, 31)] = "the entry before";
    TestStrings strings(texts);
    BuiltTemplates templates;
    Tree screen(templates.Build(3800));
    ASSERT_NE(screen.root, nullptr);
    auto* bar = dynamic_cast<TInfoBarText*>(screen.Find("curs"));
    ASSERT_NE(bar, nullptr);
    for (const auto& [tag, entry] : buttons) {
        TView* button = screen.Find(tag);
        ASSERT_NE(button, nullptr) << tag;
        EXPECT_EQ(button->GetHelpText(), std::string("hover of ") + tag);
        button->ShowHelpInInfoBar();
        EXPECT_EQ(bar->Text(), std::string("hover of ") + tag) << "the info bar with the pointer over " << tag;
    }
}

// Three of the refused numbers lie next to ones these tests build: 3801 by 3800, 3820 by 3821 and
// 3901 by 3900. 3850 does build through BuiltTemplates above, so it is made by another builder,
// and this one must answer null for it.
TEST(BattleTemplates, TheTacticalBuilderBuildsOnlyItsThreeNumbers) {
    BuiltTemplates templates;
    for (const TemplateNumber number : {3801, 3820, 3850, 2013, 3901}) EXPECT_EQ(BuildTemplatesTactical(nullptr, number), nullptr) << number;
}

// Fill works on two levels: the content view takes the picture itself, while the title, the
// location and the info go to the text views "titl", "loca" and "info".
TEST(BattleTemplates, TheEndWindowIsFilledWithTheBattlesTexts) {
    BuiltTemplates templates;
    Tree window(templates.Build(3821));
    auto* content = dynamic_cast<TTacticalAdiosPicture*>(window.Find("DLOG"));
    ASSERT_NE(content, nullptr);
    TBattleEndTexts texts;
    texts.picture = 3824;
    texts.title = "Victory";
    texts.location = "Upland, Ostmark";
    texts.info = "no units lost";
    content->Fill(texts);
    EXPECT_EQ(content->GetPictureId(), 3824);
    for (const auto& [tag, expected] : {std::pair{"titl", "Victory"}, std::pair{"loca", "Upland, Ostmark"},
                                        std::pair{"info", "no units lost"}}) {
        std::string shown;
        dynamic_cast<TStaticText*>(window.Find(tag))->GetText(shown);
        EXPECT_EQ(shown, expected) << tag;
    }
}

// --- through the view manager --------------------------------------------------------------------

class BattleScreenViewMgr : public ViewMgrFixture {};

// Each Screen call sets up a small screen under one screen number, and its lambda hangs a "DLOG"
// of a chosen class under "main". ShowBattleScreen then has to tell by that view's kind whether
// there is a battle field to hand out.
TEST_F(BattleScreenViewMgr, ShowingTheBattleScreenHandsOutItsFieldAndAScreenWithoutOneGivesNone) {
    Screen<TOffLimitsPicture>(TViewMgr::kBattleScreen, [](TView* root) {
        TView* main = root->FindSubView(MakeId("main"));
        Add<TTacArmyView>(main, "DLOG", {5, 25}, {575, 450});
    });
    Screen<TOffLimitsPicture>(TViewMgr::kNavalBattleScreen, [](TView* root) {
        Add<TTacNavyView>(root->FindSubView(MakeId("main")), "DLOG", {5, 25}, {575, 450});
    });
    // This screen does have a "DLOG" at the same place and of the same size; only its class is no
    // battle view. The null expected below therefore comes from the kind of the view and not from
    // a missing tag.
    Screen<TOffLimitsPicture>(TViewMgr::kHistoryScreen, [](TView* root) {
        Add<TOffLimitsPicture>(root->FindSubView(MakeId("main")), "DLOG", {5, 25}, {575, 450});
    });
    ITacticalView* field = fVm->ShowBattleScreen(TViewMgr::kBattleScreen, 2);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(fVm->CurrentScreen(), TViewMgr::kBattleScreen);
    // The interface pointer is cast back to TView because the two base parts of one object can lie
    // at different addresses; comparing the views compares the objects.
    EXPECT_EQ(dynamic_cast<TView*>(field), FindMainSubview(MakeId("DLOG")));
    // The sea battle's field answers too; a view of another kind is no battle view.
    ITacticalView* sea = fVm->ShowBattleScreen(TViewMgr::kNavalBattleScreen, 2);
    ASSERT_NE(sea, nullptr);
    EXPECT_NE(dynamic_cast<TTacNavyView*>(sea), nullptr);
    EXPECT_EQ(fVm->CurrentScreen(), TViewMgr::kNavalBattleScreen);
    EXPECT_EQ(fVm->ShowBattleScreen(TViewMgr::kHistoryScreen, 2), nullptr);
}

TEST_F(BattleScreenViewMgr, TheEndWindowShowsTheBattlesTextsAndOkayClosesIt) {
    BuiltTemplates templates;
    // The builder holds "templates" by reference, so it can be called only while this test's local
    // stands.
    TestTemplates()[TViewMgr::kBattleEndWindow] = [&templates] { return templates.Build(3821); };
    TBattleEndTexts texts;
    texts.picture = 3835;
    texts.title = "Defeat";
    texts.location = "Upland, Ostmark";
    texts.info = "2 units lost";
    std::string shownTitle;
    // The window stands centred: "okay" at (87, 314) of a 235 x 350 window.
    const Point okay{(640 - 235) / 2 + 87 + 30, (480 - 350) / 2 + 314 + 12};
    // PoseBattleEnd returns only once the window is closed, so the step that reads the title and
    // clicks has to be queued before the call; it runs while the window is up.
    plat::Loop().post([&] {
        for (TWindow* window : gWindowList)
            if (auto* text = dynamic_cast<TStaticText*>(window->FindSubView(MakeId("titl")))) text->GetText(shownTitle);
        // The click lands at (319, 391): the window's corner is (202, 65), as 405 / 2 is cut to
        // 202, "okay" lies at +87, +314 from it, and the point is 30 across and 12 down inside the
        // button.
        Click(okay.h, okay.v);
    });
    fVm->PoseBattleEnd(texts);
    EXPECT_EQ(shownTitle, "Defeat");
    for (TWindow* window : gWindowList) EXPECT_EQ(window->FindSubView(MakeId("titl")), nullptr) << "the window is gone";
}

} // namespace

} // namespace battle_templates_test
