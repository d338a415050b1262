/*
 * Works out how much land strength a country's army missions want, takes units for them, orders
 * those units about and saves and reads the missions. Strength is five attributes: SetNeeds splits
 * a wanted rating by a row of ArmyMixTable, and AssignedStrength sums what the units bring to
 * compare with it. Execute gathers units in fTargetProvince and, for attacks, sends them on to
 * fAttackTarget; CheckStillValid answers the mission itself while it should go on, null when it is
 * over. A unit and its mission point at each other through fMission and fUnits, and both sides
 * must change together. Reading builds a whole record before the mission takes it.
 */
#include "ai/ArmyMission.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "ai/AutoGreatPower.h"
#include "ai/UnitValuation.h"
#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/RecordIo.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "services/Services.h"
#include "framework/Failure.h"
#include "framework/Lists.h"
#include "framework/Stream.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Ocean.h"

KV_IMPLEMENT_CLASS(TArmyMission, TMission)
KV_IMPLEMENT_CLASS(TDefendProvinceMission, TArmyMission)
KV_IMPLEMENT_CLASS(TAttackProvinceMission, TArmyMission)
KV_IMPLEMENT_CLASS(TInvadeMission, TAttackProvinceMission)

const std::array<TArmyAttributes, kArmyMixRows> ArmyMixTable = {{
    {50.0f, 25.0f, 0.0f, 10.0f, 15.0f}, // defence
    {22.0f, 43.0f, 0.0f, 10.0f, 25.0f}, // attack in the open
    {17.0f, 33.0f, 20.0f, 10.0f, 20.0f}, // attack on a fortified province
}};

namespace {

// The stat that raises defence, attack and mobility with the province's strength factor.
constexpr int kSkirmishStat = 5;
// The weight of a unit standing away from the mission's province.
constexpr float kAwayWeight = 0.8f;
// What a unit away from the mission's province loses in its score.
constexpr float kAwayPenalty = 0.01f;
// Far below any ordinary score: a real one is minus a sum of squared differences between shares,
// so it stays near zero.
constexpr float kNoAttributesScore = -1000.0f;
// The garrison types, newest first, and the last resort.
constexpr int16_t kLateGarrison = 16;
constexpr int16_t kMiddleGarrison = 8;
constexpr int16_t kEarlyGarrison = 0;
// What a province is worth, in cities.
constexpr float kProvinceValuePerCity = 5000.0f;
// An attack wants this many times the defenders' rating: against 50 it asks for 70.
constexpr float kAttackMargin = 1.4f;
// The part of the hostile strength next door that a defender wants to match while its owner is at
// war.
constexpr float kWarThreatShare = 0.8f;
// More picks than any invasion could want: a need read from a file could otherwise keep
// ArmsNeeded choosing for a very long time.
constexpr int kMostArmsPicks = 1000;

// The innermost read scope now open, null outside any. While it names a mission's owner, saved
// unit positions are checked against its count and wait in fPendingPositions.
TArmyBeingRead* gArmyBeingRead = nullptr;

// Null when there is no map or the number is out of range, -1 included, so callers test the
// pointer and not the number.
const ProvinceRec* Province(int16_t province) {
    return gMapMgr != nullptr && province >= 0 && province < kProvinceCount ? gMapMgr->GetProvince(province) : nullptr;
}

// In a saved record -1 is a valid answer, meaning no province; any other number must be on the
// map.
bool IsProvinceOrNone(int16_t province) { return province == -1 || (province >= 0 && province < kProvinceCount); }

// The province's owner, -1 when it has none (or there is no map).
int16_t ProvinceOwner(int16_t province) {
    const ProvinceRec* rec = Province(province);
    return rec != nullptr && IsCountryId(rec->fOwner) ? int16_t{rec->fOwner} : int16_t{-1};
}

// The master of the province's owner (the owner itself when independent); -1 when none.
int16_t ProvinceMaster(int16_t province) {
    // Missions compare this with fOwner to decide where their armies may gather, so a subject
    // country's province serves its master as well.
    const TCountry* owner = Country(ProvinceOwner(province));
    return owner != nullptr ? owner->Master() : int16_t{-1};
}

bool HasFort(int16_t province) {
    const ProvinceRec* rec = Province(province);
    return rec != nullptr && rec->fForts >= 1;
}

// A province valued at 12500 is worth 2.5.
float ProvinceWorth(int16_t province) {
    const ProvinceRec* rec = Province(province);
    return rec != nullptr ? static_cast<float>(rec->fValue) / kProvinceValuePerCity : 0.0f;
}

int16_t CapitalProvinceOf(int16_t country) {
    const TCountry* owner = Country(country);
    return owner != nullptr ? owner->GetCapitalProvince() : int16_t{-1};
}

bool AtWarWithAnyone(int16_t country) {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    return diplomacy != nullptr && diplomacy->IsAtWarWithAnyone(country);
}

// The next unit is looked up after the visit, so visit must not move the unit to another province
// or free it.
template <class Visit> void ForEachUnitIn(int16_t province, Visit visit) {
    if (Province(province) == nullptr) return;
    for (TMilitaryUnit* unit = gMapMgr->FirstUnitInProvince(province); unit != nullptr; unit = unit->NextInProvince()) {
        visit(*unit);
    }
}

// Weighs the five attributes by one row of the mix table into a single number. The row is not
// checked, so it must be one of the table's.
float Rating(const TArmyAttributes& values, int row) {
    return CompositionStrength(values.data(), ArmyMixTable[static_cast<size_t>(row)].data(), kArmyAttributes);
}


// The owner's army list, null when the owner is no country.
TList* ArmyOf(int16_t owner) {
    TCountry* country = Country(owner);
    return country != nullptr ? &country->Army() : nullptr;
}

// The answers the great powers ask of the computer players about land strength.
TMission* MakeArmyMission(int16_t /*owner*/, int16_t kind, int16_t province, int16_t zone, int16_t second) {
    // Each kind takes only the arguments it needs: an invasion is made from zone and second and
    // ignores province, a plain attack and a defence ignore second.
    switch (kind) {
    case kMissionAttack: return new TAttackProvinceMission(province, -1);
    case kMissionAttackOnward: return new TAttackProvinceMission(province, second);
    case kMissionInvade:
        // The fleet is part of the invasion: without a maker for it there is no invasion.
        if (!IsMissionKindRegistered(kMissionBeachhead, zone)) return nullptr;
        return new TInvadeMission(zone, second);
    case kMissionDefend: return new TDefendProvinceMission(province);
    default: return nullptr;
    }
}

} // namespace

// --- unit strength ----------------------------------------------------------------------------------

void AddUnitAttributes(const TMilitaryUnit& unit, float* out, float weight, float factor) {
    // With strength 100, experience 200 and weight 1, level is 1.2 and h is 0.002 * 100 * 1.2 =
    // 0.24. A skirmish stat of 50 with factor 1 makes m 1.005. Defence carries strength twice,
    // once directly and once in h, so a unit at half strength gives half its attack but a quarter
    // of its defence. Fort busting and bombardment take no part of m. Results are added to out, so
    // the caller must start it at zero.
    const float strength = unit.Strength();
    const float level = 1.0f + 0.1f * static_cast<float>(unit.Experience() / 100);
    const float h = 0.002f * strength * level * weight;
    const float m = 1.0f + 0.0001f * static_cast<float>(unit.StatPercent(kSkirmishStat)) * factor;
    out[0] += static_cast<float>(unit.StatPercent(kStatDefence)) * 0.002f * strength * h * m;
    out[1] += static_cast<float>(unit.StatPercent(kStatAttack)) * h * m;
    out[2] += static_cast<float>(unit.StatPercent(kStatBustFort)) * h;
    out[3] += static_cast<float>(unit.StatPercent(kStatBombard)) * h;
    out[4] += static_cast<float>(unit.StatPercent(kStatMobility)) * h * m;
}

// Counts all units standing in the province, whoever owns them, at full weight.
float ProvinceUnitsRating(int16_t province, int row) {
    TArmyAttributes values{};
    ForEachUnitIn(province, [&](const TMilitaryUnit& unit) {
        AddUnitAttributes(unit, values.data(), 1.0f, kMissionStrengthFactor);
    });
    return Rating(values, row);
}

// Pools the units of the neighbouring provinces whose owners are great powers at war with this
// province's owner, then rates the pool once as one attacking army. Hostile minor countries are
// not counted. The row depends on this province's own fort, since that is what the attackers would
// have to face.
float EnemyStrengthNear(int16_t province) {
    const ProvinceRec* rec = Province(province);
    if (rec == nullptr) return 0.0f;
    const int16_t owner = ProvinceOwner(province);
    TArmyAttributes values{};
    // The count comes from the map record; the limit keeps the loop inside the fNeighbours array.
    const int count = std::min<int>(rec->fNeighbourCount, kProvinceNeighbourSlots);
    for (int n = count - 1; n >= 0; --n) {
        const int16_t neighbour = rec->fNeighbours[n];
        const int16_t other = ProvinceOwner(neighbour);
        if (!IsGreatPowerId(other) || other == owner || !CountriesAtWar(other, owner)) continue;
        ForEachUnitIn(neighbour, [&](const TMilitaryUnit& unit) {
            AddUnitAttributes(unit, values.data(), 1.0f, kMissionStrengthFactor);
        });
    }
    return Rating(values, HasFort(province) ? kFortAttackMix : kOpenAttackMix);
}

float ProvinceArmyStrength(int16_t province) { return ProvinceUnitsRating(province, kDefenceMix); }

// True for the owner's capital, for a province next to another great power's, and for one touching
// a sea zone where another great power is present. Peace makes no difference here; SetNeeds looks
// at war separately.
bool IsProvinceVulnerable(int16_t province) {
    const ProvinceRec* rec = Province(province);
    if (rec == nullptr) return false;
    const int16_t owner = ProvinceOwner(province);
    if (owner >= 0 && CapitalProvinceOf(owner) == province) return true;
    const int count = std::min<int>(rec->fNeighbourCount, kProvinceNeighbourSlots);
    for (int n = 0; n < count; ++n) {
        const int16_t other = ProvinceOwner(rec->fNeighbours[n]);
        if (IsGreatPowerId(other) && other != owner) return true;
    }
    for (const TZone* zone = gZoneList; zone != nullptr; zone = zone->fNext) {
        if (!zone->TouchesProvince(province)) continue;
        for (int g = 0; g < kFirstMinorId; ++g) {
            // Bit g of fPresence stands for great power g. For owner 2, a presence of 4 is only
            // its own, while 5 also has bit 0 set and makes the province vulnerable.
            if (g != owner && (zone->fPresence & (1 << g)) != 0) return true;
        }
    }
    return false;
}

// --- the read scope ------------------------------------------------------------------------------------

TArmyBeingRead::TArmyBeingRead(int16_t owner_, int32_t count_) : owner(owner_), count(count_), fOuter(gArmyBeingRead) {
    // Scopes nest through fOuter, so they must end in the reverse order of their making, as local
    // objects do.
    gArmyBeingRead = this;
}

TArmyBeingRead::~TArmyBeingRead() { gArmyBeingRead = fOuter; }

// --- TArmyMission ------------------------------------------------------------------------------------------

TArmyMission::~TArmyMission() { ReleaseAllUnits(); }

// Run by the destructor too, so that no listed unit is left pointing at a dead mission. A unit
// whose fMission already names another mission keeps that link. Positions still pending are not
// touched.
void TArmyMission::ReleaseAllUnits() {
    for (TMilitaryUnit* unit : fUnits) {
        if (unit->fMission == this) unit->fMission = nullptr;
    }
    fUnits.clear();
}

// A unit on its way counts for 0.8 of its worth, so one that would add 10 attack in the target
// province adds 8 from elsewhere.
TArmyAttributes TArmyMission::AssignedStrength() const {
    TArmyAttributes have{};
    for (const TMilitaryUnit* unit : fUnits) {
        const float weight = unit->IsAwayFrom(fTargetProvince) ? kAwayWeight : 1.0f;
        AddUnitAttributes(*unit, have.data(), weight, kMissionStrengthFactor);
    }
    return have;
}

// Unlike WeightedSatisfaction, this leaves out units that have yet to arrive. Attacks are launched
// on this figure, so units still marching cannot set one off.
float TArmyMission::SatisfactionInProvince() const {
    TArmyAttributes have{};
    for (const TMilitaryUnit* unit : fUnits) {
        if (!unit->IsAwayFrom(fTargetProvince)) AddUnitAttributes(*unit, have.data(), 1.0f, kMissionStrengthFactor);
    }
    return ::WeightedSatisfaction(fNeeds.data(), have.data(), kArmyAttributes);
}

// Adds to the caller's vector instead of replacing it, which lets an invasion put the army's and
// the fleet's needs into one. The sum is kept in 64 bits and clamped at the end so that large
// needs cannot wrap round.
int32_t TArmyMission::ComputeNeeds(TNeedsVector& needs, bool countSurplus) {
    const TArmyAttributes have = AssignedStrength();
    int64_t sum = 0;
    for (int i = 0; i < kArmyAttributes; ++i) {
        sum += AddNeed(needs[static_cast<size_t>(i)], fNeeds[static_cast<size_t>(i)], have[static_cast<size_t>(i)],
                       countSurplus);
    }
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

float TArmyMission::WeightedSatisfaction() const {
    const TArmyAttributes have = AssignedStrength();
    // The leading colons pick the free function; without them the name would find this method.
    return ::WeightedSatisfaction(fNeeds.data(), have.data(), kArmyAttributes);
}

float TArmyMission::CostOfNeeds() const {
    float cost = 0.0f;
    for (const float need : fNeeds) cost += need;
    return cost;
}

// Compares the make-up of the unit with that of the needs, not its size: each attribute is taken
// as a share of the unit's total. Shares 0.2, 0.6, 0, 0.1, 0.1 against needs 0.22, 0.43, 0, 0.1,
// 0.25 give 0.0004 + 0.0289 + 0.0225, a score of about -0.052, or -0.062 when the unit stands
// elsewhere. Zero is a perfect match. normalisedNeeds must hold shares too, not the raw fNeeds.
float TArmyMission::ScoreUnit(TMilitaryUnit* unit, const float* normalisedNeeds) {
    if (unit == nullptr) return kNoAttributesScore;
    TArmyAttributes own{};
    AddUnitAttributes(*unit, own.data(), 1.0f, kMissionStrengthFactor);
    float total = 0.0f;
    for (const float value : own) total += value;
    // Also keeps the division below from dividing by zero.
    if (total == 0.0f) return kNoAttributesScore;
    float distance = unit->IsAwayFrom(fTargetProvince) ? kAwayPenalty : 0.0f;
    for (int i = 0; i < kArmyAttributes; ++i) {
        const float off = own[static_cast<size_t>(i)] / total - normalisedNeeds[i];
        distance += off * off;
    }
    return -distance;
}

// Takes the unit over from whatever mission has it, so that only one lists it. A null unit is
// ignored. With reassess 0 the priority, importance and needs stay as they were, which reading a
// saved mission depends on.
void TArmyMission::AssignUnit(TMilitaryUnit* unit, int16_t reassess) {
    if (unit == nullptr) return;
    if (unit->fMission != nullptr && unit->fMission != this) {
        // The unit's old mission lets it go first.
        IUnitMission* old = unit->fMission;
        old->ReleaseUnit(*unit);
        unit->fMission = nullptr;
    }
    // A unit assigned again moves to the head rather than being listed twice.
    std::erase(fUnits, unit);
    unit->fMission = this;
    // TakeReadUnits counts on new units going to the head when it restores the saved order.
    fUnits.insert(fUnits.begin(), unit);
    if (reassess != 0) UpdateAssessment();
}

void TArmyMission::RemoveUnit(TMilitaryUnit* unit, int16_t /*flag*/) {
    if (unit == nullptr) return;
    std::erase(fUnits, unit);
    // The link is cleared only if it is still ours; by now the unit may belong to another mission.
    if (unit->fMission == this) unit->fMission = nullptr;
}

bool TArmyMission::HoldsUnit(const TMilitaryUnit* unit) const {
    // Asks the unit's own link instead of searching fUnits. The cast gives both sides the
    // interface type that fMission is held as.
    return unit != nullptr && unit->fMission == static_cast<const IUnitMission*>(this);
}

// Lets go of all units but those of class 0, which stay with the mission. The leavers are
// collected first because RemoveUnit erases from fUnits, which would upset a loop running over it.
void TArmyMission::ReleaseMovableUnits() {
    std::vector<TMilitaryUnit*> leaving;
    for (TMilitaryUnit* unit : fUnits) {
        if (unit->GetClass() != 0) leaving.push_back(unit);
    }
    for (TMilitaryUnit* unit : leaving) RemoveUnit(unit, 0);
}

// True says the forces were let go; the attack and invasion missions can answer false and keep
// theirs.
bool TArmyMission::ReleaseForces() {
    ReleaseMovableUnits();
    return true;
}

// A defence lasts while the province belongs to the owner or to a country whose master it is.
TMission* TArmyMission::CheckStillValid() { return ProvinceMaster(fTargetProvince) == fOwner ? this : nullptr; }

void TArmyMission::OrderUnits(int16_t province, bool inIt, int16_t toward) {
    for (TMilitaryUnit* unit : fUnits) {
        // The comparison selects by place: with inIt true it picks the units standing in the
        // province, with false those away from it. The others keep the orders they have.
        if (unit->IsAwayFrom(province) != inIt) unit->SetOrder(kUnitMoving, toward);
    }
}

// --- the saved record ---------------------------------------------------------------------------------

TArmyMission::TMissionFields TArmyMission::SaveMissionFields() const {
    // The values are given by position, so their order must match the members of TMissionFields.
    return {fOwner, fVictim, fPriority, fImportance, fOnHold, fOperationBits};
}

void TArmyMission::RestoreMissionFields(const TMissionFields& fields) {
    fOwner = fields.owner;
    fVictim = fields.victim;
    fPriority = fields.priority;
    fImportance = fields.importance;
    fOnHold = fields.onHold;
    fOperationBits = fields.operations;
}

// Writes the base mission, the province, the five needs, then a count and that many positions in
// the owner's army list. Units are saved as positions because the army itself is saved elsewhere.
// ReadArmyPart must read the same order.
void TArmyMission::WriteArmyPart(TStream& stream) {
    TMission::WriteTo(stream);
    stream.WriteShort(fTargetProvince);
    for (const float need : fNeeds) WriteFloatBE(stream, need);
    std::vector<int16_t> positions;
    const TList* army = ArmyOf(fOwner);
    if (army != nullptr) {
        for (const TMilitaryUnit* unit : fUnits) {
            const int32_t at = army->IndexOf(unit);
            // Positions start at 1, so anything lower means the unit is not in the army list. Such
            // units, and those past the range of a short, are left out of the record.
            if (at >= 1 && at <= INT16_MAX) positions.push_back(static_cast<int16_t>(at));
        }
    }
    // Positions that were read but not yet matched to units are written back, so saving at that
    // point does not lose them.
    positions.insert(positions.end(), fPendingPositions.begin(), fPendingPositions.end());
    stream.WriteShort(static_cast<int16_t>(positions.size()));
    for (const int16_t position : positions) stream.WriteShort(position);
}

// Fills only the record and leaves the mission alone, so a failed check costs it none of its units
// or needs. The base fields must have been read already, because fOwner decides which army the
// positions belong to.
void TArmyMission::ReadArmyPart(TStream& stream, TArmyRecord& record) const {
    record.province = stream.ReadShort();
    CheckRecord(IsProvinceOrNone(record.province));
    // Files before version 11 had no mobility need.
    const int stored = RecordHasField(11) ? kArmyAttributes : kArmyAttributes - 1;
    // An older record stores four needs; the fifth, mobility, then stays at zero.
    record.needs.fill(0.0f);
    for (int i = 0; i < stored; ++i) {
        const float need = ReadFloatBE(stream);
        // A need that is infinite, not a number or negative would spoil each sum and satisfaction
        // worked out from it.
        CheckRecord(std::isfinite(need) && need >= 0.0f);
        record.needs[static_cast<size_t>(i)] = need;
    }
    // The army the positions index: the one read aside with the owner, else the owner's.
    int32_t armySize = 0;
    if (gArmyBeingRead != nullptr && gArmyBeingRead->owner == fOwner) {
        armySize = gArmyBeingRead->count;
    } else if (const TList* army = ArmyOf(fOwner)) {
        armySize = army->GetCount();
    }
    const int16_t count = stream.ReadShort();
    // Since no position may come twice, a count above the size of the army cannot be right. With
    // no army known, only a count of zero passes.
    CheckRecord(count >= 0 && count <= armySize);
    record.positions.clear();
    for (int16_t i = 0; i < count; ++i) {
        const int16_t position = stream.ReadShort();
        CheckRecord(position >= 1 && position <= armySize);
        CheckRecord(std::find(record.positions.begin(), record.positions.end(), position) == record.positions.end());
        record.positions.push_back(position);
    }
}

// The old units are let go before the new province and needs come in. If the owner's army is
// itself still being read, its units cannot be looked up yet: the positions stay pending until
// TakeReadUnits is called.
void TArmyMission::TakeArmyRecord(TArmyRecord&& record) {
    ReleaseAllUnits();
    fPendingPositions.clear();
    fTargetProvince = record.province;
    fNeeds = record.needs;
    fPendingPositions = std::move(record.positions);
    if (gArmyBeingRead == nullptr || gArmyBeingRead->owner != fOwner) TakeReadUnits();
}

// Turns pending positions into assigned units. Saved positions 3, 7, 2 are assigned as 2, 7, 3,
// each at the head, which leaves the list as 3, 7, 2. The pending list is emptied in any case, so
// with no army to look in the positions are dropped.
void TArmyMission::TakeReadUnits() {
    const std::vector<int16_t> positions = std::move(fPendingPositions);
    fPendingPositions.clear();
    const TList* army = ArmyOf(fOwner);
    if (army == nullptr) return;
    // Each unit is put at the head of the list: the last listed goes first, so the list
    // keeps its saved order (and a game saved again writes the same record).
    for (auto at = positions.rbegin(); at != positions.rend(); ++at) {
        // The army may be shorter than when the positions were checked; those past its end are
        // skipped, as are entries that are no military unit.
        if (*at > army->GetCount()) continue;
        if (auto* unit = dynamic_cast<TMilitaryUnit*>(army->At(*at))) AssignUnit(unit, 0);
    }
}

void TArmyMission::WriteTo(TStream& stream) { WriteArmyPart(stream); }

void TArmyMission::ReadFrom(TStream& stream) {
    ReadKeepingFields([&] { TakeArmyRecord(ReadMissionAndArmy(stream)); });
}

// The base fields come first, as in WriteArmyPart, and ReadArmyPart then relies on fOwner to find
// the size of the army.
TArmyMission::TArmyRecord TArmyMission::ReadMissionAndArmy(TStream& stream) {
    TMission::ReadFrom(stream);
    TArmyRecord record;
    ReadArmyPart(stream, record);
    return record;
}

// --- TDefendProvinceMission -----------------------------------------------------------------------------

void TDefendProvinceMission::ComputePriority() {
    // The test for a real province matters: a country without a capital answers -1, which would
    // otherwise equal an unset target and make the mission critical.
    fPriority = CapitalProvinceOf(fOwner) == fTargetProvince && fTargetProvince >= 0 ? kPriorityCritical
                                                                                        : kPriorityNormal;
}

void TDefendProvinceMission::ComputeImportance() { fImportance = ProvinceWorth(fTargetProvince); }

// A threatened province wants its garrison plus the extra defence, or in wartime 0.8 of the
// hostile strength nearby if that is more. With garrison 10, extra 5 and enemies of 40 it wants
// 32, which the defence row splits into 16, 8, 0, 3.2 and 4.8. A province under no threat gets the
// bare garrison, in the proportions of one unit type.
void TDefendProvinceMission::SetNeeds() {
    const auto* power = dynamic_cast<const TAutoGreatPower*>(GreatPowerCountry(fOwner));
    float garrison = power != nullptr ? power->fGarrisonPerProvince : 0.0f;
    // Written as a negation so that a value that is not a number also falls back to 1, along with
    // zero and negative ones.
    if (!(garrison > 0.0f)) garrison = 1.0f;
    if (IsProvinceVulnerable(fTargetProvince)) {
        float wanted = garrison + (power != nullptr ? power->fExtraDefensePerProvince : 0.0f);
        if (AtWarWithAnyone(fOwner)) wanted = std::max(wanted, kWarThreatShare * EnemyStrengthNear(fTargetProvince));
        for (int i = 0; i < kArmyAttributes; ++i) {
            fNeeds[static_cast<size_t>(i)] = ArmyMixTable[kDefenceMix][static_cast<size_t>(i)] * wanted / 100.0f;
        }
        return;
    }
    // A plain garrison in the proportions of the newest garrison type the owner has.
    const TTechMgr* tech = TechMgr();
    const auto has = [&](int16_t type) { return tech != nullptr && tech->PowerHasUnitType(fOwner, type); };
    const int16_t type = has(kLateGarrison) ? kLateGarrison : has(kMiddleGarrison) ? kMiddleGarrison : kEarlyGarrison;
    float total = 0.0f;
    for (int j = 0; j < kArmyAttributes; ++j) total += static_cast<float>(UnitTypeStatPercent(type, j));
    // Each stat's share of the type's total is applied to the garrison: stats 20, 10, 0, 10, 10
    // and a garrison of 10 give 4, 2, 0, 2, 2. The index serves as stat number and attribute
    // number at once, so the first five stats must be in attribute order.
    for (int i = 0; i < kArmyAttributes; ++i) {
        fNeeds[static_cast<size_t>(i)] =
            total > 0.0f ? static_cast<float>(UnitTypeStatPercent(type, i)) * garrison / total : 0.0f;
    }
}

// Only units elsewhere are called in; those already in the province keep their orders.
void TDefendProvinceMission::Execute() { OrderUnits(fTargetProvince, false, fTargetProvince); }

bool TDefendProvinceMission::Matches(int16_t kind, int16_t province, int16_t /*zone*/) const {
    return kind == kMissionDefend && province == fTargetProvince;
}

// --- TAttackProvinceMission -------------------------------------------------------------------------------

void TAttackProvinceMission::Initialize() {
    fOperationBits = kLandOffensive;
    // The victim is the owner at this moment. CheckStillValid later compares the current owner
    // with it to see whether the target has changed hands.
    if (fAttackTarget >= 0) fVictim = ProvinceOwner(fAttackTarget);
}

void TAttackProvinceMission::ComputeImportance() { fImportance = ProvinceWorth(fAttackTarget); }

// A rating of 50 in the target makes 70 wanted, and in the open that is 15.4, 30.1, 0, 7 and 17.5.
void TAttackProvinceMission::SetNeeds() {
    float defence = ProvinceUnitsRating(fAttackTarget, kDefenceMix);
    // An undefended province would otherwise need nothing at all; taking its defence as 1 still
    // asks for a small force.
    if (defence == 0.0f) defence = 1.0f;
    const float wanted = kAttackMargin * defence;
    const TArmyAttributes& mix = ArmyMixTable[HasFort(fAttackTarget) ? kFortAttackMix : kOpenAttackMix];
    for (int i = 0; i < kArmyAttributes; ++i) fNeeds[static_cast<size_t>(i)] = mix[static_cast<size_t>(i)] * wanted / 100.0f;
}

// Takes the most valuable neighbour of the target held by the owner or its subjects, the first one
// on a tie. fTargetProvince is overwritten even on failure, when it is left at -1.
bool TAttackProvinceMission::ChooseStagingProvince() {
    fTargetProvince = -1;
    const ProvinceRec* rec = Province(fAttackTarget);
    if (rec == nullptr) return false;
    int32_t best = 0;
    const int count = std::min<int>(rec->fNeighbourCount, kProvinceNeighbourSlots);
    for (int n = 0; n < count; ++n) {
        const int16_t neighbour = rec->fNeighbours[n];
        if (ProvinceMaster(neighbour) != fOwner) continue;
        const int32_t value = Province(neighbour)->fValue;
        // The test for -1 accepts the first candidate whatever its value, so one worth zero or
        // less can still be chosen.
        if (fTargetProvince == -1 || value > best) {
            fTargetProvince = neighbour;
            best = value;
        }
    }
    return fTargetProvince != -1;
}

// While the units present do not exceed the needs, this only gathers. Once they do, it attacks if
// the owner is at war with the target's owner; otherwise it declares war and the army stays where
// it is, so the advance has to come from a later call. ChooseStagingProvince is virtual here: an
// invasion gathers by its own rule.
void TAttackProvinceMission::GatherAndAttack() {
    if (fTargetProvince == -1 && !ChooseStagingProvince()) return;
    if (SatisfactionInProvince() > 1.0f) {
        const int16_t enemy = ProvinceOwner(fAttackTarget);
        if (CountriesAtWar(fOwner, enemy)) {
            OrderUnits(fTargetProvince, true, fAttackTarget);
        } else if (TGreatPower* power = GreatPowerCountry(fOwner); power != nullptr && enemy >= 0) {
            power->SetDiplomacyPolicy(enemy, kDeclareWar);
        }
    }
    // Concerns only units away from the staging province, so it brings up stragglers without
    // calling back those told to advance from it.
    OrderUnits(fTargetProvince, false, fTargetProvince);
}

void TAttackProvinceMission::Execute() { GatherAndAttack(); }

bool TAttackProvinceMission::ReleaseForces() {
    // An attack that is ready and not on hold refuses to give up its units.
    if (fOnHold == 0 && SatisfactionInProvince() > 1.0f) return false;
    ReleaseMovableUnits();
    return true;
}

TMission* TAttackProvinceMission::CheckStillValid() {
    if (fTargetProvince == -1 && !ChooseStagingProvince()) return nullptr;
    const int16_t holder = ProvinceOwner(fAttackTarget);
    // If the target has fallen to the owner and the province behind it is still the victim's, the
    // mission moves on: with target 12 and 15 behind it, the target becomes 15 and nothing is left
    // behind that. A target taken by a third country ends the mission.
    if (holder == fOwner) {
        // Taken: on to the province behind it while that is still the victim's.
        if (fSubsequentProvince == -1 || ProvinceOwner(fSubsequentProvince) != fVictim) return nullptr;
        fAttackTarget = fSubsequentProvince;
        fSubsequentProvince = -1;
        // The answer is not needed here: if no staging province is found, fTargetProvince is -1
        // and the next check or GatherAndAttack chooses again.
        ChooseStagingProvince();
    } else if (holder == fVictim) {
        // The target is unchanged, but the gathering province may have been lost; the attack goes
        // on only if another can be found.
        if (ProvinceMaster(fTargetProvince) != fOwner && !ChooseStagingProvince()) return nullptr;
    } else {
        return nullptr;
    }
    // At war, the power keeps only the offensives against a country it fights. The owner
    // asked about is the target's now: after moving on that is the victim's, not the
    // power's own (which would drop every onward attack made in a war).
    const int16_t enemy = ProvinceOwner(fAttackTarget);
    if (AtWarWithAnyone(fOwner) && !CountriesAtWar(fOwner, enemy)) return nullptr;
    return this;
}

bool TAttackProvinceMission::Matches(int16_t kind, int16_t province, int16_t /*zone*/) const {
    // Both kinds of attack match, so asking for a plain attack also finds an onward one on the
    // same target.
    return (kind == kMissionAttack || kind == kMissionAttackOnward) && province == fAttackTarget;
}

void TAttackProvinceMission::WriteAttackPart(TStream& stream) {
    WriteArmyPart(stream);
    stream.WriteShort(fAttackTarget);
    stream.WriteShort(fSubsequentProvince);
}

// Answers through the arguments, leaving the mission's own targets as they are until the caller
// has read everything it needs.
void TAttackProvinceMission::ReadAttackPart(TStream& stream, int16_t& target, int16_t& subsequent) const {
    target = stream.ReadShort();
    subsequent = stream.ReadShort();
    CheckRecord(IsProvinceOrNone(target) && IsProvinceOrNone(subsequent));
}

void TAttackProvinceMission::WriteTo(TStream& stream) { WriteAttackPart(stream); }

void TAttackProvinceMission::ReadFrom(TStream& stream) {
    ReadKeepingFields([&] {
        TArmyRecord record = ReadMissionAndArmy(stream);
        int16_t target = -1;
        int16_t subsequent = -1;
        ReadAttackPart(stream, target, subsequent);
        // Nothing of the army or the targets is replaced until the last field has been read and
        // checked.
        TakeArmyRecord(std::move(record));
        fAttackTarget = target;
        fSubsequentProvince = subsequent;
    });
}

// --- TInvadeMission ----------------------------------------------------------------------------------------

TInvadeMission::~TInvadeMission() { FreeObject(std::exchange(fBeachhead, nullptr)); }

void TInvadeMission::Initialize() {
    // A fleet that is already there is kept, so a second call does not make another.
    if (fBeachhead == nullptr) {
        fBeachhead = NewMission(fOwner, kMissionBeachhead, fAttackTarget, fZone, -1);
        if (fBeachhead == nullptr) KV_NIL_POINTER();
        else fBeachhead->SetInvasion(this);
    }
    fOperationBits = kLandOffensive | kNavalOffensive;
    if (fAttackTarget >= 0) fVictim = ProvinceOwner(fAttackTarget);
}

void TInvadeMission::UpdateAssessment() {
    // The fleet is assessed before the army. SetNeeds below reaches it once more, because this
    // class's version passes the call on.
    if (fBeachhead != nullptr) fBeachhead->UpdateAssessment();
    ComputePriority();
    ComputeImportance();
    SetNeeds();
}

void TInvadeMission::SetNeeds() {
    TAttackProvinceMission::SetNeeds();
    if (fBeachhead != nullptr) fBeachhead->SetNeeds();
}

int32_t TInvadeMission::ComputeNeeds(TNeedsVector& needs, bool countSurplus) {
    // Army and fleet add into the same vector. Each part is clamped by itself, so their sum is
    // made in 64 bits and clamped again.
    int64_t sum = TArmyMission::ComputeNeeds(needs, countSurplus);
    if (fBeachhead != nullptr) sum += fBeachhead->ComputeNeeds(needs, countSurplus);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

float TInvadeMission::CostOfNeeds() const {
    return TArmyMission::CostOfNeeds() + (fBeachhead != nullptr ? fBeachhead->CostOfNeeds() : 0.0f);
}

// Here failure has a second meaning: if the owner or a subject holds a neighbour of the target, an
// attack by land is possible and the invasion has no more purpose. Otherwise the army gathers in
// the owner's capital.
bool TInvadeMission::ChooseStagingProvince() {
    fTargetProvince = -1;
    const ProvinceRec* rec = Province(fAttackTarget);
    if (rec != nullptr) {
        const int count = std::min<int>(rec->fNeighbourCount, kProvinceNeighbourSlots);
        for (int n = 0; n < count; ++n) {
            if (ProvinceMaster(rec->fNeighbours[n]) == fOwner) return false; // reached by land now
        }
    }
    fTargetProvince = CapitalProvinceOf(fOwner);
    return fTargetProvince != -1;
}

void TInvadeMission::Execute() {
    if (fBeachhead != nullptr) fBeachhead->Execute();
    // The army goes in once a task force of the owner has landed on the target.
    const ProvinceRec* rec = Province(fAttackTarget);
    // Bit n of fMarks stands for great power n, so for owner 3 the bit tested is 8. The check on
    // the owner comes first because it keeps the shift within range.
    if (rec != nullptr && IsGreatPowerId(fOwner) && (rec->fMarks & (1u << fOwner)) != 0) GatherAndAttack();
}

void TInvadeMission::AssignShip(TObject* ship, int16_t reassess) {
    if (fBeachhead != nullptr) fBeachhead->AssignShip(ship, reassess);
}

void TInvadeMission::RemoveShip(TObject* ship, int16_t flag) {
    if (fBeachhead != nullptr) fBeachhead->RemoveShip(ship, flag);
}

void TInvadeMission::ForgetTaskForce(TObject* taskForce) {
    if (fBeachhead != nullptr) fBeachhead->ForgetTaskForce(taskForce);
}

void TInvadeMission::SetOnHold(int32_t value) {
    TMission::SetOnHold(value);
    if (fBeachhead != nullptr) fBeachhead->SetOnHold(value);
}

bool TInvadeMission::ReleaseForces() {
    // The fleet is asked first. If it refuses, the army stays too, so the two halves are not
    // split; if it agrees, the army goes even when it is strong enough to attack.
    if (fBeachhead != nullptr && !fBeachhead->ReleaseForces()) return false;
    ReleaseMovableUnits();
    return true;
}

TMission* TInvadeMission::CheckStillValid() {
    // The attack's check chooses again only when the gathering province was lost, and the
    // capital seldom is: the invasion would outlive a target that the army can now walk to.
    if (!ChooseStagingProvince()) return nullptr;
    return TAttackProvinceMission::CheckStillValid();
}

bool TInvadeMission::Matches(int16_t kind, int16_t province, int16_t zone) const {
    // The army's side checks kind and target; the zone is left for the fleet to judge.
    return kind == kMissionInvade && province == fAttackTarget && fBeachhead != nullptr &&
           fBeachhead->Matches(kind, province, zone);
}

// Answers the larger of two costs, not their sum: the arms in the units already held, and the arms
// in the land units picked to fill what is lacking. Held units worth 30 and picks worth 45 give
// 45. Only the army's needs go in, and a pick that is a ship adds nothing.
float TInvadeMission::ArmsNeeded() const {
    float current = 0.0f;
    for (const TMilitaryUnit* unit : fUnits) current += static_cast<float>(ArmsCost(*unit));
    const TArmyAttributes have = AssignedStrength();
    TNeedsVector needs{};
    for (int i = 0; i < kArmyAttributes; ++i) {
        // A lack of 7.9 counts as 7 and one of 0.6 as none. The clamp is done while the value is
        // still a double, because converting one out of range to an integer is undefined.
        const double lack = std::trunc(static_cast<double>(fNeeds[static_cast<size_t>(i)]) - have[static_cast<size_t>(i)]);
        needs[static_cast<size_t>(i)] = static_cast<int32_t>(std::clamp<double>(lack, INT32_MIN, INT32_MAX));
    }
    float raised = 0.0f;
    bool isShip = false;
    int16_t choice = -1;
    for (int pick = 0; pick < kMostArmsPicks && ChooseUnitToBuild(fOwner, needs, isShip, choice, nullptr, nullptr);
         ++pick) {
        if (!isShip) raised += static_cast<float>(UnitTypeArmsCost(choice));
    }
    return std::max(raised, current);
}

void TInvadeMission::WriteTo(TStream& stream) {
    // An invasion is never made without its fleet (see Initialize); the fleet's record
    // is part of the invasion's.
    if (fBeachhead == nullptr) {
        KV_NIL_POINTER();
        KV_STREAM_FAILURE(kStreamParameterError);
    }
    // The fleet's record goes last, where ReadFrom expects it.
    WriteAttackPart(stream);
    fBeachhead->WriteTo(stream);
}

// The new fleet is held outside the lambda so that the handler can free it if any part of the
// record fails; the old fleet stays in place until all has been read. The zone passed to the maker
// is raised to at least 0, since makers are registered separately for calls with a zone and
// without.
void TInvadeMission::ReadFrom(TStream& stream) {
    TMission* fleet = nullptr;
    try {
        ReadKeepingFields([&] {
            TArmyRecord record = ReadMissionAndArmy(stream);
            int16_t target = -1;
            int16_t subsequent = -1;
            ReadAttackPart(stream, target, subsequent);
            // A new fleet reads its record; it replaces the old one only when that was good.
            fleet = NewMission(fOwner, kMissionBeachhead, target, std::max<int16_t>(fZone, 0), -1);
            CheckRecord(fleet != nullptr);
            fleet->ReadFrom(stream);
            // Taken only after the fleet's record has been read in full, so a bad fleet does not
            // cost the invasion its army.
            TakeArmyRecord(std::move(record));
            fAttackTarget = target;
            fSubsequentProvince = subsequent;
        });
    } catch (...) {
        FreeObject(fleet);
        throw;
    }
    // From here the mission owns the new fleet, which must also be told of its invasion, as
    // Initialize does for one it makes itself.
    FreeObject(std::exchange(fBeachhead, fleet));
    fleet->SetInvasion(this);
}

// --- registration ---------------------------------------------------------------------------------------------

void RegisterArmyMissions() {
    for (const TClassRecord* record : {&TArmyMission::kClassRecord, &TDefendProvinceMission::kClassRecord,
                                       &TAttackProvinceMission::kClassRecord, &TInvadeMission::kClassRecord}) {
        RegisterClassRecord(record);
    }
    // Kinds 0 and 3 with a zone, and kind 4, are the navy's; kind 1 takes no zone. A side
    // that another maker serves already (a test's own missions) keeps it.
    const auto join = [](int16_t kind, bool withZone) {
        // Zone 0 stands for a call with a zone and -1 for one without; the two sides of a kind are
        // registered apart.
        if (!IsMissionKindRegistered(kind, withZone ? int16_t{0} : int16_t{-1})) {
            RegisterMissionMaker(kind, withZone, &MakeArmyMission);
        }
    };
    join(kMissionAttack, false);
    // An onward attack is served both with a zone and without, and MakeArmyMission builds the same
    // mission either way.
    join(kMissionAttackOnward, false);
    join(kMissionAttackOnward, true);
    join(kMissionInvade, true);
    join(kMissionDefend, false);
}
