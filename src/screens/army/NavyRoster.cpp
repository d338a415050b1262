/*
 * Lists the ships of a task force and lets the player pick them for its next order. ShowTaskForce
 * remembers the navy tool bar's clusters, registers the page with the map screen and adds a line
 * per ship; each line later makes a view with a check box and a name zone. Whether a ship is
 * picked is kept in the task force's own ship list: boxes start from it, and clicks write back to
 * it. The cluster counts are then adjusted to match, but they are a display and not the record.
 */
#include "screens/army/NavyRoster.h"

#include <string>

#include "economy/Tables.h"
#include "framework/PictureButton.h"
#include "framework/Window.h"
#include "host/DisplayMgr.h"
#include "gfx/QuickDraw.h"
#include "military/Admiral.h"
#include "military/Ship.h"
#include "military/TaskForce.h"
#include "screens/ViewHelpers.h"
#include "screens/ViewMgr.h"
#include "screens/map/MapScreenLink.h"
#include "screens/map/MapUberPicture.h"
#include "screens/toolbar/BarDrawing.h"
#include "screens/toolbar/NavyToolbar.h"
#include "services/Services.h"
#include "services/StringSource.h"

KV_IMPLEMENT_CLASS(TNavyRoster, TMilitaryPageView)
KV_IMPLEMENT_CLASS(TShipLine, TLineData)
KV_IMPLEMENT_CLASS(TShipView, TView)

namespace {

constexpr std::int16_t kUnitNamesList = 10054;
constexpr std::int16_t kRenameShipHelp = 4;
constexpr std::int16_t kRenameShipPrompt = 5;
// Eight battle kinds of 160 pixels each.
constexpr std::int32_t kStripWidth = 1280;
constexpr std::int32_t kStripHeight = 45;
// The width is half a 160-pixel cell, the step by which the check box moves to its checked
// picture.
constexpr Point kBoxSize{80, 45};
constexpr Point kNameZone{128, 24};
constexpr int kFleetLines = 4;
constexpr int kMaxSteps = 20;
constexpr std::int16_t kTextColour = 3;
constexpr std::int16_t kItalic = 2;
constexpr std::uint32_t kBlack = 0x01000000u | 255u;

const std::int32_t kCheck = MakeId("chec");
const std::int32_t kName = MakeId("name");


TMapUberPicture* MapScreen() { return dynamic_cast<TMapUberPicture*>(FindMainSubview(kMainViewId)); }

// A missing task force, or a ship that is not in its list, counts as not selected.
bool IsSelectedIn(const TTaskForce* force, const TShip* ship) {
    if (!force) return false;
    for (const ShipListNode& node : force->fShips)
        if (node.ship == ship) return node.selected != 0;
    return false;
}

} // namespace

std::int32_t ShipPictureOffset(std::int16_t shipClass) {
    const std::int16_t kind = ShipClassKind(shipClass);
    // Kind 3 starts at 480, and its checked half at 560. A class without a kind shares offset 0
    // with kind 0.
    return kind < 0 ? 0 : kind * 160;
}

const char* ShipKindAbbreviation(std::int16_t shipClass) {
    // Indexed by battle kind, so the order matters and a new kind needs an entry here.
    static const char* const kAbbreviations[] = {"FF", "SL", "RD", "IC", "IB", "CL", "BB", "BC"};
    const std::int16_t kind = ShipClassKind(shipClass);
    return kind < 0 ? "" : kAbbreviations[kind];
}

HullBarPieces HullBarPiecesFor(std::int32_t hull, std::int32_t maxHull) {
    int steps = 1;
    // Multiplied in 64 bits so that a large hull cannot overflow. Hull 45 of 60 gives 900 / 60 + 1
    // = 16 steps: row 10, source x 0..63, destination x 82..145. A hull or maximum of zero or less
    // keeps the single step.
    if (maxHull > 0 && hull > 0) steps = static_cast<int>(static_cast<std::int64_t>(hull) * kMaxSteps / maxHull) + 1;
    // A full hull comes to 21 steps before this limit.
    if (steps > kMaxSteps) steps = kMaxSteps;
    const int row = steps >= 15 ? 10 : steps >= 5 ? 18 : 26;
    HullBarPieces pieces;
    pieces.steps = steps;
    pieces.source = Rect{0, row, 4 * steps - 1, row + 7};
    pieces.dest = Rect{82, 30, 4 * steps + 81, 37};
    return pieces;
}

TShipFractionCluster* NavyLineCluster(int line) {
    TMapUberPicture* screen = MapScreen();
    if (!screen || screen->fMode != kMapModeNavy || line < 0 || line >= kFleetLines) return nullptr;
    TView* bar = screen->fToolbars[static_cast<std::size_t>(kMapModeNavy)];
    return bar ? dynamic_cast<TShipFractionCluster*>(bar->FindSubView(MakeId("cls0") + line)) : nullptr;
}

// --- the roster ------------------------------------------------------------------------------

TNavyRoster::TNavyRoster(const TNavyRoster& other) : TMilitaryPageView(other) {}

void TNavyRoster::Close() {
    TMilitaryPageView::Close();
    // Cleared only when it still points here, so closing this roster does not unhook another one
    // that has registered since.
    if (TMapUberPicture* screen = MapScreen(); screen && screen->fNavyPage == this) screen->fNavyPage = nullptr;
}

TShipFractionCluster* TNavyRoster::LineCluster(int line) const {
    // Answers from the pointers stored at the last fill and does not search the tool bar again.
    return line >= 0 && line < kFleetLines ? fClusters[static_cast<std::size_t>(line)] : nullptr;
}

void TNavyRoster::ShowTaskForce(TTaskForce* force) {
    Clear();
    BeginFill(kShipPictures, kStripWidth, kStripHeight);
    fTaskForce = force;
    // Looked up at every fill, since the tool bar mode may have changed since the last one.
    // Entries are null outside navy mode, and ToggleShip copes with that.
    for (int line = 0; line < kFleetLines; ++line) fClusters[static_cast<std::size_t>(line)] = NavyLineCluster(line);
    if (TMapUberPicture* screen = MapScreen()) screen->fNavyPage = this;
    if (force)
        for (const ShipListNode& node : force->fShips) {
            // List nodes without a ship get no line.
            if (!node.ship) continue;
            auto* line = new TShipLine();
            line->ILineData(0, 0, Point{kLineWidth, kLineHeight});
            line->IShipLine(node.ship, force);
            AddLine(line);
        }
    EndFill();
}

// --- the line --------------------------------------------------------------------------------

void TShipLine::IShipLine(TShip* ship, TTaskForce* force) {
    fShip = ship;
    fForce = force;
}

void TShipLine::MakeView(TView* superview, Point location) {
    if (!fShip) return;
    auto* view = new TShipView();
    view->IView(0, superview, location, Point{static_cast<std::int16_t>(fWidth), static_cast<std::int16_t>(fHeight)});
    view->SetShip(fShip, fForce);

    auto* box = new TArmyCheckBox();
    box->IView(0, view, Point{0, 0}, kBoxSize);
    box->SetId(kCheck);
    box->SetEventNumber(4);
    if (TMilitaryPageView* page = EnclosingMilitaryPage(superview)) box->SetSource(page->Scratch());
    // The released picture's offset must be set before SetChecked moves it on by 80 for a selected
    // ship.
    box->SetPictureOffset(ShipPictureOffset(fShip->fClass));
    box->SetChecked(IsSelectedIn(fForce, fShip), false);

    auto* name = new TClickZone();
    name->IView(0, view, Point{64, 0}, kNameZone);
    name->SetId(kName);
    name->SetHelpText(GetGameString(kUnitNamesList, kRenameShipHelp));
}

// --- the ship's view -------------------------------------------------------------------------

void TShipView::Draw(const Rect&) {
    if (!fShip) return;
    UseTextStyleFull(kItalic, 12, kTextColour, kLightweFont);
    MoveTo(80, 24);
    DrawString(std::string(ShipKindAbbreviation(fShip->fClass)) + " " + fShip->fName);
    // The admiral's line sits above the name, at baseline 12 against 24, and is left out for a
    // ship without one.
    if (fShip->fAdmiral) {
        UseTextStyleFull(0, 9, kTextColour, kSystemFont);
        MoveTo(80, 12);
        DrawString("Adm. " + fShip->fAdmiral->fName);
    }
    const HullBarPieces bar = HullBarPiecesFor(fShip->fHull, fShip->MaxHull());
    if (GWorldPtr bars = UnitBarWorld()) CopyWorldPart(*this, bars, bar.source, bar.dest, true);
    RGBForeColor(kBlack);
    // The frame has no top edge. Its sides at 80 and 162 enclose the longest bar, which ends at
    // 161.
    MoveTo(80, 32);
    LineTo(80, 38);
    LineTo(162, 38);
    LineTo(162, 32);
}

void TShipView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (source && fShip) {
        const std::int32_t tag = source->GetId();
        if (tag == kCheck) {
            ToggleShip();
        } else if (tag == kName) {
            Rename();
        }
    }
    TView::DoEvent(eventNumber, source, data);
}

void TShipView::ToggleShip() {
    if (!fForce) return;
    // The new state is the opposite of what the task force's list says, not of what the box shows.
    // A view without a task force changes nothing.
    const bool selected = !IsSelectedIn(fForce, fShip);
    fForce->SetShipSelected(*fShip, selected);
    TShipFractionCluster* cluster = nullptr;
    // The ship's own line picks the cluster. With no roster around the view, a line outside 0..3
    // or no cluster, the selection stands and only the count is skipped.
    if (auto* roster = dynamic_cast<TNavyRoster*>(EnclosingMilitaryPage(this))) cluster = roster->LineCluster(fShip->GetLine());
    if (!cluster) return;
    const std::int16_t maximum = cluster->GetMaximum();
    std::int16_t count = cluster->GetCount();
    // The count stays within 0..maximum: picking a ship at 5 of 5 leaves 5, and dropping one at 0
    // leaves 0.
    if (selected && count < maximum) ++count;
    if (!selected && count > 0) --count;
    cluster->SetCounts(maximum, count);
}

void TShipView::Rename() {
    auto* views = dynamic_cast<TViewMgr*>(Services().viewMgr);
    if (!views) return;
    std::string name = fShip->fName;
    // The ship's name is written only when the dialog is accepted; until then the typing changes a
    // copy.
    if (views->AskUnitName(kRenameShipPrompt, name)) fShip->fName = name;
    ForceRedraw();
}
