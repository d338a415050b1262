/*
 * Turns clicks on the map into orders for civilian units, and later carries those orders out.
 * ClassifyClick derives a click code from the selection, the units on the tile and the map's order
 * mask; the cursors and both click handlers start from that code, so they agree. An order is paid
 * for when it is given, and the unit moves to its tile at once; CancelOrder pays back and returns
 * the unit. CompleteOrder applies an order to the map, and ResolveLandSales leaves one buyer where
 * several developers bid for the same tile.
 */
#include "map/CivMgr.h"

#include "services/MapScreen.h"

#include <array>
#include <string>

#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "economy/TurnStartEvent.h"
#include "services/GameObjects.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "framework/Ids.h"
#include "framework/Lists.h"
#include "framework/Random.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapNews.h"
#include "map/Unit.h"
#include "map/WorldHooks.h"
#include "port/plat/Platform.h"

KV_IMPLEMENT_CLASS(TCivMgr, TObject)

namespace {

constexpr plat::VirtualKey kVkRightButton = 0x02;

// Cursors by click code (0: none).
constexpr std::array<int16_t, 12> kClickCursors = {0, 1008, 0, 1004, 1003, 1002, 1018, 1019, 1001, 1003, 1011, 1025};
constexpr int16_t kIdleSelectCursor = 1017;
constexpr int16_t kIdleBusyCursor = 1011;
constexpr int16_t kNoticeCivilian = 0;
constexpr int16_t kCivilianMapMode = 0;
constexpr int32_t kDeveloperDisbandedNews = 0; // the newspaper's miscellaneous sub-kind
// Land sales considered on one tile.
constexpr int kMostBids = 7;

TileRec* Tile(int tile) { return gMapMgr != nullptr ? gMapMgr->GetTile(tile) : nullptr; }

void RedrawTile(int tile) {
    if (TileOnMap(tile)) WorldHooks().ShowMapTile(tile);
}

IViewMgr* View() { return Services().viewMgr; }

void Play(int16_t sound) {
    if (IViewMgr* view = View()) view->PlaySoundEffect(sound);
}

// The sound of a develop order by the civilian's kind; 0 for kinds without one.
int16_t DevelopSound(int16_t kind) {
    switch (kind) {
    case kMinerKind: return civ_sound::kMiner;
    case kFarmerKind: return civ_sound::kFarmer;
    case kForesterKind: return civ_sound::kForester;
    case kRancherKind: return civ_sound::kRancher;
    case kDeveloperKind: return civ_sound::kDeveloper;
    case kDrillerKind: return civ_sound::kDriller;
    default: return 0;
    }
}

// A target from a record or a peer: a tile of the map other than 0, which also stands for
// "no tile" in orders given from the toolbar.
bool IsTargetTile(int16_t target) { return target != 0 && TileOnMap(target); }

// The first civilian on the tile (any owner); null when none.
TCivUnit* FirstOnTile(int tile) {
    const TileRec* rec = Tile(tile);
    return rec != nullptr ? rec->fCivilians : nullptr;
}

} // namespace

TCivMgr* CivMgr() { return KindCast<TCivMgr>(GameManager(GameManagerKind::kCivilian)); }

// ---------------------------------------------------------------------------------------
// Costs

int32_t TCivMgr::RailwayCost(int16_t tile) {
    const TileRec* rec = Tile(tile);
    // Terrain beyond the end of the cost table costs nothing, as does a tile that does not exist.
    if (rec == nullptr || rec->fTerrain >= kRailwayCosts.size()) return 0;
    return kRailwayCosts[rec->fTerrain];
}

int32_t TCivMgr::FortCost(int16_t tile) {
    const ProvinceRec* province = gMapMgr != nullptr ? gMapMgr->TileProvince(tile) : nullptr;
    // The table is indexed by the forts the province already has, so the first fort takes entry 0.
    // Past its end the answer is 0, which EngineerBuild takes as no further fort.
    if (province == nullptr || province->fForts >= kFortCosts.size()) return 0;
    return kFortCosts[province->fForts];
}

// Works out the price from the tile the unit stands on, which is the order's tile because the unit
// moves there when the order is given. A refund must therefore be worked out before the unit is
// moved back.
int32_t TCivMgr::OrderCost(const TCivUnit& unit) {
    const int16_t tile = unit.Location();
    switch (unit.Order()) {
    case kCivBuildRail: return RailwayCost(tile);
    case kCivBuildDepot: return kDepotCost;
    case kCivBuildPort: return kPortCost;
    case kCivDevelop: return kDevelopCost;
    case kCivBuildFort: return FortCost(tile);
    case kCivBuyLand: return gMapMgr != nullptr && TileOnMap(tile) ? gMapMgr->LandPrice(tile) : 0;
    default: return 0;
    }
}

// Credit counts at a hundredth of its value, with the remainder dropped: cash 500 and credit 20000
// make 700.
int32_t TCivMgr::AvailableMoney(const TGreatPower& power) { return power.Cash() + power.Credit() / 100; }

// Takes the whole amount from cash, so cash falls below zero when an order was affordable only
// through credit. With cash 500 and 700 available, a charge of 600 leaves -100. A negative amount
// pays money back.
void TCivMgr::Charge(int16_t power, int32_t amount) {
    if (TGreatPower* owner = GreatPowerCountry(power)) owner->SetCash(owner->Cash() - amount);
}

void TCivMgr::ShowCostMessage(int32_t cost) {
    if (IViewMgr* view = View()) {
        const std::string money = FormatMoney(cost);
        view->ShowMessage(ExpandTextTemplate(GetGameString(kMapOrderMessageList, 8), {money}));
    }
}

// ---------------------------------------------------------------------------------------
// Seams to the rest of the game

int16_t TCivMgr::LocalPower() const { return LocalGreatPower(); }

bool TCivMgr::RightButtonDown() const { return plat::IsKeyDown(kVkRightButton); }

// ---------------------------------------------------------------------------------------
// Clicks and cursors

TCivUnit* TCivMgr::Selected() const {
    if (fSelected == nullptr) return nullptr;
    // A civilian disbanded or sent away since it was selected is no longer in any list.
    for (int16_t power = kFirstGreatPower; power <= kLastGreatPower; ++power) {
        const TGreatPower* owner = GreatPowerCountry(power);
        // List positions count from 1, so a result above 0 means the unit is still there.
        if (owner != nullptr && owner->Civilians().IndexOf(fSelected) > 0) return fSelected;
    }
    return nullptr;
}

bool TCivMgr::CanMoveTo(int16_t tile) const {
    const TCivUnit* unit = Selected();
    const TileRec* rec = Tile(tile);
    // The unit's own tile is no destination, so a click there is never classed as a move.
    if (unit == nullptr || rec == nullptr || tile == unit->Location()) return false;
    if (rec->fVariant == 0 || rec->fTerrain == kTerrainSea) return false;
    // This comes before the ownership test, so it also bars other kinds from a national capital on
    // their own country's land.
    if ((rec->fSite & kSiteNationalCapital) != 0 && unit->Kind() != kEngineerKind) return false;
    if (rec->fOwner == unit->Owner()) return true;
    // Foreign land is open only if its owner is a minor nation, and then only with an embassy
    // there. Land of any owner outside that range is closed.
    if (rec->fOwner < kFirstMinorNation || rec->fOwner > kLastCountry) return false;
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    return diplomacy != nullptr && diplomacy->GetContact(unit->Owner(), rec->fOwner) == kContactEmbassy;
}

int16_t TCivMgr::ClassifyClick(int16_t tile, int16_t kind) const {
    const TileRec* rec = Tile(tile);
    // Tile answers null when there is no map, so past this test the map manager can be used
    // without a check of its own.
    if (rec == nullptr) return kClickNothing;
    const TCivUnit* selected = Selected();
    const int16_t local = LocalPower();
    const TCivUnit* mine = gMapMgr->FindCivUnitOf(tile, local);
    if (selected == nullptr) {
        if (mine == nullptr) return kClickNothing;
        // Tested before the capital rule, so a busy unit in a capital city is reported as busy for
        // every click kind, while an idle one there can be picked only with kind 2.
        if (!mine->IsSelectable()) return kClickBusy;
        if (kind != 2 && (rec->fSite & kSiteCapitalCity) != 0) return kClickNothing;
        return kClickSelect;
    }
    // Another civilian of the local power takes precedence over any order for the selected one.
    // The selected unit itself passes through, which lets an engineer build on the tile it stands
    // on.
    if (mine != nullptr && mine != selected) return mine->Order() != kCivAwaitingOrders ? kClickBusy : kClickSelect;
    // With the right button held, the order codes are skipped and the click can only be a move or
    // a forbidden one, even on a tile where the unit could work.
    if (!RightButtonDown()) {
        // A mask of zero marks a tile that is open to the selected unit's work; its kind then
        // decides which code is given.
        if (rec->fOrderMask == 0) {
            switch (selected->Kind()) {
            case kProspectorKind: return kClickProspect;
            case kDeveloperKind: return kClickBuyLand;
            case kEngineerKind: {
                if (tile == selected->Location()) return kClickBuildHere;
                const int direction = HexAdjacentDirectionClass(selected->Location(), tile);
                // HandleCommand treats the three rail codes alike, so the distinction matters to
                // the cursor lookup, not to the order. Any class other than 0, 1, 3 and 4 ends as
                // the third code.
                if (direction == 0 || direction == 3) return kClickRailB;
                if (direction == 1 || direction == 4) return kClickRailA;
                return kClickRailC;
            }
            default: return kClickDevelop;
            }
        }
        const TCivUnit* first = rec->fCivilians;
        if (first != nullptr && first->Owner() == local) return first->IsSelectable() ? kClickSelect : kClickBusy;
    }
    return CanMoveTo(tile) ? kClickMove : kClickForbidden;
}

int16_t TCivMgr::CursorForTile(int16_t tile, int16_t kind) const {
    const int16_t code = ClassifyClick(tile, kind);
    // The click code is the index into the cursor table; a code outside it gives 0, no cursor.
    return code >= 0 && code < static_cast<int16_t>(kClickCursors.size()) ? kClickCursors[static_cast<size_t>(code)] : 0;
}

int16_t TCivMgr::IdleCursorForTile(int16_t tile, int16_t kind) const {
    // While a unit is selected this answers 0, since these cursors only show which units could be
    // picked.
    if (Selected() != nullptr) return 0;
    switch (ClassifyClick(tile, kind)) {
    case kClickSelect: return kIdleSelectCursor;
    case kClickBusy: return kIdleBusyCursor;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------------------
// Selection

void TCivMgr::BuildOrderMask(const TCivUnit* unit) {
    if (gMapMgr == nullptr) return;
    if (unit == nullptr) {
        gMapMgr->ClearOrderMask();
        return;
    }
    // ClassifyClick reads the mask to tell work from movement, so it has to be rebuilt whenever
    // the selection changes.
    switch (unit->Kind()) {
    case kMinerKind: gMapMgr->MaskMinerTargets(*unit); break;
    case kProspectorKind: gMapMgr->MaskProspectorTargets(*unit); break;
    case kFarmerKind:
    case kForesterKind:
    case kRancherKind: gMapMgr->MaskImproverTargets(*unit); break;
    case kEngineerKind: gMapMgr->MaskEngineerTargets(*unit); break;
    case kFishermanKind: gMapMgr->MaskFishermanTargets(*unit); break;
    case kDeveloperKind: gMapMgr->MaskDeveloperTargets(*unit); break;
    default: gMapMgr->ClearOrderMask(); break;
    }
}

void TCivMgr::SelectUnit(TCivUnit* unit, bool showCard) {
    fSelected = unit;
    BuildOrderMask(unit);
    // The civilian tool bar shows the selection (its card counts the tiles the mask opens).
    if (showCard) MapScreenService().ShowCivilian(unit);
    // Selecting null is how a selection is dropped: by now the mask has been cleared and the card,
    // if asked for, updated.
    if (unit == nullptr) return;
    // ClickTile and HandleCommand act on the first civilian in the tile's list, so the next click
    // there meets this unit even when others share the tile.
    unit->MoveTo(unit->Location()); // to the head of its tile's list
    RedrawTile(unit->Location());
}

void TCivMgr::Select(TCivUnit& unit, int16_t sound) {
    // The map screen shows the civilian tool bar (and the close-up map) for the selection.
    MapScreenService().SetMode(kCivilianMapMode);
    SelectUnit(&unit, true);
    Play(sound);
}

void TCivMgr::SelectNextCivilian(int16_t power) {
    TGreatPower* owner = GreatPowerCountry(power);
    TCivUnit* next = nullptr;
    if (owner != nullptr) {
        const TList& civilians = owner->Civilians();
        // Takes the first unit in list order that awaits orders; positions run from 1 to the
        // count. Units put off for later are passed over until WakeLaterUnits resets them.
        for (int32_t i = 1; i <= civilians.GetCount() && next == nullptr; ++i) {
            auto* unit = dynamic_cast<TCivUnit*>(civilians.At(i));
            if (unit != nullptr && unit->Order() == kCivAwaitingOrders) next = unit;
        }
    }
    // When no unit is waiting, this call drops the selection and empties the card.
    SelectUnit(next, true);
    // The report is the number of a sound, left by OrderDevelop or CompleteOrder. It is set to -1
    // after playing so that selecting the unit again stays silent.
    if (next != nullptr && next->Report() > 0) {
        Play(next->Report());
        if (IHelpMgr* help = Services().helpMgr) help->OnCivilianReport(next->Kind(), next->Report());
        next->SetReport(-1);
    }
}

void TCivMgr::WakeLaterUnits(int16_t power) {
    TGreatPower* owner = GreatPowerCountry(power);
    if (owner == nullptr) return;
    const TList& civilians = owner->Civilians();
    for (int32_t i = 1; i <= civilians.GetCount(); ++i) {
        auto* unit = dynamic_cast<TCivUnit*>(civilians.At(i));
        // The target -1 is no tile, so cancelling cannot send the unit anywhere.
        if (unit != nullptr && unit->Order() == kCivLaterOrder) unit->SetOrder(kCivAwaitingOrders, -1);
    }
}

void TCivMgr::SetSelectedOrder(int32_t order) {
    TCivUnit* unit = Selected();
    if (unit == nullptr) return;
    // The target 0 stands for no tile, so CancelOrder leaves the unit where it is.
    unit->SetOrder(order, 0);
    RedrawTile(unit->Location());
}

bool TCivMgr::DisbandSelected() {
    TCivUnit* unit = Selected();
    IViewMgr* view = View();
    if (unit == nullptr || view == nullptr) return false;
    // Developers have their own wording of the question, entry 5 instead of 4.
    const int16_t text = unit->Kind() == kDeveloperKind ? 5 : 4;
    if (!view->AskQuestion(GetGameString(kCivilianQuestionList, 3), GetGameString(kCivilianQuestionList, text)))
        return false;
    // Read before the unit is disbanded, because the tile is redrawn afterwards and the unit may
    // no longer exist then.
    const int16_t tile = unit->Location();
    // A developer sent home is news in its own country's paper.
    if (unit->Kind() == kDeveloperKind) {
        if (INewsMgr* news = Services().newsMgr) news->RecordMiscEvent(unit->Owner(), kDeveloperDisbandedNews, false);
    }
    // Cleared first, so the selection never points at a unit that has gone.
    fSelected = nullptr;
    unit->Disband();
    RedrawTile(tile);
    return true;
}

// ---------------------------------------------------------------------------------------
// Clicks

void TCivMgr::MoveUnit(int16_t tile, TCivUnit& unit) {
    // Kept because the unit's location changes in the next call and both tiles need redrawing.
    // Callers that record where the unit came from must likewise set the order before calling
    // MoveUnit.
    const int16_t from = unit.Location();
    unit.MoveTo(tile);
    TileRec* rec = Tile(tile);
    // The range test keeps the shift to the great powers' bits. Each power has one bit, so owner 3
    // adds the value 8; bits are only added here, and leaving the old tile does not remove its
    // mark.
    if (rec != nullptr && unit.Owner() >= kFirstGreatPower && unit.Owner() <= kLastGreatPower)
        rec->fCivilianPresence = static_cast<uint8_t>(rec->fCivilianPresence | (1u << unit.Owner()));
    RedrawTile(from);
    RedrawTile(tile);
}

bool TCivMgr::ClickTile(int16_t tile, int16_t kind) {
    switch (ClassifyClick(tile, kind)) {
    case kClickSelect:
        if (TCivUnit* unit = FirstOnTile(tile)) {
            Select(*unit, static_cast<int16_t>(civ_sound::kSelect + GameRandom() % 4));
            return true;
        }
        return false;
    case kClickBusy:
        if (TCivUnit* unit = FirstOnTile(tile)) {
            // True means that the click was used, not that the order is gone: the player can still
            // keep it in the report that CancelOrder shows.
            CancelOrder(*unit);
            return true;
        }
        return false;
    default: return false;
    }
}

bool TCivMgr::HandleCommand(int16_t tile, int16_t kind) {
    TCivUnit* unit = Selected();
    const int16_t code = ClassifyClick(tile, kind);
    // The cases that use the unit directly come only from codes that ClassifyClick gives when
    // something is selected, so the unit is not null there. The answer is true only when the
    // selected unit has been given an order.
    switch (code) {
    case kClickSelect:
        if (TCivUnit* first = FirstOnTile(tile)) Select(*first, civ_sound::kSelect);
        return false;
    case kClickMove:
        // The order is set before the move so that its target is the tile the unit leaves;
        // CancelOrder uses the target to bring it back.
        unit->SetOrder(kCivMoved, unit->Location());
        Play(civ_sound::kMove);
        MoveUnit(tile, *unit);
        return true;
    case kClickBuildHere:
    case kClickRailA:
    case kClickRailB:
    case kClickRailC: return EngineerBuild(tile);
    case kClickProspect:
        unit->SetOrder(kCivProspect, unit->Location());
        MoveUnit(tile, *unit);
        Play(civ_sound::kProspect);
        return true;
    case kClickDevelop: return OrderDevelop(tile);
    case kClickBusy:
        if (TCivUnit* first = FirstOnTile(tile)) CancelOrder(*first);
        return false;
    case kClickBuyLand: return OrderBuyLand(tile);
    default: return false;
    }
}

// ---------------------------------------------------------------------------------------
// Orders

bool TCivMgr::EngineerBuild(int16_t tile) {
    TCivUnit* unit = Selected();
    TGreatPower* owner = unit != nullptr ? GreatPowerCountry(unit->Owner()) : nullptr;
    if (owner == nullptr || Tile(tile) == nullptr) return false;
    const int32_t money = AvailableMoney(*owner);
    const int16_t here = unit->Location();
    bool ordered = false;
    // A click on the engineer's own tile asks what to build there; a click on another tile means a
    // railway to it.
    if (tile == here) {
        IViewMgr* view = View();
        // Without a view there is nobody to ask, and the choice 0 matches no construction.
        const int32_t choice = view != nullptr ? view->PoseConstructionOptions(tile) : 0;
        int32_t cost = 0;
        int32_t order = 0;
        int16_t sound = 0;
        if (choice == MakeId("rail")) {
            // On the engineer's own tile the choice 'rail' means a depot, not a stretch of track.
            cost = kDepotCost;
            order = kCivBuildDepot;
            sound = civ_sound::kDepot;
        } else if (choice == MakeId("port")) {
            cost = kPortCost;
            order = kCivBuildPort;
            sound = civ_sound::kPort;
        } else if (choice == MakeId("fort")) {
            cost = FortCost(tile);
            if (cost != 0) order = kCivBuildFort; // a province with three forts gets none more
        }
        if (order != 0) {
            if (money >= cost) {
                Charge(unit->Owner(), cost);
                // The target is the tile itself, so a cancelled construction refunds the cost
                // without moving the engineer.
                unit->SetOrder(order, tile);
                RedrawTile(tile);
                if (sound != 0) Play(sound);
                ordered = true;
            } else {
                ShowCostMessage(cost);
            }
        }
    } else {
        // The price follows the terrain of the tile the railway leads to, not that of the tile it
        // starts from.
        const int32_t cost = RailwayCost(tile);
        if (money >= cost) {
            Charge(unit->Owner(), cost);
            // The stretch is marked from the old tile to the new one; CancelOrder clears it with
            // the same pair, read back from the unit's target and location.
            gMapMgr->MarkRailPending(here, tile);
            unit->SetOrder(kCivBuildRail, here);
            Play(civ_sound::kRailway);
            ordered = true;
        } else {
            ShowCostMessage(cost);
        }
    }
    // Moved last, since the steps above need the unit's old location. For a construction on the
    // spot the move ends where it began.
    if (ordered) MoveUnit(tile, *unit);
    return ordered;
}

bool TCivMgr::OrderDevelop(int16_t tile) {
    TCivUnit* unit = Selected();
    TGreatPower* owner = unit != nullptr ? GreatPowerCountry(unit->Owner()) : nullptr;
    if (owner == nullptr || Tile(tile) == nullptr) return false;
    if (AvailableMoney(*owner) < kDevelopCost) {
        ShowCostMessage(kDevelopCost);
        return false;
    }
    unit->SetOrder(kCivDevelop, unit->Location());
    MoveUnit(tile, *unit);
    const int16_t sound = DevelopSound(unit->Kind());
    if (sound != 0) {
        Play(sound);
        // The same sound is kept as the unit's report, so SelectNextCivilian plays it again when
        // the unit next comes up for orders.
        unit->SetReport(sound);
    }
    Charge(unit->Owner(), kDevelopCost);
    return true;
}

bool TCivMgr::OrderBuyLand(int16_t tile) {
    TCivUnit* unit = Selected();
    TGreatPower* owner = unit != nullptr ? GreatPowerCountry(unit->Owner()) : nullptr;
    const TileRec* rec = Tile(tile);
    if (owner == nullptr || rec == nullptr) return false;
    const int32_t price = gMapMgr->LandPrice(tile);
    IViewMgr* view = View();
    const std::string title = GetGameString(kCivilianQuestionList, 0);
    // Too little money gets a notice with the province and the price instead of the question.
    if (AvailableMoney(*owner) < price) {
        if (view != nullptr) {
            std::string province;
            gMapMgr->GetProvinceName(rec->fProvince, province);
            const std::string money = FormatMoney(price);
            view->ShowNotice(kNoticeCivilian, title,
                             ExpandTextTemplate(GetGameString(kCivilianQuestionList, 2), {province, money}));
        }
        return false;
    }
    // A purchase needs the player's consent, so without a view nothing is bought.
    if (view == nullptr || !view->AskQuestion(title, GetGameString(kCivilianQuestionList, 1))) return false;
    unit->SetOrder(kCivBuyLand, unit->Location());
    MoveUnit(tile, *unit);
    Play(civ_sound::kDeveloper);
    // Every bidder pays at once, even if others want the same tile; ResolveLandSales pays the
    // losers back.
    Charge(unit->Owner(), price);
    return true;
}

void TCivMgr::CancelOrder(TCivUnit& unit) {
    // The report lets the player keep the order, in which case nothing changes. Without a view the
    // order is kept as well.
    if (IViewMgr* view = View(); view == nullptr || view->ShowCivilianReport(unit) == IViewMgr::kCivilianReportKept)
        return;
    const int16_t here = unit.Location();
    const int16_t target = unit.Target();
    // The refund comes first, while the order and the location still give the price. An engineer
    // who went from tile 10 to tile 11 to lay track has target 10 and location 11: the price for
    // 11 is paid back, the stretch from 10 to 11 is unmarked, and the unit returns to 10.
    Charge(unit.Owner(), -OrderCost(unit));
    if (unit.Order() == kCivBuildRail && IsTargetTile(target) && gMapMgr != nullptr)
        gMapMgr->UnmarkRailPending(target, here);
    // After this the order's price would come out as 0, so the refund and the rail mark must be
    // dealt with before.
    unit.SetOrder(kCivAwaitingOrders, target);
    if (IsTargetTile(target) && target != here) MoveUnit(target, unit);
    RedrawTile(here);
    // Selected as a click selects a civilian: on the civilians' map, whose tool bar shows it
    // (in the army's or no mode the selection would show nowhere and take no clicks).
    MapScreenService().SetMode(kCivilianMapMode);
    SelectUnit(&unit, true);
}

void TCivMgr::CompleteOrder(TCivUnit& unit) {
    TMapMgr* map = gMapMgr;
    // The unit already stands where the work is done, so its location is the site, and for a
    // railway the target is the other end.
    const int16_t tile = unit.Location();
    TileRec* rec = Tile(tile);
    if (map == nullptr || rec == nullptr) return;
    const int16_t owner = unit.Owner();
    TGreatPower* power = GreatPowerCountry(owner);
    // In a network game what changed goes to the other players.
    switch (unit.Order()) {
    case kCivBuildRail:
        // The railway runs from the tile the engineer came from; a target that is no
        // neighbour (a bad record or message) lays nothing.
        if (IsTargetTile(unit.Target()) && HexDistance(unit.Target(), tile) == 1) {
            map->LayRail(unit.Target(), tile);
            ShareTile(unit.Target());
            ShareTile(tile);
        }
        unit.SetReport(civ_sound::kRailway);
        break;
    case kCivBuildDepot:
    case kCivBuildPort:
        if (unit.Order() == kCivBuildDepot)
            map->BuildDepot(tile, owner);
        else
            map->BuildPort(tile, owner);
        // A new depot or port can change which towns are linked, so this runs after the building
        // is on the map and before the site is shared.
        if (power != nullptr) power->MarkConnectedTowns();
        ShareTownSite(tile);
        unit.SetReport(unit.Order() == kCivBuildDepot ? civ_sound::kDepot : civ_sound::kPort);
        break;
    case kCivProspect:
        // One bit for each power, so several can have prospected the same tile: powers 0 and 2
        // together give 5.
        rec->fProspectedBy = static_cast<uint8_t>(rec->fProspectedBy | (1u << owner));
        // Only a human player's unit gets a report of what was found; the prospected mark is set
        // for every power.
        if (power != nullptr && power->IsHuman())
            unit.SetReport(map->HasMineralSpecial(tile) ? civ_sound::kFoundMineral : civ_sound::kFoundNothing);
        ShareTile(tile);
        break;
    case kCivDevelop: {
        // Miners and drillers raise the tile's mine level, the other kinds its farm level; the two
        // are counted apart.
        const bool mines = unit.Kind() == kMinerKind || unit.Kind() == kDrillerKind;
        const int devClass = mines ? TMapMgr::kMineClass : TMapMgr::kFarmClass;
        // One order raises the level by one step, so a tile at level 1 goes to 2.
        map->SetDevelopmentLevel(tile, devClass, map->GetDevelopmentLevel(tile, devClass) + 1);
        ShareTile(tile);
        break;
    }
    case kCivBuildFort:
        if (const ProvinceRec* province = map->GetProvince(rec->fProvince)) {
            map->AddFort(rec->fProvince);
            ShareProvince(rec->fProvince);
            // The province's capital tile is shared as well as the province record, whichever tile
            // the engineer stands on.
            ShareTile(province->fCapitalTile);
        }
        break;
    case kCivBuyLand:
        // The claim holds a single power's number, so a second purchase of the tile would replace
        // the first. ResolveLandSales has to run before purchases are completed, so that only one
        // buyer is left.
        rec->fClaim = static_cast<uint8_t>(owner);
        ShareTile(tile);
        break;
    default: break;
    }
}

void TCivMgr::ResolveLandSales() {
    TMapMgr* map = gMapMgr;
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (map == nullptr) return;
    for (int tile = 0; tile < static_cast<int>(map->fTiles.size()); ++tile) {
        const TileRec& rec = map->fTiles[static_cast<size_t>(tile)];
        // A tile with fewer than two civilians cannot be contested, which skips most of the work
        // on a large map.
        if (rec.fCivilians == nullptr || rec.fCivilians->NextOnTile() == nullptr) continue;
        std::array<TCivUnit*, kMostBids> bids{};
        int count = 0;
        for (TCivUnit* unit = rec.fCivilians; unit != nullptr && count < kMostBids; unit = unit->NextOnTile())
            if (unit->Kind() == kDeveloperKind && unit->Order() == kCivBuyLand) bids[static_cast<size_t>(count++)] = unit;
        // A single bid stands as it is: its order stays and its money stays paid.
        if (count < 2) continue;
        const auto standing = [&](const TCivUnit* bid) {
            // A bidder's standing is its relation with the country that owns the tile. Without a
            // diplomacy manager all stand at 0, and chance alone decides.
            return diplomacy != nullptr ? diplomacy->Relation(rec.fOwner, bid->Owner()) : 0;
        };
        TCivUnit* winner = bids[0];
        for (int i = 1; i < count; ++i) {
            TCivUnit* bid = bids[static_cast<size_t>(i)];
            const int16_t best = standing(winner);
            const int16_t mine = standing(bid);
            // A better standing wins outright, and an equal one replaces the leader only on an odd
            // random number. With standings 40, 55 and 55 the second bid displaces the first, and
            // the third displaces the second only if the number is odd.
            if (mine > best || (mine == best && (GameRandom() & 1) != 0)) winner = bid;
        }
        const int32_t price = map->LandPrice(tile);
        for (int i = 0; i < count; ++i) {
            TCivUnit* bid = bids[static_cast<size_t>(i)];
            if (bid == winner) continue;
            // Losing bidders stay on the tile and are free for new orders; with the target -1
            // there is no tile to send them back to.
            bid->SetOrder(kCivAwaitingOrders, -1);
            TGreatPower* loser = GreatPowerCountry(bid->Owner());
            if (loser == nullptr) continue;
            // Pays back the tile's price, the amount OrderBuyLand took. With three bidders and a
            // price of 1000, two of them get 1000 each and the winner gets nothing back.
            loser->SetCash(loser->Cash() + price);
            if (loser->IsHuman()) {
                // The player hears of it at the start of the next turn.
                auto* event = new TLandSaleEvent();
                // The event carries the tile and the winning power, so the loser can be told who
                // got the land.
                event->Init(static_cast<int16_t>(tile), winner->Owner());
                loser->AddTurnStartEvent(event);
            }
        }
    }
}
