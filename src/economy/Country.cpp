/*
 * Holds the state of one country: names, overlord, cash, trade policies, army and provinces. Init
 * sets a new game's values and takes the provinces from the map, and CreateInitialForces then
 * walks that province list to raise the army. A saved record passes through two steps: ReadRecord
 * reads and checks it into a separate Record, and ApplyRecord moves that into the country. The
 * smaller turn state follows the same pattern of checking before assigning. A change of overlord
 * starts in ChangeOverlord, which tells the other parties and then lets BecomeColonyOf or
 * JoinEmpireOf rewrite the overlord code and have the living countries adjust their trade policy.
 */
#include "economy/Country.h"

#include <algorithm>

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "economy/DiplomacyMgr.h"
#include "economy/RecordIo.h"
#include "economy/Tables.h"
#include "services/GameObjects.h"
#include "services/Services.h"
#include "services/Preferences.h"
#include "services/TurnEngine.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Unit.h"

KV_IMPLEMENT_CLASS(TCountry, TObject)

bool gAILogEnabled = false;

// Writes to stderr in printf style and returns at once while the log is off. The caller's
// arguments are evaluated either way, so a caller that has to build strings tests gAILogEnabled
// itself first.
void AILog(const char* format, ...) {
    if (!gAILogEnabled) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

namespace {

// The longest name a saved record carries.
constexpr int32_t kMaxSavedName = 255;
// A tile index of the map, or -1 for none.
bool IsTileOrNone(int32_t tile) { return tile == -1 || TileOnMap(tile); }

// Passing -1 as self makes a code below both bases decode to -1 rather than to a country. A
// country named as its own master is refused too.
bool IsGoodOverlord(int16_t code, int16_t self) {
    if (code == kIndependent) return true;
    const int16_t g = MasterOf(code, -1);
    return IsGreatPowerId(g) && g != self;
}

// Cuts the name to the same limit that ReadRecord passes when it reads the name back.
void WriteName(TStream& stream, const std::string& name) {
    stream.WriteCString(std::string_view(name).substr(0, kMaxSavedName));
}


// Alive as the simulation manager sees it; without one, present in the table.
bool IsAlive(int16_t c) {
    return TurnEngine() != nullptr ? TurnEngine()->IsCountryAlive(c) : Country(c) != nullptr;
}

bool HistoricalNames() {
    return TurnEngine() != nullptr && TurnEngine()->Preference(kPrefHistoricalNames) != 0;
}

} // namespace

// Takes the country id out of an overlord code: kEmpireBase + 3 and kColonyBase + 3 both give 3,
// and a code below both bases gives self. The empire test comes first because an empire code would
// pass the colony test as well and come out as the wrong number.
int16_t MasterOf(int16_t overlordCode, int16_t self) {
    if (overlordCode >= kEmpireBase) return static_cast<int16_t>(overlordCode - kEmpireBase);
    if (overlordCode >= kColonyBase) return static_cast<int16_t>(overlordCode - kColonyBase);
    return self;
}

TCountry* Country(int id) { return KindCast<TCountry>(CountryObject(id)); }

// ---------------------------------------------------------------------------------------
// TCountry

TCountry::TCountry() {
    fTradePolicyTo.fill(kNormalTrade);
    // Counters start at 1, not 0: NameNewUnits prints the counter as the ordinal of the next unit
    // of that type, and ReadRecord refuses anything below 1.
    fUnitCounts.fill(1);
}

// The army list owns its units, so they are freed with the country; the province list holds plain
// numbers.
TCountry::~TCountry() { fArmy.FreeAll(); }

void TCountry::Init(int16_t id) {
    fId = id;
    fCapitalTile = -1;
    fCenterTile = -1;
    fOverlord = kIndependent;
    fTradePolicyTo.fill(kNormalTrade);
    fName = MakeCountryName(id, HistoricalNames());
    fFoundingName = fName;
    fCash = kStartingCash;
    fArmy.FreeAll();
    fUnitCounts.fill(1);
    fNextUnitSerial = 1;
    fProvinces.RemoveAll();
    if (gMapMgr != nullptr) {
        // The owners must already be set on the map when Init runs, since the list is filled from
        // them once, in ascending province number. Without a map the country starts with no
        // provinces.
        for (int p = 0; p < kProvinceCount; ++p) {
            const ProvinceRec* province = gMapMgr->GetProvince(p);
            if (province != nullptr && province->fOwner == id) fProvinces.AddTail(p);
        }
    }
}

// --- saved record -----------------------------------------------------------------------

void TCountry::WriteTo(TStream& stream) {
    // The order and width of the fields here are the file format; ReadRecord must read them in the
    // same sequence.
    WriteName(stream, fName);
    WriteName(stream, fFoundingName);
    stream.WriteShort(fId);
    stream.WriteShort(fOverlord);
    WriteShortsBE(stream, fUnitCounts);
    stream.WriteShort(fNextUnitSerial);
    stream.WriteLong(fCash);
    stream.WriteLong(fCapitalTile);
    stream.WriteLong(fCenterTile);
    WriteShortsBE(stream, fTradePolicyTo);
    stream.WriteLong(fArmy.GetCount());
    // The count goes out first so that the reader knows how many unit records follow. Positions in
    // the army list are 1-based.
    for (int32_t i = 1; i <= fArmy.GetCount(); ++i) fArmy.At(i)->WriteTo(stream);
    stream.WriteLong(fProvinces.Count());
    for (const int32_t province : fProvinces.Values()) stream.WriteLong(province);
}

// Fills only `record` and leaves the country's own fields alone. An expectedId below 0 accepts the
// record of whichever valid country comes; otherwise the id has to match.
void TCountry::ReadRecord(TStream& stream, Record& record, int16_t expectedId) {
    stream.ReadCString(record.name, kMaxSavedName);
    stream.ReadCString(record.foundingName, kMaxSavedName);
    record.id = stream.ReadShort();
    if (!IsCountryId(record.id) || (expectedId >= 0 && record.id != expectedId)) RefuseRecord();
    record.overlord = stream.ReadShort();
    // Checked against the id just read, not fId, because a country that is only now being read may
    // have no id yet.
    if (!IsGoodOverlord(record.overlord, record.id)) RefuseRecord();
    ReadShortsBE(stream, record.unitCounts);
    for (const int16_t count : record.unitCounts) {
        if (count < 1) RefuseRecord();
    }
    record.nextUnitSerial = stream.ReadShort();
    if (record.nextUnitSerial < 1) RefuseRecord();
    record.cash = stream.ReadLong();
    record.capitalTile = stream.ReadLong();
    record.centerTile = stream.ReadLong();
    if (!IsTileOrNone(record.capitalTile) || !IsTileOrNone(record.centerTile)) RefuseRecord();
    ReadShortsBE(stream, record.tradePolicyTo);
    for (const int16_t policy : record.tradePolicyTo) {
        if (policy < 0 || policy > kBoycott) RefuseRecord();
    }
    const int32_t unitCount = stream.ReadLong();
    // The count is bounded before the loop, so a damaged number cannot drive the reading and
    // allocation of units.
    CheckRecord(unitCount >= 0 && unitCount <= kMaxPtrListCount);
    record.army.clear();
    for (int32_t i = 0; i < unitCount; ++i) {
        // The holder owns the unit from the moment it is made, so units already read are released
        // if a later field is refused.
        ReadUnit unit(new TMilitaryUnit());
        unit->ReadRecord(stream);
        // A unit belonging to another country must not end up in this army.
        CheckRecord(unit->Owner() == record.id);
        record.army.push_back(std::move(unit));
    }
    const int32_t provinceCount = stream.ReadLong();
    if (provinceCount < 0 || provinceCount > kProvinceCount) RefuseRecord();
    record.provinces.clear();
    record.provinces.reserve(static_cast<size_t>(provinceCount));
    for (int32_t i = 0; i < provinceCount; ++i) {
        const int32_t province = stream.ReadLong();
        if (province < 0 || province >= kProvinceCount) RefuseRecord();
        record.provinces.push_back(province);
    }
}

// Checks nothing itself: the record must have come through ReadRecord. Names and units are moved
// out, so the record is spent afterwards.
void TCountry::ApplyRecord(Record&& record) {
    fName = std::move(record.name);
    fFoundingName = std::move(record.foundingName);
    fId = record.id;
    fOverlord = record.overlord;
    fUnitCounts = record.unitCounts;
    fNextUnitSerial = record.nextUnitSerial;
    fCash = record.cash;
    fCapitalTile = record.capitalTile;
    fCenterTile = record.centerTile;
    fTradePolicyTo = record.tradePolicyTo;
    // The old units go before the new ones are added and placed, so the two armies never stand
    // side by side.
    fArmy.FreeAll();
    for (ReadUnit& read : record.army) {
        // Ownership passes from the record to the army list here; without the release the unit
        // would be freed twice.
        TMilitaryUnit* unit = read.release();
        fArmy.AddTail(unit);
        unit->Place();
    }
    record.army.clear();
    fProvinces.RemoveAll();
    for (const int32_t province : record.provinces) fProvinces.AddTail(province);
}

// Units held by a record are freed through FreeObject, the framework's way, rather than by a plain
// delete.
void TCountry::UnitDeleter::operator()(TMilitaryUnit* unit) const { FreeObject(unit); }

void TCountry::ReadFrom(TStream& stream) {
    Record record;
    // A country that already has an id takes only its own record; one without an id takes its id
    // from the record.
    ReadRecord(stream, record, fId >= 0 ? fId : int16_t{-1});
    ApplyRecord(std::move(record));
}

void TCountry::WriteTurnState(TStream& stream) {
    stream.WriteShort(fOverlord);
    stream.WriteLong(fCash);
    stream.WriteLong(fCapitalTile);
    stream.WriteLong(fCenterTile);
}

void TCountry::ReadTurnState(TStream& stream) {
    // Each value is read in a statement of its own because C++ does not fix the order in which
    // function arguments are evaluated, and the stream has to be read in the order WriteTurnState
    // wrote it.
    const int16_t overlord = stream.ReadShort();
    const int32_t cash = stream.ReadLong();
    const int32_t capitalTile = stream.ReadLong();
    const int32_t centerTile = stream.ReadLong();
    ApplyTurnState(overlord, cash, capitalTile, centerTile);
}

void TCountry::ApplyTurnState(int16_t overlord, int32_t cash, int32_t capitalTile, int32_t centerTile) {
    // All the checks come before the first assignment, so a refused state is not half applied.
    // Cash has no check, as it may be negative.
    if (!IsGoodOverlord(overlord, fId) || !IsTileOrNone(capitalTile) || !IsTileOrNone(centerTile)) {
        RefuseRecord();
    }
    fOverlord = overlord;
    fCash = cash;
    fCapitalTile = capitalTile;
    fCenterTile = centerTile;
}

// --- ICountry -------------------------------------------------------------------------------

void TCountry::InitGreatPower(int16_t, int16_t) {}
void TCountry::InitComputerPower(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void TCountry::InitMinor(int16_t) {}

namespace {

// The starting army's types: beside the national capital, and country 1's extra units at the
// introductory level (in province 6).
constexpr std::array<int16_t, 3> kCapitalUnitTypes{2, 2, 7};
constexpr std::array<int16_t, 5> kIntroductoryUnitTypes{5, 5, 2, 2, 6};
constexpr int16_t kIntroductoryProvince = 6;
constexpr int16_t kIntroductoryCountry = 1;
constexpr int kGarrisonUnitsPerProvince = 4;
constexpr int16_t kGarrisonUnitType = 0;
// Difficulties 0 (introductory) and 1 (easy).
constexpr int32_t kEasiestDifficulty = 0;
constexpr int32_t kEasyDifficulty = 1;

// Without a turn engine the game counts as introductory, which also gives country 1 its extra
// units.
int32_t Difficulty() { return TurnEngine() != nullptr ? TurnEngine()->Difficulty() : kEasiestDifficulty; }

// A new land unit of the country in the province, joined to its army; null (nothing made)
// when the country is not in the game's table, so has no army to join.
TMilitaryUnit* RaiseUnit(int16_t type, int16_t province, int16_t owner, int16_t value = 0) {
    auto* unit = new TMilitaryUnit();
    unit->Init(type, province, owner, value);
    if (Country(owner) == nullptr) {
        unit->Free();
        return nullptr;
    }
    return unit;
}

// Goes from the province to its capital tile and tests the site flag there; a missing map,
// province or tile gives false.
bool HoldsNationalCapital(int16_t province) {
    const ProvinceRec* rec = gMapMgr != nullptr ? gMapMgr->GetProvince(province) : nullptr;
    const TileRec* capital = rec != nullptr ? gMapMgr->GetTile(rec->fCapitalTile) : nullptr;
    return capital != nullptr && (capital->fSite & kSiteNationalCapital) != 0;
}

} // namespace

// A new game's army: in the province of the national capital two units of type 2 and one
// of type 7 (defending at the two easiest levels), four garrison units in every province,
// and five more units for country 1 at the introductory level.
void TCountry::CreateInitialForces() {
    const int32_t difficulty = Difficulty();
    for (const int32_t value : fProvinces.Values()) {
        const auto province = static_cast<int16_t>(value);
        if (HoldsNationalCapital(province)) {
            for (const int16_t type : kCapitalUnitTypes) {
                TMilitaryUnit* unit = RaiseUnit(type, province, fId);
                // Above the easy level these units keep whatever order their Init gave them.
                if (unit != nullptr && difficulty <= kEasyDifficulty) unit->SetOrder(kUnitHold, -1);
            }
        }
        // The garrison comes on top of the capital units. With 8 provinces, one holding the
        // national capital, a country raises 3 + 8 * 4 = 35 units, and country 1 at the
        // introductory level raises 5 more, 40 in all.
        for (int n = 0; n < kGarrisonUnitsPerProvince; ++n) RaiseGarrisonUnit(province);
    }
    if (difficulty == kEasiestDifficulty && fId == kIntroductoryCountry) {
        for (const int16_t type : kIntroductoryUnitTypes) {
            if (TMilitaryUnit* unit = RaiseUnit(type, kIntroductoryProvince, fId)) unit->SetOrder(kUnitHold, -1);
        }
    }
}

// Does nothing when the capital lies in no province or the type is unknown. A unit passed with
// value 0 is left for NameNewUnits to name and number; any other value makes that method skip it.
void TCountry::AddUnitAtCapital(int16_t unitType, int32_t value, int16_t order, int32_t target) {
    const int16_t province = GetCapitalProvince();
    if (province < 0 || !IsUnitType(unitType)) return;
    if (TMilitaryUnit* unit = RaiseUnit(unitType, province, fId, static_cast<int16_t>(value))) {
        unit->SetOrder(order, static_cast<int16_t>(target));
    }
}

void TCountry::NameNewUnits() {
    for (int32_t i = 1; i <= fArmy.GetCount(); ++i) {
        auto* unit = dynamic_cast<TMilitaryUnit*>(fArmy.At(i));
        // Value 0 marks a unit not yet numbered, so running this again leaves named units alone.
        // The type is checked here because it indexes fUnitCounts below.
        if (unit == nullptr || unit->Value() != 0 || !IsUnitType(unit->Type())) continue;
        // A reference, so the increment below moves the stored counter. From fresh counters, units
        // of types 2, 2 and 7 in that order get ordinals 1, 2 and 1 but serials 1, 2 and 3:
        // ordinals run per type, serials across the whole country.
        int16_t& counter = fUnitCounts[static_cast<size_t>(unit->Type())];
        unit->SetName(FormatOrdinal(counter) + ' ' + GetGameString(kUnitTypeNameList, unit->Type()));
        unit->SetValue(fNextUnitSerial);
        ++fNextUnitSerial;
        ++counter;
    }
}

void TCountry::RaiseGarrisonUnit(int16_t province) {
    // Garrisons hold at every difficulty, unlike the units at the national capital.
    if (TMilitaryUnit* unit = RaiseUnit(kGarrisonUnitType, province, fId)) unit->SetOrder(kUnitHold, -1);
}

// --- plain operations ------------------------------------------------------------------------

int32_t TCountry::GetCenterTile() {
    // Worked out on first use and then kept; -1 means not known yet, and without a map it stays
    // -1.
    if (fCenterTile == -1 && gMapMgr != nullptr) fCenterTile = gMapMgr->CountryCenterTile(fId, 1);
    return fCenterTile;
}

std::string TCountry::MakeRandomName() const { return RandomNameForCountry(fId); }

int32_t TCountry::ProvinceGarrisonStrength(int16_t province) const {
    const IArmyMgr* army = Services().armyMgr;
    return army != nullptr ? army->ProvinceArmyValue(province) : 0;
}

// Adds up what the army manager reports for each owned province, whereas ArmyStrength adds up this
// country's own units wherever they stand.
int32_t TCountry::GarrisonStrength() const {
    int32_t total = 0;
    for (const int32_t province : fProvinces.Values()) {
        total += ProvinceGarrisonStrength(static_cast<int16_t>(province));
    }
    return total;
}

int32_t TCountry::ArmyStrength() const {
    int32_t strength = 0;
    fArmy.ForEachElement([&strength](const TObject* element) {
        const auto* unit = KindCast<TMilitaryUnit>(element);
        if (unit != nullptr && IsUnitType(unit->Type())) {
            // A unit counts by the amount1 entry of its type's cost, not by its Value, which
            // NameNewUnits uses as a serial number.
            strength += kUnitCosts[static_cast<size_t>(unit->Type())].amount1;
        }
    });
    return strength;
}

// The bounds are exclusive: 10 gives class 0, 11 gives 1, 50 gives 3 and 51 gives 4.
int16_t TCountry::StrengthClass(int32_t strength) {
    if (strength > 50) return 4;
    if (strength > 30) return 3;
    if (strength > 20) return 2;
    if (strength > 10) return 1;
    return 0;
}

int16_t TCountry::TradePolicyTo(int16_t c) const {
    return IsCountryId(c) ? fTradePolicyTo[static_cast<size_t>(c)] : kNormalTrade;
}

// --- virtual operations ------------------------------------------------------------------------

void TCountry::AddToCash(int64_t amount) {
    // The sum is made in 64 bits and clamped before it is narrowed, so a large income or debt
    // stops at the limit instead of wrapping round.
    fCash = static_cast<int32_t>(std::clamp<int64_t>(int64_t{fCash} + amount, -kCashLimit, kCashLimit));
}

int32_t TCountry::AddCash(int32_t amount) {
    AddToCash(amount);
    // Returns the amount asked for, even when the limit swallowed part of it.
    return amount;
}

// Gives -1 when there is no map or the capital tile is not found; AddUnitAtCapital relies on that
// to raise nothing.
int16_t TCountry::GetCapitalProvince() const {
    if (gMapMgr == nullptr) return -1;
    const TileRec* tile = gMapMgr->GetTile(fCapitalTile);
    return tile != nullptr ? tile->fProvince : int16_t{-1};
}

// Ignores unknown countries and the country itself. The value is stored as given, so the caller
// must keep it within 0..kBoycott, the range ReadRecord accepts when the game is loaded.
void TCountry::SetTradePolicyOf(int16_t c, int16_t value) {
    if (!IsCountryId(c) || c == fId) return;
    fTradePolicyTo[static_cast<size_t>(c)] = value;
    if (gAILogEnabled) {
        const std::string number = std::to_string(value);
        AILog("%s sets new trade policy of %s to %s \n", fName.c_str(), CountryDisplayName(c).c_str(),
              value == kBoycott ? "kBoycott" : number.c_str());
    }
}

// Unless g is another great power nothing happens, not even a message. The outside parties are
// told first and the country's own state changes last, in the switch.
void TCountry::ChangeOverlord(int16_t g, int16_t how) {
    if (!IsGreatPowerId(g) || g == fId) return;
    // Only the host sends the change; a client applies it without sending it back.
    if (RunningAsHost()) {
        if (IMultiplayerMgr* multiplayer = Services().multiplayerMgr) {
            multiplayer->SendChangeMaster(fId, g, how);
        }
    }
    if (how == kJoinEmpire) {
        if (IDiplomacyMgr* diplomacy = Services().diplomacyMgr) {
            diplomacy->SetStatusOnly(fId, g, kStatusEmpireMember);
        }
    }
    // Must run before the switch, while the country still has the standing it is losing.
    if (IsGreatPower() && TurnEngine() != nullptr) TurnEngine()->DecrementGreatPowerCount();
    // The master hears of it at the machine that plays it: a client takes the change from
    // the host, which sends the notice to the master's player itself.
    const bool client = RunningAsClient();
    if (TCountry* master = Country(g); master != nullptr && !client) master->AddDiplomacyNotice(fId, kCameUnderNotice);
    switch (how) {
    case kBecomeColony: BecomeColonyOf(g); break;
    case kJoinEmpire: JoinEmpireOf(g); break;
    default: RestoreIndependence(); break;
    }
}

void TCountry::BecomeColonyOf(int16_t g) {
    if (!IsGreatPowerId(g) || g == fId) return;
    fOverlord = static_cast<int16_t>(kColonyBase + g);
    SetTradePolicyOf(g, kNormalTrade);
    // Trade becomes normal on both sides: the line above sets this country's policy towards the
    // master, this one the master's towards it.
    if (TCountry* master = Country(g)) master->SetTradePolicyOf(fId, kNormalTrade);
    // Only the current name is replaced; fFoundingName keeps the old one for RestoreIndependence.
    fName = ExpandListTemplate(kColonyTitleList, 0, {StringRef{kCountryNameList, fId}});
    // AdjustTradePolicyFor in this class treats both codes alike and resets the policy to normal;
    // only kJoinedEmpireCode makes it look at the master.
    const int16_t code = IsGreatPower() && OwnedProvinceCount() == 0 ? kLandlessColonyCode : kNormalTrade;
    for (int16_t c = 0; c < kCountryCount; ++c) {
        if (c == fId || !IsAlive(c)) continue;
        if (TCountry* other = Country(c)) other->AdjustTradePolicyFor(fId, code);
    }
}

void TCountry::JoinEmpireOf(int16_t g) {
    if (!IsGreatPowerId(g) || g == fId) return;
    // Has to be set before the loop, because each AdjustTradePolicyFor call asks this country for
    // its master. Unlike a new colony, the country keeps its name.
    fOverlord = static_cast<int16_t>(kEmpireBase + g);
    SetTradePolicyOf(g, kNormalTrade);
    for (int16_t c = 0; c < kCountryCount; ++c) {
        if (c == fId || !IsAlive(c)) continue;
        if (TCountry* other = Country(c)) other->AdjustTradePolicyFor(fId, kJoinedEmpireCode);
    }
}

void TCountry::RestoreIndependence() { fName = fFoundingName; }

void TCountry::RemoveProvince(int16_t province) { fProvinces.Remove(province); }

// The province must not be in the list already: GarrisonStrength would count a duplicate twice.
// The map's record of the owner is not touched here.
void TCountry::AddProvince(int16_t province) { fProvinces.AddTail(province); }

// Resets the policy towards c to normal, or, when c has joined an empire, copies the policy held
// towards its master. If c joins the empire of country 2, a country that boycotts 2 now boycotts c
// as well.
void TCountry::AdjustTradePolicyFor(int16_t c, int16_t code) {
    if (!IsCountryId(c) || c == fId) return;
    int16_t policy = kNormalTrade;
    if (code == kJoinedEmpireCode) {
        const TCountry* other = Country(c);
        // If c has no object it stands as its own master, so the policy already held towards it is
        // kept.
        const int16_t master = other != nullptr ? other->Master() : c;
        policy = TradePolicyTo(master);
    }
    // Written straight into the table rather than through SetTradePolicyOf, so this change leaves
    // no line in the log.
    fTradePolicyTo[static_cast<size_t>(c)] = policy;
}
