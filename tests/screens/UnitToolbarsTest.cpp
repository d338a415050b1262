// The map screen's army tool bar on a small world: the placards and arrows count a
// province's units by class, the arrows release and hold back units one at a time, the
// order buttons order the idle units and move on, and the army manager's selection fills
// the tool bar through the map screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../military/ArmyFixture.h"
#include "BuiltTemplates.h"
#include "framework/Command.h"
#include "economy/TechMgr.h"
#include "military/ArmyMgr.h"
#include "services/GameObjects.h"
#include "screens/map/MapUberPicture.h"
#include "screens/toolbar/UnitToolbars.h"
#include "services/MapScreen.h"

namespace army_test {
namespace {

// Two unit types that fall into the same class, so the counts can show that units are grouped by
// class and not by type.
constexpr std::int16_t kClassOne = 1;  // type 1: class 1
constexpr std::int16_t kClassOneToo = 9; // type 9: class 1 as well

// Builds the real screen template 2013 and puts an army and a technology manager of its own behind
// it, so a button's effect can be followed from the tool bar to the units and back.
class ArmyToolbarTest : public ArmyTest {
protected:
    // fTemplates is declared before fTree and so exists when the initializer uses it. The log is
    // emptied at the end so that calls made while building the screen do not count as results of a
    // test.
    ArmyToolbarTest() : fTree(fTemplates.Build(2013)) {
        gSimMgr->fLocalPower = kPowerA;
        fPreviousArmy = Services().armyMgr;
        Services().armyMgr = &fArmy;
        fArmy.Init();
        fPreviousTech = GameManager(GameManagerKind::kTech);
        SetGameManager(GameManagerKind::kTech, &fTech);
        fBar = dynamic_cast<TArmyToolbar*>(fTree.Find("uarm"));
        EXPECT_NE(fBar, nullptr);
        EXPECT_NE(dynamic_cast<TMapUberPicture*>(fTree.Find("main")), nullptr);
        h.services.log.clear();
    }
    // Both managers are members of the fixture, so the shared pointers are put back while the
    // managers are still alive. The screen tree is destroyed after them and must not find them
    // through those pointers.
    ~ArmyToolbarTest() override {
        Services().armyMgr = fPreviousArmy;
        SetGameManager(GameManagerKind::kTech, fPreviousTech);
    }

    // Two idle class-1 units, one marked "done", one moving, and an idle class-0 unit.
    void FillSideA() {
        Soldier(kClassOne, kSideA, kPowerA);
        Soldier(kClassOneToo, kSideA, kPowerA);
        fDone = &Soldier(kClassOne, kSideA, kPowerA);
        fDone->SetOrder(kUnitDone, -1);
        Soldier(kClassOne, kSideA, kPowerA).SetOrder(kUnitMoving, kTarget);
        Soldier(kMinuteMen, kSideA, kPowerA);
    }
    // The last character of a tag is the low byte of its id, so adding k moves the digit on:
    // "pic0" + 3 is "pic3". This holds for k from 0 to 9. A missing view or one of another type
    // gives null.
    TArmyPlacard* Placard(int k) { return dynamic_cast<TArmyPlacard*>(fBar->FindSubView(MakeId("pic0") + k)); }
    TNumberedArrowButton* Arrow(int k) {
        return dynamic_cast<TNumberedArrowButton*>(fBar->FindSubView(MakeId("arr0") + k));
    }
    // A press and release on the arrow's upper or lower half.
    void Press(int k, bool upper) {
        TNumberedArrowButton* arrow = Arrow(k);
        const Point at{5, static_cast<std::int16_t>(upper ? 10 : 30)};
        arrow->TrackMouse(0, nullptr, at, at, true);
        arrow->TrackMouse(2, nullptr, at, at, false);
    }
    // The event starts at the button and reaches the tool bar up the chain, as a real click would.
    // The ASSERT leaves only this helper, so the calling test goes on after a missing button.
    void Click(const char (&tag)[5]) {
        TView* button = fBar->FindSubView(MakeId(tag));
        ASSERT_NE(button, nullptr);
        button->HandleEvent(kEventPicture, button, nullptr);
    }
    bool Logged(const std::string& line) const {
        return std::find(h.services.log.begin(), h.services.log.end(), line) != h.services.log.end();
    }

    BuiltTemplates fTemplates;
    Tree fTree;
    TArmyMgr fArmy;
    TTechMgr fTech;
    TObject* fPreviousTech;
    IArmyMgr* fPreviousArmy;
    TArmyToolbar* fBar = nullptr;
    TMilitaryUnit* fDone = nullptr;
};

TEST_F(ArmyToolbarTest, PlacardsCountThePresentUnitsAndArrowsTheIdleOnesByClass) {
    FillSideA();
    ASSERT_NE(fBar, nullptr);
    fBar->SetProvince(kSideA);
    for (int k = 0; k < TArmyToolbar::kClassCount; ++k) {
        SCOPED_TRACE(k);
        // Three for class 1, one for class 0 and none for the rest, as FillSideA placed them.
        const std::int16_t present = k == 1 ? 3 : k == 0 ? 1 : 0;
        EXPECT_EQ(Placard(k)->GetCount(), present);
        EXPECT_EQ(Arrow(k)->IsShown(), k == 1) << "class 0 never has an arrow";
    }
    EXPECT_EQ(Arrow(1)->GetNumber(), 2);
    // The picture is 1220 plus the offset of the class, and 30 more when nothing is counted: 1220
    // + 1 = 1221 for class 1, and 1220 + 2 + 30 = 1252 for the empty class 2.
    EXPECT_EQ(Placard(1)->GetPictureId(), 1221);
    EXPECT_EQ(Placard(2)->GetPictureId(), 1252) << "greyed";

    // Numbers outside the world must empty the bar. The counts of kSideA, shown just before, may
    // not linger.
    for (const std::int16_t outside : {std::int16_t{-1}, std::int16_t{384}, std::int16_t{-7}, std::int16_t{32000}}) {
        fBar->SetProvince(outside);
        for (int k = 0; k < TArmyToolbar::kClassCount; ++k) {
            EXPECT_EQ(Placard(k)->GetCount(), 0) << outside;
            EXPECT_FALSE(Arrow(k)->IsShown()) << outside;
        }
    }
}

TEST_F(ArmyToolbarTest, TheArrowsHalvesHoldBackAndReleaseOneUnitAtATime) {
    FillSideA();
    fBar->SetProvince(kSideA);
    // The order of the presses matters. From 2 idle units the lower half holds one back (1), two
    // presses above release both held units (2, 3), a further one finds none left to release (3),
    // and the lower half holds one back again (2). The moving unit is never brought in.
    const struct {
        bool upper;
        std::int16_t shown;
    } presses[] = {{false, 1}, {true, 2}, {true, 3}, {true, 3}, {false, 2}};
    for (const auto& press : presses) {
        Press(1, press.upper);
        EXPECT_EQ(Arrow(1)->GetNumber(), press.shown);
    }
    EXPECT_EQ(Placard(1)->GetCount(), 3) << "the placard is not changed";
}

TEST_F(ArmyToolbarTest, TheUpperHalfReleasesTheUnitMarkedDone) {
    FillSideA();
    fBar->SetProvince(kSideA);
    Press(1, true);
    EXPECT_EQ(Arrow(1)->GetNumber(), 3);
    EXPECT_EQ(fDone->Order(), kUnitAwaitingOrders);
}

TEST_F(ArmyToolbarTest, SelectingAProvinceFillsTheToolBarThroughTheMapScreen) {
    FillSideA();
    // SetProvince alone would show 2 idle units. Selecting through the army manager wakes the done
    // unit first, so the arrow shows 3.
    fArmy.SelectProvince(kSideA); // wakes the "done" unit
    EXPECT_EQ(fBar->GetProvince(), kSideA);
    EXPECT_EQ(Arrow(1)->GetNumber(), 3);
    EXPECT_EQ(Placard(0)->GetCount(), 1);
    // This call also drops the selection, which reaches the bar as province -1 and empties its
    // placards.
    fArmy.WakeLaterUnits(kPowerA);
    EXPECT_EQ(fBar->GetProvince(), -1);
    EXPECT_EQ(Placard(1)->GetCount(), 0);
}

TEST_F(ArmyToolbarTest, OrderButtonsOrderTheIdleUnitsAndMoveOnAndGarrisonOpensTheProvince) {
    auto* screen = dynamic_cast<TMapUberPicture*>(fTree.Find("main"));
    ASSERT_NE(screen, nullptr);
    screen->SetMode(kMapModeArmy);
    // This unit is never given an order, so in each round it is the one the selection moves on to.
    Soldier(kClassOne, kSideA, kPowerA); // the next unit awaiting orders
    const struct {
        const char tag[5];
        std::int32_t order;
    } cases[] = {{"dfnd", kUnitHold}, {"latr", kUnitLater}, {"done", kUnitDone}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // Each round adds a fresh idle unit and a moving one to the same province. The moving one
        // must keep its order, since the buttons act on idle units only.
        TMilitaryUnit& idle = Soldier(kClassOne, kHomeA, kPowerA);
        TMilitaryUnit& moving = Soldier(kClassOne, kHomeA, kPowerA);
        moving.SetOrder(kUnitMoving, kTarget);
        fArmy.SelectProvince(kHomeA);
        Click(c.tag);
        EXPECT_EQ(idle.Order(), c.order);
        EXPECT_EQ(moving.Order(), kUnitMoving);
        EXPECT_EQ(fArmy.SelectedProvince(), kSideA) << "moved on to the next unit";
        EXPECT_EQ(fBar->GetProvince(), kSideA);
    }
    Click("garr");
    EXPECT_FALSE(Logged("ShowGarrison " + std::to_string(kHomeA))) << "no province selected";
    fArmy.SelectProvince(kHomeA);
    // The log is emptied after selecting, so the line looked for can only come from the click that
    // follows.
    h.services.log.clear();
    Click("garr");
    EXPECT_TRUE(Logged("ShowGarrison " + std::to_string(kHomeA)));
}

} // namespace
} // namespace army_test
