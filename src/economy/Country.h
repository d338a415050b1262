#pragma once
// TCountry: what every nation of the game has, the seven great powers (GreatPower.h) and
// the sixteen minor nations (Minor.h) alike: names, id, the overlord relation, the
// treasury, the trade policy toward every other country, the land army, the capital and
// the owned provinces. The turn engine, the world market, the diplomacy manager and the
// army manager talk to any nation through its virtual operations without knowing its kind.
//
// The running game keeps the 23 country objects by id (GameObjects.h: CountryObject);
// Country(id) below gives the one of that id as a TCountry.
//
// Saved record (WriteTo / ReadFrom). "raw" = little-endian, "BE" = big-endian; strings in
// the stream's string form, at most 255 characters read back:
//   display name, founding name (strings); id (2, raw); overlord code (2, raw); the 30
//   per-type unit counters (30 x 2, BE); next unit serial (2, raw); cash (4, raw); capital
//   tile (4, raw); centre tile (4, raw); the 23 trade policies (23 x 2, BE); the number of
//   land units n (4, raw) and n land-unit records (map/Unit.h); the number of provinces m
//   (4, raw) and m province ids (4 each, raw).
// Every value is checked before the country takes any of it: an id other than the
// country's own, an overlord code that is not -1, 100 + g or 200 + g (g a great power
// other than itself), a counter or serial below 1, a trade policy outside 0..300, a tile
// outside the map (or -1), a unit count outside 0..32767, a bad land-unit record or one
// owned by another country, more than 384 provinces or a province id outside 0..383
// refuses the record and changes nothing. The units are read aside and join their
// provinces only when the whole record was good.
//
// Turn-state record (network games; WriteTurnState / ReadTurnState), raw: overlord code
// (2), cash (4), capital tile (4), centre tile (4).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/ScoreList.h"
#include "services/Countries.h"
#include "services/Names.h"
#include "framework/LongList.h"
#include "framework/Lists.h"
#include "framework/Object.h"

class TMilitaryUnit;
class TStream;

// Overlord codes: -1 independent; 100 + g a colony of great power g; 200 + g a member of
// great power g's empire.
inline constexpr int16_t kIndependent = -1;
inline constexpr int16_t kColonyBase = 100;
inline constexpr int16_t kEmpireBase = 200;

// Trade policies: 100 normal, lower values favour the partner, kBoycott no trade.
// The most money a country holds or owes: a thousand million, far past what any game
// reaches, so that every sum of money the turn works out stays inside 32 bits. Cash and
// the other money fields of a great power's accounts are held within ±kCashLimit.
inline constexpr int32_t kCashLimit = 1'000'000'000;

inline constexpr int16_t kNormalTrade = 100;
inline constexpr int16_t kBoycott = 300;

// The codes AdjustTradePolicyFor takes: the country joined an empire, or a great power
// became a colony and owns no province any more.
inline constexpr int16_t kJoinedEmpireCode = 200;
inline constexpr int16_t kLandlessColonyCode = 201;

// The ChangeOverlord kinds.
inline constexpr int16_t kBecomeColony = 0;
inline constexpr int16_t kJoinEmpire = 1;
inline constexpr int16_t kRegainIndependence = 2;

inline constexpr int kLandUnitTypes = 30;
inline constexpr int32_t kStartingCash = 5000;

// The diplomacy notice a great power gets when a country comes under it.
inline constexpr int16_t kCameUnderNotice = 301;

// The string lists a country reads beside the country names (kCountryNameList, Names.h):
// the unit type names and the colony title template ("[1]" = the country's name).
inline constexpr int16_t kUnitTypeNameList = 10007;
inline constexpr int16_t kColonyTitleList = 10026;

// While set, the nations write their decisions to standard error (AILog).
extern bool gAILogEnabled;
// printf-style line on standard error while gAILogEnabled is set.
void AILog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The master of an overlord code: g for 100 + g and 200 + g, else `self`.
int16_t MasterOf(int16_t overlordCode, int16_t self);

// Country ids: any country, a great power, a minor nation.
inline bool IsCountryId(int c) { return c >= 0 && c < kCountryCount; }
inline bool IsGreatPowerId(int c) { return c >= 0 && c < kFirstMinorId; }
inline bool IsMinorId(int c) { return c >= kFirstMinorId && c < kCountryCount; }

class TCountry : public TObject, public ICountry {
    KV_DECLARE_CLASS(TCountry)

public:
    TCountry();
    TCountry(const TCountry&) = delete;
    TCountry& operator=(const TCountry&) = delete;
    // Frees the army with its units.
    ~TCountry() override;

    // Id, no overlord, no capital or centre tile, every policy 100, the name of the id
    // (display and founding), cash 5000, an empty army, every counter and the serial 1,
    // and every province 0..383 the map gives this id, in increasing order.
    void Init(int16_t id);

    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    // --- ICountry -------------------------------------------------------------------------
    // The base class has no kind: the three Init forms do nothing here (the great power
    // and the minor override theirs), nor do the city and mission set-ups.
    void InitGreatPower(int16_t id, int16_t kind) override;
    void InitComputerPower(int16_t id, int16_t kind, int16_t interior, int16_t foreign,
                           int16_t defense) override;
    void InitMinor(int16_t id) override;
    void SetUpStartingCity() override {}
    void CreateDefensiveMissions() override {}
    // The starting army (see CreateInitialForces in Country.cpp).
    void CreateInitialForces() override;
    // A new unit in the capital's province with an order and target; nothing without a
    // capital province.
    void AddUnitAtCapital(int16_t unitType, int32_t value, int16_t order, int32_t target) override;
    // Names every unnamed unit of the army (serial 0) in list order: "<ordinal of the type's
    // counter> <type name>", the next serial; the counter and the serial each rise by 1.
    void NameNewUnits() override;
    std::string GetName() const override { return fName; }
    void SetName(const std::string& name) override { fName = name; }
    void SetProperName(const std::string& name) override { fFoundingName = name; }

    // --- plain operations -----------------------------------------------------------------
    void GetName(std::string& name) const { name = fName; }
    void GetNameCopy(std::string& name) const { name = fName; }
    void GetFoundingName(std::string& name) const { name = fFoundingName; }
    // The cached centre tile, computed by the map manager (CountryCenterTile, mode 1) when
    // it is -1.
    int32_t GetCenterTile();
    void SetCenterTile(int32_t tile) { fCenterTile = tile; }
    // A random name in this country's naming style.
    std::string MakeRandomName() const;
    // The army manager's value of the land units in the province (0 without one), and its
    // sum over the owned provinces.
    int32_t ProvinceGarrisonStrength(int16_t province) const;
    int32_t GarrisonStrength() const;
    // The sum over the army of each unit type's strength (the first input amount of its
    // recruitment cost).
    int32_t ArmyStrength() const;
    // 4 above 50, 3 above 30, 2 above 20, 1 above 10, else 0.
    int16_t ArmyStrengthClass() const { return StrengthClass(ArmyStrength()); }
    static int16_t StrengthClass(int32_t strength);

    int16_t Id() const { return fId; }
    bool IsGreatPower() const { return fId >= 0 && fId < kFirstMinorId; }
    int16_t Overlord() const { return fOverlord; }
    void SetOverlord(int16_t code) { fOverlord = code; }
    bool IsIndependent() const { return fOverlord == kIndependent; }
    bool IsColony() const { return fOverlord >= kColonyBase && fOverlord < kEmpireBase; }
    // The overlord great power, or this country's own id when independent.
    int16_t Master() const { return MasterOf(fOverlord, fId); }
    int32_t Cash() const { return fCash; }
    void SetCash(int32_t cash) { fCash = cash; }
    // fCash + amount, held within ±kCashLimit (a sum past it stops there).
    void AddToCash(int64_t amount);
    // The policy toward country c (0..22); 100 for an id outside the table.
    int16_t TradePolicyTo(int16_t c) const;
    int32_t CapitalTile() const { return fCapitalTile; }
    void SetCapitalTile(int32_t tile) { fCapitalTile = tile; }
    const TLongList& Provinces() const { return fProvinces; }
    int32_t OwnedProvinceCount() const { return fProvinces.Count(); }
    int16_t UnitCounter(int type) const { return fUnitCounts.at(static_cast<size_t>(type)); }
    int16_t NextUnitSerial() const { return fNextUnitSerial; }
    // The number of land units in the army.
    int32_t ArmySize() const { return fArmy.GetCount(); }
    // The land units (TMilitaryUnit objects, owned); a unit's Init joins it, its Free leaves.
    TList& Army() { return fArmy; }
    const TList& Army() const { return fArmy; }

    // --- virtual operations ---------------------------------------------------------------
    virtual void WriteTurnState(TStream& stream);
    virtual void ReadTurnState(TStream& stream);
    // One land unit of type 0 in the province with the order to defend.
    virtual void RaiseGarrisonUnit(int16_t province);
    // cash += amount (negative to pay), held within ±kCashLimit; returns amount.
    virtual int32_t AddCash(int32_t amount);
    // The province of the capital tile; -1 without one.
    virtual int16_t GetCapitalProvince() const;
    // fTradePolicyTo[c] = value unless c is this country (or outside 0..22).
    virtual void SetTradePolicyOf(int16_t c, int16_t value);
    // g a great power; how kBecomeColony, kJoinEmpire or anything else for independence.
    virtual void ChangeOverlord(int16_t g, int16_t how);
    virtual void BecomeColonyOf(int16_t g);
    virtual void JoinEmpireOf(int16_t g);
    // The display name becomes the founding name again.
    virtual void RestoreIndependence();
    virtual void RemoveProvince(int16_t province);
    virtual void AddProvince(int16_t province);
    // Sets this country's policy toward c after c's sovereignty changed: code 200 takes the
    // policy toward c's master, any other code sets 100.
    virtual void AdjustTradePolicyFor(int16_t c, int16_t code);
    // The world market's contract; nothing and 0 here.
    virtual void UseCargoCapacity(int16_t /*units*/) {}
    virtual int16_t GetAmtUnsold(int16_t /*commodity*/) { return 0; }
    virtual int16_t GetCargoCapacityLeft() { return 0; }
    virtual int16_t GetStock(int16_t /*commodity*/) { return 0; }
    virtual int16_t GetTradeOrder(int16_t /*commodity*/) { return 0; }
    virtual void PurchaseItem(int16_t /*commodity*/, int16_t /*units*/, int32_t /*price*/) {}
    virtual int16_t StillBuyingItem(int16_t /*commodity*/) { return 0; }
    virtual int16_t ConsiderDeal(int16_t /*seller*/, int16_t /*units*/, int32_t /*price*/,
                                 int16_t /*commodity*/) {
        return 0;
    }
    // A diplomatic offer (301..308) from country `from`; nothing here.
    virtual void ReceiveOffer(int16_t /*from*/, int16_t /*code*/) {}
    // The country is one of this minor's group of four; false here.
    virtual bool IsSameGroup(int16_t /*country*/) const { return false; }
    // A diplomacy notice (a code, negative for a rejected offer) about a country.
    virtual void AddDiplomacyNotice(int16_t /*country*/, int16_t /*code*/) {}
    virtual bool IsNetworkClient() const { return false; }
    virtual bool IsNetworkHost() const { return false; }
    virtual bool IsRemote() const { return false; }
    virtual void SetCapitalSite(int32_t /*tile*/) {}

protected:
    // A land unit read aside, not yet in any list.
    struct UnitDeleter {
        void operator()(TMilitaryUnit* unit) const;
    };
    using ReadUnit = std::unique_ptr<TMilitaryUnit, UnitDeleter>;

    // The country record as read, before the country takes it.
    struct Record {
        std::string name;
        std::string foundingName;
        int16_t id = -1;
        int16_t overlord = kIndependent;
        std::array<int16_t, kLandUnitTypes> unitCounts{};
        int16_t nextUnitSerial = 1;
        int32_t cash = 0;
        int32_t capitalTile = -1;
        int32_t centerTile = -1;
        std::array<int16_t, kCountryCount> tradePolicyTo{};
        std::vector<ReadUnit> army;
        std::vector<int32_t> provinces;
    };
    // Reads and checks the country record into `record` only (a bad one is a stream
    // failure, kStreamParameterError); `expectedId` is the id the record must carry, or -1
    // for any country id. ApplyRecord then gives the country the record's values.
    static void ReadRecord(TStream& stream, Record& record, int16_t expectedId);
    void ApplyRecord(Record&& record);
    // Checks the turn state's country part (refused as a bad record) and takes it.
    void ApplyTurnState(int16_t overlord, int32_t cash, int32_t capitalTile, int32_t centerTile);

    std::string fName;
    std::string fFoundingName;
    int16_t fId = -1;
    int16_t fOverlord = kIndependent;
    int32_t fCash = 0;
    std::array<int16_t, kCountryCount> fTradePolicyTo{};
    TList fArmy; // TMilitaryUnit objects, owned
    std::array<int16_t, kLandUnitTypes> fUnitCounts{};
    int16_t fNextUnitSerial = 1;
    int32_t fCapitalTile = -1;
    int32_t fCenterTile = -1;
    TLongList fProvinces;
};

// The country object of id 0..22 in the running game, null when absent or not a TCountry.
TCountry* Country(int id);

// The computer players' list of province scores, lowest first.
class TProvinceDesirabilityList : public TScoreList {
public:
    int16_t ProvinceAt(int32_t i) const { return IdAt(i); } // 0-based
};
