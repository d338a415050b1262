/*
 * Runs the map screen's army panel and its widgets. SetProvince walks the units of a province,
 * sorts them by class and pushes the totals into subviews found by tag, where the last character
 * of the tag is the class. Clicks come back as events whose source tag picks the action; the army
 * manager carries it out and returns the new idle count for the widget to show. The manager is
 * looked up for each event, and without it no unit is released, held back or given an order.
 */
#include "screens/toolbar/UnitToolbars.h"

#include <string>

#include "economy/Country.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "engine/SimMgr.h"
#include "framework/Command.h"
#include "framework/Ids.h"
#include "framework/TextStyles.h"
#include "gfx/QuickDraw.h"
#include "host/ProgramCursors.h"
#include "map/CivMgr.h"
#include "map/MapMgr.h"
#include "map/Unit.h"
#include "map/WorldHooks.h"
#include "military/ArmyMgr.h"
#include "port/plat/Failure.h"
#include "port/plat/Platform.h"
#include "screens/MacViewMgr.h"
#include "screens/map/MapScreenLink.h"
#include "screens/toolbar/BarDrawing.h"
#include "services/MapScreen.h"
#include "services/Services.h"

KV_IMPLEMENT_CLASS(TArmyToolbar, TUnitToolbarCluster)
KV_IMPLEMENT_CLASS(TCivToolbar, TCluster)
KV_IMPLEMENT_CLASS(TCivDescription, TView)
KV_IMPLEMENT_CLASS(TArmyPlacard, TPicture)
KV_IMPLEMENT_CLASS(TNumberedArrowButton, TControl)

std::array<std::int16_t, TCivDescription::kTerrainCodes> TCivDescription::gCardClickCounters{};

IMapScreenLink& MapScreenOf(TView& view) {
    // The search begins at the superview, so a view that is itself a map screen does not find
    // itself. The shared do-nothing link at the end spares callers a null test.
    for (TView* holder = view.GetSuperView(); holder; holder = holder->GetSuperView())
        if (auto* link = dynamic_cast<IMapScreenLink*>(holder)) return *link;
    static IMapScreenLink none;
    return none;
}

namespace {

// Null when the service is absent or is not a TArmyMgr; callers test for it.
TArmyMgr* Army() { return dynamic_cast<TArmyMgr*>(Services().armyMgr); }

// The digit at the end of a tag: 0..9, or -1.
int TagDigit(std::int32_t tag) {
    // Works on the lowest byte, the tag's last character: "arr3" gives 3, while "garr" ends in a
    // letter and gives -1.
    const int digit = (tag & 0xFF) - '0';
    return digit >= 0 && digit <= 9 ? digit : -1;
}

// Compares the three upper bytes, first character highest. The array of 4 is three characters and
// the closing zero, so a prefix of another length does not compile.
bool TagStartsWith(std::int32_t tag, const char (&prefix)[4]) {
    return ((tag >> 24) & 0xFF) == prefix[0] && ((tag >> 16) & 0xFF) == prefix[1] && ((tag >> 8) & 0xFF) == prefix[2];
}

// The order of the buttons "dfnd", "latr" and "done"; -1 for any other tag.
std::int32_t OrderOfButton(std::int32_t tag) {
    switch (tag) {
    case MakeId("dfnd"): return kUnitHold;
    case MakeId("latr"): return kUnitLater;
    case MakeId("done"): return kUnitDone;
    default: return -1;
    }
}

std::string CountText(std::int16_t count) { return std::to_string(count); }

constexpr short kArrowStripPicture = 1372;

} // namespace

std::int16_t PlacardOffset(std::int16_t power, std::int16_t unitClass) {
    const TTechMgr* tech = TechMgr();
    // The range tests come before the casts to size_t, which would turn a negative index into a
    // huge one.
    if (!tech || power < 0 || power >= kTechPowerCount || unitClass < 0 || unitClass >= kUnitSlotCount) return 0;
    return tech->Record().fUnitSlots[static_cast<std::size_t>(power)][static_cast<std::size_t>(unitClass)];
}

// --- the army tool bar ------------------------------------------------------------------------

void TArmyToolbar::SetProvince(std::int16_t province) {
    fProvince = province;
    // Both tallies start at zero and stay so for an invalid province or without a map manager; the
    // loop below then clears the whole panel instead of leaving old numbers.
    std::array<std::int16_t, kClassCount> idle{};
    std::array<std::int16_t, kClassCount> present{};
    if (province >= 0 && province < kProvinceCount && gMapMgr) {
        for (const TMilitaryUnit* unit = gMapMgr->FirstUnitInProvince(province); unit; unit = unit->NextInProvince()) {
            if (!IsUnitType(unit->Type())) continue;
            const auto k = static_cast<std::size_t>(UnitTypeClass(unit->Type()));
            // An idle unit counts in both tallies, a held, postponed or finished one as present,
            // and a unit with any other order in neither. Two idle units and one on hold in class
            // 3 make "pic3" show 3 and "arr3" show 2.
            switch (unit->Order()) {
            case kUnitAwaitingOrders:
                ++idle[k];
                ++present[k];
                break;
            case kUnitHold:
            case kUnitLater:
            case kUnitDone: ++present[k]; break;
            default: break;
            }
        }
    }
    for (int k = 0; k < kClassCount; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        // Adding k to the tag changes its last character from '0' up to '9', which works for at
        // most ten classes.
        if (auto* placard = dynamic_cast<TArmyPlacard*>(FindSubView(MakeId("pic0") + k)))
            placard->SetCount(present[slot], true);
        if (auto* arrow = dynamic_cast<TNumberedArrowButton*>(FindSubView(MakeId("arr0") + k))) {
            // The arrow is hidden for a class without units, and for class 0 even when it has
            // some.
            if (present[slot] != 0 && k != 0) {
                arrow->SetNumber(idle[slot], true);
                arrow->SetShown(true, true);
            } else {
                arrow->SetShown(false, true);
            }
        }
    }
}

void TArmyToolbar::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent*) {
    if (!source) return;
    const std::int32_t tag = source->GetId();
    TArmyMgr* army = Army();
    if (TagStartsWith(tag, "arr") && TagDigit(tag) >= 0) {
        const auto unitClass = static_cast<std::int16_t>(TagDigit(tag));
        if (!army) return;
        // Any event from an arrow other than the up event holds a unit back. The province is the
        // one last given to SetProvince, while "garr" below asks the manager for its selected
        // province.
        const int idle = eventNumber == kArrowUpEvent ? army->ReleaseUnitOfClass(unitClass, fProvince)
                                                      : army->HoldBackUnitOfClass(unitClass, fProvince);
        if (auto* arrow = dynamic_cast<TNumberedArrowButton*>(source)) arrow->SetNumber(static_cast<std::int16_t>(idle), true);
        return;
    }
    if (tag == MakeId("garr")) {
        if (army && army->SelectedProvince() != -1)
            if (IViewMgr* views = Services().viewMgr) views->ShowGarrison(army->SelectedProvince());
        return;
    }
    if (const std::int32_t order = OrderOfButton(tag); order >= 0) {
        // The order is given before moving on, so the search for the next unit already finds these
        // units dealt with.
        if (army) army->SetIdleUnitsOrder(order);
        MapScreenOf(*this).SelectNextUnit();
    }
}

// --- the army placard -------------------------------------------------------------------------

std::int16_t TArmyPlacard::UnitClass() const {
    const int digit = TagDigit(fId);
    return static_cast<std::int16_t>(digit < 0 ? 0 : digit);
}

void TArmyPlacard::SetCount(std::int16_t count, bool redraw) {
    // With a table offset of 4 the picture is 1224, and greyed 1254.
    auto picture = static_cast<std::int16_t>(kFirstPicture + PlacardOffset(LocalGreatPower(), UnitClass()));
    if (count <= 0) picture = static_cast<std::int16_t>(picture + kGreyedOffset);
    // fCount starts at -1, so a first count of 0 is also a change and sets the greyed picture. An
    // unchanged count leaves the picture as it is.
    if (count != fCount) {
        SetPicture(picture, true);
        if (redraw) ForceRedraw();
    }
    fCount = count;
}

void TArmyPlacard::DoEvent(std::int32_t, TEventHandler* source, TEvent*) {
    if (!source) return;
    const std::int32_t tag = source->GetId();
    if (tag != MakeId("plus") && tag != MakeId("minu")) return;
    TArmyMgr* army = Army();
    if (!army) return;
    const std::int16_t province = army->SelectedProvince();
    const int idle = tag == MakeId("plus") ? army->ReleaseUnitOfClass(UnitClass(), province)
                                           : army->HoldBackUnitOfClass(UnitClass(), province);
    SetCount(static_cast<std::int16_t>(idle), true);
}

void TArmyPlacard::Draw(const Rect& area) {
    TPicture::Draw(area);
    if (fCount == 0) return;
    UseTextStyle(0, 9, 5);
    const std::string text = CountText(fCount);
    const auto width = StringWidth(text);
    // The text is aligned to the right edge by its measured width: in a placard 48 wide, a text 12
    // wide has its shadow at 36 and its face at 35, one pixel up and left.
    const auto x = static_cast<std::int16_t>(fSize.h - width);
    const auto y = static_cast<std::int16_t>(fSize.v - 2);
    DrawShadowedText(text, Point{x, y}, 0, Point{static_cast<std::int16_t>(x - 1), static_cast<std::int16_t>(y - 1)}, 5);
}

// --- the numbered arrow -----------------------------------------------------------------------

void TNumberedArrowButton::SetNumber(std::int16_t number, bool redraw) {
    fNumber = number;
    if (redraw) ForceRedraw();
}

void TNumberedArrowButton::SetPressedHalf(std::int16_t half, bool redraw) {
    // TrackMouse calls this for each step of a press, so leaving early avoids a redraw while the
    // mouse stays in the same half.
    if (half == fPressedHalf) return;
    if (redraw) ForceRedraw();
    fPressedHalf = half;
}

std::int16_t TNumberedArrowButton::HalfAt(Point point) {
    if (!TControl::ContainsPoint(point)) return kNoHalf;
    // At a height of 40 the upper half is 1..19 and the lower 21..39; row 20 belongs to neither.
    const int middle = fSize.v / 2;
    if (point.v > 0 && point.v < middle) return kUpperHalf;
    if (point.v > middle && point.v < fSize.v) return kLowerHalf;
    return kNoHalf;
}

void TNumberedArrowButton::TrackMouse(std::int32_t phase, TMouseTracker*, Point, Point current, bool) {
    const std::int16_t half = HalfAt(current);
    if (phase == 0 || phase == 1) {
        SetPressedHalf(half, true);
        Redraw(nullptr);
        return;
    }
    // The half under the release decides, not the one first pressed: a press above that slides
    // down sends the down event. A release over neither half sends nothing.
    if (phase != 2 || half == kNoHalf) return;
    // The arrow is back to normal before the superview is told, so a redraw caused by the handler
    // does not show it pressed.
    SetPressedHalf(kNoHalf, true);
    if (fSuperView) fSuperView->HandleEvent(half == kUpperHalf ? kArrowUpEvent : kArrowDownEvent, this, nullptr);
    Redraw(nullptr);
}

void TNumberedArrowButton::HandleCursor(Point point, RgnHandle region) {
    if (IsVisible()) SetCursorId(point.v < fSize.v / 2 ? kUpDownCursor : std::int16_t{-1});
    TControl::HandleCursor(point, region);
}

void TNumberedArrowButton::DoSetCursor(Point point, RgnHandle region) {
    TControl::DoSetCursor(point, region);
    if (GetCursorId() != kUpDownCursor) return;
    const plat::CursorId cursor = LookUpProgramCursor(kUpDownCursor);
    // Set after the inherited handling so that this cursor wins; when the lookup finds none, the
    // inherited choice stands.
    if (cursor != plat::kNoCursor) plat::Current().cursors().set(cursor);
}

void TNumberedArrowButton::Draw(const Rect&) {
    constexpr int kCellWidth = 11;
    constexpr int kCellHeight = 16;
    GWorldPtr strip = nullptr;
    if (gMacViewMgr) {
        // The arrow strip is made on the first drawing that finds its picture; without the
        // picture the arrows are left out and the number still shows.
        if (!gMacViewMgr->fPicture1372World) {
            PicHandle picture = GetPicture(kArrowStripPicture);
            // Read before the handle is disposed of, since the picture may not be touched
            // afterwards. A handle without image data counts as no picture.
            const bool present = picture && *picture && (*picture)->dib;
            if (picture) DisposePicture(picture);
            if (present) gMacViewMgr->BuildPicture1372World();
        }
        strip = gMacViewMgr->fPicture1372World;
    }
    RGBForeColor(0x000000);
    // The strip holds four cells 11 wide: up at 0, up pressed at 11, down at 22 and down pressed
    // at 33.
    const int up = fPressedHalf == kUpperHalf ? kCellWidth : 0;
    const int down = fPressedHalf == kLowerHalf ? 3 * kCellWidth : 2 * kCellWidth;
    const auto cell = [](int x) {
        return Rect{static_cast<std::int16_t>(x), 0, static_cast<std::int16_t>(x + kCellWidth), kCellHeight};
    };
    CopyWorldPart(*this, strip, cell(up), Rect{0, 0, kCellWidth, kCellHeight}, true);
    CopyWorldPart(*this, strip, cell(down), Rect{0, 25, kCellWidth, 25 + kCellHeight}, true);
    SetBackColorValue(PmBackColor(kBarBackIndex));
    UseTextStyle(0, 9, 5);
    const std::string text = CountText(fNumber);
    // Half the text width is taken off to centre the number near x 6, between the arrows: a text
    // 10 wide has its shadow at 2 and its face at 1.
    const auto half = static_cast<std::int16_t>(StringWidth(text) / 2);
    DrawShadowedText(text, Point{static_cast<std::int16_t>(7 - half), 24}, 0,
                     Point{static_cast<std::int16_t>(6 - half), 23}, 5);
}
