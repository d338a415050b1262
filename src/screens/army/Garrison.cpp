/*
 * Builds the page of a province's land units and carries out what the player does on it. A fill
 * turns each listed unit into a line; a line later makes the unit's view, whose check box, upgrade
 * button and name zone are child views. Their events reach the unit's view, which tells them apart
 * by id, changes the unit itself and then brings the picture, the tool bar count or the treasury
 * display into step. The boxes take the page's scratch picture when they are made, so a line's
 * view belongs between the start of a fill and the return of that picture.
 */
#include "screens/army/Garrison.h"

#include <string>

#include "framework/PictureButton.h"
#include "framework/TextStyles.h"
#include "framework/Window.h"
#include "gfx/QuickDraw.h"
#include "host/DisplayMgr.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Unit.h"
#include "map/WorldHooks.h"
#include "port/plat/Failure.h"
#include "screens/MacViewMgr.h"
#include "screens/ViewHelpers.h"
#include "screens/ViewMgr.h"
#include "screens/map/MapUberPicture.h"
#include "screens/toolbar/BarDrawing.h"
#include "screens/toolbar/UnitToolbars.h"
#include "services/Services.h"
#include "services/StringSource.h"
#include "services/Text.h"

KV_IMPLEMENT_CLASS(TGarrisonView, TPageView)
KV_IMPLEMENT_CLASS(TArmyUnitLine, TLineData)
KV_IMPLEMENT_CLASS(TArmyUnitView, TView)

namespace {

constexpr std::int16_t kUnitTypeNameList = 10007;
constexpr std::int16_t kUnitClassList = 10022;
constexpr std::int16_t kOrderWordList = 10028;
constexpr std::int16_t kRefusalList = 10053;
constexpr std::int16_t kUnitNamesList = 10054;
constexpr std::int16_t kCannotPayUpgrade = 3;
// Serves twice: as the hover help of the name zone and as the prompt handed to AskUnitName.
constexpr std::int16_t kRenameHelp = 1;
constexpr std::int16_t kUpgradeHelp = 2;
constexpr std::int16_t kUpgradePicture = 3502;

// The unit pictures: one 128-pixel cell per type, two 64-pixel halves (held, marching).
constexpr std::int32_t kTypeCell = 128;
// Equals the width of kBoxSize, and must: the check box reaches its other picture by moving one
// box width to the right.
constexpr std::int32_t kHalfCell = 64;
constexpr Point kBoxSize{64, 49};
constexpr Point kNameZone{128, 24};

constexpr std::uint32_t kTextColour = 0x001C474Bu; // (75, 71, 28)
constexpr std::uint32_t kBlack = 0x01000000u | 255u;

const std::int32_t kCheck = MakeId("chec");
const std::int32_t kUpgrade = MakeId("upgr");
const std::int32_t kName = MakeId("name");


// The army tool bar's idle count of the class moves by `change` (the map screen's tool bar
// of its current mode, when it has one).
void ChangeToolbarCount(std::int16_t unitClass, int change) {
    auto* screen = dynamic_cast<TMapUberPicture*>(FindMainSubview(kMainViewId));
    if (!screen || screen->fMode < 0 || screen->fMode >= static_cast<std::int16_t>(screen->fToolbars.size()))
        return;
    TView* bar = screen->fToolbars[static_cast<std::size_t>(screen->fMode)];
    // The arrow's id is "arr0" plus the class, so class 2 looks for "arr2". A mode whose tool bar
    // has no such arrow is left alone, and the unit's order stands either way.
    auto* arrow = bar ? dynamic_cast<TNumberedArrowButton*>(bar->FindSubView(MakeId("arr0") + unitClass)) : nullptr;
    if (arrow) arrow->SetNumber(static_cast<std::int16_t>(arrow->GetNumber() + change), true);
}

} // namespace

// Source and destination are equally wide, so the pieces are copied unscaled. Strength 130 gives
// 130 / 25 + 1 = 6 cells: row 18, source x 0..23, destination x 67..90.
UnitBarPieces UnitBarPiecesFor(std::int16_t strength, std::int16_t experience) {
    int cells = strength < 0 ? 1 : strength / 25 + 1;
    // Reached from strength 475 on. Twenty cells end at x 146, just inside the right edge of the
    // frame that Draw puts at 147.
    if (cells > 20) cells = 20;
    const int row = cells < 5 ? 26 : cells < 15 ? 18 : 10;
    UnitBarPieces pieces;
    pieces.barSource = Rect{0, row, 4 * cells - 1, row + 7};
    pieces.barDest = Rect{67, 38, 4 * cells + 66, 45};
    // Experience 250 gives 2 * 11 + 5 = 27 pixels, while 249 gives only 22. Below 50 the result is
    // 0 and both mark rectangles stay empty, which Draw tests before copying.
    const int marks = experience < 0 ? 0 : (experience / 100) * 11 + (experience % 100 >= 50 ? 5 : 0);
    if (marks > 0) {
        pieces.marksSource = Rect{0, 0, marks, 10};
        pieces.marksDest = Rect{148, 24, 148 + marks, 34};
    }
    return pieces;
}

// --- the page ------------------------------------------------------------------------------

void TGarrisonView::FillUnits(std::int16_t province) {
    Clear();
    // Runs for an invalid province too, so that EndFill still shows a page, then an empty one. The
    // size counts only when the page has to make its own scratch picture.
    BeginFill(kUnitPictures, 3839, 48);
    if (province >= 0 && province < kProvinceCount && gMapMgr)
        for (TMilitaryUnit* unit = gMapMgr->FirstUnitInProvince(province); unit; unit = unit->NextInProvince()) {
            // Skipped here rather than when drawing, so moving units leave no gap in the list.
            if (unit->Order() == kUnitMoving) continue;
            auto* line = new TArmyUnitLine();
            line->ILineData(0, 0, Point{kLineWidth, kLineHeight});
            line->IArmyUnitLine(unit);
            AddLine(line);
        }
    EndFill();
}

// --- the line ------------------------------------------------------------------------------

void TArmyUnitLine::IArmyUnitLine(TMilitaryUnit* unit) { fUnit = unit; }

// Called with the place for the line; a line without a unit makes nothing. The children are placed
// in the coordinates of the new unit view, not of the page.
void TArmyUnitLine::MakeView(TView* superview, Point location) {
    if (!fUnit) return;
    auto* view = new TArmyUnitView();
    view->IView(0, superview, location, Point{static_cast<std::int16_t>(fWidth), static_cast<std::int16_t>(fHeight)});
    view->SetUnit(fUnit);

    auto* box = new TArmyCheckBox();
    box->IView(0, view, Point{0, 0}, kBoxSize);
    box->SetId(kCheck);
    if (TMilitaryPageView* page = EnclosingMilitaryPage(superview)) box->SetSource(page->Scratch());
    // Must come before SetChecked, which adds the box width to this offset. For type 3 the offset
    // is 384, and checking moves it to 448; setting the offset afterwards would show the wrong
    // half.
    box->SetPictureOffset(fUnit->Type() * kTypeCell);
    const std::int16_t unitClass = fUnit->GetClass();
    // Units of class 0 get a disabled box that stays unchecked, so they cannot be released or held
    // back from this list.
    if (unitClass != 0) {
        box->SetEventNumber(4);
        box->SetEnable(true, false);
        box->SetChecked(fUnit->Order() == kUnitAwaitingOrders, false);
    } else {
        box->SetEnable(false, false);
    }
    box->SetHelpText(GetGameString(kUnitClassList, unitClass));

    if (fUnit->CanUpgrade()) {
        auto* upgrade = new TPictureButton();
        upgrade->IView(0, view, Point{static_cast<std::int16_t>(fWidth - 40), 0}, Point{38, 38});
        upgrade->SetId(kUpgrade);
        // Shown from the start: no page picture shows its released look.
        upgrade->SetPicture(kUpgradePicture, false);
        std::int16_t type = 0;
        std::int16_t arms = 0;
        std::int32_t cash = 0;
        // Fills all three variables, which the help text then names as the new type, the arms and
        // the money.
        fUnit->GetUpgradeCost(type, arms, cash);
        const std::string typeName = GetGameString(kUnitTypeNameList, type);
        const std::string armsText = std::to_string(arms);
        const std::string cashText = FormatMoney(cash);
        upgrade->SetHelpText(ExpandTextTemplate(GetGameString(kUnitNamesList, kUpgradeHelp),
                                                {std::string_view(typeName), armsText, cashText}));
    }

    auto* name = new TClickZone();
    name->IView(0, view, Point{64, 0}, kNameZone);
    name->SetId(kName);
    name->SetHelpText(GetGameString(kUnitNamesList, kRenameHelp));
}

// --- the unit's view -----------------------------------------------------------------------

void TArmyUnitView::Draw(const Rect&) {
    if (!fUnit) return;
    UseTextStyleFull(0, 12, 0, kBelweFont);
    RGBForeColor(kTextColour);
    MoveTo(64, 16);
    DrawString(fUnit->Name());
    UseTextStyleFull(0, 9, 0, kBookAntiquaFont);
    RGBForeColor(kTextColour);
    MoveTo(64, 31);
    DrawString(GetGameString(kOrderWordList, static_cast<std::int16_t>(fUnit->Order())));

    const UnitBarPieces pieces = UnitBarPiecesFor(fUnit->Strength(), fUnit->Experience());
    // Without the picture world the bar and marks are left out, but the frame below is still
    // drawn.
    if (GWorldPtr bars = UnitBarWorld()) {
        CopyWorldPart(*this, bars, pieces.barSource, pieces.barDest, true);
        if (!pieces.marksSource.isEmpty()) CopyWorldPart(*this, bars, pieces.marksSource, pieces.marksDest, true);
    }
    RGBForeColor(kBlack);
    // The frame is open at the top: down the left side, along the bottom, up the right side.
    MoveTo(65, 40);
    LineTo(65, 46);
    LineTo(147, 46);
    LineTo(147, 40);
}

// The sender's id alone decides; the event number is not looked at. Handled events are passed on
// as well, so the views above still hear of them.
void TArmyUnitView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (source && fUnit) {
        const std::int32_t tag = source->GetId();
        if (tag == kCheck) {
            ToggleUnit();
        } else if (tag == kUpgrade) {
            UpgradeUnit();
        } else if (tag == kName) {
            Rename();
        }
    }
    TView::DoEvent(eventNumber, source, data);
}

// The unit's order, not the box, decides the direction: any order other than awaiting orders
// becomes that one, and awaiting orders becomes "later". The target is handed back unchanged, and
// the tool bar count follows by +1 or -1. The redraw brings up the new order word.
void TArmyUnitView::ToggleUnit() {
    int change = 0;
    if (fUnit->Order() != kUnitAwaitingOrders) {
        fUnit->SetOrder(kUnitAwaitingOrders, fUnit->Target());
        change = 1;
    } else {
        fUnit->SetOrder(kUnitLater, fUnit->Target());
        change = -1;
    }
    ChangeToolbarCount(fUnit->GetClass(), change);
    ForceRedraw();
}

void TArmyUnitView::UpgradeUnit() {
    // A refused upgrade ends here, with picture and treasury display untouched.
    if (!fUnit->Upgrade()) {
        // The press hid the button; it stays on offer.
        if (TView* button = FindSubView(kUpgrade)) button->SetShown(true, true);
        if (IViewMgr* views = Services().viewMgr) views->ShowMessage(GetGameString(kRefusalList, kCannotPayUpgrade));
        return;
    }
    if (TView* button = FindSubView(kUpgrade)) button->SetShown(false, true);
    auto* box = dynamic_cast<TArmyCheckBox*>(FindSubView(kCheck));
    if (!box) {
        KV_NIL_POINTER();
        return;
    }
    // Keeps the half that is on show while changing the type: a checked box of type 5 gets (1 +
    // 10) * 64 = 704, the right half of the cell at 640. Dropping the shown state would put the
    // offset one box width off at the next toggle.
    box->SetPictureOffset((box->GetShownState() + 2 * fUnit->Type()) * kHalfCell);
    box->ForceRedraw();
    if (auto* toolbar = dynamic_cast<IToolBar*>(FindMainSubview(MakeId("tbr1"))))
        toolbar->ShowTreasuryAndDate(LocalGreatPower());
}

void TArmyUnitView::Rename() {
    auto* views = dynamic_cast<TViewMgr*>(Services().viewMgr);
    if (!views) return;
    std::string name = fUnit->Name();
    // The dialog edits a copy that starts as the present name, so a declined dialog leaves the
    // unit's name as it was.
    if (views->AskUnitName(kRenameHelp, name)) fUnit->SetName(name);
    ForceRedraw();
}
