/*
 * Keeps the ships in one global doubly linked list and answers for their state, names and
 * strength. Constructing a ship puts it at the head of the list, and Free takes it out of the
 * list, its mission, its task force and its admiral's care before deleting it, so a bare delete
 * would leave pointers to it behind. Fixed qualities come from the class tables; experience then
 * raises gun power and manoeuvre, and the fighting value is worked out from the results. Changes
 * of task force go through LeaveTaskForce and the force's AddShip, which keeps both sides in step.
 */
#include "military/Ship.h"

#include <algorithm>
#include <new>

#include "economy/Country.h"
#include "services/Countries.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "services/StringSource.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "map/Ocean.h"
#include "military/Admiral.h"
#include "military/TaskForce.h"

KV_IMPLEMENT_CLASS(TShip, TObject)

TShip* gShipList = nullptr;
// These orderings hold class numbers, highest value first. They are all zeros until
// SortShipClasses has run.
std::array<int16_t, 14> gClassesByGunPower{};
std::array<int16_t, 14> gClassesByManoeuvre{};
std::array<int16_t, 14> gClassesByRange{};

namespace {

TNavyMissionHooks gDefaultMissionHooks;
// Not owned here: whoever sets the hooks must keep them alive while they are set. Setting null
// brings the default hooks back.
TNavyMissionHooks* gMissionHooks = nullptr;

// The reference row of the class table.
constexpr int kReferenceRow = kShipClassCount;


// Compares with the ships of all owners, exact spelling. The exception lets a ship be renamed
// without its own present name counting as taken.
bool ShipNameTaken(const std::string& name, const TShip* except) {
    for (const TShip* s = gShipList; s != nullptr; s = s->fNext) {
        if (s != except && s->fName == name) return true;
    }
    return false;
}

} // namespace

TNavyMissionHooks& NavyMissionHooks() { return gMissionHooks != nullptr ? *gMissionHooks : gDefaultMissionHooks; }
void SetNavyMissionHooks(TNavyMissionHooks* hooks) { gMissionHooks = hooks; }

// ---- the ship ------------------------------------------------------------------------------

TShip::TShip() {
    // The newest ship is the head, so it has index 0 and the indexes of all older ships move up by
    // one. The ship is listed before its fields are filled in.
    fNext = gShipList;
    if (gShipList != nullptr) gShipList->fPrev = this;
    gShipList = this;
}

void TShip::Unlink() {
    // The test against the head makes a second call harmless: with both links already null and
    // another ship at the head, nothing changes.
    if (fPrev != nullptr) fPrev->fNext = fNext;
    else if (gShipList == this) gShipList = fNext;
    if (fNext != nullptr) fNext->fPrev = fPrev;
    fNext = fPrev = nullptr;
}

void TShip::LeaveTaskForce() {
    if (fTaskForce != nullptr) fTaskForce->RemoveShip(*this);
    fTaskForce = nullptr;
}

void TShip::Free() {
    // The ship leaves the list first, then its mission and task force are told while the object is
    // still whole, since both take it by reference. The pointer is dead for the caller afterwards.
    Unlink();
    if (fMission != nullptr) NavyMissionHooks().ReleaseShip(fMission, *this);
    fMission = nullptr;
    LeaveTaskForce();
    // An admiral whose flagship goes is aboard no ship any more.
    if (fAdmiral != nullptr && fAdmiral->fFlagship == this) fAdmiral->fFlagship = nullptr;
    fAdmiral = nullptr;
    delete this;
}

void TShip::WriteTo(TStream& stream) {
    // ReadFrom takes the fields in exactly this order and with these widths, so the two must
    // change together. Task force, mission and admiral are not written, and the zone goes out as
    // its id.
    stream.WriteShort(fClass);
    stream.WriteLong(fAggression);
    stream.WriteShort(fOwner);
    stream.WriteCString(fName);
    stream.WriteShort(fHull);
    stream.WriteLong(fMark);
    stream.WriteShort(fExperience);
    stream.WriteShort(static_cast<int16_t>(GetZoneId(fZone)));
}

void TShip::ReadFrom(TStream& stream) {
    // Everything is read into locals and checked before the first member is set. A zone id of -1
    // is accepted and means no zone, while another id that finds no zone is a failure.
    const int16_t shipClass = stream.ReadShort();
    const int32_t aggression = stream.ReadLong();
    const int16_t owner = stream.ReadShort();
    std::string name;
    stream.ReadCString(name, kNavyNameLimit);
    const int16_t hull = stream.ReadShort();
    const int32_t mark = stream.ReadLong();
    const int16_t experience = stream.ReadShort();
    const int16_t zoneId = stream.ReadShort();
    TZone* zone = FindZone(zoneId);
    // A merchant class has no vulnerability or speed to divide by; the owner picks a
    // presence bit; the zone is where the navy finds the ship.
    if (!IsWarshipClass(shipClass) || !IsGreatPowerId(owner) || hull < 0 || hull > ShipClassMaxHull(shipClass) ||
        experience < 0 || experience > kMaxNavyExperience || aggression < 0 || aggression > 2 || mark < kShipFree ||
        mark > kShipDefending || (zoneId != -1 && zone == nullptr)) {
        KV_STREAM_FAILURE(kStreamParameterError);
    }
    fClass = shipClass;
    fAggression = aggression;
    fOwner = owner;
    fName = std::move(name);
    fHull = hull;
    fMark = mark;
    fExperience = experience;
    fZone = zone;
}

void TShip::Scrap() {
    // A loose ship is deleted here at once. One in a task force is only marked by its hull and
    // left to the force's own removal of sunk ships, so callers should not use the ship after this
    // call.
    fHull = kScrappedHull;
    TTaskForce* force = fTaskForce;
    if (force == nullptr) {
        Free();
        return;
    }
    force->RemoveSunkShips();
}

void TShip::SetTaskForce(TTaskForce* force) {
    // Without this test, setting the same force again would take the ship out and add it anew.
    if (force == fTaskForce) return;
    LeaveTaskForce();
    if (force != nullptr) force->AddShip(*this);
}

void TShip::AttachTaskForce(TTaskForce* force) {
    // Sets the ship's side of the link only and does not enter it in the force's ship list;
    // SetTaskForce does that through AddShip. The ship takes over the force's aggression, and its
    // mark is cleared unless the force patrols for this turn only.
    fTaskForce = force;
    if (force == nullptr) return;
    fAggression = force->fAggression;
    if (force->fOrder != kOrderPatrolThisTurn) fMark = kShipFree;
}

TTaskForce* TShip::SplitOffTaskForce() {
    // A ship alone in its force already has what is asked for, so that force is returned with its
    // orders untouched.
    if (fTaskForce != nullptr && fTaskForce->ShipCount() == 1) return fTaskForce;
    LeaveTaskForce();
    auto* force = new (std::nothrow) TTaskForce(fZone, fOwner);
    // The ship has already left its old force here, so after a failed allocation it stays loose.
    if (force == nullptr) {
        KV_NIL_POINTER();
        return nullptr;
    }
    force->AddShip(*this);
    return force;
}

void TShip::SetOwner(int16_t country) {
    // Force and mission are left before the owner changes, so the ship is never in a force or
    // mission of another country. Those that already belong to the new owner are kept.
    if (fTaskForce != nullptr && fTaskForce->fOwner != country) LeaveTaskForce();
    if (fMission != nullptr && NavyMissionHooks().MissionOwner(fMission) != country) {
        NavyMissionHooks().ReleaseShip(fMission, *this);
        fMission = nullptr;
    }
    fOwner = country;
}

void TShip::GainExperience(int n) {
    // The sum is made as an int and clamped before narrowing, so a large gain cannot wrap round
    // and a negative one stops at 0.
    fExperience = static_cast<int16_t>(std::clamp(fExperience + n, 0, static_cast<int>(kMaxNavyExperience)));
}

void TShip::Repair() {
    const int32_t maxHull = MaxHull();
    // Adds a quarter of the full hull, rounded down and capped: with a maximum of 30, a hull of 10
    // becomes 17 and one of 25 becomes 30.
    fHull = static_cast<int16_t>(std::min(fHull + maxHull / 4, maxHull));
}

bool TShip::IsInPort() const { return fZone != nullptr && fZone->IsPortZone(); }

int32_t TShip::TurnsToReach(const TZone* zone) const {
    if (fZone == nullptr || zone == nullptr) return kNeverReached;
    const int32_t distance = fZone->DistanceTo(zone);
    const int32_t speed = GetSpeed();
    if (distance < 0 || speed <= 0) return kNeverReached;
    // Rounds up, as a part of a turn costs a whole one: distance 7 at speed 3 gives (7 + 2) / 3 =
    // 3 turns. Distance 0 takes 0 turns.
    return (distance + speed - 1) / speed;
}

void TShip::MakeUniqueName() {
    fName = UniqueNavyName(fOwner, [this](const std::string& name) { return ShipNameTaken(name, this); });
}

std::string UniqueNavyName(int16_t country, const std::function<bool(const std::string&)>& taken) {
    const TCountry* style = Country(country);
    std::string name;
    for (int draw = 0; draw < kNameDraws; ++draw) {
        name = style != nullptr ? style->MakeRandomName() : std::string();
        if (!name.empty() && !taken(name)) return name;
    }
    // The style ran out of fresh names.
    for (int n = 2;; ++n) {
        // Numbers are added to the last name drawn, starting at 2. If no name could be drawn, the
        // number alone is the name.
        std::string suffix = name.empty() ? std::string() : std::string(" ");
        suffix += std::to_string(n);
        // The base is cut, not the number, so the result stays within the name limit and
        // successive candidates still differ.
        const std::string candidate =
            name.substr(0, static_cast<std::size_t>(kNavyNameLimit) - suffix.size()) + suffix;
        if (!taken(candidate)) return candidate;
    }
}

int32_t TShip::GetLine() const { return ShipClassLine(fClass); }
int32_t TShip::GetSpeed() const { return ShipClassSpeed(fClass); }
int32_t TShip::MaxHull() const { return ShipClassMaxHull(fClass); }
int32_t TShip::GetRange() const { return ShipClassRange(fClass); }
int32_t TShip::GetVulnerability() const { return ShipClassVulnerability(fClass); }
int32_t TShip::GetArms() const { return ShipClassArms(fClass); }

// Each full 100 points of experience add a tenth to the value, and the 5 rounds to the nearest
// whole. A value of 7 stays 7 at experience 400, (4 + 70 + 5) / 10, and becomes 8 at 500.
int32_t TShip::AdjustByExperience(int32_t value) const { return (fExperience / 100 + 10 * value + 5) / 10; }
int32_t TShip::GunPower() const { return AdjustByExperience(ShipClassGunPower(fClass)); }
int32_t TShip::Manoeuvre() const { return AdjustByExperience(ShipClassManoeuvre(fClass)); }

int32_t TShip::FightingValue() const {
    const int32_t vulnerability = GetVulnerability();
    if (vulnerability <= 0) return 0;
    // Manoeuvre and range weigh a hundredfold against gun power and hull. With gun power 20,
    // manoeuvre 3, range 2, hull 30 and vulnerability 50 this is (20 + 500 + 30) / 50 = 11. Damage
    // lowers the value through the present hull.
    return (GunPower() + 100 * (Manoeuvre() + GetRange()) + fHull) / vulnerability;
}

// ---- attributes ----------------------------------------------------------------------------

int32_t ShipAttributeScale(int attribute) {
    const TShipClass& ref = kShipClasses[kReferenceRow];
    switch (attribute) {
    case 0: return ref.gunPower * ref.gunRange;
    case 1: return ref.maxHull * 100 / ref.vulnerability;
    case 2: return ref.manoeuvre;
    case 3: return kShipMaterials[2][kReferenceRow];
    default: return 1;
    }
}

namespace {

int32_t Percent(int64_t value, int attribute) { return static_cast<int32_t>(value * 100 / ShipAttributeScale(attribute)); }

// Hull over vulnerability, in percent of the reference row.
int32_t Protection(int64_t hull, int32_t vulnerability) {
    if (vulnerability <= 0) return 0;
    // One factor of 100 makes the percentage, the other cancels the one inside the scale. If the
    // reference has hull 50 and vulnerability 25, the scale is 200; hull 60 with vulnerability 20
    // then gives 600000 / 4000 = 150 percent.
    return static_cast<int32_t>(hull * 10000 / (int64_t{ShipAttributeScale(1)} * vulnerability));
}

} // namespace

int32_t ShipAttribute(const TShip& ship, int attribute) {
    switch (attribute) {
    case 0: return Percent(int64_t{ship.GunPower()} * ship.GetRange() * ship.GetRange(), 0);
    case 1: return Protection(ship.fHull, ship.GetVulnerability());
    case 2: return Percent(ship.GetSpeed(), 2);
    case 3: return Percent(ship.GetArms(), 3);
    default: return 0;
    }
}

// Here attribute 0 leaves out experience and attribute 1 takes the full hull, so a veteran ship
// can score above its class in the first and a damaged one below it in the second.
int32_t ShipClassAttribute(int attribute, int shipClass) {
    switch (attribute) {
    case 0: return Percent(int64_t{ShipClassGunPower(shipClass)} * ShipClassRange(shipClass) * ShipClassRange(shipClass), 0);
    case 1: return Protection(ShipClassMaxHull(shipClass), ShipClassVulnerability(shipClass));
    case 2: return Percent(ShipClassManoeuvre(shipClass), 2);
    case 3: return Percent(ShipClassArms(shipClass), 3);
    default: return 0;
    }
}

// ---- the list ------------------------------------------------------------------------------

TShip* NewShip(int16_t shipClass, TZone* zone, int16_t owner, const char* name) {
    // Refused before anything is allocated, so no half-made ship gets into the list.
    if (!IsWarshipClass(shipClass) || !IsGreatPowerId(owner)) return nullptr;
    auto* ship = new (std::nothrow) TShip();
    if (ship == nullptr) {
        KV_NIL_POINTER();
        return nullptr;
    }
    ship->fClass = shipClass;
    ship->fZone = zone;
    ship->fOwner = owner;
    // A given name is taken as it is, without a check for duplicates. MakeUniqueName needs the
    // owner set first, because the country supplies the names.
    if (name != nullptr) ship->fName = name;
    else ship->MakeUniqueName();
    ship->fHull = static_cast<int16_t>(ShipClassMaxHull(shipClass));
    if (zone != nullptr) zone->AddPresence(owner);
    return ship;
}

TShip* FirstShip() { return gShipList; }

int32_t ShipIndex(const TShip* ship) {
    int32_t index = 0;
    for (const TShip* s = gShipList; s != nullptr; s = s->fNext, ++index) {
        if (s == ship) return index;
    }
    // A ship that is not found gives the length of the list, not -1. ShipListLength relies on this
    // by asking for null.
    return index;
}

TShip* ShipAtIndex(int32_t index) {
    if (index < 0) return nullptr;
    TShip* s = gShipList;
    for (; s != nullptr && index > 0; --index) s = s->fNext;
    // An index past the end gives null, as a negative one does.
    return s;
}

int32_t ShipListLength() { return ShipIndex(nullptr); }

// ---- class names and orderings -------------------------------------------------------------

void ShipClassNameByFlag(std::string& text, int shipClass, bool plural) {
    text = IsShipClass(shipClass)
               ? GetGameString(plural ? kShipClassPluralList : kShipClassNameList, static_cast<int16_t>(shipClass))
               : std::string();
}

void ShipClassName(std::string& text, int shipClass, int count) {
    std::string name;
    ShipClassNameByFlag(name, shipClass, count >= 2);
    // A negative count gives the singular name without a number; 0 and 1 also use the singular, as
    // in "0 name".
    text = count >= 0 ? std::to_string(count) + " " + name : name;
}

int16_t NewestShipClassOfLine(int16_t line) {
    const TTechMgr* tech = TechMgr();
    if (tech == nullptr) return 0;
    // Walks down from the highest class number, so the first open class of the line wins. Class 0
    // is never tried, which leaves 0 free to mean that none was found.
    for (int16_t c = kShipClassCount - 1; c >= 1; --c) {
        if (ShipClassLine(c) == line && tech->ShipClassOpen(c)) return c;
    }
    return 0;
}

void SortShipClasses() {
    auto sortBy = [](std::array<int16_t, 14>& order, int column) {
        for (int16_t c = 0; c < kShipClassCount; ++c) order[static_cast<std::size_t>(c)] = c;
        // Highest value first; the stable sort leaves classes with equal values in rising class
        // number.
        std::stable_sort(order.begin(), order.end(), [column](int16_t a, int16_t b) {
            return ShipClassField(a, column) > ShipClassField(b, column);
        });
    };
    sortBy(gClassesByGunPower, 0);
    sortBy(gClassesByManoeuvre, 4);
    sortBy(gClassesByRange, 1);
}
