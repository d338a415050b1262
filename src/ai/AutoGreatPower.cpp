/*
 * Runs a great power played by the computer: ministers decide on trade, building and diplomacy,
 * and a list of missions holds the units and ships. An interest level for each province and sea
 * zone decides where a mission may start, and launching one raises that level so it isn't launched
 * twice. Each mission update hands garrisons to defend missions, reassesses and validates the
 * missions, then assigns forces and plans purchases. Saved records are read into a separate set of
 * fields and taken over only afterwards, so a refused record can be dropped. A power turned colony
 * loses its ministers, city and missions, and many methods here test for that before acting.
 */
#include "ai/AutoGreatPower.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>

#include "ai/ArmyMission.h"
#include "ai/CityInteriorMinister.h"
#include "ai/DefenseMinister.h"
#include "ai/ForeignMinister.h"
#include "ai/MilitaryRating.h"
#include "ai/Minister.h"
#include "ai/Mission.h"
#include "ai/NavyMission.h"
#include "economy/City.h"
#include "economy/DiplomacyMgr.h"
#include "economy/RecordIo.h"
#include "economy/ShortMath.h"
#include "services/GameObjects.h"
#include "services/Services.h"
#include "services/TurnEngine.h"
#include "framework/Failure.h"
#include "framework/Random.h"
#include "framework/Stream.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "map/Unit.h"

KV_IMPLEMENT_CLASS(TAutoGreatPower, TGreatPower)

namespace {

constexpr int16_t kFishCommodity = 19;
constexpr int16_t kLivestockCommodity = 20;
// The most a pass of ValidateMissions may be repeated: a mission that hands back a new
// replacement every time would otherwise never let the passes end.
constexpr int kMostValidationPasses = 1000;
// A province's defend mission is looked for with no zone: a fleet's mission matches its
// zone's id, and 0 is a zone's.
constexpr int16_t kNoZone = -1;

// The three interest levels are 0 for none, 1 for open to a mission and 2 for a mission already
// launched there. LaunchOperation acts only on 1.
bool IsInterest(uint8_t value) { return value <= 2; }

bool IsReservedGood(int16_t commodity) {
    return commodity >= kFirstReservedGood && commodity < kFirstReservedGood + kReservedGoods;
}

// Call it only after IsReservedGood said yes: it does no range check of its own, and a lower
// commodity would turn into a huge index.
size_t ReservedIndex(int16_t commodity) { return static_cast<size_t>(commodity - kFirstReservedGood); }

// Without a map nothing counts as unreachable, so a province then gets interest 1 rather than 0.
bool Reachable(int16_t province, int16_t country) {
    return gMapMgr == nullptr || !gMapMgr->ProvinceUnreachable(province, country);
}

// The sea zone a country's home port opens onto (the first of the port zone's neighbours),
// -1 when it has no home port or the port no neighbour.
int16_t ZoneBeforeHomePort(int16_t country) {
    const TPortZone* port = gOcean != nullptr ? gOcean->HomePortZone(country) : nullptr;
    if (port == nullptr || port->fNeighbourZones.empty()) return -1;
    return static_cast<int16_t>(GetZoneId(port->fNeighbourZones.front()));
}

// Gives the port's own zone, not the one in front of it; -1 stands for no home port, as in
// ZoneBeforeHomePort.
int16_t HomePortZoneId(int16_t country) {
    const TPortZone* port = gOcean != nullptr ? gOcean->HomePortZone(country) : nullptr;
    return port != nullptr ? static_cast<int16_t>(GetZoneId(port)) : int16_t{-1};
}

} // namespace

TAutoGreatPower::TAutoGreatPower() = default;

// Besides the live ministers and missions this frees those that were read aside but never taken,
// which the power owns just as much.
TAutoGreatPower::~TAutoGreatPower() {
    DropReadAside();
    DeleteMissions();
    FreeMinisters();
}

// Each slot is set to null after the free, so the typed getters give null and a later
// FreeMinisters finds nothing old to free.
void TAutoGreatPower::FreeMinisters() {
    for (TMinister*& minister : fMinisters) {
        FreeObject(minister);
        minister = nullptr;
    }
}

// Old ministers are freed before new ones take their slots. Interests and missions end up empty,
// so whoever starts the power calls CreateDefensiveMissions afterwards, once it has its provinces.
void TAutoGreatPower::InitComputerPower(int16_t id, int16_t, int16_t interior, int16_t foreign, int16_t defense) {
    Init(id, 0);
    fReservedGoods.fill(0);
    FreeMinisters();
    fMinisters[kDefenseMinisterKind] = NewMinister(kDefenseMinisterKind, defense, this);
    fMinisters[kForeignMinisterKind] = NewMinister(kForeignMinisterKind, foreign, this);
    fMinisters[kInteriorMinisterKind] = NewMinister(kInteriorMinisterKind, interior, this);
    if (TCityInteriorMinister* minister = InteriorMinister()) minister->SetRequest(1, 2);
    fProvinceInterest.fill(0);
    fZoneInterest.fill(0);
    DeleteMissions();
}

// --- the ministers ------------------------------------------------------------------------------

TForeignMinister* TAutoGreatPower::ForeignMinister() const {
    // The cast gives null both for an empty slot and for a minister of another class, which is why
    // callers test the result each time.
    return dynamic_cast<TForeignMinister*>(fMinisters[kForeignMinisterKind]);
}

TCityInteriorMinister* TAutoGreatPower::InteriorMinister() const {
    return dynamic_cast<TCityInteriorMinister*>(fMinisters[kInteriorMinisterKind]);
}

TDefenseMinister* TAutoGreatPower::DefenseMinister() const {
    return dynamic_cast<TDefenseMinister*>(fMinisters[kDefenseMinisterKind]);
}

TObject* TAutoGreatPower::MinisterObject(int16_t kind) const {
    return kind >= 0 && kind < kMinisterKinds ? fMinisters[static_cast<size_t>(kind)] : nullptr;
}

// A shell has no ministers: its thresholds use personality 0.
int16_t TAutoGreatPower::InteriorPersonality() const {
    return fMinisters[kInteriorMinisterKind] != nullptr ? fMinisters[kInteriorMinisterKind]->Personality() : int16_t{0};
}

int16_t TAutoGreatPower::ForeignPersonality() const {
    return fMinisters[kForeignMinisterKind] != nullptr ? fMinisters[kForeignMinisterKind]->Personality() : int16_t{0};
}

int16_t TAutoGreatPower::DefensePersonality() const {
    return fMinisters[kDefenseMinisterKind] != nullptr ? fMinisters[kDefenseMinisterKind]->Personality() : int16_t{0};
}

// --- the saved record -----------------------------------------------------------------------------

uint8_t TAutoGreatPower::MinisterBits() const {
    // Bit n stands for minister kind n: with kinds 0 and 2 present the result is 1 + 4 = 5.
    // ReadMinistersAside uses the same bits to know which minister records follow.
    uint8_t bits = 0;
    for (int kind = 0; kind < kMinisterKinds; ++kind) {
        if (fMinisters[static_cast<size_t>(kind)] != nullptr) bits = static_cast<uint8_t>(bits | (1u << kind));
    }
    return bits;
}

// Empty slots write nothing and the rest go in ascending kind, the order in which
// ReadMinistersAside expects them; both must change together.
void TAutoGreatPower::WriteMinisters(TStream& stream) {
    for (TMinister* minister : fMinisters) {
        if (minister != nullptr) minister->WriteTo(stream);
    }
}

void TAutoGreatPower::ReadMinistersAside(TStream& stream, uint8_t bits) {
    for (int kind = 0; kind < kMinisterKinds; ++kind) {
        if ((bits & (1u << kind)) == 0) continue;
        // Each minister goes into the set read aside as soon as it is read, so when a later one
        // fails DropReadAside still finds and frees it.
        fAside.ministers[static_cast<size_t>(kind)] = ReadMinister(stream, static_cast<int16_t>(kind), this);
    }
}

// The order here (reserved goods, province interests, zone interests, mission count, missions) is
// the one ReadExtraAside reads back. The mission list counts from 1.
void TAutoGreatPower::WriteTo(TStream& stream) {
    TGreatPower::WriteTo(stream);
    WriteShortsBE(stream, fReservedGoods);
    stream.WriteBytes(fProvinceInterest.data(), kInterestProvinces);
    stream.WriteBytes(fZoneInterest.data(), kInterestZones);
    stream.WriteLong(fMissions.GetCount());
    for (int32_t i = 1; i <= fMissions.GetCount(); ++i) stream.WriteObject(fMissions.At(i));
}

namespace {

// The navy mission of a mission: itself, or an invasion's fleet; null for the others.
TNavyMission* NavyPartOf(TObject* mission) {
    auto* held = dynamic_cast<TMission*>(mission);
    return held != nullptr ? dynamic_cast<TNavyMission*>(held->AsNavyMission()) : nullptr;
}

} // namespace

void TAutoGreatPower::WriteSupplement(TStream& stream) {
    TGreatPower::WriteSupplement(stream);
    WriteSupplementPart(stream, [this](TStream& part) {
        // The floats travel as their raw 32 bits, in the order in which ReadSupplement assigns
        // them back.
        for (const float figure : {fGarrisonPerProvince, fExtraDefensePerProvince, fSeaNeedPerMission}) {
            part.WriteLong(std::bit_cast<int32_t>(figure));
        }
        part.WriteLong(fMissions.GetCount());
        for (int32_t i = 1; i <= fMissions.GetCount(); ++i) {
            const TNavyMission* navy = NavyPartOf(fMissions.At(i));
            // A mission without a fleet still writes a pair, so the reader can match pairs to
            // missions by position alone. For such a mission ReadSupplement accepts only -1 in
            // both places.
            const TNavyMission::Links links = navy != nullptr ? navy->SavedLinks() : TNavyMission::Links{};
            part.WriteLong(links.taskForce);
            part.WriteLong(links.recon);
        }
    });
}

// Within this part everything is read and checked into locals first; the power's figures and its
// missions' links change only after the last check.
void TAutoGreatPower::ReadSupplement(TStream& stream) {
    TGreatPower::ReadSupplement(stream);
    ReadSupplementPart(stream, [this](TStream& part) {
        std::array<float, 3> figures{};
        for (float& figure : figures) {
            figure = std::bit_cast<float>(part.ReadLong());
            // Any 32 bits can arrive here, and some of them spell infinity or not-a-number, which
            // would spread through every later sum.
            CheckRecord(std::isfinite(figure));
        }
        // The navy missions' links, one pair a mission: every one is found before any is
        // taken. A supplement written before they were carried ends here; one written for
        // other missions than the record gave (a record read from a stream that carries no
        // objects holds none) is passed over.
        struct Found {
            TNavyMission* navy;
            TTaskForce* force;
            TShip* recon;
        };
        std::vector<Found> found;
        // The test for more data must come first, since the count is read only when something is
        // left. With a count that differs from the list, no pair is read and no link changes.
        if (SupplementHasMore(part) && part.ReadLong() == fMissions.GetCount()) {
            for (int32_t i = 1; i <= fMissions.GetCount(); ++i) {
                TNavyMission::Links links;
                links.taskForce = part.ReadLong();
                links.recon = part.ReadLong();
                TNavyMission* navy = NavyPartOf(fMissions.At(i));
                Found entry{navy, nullptr, nullptr};
                if (navy == nullptr) {
                    CheckRecord(links.taskForce == -1 && links.recon == -1);
                    continue;
                }
                CheckRecord(navy->FindLinks(links, entry.force, entry.recon));
                // A task force is formed by one mission.
                CheckRecord(entry.force == nullptr || std::none_of(found.begin(), found.end(), [&](const Found& f) {
                                return f.force == entry.force;
                            }));
                found.push_back(entry);
            }
        }
        // Nothing is assigned above this point, so a refusal in the checks leaves the old figures
        // and links in place.
        fGarrisonPerProvince = figures[0];
        fExtraDefensePerProvince = figures[1];
        fSeaNeedPerMission = figures[2];
        for (const Found& entry : found) entry.navy->TakeLinks(entry.force, entry.recon);
    });
}

// Everything lands in the set read aside, not in the live fields. ReadFrom drops that set when a
// check here refuses the record.
void TAutoGreatPower::ReadExtraAside(TStream& stream, int16_t id) {
    ReadShortsBE(stream, fAside.reserved);
    stream.ReadBytes(fAside.provinces.data(), kInterestProvinces);
    stream.ReadBytes(fAside.zones.data(), kInterestZones);
    CheckRecord(std::all_of(fAside.provinces.begin(), fAside.provinces.end(), IsInterest));
    CheckRecord(std::all_of(fAside.zones.begin(), fAside.zones.end(), IsInterest));
    const int32_t count = stream.ReadLong();
    // The bound is checked before the loop, so a damaged count can neither run it backwards nor
    // ask for more missions than a list holds.
    CheckRecord(count >= 0 && count <= kMaxPtrListCount);
    // The missions name units by position in the army read aside with this record.
    const TArmyBeingRead army(id, ArmyCountBeingRead());
    for (int32_t i = 0; i < count; ++i) {
        TObject* object = nullptr;
        if (!stream.ReadObject(object)) break; // a stream that carries no objects
        if (object == nullptr) continue;
        auto* mission = dynamic_cast<TMission*>(object);
        if (mission == nullptr) {
            // This object is not yet in the set read aside, so DropReadAside would not find it; it
            // has to be freed before the record is refused.
            FreeObject(object);
            RefuseRecord();
        }
        // Added before the owner check on purpose: if that check refuses the record, the mission
        // already belongs to the set read aside and is freed with it.
        fAside.missions.push_back(mission);
        CheckRecord(mission->Owner() == id);
    }
}

// Ownership passes from the set read aside to the live fields, after the old ministers and
// missions are freed. It has to run once the army itself was taken, because the missions turn
// their saved positions into units here.
void TAutoGreatPower::TakeReadAside() {
    FreeMinisters();
    fMinisters = fAside.ministers;
    // Only the pointers were copied above. Without clearing them here, the next DropReadAside
    // would free ministers that are in use.
    fAside.ministers.fill(nullptr);
    fReservedGoods = fAside.reserved;
    fProvinceInterest = fAside.provinces;
    fZoneInterest = fAside.zones;
    DeleteMissions();
    for (TMission* mission : fAside.missions) {
        fMissions.AddTail(mission);
        // The army was taken with the record: the army missions take their units.
        if (auto* army = dynamic_cast<TArmyMission*>(mission)) army->TakeReadUnits();
    }
    fAside.missions.clear();
}

// Frees what was read but not taken, and leaves the set empty. That lets it run before a read,
// after a failed one and in the destructor without freeing anything twice.
void TAutoGreatPower::DropReadAside() {
    for (TMinister*& minister : fAside.ministers) {
        FreeObject(minister);
        minister = nullptr;
    }
    for (TMission* mission : fAside.missions) FreeObject(mission);
    fAside.missions.clear();
}

void TAutoGreatPower::ReadFrom(TStream& stream) {
    // Anything left over from an earlier read is freed first, since the new read stores its
    // ministers over the same slots.
    DropReadAside();
    try {
        TGreatPower::ReadFrom(stream);
    } catch (...) {
        DropReadAside();
        throw;
    }
}

// --- interest and missions ----------------------------------------------------------------------------

uint8_t TAutoGreatPower::ProvinceInterest(int16_t province) const {
    // A province off the table reads as 0, so LaunchOperation called with province -1 and no zone
    // launches nothing.
    return province >= 0 && province < kInterestProvinces ? fProvinceInterest[static_cast<size_t>(province)] : uint8_t{0};
}

uint8_t TAutoGreatPower::ZoneInterest(int16_t zone) const {
    return zone >= 0 && zone < kInterestZones ? fZoneInterest[static_cast<size_t>(zone)] : uint8_t{0};
}

void TAutoGreatPower::SetProvinceInterest(int16_t province, uint8_t value) {
    if (province >= 0 && province < kInterestProvinces && IsInterest(value)) {
        fProvinceInterest[static_cast<size_t>(province)] = value;
    }
}

// A zone outside the table or a value above 2 is ignored. MarkCountryInterest relies on this when
// ZoneBeforeHomePort gives it -1.
void TAutoGreatPower::SetZoneInterest(int16_t zone, uint8_t value) {
    if (zone >= 0 && zone < kInterestZones && IsInterest(value)) fZoneInterest[static_cast<size_t>(zone)] = value;
}

int16_t TAutoGreatPower::LaunchOperation(int16_t kind, int16_t province, int16_t zone, int16_t second) {
    // A shell (a colony now) has no defense minister to run missions: it launches none.
    if (fMinisters[kDefenseMinisterKind] == nullptr) return 0;
    // Without a zone the province's interest is the gate, otherwise the zone's. An example:
    // defend, province 12, zone -1, second -1 with interest 1 adds a mission, raises province 12
    // to 2 and returns -1; the same call again finds 2 and returns 0.
    if (zone < 0) {
        if (ProvinceInterest(province) != 1) return 0;
    } else {
        if (ZoneInterest(zone) != 1) return zone;
        // A zone given without any province can only be defended, so the kind the caller asked for
        // is replaced.
        if (province == -1 && second == -1) kind = kMissionDefend;
    }
    TMission* mission = NewMission(fId, kind, province, zone, second);
    if (mission == nullptr) {
        // A kind no mission class serves yet launches nothing; a registered one that makes
        // nothing is a fault of its maker.
        if (IsMissionKindRegistered(kind, zone)) ReportNilPointer(__FILE__, __LINE__);
        AILog("%d: no mission of kind %d for province %d zone %d\n", fId, kind, province, zone);
        return 0;
    }
    fMissions.AddTail(mission);
    // Level 2 is what stops a second launch at the same place. It stays until some caller sets the
    // interest again, and after a reset to 1 a mission may start there anew.
    if (province != -1) SetProvinceInterest(province, 2);
    if (zone >= 0) SetZoneInterest(zone, 2);
    if (second != -1) SetProvinceInterest(second, 2);
    return second;
}

// Meant for a power without missions. It sets interests back to 1 without looking at the mission
// list, so a second call would add a second defend mission for the same places. Provinces that
// can't be reached get 0, and LaunchOperation then passes them over.
void TAutoGreatPower::CreateDefensiveMissions() {
    for (int32_t n = 1; n <= fProvinces.Count(); ++n) {
        const auto province = static_cast<int16_t>(fProvinces.At(n));
        SetProvinceInterest(province, Reachable(province, fId) ? 1 : 0);
        LaunchOperation(kMissionDefend, province, -1, -1);
    }
    const int16_t sea = ZoneBeforeHomePort(fId);
    if (sea >= 0) {
        SetZoneInterest(sea, 1);
        LaunchOperation(kMissionDefend, -1, sea, -1);
    }
    const int16_t port = HomePortZoneId(fId);
    if (port >= 0) {
        SetZoneInterest(port, 1);
        LaunchOperation(kMissionDefend, -1, port, -1);
    }
}

// Writes over whatever level was there, 2 included, but leaves missions already running alone. For
// a great power the sea zone before the home port of its best related country is marked in the
// same way.
void TAutoGreatPower::MarkCountryInterest(int16_t country, bool on) {
    const TCountry* target = Country(country);
    if (target == nullptr) return;
    for (int32_t n = 1; n <= target->Provinces().Count(); ++n) {
        const auto province = static_cast<int16_t>(target->Provinces().At(n));
        SetProvinceInterest(province, on && Reachable(province, fId) ? 1 : 0);
    }
    const uint8_t value = on ? 1 : 0;
    SetZoneInterest(ZoneBeforeHomePort(country), value);
    if (IsGreatPowerId(country)) {
        const TDiplomacyMgr* diplomacy = DiplomacyMgr();
        const int16_t friendOf = diplomacy != nullptr ? diplomacy->BestRelatedCountry(country, 0) : int16_t{-1};
        if (friendOf >= 0) SetZoneInterest(ZoneBeforeHomePort(friendOf), value);
    }
}

// CheckStillValid answers with the mission itself to keep it, null to drop it, or another mission
// to put in its place. A change shifts the positions, so the search starts over: with A, B, C and
// B replaced by D, the list becomes A, C, D and the next pass begins at A again.
void TAutoGreatPower::ValidateMissions() {
    for (int pass = 0; pass < kMostValidationPasses; ++pass) {
        bool changed = false;
        for (int32_t i = 1; i <= fMissions.GetCount() && !changed; ++i) {
            auto* mission = static_cast<TMission*>(fMissions.At(i));
            TMission* kept = mission->CheckStillValid();
            if (kept == mission) continue;
            // Taken out of the list before it is freed, so the list at no time holds a mission
            // that is gone.
            fMissions.RemoveAt(i);
            FreeObject(mission);
            if (kept != nullptr) fMissions.AddTail(kept);
            changed = true;
        }
        if (!changed) return;
    }
    AILog("%d: the missions kept replacing themselves\n", fId);
}

void TAutoGreatPower::UpdateMissions(int32_t) {
    if (fCity == nullptr) return;
    // The units that never move defend the province they stand in.
    for (int32_t i = 1; i <= fArmy.GetCount(); ++i) {
        auto* unit = dynamic_cast<TMilitaryUnit*>(fArmy.At(i));
        if (unit == nullptr || UnitTypeClass(unit->Type()) != 0) continue;
        // A unit that some mission holds is left where it is, because assigning it again would
        // pull it out of that mission.
        bool held = false;
        for (int32_t m = 1; m <= fMissions.GetCount() && !held; ++m) {
            held = static_cast<TMission*>(fMissions.At(m))->HoldsUnit(unit);
        }
        if (held) continue;
        // With no defend mission for its province the unit stays unassigned, and the next update
        // looks again.
        if (TMission* defend = FindMission(fMissions, kMissionDefend, unit->Location(), kNoZone)) {
            defend->AssignUnit(unit, 1);
        }
    }
    // The order of these steps matters: all missions are reassessed before validation may free or
    // replace some, and forces and purchases are planned only for those that remain.
    for (int32_t m = 1; m <= fMissions.GetCount(); ++m) static_cast<TMission*>(fMissions.At(m))->UpdateAssessment();
    ValidateMissions();
    SetOperationHolds();
    AssignForces();
    PlanMilitaryPurchases();
}

// Each mission leaves the list before it is freed. An army mission's units forget it as it goes,
// so the units must still exist at this point.
void TAutoGreatPower::DeleteMissions() {
    while (fMissions.GetCount() > 0) FreeObject(fMissions.RemoveHead());
}

// --- provinces and the empire -------------------------------------------------------------------------

void TAutoGreatPower::AddProvince(int16_t province) {
    TGreatPower::AddProvince(province);
    // Setting the level to 1 opens the province for a defend mission even when an attack on it had
    // raised it to 2. An unreachable province gets 0 and no mission.
    SetProvinceInterest(province, Reachable(province, fId) ? 1 : 0);
    LaunchOperation(kMissionDefend, province, -1, -1);
}

void TAutoGreatPower::RemoveProvince(int16_t province) {
    // The mission goes before the base class gives up the province, so no defend mission is left
    // behind for land the power no longer holds.
    if (TMission* defend = FindMission(fMissions, kMissionDefend, province, kNoZone)) {
        fMissions.RemoveAt(fMissions.IndexOf(defend));
        FreeObject(defend);
    }
    TGreatPower::RemoveProvince(province);
}

// The new member's provinces are opened without the reachability test that the power's own go
// through. Of its sea only the zone in front of the home port gets a mission, not the port zone
// itself.
void TAutoGreatPower::MemberJoined(int16_t country) {
    const TCountry* member = Country(country);
    if (member == nullptr) return;
    for (int32_t n = 1; n <= member->Provinces().Count(); ++n) {
        const auto province = static_cast<int16_t>(member->Provinces().At(n));
        SetProvinceInterest(province, 1);
        LaunchOperation(kMissionDefend, province, -1, -1);
    }
    const int16_t sea = ZoneBeforeHomePort(country);
    if (sea >= 0) {
        SetZoneInterest(sea, 1);
        LaunchOperation(kMissionDefend, -1, sea, -1);
    }
}

void TAutoGreatPower::BecomeColonyOf(int16_t g) {
    // This calls TCountry's version directly and passes over TGreatPower's; the resetting of the
    // great power's own fields follows below.
    TCountry::BecomeColonyOf(g);
    fCash = 0;
    FreeMinisters();
    fCargoLeft = fCargoTotal = 0;
    fTransportCapacity = fTransportUsed = 0;
    fCommittedGrants = 0;
    fBuyBidCount = 0;
    fDiplomacyPolicy.fill(kNoPolicy);
    fGrants.fill(-1);
    fWarTargets.fill(0);
    fTradePolicyTo.fill(kNormalTrade);
    for (TCommodityShorts* values : {&fSupply, &fTransport, &fReservedCounts, &fTraded, &fOrders, &fArriving,
                                     &fLastOrders}) {
        values->fill(0);
    }
    for (auto& row : fLedger) row.fill(0);
    fSales = fPurchases = 0;
    fNotices.DeleteAll();
    fReceivedOffers.DeleteAll();
    ClearTradeNotices();
    if (fCity != nullptr) {
        fCity->Free();
        // From here on a null city marks the power as a shell: DoCity, UpdateMissions,
        // SetTradeOrders, DoForeignPolicy and ReserveGoods all return early on it.
        fCity = nullptr;
    }
    DisbandCivilians();
    if (TDiplomacyMgr* diplomacy = DiplomacyMgr()) diplomacy->ResetCountry(fId);
    fReservedGoods.fill(0);
    fProvinceInterest.fill(0);
    fZoneInterest.fill(0);
    // Missions go before the navy is deleted below, since fleet missions refer to task forces and
    // ships.
    DeleteMissions();
    if (INavyMgr* navy = Services().navyMgr) navy->DeleteNavyOf(fId);
    if (gMapMgr != nullptr) gMapMgr->ReleaseLandClaims(fId);
    if (TDiplomacyMgr* diplomacy = DiplomacyMgr()) diplomacy->FreeEmpireMembers(fId);
}

void TAutoGreatPower::DisbandCivilians() {
    while (fCivilians.GetCount() > 0) {
        TObject* last = fCivilians.At(fCivilians.GetCount());
        if (auto* unit = dynamic_cast<TUnit*>(last)) unit->LeaveMap();
        // A civilian's Free takes it out of the list.
        const int32_t before = fCivilians.GetCount();
        last->Free();
        // If the list did not shrink, the object did not take itself out. Without this removal the
        // loop would meet the freed object again and never end.
        if (fCivilians.GetCount() == before) fCivilians.RemoveTail();
    }
}

// --- the economy ----------------------------------------------------------------------------------------

void TAutoGreatPower::ComputeTransportSupply() {
    TGreatPower::ComputeTransportSupply();
    // Fish counts as livestock for a computer power: a supply of 5 livestock and 3 fish becomes 8
    // and 0. The sum is clamped to the range of a short.
    fSupply[kLivestockCommodity] = ClampShort(fSupply[kLivestockCommodity] + fSupply[kFishCommodity]);
    fSupply[kFishCommodity] = 0;
}

void TAutoGreatPower::DoCity() {
    if (fCity == nullptr) return;
    if (TCityInteriorMinister* minister = InteriorMinister()) minister->RunCity();
}

void TAutoGreatPower::EndOfTurnEconomy() {
    ComputeTransportSupply();
    DevelopProvinces();
}

int16_t TAutoGreatPower::ChooseCapitalSite() {
    // The minister wants a coastal site of the power's own; on a world that offers none
    // the world's national-capital site serves. A world without either founds no capital,
    // and the new game's set-up refuses it.
    TCityInteriorMinister* minister = InteriorMinister();
    const int16_t site = minister != nullptr ? minister->ChooseCapitalSite() : int16_t{-1};
    return site >= 0 ? site : NationalCapitalSite();
}

void TAutoGreatPower::CapitalFounded(int16_t tile) {
    if (TCityInteriorMinister* minister = InteriorMinister()) minister->SetUpStart(tile);
}

void TAutoGreatPower::DoCivilians() {
    if (TCityInteriorMinister* minister = InteriorMinister()) minister->DoCivilians();
}

void TAutoGreatPower::DoMilitary() {
    // The army's transport for the turn, as every power has it, then the missions' orders.
    TGreatPower::DoMilitary();
    if (TDefenseMinister* minister = DefenseMinister()) minister->RunMissions();
}

void TAutoGreatPower::SetTradeOrders() {
    if (fCity == nullptr) return;
    if (TForeignMinister* minister = ForeignMinister()) minister->PlaceBids();
    bool anyHuman = false;
    for (int16_t g = 0; g < kFirstMinorId; ++g) {
        if (const TGreatPower* power = GreatPowerCountry(g)) anyHuman = anyHuman || power->IsHuman();
    }
    // In a game with no human great power, power 0 alone also runs the ordinary trade orders. They
    // come before SaveTradeOrders so that the saved orders include them.
    if (!anyHuman && fId == 0) TGreatPower::SetTradeOrders();
    SaveTradeOrders();
}

int16_t TAutoGreatPower::ConsiderDeal(int16_t seller, int16_t units, int32_t price, int16_t commodity) {
    TForeignMinister* minister = ForeignMinister();
    // The minister buys only while the commodity is still wanted; otherwise a notice is all that
    // is added. The result is 0 either way, so it doesn't tell the caller which of the two
    // happened.
    if (minister != nullptr && StillBuyingItem(commodity) != 0) {
        minister->BuyOffered(seller, units, price, commodity);
    } else {
        AddTradeNotice(kTradeNoticeBought, seller, 0, commodity, 0);
    }
    return 0;
}

void TAutoGreatPower::PurchaseItem(int16_t commodity, int16_t units, int32_t price) {
    // Negative units are goods leaving the power, and these draw down the reserve first: a reserve
    // of 8 and units of -3 leave 5. It may fall below 0, as with 2 and -5, and ClearTradeOrders
    // then takes nothing from the stock.
    if (units < 0 && IsReservedGood(commodity)) {
        int16_t& reserve = fReservedGoods[ReservedIndex(commodity)];
        reserve = ClampShort(reserve + units);
    }
    TGreatPower::PurchaseItem(commodity, units, price);
}

void TAutoGreatPower::ClearTradeOrders() {
    if (fCity != nullptr) {
        if (TForeignMinister* minister = ForeignMinister()) minister->EndTrade();
    }
    // Takes back what ReserveGoods had added to the stock and what was not sold: stock 12 with
    // reserve 4 goes to 8, stock 3 with reserve 5 stops at 0. The minister's EndTrade above still
    // sees the stock with the reserve in it.
    for (int16_t c = kFirstReservedGood; c < kFirstReservedGood + kReservedGoods; ++c) {
        const int16_t reserve = fReservedGoods[ReservedIndex(c)];
        if (reserve > 0) SetStock(c, static_cast<int16_t>(std::max(0, GetStock(c) - reserve)));
    }
    fReservedGoods.fill(0);
    TGreatPower::ClearTradeOrders();
}

void TAutoGreatPower::PostTradeNews(int16_t commodity, int16_t asker) {
    const TGreatPower* other = GreatPowerCountry(asker);
    if (other == nullptr) return;
    if (other->IsHuman()) {
        const TDiplomacyMgr* diplomacy = DiplomacyMgr();
        const int32_t relation = diplomacy != nullptr ? diplomacy->Relation(fId, asker) : 0;
        // A better relation raises the bar for the draw: relation 128 puts it at 16447 and 255 at
        // 32767. Without a diplomacy manager the relation counts as 0, so any draw above 0
        // reserves goods.
        if (GameRandom() > relation * 32767 / 255) ReserveGoods(commodity);
        return;
    }
    // For another computer power the amount is the smallest of stock, 10 and total cargo: stock 14
    // and cargo 6 give 6.
    const int16_t amount = std::min<int16_t>({GetStock(commodity), int16_t{10}, fCargoTotal});
    SetBuyBid(commodity, amount);
}

void TAutoGreatPower::ReserveGoods(int16_t commodity) {
    // Goods are reserved only in a warehouse: a power without a city has none to offer.
    if (!IsReservedGood(commodity) || fCity == nullptr) return;
    // Reserve, stock and order rise by the same step and belong together. The reserve records how
    // much of the stock was added here, which ClearTradeOrders needs to take it out again.
    // Repeated calls add up until then.
    int16_t& reserve = fReservedGoods[ReservedIndex(commodity)];
    reserve = ClampShort(reserve + kReserveStep);
    SetStock(commodity, ClampShort(GetStock(commodity) + kReserveStep));
    SetBuyBid(commodity, ClampShort(GetTradeOrder(commodity) + kReserveStep));
}

int16_t TAutoGreatPower::ReservedGoods(int16_t commodity) const {
    return IsReservedGood(commodity) ? fReservedGoods[ReservedIndex(commodity)] : int16_t{0};
}

// --- diplomacy ----------------------------------------------------------------------------------------------

void TAutoGreatPower::DoForeignPolicy() {
    if (fCity == nullptr) return;
    if (TForeignMinister* minister = ForeignMinister()) minister->DoTurn();
}

void TAutoGreatPower::PlaceInteriorBid() {
    if (fCity == nullptr) return;
    if (TForeignMinister* minister = ForeignMinister()) minister->SetInteriorMinisterBid();
}

void TAutoGreatPower::PleaseBuy(int16_t commodity, int16_t amount) {
    if (TForeignMinister* minister = ForeignMinister()) minister->PleaseBuy(commodity, amount);
}

void TAutoGreatPower::SetInvolved() {
    if (TForeignMinister* minister = ForeignMinister()) minister->SetInvolved();
}

bool TAutoGreatPower::ImportWanted(int16_t commodity) const {
    const TForeignMinister* minister = ForeignMinister();
    return minister != nullptr && minister->PleaseBuyAmount(commodity) != 0;
}

void TAutoGreatPower::AnswerOffers() {
    TForeignMinister* minister = ForeignMinister();
    for (int32_t index = 1; index <= fReceivedOffers.GetCount(); ++index) {
        // A shell answers no.
        if (minister != nullptr && fCity != nullptr) minister->AnswerOverture(index);
        else RejectOffer(index);
    }
}

void TAutoGreatPower::ReceiveOffer(int16_t from, int16_t code) {
    if (code == kPerilousInvite) {
        const TDiplomacyMgr* diplomacy = DiplomacyMgr();
        // The invitation is dropped before the base class sees it, so it never joins the received
        // offers that AnswerOffers goes through.
        if (diplomacy != nullptr && diplomacy->HasEnemyNotFightingWith(from, fId)) return;
    }
    TGreatPower::ReceiveOffer(from, code);
}

bool TAutoGreatPower::SetDiplomacyPolicy(int16_t country, int16_t code) {
    const bool taken = TGreatPower::SetDiplomacyPolicy(country, code);
    // The war follows once the base class has handled the policy, and the result is still the base
    // class's answer alone.
    if (code == kDeclareWar) DeclareWarOn(country, kCauseAggressive, -1);
    return taken;
}

void TAutoGreatPower::DeclareWarOn(int16_t country, int16_t cause, int16_t other) {
    TGreatPower::DeclareWarOn(country, cause, other);
    SetWarTarget(country);
}

// --- the takeover of a human power ----------------------------------------------------------------------------

TAutoGreatPower* TakeOverHumanPower(int16_t id) {
    auto* human = dynamic_cast<TGreatPower*>(GreatPowerObject(id));
    // Gives null for an id without a great power, for one no human plays and for one that is
    // already a computer power, so a second call for the same id changes nothing.
    if (human == nullptr || !human->IsHuman() || dynamic_cast<TAutoGreatPower*>(human) != nullptr) return nullptr;
    const auto defense = static_cast<int16_t>(GameRandom() % kDefensePersonalities);
    const auto foreign = static_cast<int16_t>(GameRandom() % kForeignPersonalities);
    const auto interior = static_cast<int16_t>(GameRandom() % kInteriorPersonalities);
    auto* computer = new TAutoGreatPower();
    // Set up before the human's state moves in, because this call clears interests, missions and
    // reserves and must not run over the moved state. The personalities are passed as interior,
    // foreign, defense, not in the order they were drawn.
    computer->InitComputerPower(id, kPlayerComputer, interior, foreign, defense);
    human->MoveStateInto(*computer);
    // The id leads to the new power before the old one is freed, so a lookup in between never
    // meets a power that is gone.
    SetCountryObject(id, computer);
    human->Free();
    // Comes last because it walks the province list, which is filled only once the human's state
    // has moved over.
    computer->CreateDefensiveMissions();
    return computer;
}

namespace {

// What the rest of the game asks of the computer players: the strength of forces near a
// province or in a sea zone (the province's or zone's owner is the country asked about),
// and the advisers of a person's power.
class TComputerPlayerAnswers final : public IComputerPlayers {
public:
    // The leading :: is needed here and below: without it the name would find this member itself
    // and the call would never end.
    void RateMilitaryStrength() override { ::RateMilitaryStrength(); }
    float EnemyStrengthNear(int16_t province, int16_t /*country*/) const override {
        return ::EnemyStrengthNear(province);
    }
    float ProvinceArmyStrength(int16_t province, int16_t /*country*/) const override {
        return ::ProvinceArmyStrength(province);
    }
    float EnemyNavyStrengthInZone(int16_t zone, int16_t country) const override {
        // The free function takes the country first and a zone object rather than an id, so the
        // arguments are swapped and the zone looked up.
        return ::EnemyNavyStrengthInZone(country, FindZone(zone));
    }
    float NavyStrengthInZone(int16_t zone, int16_t country) const override {
        return ::NavyStrengthInZone(country, FindZone(zone));
    }
    TObject* NewAdviser(int16_t kind, TGreatPower& power) const override { return ::NewAdviser(kind, &power); }
    TObject* ReadAdviser(TStream& stream, int16_t kind, TGreatPower& power) const override {
        return ::ReadAdviser(stream, kind, &power);
    }
    void PlaceInteriorBid(TObject& minister) const override {
        // A minister of another class is quietly passed over.
        if (auto* foreign = dynamic_cast<TForeignMinister*>(&minister)) foreign->SetInteriorMinisterBid();
    }
    void AllocateTransport(TObject& minister) const override {
        if (auto* interior = dynamic_cast<TInteriorMinister*>(&minister)) interior->AllocateTransport();
    }
};

} // namespace

// The object is made at the first call and lasts until the program ends, so the pointer kept in
// the services stays good.
IComputerPlayers& ComputerPlayerAnswers() {
    static TComputerPlayerAnswers answers;
    return answers;
}

void RegisterComputerPlayerClasses() {
    RegisterCountryClasses();
    for (const TClassRecord* record :
         {&TAutoGreatPower::kClassRecord, &TMinister::kClassRecord, &TForeignMinister::kClassRecord,
          &TArmsForeignMinister::kClassRecord, &TTraderForeignMinister::kClassRecord,
          &TTextileForeignMinister::kClassRecord, &TDiplomatForeignMinister::kClassRecord,
          &TVennetForeignMinister::kClassRecord, &TOrskForeignMinister::kClassRecord,
          &TInteriorMinister::kClassRecord, &TCityInteriorMinister::kClassRecord, &TSteelCityMinister::kClassRecord,
          &TRailCityMinister::kClassRecord, &TShipBuilderCityMinister::kClassRecord, &TEvenCityMinister::kClassRecord,
          &TDefenseMinister::kClassRecord, &TCorvaneMinister::kClassRecord, &TDorvastMinister::kClassRecord, &TPirateMinister::kClassRecord,
          &TDefenderMinister::kClassRecord, &TBullyMinister::kClassRecord, &TMission::kClassRecord}) {
        RegisterClassRecord(record);
    }
    // The navy's makers go first: the army's join the mission factory only for kinds that no other
    // maker serves yet.
    RegisterNavyMissionKinds();
    RegisterArmyMissions();
    // Answers that were installed earlier stay in place; these fill the slot only when it is
    // empty.
    if (Services().computerPlayers == nullptr) Services().computerPlayers = &ComputerPlayerAnswers();
}
