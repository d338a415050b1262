// The construction and expansion dialogs: what the power plant costs, a cancelled purchase,
// the warning when the city cannot pay, and the click on an empty lot that poses the
// construction dialog.

#include <gtest/gtest.h>

#include "CityScreenFixture.h"
#include "framework/StaticText.h"
#include "screens/city/BuildingViews.h"
#include "screens/city/CityProductionView.h"
#include "screens/city/CityScreenLink.h"

namespace city_screen_test {
namespace {

class BuildingDialogs : public CityScreenFixture {
protected:
    template <class V> V* Dialog(TemplateNumber number) {
        fDialog = std::make_unique<Tree>(fTemplates.Build(number));
        return dynamic_cast<V*>(fDialog->Find("DLOG"));
    }
    bool Shown(const char* tag) { return fDialog->Find(tag) && fDialog->Find(tag)->IsShown(); }

    std::unique_ptr<Tree> fDialog;
};

TEST_F(BuildingDialogs, ThePowerPlantCostsFiveThousandAndACancelLeavesNothingBought) {
    power->SetCash(7000);
    auto* dialog = Dialog<TBuildingConstructionView>(9220);
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(kPowerPlant, city, nullptr);
    EXPECT_TRUE(dialog->IsAffordable());
    EXPECT_FALSE(Shown("warn"));
    EXPECT_TRUE(Shown("okay"));
    dialog->Finish(MakeId("okay"));
    EXPECT_NE(city->fPowerPlantPurchase, 0);
    EXPECT_EQ(power->Cash(), 2000);

    // Posed again, the pending purchase is refunded first; "cncl" leaves it undone.
    dialog->Setup(kPowerPlant, city, nullptr);
    EXPECT_EQ(city->fPowerPlantPurchase, 0);
    EXPECT_EQ(power->Cash(), 7000);
    dialog->Finish(MakeId("cncl"));
    EXPECT_EQ(city->fPowerPlantPurchase, 0);
    EXPECT_EQ(power->Cash(), 7000);
}

// The power plant counts the cash and a hundredth of the credit line (20000 here).
TEST_F(BuildingDialogs, ACityThatCannotPayIsWarnedAndHasNoOkay) {
    ASSERT_EQ(power->Credit(), 20000);
    power->SetCash(4800);
    auto* enough = Dialog<TBuildingConstructionView>(9220);
    ASSERT_NE(enough, nullptr);
    enough->Setup(kPowerPlant, city, nullptr);
    EXPECT_TRUE(enough->IsAffordable());
    power->SetCash(4799);
    auto* dialog = Dialog<TBuildingConstructionView>(9220);
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(kPowerPlant, city, nullptr);
    EXPECT_FALSE(dialog->IsAffordable());
    EXPECT_TRUE(Shown("warn"));
    EXPECT_FALSE(Shown("okay"));
    EXPECT_FALSE(fDialog->Find("okay")->IsEnabled());
    auto* warn = dynamic_cast<TStaticText*>(fDialog->Find("warn"));
    ASSERT_NE(warn, nullptr);
    std::string expected;
    gResourceMgr->GetIndString(expected, 10040, 23);
    EXPECT_EQ(warn->Text(), expected);

    // A factory whose expansion order refuses the first step: the other warning.
    auto* factory = Dialog<TBuildingConstructionView>(9220);
    factory->Setup(kTextileMill, city, nullptr);
    EXPECT_FALSE(factory->IsAffordable());
    EXPECT_TRUE(Shown("warn"));
    EXPECT_TRUE(Shown("or  ")) << "the textile mill takes cotton or wool";
}

TEST_F(BuildingDialogs, OkayOrdersTheFactoryAndAnythingElseClearsTheOrder) {
    TFakeOrder& expansion = Fake(kFirstExpansionOrder + kTextileMill, 10);
    auto* dialog = Dialog<TBuildingConstructionView>(9220);
    dialog->Setup(kTextileMill, city, nullptr);
    EXPECT_TRUE(dialog->IsAffordable());
    EXPECT_EQ(expansion.Quantity(), 0) << "the test of the order is undone";
    const std::int16_t step = static_cast<std::int16_t>(city->NextExpansionLevel(kTextileMill));
    dialog->Finish(MakeId("okay"));
    EXPECT_EQ(expansion.Quantity(), step);
    auto* again = Dialog<TBuildingExpansionView>(9221);
    ASSERT_NE(again, nullptr);
    again->Setup(kTextileMill, city, nullptr);
    again->Finish(MakeId("cncl"));
    EXPECT_EQ(expansion.Quantity(), 0);
}

// A click on an empty lot poses the construction dialog; its "cncl" ends the pose.
TEST_F(BuildingDialogs, AClickOnAnEmptyLotPosesTheConstructionDialog) {
    auto* window = new TWindow();
    window->IView(0, nullptr, {0, 0}, {640, 480}, 0, 0, 1);
    window->SetTemplateWindow(2, 0, 0);
    fTemplates.Factory().CreateViewIn(0, window, 2011, {0, 0});
    window->Open();
    auto* view = Find<TCityProductionView>(window, "main");
    ASSERT_NE(view, nullptr);
    view->SetUp(city, view->GetSuperView());
    h.headless.drain();
    power->SetCash(100000);
    // The dialog (at 147, 64) is dismissed by its "cncl" (13, 289; 61 by 23).
    h.headless.backend().pushInput(plat::InputEvent::Mouse(plat::InputKind::MouseDown, 147 + 40, 64 + 300));
    h.headless.backend().pushInput(plat::InputEvent::Mouse(plat::InputKind::MouseUp, 147 + 40, 64 + 300));
    TFakeOrder& expansion = Fake(kFirstExpansionOrder + kLumberMill, 10);
    view->DoMouseCommand({150, 375}, nullptr, 0, 0);
    EXPECT_FALSE(expansion.asked.empty()) << "the dialog tried the order";
    EXPECT_EQ(expansion.Quantity(), 0);
    EXPECT_EQ(view->OpenPanel(kLumberMill), nullptr) << "no building window for an empty lot";
    for (TWindow* each : gWindowList) EXPECT_NE(each->GetSize().v, 320) << "the dialog is gone";
}

} // namespace
} // namespace city_screen_test
