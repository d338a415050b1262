// The transport screen: its template, the rows' bands and figures, the steppers that change
// the great power's allotments, and the filling of the rows from the power.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TransportFixture.h"
#include "framework/StaticText.h"
#include "screens/city/Arrows.h"
#include "services/Text.h"

namespace transport_test {
namespace {

// Checks the screen from its bare template to the hover texts of its filled rows. Supplies,
// allotments, prices, stock and capacity go into the model first, because opening the filled
// screen copies them into the rows once. A test then either sends a step event to a row's stepper
// and reads the power back, or writes a row's fields and redraws it by hand. Painting happens when
// the event loop is drained, so pixels are read only after that.
class TransportScreen : public TransportFixture {};

// --- the template -------------------------------------------------------------------------

TEST_F(TransportScreen, TheTemplateHasTheTotalAndEighteenRowsEachWithTwoArrows) {
    // The template is built without filling, so the rows still have their plain arrows and none of
    // the texts that the filling adds.
    TView* root = fTemplates.Build(2014);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetId(), MakeId("base"));
    EXPECT_EQ(root->GetSize(), (Point{2000, 2000}));
    EXPECT_EQ(CountTemplateViews(root), 71);
    TView* main = root->FindSubView(MakeId("main"));
    ASSERT_NE(main, nullptr);
    int rows = 0;
    for (TView* view : Subviews(main)) {
        auto* row = dynamic_cast<TTransportPicture*>(view);
        if (!row) continue;
        std::vector<std::int32_t> members;
        for (TView* member : Subviews(row)) {
            members.push_back(member->GetId());
            EXPECT_TRUE(member->IsShown() && member->IsEnabled());
        }
        // The total is a row of the same class but has nothing to step, so it has no arrows and is
        // left out of the count.
        if (row->GetId() == MakeId("tota")) {
            EXPECT_TRUE(members.empty());
        } else {
            ++rows;
            EXPECT_EQ(members, (std::vector<std::int32_t>{MakeId("left"), MakeId("rght")}));
        }
    }
    EXPECT_EQ(rows, 18);
    // These five commodities have no row of their own; the filling has to skip them.
    for (const char* tag : {"wool", "food", "pape", "arma", "live"})
        EXPECT_EQ(root->FindSubView(IdOf(tag)), nullptr) << tag;
    TView* steel = root->FindSubView(MakeId("stee"));
    ASSERT_NE(steel, nullptr);
    EXPECT_EQ(steel->GetLocation(), (Point{70, 367}));
    root->Free();
}

// --- the band -------------------------------------------------------------------------------

TEST(TransportBand, TheWellIsSharedOutUnitByUnit) {
    // The well is 113 pixels wide. Each unit gets the whole pixels of 113 / maximum, and the
    // remainder goes one pixel each to the first units. With a maximum of 30 that is 3 pixels and
    // 23 left over, so 10 units make 10 x 4 = 40 and 30 units make 23 x 4 + 7 x 3 = 113.
    const struct {
        std::int16_t amount, maximum, width;
    } cases[] = {
        {10, 30, 40},   // 3 pixels a unit, the first 23 units one wider
        {30, 30, 113},  // the whole well
        {24, 30, 95},   // 23 x 4 + 3
        {1, 200, 1},    // fewer pixels than units: one pixel each ...
        {113, 200, 113},
        {200, 200, 113}, // ... and the units beyond 113 add nothing
        {5, 0, 0},      // no maximum: an empty band
        {0, 30, 0},
        {-3, 30, 0},
        {40, 30, 113},  // more than the maximum stays within the well
    };
    for (const auto& c : cases)
        EXPECT_EQ(TTransportPicture::BandWidth(c.amount, c.maximum), c.width) << c.amount << " of " << c.maximum;
}

TEST_F(TransportScreen, ARowPaintsItsBandTheRestOfTheWellAndItsFigures) {
    Supply({{kCoal, 30}, {kGold, 4}});
    Allot({{kCoal, 10}, {kGold, 3}});
    TView* main = OpenFilledScreen();
    TTransportPicture* coal = Row(main, "coal");
    ASSERT_NE(coal, nullptr);
    // The coal row stands at (70, 304); its well from x 97, the band 40 pixels wide.
    const int x0 = 70 + 97, y = 304 + 15;
    // 10 of 30 units give a band of 40 pixels, so offsets 0 and 39 are its ends, 40 is the first
    // pixel of the empty part and 112 the last of the well.
    EXPECT_EQ(Pixel(x0, y), Nation(58));
    EXPECT_EQ(Pixel(x0 + 39, y), Nation(58));
    EXPECT_EQ(Pixel(x0 + 40, y), Nation(59));
    EXPECT_EQ(Pixel(x0 + 112, y), Nation(59));
    std::string text;
    dynamic_cast<TStaticText*>(coal->FindSubView(MakeId("text")))->GetText(text);
    EXPECT_EQ(text, "10  /  30");
    // The gold row shows the money its allotment brings.
    auto* value = dynamic_cast<TStaticText*>(Row(main, "gold")->FindSubView(MakeId("valu")));
    ASSERT_NE(value, nullptr);
    value->GetText(text);
    // The 3 units allotted bring 600, so 200 each; counting the supply of 4 would show 800.
    EXPECT_EQ(text, FormatMoney(600));
}

TEST_F(TransportScreen, ARowWithoutMaximumPaintsAnEmptyWell) {
    Supply({{kCoal, 30}});
    TView* main = OpenFilledScreen();
    TTransportPicture* coal = Row(main, "coal");
    ASSERT_NE(coal, nullptr);
    // The filling would hide a row without supply, so the coal row is filled normally first and
    // its fields are changed afterwards. A maximum of 0 must not be divided by, and the amount of
    // 5 must not show.
    coal->fAmount = 5;
    coal->fMaximum = 0;
    coal->ForceRedraw();
    h.headless.drain();
    const int x0 = 70 + 97, y = 304 + 15;
    // The first two pixels, the middle and the last one of the well: a band of even one pixel
    // would show at offset 0.
    for (const int x : {0, 1, 56, 112}) EXPECT_EQ(Pixel(x0 + x, y), Nation(59)) << x;
}

// The total is the only row whose band colour tells whether the capacity is used up.
TEST_F(TransportScreen, TheTotalTurnsFullExactlyWhenAllCapacityIsUsed) {
    // Full means used equals capacity exactly: 21 of 20 gets the same colour as 19 of 20. For 0 of
    // 0 the colour listed is never painted, because a band of no width leaves the well's colour.
    const struct {
        std::int16_t used, capacity;
        std::int16_t colour;
    } cases[] = {{20, 20, 52}, {19, 20, 51}, {0, 0, 52}, {21, 20, 51}};
    Supply({{kCoal, 30}});
    TView* main = OpenFilledScreen();
    TTransportPicture* total = Row(main, "tota");
    ASSERT_NE(total, nullptr);
    // The total stands at (325, 397) in the right column: its well from x 93.
    const int x0 = 325 + 93, y = 397 + 15;
    for (const auto& c : cases) {
        total->fAmount = c.used;
        total->fMaximum = c.capacity;
        // Writing the fields does not go through the filling, so the row has to be told to repaint
        // before the loop is drained.
        total->ForceRedraw();
        h.headless.drain();
        const std::uint8_t expected = c.used > 0 ? Nation(c.colour) : Nation(59); // nothing used: no band
        EXPECT_EQ(Pixel(x0, y), expected) << c.used << " of " << c.capacity;
    }
}

// --- the steppers ---------------------------------------------------------------------------

struct StepCase {
    const char* name;
    const char* row;
    Supplies supply;
    Supplies allotted;
    std::int16_t capacity;
    std::int32_t step;
    // Lists just the commodities to check; one that is left out is not compared.
    Supplies expected;
};

TEST_F(TransportScreen, TheSteppersChangeTheAllotmentWithinSupplyAndCapacity) {
    // A raise needs room in both limits. With 2 coal and 2 iron at capacity 4 nothing is left, so
    // coal stays at 2 although 5 are supplied. Lowering is not held back by capacity. In the fish
    // row the step changes the sum: 2 fish and 1 livestock become 4 units, of which fish takes its
    // supply of 2 and livestock the other 2.
    const StepCase cases[] = {
        {"one more coal", "coal", {{kCoal, 5}}, {{kCoal, 2}}, 100, kStepUpEvent, {{kCoal, 3}}},
        {"one less coal", "coal", {{kCoal, 5}}, {{kCoal, 2}}, 100, kStepDownEvent, {{kCoal, 1}}},
        {"none above the supply", "coal", {{kCoal, 5}}, {{kCoal, 5}}, 100, kStepUpEvent, {{kCoal, 5}}},
        {"none below 0", "coal", {{kCoal, 5}}, {{kCoal, 0}}, 100, kStepDownEvent, {{kCoal, 0}}},
        {"none at full capacity", "coal", {{kCoal, 5}, {kIron, 5}}, {{kCoal, 2}, {kIron, 2}}, 4, kStepUpEvent,
         {{kCoal, 2}}},
        // Capacity can fall below what is in use: no row may then raise further.
        {"none over capacity", "coal", {{kCoal, 5}, {kIron, 5}}, {{kCoal, 2}, {kIron, 3}}, 4, kStepUpEvent,
         {{kCoal, 2}}},
        {"lowering over capacity", "coal", {{kCoal, 5}, {kIron, 5}}, {{kCoal, 2}, {kIron, 3}}, 4, kStepDownEvent,
         {{kCoal, 1}}},
        // Fish goes first, livestock takes the rest.
        {"fish then livestock", "fish", {{kFish, 2}, {kLivestock, 3}}, {{kFish, 2}, {kLivestock, 1}}, 100,
         kStepUpEvent, {{kFish, 2}, {kLivestock, 2}}},
        {"fish lowered", "fish", {{kFish, 2}, {kLivestock, 3}}, {{kFish, 1}}, 100, kStepDownEvent,
         {{kFish, 0}, {kLivestock, 0}}},
    };
    for (const StepCase& c : cases) {
        // The same power serves all cases. Without clearing it, goods left from an earlier case
        // would still use up capacity and change the outcome.
        for (std::int16_t k = 0; k < kCommodityCount; ++k) {
            power->SetSupply(k, 0);
            power->SetTransport(k, 0);
        }
        Supply(c.supply);
        Allot(c.allotted);
        power->SetTransportCapacity(c.capacity);
        TView* main = OpenFilledScreen();
        TTransportPicture* row = Row(main, c.row);
        ASSERT_NE(row, nullptr) << c.name;
        // An increase is sent to the right stepper and a decrease to the left one, as the row's
        // two ends are used on the screen.
        TView* stepper = row->FindSubView(MakeId(c.step == kStepUpEvent ? "rght" : "left"));
        ASSERT_NE(dynamic_cast<TRightLeftView*>(stepper), nullptr) << c.name;
        stepper->HandleEvent(c.step, stepper, nullptr);
        for (const auto& [commodity, units] : c.expected)
            EXPECT_EQ(power->GetTransport(commodity), units) << c.name << ", commodity " << commodity;
        // Each case opens a screen of its own, so the old window goes before the next one is
        // built.
        main->GetWindow()->Free();
    }
}

// The dearer fibre fills first: with wool dearer, the six units of the cotton row are wool's
// three (all its supply) and three of cotton.
TEST_F(TransportScreen, TheCottonRowFillsTheDearerFibreFirst) {
    // The step raises the row from 3 + 2 to 6 units and shares them out anew. With wool dearer,
    // wool takes 3 and cotton 3; with cotton dearer, cotton takes its supply of 4 and wool 2. At
    // equal prices wool goes first, which gives 3 and 3 again.
    const struct {
        std::int16_t cottonPrice, woolPrice;
        std::int16_t cotton, wool;
    } cases[] = {{5, 7, 3, 3}, {7, 5, 4, 2}, {6, 6, 3, 3}};
    for (const auto& c : cases) {
        fMarket.SetPrice(kCotton, c.cottonPrice);
        fMarket.SetPrice(kWool, c.woolPrice);
        Supply({{kCotton, 4}, {kWool, 3}});
        // Set again on each pass, because the step before has changed both allotments.
        Allot({{kCotton, 3}, {kWool, 2}});
        TView* main = OpenFilledScreen();
        TTransportPicture* row = Row(main, "cott");
        ASSERT_NE(row, nullptr);
        TView* right = row->FindSubView(MakeId("rght"));
        ASSERT_NE(right, nullptr);
        right->HandleEvent(kStepUpEvent, right, nullptr);
        // The row shows the sum of both fibres, not cotton alone.
        EXPECT_EQ(row->fAmount, 6);
        EXPECT_EQ(power->GetTransport(kCotton), c.cotton) << c.cottonPrice << " / " << c.woolPrice;
        EXPECT_EQ(power->GetTransport(kWool), c.wool) << c.cottonPrice << " / " << c.woolPrice;
        EXPECT_EQ(power->TransportUsed(), 6);
        main->GetWindow()->Free();
    }
}

TEST_F(TransportScreen, ARaiseShowsTheNewFiguresAndTheTotalsUse) {
    Supply({{kTimber, 8}});
    Allot({{kTimber, 2}});
    power->SetTransportCapacity(10);
    TView* main = OpenFilledScreen();
    TTransportPicture* timber = Row(main, "timb");
    ASSERT_NE(timber, nullptr);
    TView* right = timber->FindSubView(MakeId("rght"));
    // Nothing is refilled by hand after the event: the step itself has to renew the row's figures
    // and the total's.
    right->HandleEvent(kStepUpEvent, right, nullptr);
    h.headless.drain();
    std::string text;
    dynamic_cast<TStaticText*>(timber->FindSubView(MakeId("text")))->GetText(text);
    EXPECT_EQ(text, "3  /  8");
    TTransportPicture* total = Row(main, "tota");
    EXPECT_EQ(total->fAmount, 3);
    dynamic_cast<TStaticText*>(total->FindSubView(MakeId("text")))->GetText(text);
    EXPECT_EQ(text, "3  /  10");
}

// --- the filling ----------------------------------------------------------------------------

TEST_F(TransportScreen, OnlySuppliedRowsAreShownAndTheyGetSteppersInPlaceOfTheirArrows) {
    // Wool and livestock are supplied without cotton or fish, so those two rows appear only if the
    // goods that share them are counted.
    Supply({{kWool, 2}, {kLivestock, 1}, {kGems, 3}});
    TView* main = OpenFilledScreen();
    ASSERT_NE(main, nullptr);
    for (const char* tag : {"cott", "fish", "gems"}) {
        TTransportPicture* row = Row(main, tag);
        ASSERT_NE(row, nullptr) << tag;
        EXPECT_TRUE(row->IsShown()) << tag;
        for (const char* arrow : {"left", "rght"}) {
            // The filling replaces the template's arrow under the same tag, so the type tells
            // whether a row has been given its steppers.
            auto* stepper = dynamic_cast<TRightLeftView*>(row->FindSubView(IdOf(arrow)));
            ASSERT_NE(stepper, nullptr) << tag << " " << arrow;
            EXPECT_EQ(stepper->GetSize(), (Point{11, 12}));
        }
        EXPECT_NE(row->FindSubView(MakeId("text")), nullptr) << tag;
    }
    EXPECT_EQ(Row(main, "cott")->fMaximum, 2) << "wool counts in the cotton row";
    EXPECT_EQ(Row(main, "fish")->fMaximum, 1) << "livestock counts in the fish row";
    EXPECT_EQ(Row(main, "cott")->FindSubView(MakeId("rght"))->GetLocation(), (Point{207, 8}));
    EXPECT_NE(Row(main, "gems")->FindSubView(MakeId("valu")), nullptr);
    for (const char* tag : {"coal", "stee", "gold", "prod"}) {
        TTransportPicture* row = Row(main, tag);
        ASSERT_NE(row, nullptr) << tag;
        EXPECT_FALSE(row->IsShown()) << tag;
        // A row without supply is hidden and keeps the template's arrow, since it needs no
        // stepper.
        EXPECT_EQ(dynamic_cast<TSidewaysArrow*>(row->FindSubView(MakeId("left"))) != nullptr, true) << tag;
    }
    TTransportPicture* total = Row(main, "tota");
    EXPECT_TRUE(total->IsShown());
    // The total has the power's capacity as its maximum, 100 from the fixture, and no mark, which
    // is -1.
    EXPECT_EQ(total->fMaximum, 100);
    EXPECT_EQ(total->fMark, -1);
}

TEST_F(TransportScreen, TheFiveCommoditiesWithoutARowAreSkippedWithoutAFailure) {
    // The screen is opened unfilled so that the calls below are the only ones made for these
    // goods.
    TView* main = OpenScreen();
    ASSERT_NE(main, nullptr);
    for (const std::int16_t k : {kWool, kCannedFood, kPaper, kArms, kLivestock}) {
        EXPECT_TRUE(SharesAnotherRow(k));
        EXPECT_NO_THROW(FillTransportRow(k, 0, main)) << k;
    }
    // Cotton is the counterpart: wool shares its row, but the row is cotton's own.
    EXPECT_FALSE(SharesAnotherRow(kCotton));
}

TEST_F(TransportScreen, AnInputRowMarksWhatItsBuildingLacks) {
    city->SetBuildingLevel(kSteelMill, 4);
    Stock({{kCoal, 3}});
    Supply({{kCoal, 9}, {kHorses, 2}});
    TView* main = OpenFilledScreen();
    // A steel mill of level 4 takes 2 x 4 = 8 coal; 3 are in stock, so 5 are lacking. The supply
    // of 9 does not enter into it.
    EXPECT_EQ(Row(main, "coal")->fMark, 5) << "two per level, less the stock";
    EXPECT_EQ(Row(main, "hors")->fMark, -1) << "no building works horses up";
}

// An industrial good's row is named in its hover text by the title of its group; the rows of
// food, gems and gold by their good.
TEST_F(TransportScreen, ARowsHoverTextNamesItsGroupOrItsGood) {
    // Level 2 makes the mill take 2 x 2 = 4 coal, the figure in the coal row's text. No supply is
    // set, so the texts have to be there for hidden rows too.
    city->SetBuildingLevel(kSteelMill, 2);
    Stock({{kCoal, 3}});
    TView* main = OpenFilledScreen();
    struct Case {
        const char* row;
        const char* begins;
    };
    const Case cases[] = {
        {"cott", "Fibres    Warehouse:"}, {"timb", "Timber    Warehouse:"},
        {"coal", "Minerals    Warehouse:  3    Steel: takes  4"}, {"iron", "Minerals    Warehouse:"},
        {"hors", "Horses    Warehouse:"},         {"oil ", "Oil    Warehouse:"},
        {"fabr", "Fabric    Warehouse:"},         {"lumb", "Lumber    Warehouse:"},
        {"stee", "Steel    Warehouse:"},          {"fuel", "Fuel    Warehouse:"},
        {"clot", "Finished Goods    Warehouse:"}, {"furn", "Finished Goods    Warehouse:"},
        {"hard", "Finished Goods    Warehouse:"}, {"grai", "Grain    Workers need:"},
        {"fish", "Fish    Workers need:"},        {"gems", "Gems    "},
    };
    for (const Case& c : cases) {
        TTransportPicture* row = Row(main, c.row);
        ASSERT_NE(row, nullptr) << c.row;
        // Finding the text at position 0 means that the hover text begins with it; what follows is
        // left open.
        EXPECT_EQ(row->GetHelpText().rfind(c.begins, 0), 0u) << c.row << ": " << row->GetHelpText();
    }
}

} // namespace
} // namespace transport_test
