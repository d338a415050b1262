/*
 * Fills the two facing pages of a battle report and draws their rows. FillDetailBook has each page
 * make one line object per unit entry; when a line is asked for its view, it creates the row view
 * that fits the entry's tag, adding a picture for units and ships. The row views then draw names,
 * bars and words straight from the report's entries, which are pointed to and not copied. Each
 * page owns the picture strips that its rows cut from, and the bar strip comes from the shared
 * view manager. The geometry is worked out in free functions that draw nothing.
 */
#include "screens/battle/BattleDetailBook.h"

#include <algorithm>
#include <string>

#include "economy/Tables.h"
#include "framework/TextStyles.h"
#include "framework/Window.h"
#include "framework/WorldMaker.h"
#include "gfx/QuickDraw.h"
#include "military/Ship.h"
#include "screens/MacViewMgr.h"
#include "screens/toolbar/BarDrawing.h"
#include "services/Text.h"

KV_IMPLEMENT_CLASS(TBattleDetailBook, TBook)
KV_IMPLEMENT_CLASS(TBattleUnitsView, TMilitaryPageView)
KV_IMPLEMENT_CLASS(TBatRepDetLine, TLineData)
KV_IMPLEMENT_CLASS(TBattleBoyView, TView)
KV_IMPLEMENT_CLASS(TArmyBoyView, TBattleBoyView)
KV_IMPLEMENT_CLASS(TNavyBoyView, TBattleBoyView)
KV_IMPLEMENT_CLASS(TMerchantBoyView, TBattleBoyView)
KV_IMPLEMENT_CLASS(TItemBoyView, TBattleBoyView)

namespace {

constexpr std::int32_t kClickEvent = 10;
constexpr std::int16_t kLandStrip = 3512;
constexpr std::int16_t kWarshipStrip = 3514;
constexpr std::int16_t kMerchantStrip = 3515;
constexpr std::int16_t kFirstCommodityIcon = 700;
// The distance between land unit pictures in their strip, not the width shown: type 3 starts at
// 384, and the box is 64 wide.
constexpr std::int32_t kUnitCell = 128;
constexpr Point kArmyBox{64, 49};
constexpr Point kShipBox{80, 45};
constexpr std::int32_t kMaxCells = 20;
constexpr std::uint32_t kNameColour = 0x001C474Bu;
constexpr std::uint32_t kBlack = 0x01000000u | 255u;
constexpr std::int16_t kBlackCode = 255; // a code above 6 is the palette index itself
constexpr std::int16_t kItalic = 2;
constexpr Point kIconSize{32, 23};
constexpr std::int32_t kFirstIconRight = 58;

// The bar strip (picture 801) is the second of the sprite-strip manager's picture worlds.
GWorldPtr BarWorld() { return gMacViewMgr ? gMacViewMgr->fPictureWorlds[1] : nullptr; }

// A cell is 4 pixels wide and the last pixel is dropped, so 5 cells are 19 wide. The strip row
// depends on the length: 26 for 1 to 4 cells, 18 for 5 to 14, 10 for 15 to 20. Source and
// destination have the same size, so the copy is not scaled.
DetailBarPiece Bar(std::int32_t cells, Point at) {
    cells = std::clamp(cells, 1, kMaxCells);
    const std::int32_t row = cells <= 4 ? 26 : cells <= 14 ? 18 : 10;
    return DetailBarPiece{Rect{0, row, 4 * cells - 1, row + 7}, Rect{at.h, at.v, at.h + 4 * cells - 1, at.v + 7}};
}

// Draws the left, bottom and right sides and leaves the top open.
void Bracket(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom) {
    RGBForeColor(kBlack);
    MoveTo(left, top);
    LineTo(left, bottom);
    LineTo(right, bottom);
    LineTo(right, top);
}

// The word over a black shadow one pixel down and right: the pale words stay legible on
// the book's paper.
void DrawWord(const char* word, std::int16_t colourCode, std::int16_t x, std::int16_t y, bool centred) {
    // The style is set before the width is measured, because StringWidth goes by the current font.
    UseTextStyle(0, 12, colourCode);
    const std::int16_t left = centred ? static_cast<std::int16_t>(x - StringWidth(word) / 2) : x;
    DrawShadowedText(word, Point{left + 1, y + 1}, kBlackCode, Point{left, y}, colourCode);
}

// The search starts at the view itself and climbs through its holders. It gives null when none is
// a units page, and MakeView then goes without a strip.
TBattleUnitsView* PageOf(TView* view) {
    for (TView* holder = view; holder; holder = holder->GetSuperView())
        if (auto* page = dynamic_cast<TBattleUnitsView*>(holder)) return page;
    return nullptr;
}

} // namespace

// --- row geometry --------------------------------------------------------------------------

DetailBarPiece ArmyStrengthBar(std::int16_t strength) {
    if (strength < 1) return DetailBarPiece{};
    // A started 25 counts as a cell, so the weakest survivor still shows one: 24 gives 1, 100
    // gives 5, and 475 or more gives 20 after the clamp in Bar.
    return Bar(strength / 25 + 1, Point{67, 31});
}

DetailBarPiece NavyHullBar(std::int16_t shipClass, std::int16_t hull) {
    if (hull < 1) return DetailBarPiece{};
    const std::int32_t full =
        shipClass >= 0 && shipClass < kShipClassRows ? kShipClasses[static_cast<std::size_t>(shipClass)].maxHull : 0;
    // A class without a hull figure shows the full bar.
    const std::int32_t cells = full > 0 ? hull * kMaxCells / full + 1 : kMaxCells;
    return Bar(cells, Point{82, 30});
}

// A mark takes 11 pixels, so level 3 is 33 wide. The row view takes 0 as nothing to draw.
std::int32_t LevelMarksWidth(std::int16_t level) {
    if (level <= 0) return 0;
    return level * 11 + (level % 100 > 49 ? 5 : 0);
}

std::vector<std::int32_t> CargoIconLefts(std::int16_t amount, std::int32_t rowWidth) {
    std::vector<std::int32_t> lefts;
    if (amount <= 0) return lefts;
    // In a row 236 wide there are 178 pixels to share. Ten units get a step of 17, so the lefts
    // run 26, 43 and on to 179 and the icons overlap; five units would get 35, which is cut to the
    // icon's width of 32. Over 178 units the step is 0. The test for an amount of 0 or less above
    // also keeps this from dividing by zero.
    const std::int32_t step = std::min<std::int32_t>(kIconSize.h, std::max(0, rowWidth - kFirstIconRight) / amount);
    // Icons that all stand in one place are drawn once.
    const std::int32_t count = step > 0 ? amount : 1;
    for (std::int32_t k = 0; k < count; ++k) lefts.push_back(kFirstIconRight - kIconSize.h + k * step);
    return lefts;
}

const char* ShipClassAbbreviation(std::int16_t shipClass) {
    switch (shipClass) {
    case 3: return "FF";
    case 4: return "SL";
    case 7: return "RD";
    case 8: return "IC";
    case 9: return "IB";
    case 11: return "CL";
    case 12: return "BB";
    case 13: return "BC";
    default: return "";
    }
}

// Class 3 has the first picture and falls under the default, as does any class not listed. The
// pictures stand 160 apart, twice the width of the ship box.
std::int32_t NavyPictureOffset(std::int16_t shipClass) {
    switch (shipClass) {
    case 4: return 160;
    case 7: return 320;
    case 8: return 480;
    case 9: return 640;
    case 11: return 800;
    case 12: return 960;
    case 13: return 1120;
    default: return 0;
    }
}

// Merchant pictures stand 80 apart, exactly the box width, unlike those of the warships. Classes
// not listed share the first one.
std::int32_t MerchantPictureOffset(std::int16_t shipClass) {
    switch (shipClass) {
    case 2: return 80;
    case 5: return 160;
    case 6: return 240;
    case 10: return 320;
    default: return 0;
    }
}

// --- the book ------------------------------------------------------------------------------

void TBattleDetailBook::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // Only a click from the "okay" view is handled here, and it is not passed on to TBook.
    if (eventNumber == kClickEvent && source && source->GetId() == MakeId("okay")) {
        if (TWindow* window = GetWindow()) window->Dismiss(MakeId("okay"), 1);
        return;
    }
    TBook::DoEvent(eventNumber, source, data);
}

void FillDetailBook(TBattleDetailBook& book, TBattleUnitsView& left, TBattleUnitsView& right,
                    const BattleReportRec& report) {
    // Both pages must be filled before the counts are compared, and the corners come last since
    // they depend on the shared count. With 3 pages on one side and 1 on the other, both end up
    // with 3.
    left.FillForReport(report, 0);
    right.FillForReport(report, 1);
    const std::int16_t pages = std::max(left.GetPageCount(), right.GetPageCount());
    left.SharePageCount(pages);
    right.SharePageCount(pages);
    book.UpdatePageCorners(1);
}

// --- the pages -----------------------------------------------------------------------------

TBattleUnitsView::TBattleUnitsView(const TBattleUnitsView& other) : TMilitaryPageView(other) {}

TBattleUnitsView::~TBattleUnitsView() { DisposeStrips(); }

// Clearing the pointers lets Close, Free and the destructor all call this in any order without
// disposing a strip twice.
void TBattleUnitsView::DisposeStrips() {
    if (fFirstStrip) DisposeGWorld(fFirstStrip);
    if (fSecondStrip) DisposeGWorld(fSecondStrip);
    fFirstStrip = fSecondStrip = nullptr;
}

void TBattleUnitsView::FillForReport(const BattleReportRec& report, std::int16_t side) {
    // Old rows and strips go first, so a page can be filled again for another report without
    // leaking the earlier strips.
    Clear();
    DisposeStrips();
    // The slots have fixed meanings that MakeView counts on: warships are always in the second,
    // land units or merchants in the first. A slot the kind does not need stays null.
    switch (report.fKind) {
    case kLandBattle: fFirstStrip = NewGWorldFromPicture(kLandStrip); break;
    case kNavalBattle: fSecondStrip = NewGWorldFromPicture(kWarshipStrip); break;
    default:
        fFirstStrip = NewGWorldFromPicture(kMerchantStrip);
        fSecondStrip = NewGWorldFromPicture(kWarshipStrip);
        break;
    }
    // Taken by reference, because each line keeps the address of its entry. Changing the report's
    // unit lists while the page is in use would leave those pointers dangling.
    const std::vector<BattleUnitRec>& units = side == 0 ? report.fUnitsA : report.fUnitsB;
    for (const BattleUnitRec& unit : units) {
        auto* line = new TBatRepDetLine();
        line->ILineData(0, 0, Point{kLineWidth, kLineHeight});
        line->IBatRepDetLine(&report, &unit);
        AddLine(line);
    }
    SetPagesAcross(1);
    EndFill();
}

void TBattleUnitsView::SharePageCount(std::int16_t count) {
    // The count can only grow, so a smaller number never hides rows of this page.
    fPageCount = std::max(fPageCount, count);
}

void TBattleUnitsView::Close() {
    TMilitaryPageView::Close();
    DisposeStrips();
}

void TBattleUnitsView::Free() {
    // The strips go before the inherited Free, and no member is touched after it.
    DisposeStrips();
    TMilitaryPageView::Free();
}

// --- the rows ------------------------------------------------------------------------------

void TBatRepDetLine::IBatRepDetLine(const BattleReportRec* report, const BattleUnitRec* unit) {
    fReport = report;
    fUnit = unit;
}

void TBatRepDetLine::MakeView(TView* superview, Point location) {
    if (!fUnit) return;
    TBattleBoyView* view = nullptr;
    GWorldPtr strip = nullptr;
    Point box{0, 0};
    std::int32_t offset = 0;
    bool checked = true;
    TBattleUnitsView* page = PageOf(superview);
    // The tag decides the row class, the strip, the picture box and the offset together. An
    // unknown tag returns before any view is made, so that row stays blank.
    switch (fUnit->fTag) {
    case kArmyEntryTag:
        view = new TArmyBoyView();
        strip = page ? page->FirstStrip() : nullptr;
        box = kArmyBox;
        offset = fUnit->fType * kUnitCell;
        break;
    case kNavyEntryTag:
        view = new TNavyBoyView();
        strip = page ? page->SecondStrip() : nullptr;
        box = kShipBox;
        offset = NavyPictureOffset(fUnit->fType);
        break;
    case kMerchantEntryTag:
        view = new TMerchantBoyView();
        strip = page ? page->FirstStrip() : nullptr;
        box = kShipBox;
        offset = MerchantPictureOffset(fUnit->fType);
        checked = false;
        break;
    case kItemEntryTag: view = new TItemBoyView(); break;
    default: return;
    }
    // The row view must be set up first, since the picture below is placed inside it.
    view->IView(0, superview, location, Point{static_cast<std::int16_t>(fWidth), static_cast<std::int16_t>(fHeight)});
    view->SetUnit(fUnit);
    // Cargo rows leave the box at 0: they have no picture view and draw their icons themselves.
    if (box.h == 0) return;
    auto* picture = new TArmyCheckBox();
    picture->IView(0, view, Point{0, 0}, box);
    picture->SetId(MakeId("chec"));
    picture->SetSource(strip);
    picture->SetPictureOffset(offset);
    picture->SetChecked(checked, false);
    // A report's picture: a click changes nothing.
    picture->SetEnable(false, false);
}

void TArmyBoyView::Draw(const Rect&) {
    if (!fUnit) return;
    UseTextStyle(0, 12, 0);
    RGBForeColor(kNameColour);
    MoveTo(64, 23);
    DrawString(fUnit->fName);
    const DetailBarPiece bar = ArmyStrengthBar(fUnit->fStrength);
    GWorldPtr bars = BarWorld();
    // The bar and the word exclude each other. The word is centred on 106, the middle of the
    // bracket from 65 to 147.
    if (fUnit->fStrength >= 1) {
        if (bars) CopyWorldPart(*this, bars, bar.source, bar.dest, true);
    } else {
        DrawWord("KIA", 0, 106, 38, true);
    }
    // The longest bar runs from 67 to 146, so it just fits inside the right side at 147. The marks
    // then start at 148.
    Bracket(65, 33, 147, 39);
    const std::int32_t marks = LevelMarksWidth(fUnit->fLevel);
    if (marks != 0 && bars) CopyWorldPart(*this, bars, Rect{0, 0, marks, 10}, Rect{148, 31, 148 + marks, 41}, true);
}

void TNavyBoyView::Draw(const Rect&) {
    if (!fUnit) return;
    UseTextStyleFull(kItalic, 12, 3, kLightweFont);
    MoveTo(80, 24);
    DrawString(std::string(ShipClassAbbreviation(fUnit->fType)) + " " + fUnit->fName);
    // For a warship the strength field holds the hull left, which is measured against its class's
    // full hull.
    if (fUnit->fStrength >= 1) {
        const DetailBarPiece bar = NavyHullBar(fUnit->fType, fUnit->fStrength);
        if (GWorldPtr bars = BarWorld()) CopyWorldPart(*this, bars, bar.source, bar.dest, true);
    } else {
        DrawWord("SUNK", 0, 136, 37, true);
    }
    Bracket(80, 32, 162, 38);
}

void TMerchantBoyView::Draw(const Rect&) {
    if (!fUnit) return;
    UseTextStyleFull(0, 12, 3, kLightweFont);
    std::string name;
    ShipClassName(name, fUnit->fType, -1);
    MoveTo(80, 24);
    DrawString(name);
    // Here the strength is only a flag: 0 means sunk, anything else captured.
    if (fUnit->fStrength != 0) DrawWord("CAPTURED", 2, 80, 38, false);
    else DrawWord("SUNK", 0, 80, 38, false);
}

void TItemBoyView::Draw(const Rect&) {
    if (!fUnit) return;
    UseTextStyle(0, 10, 0);
    // In a cargo entry the strength is the amount seized and the type is the commodity.
    const std::string amount = std::to_string(fUnit->fStrength);
    const std::string commodity = GetCommodityName(fUnit->fType);
    MoveTo(26, 20);
    DrawString(ExpandTextTemplate("Cargo Seized: [1] [2]", {std::string_view(amount), commodity}));
    const std::vector<std::int32_t> lefts = CargoIconLefts(fUnit->fStrength, fSize.h);
    // Leaving before the icon is loaded means there is nothing to dispose on this path.
    if (lefts.empty()) return;
    // The icon is loaded anew for each drawing and disposed at the end, so a return added in
    // between would leak it.
    GWorldPtr icon = NewGWorldFromPicture(static_cast<std::int16_t>(kFirstCommodityIcon + fUnit->fType));
    if (!icon) return;
    const Rect source{0, 0, kIconSize.h, kIconSize.v};
    // Drawn from left to right, so where icons overlap, each later one covers part of the one
    // before.
    for (const std::int32_t left : lefts)
        CopyWorldPart(*this, icon, source, Rect{left, 25, left + kIconSize.h, 25 + kIconSize.v}, true);
    DisposeGWorld(icon);
}
