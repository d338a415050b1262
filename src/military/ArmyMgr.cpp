/*
 * Turns clicks and orders in army mode into unit targets, then turns those targets into moves,
 * battles and captures when the land phase runs. On the order side a click becomes a code, the
 * code selects a cursor or an action, and most actions work on the units of fSelectedProvince. On
 * the phase side DoPhase runs BuildStacks and ResolveStacks, which ends in FinishPhase unless a
 * tactical battle interrupts it; fNextStack remembers where to go on. Captures collect in
 * fPhaseOwner while fInPhase is set, and UpdateProvinceOwners copies them to the map before that
 * flag is cleared.
 */
#include "military/ArmyMgr.h"

#include <string>
#include <vector>

#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "services/GameObjects.h"
#include "services/MapDrawing.h"
#include "services/MapScreen.h"
#include "services/TurnEngine.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "framework/Failure.h"
#include "framework/Lists.h"
#include "framework/Stream.h"
#include "map/MapMgr.h"
#include "map/Unit.h"
#include "military/AttackInfo.h"
#include "military/BattleReportWorld.h"

KV_IMPLEMENT_CLASS(TArmyMgr, TObject)

namespace {

// One bit of a tile's fSite, so it is tested with a mask; other bits may be set beside it.
constexpr int16_t kSiteCityFlag = 0x20;
// The map screen's army mode.
constexpr int16_t kArmyMapMode = 1;
// The answer that leaves the reported moves standing. CancelMovesInto also assumes it when there
// is no view to ask.
constexpr int32_t kArmyReportKept = IViewMgr::kCivilianReportKept;

// Guards the direct indexing of fPhaseOwner. The value -1, used throughout for no province, fails
// the test.
bool IsProvince(int province) { return province >= 0 && province < kProvinceCount; }

// The map's owner of the province; -1 for none or no province.
int16_t MapOwner(int16_t province) {
    if (gMapMgr == nullptr) return -1;
    const ProvinceRec* rec = gMapMgr->GetProvince(province);
    if (rec == nullptr || rec->fOwner == kOwnerNone) return -1;
    return static_cast<int16_t>(rec->fOwner);
}

// Without a map or a valid province the result is null, so the unit loops below simply run zero
// times and their callers need no check of their own.
TMilitaryUnit* FirstUnitIn(int16_t province) {
    return gMapMgr != nullptr && IsProvince(province) ? gMapMgr->FirstUnitInProvince(province) : nullptr;
}

// Units of class 0 are left out even while they await orders, so moves, attacks and the transport
// need all pass over them.
bool IsIdleMovable(const TMilitaryUnit& unit) {
    return unit.Order() == kUnitAwaitingOrders && unit.GetClass() != 0;
}

// Reads only the neighbour list of `a`, so the answer is the same both ways only if the map
// records are. The loop is bounded by the slot count as well, which keeps a larger fNeighbourCount
// from reading past the array.
bool AreNeighbours(int16_t a, int16_t b) {
    if (gMapMgr == nullptr) return false;
    const ProvinceRec* rec = gMapMgr->GetProvince(a);
    if (rec == nullptr) return false;
    for (int i = 0; i < rec->fNeighbourCount && i < kProvinceNeighbourSlots; ++i) {
        if (rec->fNeighbours[i] == b) return true;
    }
    return false;
}

// The border tile of `from` facing `to`; -1 when they do not touch.
int16_t BorderTile(int16_t from, int16_t to) {
    if (gMapMgr == nullptr) return -1;
    const ProvinceRec* rec = gMapMgr->GetProvince(from);
    if (rec == nullptr) return -1;
    for (int i = 0; i < rec->fNeighbourCount && i < kProvinceNeighbourSlots; ++i) {
        // fNeighbours and fBorderTiles run in parallel: the slot that names the neighbour also
        // gives the tile facing it.
        if (rec->fNeighbours[i] == to) return rec->fBorderTiles[i];
    }
    return -1;
}

// The tile where the markers of moves into the province show.
int16_t MarkerTile(int16_t province) {
    if (gMapMgr == nullptr) return -1;
    const ProvinceRec* rec = gMapMgr->GetProvince(province);
    return rec != nullptr ? rec->fMarkerTiles[1] : int16_t{-1};
}

// Null when the local power is outside the great power range, such as -1; callers must test for it
// before touching the transport allowance.
TGreatPower* LocalGreatPower(const IBattleReportWorld& world) {
    const int16_t local = world.LocalPower();
    return local >= 0 && local < kGreatPowerCount ? GreatPowerCountry(local) : nullptr;
}

void ShowMessageText(const std::string& text, int16_t style) {
    if (IViewMgr* view = Services().viewMgr) view->ShowStyledMessage(text, style);
}

// One side of a battle as the report reads it: the stack's owner and its units.
class StackSide : public IBattleSide {
public:
    // Keeps only a reference, so the stack must outlive this view of it.
    explicit StackSide(TArmyStack& stack) : fStack(stack) {}
    int16_t Owner() const override { return fStack.Owner(); }
    std::vector<LandUnitView> Units() const override {
        std::vector<LandUnitView> units;
        // NextUnit takes no argument, so the stack itself holds the place of the walk; nothing in
        // this loop may start another walk of the same stack.
        for (TMilitaryUnit* unit = fStack.FirstUnit(); unit != nullptr; unit = fStack.NextUnit()) {
            units.push_back(LandUnitView{unit->Type(), unit->Strength(), unit->Experience(), unit->Name()});
        }
        return units;
    }

private:
    TArmyStack& fStack;
};

} // namespace

int16_t ArmyClickCursor(int16_t code, bool selected) {
    struct Cursors {
        int16_t without;
        int16_t with;
    };
    // Indexed directly by ArmyClickCode, so the rows must stay in the order of the enum. Code 3,
    // for example, gives 1005 with a province selected and 0 without.
    static constexpr Cursors kCursors[] = {
        {0, 0},       // nothing
        {0, 1008},    // not allowed
        {1000, 1000}, // own city site
        {0, 1005},    // friendly neighbour
        {0, 1006},    // friendly, not a neighbour
        {0, 1007},    // enemy in reach
        {1011, 1011}, // marker
        {0, 1011},    // the selected province's city site
        {1010, 1010}, // foreign city site
    };
    // The bound is the last code of the enum. A code added after it needs a new row above and a
    // new bound here, or it falls back to the plain arrow.
    if (code < 0 || code > kArmyClickForeignCity) return 0;
    return selected ? kCursors[code].with : kCursors[code].without;
}

TArmyMgr::TArmyMgr() : TArmyMgr(GameReportWorld()) {}

// The member initialiser alone would leave zeros, which would read as country 0 holding every
// province; -1 stands for no owner.
TArmyMgr::TArmyMgr(const IBattleReportWorld& world) : fWorld(world), fReports(world) { fPhaseOwner.fill(-1); }

TArmyMgr::~TArmyMgr() {
    FreeTacticalBattle();
    // The stacks let their units go; the units belong to their countries.
    fStacks.FreeAll();
}

void TArmyMgr::Init() {
    // PhaseOwner reads this table only during the phase, and BuildStacks fills it afresh each
    // time.
    for (int16_t p = 0; p < kProvinceCount; ++p) fPhaseOwner[static_cast<std::size_t>(p)] = MapOwner(p);
    fSelectedProvince = -1;
}

// --- queries -----------------------------------------------------------------------------

int16_t TArmyMgr::Controller(int16_t country) {
    const TCountry* c = Country(country);
    // An id without a country comes back unchanged, so the result can still be compared with
    // another id.
    return c != nullptr ? c->Master() : country;
}

bool TArmyMgr::IsEmpireMemberOf(int16_t member, int16_t power) {
    const TCountry* c = Country(member);
    // Membership is coded in the overlord value: a member of the empire of power 3 has kEmpireBase
    // + 3. The test of `power` keeps -1 from matching the value just below the base.
    return c != nullptr && power >= 0 && c->Overlord() == kEmpireBase + power;
}

// Sums the table value of each unit's type. Strength, owner and orders play no part, so a weakened
// unit counts as much as a fresh one.
int32_t TArmyMgr::ProvinceArmyValue(int16_t province) const {
    int32_t value = 0;
    for (const TMilitaryUnit* unit = FirstUnitIn(province); unit != nullptr; unit = unit->NextInProvince()) {
        if (IsUnitType(unit->Type())) value += kUnitTypes[static_cast<std::size_t>(unit->Type())].value;
    }
    return value;
}

void TArmyMgr::SetProvinceOwner(int16_t province, int16_t owner) {
    // Changes the phase table only, not the map. A number outside the province range is ignored.
    if (IsProvince(province)) fPhaseOwner[static_cast<std::size_t>(province)] = owner;
}

int16_t TArmyMgr::PhaseOwner(int16_t province) const {
    if (!IsProvince(province)) return -1;
    // Outside the phase the map is the owner: a world built or loaded after the manager
    // was made hands out its provinces without telling it.
    return fInPhase ? fPhaseOwner[static_cast<std::size_t>(province)] : MapOwner(province);
}

bool TArmyMgr::HasIdleMobileUnit(int16_t province) const {
    for (const TMilitaryUnit* unit = FirstUnitIn(province); unit != nullptr; unit = unit->NextInProvince()) {
        if (IsIdleMovable(*unit)) return true;
    }
    return false;
}

bool TArmyMgr::BattleReportAt(int32_t position, TBattleReportNews& report) const {
    const BattleReportRec* rec = fReports.At(position);
    // The caller's report is left untouched when there is no record at the position.
    if (rec == nullptr) return false;
    report.firstCountry = rec->fSideA;
    report.secondCountry = rec->fSideB;
    report.landFlag = rec->fKind == kLandBattle;
    // Zero marks a land battle here; for the other battles the stored kind is passed on as it is.
    report.navalKind = rec->fKind == kLandBattle ? 0 : rec->fKind;
    report.site = rec->fLocation;
    return true;
}

// --- the land phase ----------------------------------------------------------------------

void TArmyMgr::DoPhase() {
    if (RunningAsClient()) {
        TurnEngine()->PostNextPhase();
        return;
    }
    BuildStacks();
    // Stack positions count from 1. The position is a member and not a local because ResolveStacks
    // can be left for a tactical battle and must later go on with the following stack.
    fNextStack = 1;
    ResolveStacks();
}

// BuildStacks adds a stack only after this search finds none, which keeps one stack for each pair
// of owner and destination.
TArmyStack* TArmyMgr::FindStack(int16_t owner, int16_t destination) const {
    for (int32_t i = 1; i <= fStacks.GetCount(); ++i) {
        TArmyStack* stack = fStacks.StackAt(i);
        if (stack->Destination() == destination && stack->Owner() == static_cast<int8_t>(owner)) return stack;
    }
    return nullptr;
}

void TArmyMgr::BuildStacks() {
    for (int16_t p = 0; p < kProvinceCount; ++p) {
        for (TMilitaryUnit* unit = FirstUnitIn(p); unit != nullptr; unit = unit->NextInProvince()) {
            if (unit->Target() == -1) {
                // Only a unit without a destination heals; one that has a target joins a stack
                // instead.
                HealUnit(*unit);
                continue;
            }
            TArmyStack* stack = FindStack(unit->Owner(), unit->Target());
            if (stack == nullptr) {
                stack = new TArmyStack();
                // The origin is the province where the first unit of the stack was found. If units
                // in provinces 3 and 9 share an owner and both head for 12, they form one stack
                // with origin 3.
                stack->Init(unit->Owner(), unit->Target(), p);
                fStacks.AddTail(stack);
            }
            stack->AddUnit(*unit);
        }
    }
    // Waits until all provinces are walked, since a stack can gain units up to the last one.
    for (int32_t i = 1; i <= fStacks.GetCount(); ++i) fStacks.StackAt(i)->ComputeIcon();
    fStacks.Sort();
    for (int16_t p = 0; p < kProvinceCount; ++p) fPhaseOwner[static_cast<std::size_t>(p)] = MapOwner(p);
    // From here PhaseOwner answers from the table just filled instead of from the map, so later
    // stacks see the captures of earlier ones.
    fInPhase = true;
}

void TArmyMgr::ResolveStacks() {
    // Clears away the battle that interrupted the previous run, if there was one.
    FreeTacticalBattle();
    while (fNextStack <= fStacks.GetCount()) {
        TArmyStack& stack = *fStacks.StackAt(fNextStack);
        // Advanced before the stack is resolved. If stack 4 starts a tactical battle and the
        // method returns, the next call begins with stack 5 and does not fight the same battle
        // again.
        ++fNextStack;
        const int16_t destination = stack.Destination();
        const int16_t holder = PhaseOwner(destination);
        // The holder is asked for at the moment the stack is resolved, so a province taken earlier
        // in this phase by the same owner is simply entered.
        if (holder == stack.Owner() || IsEmpireMemberOf(holder, stack.Owner())) {
            stack.MoveAll();
        } else if (ResolveMove(stack, destination) != 0) {
            return;
        }
    }
    // Reached only when the list is used up; the early return for a tactical battle leaves the
    // phase open.
    FinishPhase();
}

int TArmyMgr::ResolveMove(TArmyStack& stack, int16_t province) {
    // Earlier battles of the phase may have sent some of the units elsewhere.
    std::vector<TMilitaryUnit*> movers;
    for (TMilitaryUnit* unit = stack.FirstUnit(); unit != nullptr; unit = stack.NextUnit()) {
        if (unit->Target() == province) movers.push_back(unit);
    }
    if (movers.empty()) return 0;

    std::vector<TMilitaryUnit*> standing;
    // Everything standing in the province defends, including units with a target elsewhere whose
    // stack has not had its turn. The list is taken before any attacker moves in.
    for (TMilitaryUnit* unit = FirstUnitIn(province); unit != nullptr; unit = unit->NextInProvince()) {
        standing.push_back(unit);
    }
    const int16_t owner = movers.front()->Owner();
    // A colony or empire member is defended in the name of its controller, so the battle is
    // between the powers behind the two sides.
    const int16_t holder = Controller(PhaseOwner(province));
    // The stack pushes at the head: adding in reverse keeps the stack's own order.
    auto fill = [](TArmyStack& stack, const std::vector<TMilitaryUnit*>& units) {
        // Movers A, B, C are added as C, B, A and so stand in the stack as A, B, C.
        for (auto it = units.rbegin(); it != units.rend(); ++it) stack.AddUnit(**it);
    };

    if (!standing.empty() && WantsTacticalBattle(owner, holder)) {
        // These two stacks are allocated because the battle goes on after this call returns. The
        // manager keeps them until FreeTacticalBattle.
        auto* attackers = new TArmyStack();
        attackers->Init(owner, province, movers.front()->Location());
        fill(*attackers, movers);
        auto* defenders = new TArmyStack();
        defenders->Init(holder, province, province);
        fill(*defenders, standing);
        StartTacticalBattle(attackers, defenders, province);
        return 1;
    }

    // Local stacks are enough here, as the automatic battle is over before the method returns.
    TArmyStack attacker;
    attacker.Init(owner, province, movers.front()->Location());
    fill(attacker, movers);
    TArmyStack defender;
    defender.Init(holder, province, province);
    fill(defender, standing);

    // An undefended province is taken without a battle and without a report.
    if (defender.Count() == 0) {
        attacker.MoveAll();
        SetProvinceOwner(province, attacker.Owner());
        return 0;
    }
    const bool won = AutoResolveBattle(attacker, defender) != 0;
    // Reported before anyone retreats or advances, while both stacks still stand as the battle
    // left them.
    ReportBattle(attacker, defender, won, province);
    if (won) {
        // The losers leave before the winners enter and before the owner changes. RetreatDefenders
        // gets the manager itself so that it can ask PhaseOwner, which knows of this phase's
        // captures while the map does not.
        RetreatDefenders(defender, province, *this);
        attacker.MoveAll();
        SetProvinceOwner(province, attacker.Owner());
    } else {
        ReturnAttackers(attacker);
    }
    return 0;
}

void TArmyMgr::ReportBattle(TArmyStack& attacker, TArmyStack& defender, bool attackerWon, int16_t province) {
    AddBattleReport(fReports, StackSide(attacker), StackSide(defender), attackerWon, province, fWorld);
}

void TArmyMgr::FinishPhase() {
    FreeTacticalBattle();
    EndPhase();
    // Runs while fInPhase is still set: the table holds the results of the phase until the map has
    // taken them over.
    UpdateProvinceOwners();
    fInPhase = false;
    if (fOwnersChanged) {
        if (IMapDrawing* drawing = Services().mapDrawing) drawing->RebuildCountryRegions();
        // Every country's centre is recomputed on its next use.
        for (int id = 0; id < kCountryCount; ++id) {
            if (TCountry* country = Country(id)) country->SetCenterTile(-1);
        }
    }
    fOwnersChanged = false;
    // Comes last, so the next phase is asked for only once units, owners and regions are settled.
    if (TurnEngine() != nullptr) TurnEngine()->PostNextPhase();
}

void TArmyMgr::EndPhase() {
    // The stacks go first: a stack clears the link of a unit only while it points there.
    fStacks.FreeAll();
    // BuildStacks appends to this list, so it must be empty before the next phase.
    fStacks.RemoveAll();
    fNextStack = 1;
    if (gMapMgr != nullptr) gMapMgr->ClearProvinceMarkers();
    for (int id = 0; id < kCountryCount; ++id) {
        TCountry* country = Country(id);
        if (country == nullptr) continue;
        // The walk holds the following unit, so a unit that is freed leaves the list safely.
        TListIterator it(&country->Army());
        for (TObject* item = it.First(); it.More(); item = it.Next()) {
            auto* unit = dynamic_cast<TMilitaryUnit*>(item);
            if (unit == nullptr) continue;
            // Strength of zero or less counts as destroyed, and a unit off the map is treated
            // alike. Such a unit must leave the map before it is freed; the survivors start their
            // new turn.
            if (unit->Strength() <= 0 || unit->Location() == kOffMap) {
                unit->LeaveMap();
                unit->Free();
            } else {
                unit->BeginTurn();
            }
        }
    }
}

void TArmyMgr::UpdateProvinceOwners() {
    if (gMapMgr == nullptr) return;
    for (int16_t p = 0; p < kProvinceCount; ++p) {
        const int16_t taker = fPhaseOwner[static_cast<std::size_t>(p)];
        const int16_t old = MapOwner(p);
        // A negative entry changes nothing, so this step can hand a province over but cannot leave
        // it without an owner.
        if (taker < 0 || taker == old) continue;
        // Losing the capital makes the country a colony of the taker, whatever other provinces it
        // holds. The test comes before the transfer, while the map still names the old owner.
        if (TCountry* loser = Country(old); loser != nullptr && loser->GetCapitalProvince() == p) {
            loser->ChangeOverlord(taker, kBecomeColony);
        }
        gMapMgr->TransferProvince(p, taker);
        fOwnersChanged = true;
    }
}

// --- orders ------------------------------------------------------------------------------

void TArmyMgr::SelectProvince(int16_t province) {
    fSelectedProvince = province;
    for (TMilitaryUnit* unit = FirstUnitIn(province); unit != nullptr; unit = unit->NextInProvince()) {
        // Units that were put off or held back are offered again when their province is selected;
        // units on hold keep their order.
        if (unit->GetClass() != 0 && (unit->Order() == kUnitLater || unit->Order() == kUnitDone)) {
            unit->SetOrder(kUnitAwaitingOrders, -1);
        }
    }
    MapScreenService().ShowProvinceUnits(province);
}

// Gives the orders without checking distance or cost, which is left to the callers. The marker is
// set only if at least one unit took the order.
bool TArmyMgr::MoveSelectedTo(int16_t province) {
    bool ordered = false;
    for (TMilitaryUnit* unit = FirstUnitIn(fSelectedProvince); unit != nullptr; unit = unit->NextInProvince()) {
        if (IsIdleMovable(*unit)) {
            unit->SetOrder(kUnitMoving, province);
            ordered = true;
        }
    }
    if (ordered) MarkTile(MarkerTile(province), kMarkerArmyMove);
    return ordered;
}

int32_t TArmyMgr::TransportNeed(int16_t province) const {
    int32_t need = 0;
    for (const TMilitaryUnit* unit = FirstUnitIn(province); unit != nullptr; unit = unit->NextInProvince()) {
        // Adds up the arms cost of the idle movable units: two of them costing 1 and 3 need 4.
        if (IsIdleMovable(*unit)) need += UnitTypeArmsCost(unit->Type());
    }
    return need;
}

int TArmyMgr::PayTransportCost(int16_t province) {
    // Must be worked out before MoveSelectedTo, because afterwards the units no longer await
    // orders and the need would come out as 0.
    const int32_t need = TransportNeed(fSelectedProvince);
    if (need == 0) return 0;
    TGreatPower* local = LocalGreatPower(fWorld);
    const int32_t allowance = local != nullptr ? local->MilitaryTransport() : 0;
    // An allowance equal to the need is enough. Without a local great power the refusal shows an
    // allowance of 0.
    if (local == nullptr || allowance < need) {
        ShowArmyMessage(0, allowance, need);
        return 0;
    }
    MoveSelectedTo(province);
    // Charged after the orders are given: an allowance of 10 and a need of 4 leave 6.
    local->SetMilitaryTransport(allowance - need);
    return 1;
}

void TArmyMgr::OrderMove(int16_t province, int16_t code) {
    // These codes do not follow ArmyClickCode: here 1 and 4 move without charge and 7 pays from
    // the transport allowance.
    if (code == 1 || code == 4) {
        MoveSelectedTo(province);
    } else if (code == 7) {
        PayTransportCost(province);
    }
    // Units held back from this move become available for the next one, whatever the code was.
    for (TMilitaryUnit* unit = FirstUnitIn(fSelectedProvince); unit != nullptr; unit = unit->NextInProvince()) {
        if (unit->Order() == kUnitDone) unit->SetOrder(kUnitAwaitingOrders, -1);
    }
}

int TArmyMgr::OrderAttack(int16_t province) {
    const int16_t from = fSelectedProvince;
    const int32_t need = TransportNeed(from);
    if (need == 0) return 0;
    const bool neighbour = AreNeighbours(from, province);
    // A neighbour is attacked over land and skips the port and landing checks below.
    if (!neighbour) {
        IViewMgr* view = Services().viewMgr;
        if (gMapMgr == nullptr || !gMapMgr->ProvinceHasPort(from)) {
            if (view != nullptr) view->ShowNotice(5, GetGameString(kArmyMessageList, 4), GetGameString(kArmyMessageList, 5));
            return 0;
        }
        if (!gMapMgr->ProvinceHasOpenPort(from)) {
            if (view != nullptr) view->ShowNotice(5, GetGameString(kArmyMessageList, 6), GetGameString(kArmyMessageList, 7));
            return 0;
        }
        const int16_t local = fWorld.LocalPower();
        int32_t total = 0;
        if (local >= 0) {
            for (int16_t p = 0; p < kProvinceCount; ++p) {
                for (const TMilitaryUnit* unit = FirstUnitIn(p); unit != nullptr; unit = unit->NextInProvince()) {
                    // Collects the landing capacity already promised: the arms of all the local
                    // power's units moving to this province, wherever they stand.
                    if (unit->Owner() == local && unit->Order() == kUnitMoving && unit->Target() == province) {
                        total += UnitTypeArmsCost(unit->Type());
                    }
                }
            }
        }
        const INavyMgr* navy = Services().navyMgr;
        // With no navy manager or no local power the capacity is 0, so any need is refused.
        const int32_t capacity = navy != nullptr && local >= 0 ? navy->LandingCapacity(local, province) : 0;
        // The new units and those already ordered must fit together. With a capacity of 10 and 6
        // promised, a need of 4 passes and a need of 5 is refused, with the message that also
        // names the 6.
        if (need + total > capacity) {
            if (total == 0) {
                ShowArmyMessage(1, capacity, need);
            } else {
                ShowArmyMessage(2, capacity, total, need);
            }
            return 0;
        }
    }
    // No order is changed until every check has passed, so a refusal leaves all units idle.
    for (TMilitaryUnit* unit = FirstUnitIn(from); unit != nullptr; unit = unit->NextInProvince()) {
        if (IsIdleMovable(*unit)) unit->SetOrder(kUnitMoving, province);
    }
    // An attack over land is marked on the attacker's side of the border, one by sea in the target
    // province's marker tile.
    MarkTile(neighbour ? BorderTile(from, province) : MarkerTile(province), kMarkerArmyAttack);
    return 1;
}

void TArmyMgr::CancelMovesInto(int16_t tile) {
    if (gMapMgr == nullptr) return;
    const TileRec* rec = gMapMgr->GetTile(tile);
    if (rec == nullptr) return;
    const int16_t province = rec->fProvince;
    const int16_t local = fWorld.LocalPower();
    std::vector<TMilitaryUnit*> moving;
    std::array<int16_t, kUnitClassCount> counts{};
    if (const TCountry* power = Country(local); power != nullptr && IsProvince(province)) {
        for (int32_t i = 1; i <= power->Army().GetCount(); ++i) {
            auto* unit = dynamic_cast<TMilitaryUnit*>(power->Army().At(i));
            // Selects by target alone, so moves from every province are gathered, not just those
            // from the selected one.
            if (unit == nullptr || unit->Target() != province) continue;
            moving.push_back(unit);
            const int16_t unitClass = unit->GetClass();
            // The check protects the array; a unit with a class outside it would still be
            // cancelled, only not counted in the report.
            if (unitClass >= 0 && unitClass < kUnitClassCount) ++counts[static_cast<std::size_t>(unitClass)];
        }
    }
    IViewMgr* view = Services().viewMgr;
    const int32_t answer = view != nullptr ? view->ShowArmyReport(counts) : kArmyReportKept;
    if (answer == kArmyReportKept) return;
    // A refund is due only in the player's own province, since OrderAttack takes nothing from the
    // allowance.
    TGreatPower* payer = MapOwner(province) == local ? LocalGreatPower(fWorld) : nullptr;
    for (TMilitaryUnit* unit : moving) {
        unit->SetOrder(kUnitAwaitingOrders, -1);
        // A paid transport move is refunded.
        if (payer != nullptr && !AreNeighbours(unit->Location(), province) && unit->Location() != province) {
            // Moves to a neighbour cost nothing and give nothing back. For a farther one costing
            // 3, an allowance of 4 returns to 7.
            payer->SetMilitaryTransport(payer->MilitaryTransport() + UnitTypeArmsCost(unit->Type()));
        }
    }
    MarkTile(tile, kMarkerNone);
    // Selecting the same province again refreshes the units shown, as some of them may be idle
    // once more.
    if (fSelectedProvince != -1) SelectProvince(fSelectedProvince);
}

void TArmyMgr::SetIdleUnitsOrder(int32_t order) {
    for (TMilitaryUnit* unit = FirstUnitIn(fSelectedProvince); unit != nullptr; unit = unit->NextInProvince()) {
        // Class 0 is not excluded here, unlike in the move orders: such units can be put on hold
        // or finished too.
        if (unit->Order() == kUnitAwaitingOrders) unit->SetOrder(order, -1);
    }
}

// Takes one idle unit of the class out of the coming move and returns how many stay in it. Of
// three idle units one is held and the answer is 2; with none it is 0.
int TArmyMgr::HoldBackUnitOfClass(int16_t unitClass, int16_t province) {
    bool held = false;
    int left = 0;
    for (TMilitaryUnit* unit = FirstUnitIn(province); unit != nullptr; unit = unit->NextInProvince()) {
        if (unit->GetClass() != unitClass || unit->Order() != kUnitAwaitingOrders) continue;
        if (!held) {
            unit->SetOrder(kUnitDone, province);
            held = true;
        } else {
            ++left;
        }
    }
    return left;
}

int TArmyMgr::ReleaseUnitOfClass(int16_t unitClass, int16_t province) {
    bool released = false;
    int idle = 0;
    for (TMilitaryUnit* unit = FirstUnitIn(province); unit != nullptr; unit = unit->NextInProvince()) {
        if (unit->GetClass() != unitClass) continue;
        const int32_t order = unit->Order();
        // One unit is released per call, and units already moving are not touched.
        if (!released && (order == kUnitHold || order == kUnitLater || order == kUnitDone)) {
            unit->SetOrder(kUnitAwaitingOrders, province);
            released = true;
        }
        // The order is read again, so the unit released just above is counted as well.
        if (unit->Order() == kUnitAwaitingOrders) ++idle;
    }
    return idle;
}

void TArmyMgr::WakeLaterUnits(int16_t country) {
    if (const TCountry* c = Country(country)) {
        for (int32_t i = 1; i <= c->Army().GetCount(); ++i) {
            auto* unit = dynamic_cast<TMilitaryUnit*>(c->Army().At(i));
            if (unit != nullptr && unit->Order() == kUnitLater) unit->SetOrder(kUnitAwaitingOrders, -1);
        }
    }
    // The selection is dropped even if the country was not found.
    fSelectedProvince = -1;
    MapScreenService().ShowProvinceUnits(-1);
}

int16_t TArmyMgr::NextProvinceWithIdleUnits(int16_t country) const {
    // Starts at the selected province itself and does not wrap round. With province 40 selected
    // and still holding idle units the answer is 40 again; provinces below it are not looked at.
    for (int16_t p = fSelectedProvince < 0 ? int16_t{0} : fSelectedProvince; p < kProvinceCount; ++p) {
        // A friendly province is the country's own or an empire member's; a colony's units
        // are not the country's to order.
        const int16_t owner = PhaseOwner(p);
        const bool friendly = owner == country || IsEmpireMemberOf(owner, country);
        if (friendly && HasIdleMobileUnit(p)) return p;
    }
    return -1;
}

void TArmyMgr::MarkTile(int16_t tile, TTileMarker marker) {
    // A tile of -1 is ignored, which lets callers pass the results of BorderTile and MarkerTile
    // unchecked.
    if (gMapMgr != nullptr && tile >= 0 && gMapMgr->GetTile(tile) != nullptr) gMapMgr->SetTileMarker(tile, marker);
}

void TArmyMgr::ShowArmyMessage(int16_t entry, int32_t first, int32_t second, int32_t third) const {
    const std::string a = std::to_string(first);
    const std::string b = std::to_string(second);
    const std::string c = std::to_string(third);
    // All three numbers are handed to the template, the third as 0 when the caller gave none.
    ShowMessageText(ExpandTextTemplate(GetGameString(kArmyMessageList, entry), {a, b, c}), 2);
}

// --- clicks ------------------------------------------------------------------------------

bool TArmyMgr::ScreenHasSelection() { return MapScreenService().HasSelection(); }

int16_t TArmyMgr::ClassifyArmyClick(int16_t tile, int16_t mode) const {
    const TileRec* rec = gMapMgr != nullptr ? gMapMgr->GetTile(tile) : nullptr;
    if (rec == nullptr) return kArmyClickNothing;
    const bool city = (rec->fSite & kSiteCityFlag) != 0;
    // Mode 2 skips the city test, so there a city tile yields nothing and only a marker can be
    // hit.
    if (mode != 2) {
        // A selection on the map screen or a civilian on the tile takes precedence over the army.
        if (ScreenHasSelection() || rec->fCivilians != nullptr) return kArmyClickNothing;
        if (city) {
            const int16_t local = fWorld.LocalPower();
            const int16_t owner = rec->fOwner == kOwnerNone ? int16_t{-1} : int16_t{rec->fOwner};
            return local >= 0 && (owner == local || IsEmpireMemberOf(owner, local)) ? kArmyClickOwnCity
                                                                                    : kArmyClickForeignCity;
        }
    }
    // A negative fMarker means no marker. Markers on sea tiles are not answered here.
    if (!city && rec->fTerrain != kTerrainSea && rec->fMarker >= 0) return kArmyClickMarker;
    return kArmyClickNothing;
}

int16_t TArmyMgr::SelectionClickCode(int16_t tile, int16_t mode) const {
    const int16_t from = fSelectedProvince;
    // The mode matters only on this path; with a province selected the whole tile counts alike.
    if (from == -1) return ClassifyArmyClick(tile, mode);
    const TileRec* rec = gMapMgr != nullptr ? gMapMgr->GetTile(tile) : nullptr;
    if (rec == nullptr || rec->fProvince == -1) return kArmyClickNotAllowed;
    // The marker is tested before the city, the reverse of ClassifyArmyClick, so with a selection
    // a marked city tile answers as a marker.
    if (rec->fMarker >= 0) return kArmyClickMarker;
    const int16_t to = rec->fProvince;
    const bool city = (rec->fSite & kSiteCityFlag) != 0;
    // Compared by controller, so provinces under the same master count as friendly to each other.
    const int16_t a = Controller(PhaseOwner(from));
    const int16_t b = Controller(PhaseOwner(to));
    const bool movable = HasIdleMobileUnit(from);
    if (to == from) return city ? kArmyClickSelectedCity : kArmyClickNothing;
    if (a == b || IsEmpireMemberOf(b, a)) {
        // Comes before the test for movable units: another friendly city can be selected even if
        // nothing here can move.
        if (city) return kArmyClickOwnCity;
        if (!movable) return kArmyClickNotAllowed;
        return AreNeighbours(from, to) ? kArmyClickFriendlyNeighbour : kArmyClickFriendlyFar;
    }
    if (city) return kArmyClickForeignCity;
    if (movable && (CountriesAtWar(a, b) || fWorld.DeveloperMode())) {
        const ProvinceRec* target = gMapMgr->GetProvince(to);
        // fMarks holds one bit per power: for a = 3 the mask is 8. The range check comes first
        // because a negative shift is undefined.
        const bool bySea = target != nullptr && a >= 0 && a < 8 && (target->fMarks & (1u << a)) != 0;
        if (AreNeighbours(from, to) || bySea) return kArmyClickEnemyInReach;
    }
    return kArmyClickNotAllowed;
}

int16_t TArmyMgr::ArmyCursor(int16_t tile, int16_t mode) const {
    const bool selected = fSelectedProvince != -1;
    // Uses the same classifiers as the click handlers, so the cursor shows the code a click would
    // act on.
    return ArmyClickCursor(selected ? SelectionClickCode(tile, mode) : ClassifyArmyClick(tile, mode), selected);
}

bool TArmyMgr::HandleClick(int16_t tile, int16_t mode) {
    return ExecuteClick(ClassifyArmyClick(tile, mode), tile, false);
}

bool TArmyMgr::HandleSelectionClick(int16_t tile, int16_t mode) {
    return ExecuteClick(SelectionClickCode(tile, mode), tile, true);
}

bool TArmyMgr::ExecuteClick(int16_t code, int16_t tile, bool selected) {
    const TileRec* rec = gMapMgr != nullptr ? gMapMgr->GetTile(tile) : nullptr;
    const int16_t province = rec != nullptr ? rec->fProvince : int16_t{-1};
    switch (code) {
    case kArmyClickOwnCity:
        // From no selection the map screen turns to its army tool bar first, which then shows
        // the province's units.
        if (!selected) MapScreenService().SetMode(kArmyMapMode);
        SelectProvince(province);
        break;
    case kArmyClickFriendlyNeighbour:
    case kArmyClickFriendlyFar:
        // Tests the neighbourhood again instead of relying on the code, so the charge depends on
        // the map alone.
        if (AreNeighbours(fSelectedProvince, province)) {
            MoveSelectedTo(province);
        } else {
            PayTransportCost(province);
        }
        break;
    // The result is not used: a refused attack has shown its own message and still counts as a
    // handled click.
    case kArmyClickEnemyInReach: OrderAttack(province); break;
    case kArmyClickMarker: CancelMovesInto(tile); break;
    case kArmyClickSelectedCity:
        if (IViewMgr* view = Services().viewMgr) view->ShowGarrison(fSelectedProvince);
        break;
    case kArmyClickForeignCity:
        ShowAttackInfo(province, fWorld);
        break;
    default: return false;
    }
    return true;
}

// --- stream ------------------------------------------------------------------------------

void TArmyMgr::WriteTo(TStream& stream) { fReports.WriteTo(stream); }

// Only the reports are read back. The selection, the stacks and the phase owners are not part of
// the stream.
void TArmyMgr::ReadFrom(TStream& stream) { fReports.ReadFrom(stream); }
