// The construction and expansion dialogs: what the power plant costs, a cancelled purchase,
// the warning when the city cannot pay, and the click on an empty lot that poses the
// construction dialog.

#include <gtest/gtest.h>

#include "CityScreenFixture.h"
#include "framework/StaticText.h"
#include "framework/WorldMaker.h"
#include "gfx/PaletteRoles.h"
#include "gfx/QuickDraw.h"
#include "screens/map/MapDialog.h"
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

// Under the "Cost" plate the dialog shows what the next capacity takes: a textile mill at
// level 4 grows to 8, four lumber and four steel, each as its icon and its amount. The
// plate stood over bare paper.
TEST_F(BuildingDialogs, TheExpansionShowsTheMaterialsItTakesUnderTheCostPlate) {
    city->SetBuildingLevel(kTextileMill, 4);
    ASSERT_EQ(city->NextExpansionLevel(kTextileMill), 8);
    TWindow* window = Open(9221);
    ASSERT_NE(window, nullptr);
    auto* dialog = Find<TBuildingExpansionView>(window, "DLOG");
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(kTextileMill, city, nullptr);
    dialog->ForceRedraw();
    h.headless.drain();
    const Point at = window->GetLocation();
    TView* cost = window->FindSubView(MakeId("cost"));
    ASSERT_NE(cost, nullptr);
    const int left = at.h + cost->GetLocation().h + 6;
    int top = at.v + cost->GetLocation().v + cost->GetSize().v + 6;
    const std::uint8_t ink = gfx::palette_roles::kTextCodeIndex[4];
    for (const std::int16_t commodity : {kLumber, kSteel}) {
        SCOPED_TRACE(commodity);
        // The icon's own pixels stand in its box.
        GWorldPtr icon = NewGWorldFromPicture(static_cast<std::int16_t>(700 + commodity));
        ASSERT_NE(icon, nullptr);
        const pixel::Surface pixels = WorldPixels(icon);
        int opaque = 0;
        int matching = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) {
                const std::uint8_t p = pixels.imageRow(y)[x];
                if (p == 16) continue;
                ++opaque;
                matching += Pixel(left + x, top + y) == p ? 1 : 0;
            }
        DisposeGWorld(icon);
        EXPECT_GT(opaque, 50);
        EXPECT_EQ(matching, opaque) << "the icon under the plate";
        // Its amount beside it, in the paper's dark ink.
        int inked = 0;
        for (int y = top; y < top + 24; ++y)
            for (int x = left + 34; x < left + 60; ++x) inked += Pixel(x, y) == ink ? 1 : 0;
        EXPECT_GT(inked, 5) << "the amount beside the icon";
        top += 28;
    }
}

// The warning that the city cannot pay stands where OK stood and the room beside it: it writes
// nothing over either text of the construction dialog (they show the same with it as
// without), and nothing of it is cut off at the foot of its frame (it writes the same in a
// frame made taller, in a window made taller). Both dialogs, the power plant's warning and a factory's.
TEST_F(BuildingDialogs, TheWarningWritesClearOfTheTextsAndWhole) {
    power->SetCash(0);
    for (const TemplateNumber number : {TemplateNumber{9220}, TemplateNumber{9221}}) {
        for (const std::int16_t building : {kPowerPlant, kTextileMill}) {
            if (number == 9221 && building == kPowerPlant) continue; // the power plant is never expanded
            SCOPED_TRACE(testing::Message() << "template " << number << ", building " << building);
            city->SetBuildingLevel(kTextileMill, number == 9221 ? 2 : 0);
            // A blank canvas: nothing of a window drawn before shows under this one.
            for (int y = 0; y < plat::kCanvasHeight; ++y) std::fill_n(fCanvas.surface().imageRow(y), plat::kCanvasWidth, std::uint8_t{0});
            TWindow* window = Open(number);
            ASSERT_NE(window, nullptr);
            TView* dialog = window->FindSubView(MakeId("DLOG"));
            if (auto* construction = dynamic_cast<TBuildingConstructionView*>(dialog)) construction->Setup(building, city, nullptr);
            if (auto* expansion = dynamic_cast<TBuildingExpansionView*>(dialog)) expansion->Setup(building, city, nullptr);
            TView* warn = window->FindSubView(MakeId("warn"));
            ASSERT_NE(warn, nullptr);
            ASSERT_TRUE(warn->IsShown()) << "the city cannot pay";
            const Point at = window->GetLocation();
            const auto frame = [&](TView* view) {
                const Point place = view->GetLocation(), size = view->GetSize();
                return Rect{at.h + place.h, at.v + place.v, at.h + place.h + size.h, at.v + place.v + size.v};
            };
            const auto pixels = [&](const Rect& r) {
                std::vector<std::uint8_t> out;
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x) out.push_back(Pixel(x, y));
                return out;
            };
            const auto drawn = [&] {
                window->ForceRedraw();
                h.headless.drain();
            };
            // The warning's ink: the colour its template gives it.
            const std::uint8_t red = ColorIndex(1515448);
            const auto inked = [&](const Rect& r) {
                int n = 0;
                for (const std::uint8_t p : pixels(r)) n += p == red ? 1 : 0;
                return n;
            };
            drawn();
            const Rect warning = frame(warn), taller{warning.left, warning.top, warning.right, warning.bottom + 40};
            const int written = inked(warning);
            EXPECT_GT(written, 20) << "the warning is written";
            // The texts of the construction dialog (the expansion dialog has none).
            std::vector<TView*> texts;
            for (const std::int32_t tag : {MakeId("tex1"), MakeId("tex2")})
                if (TView* text = window->FindSubView(tag)) texts.push_back(text);
            std::vector<std::vector<std::uint8_t>> withWarning;
            for (TView* text : texts) withWarning.push_back(pixels(frame(text)));
            warn->SetShown(false, false);
            drawn();
            for (std::size_t k = 0; k < texts.size(); ++k) {
                EXPECT_EQ(pixels(frame(texts[k])), withWarning[k]) << "text " << k + 1;
            }
            // The window grows with the frame, so that only the frame could cut the warning.
            window->SetSize(Point{window->GetSize().h, static_cast<std::int16_t>(window->GetSize().v + 40)}, false);
            warn->SetSize(Point{warn->GetSize().h, static_cast<std::int16_t>(warn->GetSize().v + 40)}, false);
            warn->SetShown(true, false);
            drawn();
            EXPECT_EQ(inked(taller), written) << "the warning as a taller frame shows it";
            window->CloseAndFree();
        }
    }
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
