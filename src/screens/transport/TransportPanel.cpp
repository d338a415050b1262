#include "screens/transport/TransportPanel.h"

#include <algorithm>
#include <array>
#include <string>

#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "framework/Ids.h"
#include "framework/StaticText.h"
#include "framework/StyledText.h"
#include "framework/TextStyles.h"
#include "port/plat/Failure.h"
#include "screens/MacViewMgr.h"
#include "screens/ViewHelpers.h"
#include "screens/city/Arrows.h"
#include "screens/city/CityLink.h"
#include "screens/transport/TransportPicture.h"
#include "services/GameObjects.h"
#include "services/StringSource.h"
#include "services/Text.h"

namespace {

constexpr std::int16_t kTransportTextList = 10037;
constexpr std::int16_t kTotalHelp = 0;
constexpr std::int16_t kTotalFiguresHelp = 1;
constexpr std::int16_t kRowFiguresHelp = 4;
constexpr std::int16_t kNoBuilding = -1;

// The entry of the title of an industrial good's group: cotton and wool, timber, coal and
// iron, horses, oil, fabric, lumber, steel, fuel, and clothing, furniture and hardware.
std::int16_t GroupTitleEntry(std::int16_t commodity) {
    switch (commodity) {
    case kCotton:
    case kWool: return 7;
    case kTimber: return 8;
    case kCoal:
    case kIron: return 9;
    case kHorses: return 10;
    case kOil: return 11;
    case kFabric: return 12;
    case kLumber: return 13;
    case kSteel: return 14;
    case kFuel: return 15;
    default: return 16; // clothing, furniture and hardware
    }
}

// The building that works a commodity up, and what it makes of it.
struct Consumer {
    std::int16_t building;
    std::int16_t product;
};

Consumer ConsumerOf(std::int16_t commodity) {
    switch (commodity) {
    case kCotton: return {kTextileMill, kFabric};
    case kTimber: return {kLumberMill, kLumber};
    case kCoal:
    case kIron: return {kSteelMill, kSteel};
    case kOil: return {kOilRefinery, kFuel};
    case kFabric: return {kClothingFactory, kClothing};
    case kLumber: return {kFurnitureFactory, kFurniture};
    case kSteel: return {kFactory, kHardware};
    default: return {kNoBuilding, -1};
    }
}

// The figures "allotted  /  supply" sit in the light field of the row's picture, between
// the icon and the left stepper; the money value of gems and gold above the bar's well.
constexpr std::int16_t kFieldLeft = 38;
constexpr std::int16_t kFieldGap = 12; // from the field's right end to the well
Point FiguresLocation() { return Point{kFieldLeft, 9}; }
Point FiguresSize(const TTransportPicture& row) {
    return Point{static_cast<std::int16_t>(row.BarLeft() - kFieldGap - kFieldLeft), 14};
}

// A text of the row, 9 points, colour code 0.
TMyStaticText* AddFigures(TView* row, const char (&tag)[5], Point location, Point size, std::int16_t justification) {
    auto* text = new TMyStaticText();
    text->IStaticText(row, location, size, 0, 0, -1, 0);
    text->SetId(MakeId(tag));
    text->SetTextStyle(MakeTextStyle(0, 9, 0), false);
    text->SetJustification(justification, false);
    return text;
}

// The arrow of the template gives way to a stepper with its tag and frame.
bool ReplaceArrow(TView* row, const char (&tag)[5]) {
    TView* arrow = row->FindSubView(MakeId(tag));
    if (!arrow) {
        KV_NIL_POINTER();
        return false;
    }
    const Point location = arrow->GetLocation();
    const Point size = arrow->GetSize();
    arrow->Free();
    auto* stepper = new TRightLeftView();
    stepper->IView(0, row, location, size);
    stepper->SetId(MakeId(tag));
    stepper->SetEnable(true, false);
    return true;
}

// The gap between the fields of a row's hover text: wide enough to set them apart, narrow
// enough that the whole text stands on one line of the info bar (ten spaces wrapped the
// last figure onto a line of its own, against the bar's edge).
std::string Spaced(const std::string& text) { return "    " + text; }

// The hover help of a row, and the strip under its bar: how many units the consuming
// building lacks to run at its level (-1: no building works the commodity up).
std::string RowHelp(std::int16_t k, const TGreatPower& power, std::int16_t& mark) {
    mark = -1;
    const std::string name = GetCommodityName(k);
    TCity* city = power.City();
    if (k == kGems || k == kGold) return name + Spaced(FormatMoney(k == kGems ? 500 : 200)) + " / unit";
    if (k == kGrain || k == kProduce || k == kFish) {
        const std::int16_t* needs = city ? city->FoodNeedsNet() : nullptr;
        return name + Spaced("Workers need:  ") + std::to_string(needs ? needs[k] : 0);
    }
    // An industrial good's row is named by the title of its group.
    std::int32_t stock = city ? city->Stock(k) : 0;
    if (k == kCotton && city) stock += city->Stock(kWool);
    std::string help = GetGameString(kTransportTextList, GroupTitleEntry(k)) + Spaced("Warehouse:  ") + std::to_string(stock);
    const Consumer consumer = ConsumerOf(k);
    if (consumer.building == kNoBuilding) return help;
    const std::int32_t level = city ? city->GetBuildingLevel(consumer.building) : 0;
    help += Spaced(GetCommodityName(consumer.product));
    if (level == 0) return help + ": None";
    mark = static_cast<std::int16_t>(std::max<std::int32_t>(0, 2 * level - stock));
    return help + ": takes  " + std::to_string(2 * level);
}

void FillTotal(TView* panel, const TGreatPower& power) {
    auto* total = dynamic_cast<TTransportPicture*>(panel->FindSubView(MakeId("tota")));
    if (!total) {
        KV_NIL_POINTER();
        return;
    }
    SetViewHelpText(GetGameString(kTransportTextList, kTotalHelp), total);
    if (!total->FindSubView(MakeId("text"))) {
        TMyStaticText* figures = AddFigures(total, "text", FiguresLocation(), FiguresSize(*total), kJustCenter);
        SetViewHelpText(GetGameString(kTransportTextList, kTotalFiguresHelp), figures);
    }
    total->fAmount = power.TransportUsed();
    total->fMaximum = power.TransportCapacity();
    total->fMark = -1;
}

} // namespace

bool SharesAnotherRow(std::int16_t commodity) {
    return commodity == kWool || commodity == kCannedFood || commodity == kPaper || commodity == kArms ||
           commodity == kLivestock;
}

void FillTransportRow(std::int16_t k, std::int16_t country, TView* panel) {
    const auto* power = dynamic_cast<const TGreatPower*>(GreatPowerObject(country));
    if (!panel || !power) return;
    if (k == -1) {
        FillTotal(panel, *power);
        return;
    }
    if (!IsCommodity(k) || SharesAnotherRow(k)) return;
    auto* row = dynamic_cast<TTransportPicture*>(panel->FindSubView(kCommodityTags[static_cast<std::size_t>(k)]));
    if (!row) {
        KV_NIL_POINTER();
        return;
    }
    std::int16_t mark = -1;
    SetViewHelpText(RowHelp(k, *power, mark), row);
    row->fKind = k;
    row->fAmount = row->CurrentAmount(*power);
    row->fMaximum = row->CurrentSupply(*power);
    row->fMark = mark;
    if (row->fMaximum <= 0) {
        row->SetShown(false, false);
        return;
    }
    row->SetShown(true, false);
    // Shown again, the row keeps the steppers and figures it got the first time.
    if (row->FindSubView(MakeId("text"))) return;
    if (!ReplaceArrow(row, "left") || !ReplaceArrow(row, "rght")) return;
    TMyStaticText* figures = AddFigures(row, "text", FiguresLocation(), FiguresSize(*row), kJustCenter);
    SetViewHelpText(GetGameString(kTransportTextList, kRowFiguresHelp), figures);
    if (k == kGems || k == kGold)
        AddFigures(row, "valu", Point{row->BarLeft(), 0}, Point{TTransportPicture::kBarWidth, 11}, kJustCenter);
}

void TMacViewMgr::FillCommodityPanel(std::int16_t k, std::int16_t country, TView* panel) {
    FillTransportRow(k, country, panel);
}
