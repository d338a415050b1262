/*
 * Runs the city screen's building windows and the two dialogs that construct or expand a building.
 * Setup binds a panel to its city and building number, BuildContents fills in captions and help
 * once, and Refresh compares stocks, labour and cash with fixed thresholds to show or hide "X"
 * marks. Views are found by tag and a missing one is mostly passed over, so a single routine can
 * serve several templates. The dialogs test whether the next step can be paid for, draw its cost
 * under a plate, and write the decision into the city's orders when Finish gets the result.
 */
#include "screens/city/BuildingViews.h"

#include <algorithm>
#include <utility>

#include "economy/City.h"
#include "economy/Population.h"
#include "economy/ProductionOrder.h"
#include "economy/TechMgr.h"
#include "economy/GreatPower.h"
#include "framework/Ids.h"
#include "framework/NumberText.h"
#include "framework/StaticText.h"
#include "framework/TextStyles.h"
#include "framework/Window.h"
#include "framework/WorldMaker.h"
#include "gfx/Dib.h"
#include "gfx/QuickDraw.h"
#include "gfx/ResourceMgr.h"
#include "port/plat/Failure.h"
#include "port/plat/Keys.h"
#include "screens/ViewHelpers.h"
#include "screens/city/OrderRows.h"
#include "services/Text.h"
#include "screens/city/CityLink.h"
#include "screens/city/CityProductionView.h"
#include "screens/city/CityScreenLink.h"
#include "screens/toolbar/BarDrawing.h"

KV_IMPLEMENT_CLASS(TBuildingView, TNoHilitePicture)
KV_IMPLEMENT_CLASS(TIndustryView, TBuildingView)
KV_IMPLEMENT_CLASS(TTradeSchoolView, TIndustryView)
KV_IMPLEMENT_CLASS(TWarehouseView, TBuildingView)
KV_IMPLEMENT_CLASS(TOverlayRadioButton, TRadioPictureButton)
KV_IMPLEMENT_CLASS(TShipyardView, TBuildingView)
KV_IMPLEMENT_CLASS(TArmoryView, TBuildingView)
KV_IMPLEMENT_CLASS(TUniversityView, TBuildingView)
KV_IMPLEMENT_CLASS(TBuildingConstructionView, TPicture)
KV_IMPLEMENT_CLASS(TBuildingExpansionView, TPicture)

// --- the protocol ---------------------------------------------------------------------------

void TBuildingView::Setup(TCity* city, bool openedByParent, TView* parent, std::int16_t building) {
    // All four fields are stored before the virtual calls because BuildContents reads the city and
    // building. Refresh comes last because it uses what BuildContents prepared, such as fOutput in
    // the factory windows and fNumbers in the warehouse.
    fCity = city;
    fOpenedByParent = openedByParent ? 1 : 0;
    fParentView = parent;
    fBuilding = building;
    if (TWindow* window = GetWindow()) window->fRefCon = kBuildingWindowMark;
    BuildContents();
    Refresh();
}

// Reached from both Close and Free. The first call clears the flag and the parent, so a Free that
// follows a Close takes the ForgetCityPanel branch even for a panel the city screen opened.
void TBuildingView::LeaveWhoOpenedIt() {
    if (fOpenedByParent) {
        // The cast gives null for a missing parent or one of another class, and then nobody is
        // told.
        if (auto* screen = dynamic_cast<TCityProductionView*>(fParentView)) screen->ForgetPanel(fBuilding, this);
    } else {
        ForgetCityPanel(fBuilding, this);
    }
    fOpenedByParent = 0;
    fParentView = nullptr;
}

void TBuildingView::Close() {
    // The opener is told before the framework's close runs, while fBuilding and fParentView still
    // say which entry to drop.
    LeaveWhoOpenedIt();
    TNoHilitePicture::Close();
}

void TBuildingView::Free() {
    // Freed without a close (its window freed with the whole tree, the screen still up): the
    // screen must not keep a pointer to it.
    LeaveWhoOpenedIt();
    TNoHilitePicture::Free();
}

void TBuildingView::SetControlValue(TView* view, std::int32_t value, bool redraw) {
    // The cast also covers a null view, so callers may pass the result of FindSubView unchecked.
    auto* number = dynamic_cast<TNumberText*>(view);
    if (!number) return;
    number->SetValue(value, 0);
    if (redraw) number->ForceRedraw();
}

void TBuildingView::SetControlText(TView* view, const std::string& text) {
    auto* shown = dynamic_cast<TStaticText*>(view);
    if (!shown) return;
    shown->SetText(text, false);
    shown->ForceRedraw();
}

void TBuildingView::ShowMarker(std::int32_t tag, bool shown) {
    TView* marker = FindSubView(tag);
    // A tag the template lacks is ignored, which lets one Refresh serve windows with different
    // sets of marks.
    if (marker && marker->IsShown() != shown) marker->SetShown(shown, true);
}

// Without a city or its power the cash counts as 0, so the marks for lacking money are shown.
std::int32_t TBuildingView::Cash() const { return fCity && fCity->Power() ? fCity->Power()->Cash() : 0; }

// --- the industry windows -------------------------------------------------------------------

namespace {

constexpr std::int16_t kBuildingNames = 10009;
constexpr std::int16_t kPanelTexts = 10040;
constexpr std::int32_t kExpandEvent = 10;
constexpr std::int16_t kOilTechnology = 19;

// A text view's standard style, justification and text (no redraw); nothing without it.
void Caption(TView* view, std::int16_t size, std::int16_t colourCode, std::int16_t justification,
             const std::string& text) {
    SetStaticText(view, 0, size, colourCode, justification, text.c_str());
}

// A caption of one short word set on a plate of its own size: its ink in the plate's middle
// both ways. A word of small letters drawn from the box's top sat on the plate's lower edge.
void CentreCaptionInk(TView* view) {
    // The caption must already have its text and style, since the ink is measured from both.
    auto* text = dynamic_cast<TStaticText*>(view);
    if (!text) return;
    const auto [first, end] = InkRows(GetStyleFont(&text->GetTextStyle()), text->Text());
    // Text without ink has nothing to centre, so its inset and justification stay as they were.
    if (end <= first) return;
    Rect inset = text->GetTextInset();
    // The free rows are halved, then the blank rows above the ink are taken off. In a box 20 high
    // with ink in rows 5 up to 13, the inset is (20 - 8) / 2 - 5 = 1, so the ink starts at row 6
    // and leaves 6 rows free on either side. The inset turns negative when the font's blank top is
    // larger than the margin.
    inset.top = (text->GetSize().v - (end - first)) / 2 - first;
    text->SetTextInset(inset);
    text->SetJustification(kJustCenter, false);
}

std::int16_t StockOf(const TCity* city, std::int16_t commodity) { return city ? city->Stock(commodity) : std::int16_t{0}; }

bool HasOrderedExpansion(TCity* city, std::int16_t building) {
    // Only building numbers 0 to kOilRefinery have an expansion order; the range test keeps
    // another building from reading an unrelated order.
    if (!city || building < 0 || building > kOilRefinery) return false;
    TProductionOrder* order = city->Order(static_cast<std::int16_t>(kFirstExpansionOrder + building));
    return order && order->Quantity() > 0;
}

// Labour points left this turn and the workers of each grade free to learn.
std::int16_t FreeLabor(const TCity* city) {
    const TPopulationMgr* population = city ? city->Population() : nullptr;
    // No city or no population manager counts as no labour, so the labour marks are shown.
    return population ? population->fLabor : std::int16_t{0};
}

} // namespace

std::int16_t TIndustryView::OutputOfBuilding(std::int16_t building) {
    // The index is the building number: building 2 gives commodity 11, while 7 or -1 gives -1. A
    // result of -1 stops Refresh from looking up an order.
    static constexpr std::int16_t kOutputs[] = {8, 13, 11, 15, 9, 14, 12};
    return building >= 0 && building < 7 ? kOutputs[building] : std::int16_t{-1};
}

void TIndustryView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    auto* view = dynamic_cast<TView*>(source);
    if (eventNumber == kExpandEvent && view && view->GetId() == MakeId("expa")) {
        // fParentView may be null by now, since ForgetParentView clears it, so the dialog gets its
        // city view from CurrentCityView.
        PoseExpansionWindow(fBuilding, fCity, CurrentCityView());
        return;
    }
    TBuildingView::DoEvent(eventNumber, source, data);
}

void TIndustryView::BuildContents() {
    // Refresh finds the production order through fOutput, so it has to be set here first.
    fOutput = OutputOfBuilding(fBuilding);
    Caption(FindSubView(MakeId("name")), 12, 0, 0, CityListText(kBuildingNames, fBuilding));
    // The level and the province count are read while the captions are built. Refresh does not
    // touch them, so both keep these values until BuildContents runs again.
    const std::int16_t level = fCity ? fCity->GetBuildingLevel(fBuilding) : std::int16_t{0};
    Caption(FindSubView(MakeId("capT")), 12, 0, 0, CityListText(kPanelTexts, 16) + ":     " + std::to_string(level));
    if (TView* provinces = FindSubView(MakeId("prov"))) {
        const std::int32_t count = fCity && fCity->Power() ? fCity->Power()->OwnedProvinceCount() : 0;
        std::string text = "(";
        text += std::to_string(count);
        text += ' ';
        text += CityListText(kPanelTexts, 27);
        text += ')';
        Caption(provinces, 12, 0, 0, text);
    }
    Caption(FindSubView(MakeId("or  ")), 12, 0, 0, CityListText(kPanelTexts, 17));
    // Centring follows the caption: the ink is measured from the text just set, and the caption's
    // justification of 0 would undo the centring if it came second.
    CentreCaptionInk(FindSubView(MakeId("or  ")));
    SetViewHelpText("", this);
    if (TView* expand = FindSubView(MakeId("expa"))) SetViewHelpText(CityListText(kPanelTexts, 18), expand);
    if (TView* flag = FindSubView(MakeId("flag")))
        SetViewHelpText(flag->IsShown() ? CityListText(kPanelTexts, 19) : std::string(), flag);
    // The building number itself is the entry in list 10040, so the list's order must follow the
    // building numbers.
    if (TView* equation = FindSubView(MakeId("equa"))) SetViewHelpText(CityListText(kPanelTexts, fBuilding), equation);
    // The marks of what is lacking: an "X" each, shown by Refresh.
    TSubViewIterator it(this);
    for (TView* sub = it.First(); it.More(); sub = it.Next()) {
        // An amount bar can carry a commodity's tag as well; it is a control and not a mark, so it
        // gets no "X".
        const bool marker = sub->GetId() == MakeId("labV") ||
                            (CommodityOfTag(sub->GetId()) >= 0 && !dynamic_cast<TAmtBarCluster*>(sub));
        if (marker) Caption(sub, 10, 2, 0, "X");
    }
}

void TIndustryView::Refresh() {
    // The inputs that are short.
    std::int16_t input1 = -1;
    std::int16_t input2 = -1;
    // One unit of each input is the rule for a factory with two inputs; a single input raises the
    // need to 2 below.
    std::int16_t need1 = 1;
    std::int16_t need2 = 1;
    // The railyard's inputs are fixed here, one each of commodities 9 and 11, and are not read
    // from an order.
    if (fBuilding == kRailyard) {
        input1 = 9;
        input2 = 11;
    } else if (fOutput >= 0 && fCity) {
        // Orders for goods are looked up by the commodity number they produce. If the order is of
        // another class, both inputs stay -1 and no input is marked short.
        if (auto* order = dynamic_cast<TItemOrder*>(fCity->Order(fOutput))) {
            input1 = order->fInput1;
            input2 = order->fInput2 >= 0 ? order->fInput2 : std::int16_t{-1};
            // With one input and a stock of 1, 1 < 2 shows the mark; with two inputs and a stock
            // of 1 each, neither mark is shown.
            if (input2 < 0) need1 = 2;
        }
    }
    const auto shortOf = [&](std::int16_t commodity) {
        return (commodity == input1 && input1 >= 0 && StockOf(fCity, commodity) < need1) ||
               (commodity == input2 && input2 >= 0 && StockOf(fCity, commodity) < need2);
    };
    TSubViewIterator it(this);
    for (TView* sub = it.First(); it.More(); sub = it.Next()) {
        const std::int16_t commodity = CommodityOfTag(sub->GetId());
        // The row classes are tested before the tag, so a row whose tag also names a commodity
        // moves its own mark and is not hidden by ShowMarker.
        if (auto* row = dynamic_cast<TIndustryCluster*>(sub)) {
            row->RefreshMark();
        } else if (auto* rail = dynamic_cast<TRailCluster*>(sub)) {
            rail->RefreshMark();
        } else if (commodity >= 0 && fBuilding != kCannery && fBuilding != kHousing) {
            ShowMarker(sub->GetId(), shortOf(commodity));
        }
    }
    ShowMarker(MakeId("flag"), HasOrderedExpansion(fCity, fBuilding));
    // The mark is shown at 0 or 1 labour and goes away at 2.
    ShowMarker(MakeId("labV"), FreeLabor(fCity) <= 1);
    if (fBuilding == kCannery) {
        const bool required = FindSubView(MakeId("grai")) && FindSubView(MakeId("prod")) && FindSubView(MakeId("fish"));
        if (!required) ReportNilPointer(__FILE__, __LINE__);
        ShowMarker(MakeId("grai"), StockOf(fCity, 17) < 2);
        ShowMarker(MakeId("prod"), StockOf(fCity, 18) < 1);
        // Commodities 19 and 20 stand in for each other here: one of each makes 2 and clears the
        // mark, as two of either would.
        ShowMarker(MakeId("fish"), StockOf(fCity, 19) + StockOf(fCity, 20) < 2);
    } else if (fBuilding == kHousing) {
        const bool required = FindSubView(MakeId("food")) && FindSubView(MakeId("furn")) && FindSubView(MakeId("clot"));
        if (!required) ReportNilPointer(__FILE__, __LINE__);
        ShowMarker(MakeId("food"), StockOf(fCity, 7) < 1);
        ShowMarker(MakeId("furn"), StockOf(fCity, 14) < 1);
        ShowMarker(MakeId("clot"), StockOf(fCity, 13) < 1);
    }
    // The help text depends on whether the flag is shown, so it is set again after ShowMarker may
    // have changed that.
    if (TView* flag = FindSubView(MakeId("flag")))
        SetViewHelpText(flag->IsShown() ? CityListText(kPanelTexts, 19) : std::string(), flag);
}

// --- the trade school -----------------------------------------------------------------------

void TTradeSchoolView::BuildContents() {
    // TIndustryView's version is replaced without being called, so fOutput keeps its initial -1;
    // this class's Refresh does not read it.
    SetEnable(false, false);
    Caption(FindSubView(MakeId("name")), 24, 0, 1, CityListText(kBuildingNames, 9));
    SetViewHelpText("", this);
    // This counts on consecutive ids: "equ1" plus 2 has to be "equ3", which then gets entry 26.
    for (std::int16_t i = 0; i < 3; ++i)
        if (TView* equation = FindSubView(MakeId("equ1") + i)) SetViewHelpText(CityListText(kPanelTexts, 24 + i), equation);
    for (const std::int32_t tag : {MakeId("pap1"), MakeId("pap2"), MakeId("mon1"), MakeId("mon2"), MakeId("untV"),
                                   MakeId("traV")})
        Caption(FindSubView(tag), 10, 2, 0, "X");
    // These two prices are repeated as the cash thresholds in Refresh, so a change to one has to
    // be made in the other too.
    Caption(FindSubView(MakeId("cos1")), 14, 0, 0, FormatMoney(100));
    Caption(FindSubView(MakeId("cos2")), 14, 0, 0, FormatMoney(1000));
}

void TTradeSchoolView::Refresh() {
    const TPopulationMgr* population = fCity ? fCity->Population() : nullptr;
    const std::int16_t labor = FreeLabor(fCity);
    const std::int16_t untrained = population ? population->fAvailable.fUntrained : std::int16_t{0};
    const std::int16_t trained = population ? population->fAvailable.fTrained : std::int16_t{0};
    // The first course needs one unit of commodity 10 and the second needs two, so a stock of 1
    // leaves only the second marked.
    ShowMarker(MakeId("pap1"), StockOf(fCity, 10) < 1);
    ShowMarker(MakeId("pap2"), StockOf(fCity, 10) < 2);
    ShowMarker(MakeId("mon1"), Cash() < 100);
    ShowMarker(MakeId("mon2"), Cash() < 1000);
    ShowMarker(MakeId("untV"), std::min<int>(labor, untrained) <= 0);
    // Teaching a trained worker takes two labour points. With 1 point, 1 / 2 is 0 and the mark is
    // shown however many trained workers there are; with 2 points and one trained worker the
    // smaller value is 1 and it is hidden.
    ShowMarker(MakeId("traV"), std::min<int>(labor / 2, trained) <= 0);
    TSubViewIterator it(this);
    for (TView* sub = it.First(); it.More(); sub = it.Next())
        if (auto* rail = dynamic_cast<TRailCluster*>(sub)) rail->RefreshMark();
}

// --- the warehouse --------------------------------------------------------------------------

void TWarehouseView::BuildContents() {
    Caption(FindSubView(MakeId("name")), 12, 0, 1, CityListText(kBuildingNames, 13));
    // Slots follow the commodity numbers, with labour at 23 and power at 24 after them. More than
    // 23 tags would run into those two slots. A view that is not found stays null and is skipped
    // by the casts later.
    for (std::size_t c = 0; c < kCommodityTags.size(); ++c) fNumbers[c] = FindSubView(kCommodityTags[c]);
    fNumbers[23] = FindSubView(MakeId("labo"));
    fNumbers[24] = FindSubView(MakeId("powe"));
    for (TView* number : fNumbers) {
        auto* text = dynamic_cast<TStaticText*>(number);
        if (!text) continue;
        text->SetTextStyle(MakeTextStyle(0, 9, 0), false);
        text->SetJustification(1, false);
    }
    TTechMgr* techs = TechMgr();
    // Without the oil technology, or without a technology manager, the template keeps its size and
    // layout. The test is made while the contents are built, so Refresh does not enlarge a window
    // already open.
    if (!techs || !techs->IsTechAvailable(kOilTechnology)) return;
    for (const std::int32_t tag : {MakeId("oil "), MakeId("fuel"), MakeId("powe")})
        if (TView* view = FindSubView(tag)) view->SetShown(true, false);
    const std::int16_t before = fSize.v;
    SetPicture(9215, false);
    // The growth is the new picture's height less the view's old one: 300 against 260 gives 40,
    // and 40 is also assumed when the picture has no bitmap.
    const std::int16_t grown = GetPictureDib() ? static_cast<std::int16_t>(GetPictureDib()->Height() - before) : std::int16_t{40};
    SetSize(Point{fSize.h, static_cast<std::int16_t>(fSize.v + grown)}, false);
    if (TWindow* window = GetWindow())
        window->SetSize(Point{window->GetSize().h, static_cast<std::int16_t>(window->GetSize().v + grown)}, false);
    // These views move down by the same growth, which keeps their distance from the bottom edge
    // and opens room above them.
    for (const std::int32_t tag : {MakeId("hors"), MakeId("food"), MakeId("labo"), MakeId("grai"), MakeId("prod"),
                                   MakeId("live")}) {
        if (TView* view = FindSubView(tag)) {
            const Point at = view->GetLocation();
            view->SetLocation(Point{at.h, static_cast<std::int16_t>(at.v + grown)}, false);
        }
    }
}

void TWarehouseView::Refresh() {
    if (!fCity) return;
    const auto show = [this](TView* view, std::int32_t value) {
        auto* number = dynamic_cast<TNumberText*>(view);
        // Unchanged numbers are skipped, because SetControlValue would redraw them on every
        // refresh.
        if (number && number->GetValue() != value) SetControlValue(number, value, true);
    };
    for (std::size_t c = 0; c < kCommodityTags.size(); ++c) {
        std::int32_t stock = fCity->Stock(static_cast<std::int16_t>(c));
        // With 3 livestock and 2 fish this number shows 5, while slot 19 still gets the 2 fish by
        // themselves.
        if (c == 20) stock += fCity->Stock(19); // livestock shows fish too
        show(fNumbers[c], stock);
    }
    show(fNumbers[23], FreeLabor(fCity));
    show(fNumbers[24], fCity->fPowerSupply);
}

void TWarehouseView::DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) {
    // A developer's key: Alt and the right Windows key fill the warehouse and the treasury.
    if (IsKeyDown(plat::kVkMenu) && IsKeyDown(plat::kVkRightWindows) && fCity) {
        const bool shift = IsKeyDown(plat::kVkShift);
        const bool control = IsKeyDown(plat::kVkControl);
        // Shift and Control together give 100, either one gives 10 and neither gives 1. With Shift
        // alone, each stock gains 10 and the treasury 10,000.
        const std::int16_t amount = shift && control ? 100 : shift || control ? 10 : 1;
        for (std::int16_t c = 0; c < kCommodityCount; ++c) fCity->AddStock(c, amount);
        if (TGreatPower* power = fCity->Power()) power->SetCash(power->Cash() + 1000 * amount);
        Refresh();
        // The click ends here and does not reach the ordinary mouse handling.
        return;
    }
    TBuildingView::DoMouseCommand(point, event, a, b);
}

// --- the construction and expansion dialogs ------------------------------------------------

namespace {

// The cost under the dialogs' "Cost" plate: indented into the plate's column, a little below
// it, one row per material of an icon and its amount, in the dark ink of the paper.
constexpr std::int16_t kCostGap = 6;
constexpr std::int16_t kCostIndent = 6;
constexpr Point kCostIcon{32, 24};
constexpr std::int16_t kCostBaseline = 17;
constexpr std::int16_t kCostTextCode = 4;
// The icon's picture number is this base plus the commodity number, so commodity 11 uses picture
// 711.
constexpr std::int16_t kFirstCommodityIcon = 700;

// The expansion order of a factory (kinds 53..59); null for another building.
TProductionOrder* ExpansionOrder(TCity* city, std::int16_t building) {
    if (!city || building < 0 || building > kOilRefinery) return nullptr;
    return city->Order(static_cast<std::int16_t>(kFirstExpansionOrder + building));
}

// The levels an expansion (or the first construction) adds.
std::int16_t ExpansionStep(TCity* city, std::int16_t building) {
    // From level 2 with a next level of 4 the step is 2. CanAfford, FinishBuilding and the cost
    // drawing all use this step, so the test, the order and the shown amounts agree.
    return city ? static_cast<std::int16_t>(city->NextExpansionLevel(building) - city->GetBuildingLevel(building))
                : std::int16_t{0};
}

// Whether the city can pay for the building: the power plant with cash and a hundredth of
// the credit line, a factory when its expansion order takes the next step (the order is
// put back as it was).
bool CanAfford(TCity* city, std::int16_t building) {
    if (!city) return false;
    if (building == kPowerPlant) {
        TGreatPower* power = city->Power();
        // Cash of 400 and a credit line of 5000 count as 450 against the price.
        return power && power->Cash() + power->Credit() / 100 >= kPowerPlantPrice;
    }
    TProductionOrder* order = ExpansionOrder(city, building);
    if (!order) return false;
    // The order itself is the test: it is asked to take the step and its answer is kept. The old
    // quantity has to be put back, or merely opening a dialog would leave an expansion ordered.
    const std::int16_t before = order->Quantity();
    const bool accepted = order->SetQuantity(ExpansionStep(city, building));
    order->SetQuantity(before);
    return accepted;
}

// "warn" shown (the entry of list 10040) when not affordable, "okay" then hidden and off.
void ShowAffordability(TView& dialog, bool affordable, std::int16_t warning) {
    TView* warn = dialog.FindSubView(MakeId("warn"));
    TView* okay = dialog.FindSubView(MakeId("okay"));
    if (affordable) {
        // The affordable case only hides the warning; "okay" stays as the template or an earlier
        // call left it.
        if (warn) warn->SetShown(false, false);
        return;
    }
    Caption(warn, 12, 2, 1, CityListText(kPanelTexts, warning));
    if (warn) warn->SetShown(true, false);
    if (okay) {
        okay->SetShown(false, false);
        okay->SetEnable(false, false);
    }
}

// The decision: "okay" buys the power plant or orders the factory's next step; anything
// else leaves nothing ordered. Then the city screen shows the city again.
void FinishBuilding(TCity* city, std::int16_t building, TView* cityView, std::int32_t result) {
    if (city) {
        if (building == kPowerPlant) {
            // Any other result writes false, which also withdraws a purchase made earlier.
            city->SetPowerPlantPurchase(result == MakeId("okay"));
        } else if (TProductionOrder* order = ExpansionOrder(city, building)) {
            // Cancelling sets the quantity to 0, so an expansion ordered before the dialog was
            // opened is dropped as well.
            order->SetQuantity(result == MakeId("okay") ? ExpansionStep(city, building) : std::int16_t{0});
        }
    }
    // A null view or one of another class is skipped; the decision above has been stored either
    // way.
    if (auto* screen = dynamic_cast<TCityProductionView*>(cityView)) {
        screen->RedrawCity();
        screen->Refresh();
        screen->ForceRedraw();
    }
}

// Under the "Cost" plate of the construction and expansion dialogs: what the building's next
// capacity takes, each material of its expansion order as its icon and amount, or the power
// plant's price. The picture's plate names the cost; the amounts depend on the level.
void DrawCostUnderCaption(TView& dialog, TCity* city, std::int16_t building) {
    TView* caption = dialog.FindSubView(MakeId("cost"));
    if (!caption || !city) return;
    const Point at = caption->GetLocation();
    // A plate at 100 with a height of 16 puts the first row at 122 and its text baseline at 139.
    // The next row starts at 122 + 24 + 4 = 150.
    std::int16_t top = static_cast<std::int16_t>(at.v + caption->GetSize().v + kCostGap);
    const auto h = static_cast<std::int16_t>(at.h + kCostIndent);
    UseTextStyle(0, 12, kCostTextCode);
    if (building == kPowerPlant) {
        MoveTo(h, static_cast<std::int16_t>(top + kCostBaseline));
        DrawString(FormatMoney(kPowerPlantPrice));
        return;
    }
    TProductionOrder* order = ExpansionOrder(city, building);
    if (!order) return;
    TRequirements needs{};
    // The amounts are asked for the whole step, not for a single level.
    order->GetRequirements(needs, ExpansionStep(city, building));
    for (std::int16_t c = 0; c < kCommodityCount; ++c) {
        const std::int16_t amount = needs[static_cast<std::size_t>(c)];
        // Materials that are not needed take up no row, so the list has no gaps.
        if (amount <= 0) continue;
        // If no icon can be made, the amount is still drawn and the row still advances. The world
        // is made anew for each drawing and has to be disposed of here.
        if (GWorldPtr icon = NewGWorldFromPicture(static_cast<std::int16_t>(kFirstCommodityIcon + c))) {
            CopyWorldPart(dialog, icon, Rect{0, 0, kCostIcon.h, kCostIcon.v},
                          Rect{h, top, static_cast<std::int16_t>(h + kCostIcon.h), static_cast<std::int16_t>(top + kCostIcon.v)},
                          true);
            DisposeGWorld(icon);
        }
        UseTextStyle(0, 12, kCostTextCode);
        MoveTo(static_cast<std::int16_t>(h + kCostIcon.h + 6), static_cast<std::int16_t>(top + kCostBaseline));
        DrawString(std::to_string(amount));
        top = static_cast<std::int16_t>(top + kCostIcon.v + 4);
    }
}

} // namespace

void TBuildingConstructionView::Draw(const Rect& area) {
    // The picture goes first, since it would otherwise cover the cost.
    TPicture::Draw(area);
    DrawCostUnderCaption(*this, fCity, fBuilding);
}

void TBuildingExpansionView::Draw(const Rect& area) {
    TPicture::Draw(area);
    DrawCostUnderCaption(*this, fCity, fBuilding);
}

void TBuildingConstructionView::Setup(std::int16_t building, TCity* city, TView* cityView) {
    fBuilding = building;
    fCity = city;
    fCityView = cityView;
    // For buildings 0 to 6 this agrees with the first capacity shown below: even numbers give 2,
    // odd ones 1.
    fMaterialsPerStep = building == 1 || building == 3 || building == 5 ? 1 : 2;
    // Picture numbers are spaced five apart, so building 3 uses 9265, while its texts come from
    // list 9253.
    SetPicture(static_cast<std::int16_t>(9250 + 5 * building), false);
    // Opening the dialog withdraws an earlier purchase, which then stands only if Finish gets
    // "okay".
    if (building == kPowerPlant && city) city->SetPowerPlantPurchase(false);
    Caption(FindSubView(MakeId("tex1")), 9, 0, 0, CityListText(static_cast<std::int16_t>(9250 + building), 1));
    Caption(FindSubView(MakeId("tex2")), 9, 0, 0, CityListText(static_cast<std::int16_t>(9250 + building), 2));
    Caption(FindSubView(MakeId("name")), 12, 0, 0, CityListText(kBuildingNames, building));
    Caption(FindSubView(MakeId("cost")), 12, 0, 0, CityListText(kPanelTexts, 20));
    const std::string first = building == kPowerPlant ? CityListText(kPanelTexts, 21)
                              : building % 2 == 0 && building <= kOilRefinery ? std::string("2")
                                                                               : std::string("1");
    Caption(FindSubView(MakeId("capT")), 12, 0, 0, CityListText(kPanelTexts, 16) + ": " + first);
    if (TView* either = FindSubView(MakeId("or  "))) {
        // The word is placed for buildings 0, 3 and 4 only; -1 marks the others, where it is
        // hidden.
        const std::int16_t h = building == 0 ? 152 : building == 3 ? 205 : building == 4 ? 208 : -1;
        if (h >= 0) {
            Caption(either, 12, 0, 0, CityListText(kPanelTexts, 17));
            CentreCaptionInk(either);
            either->SetLocation(Point{h, either->GetLocation().v}, false);
        }
        either->SetShown(h >= 0, false);
    }
    fAffordable = CanAfford(city, building);
    ShowAffordability(*this, fAffordable, building == kPowerPlant ? 22 : 23);
}

void TBuildingConstructionView::Finish(std::int32_t result) { FinishBuilding(fCity, fBuilding, fCityView, result); }

void TBuildingExpansionView::Setup(std::int16_t building, TCity* city, TView* cityView) {
    fBuilding = building;
    fCity = city;
    fCityView = cityView;
    const std::int16_t stage = city ? city->ExpansionTier(building) : std::int16_t{0};
    // The tier picks one of the building's five picture numbers: building 3 at tier 2 gives 9267.
    // A tier above 4 would reach the next building's pictures. Tier 0 is the picture the
    // construction dialog uses.
    SetPicture(static_cast<std::int16_t>(9250 + 5 * building + stage), false);
    Caption(FindSubView(MakeId("name")), 12, 0, 0, CityListText(kBuildingNames, building));
    Caption(FindSubView(MakeId("cost")), 12, 0, 0, CityListText(kPanelTexts, 20));
    Caption(FindSubView(MakeId("capT")), 12, 0, 0,
            CityListText(kPanelTexts, 16) + ": " + std::to_string(city ? city->NextExpansionLevel(building) : 0));
    fAffordable = CanAfford(city, building);
    ShowAffordability(*this, fAffordable, 23);
    // Both buttons send the same event number, so it cannot tell them apart; Finish decides by
    // comparing its result with the id of "okay".
    for (const std::int32_t tag : {MakeId("cncl"), MakeId("okay")})
        if (auto* button = dynamic_cast<TControl*>(FindSubView(tag))) button->SetEventNumber(34);
}

void TBuildingExpansionView::Finish(std::int32_t result) { FinishBuilding(fCity, fBuilding, fCityView, result); }
