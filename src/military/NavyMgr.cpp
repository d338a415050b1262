/*
 * Keeps one game's ships, admirals and task forces, and swaps the first two between the manager
 * and the globals gShipList and gAdmiralList. The public methods that walk those globals open a
 * TNavyScope first, so they also work for a manager that is not running; the task forces stay in
 * the member list throughout. A roster travels as ships, then admirals, then task forces, and
 * reading builds it aside before the old navy is deleted. In navy mode on the map, a tile's marker
 * is looked at first, and then the order the selected task force could be given there.
 */
#include "military/NavyMgr.h"

#include <utility>
#include <vector>

#include "economy/DiplomacyMgr.h"
#include "economy/Tables.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "military/Admiral.h"
#include "military/Ship.h"
#include "military/TaskForce.h"
#include "services/MapScreen.h"

KV_IMPLEMENT_CLASS(TNavyMgr, TObject)

TNavyMgr* gNavyMgr = nullptr;

// Indexed by action code, so the entries must stay in the order of the codes: code 1 gives 1008,
// codes 2 to 8 share 1010, and code 9 gives 1009.
const std::array<int16_t, 17> kNavalCursorIds = {0,    1008, 1010, 1010, 1010, 1010, 1010, 1010, 1010,
                                                 1009, 1011, 1011, 1014, 1016, 1012, 1013, 1015};

// The range test comes before the cast, because a negative code turned into an unsigned index
// would become a huge one. The table needs an entry for each code below kNavalActionCount.
int16_t NavalActionCursor(int16_t action) {
    return action >= 0 && action < kNavalActionCount ? kNavalCursorIds[static_cast<std::size_t>(action)] : int16_t{0};
}

namespace {

// The lists that were the globals while no navy manager ran.
TShip* gShipsWithoutNavy = nullptr;
TAdmiral* gAdmiralsWithoutNavy = nullptr;

// A negative count must fail here: the reading loops run while n > 0, so they would take it for an
// empty list and read the next section from the wrong place.
int16_t ReadCount(TStream& stream) {
    const int16_t count = stream.ReadShort();
    if (count < 0) KV_STREAM_FAILURE(kStreamParameterError);
    return count;
}

// Country -1 matches every owner, which lets the same roster code serve the whole navy and a
// single country.
bool Owns(int16_t country, int16_t owner) { return country == -1 || owner == country; }

// Walks from the head, since no tail pointer is kept; null when the list is empty.
TShip* LastShip() {
    TShip* last = gShipList;
    while (last != nullptr && last->fNext != nullptr) last = last->fNext;
    return last;
}

// Frees task forces that were read but never joined the game: their ships go loose
// and nothing of the map or the ocean is touched.
void DiscardTaskForces(std::vector<TTaskForce*>& forces) {
    for (TTaskForce* force : forces) {
        for (const ShipListNode& node : force->fShips) {
            // The back pointer is cleared only if it still names this force, so a ship that has
            // since been assigned to another one keeps that link.
            if (node.ship->fTaskForce == force) node.ship->fTaskForce = nullptr;
        }
        delete force;
    }
    // The pointers are dangling by now, so the caller's vector is emptied along with them.
    forces.clear();
}

void FreeAdmiralList() {
    while (gAdmiralList != nullptr) gAdmiralList->Free();
}

void FreeShipList() {
    while (gShipList != nullptr) gShipList->Free();
}

// A non-null answer also proves that gOcean exists; HandleSelectionClick relies on this.
TTaskForce* SelectedTaskForce() { return gOcean != nullptr ? gOcean->fSelectedTaskForce : nullptr; }

} // namespace

// ---- the running navy ----------------------------------------------------------------------

TNavyScope::TNavyScope(TNavyMgr& navy) : fNavy(navy), fPrevious(gNavyMgr) {
    // Scopes can nest: when the navy is already running, neither the constructor nor the
    // destructor switches anything, so an inner scope does not end the outer one's hold.
    if (fPrevious != &fNavy) fNavy.Activate();
}

TNavyScope::~TNavyScope() {
    if (fPrevious == &fNavy) return;
    // This also runs while an exception unwinds, so a failed ReadRoster still hands the globals
    // back. With no previous manager, they return to the lists that were there before.
    fNavy.Deactivate();
    if (fPrevious != nullptr) fPrevious->Activate();
}

void TNavyMgr::Activate() {
    if (gNavyMgr == this) return;
    if (gNavyMgr != nullptr) {
        // The running manager must take its lists back first. Otherwise the exchange below would
        // file its ships as the ones that belong to no navy, and it would lose them.
        gNavyMgr->Deactivate();
    }
    gShipsWithoutNavy = std::exchange(gShipList, fShips);
    gAdmiralsWithoutNavy = std::exchange(gAdmiralList, fAdmirals);
    // The globals hold the lists from here on; clearing the members leaves one owner for each
    // list.
    fShips = nullptr;
    fAdmirals = nullptr;
    gNavyMgr = this;
}

void TNavyMgr::Deactivate() {
    if (gNavyMgr != this) return;
    // The inner exchange takes the set-aside list and clears its holder; the outer one installs
    // that list in the global and gives the manager its own ships back, with whatever was added or
    // freed while it ran.
    fShips = std::exchange(gShipList, std::exchange(gShipsWithoutNavy, nullptr));
    fAdmirals = std::exchange(gAdmiralList, std::exchange(gAdmiralsWithoutNavy, nullptr));
    gNavyMgr = nullptr;
}

bool TNavyMgr::IsRunning() const { return gNavyMgr == this; }

TNavyMgr::~TNavyMgr() {
    FreeTacticalBattle();
    {
        // The ships and admirals must be in the globals while they are freed, since FreeEverything
        // works on gShipList and gAdmiralList. The block ends the scope before the final
        // Deactivate.
        TNavyScope scope(*this);
        FreeEverything();
    }
    // Needed when this navy was the running one: the scope above then changed nothing on leaving,
    // and gNavyMgr would still point at the destroyed object. Otherwise it does nothing.
    Deactivate();
}

// The caller must have made this manager the running one. Each loop reads the head again after
// every Free, so it ends only because a freed object leaves its list.
void TNavyMgr::FreeEverything() {
    while (fTaskForces != nullptr) fTaskForces->Free();
    // The ocean's selected force need not be on the list, so the loop above can miss it; it is
    // reset before its ships are freed.
    if (gOcean != nullptr && gOcean->fSelectedTaskForce != nullptr) gOcean->fSelectedTaskForce->Reset(-1, nullptr);
    FreeAdmiralList();
    FreeShipList();
}

// ---- the task-force list -------------------------------------------------------------------

int TNavyMgr::AddTaskForce(TTaskForce* force) {
    // The outcomes are: null answers 0, an empty force is freed and answers 0, a listed one
    // answers 1 without being linked twice, and a new one goes to the head. After a 0 the caller
    // must not use the pointer again.
    if (force == nullptr) return 0;
    if (force->fShips.empty()) {
        if (force->fListed) UnlinkTaskForce(*force);
        force->Free();
        return 0;
    }
    if (force->fListed) return 1;
    // A force that joins the list stops being the ocean's selection.
    if (gOcean != nullptr && gOcean->fSelectedTaskForce == force) gOcean->fSelectedTaskForce = nullptr;
    force->fPrev = nullptr;
    force->fNext = fTaskForces;
    if (fTaskForces != nullptr) fTaskForces->fPrev = force;
    fTaskForces = force;
    force->fListed = true;
    return 1;
}

void TNavyMgr::UnlinkTaskForce(TTaskForce& force) {
    if (!force.fListed) return;
    // A force without a predecessor is the head, so fTaskForces moves on to the next one. With A,
    // B, C, unlinking A makes B the head, while unlinking B joins A to C.
    if (force.fPrev != nullptr) force.fPrev->fNext = force.fNext;
    else if (fTaskForces == &force) fTaskForces = force.fNext;
    if (force.fNext != nullptr) force.fNext->fPrev = force.fPrev;
    // Cleared links and flag let AddTaskForce list the force again later, and make a second unlink
    // harmless.
    force.fPrev = force.fNext = nullptr;
    force.fListed = false;
}

int32_t TNavyMgr::TaskForceCount() const {
    int32_t count = 0;
    for (const TTaskForce* f = fTaskForces; f != nullptr; f = f->fNext) ++count;
    return count;
}

// Counts from the head, so a force added later shifts the others up by one. A null argument
// matches nothing and gives -1.
int32_t TNavyMgr::TaskForceIndex(const TTaskForce* force) const {
    int32_t index = 0;
    for (const TTaskForce* f = fTaskForces; f != nullptr; f = f->fNext, ++index) {
        if (f == force) return index;
    }
    return -1;
}

TTaskForce* TNavyMgr::TaskForceAt(int32_t index) const {
    TTaskForce* f = fTaskForces;
    for (int32_t i = 0; f != nullptr && i < index; ++i) f = f->fNext;
    // A negative index skips the loop and leaves f at the head, so it has to be turned into null
    // here. An index past the end has already run f to null.
    return index >= 0 ? f : nullptr;
}

void TNavyMgr::DeleteAllTaskForces() {
    TNavyScope scope(*this);
    // Each listed force lets its own ships go as it is freed. A ship of a force kept off the
    // list (one a computer's mission forms) stays in that force, which its owner frees
    // later: the ship must still leave it if it is freed first.
    while (fTaskForces != nullptr) fTaskForces->Free();
    if (gOcean != nullptr) gOcean->SelectZoneFleet(nullptr);
}

void TNavyMgr::DeleteNavyOf(int16_t country) {
    TNavyScope scope(*this);
    for (TTaskForce* f = fTaskForces; f != nullptr;) {
        // The successor is read before Free, because the node cannot be used afterwards; the
        // admiral and ship loops do the same.
        TTaskForce* next = f->fNext;
        if (f->fOwner == country) f->Free();
        f = next;
    }
    for (TAdmiral* a = gAdmiralList; a != nullptr;) {
        TAdmiral* next = a->fNext;
        if (a->fCountry == country) a->Free();
        a = next;
    }
    for (TShip* s = gShipList; s != nullptr;) {
        TShip* next = s->fNext;
        if (s->fOwner == country) s->Free();
        s = next;
    }
}

// Adds ShipClassArms for each ship, so two ships whose classes carry 2 and 3 arms count 5. A null
// zone counts matching forces wherever they lie, which is how LandingCapacity calls it.
int32_t TNavyMgr::InvasionStrength(int16_t country, int16_t province, const TZone* zone) const {
    int32_t arms = 0;
    for (const TTaskForce* f = fTaskForces; f != nullptr; f = f->fNext) {
        if (f->fOwner != country || f->fOrder != kOrderInvade || f->fTargetProvince != province) continue;
        if (zone != nullptr && f->fZone != zone) continue;
        for (const ShipListNode& node : f->fShips) arms += ShipClassArms(node.ship->fClass);
    }
    return arms;
}

// ---- rosters -------------------------------------------------------------------------------

void TNavyMgr::WriteRoster(TStream& stream, int16_t country) {
    TNavyScope scope(*this);
    // The roster's ships, oldest first, and each one's place among them.
    std::vector<TShip*> ships;
    // Reading puts each ship at the head, so writing from the tail keeps the order: a list C, B, A
    // is written A, B, C and reads back as C, B, A.
    for (TShip* s = LastShip(); s != nullptr; s = s->fPrev) {
        if (Owns(country, s->fOwner)) ships.push_back(s);
    }
    // Gives the place a ship will have once the roster is read, which is how admiral and task
    // force records refer to ships. With A, B, C written, C gets 2 - 2 = 0 and A gets 2 - 0 = 2.
    auto position = [&ships, country](const TShip* ship) -> int32_t {
        if (country == -1) return ShipIndex(ship);
        // Reading pushes each ship at the head, so the newest written is position 0.
        for (std::size_t i = 0; i < ships.size(); ++i) {
            if (ships[i] == ship) return static_cast<int32_t>(ships.size() - 1 - i);
        }
        // A ship outside the roster gets the number of ships, one past the last valid position: 3
        // for a roster of three.
        return static_cast<int32_t>(ships.size());
    };
    stream.WriteShort(static_cast<int16_t>(ships.size()));
    for (TShip* s : ships) s->WriteTo(stream);

    std::vector<TAdmiral*> admirals;
    for (TAdmiral* a = gAdmiralList; a != nullptr; a = a->fNext) {
        if (Owns(country, a->fCountry)) admirals.push_back(a);
    }
    stream.WriteShort(static_cast<int16_t>(admirals.size()));
    for (TAdmiral* a : admirals) a->WriteRecord(stream, position);

    std::vector<TTaskForce*> forces;
    for (TTaskForce* f = fTaskForces; f != nullptr; f = f->fNext) {
        if (Owns(country, f->fOwner)) forces.push_back(f);
    }
    stream.WriteShort(static_cast<int16_t>(forces.size()));
    for (TTaskForce* f : forces) f->WriteRecord(stream, position);
}

void TNavyMgr::ReadRoster(TStream& stream, int16_t country) {
    TNavyScope scope(*this);
    // Everything is read into lists of its own; the running navy is not touched until
    // the whole roster is good.
    TShip* runningShips = std::exchange(gShipList, nullptr);
    TAdmiral* runningAdmirals = std::exchange(gAdmiralList, nullptr);
    std::vector<TTaskForce*> forces;
    try {
        // The ships come first because the records after them refer to ships by position.
        for (int16_t n = ReadCount(stream); n > 0; --n) (new TShip())->ReadFrom(stream);
        for (int16_t n = ReadCount(stream); n > 0; --n) (new TAdmiral())->ReadFrom(stream);
        // Admirals are written head first and each one read goes to the head: turned
        // round, the list keeps its order from save to save.
        TAdmiral* reversed = nullptr;
        while (gAdmiralList != nullptr) {
            TAdmiral* admiral = gAdmiralList;
            gAdmiralList = admiral->fNext;
            admiral->fNext = reversed;
            reversed = admiral;
        }
        gAdmiralList = reversed;
        for (int16_t n = ReadCount(stream); n > 0; --n) {
            // The force goes into the vector before it is read, so that the catch block can free
            // it if its own record fails.
            forces.push_back(new TTaskForce());
            forces.back()->ReadFrom(stream);
        }
    } catch (...) {
        // The forces go first, while their ships still exist, because DiscardTaskForces writes to
        // those ships.
        DiscardTaskForces(forces);
        FreeAdmiralList();
        FreeShipList();
        // The running lists must be back before the exception leaves, since the scope's destructor
        // may then store the globals in the manager.
        gShipList = runningShips;
        gAdmiralList = runningAdmirals;
        throw;
    }
    // The lists that were read are detached and the old ones put back, so the deletion below
    // reaches only the old navy.
    TShip* readShips = std::exchange(gShipList, runningShips);
    TAdmiral* readAdmirals = std::exchange(gAdmiralList, runningAdmirals);
    // The vectors remember which ships and admirals came from the roster; once the lists are
    // joined, nothing else tells them from the others.
    std::vector<TShip*> shipsRead;
    for (TShip* s = readShips; s != nullptr; s = s->fNext) shipsRead.push_back(s);
    std::vector<TAdmiral*> admiralsRead;
    for (TAdmiral* a = readAdmirals; a != nullptr; a = a->fNext) admiralsRead.push_back(a);

    if (country == -1) FreeEverything();
    else DeleteNavyOf(country);

    // The roster's ships and admirals go to the head of the lists, in their order.
    if (!shipsRead.empty()) {
        TShip* last = shipsRead.back();
        last->fNext = gShipList;
        // Ships are linked both ways, so the old head must point back to the roster's last ship.
        // For admirals only fNext is joined.
        if (gShipList != nullptr) gShipList->fPrev = last;
        gShipList = readShips;
    }
    if (!admiralsRead.empty()) {
        admiralsRead.back()->fNext = gAdmiralList;
        gAdmiralList = readAdmirals;
    }
    // Another country's records have no place in one country's roster.
    if (country != -1) {
        std::vector<TTaskForce*> foreign;
        std::erase_if(forces, [&](TTaskForce* f) {
            if (f->fOwner == country) return false;
            foreign.push_back(f);
            return true;
        });
        // Foreign forces are discarded before the foreign ships are freed, while the ships they
        // name are still alive. A ship of this country found in such a force becomes loose.
        DiscardTaskForces(foreign);
        for (TAdmiral* a : admiralsRead) {
            if (a->fCountry != country) a->Free();
        }
        for (TShip* s : shipsRead) {
            if (s->fOwner != country) s->Free();
        }
    }
    // The task forces join the list at its head in the roster's order; empty ones go.
    for (auto f = forces.rbegin(); f != forces.rend(); ++f) {
        // On 0 the force has already been freed, so its marker must not be touched.
        if (!AddTaskForce(*f)) continue;
        (*f)->RestoreOrderMarker();
    }
    if (gOcean != nullptr) gOcean->UpdateSeaZoneVisibility();
}

// ---- the naval phase and the army's questions ------------------------------------------------

int32_t TNavyMgr::ShipCount() const {
    // The const_cast is there because the scope may move the lists out of the members and back;
    // afterwards the manager holds the same lists as before.
    TNavyScope scope(const_cast<TNavyMgr&>(*this));
    return ShipListLength();
}

ShipFacts TNavyMgr::ShipAt(int32_t index) const {
    TNavyScope scope(const_cast<TNavyMgr&>(*this));
    const TShip* ship = ShipAtIndex(index);
    // An index outside the list gives a default ShipFacts.
    if (ship == nullptr) return {};
    return ShipFacts{ship->fOwner, ship->fClass, ship->fExperience, static_cast<int16_t>(GetZoneId(ship->fZone)),
                     ship->FightingValue()};
}

OffshoreFlagship TNavyMgr::FlagshipNear(int16_t power, int16_t province) const {
    TNavyScope scope(const_cast<TNavyMgr&>(*this));
    TShip* best = nullptr;
    for (TShip* s = gShipList; s != nullptr; s = s->fNext) {
        if (s->fOwner == power && s->fZone != nullptr && s->fZone->TouchesProvince(province)) {
            // Keeps the better of the ship and the best so far; best is null for the first match.
            // Ships without a zone were filtered out before this call.
            best = BetterFlagship(s, best, false);
        }
    }
    OffshoreFlagship answer;
    if (best == nullptr) return answer;
    answer.found = true;
    answer.shipName = best->fName;
    if (best->fAdmiral != nullptr) {
        answer.hasAdmiral = true;
        answer.admiralName = best->fAdmiral->fName;
        answer.admiralValue = best->fAdmiral->fValue;
    }
    return answer;
}

int32_t TNavyMgr::LandingCapacity(int16_t power, int16_t province) const {
    return InvasionStrength(power, province, nullptr);
}

// ---- navy mode on the map ----------------------------------------------------------------

int16_t TNavyMgr::SeaOverlayAction(int tile) {
    const TileRec* rec = gMapMgr != nullptr ? gMapMgr->GetTile(tile) : nullptr;
    if (rec == nullptr) return kNavalNothing;
    const int marker = rec->fMarker;
    switch (marker) {
    case kMarkerBlockade:
    case kMarkerSail:
    case kMarkerPatrol:
    case kMarkerInvade: return kNavalOrderMarker;
    default: break;
    }
    // Fleet flag markers and fleet action codes run in parallel, five apart; HandleClick later
    // subtracts kNavalFleetIcon to tell the report which fleet was meant.
    if (marker >= kMarkerFirstFleetFlag && marker <= kMarkerLastFleetFlag) return static_cast<int16_t>(marker - 5);
    if (marker >= kMarkerPortZoneLabel && marker <= 21) {
        const TTaskForce* selected = SelectedTaskForce();
        const TZone* zone = gOcean != nullptr ? gOcean->TileToSeaZone(tile) : nullptr;
        // A label counts as the selected one only when both the zone and a selected force exist,
        // so two nulls never match.
        return selected != nullptr && zone != nullptr && zone == selected->fZone ? kNavalSelectedZoneLabel
                                                                                 : kNavalOtherZoneLabel;
    }
    return kNavalNothing;
}

int16_t TNavyMgr::NavyTileAction(int tile) {
    const TTaskForce* force = SelectedTaskForce();
    const TileRec* rec = gMapMgr != nullptr ? gMapMgr->GetTile(tile) : nullptr;
    // Without a selected force or a valid tile there is nothing to order; kNavalNotAllowed is kept
    // for a real tile that the force cannot be sent to.
    if (force == nullptr || rec == nullptr) return kNavalNothing;
    // A negative province means the tile is treated as sea: its zone must have a positive reach,
    // and the force then picks the order. On land, only an invasion is possible.
    if (rec->fProvince < 0) {
        const TZone* zone = gOcean != nullptr ? gOcean->TileToSeaZone(tile) : nullptr;
        if (zone == nullptr || zone->fReach <= 0) return kNavalNotAllowed;
        return force->ZoneOrderAction(zone);
    }
    const ProvinceRec* province = gMapMgr->GetProvince(rec->fProvince);
    if (province != nullptr && province->fReachMark > 0 &&
        CountriesAtWar(static_cast<int16_t>(province->fOwner), force->fOwner)) {
        return kNavalInvade;
    }
    return kNavalNotAllowed;
}

int16_t TNavyMgr::NavyCursorForTile(int tile) {
    const int16_t overlay = SeaOverlayAction(tile);
    // What the marker shows wins over an order, matching HandleSelectionClick, which tries
    // HandleClick first.
    return NavalActionCursor(overlay != kNavalNothing ? overlay : NavyTileAction(tile));
}

int TNavyMgr::HandleClick(int tile) {
    const int16_t code = SeaOverlayAction(tile);
    TZone* zone = gOcean != nullptr ? gOcean->TileToSeaZone(tile) : nullptr;
    IViewMgr* view = Services().viewMgr;
    // The half-open range relies on the fleet icon codes lying directly below
    // kNavalOtherZoneLabel.
    if (code >= kNavalFleetIcon && code < kNavalOtherZoneLabel) {
        if (view != nullptr) view->ShowForeignFleetReport(static_cast<int16_t>(GetZoneId(zone)), code - kNavalFleetIcon);
        return 1;
    }
    switch (code) {
    case kNavalOtherZoneLabel:
        // The map screen selects the fleet and shows it on its navy tool bar.
        if (MapScreenService().IsOpen()) {
            MapScreenService().SelectFleet(zone);
        } else if (gOcean != nullptr) {
            gOcean->SelectZoneFleet(zone);
        }
        return 1;
    case kNavalSelectedZoneLabel:
        // The click counts as handled even when there is no view to show the roster.
        if (view != nullptr) view->ShowNavyRoster();
        return 1;
    case kNavalOrderMarker:
        for (TTaskForce* f = fTaskForces; f != nullptr; f = f->fNext) {
            if (f->fMarkerTile != tile) continue;
            if (view != nullptr) view->ShowTaskForceReport(f);
            return 1;
        }
        // No listed force has its marker on this tile, so the click is left unhandled and
        // HandleSelectionClick goes on to look for an order.
        return 0;
    default: return 0;
    }
}

int TNavyMgr::HandleSelectionClick(int tile) {
    // A click that HandleClick took answers 0 here, so that it is not also read as an order.
    if (HandleClick(tile) != 0) return 0;
    TTaskForce* force = SelectedTaskForce();
    if (force == nullptr) return 0;
    TZone* zone = gOcean->TileToSeaZone(tile);
    switch (NavyTileAction(tile)) {
    case kNavalPatrolHere: force->OrderPatrol(false); return 1;
    case kNavalSailIntoPort:
    case kNavalSailToSea: force->OrderSail(zone); return 1;
    case kNavalBlockadePort: force->OrderBlockade(zone); return 1;
    case kNavalInvade: {
        // Neither gMapMgr nor rec needs a test: NavyTileAction answers kNavalInvade only after
        // finding both.
        const TileRec* rec = gMapMgr->GetTile(tile);
        force->OrderInvade(rec->fProvince);
        return 1;
    }
    default: return 0;
    }
}
