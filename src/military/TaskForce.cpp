/*
 * Groups ships into task forces, gives them orders, settles whether two forces meet and fight, and
 * saves and loads them. AddShip and RemoveShip keep the ship list's line order, line counts and
 * flagship in step. An order stores its target, drops the unselected ships and then registers the
 * force with the navy manager; an empty force is freed there, so a caller must look at the
 * returned bool before touching the force again. Encounters are split into three static steps:
 * whether the forces meet, whether they engage, and the battle.
 */
#include "military/TaskForce.h"

#include <algorithm>
#include <map>

#include "economy/Country.h"
#include "economy/Tables.h"
#include "services/Preferences.h"
#include "services/TurnEngine.h"
#include "framework/Failure.h"
#include "framework/Random.h"
#include "framework/Stream.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "map/WorldHooks.h"
#include "military/Admiral.h"
#include "military/NavyMgr.h"
#include "military/Ship.h"

KV_IMPLEMENT_CLASS(TTaskForce, TObject)

namespace {

struct OrderWords {
    const char* verb;
    const char* phrase;
};

// By order 0..9 (2 is no order).
constexpr std::array<OrderWords, kTaskForceOrderSlots> kOrderWords = {{
    {"swab the decks", "swabbing the decks"},
    {"sail", "sailing to "},
    {"", ""},
    {"patrol", "patrolling"},
    {"swab the decks", "swabbing the decks"},
    {"invade", "invading "},
    {"blockade", "blockading"},
    {"escort", "escorting"},
    {"swab the decks", "swabbing the decks"},
    {"swab the decks", "swabbing the decks"},
}};

int32_t LineOf(const TShip& ship) { return ship.GetLine(); }

// fLineCounts has four slots. A ship whose line falls outside them still joins the list but is not
// counted, and AddShip and RemoveShip both test this so the counts stay balanced.
bool IsLineIndex(int32_t line) { return line >= 0 && line < 4; }

std::string ZoneName(const TZone* zone) {
    std::string name;
    if (zone != nullptr) zone->GetName(name);
    return name;
}

std::string ProvinceName(int16_t province) {
    std::string name;
    if (gMapMgr != nullptr && province >= 0 && province < kProvinceCount) gMapMgr->GetProvinceName(province, name);
    return name;
}

// Tiles off the map are passed over, so callers can hand in the -1 that stands for no marker.
void SetMarker(int tile, int marker) {
    if (gMapMgr != nullptr && tile >= 0 && tile < HexGrid::kTiles) gMapMgr->SetTileMarker(tile, marker);
}

} // namespace

// Also guards the index into kOrderWords: order 2 and numbers outside the table give empty words
// instead of a read past its end.
bool IsTaskForceOrder(int32_t order) { return order >= 0 && order < kTaskForceOrderSlots && order != 2; }

const char* TaskForceOrderVerb(int32_t order) {
    return IsTaskForceOrder(order) ? kOrderWords[static_cast<std::size_t>(order)].verb : "";
}

const char* TaskForceOrderPhrase(int32_t order) {
    return IsTaskForceOrder(order) ? kOrderWords[static_cast<std::size_t>(order)].phrase : "";
}

// ---- construction and removal --------------------------------------------------------------

void TTaskForce::Free() {
    // The ships outlive the force, so their links to it are cut first. A ship that already points
    // to another force keeps that link.
    for (ShipListNode& node : fShips) {
        if (node.ship != nullptr && node.ship->fTaskForce == this) node.ship->fTaskForce = nullptr;
    }
    fShips.clear();
    fFlagship = nullptr;
    // The manager, the ocean and the mission hooks each get this object while it still exists; the
    // delete has to stay last, and the force must have been made with new.
    if (gNavyMgr != nullptr) gNavyMgr->UnlinkTaskForce(*this);
    if (gOcean != nullptr) gOcean->TaskForceRemoved(this);
    NavyMissionHooks().ForgetTaskForce(fOwner, *this);
    delete this;
}

void TTaskForce::Disband() {
    // Free deletes this object, so the zone is copied out beforehand and no member is read
    // afterwards.
    TZone* zone = fZone;
    Free();
    if (gOcean != nullptr && zone != nullptr) gOcean->SelectZoneFleet(zone);
}

void TTaskForce::Reset(int16_t country, TZone* zone) {
    while (!fShips.empty()) {
        // The pointer is taken before RemoveShip erases its node. Each pass shortens the list by
        // one, which ends the loop, and removing the last ship leaves the flagship null.
        TShip* ship = fShips.back().ship;
        RemoveShip(*ship);
        ship->fTaskForce = nullptr;
    }
    fOwner = country;
    fZone = zone;
}

// ---- membership ----------------------------------------------------------------------------

bool TTaskForce::HasShip(const TShip& ship) const {
    return std::any_of(fShips.begin(), fShips.end(), [&](const ShipListNode& n) { return n.ship == &ship; });
}

// Moves the ship here from any other force it is in; a ship already in the list is left as it is,
// with its selected flag unchanged. The ship leaves the old force's list before AttachTaskForce is
// called for the new one, so it is not listed in both.
void TTaskForce::AddShip(TShip& ship) {
    if (HasShip(ship)) return;
    if (ship.fTaskForce != nullptr && ship.fTaskForce != this) ship.fTaskForce->RemoveShip(ship);
    const int32_t line = LineOf(ship);
    auto at = std::find_if(fShips.begin(), fShips.end(), [&](const ShipListNode& n) { return LineOf(*n.ship) >= line; });
    fShips.insert(at, ShipListNode{&ship, 1});
    fFlagship = BetterFlagship(&ship, fFlagship, false);
    if (IsLineIndex(line)) ++fLineCounts[static_cast<std::size_t>(line)];
    ship.AttachTaskForce(this);
}

// A ship that is not in the list changes nothing, so the line count cannot be lowered twice. The
// flagship is chosen again just when the ship leaving held that place.
void TTaskForce::RemoveShip(TShip& ship) {
    auto at = std::find_if(fShips.begin(), fShips.end(), [&](const ShipListNode& n) { return n.ship == &ship; });
    if (at == fShips.end()) return;
    fShips.erase(at);
    const int32_t line = LineOf(ship);
    if (IsLineIndex(line)) --fLineCounts[static_cast<std::size_t>(line)];
    if (fFlagship == &ship) RecomputeFlagship();
}

void TTaskForce::DropUnselected() {
    // RemoveShip erases from fShips, which would upset a loop running over it, so the ships to
    // drop are collected first and removed in a second pass.
    std::vector<TShip*> dropped;
    for (const ShipListNode& node : fShips) {
        if (node.selected == 0) dropped.push_back(node.ship);
    }
    for (TShip* ship : dropped) {
        RemoveShip(*ship);
        ship->fTaskForce = nullptr;
    }
    RecomputeFlagship();
}

void TTaskForce::RecomputeFlagship() {
    fFlagship = nullptr;
    for (const ShipListNode& node : fShips) fFlagship = BetterFlagship(node.ship, fFlagship, false);
}

int TTaskForce::RemoveSunkShips() {
    // Sunk ships are collected before any is freed, since freeing them while walking fShips could
    // change the list under the loop. The flagship choice and the empty test below count on freed
    // ships having left the list.
    std::vector<TShip*> sunk;
    for (const ShipListNode& node : fShips) {
        if (node.ship->fHull <= 0) sunk.push_back(node.ship);
    }
    for (TShip* ship : sunk) ship->Free();
    RecomputeFlagship();
    if (!fShips.empty()) return 0;
    fHandled = 1;
    return 1;
}

// Takes in the loose ships of the same owner in the same zone, then sets the selected flag of the
// whole list anew, so earlier choices are lost. Without selectAll, a ship is selected when its
// mark is kShipFree.
void TTaskForce::GatherShips(bool selectAll) {
    for (TShip* s = gShipList; s != nullptr; s = s->fNext) {
        if (s->fTaskForce == nullptr && s->fOwner == fOwner && s->fZone == fZone) AddShip(*s);
    }
    for (ShipListNode& node : fShips) node.selected = (selectAll || node.ship->fMark == kShipFree) ? 1 : 0;
}

void TTaskForce::MarkSelectedShips(bool done) {
    for (const ShipListNode& node : fShips) {
        if (node.selected != 0) node.ship->fMark = done ? kShipDone : kShipDefending;
    }
    // Sets the selection again from the marks, so ships still marked kShipFree become the selected
    // ones, and loose ships in the zone join as well.
    GatherShips(false);
}

void TTaskForce::SetShipSelected(const TShip& ship, bool selected) {
    for (ShipListNode& node : fShips) {
        if (node.ship == &ship) node.selected = selected ? 1 : 0;
    }
}

// Null means that no ship of the line was left to change. The node lies inside fShips, so the
// pointer holds just until a ship is added or removed.
ShipListNode* TTaskForce::SelectOneOfLine(int32_t line, bool selected) {
    for (ShipListNode& node : fShips) {
        if (LineOf(*node.ship) == line && (node.selected != 0) != selected) {
            node.selected = selected ? 1 : 0;
            return &node;
        }
    }
    return nullptr;
}

int32_t TTaskForce::CountSelectedOfLine(int32_t line) const {
    return static_cast<int32_t>(std::count_if(fShips.begin(), fShips.end(), [&](const ShipListNode& n) {
        return n.selected != 0 && LineOf(*n.ship) == line;
    }));
}

int32_t TTaskForce::SlowestSelectedSpeed() const {
    int32_t slowest = 0;
    // Tells the first selected ship from the later ones; starting from 0 without it would make the
    // minimum 0. With no ship selected the answer stays 0.
    bool any = false;
    for (const ShipListNode& node : fShips) {
        if (node.selected == 0) continue;
        const int32_t speed = node.ship->GetSpeed();
        slowest = any ? std::min(slowest, speed) : speed;
        any = true;
    }
    return slowest;
}

// The answer is in tenths, cut down to a whole number: speeds 4 and 5 give 10 * 9 / 2 = 45.
// SlowestSelectedSpeed is in whole units, so the two can't be compared directly.
int32_t TTaskForce::AverageSelectedSpeed() const {
    int32_t sum = 0;
    int32_t count = 0;
    for (const ShipListNode& node : fShips) {
        if (node.selected == 0) continue;
        sum += node.ship->GetSpeed();
        ++count;
    }
    return count > 0 ? 10 * sum / count : 0;
}

int32_t TTaskForce::TotalFightingValue() const {
    int32_t total = 0;
    for (const ShipListNode& node : fShips) total += node.ship->FightingValue();
    return total;
}

void TTaskForce::AverageAggression() {
    if (fShips.empty()) {
        fAggression = 0;
        return;
    }
    int32_t sum = 0;
    for (const ShipListNode& node : fShips) sum += node.ship->fAggression;
    const auto count = static_cast<int32_t>(fShips.size());
    // Adding half the count rounds to the nearest whole number, halves upward: aggressions 1 and 2
    // give (3 + 1) / 2 = 2.
    fAggression = (sum + count / 2) / count;
}

// ---- orders --------------------------------------------------------------------------------

bool TTaskForce::ApplyOrder(int32_t order, TZone* zone, int16_t province) {
    fOrder = order;
    fTargetZone = zone;
    fTargetProvince = province;
    DropUnselected();
    if (gNavyMgr == nullptr) return true;
    if (!gNavyMgr->AddTaskForce(this)) return false; // it had no ship left and is gone
    if (gOcean != nullptr) gOcean->TaskForceOrdered(this);
    return true;
}

bool TTaskForce::SetOrder(int32_t order, TZone* zone, int16_t province) {
    // Orders 0 and 4 have no case here and end in the assertion with the force unchanged.
    switch (order) {
    case kOrderSail:
    case kOrderPatrol:
    case kOrderInvade:
    case kOrderBlockade:
    case kOrderEscort:
    case kOrderRepair:
    case kOrderSwabDecks: return ApplyOrder(order, zone, province);
    default: KV_FAIL_ASSERTION(); return true;
    }
}

bool TTaskForce::OrderPatrol(bool oneTurn) {
    // The one-turn patrol goes straight to ApplyOrder because SetOrder does not accept it.
    return oneTurn ? ApplyOrder(kOrderPatrolThisTurn, nullptr, -1) : SetOrder(kOrderPatrol, nullptr, -1);
}

// Follows falling fReach values from the present zone, one zone for each point of the slowest
// selected speed. With speed 3 and a goal five zones off, the order names the zone two short of
// it; with the goal two zones off, no neighbour is nearer after the second step and the loop stops
// there. Without a goal or a present zone no step is taken, and the order names the present zone.
bool TTaskForce::SailToward(TZone* goal) {
    TZone* target = fZone;
    if (goal != nullptr && fZone != nullptr) {
        // Must run before the loop, which compares the fReach values as distances to this goal.
        goal->SpreadDistance(-1);
        const int32_t steps = SlowestSelectedSpeed();
        for (int32_t i = 0; i < steps; ++i) {
            TZone* nearer = nullptr;
            for (TZone* next : target->fNeighbourZones) {
                if (next->fReach < target->fReach) {
                    nearer = next;
                    break;
                }
            }
            if (nearer == nullptr) break;
            target = nearer;
        }
    }
    return ApplyOrder(kOrderSail, target, -1);
}

// Ports are judged from the local player's side, not by fOwner. The player's own port is tested
// before a hostile one, and any other port is refused.
int16_t TTaskForce::ZoneOrderAction(const TZone* zone) const {
    if (zone == nullptr || zone == fZone) {
        return fZone != nullptr && fZone->IsPortZone() ? kNavalNotAllowed : kNavalPatrolHere;
    }
    if (zone->IsPortZone()) {
        const int local = WorldHooks().LocalPlayer();
        if (zone->IsPortOwnedBy(local)) return kNavalSailIntoPort;
        if (zone->IsPortHostileTo(local)) {
            // A hostile port can be blockaded just from the zone listed first among its
            // neighbours; a force anywhere else gets kNavalNotAllowed.
            const bool outside = !zone->fNeighbourZones.empty() && zone->fNeighbourZones.front() == fZone;
            return outside ? kNavalBlockadePort : kNavalNotAllowed;
        }
        return kNavalNotAllowed;
    }
    return zone->IsSeaZone() ? kNavalSailToSea : kNavalNotAllowed;
}

// ---- encounters -----------------------------------------------------------------------------

namespace {

int32_t Percentile() { return GameRandom() % 100; }

// Whether `runner` gets away from `chaser`: its slowest selected ship against the chaser's
// speed. Getting away sets the runner's handled flag.
bool Escapes(TTaskForce& runner, const TTaskForce& chaser) {
    // The runner's speed is multiplied by 10 to match the chaser's average in tenths. Equal speeds
    // leave an even chance; a slowest speed of 4 against an average of 6.0 gives 10 * 9 - 60 = 30,
    // so draws of 0 to 29 get away.
    if (Percentile() >= 10 * (runner.SlowestSelectedSpeed() + 5) - chaser.AverageSelectedSpeed()) return false;
    runner.fHandled = 1;
    return true;
}

// Whether `x` would fight `enemy`: the enemy's fighting value is within its willingness.
bool WantsFight(const TTaskForce& x, const TTaskForce& enemy) {
    // Both sides are multiplied in 64 bits so that large totals do not overflow. Against an enemy
    // worth 180, a force needs 360 at aggression 0, 180 at 1 and 90 at 2.
    return int64_t{x.TotalFightingValue()} * 100 >=
           int64_t{enemy.TotalFightingValue()} * WillingnessPercent(x.fAggression);
}

bool TacticalNavalBattles() {
    return TurnEngine() != nullptr && TurnEngine()->Preference(kPrefTacticalNavalBattles) != 0;
}

} // namespace

int32_t WillingnessPercent(int32_t aggression) {
    switch (aggression) {
    case 0: return 200;
    case 2: return 50;
    default: return 100;
    }
}

// The two arguments are not interchangeable: an invading b is always met, while an invading a
// still depends on the draw.
int TTaskForce::EncounterRoll(TTaskForce& a, TTaskForce& b) {
    if (a.fShips.empty() || b.fShips.empty()) return 0;
    if (a.fOrder == kOrderBlockade || b.fOrder == kOrderBlockade || b.fOrder == kOrderInvade) return 1;
    // Each ship beyond ten in both forces together adds one point to the chance. With averages of
    // 50 and 40 and 13 ships in all, the forces meet on draws below 50 + 10 + 3 = 63.
    const int32_t crowd = std::max(0, a.ShipCount() + b.ShipCount() - 10);
    return Percentile() < 50 + a.AverageSelectedSpeed() - b.AverageSelectedSpeed() + crowd ? 1 : 0;
}

// When both want the fight there is no escape roll. When just one does, the other tries to run,
// and a failed escape means battle. A b that is already handled does not press a fight that a
// would avoid.
int TTaskForce::WillEngage(TTaskForce& a, TTaskForce& b) {
    if (!WantsFight(a, b)) {
        // A would rather not: it runs when B wants the fight, else nobody fights.
        if (!WantsFight(b, a) || b.fHandled != 0) return 0;
        return Escapes(a, b) ? 0 : 1;
    }
    if (WantsFight(b, a)) return 1;
    return Escapes(b, a) ? 0 : 1;
}

int TTaskForce::FightBattle(TTaskForce& a, TTaskForce& b) {
    if (a.fShips.empty() || b.fShips.empty() || gNavyMgr == nullptr) return 0;
    const int local = WorldHooks().LocalPlayer();
    // The test for local >= 0 keeps a missing local player from matching a force whose fOwner is
    // still -1.
    if (TacticalNavalBattles() && local >= 0 && (a.fOwner == local || b.fOwner == local)) {
        return gNavyMgr->BeginTacticalBattle(&a, &b);
    }
    gNavyMgr->AutoResolveBattle(&a, &b);
    return 0;
}

// ---- texts ---------------------------------------------------------------------------------

void TTaskForce::Describe(std::string& text) const {
    const TCountry* owner = Country(fOwner);
    const int32_t count = ShipCount();
    text = (owner != nullptr ? owner->GetName() : std::string()) + "'s task force in " + ZoneName(fZone) + " of " +
           std::to_string(count) + " vessel" + (count == 1 ? "" : "s") + ", under orders to " +
           TaskForceOrderVerb(fOrder);
}

void TTaskForce::DescribeActivity(std::string& text) const {
    // The text starts with a space so that it can follow other words. The sail and invade phrases
    // end in one because a zone or province name is added to them below.
    text = " of " + std::to_string(ShipCount()) + " " + TaskForceOrderPhrase(fOrder);
    if (fOrder == kOrderSail) text += ZoneName(fTargetZone);
    else if (fOrder == kOrderInvade) text += ProvinceName(fTargetProvince);
}

void TTaskForce::ListShipClasses(std::string& text) const {
    // The map adds up the ships of each class and lists the classes by rising class number,
    // whatever the order of the ships.
    std::map<int16_t, int> byClass;
    for (const ShipListNode& node : fShips) ++byClass[node.ship->fClass];
    text.clear();
    for (const auto& [shipClass, count] : byClass) {
        std::string name;
        ShipClassName(name, shipClass, count);
        if (!text.empty()) text += ", ";
        text += name;
    }
}

// ---- markers -------------------------------------------------------------------------------

void TTaskForce::ShowOrderMarker() {
    // The old marker goes first, so an order without a marker, or one whose tile can't be found,
    // leaves none behind and fMarkerTile at -1.
    ClearOrderMarker();
    int tile = -1;
    int marker = -1;
    switch (fOrder) {
    case kOrderSail:
        if (fTargetZone != nullptr) tile = fTargetZone->FindMarkerTile();
        marker = kMarkerSail;
        break;
    case kOrderPatrol:
        if (fZone != nullptr) tile = fZone->FindMarkerTile();
        marker = kMarkerPatrol;
        break;
    case kOrderInvade:
        // An invasion has no target zone, so its tile is looked for from the force's own zone,
        // near the province.
        if (fZone != nullptr) tile = fZone->FindTileNear(fTargetProvince);
        marker = kMarkerInvade;
        break;
    case kOrderBlockade:
        if (fTargetZone != nullptr) tile = fTargetZone->FindMarkerTile();
        marker = kMarkerBlockade;
        break;
    default: return;
    }
    if (tile < 0 || tile >= HexGrid::kTiles) return;
    SetMarker(tile, marker);
    // The tile is remembered so that ClearOrderMarker can find it again after the order or the
    // zone has changed.
    fMarkerTile = static_cast<int16_t>(tile);
}

void TTaskForce::ClearOrderMarker() {
    SetMarker(fMarkerTile, kMarkerNone);
    fMarkerTile = -1;
}

void TTaskForce::RestoreOrderMarker() {
    if (fOwner != WorldHooks().LocalPlayer()) {
        // Just the number is forgotten; the map is not touched, since that tile may carry a marker
        // of the local player.
        fMarkerTile = -1;
        return;
    }
    const TileRec* tile = gMapMgr != nullptr && fMarkerTile >= 0 ? gMapMgr->GetTile(fMarkerTile) : nullptr;
    if (fMarkerTile == -1 || (tile != nullptr && tile->fMarker < 0)) ShowOrderMarker();
}

// ---- the stream ----------------------------------------------------------------------------

void TTaskForce::WriteTo(TStream& stream) { WriteRecord(stream, ShipIndex); }

// The order and width of the fields must match ReadFrom. The flagship and line counts are not
// written, because AddShip builds them again on loading.
void TTaskForce::WriteRecord(TStream& stream, const std::function<int32_t(const TShip*)>& position) const {
    stream.WriteLong(fAggression);
    stream.WriteLong(fOrder);
    // One field serves both kinds of target: a province number for an invasion, a zone id for the
    // other orders. The order is written before it so that the reader knows which one it holds.
    const int target = fOrder == kOrderInvade ? fTargetProvince : GetZoneId(fTargetZone);
    stream.WriteShort(static_cast<int16_t>(target));
    stream.WriteShort(static_cast<int16_t>(GetZoneId(fZone)));
    stream.WriteShort(fOwner);
    stream.WriteLong(fHandled);
    stream.WriteShort(fMarkerTile);
    stream.WriteShort(static_cast<int16_t>(fShips.size()));
    for (const ShipListNode& node : fShips) {
        stream.WriteShort(static_cast<int16_t>(position(node.ship)));
        stream.WriteShort(static_cast<int16_t>(node.selected));
    }
}

void TTaskForce::ReadFrom(TStream& stream) {
    const int32_t aggression = stream.ReadLong();
    const int32_t order = stream.ReadLong();
    const int16_t target = stream.ReadShort();
    const int16_t zoneId = stream.ReadShort();
    const int16_t owner = stream.ReadShort();
    const int32_t handled = stream.ReadLong();
    const int16_t markerTile = stream.ReadShort();
    const int16_t count = stream.ReadShort();
    TZone* zone = FindZone(zoneId);
    TZone* targetZone = nullptr;
    int16_t targetProvince = -1;
    // Orders other than invade, sail and blockade carry no target, so anything but -1 is refused
    // for them.
    bool targetGood = target == -1;
    if (order == kOrderInvade) {
        targetProvince = target;
        targetGood = target >= 0 && target < kProvinceCount;
    } else if (order == kOrderSail || order == kOrderBlockade) {
        targetZone = FindZone(target);
        targetGood = targetZone != nullptr;
    }
    if (aggression < 0 || aggression > 2 || !IsTaskForceOrder(order) || !targetGood || zone == nullptr || owner < 0 ||
        owner >= 7 || markerTile < -1 || markerTile >= HexGrid::kTiles || count < 0) {
        KV_STREAM_FAILURE(kStreamParameterError);
    }
    struct Entry {
        TShip* ship;
        int16_t selected;
    };
    std::vector<Entry> entries;
    for (int16_t i = 0; i < count; ++i) {
        const int16_t position = stream.ReadShort();
        const int16_t selected = stream.ReadShort();
        TShip* ship = ShipAtIndex(position);
        if (ship == nullptr) KV_STREAM_FAILURE(kStreamParameterError);
        entries.push_back({ship, selected});
    }
    // Members are set from here on, after the whole record has been read and checked, so a refused
    // record does not leave the force half changed.
    fAggression = aggression;
    fOrder = order;
    fTargetZone = targetZone;
    fTargetProvince = targetProvince;
    fZone = zone;
    fOwner = owner;
    fHandled = handled;
    fMarkerTile = markerTile;
    // A ship belongs to one task force: a second claim on it is passed over.
    std::vector<const Entry*> taken;
    for (const Entry& e : entries) {
        if (e.ship->fTaskForce != nullptr) continue;
        // No ship has joined yet, so a ship named twice in this record still looks loose; the
        // first entry counts. The pointers in taken stay good because entries no longer grows.
        if (std::any_of(taken.begin(), taken.end(), [&](const Entry* t) { return t->ship == e.ship; })) continue;
        taken.push_back(&e);
    }
    // AddShip puts a ship in front of those of its line, so the saved list is added from its
    // end: ships of one line keep their saved order, and a game saved and loaded again writes
    // the same list.
    // Joining a force gives a ship the force's aggression and clears its mark; a loaded ship
    // keeps the ones it was saved with.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        TShip& ship = *(*it)->ship;
        const int32_t aggression = ship.fAggression;
        const int32_t mark = ship.fMark;
        AddShip(ship);
        ship.fAggression = aggression;
        ship.fMark = mark;
        // AddShip enters each ship as selected, so the saved flag can be put back only after it
        // has joined.
        SetShipSelected(ship, (*it)->selected != 0);
    }
}
