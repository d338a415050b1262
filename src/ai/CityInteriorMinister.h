#pragma once
// The city interior minister: it runs a computer great power's economy. Once a turn
// (RunCity) it brings the goods that reached the capital into the city, sets every
// production order, trains and recruits workers, expands the mills and factories and
// asks the foreign minister for imports. A human power's minister is the same class as
// adviser; its turn is never run.
//
// The minister never queues production tasks: it sets the orders' quantities itself.
//
// Its bookkeeping, indexed by order kind (0..60): `wanted`, what the minister still
// wants of each order; the entries of the raw commodities (0..6, 17..22) count shortages
// of that commodity instead, 51 is transport capacity, 52 power, 53..59 the expansions of
// buildings 0..6, 60 new workers, 23 and 24 trained and expert workers. Every counter
// that only grows (wanted, the labour shortage, the capacity shortfalls and the three
// demand tables) adds with saturation, so a long game never wraps it.
//
// Four personalities differ only in their two priority lists, which are saved but not
// read by the city turn.
//
// Saved record, after the interior minister's (InteriorMinister.h): expansion cursor,
// merchant ship request, reserved, civilian request, military request, hardware share,
// rail target, transport request (8 x 2, little-endian); wanted (61 x 2, big-endian);
// labour shortage (2, little-endian); capacity shortfall (16 x 2, big-endian); railhead
// demand, development demand, unmet turns (23 x 2 each, big-endian); arms held back (2,
// little-endian); the industry, expansion and request lists (each a 32-bit count and
// 32-bit values, little-endian); potential (23 x 2, big-endian). Read checks: the
// civilian request -1..8, the military request -1..29, the rail target -1 or a map tile,
// no negative wanted amount, the lists' counts and values (order kinds, buildings 0..6,
// unit types 0..29 and 30 + ship class); a bad record is refused and the minister keeps
// what it had.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "ai/FuzzySet.h"
#include "ai/InteriorMinister.h"
#include "economy/Tables.h"
#include "framework/LongList.h"

class TCity;
class TCivUnit;
class TForeignMinister;


// The great powers whose city turn is printed to the debug output (the world view's
// number keys toggle them); none by default.
extern std::array<bool, 7> gMonitoredPowers;

// The treasury reserve of each treasury term: deep debt, debt, comfortable, rich.
inline constexpr std::array<int16_t, 4> kTreasuryReserve = {0, 2, 6, 12};
// The request list holds unit types 0..29 and 30 + ship class.
inline constexpr int16_t kShipRequestBase = 30;
// The longest priority or request list a saved record may hold.
inline constexpr int32_t kMaxMinisterList = 256;
// No civilian or military unit requested.
inline constexpr int16_t kNoRequest = -1;

// One byte per map tile (HexGrid::kTiles): how many steps a tile of the power lies from
// the rail network (or from a free port site), 1 on it, 0 where the flood never reached.
// The flood stops at 255.
using TDistanceMap = std::vector<uint8_t>;
// The tiles of one power, in increasing order.
using TTileList = std::vector<int16_t>;

class TCityInteriorMinister : public TInteriorMinister {
    KV_DECLARE_CLASS(TCityInteriorMinister)

public:
    TCityInteriorMinister() = default;
    // Frees the treasury set.
    ~TCityInteriorMinister() override;

    // TMinister::Init, the interior minister's fields cleared, the requests none, hardware
    // share 50, the priority lists (BuildPriorities), every table 0, the rail target -1
    // and the treasury set of four terms over the cash balance.
    void Init(TGreatPower* owner);

    void WriteFields(TStream& stream) override;
    void ReadFields(TStream& stream) override;

    // The levels of g's buildings 0..6 plus its transport capacity; 0 without a city.
    int16_t Score(int16_t country) override;
    // A computer power starts with 10000 cash and wants two textile mill, one clothing
    // factory, two steel mill and two lumber mill expansions. Nothing for a human power.
    void SetUpStart(int16_t tile) override;
    // The interior minister's turn is the city turn.
    void DoTurn() override { RunCity(); }

    // A ship request while none is pending: 2 for class 2, else 1.
    void RequestMerchantShip(int16_t shipClass) override;
    void RequestShip(int16_t shipClass) override;
    void RequestMilitaryUnit(int16_t type) override;
    int16_t DevelopmentDemand(int16_t commodity) override;
    int16_t ShortageCount(int16_t commodity) override;
    void ClearShortage(int16_t commodity) override;

    // The two priority lists of the personality; the adviser's here.
    virtual void BuildPriorities();
    virtual void SetCivilianRequest(int16_t kind);

    // The computer's city turn (see CityInteriorMinister.cpp).
    virtual void RunCity();
    // The civilian phase (CivilianPhase.cpp): the civilians start their turn as a player's
    // do, then the engineers extend the railway toward the rail target, the improvers work
    // the specials, missing kinds are asked of the city and, from turn 4 on, prospectors
    // and developers go to the minor nations where the power has an embassy.
    virtual void DoCivilians();
    // The capital site on a generated map: the power's coastal site (see
    // TGreatPower::CoastalCapitalSite); -1 when it has none.
    virtual int16_t ChooseCapitalSite();

    // Moves up to `amount` of `commodity` that reached the capital into the city (gold
    // and gems become cash) and returns what the city now has of it for the purpose.
    // Flags: 1 the transport missing goes to wanted[51]; 2 the supply missing goes to
    // wanted[commodity]; 8 the warehouse's stock does not count.
    virtual int16_t Requisition(int16_t commodity, int16_t amount, int16_t flags);
    // The smaller of n and the city's labour points.
    virtual int16_t AvailableLabor(int16_t n);
    // Sets the quantity of order `kind` from wanted[kind], bringing in its inputs.
    virtual void PlaceOrder(int16_t kind);
    virtual void ProvideFood();
    virtual void PlaceUnitOrders();
    virtual void HandleLabor();
    virtual void PlanExpansion();
    virtual void SetGoodsTargets();
    virtual void PlaceGoodsOrders();
    virtual void FillTransport();
    virtual void RequestImports();

    // --- the civilian phase (CivilianPhase.cpp) --------------------------------------------
    // Steps from the rail network over the listed tiles: the tiles the power's rail flood
    // reaches are 1; the terrain a railway may cross is open, forest, desert and farmland,
    // hills with technology 11, mountains with 19 and swamp with 5.
    virtual TDistanceMap RailDistanceMap(const TTileList& tiles);
    // The same flood from the listed tiles outside every service area whose port would be
    // open.
    virtual TDistanceMap PortDistanceMap(const TTileList& tiles);
    // Potential and development demand of this phase, railhead demand added up; the raw
    // shortages the city noted are cleared.
    virtual void AssessRawDemand(const TTileList& tiles, const TDistanceMap& railDist);
    // The first town not yet connected that the railway or a port could reach.
    virtual void ChooseRailTarget(const TDistanceMap& railDist, const TDistanceMap& portDist);
    // The best site for a railhead toward the commodity's specials becomes the rail target
    // (none when no site qualifies).
    virtual void StartRailhead(int16_t commodity, const TTileList& tiles, const TDistanceMap& railDist,
                               const TDistanceMap& portDist);
    // What a town on the tile would bring toward the railhead demand and the food the city
    // lacks; half as much again when it would hold its province's capital.
    virtual int32_t ScoreRailheadSite(int16_t tile);
    // One step of the engineer toward the rail target: a port, a depot or a railway.
    virtual void ExtendRailToward(TCivUnit& engineer, const TDistanceMap& railDist, const TDistanceMap& portDist);
    // Idle improvers to the specials they work, after asking for the kinds missing.
    virtual void AssignImprovers();
    virtual void RequestMissingCivilians();
    // Prospectors and developers into friendly minor nations, from turn 4 on.
    virtual void DeployCivilians();
    // Walks downhill from `tile` (one less at each step, the first such neighbour in
    // direction order) to a tile of value 1: `end` is that tile and `before` the tile
    // walked from (-1 when `tile` is 1 itself). False where no step down exists.
    static bool TracePathDown(int16_t tile, const TDistanceMap& map, int16_t& end, int16_t& before);

    // --- what tests and the report books read ----------------------------------------------
    int16_t Wanted(int16_t kind) const { return IsOrderKind(kind) ? fWanted[static_cast<size_t>(kind)] : int16_t{0}; }
    void SetWanted(int16_t kind, int16_t value) {
        if (IsOrderKind(kind)) fWanted[static_cast<size_t>(kind)] = value;
    }
    int16_t LaborShortage() const { return fLaborShortage; }
    void SetLaborShortage(int16_t value) { fLaborShortage = value; }
    int16_t CapacityShortfall(int16_t building) const;
    void SetCapacityShortfall(int16_t building, int16_t value);
    int16_t ArmsHeldBack() const { return fArmsHeldBack; }
    int16_t MerchantShipRequest() const { return fMerchantRequest; }
    int16_t CivilianRequest() const { return fCivilianRequest; }
    int16_t RailTarget() const { return fRailTarget; }
    void SetRailTarget(int16_t tile) { fRailTarget = tile; }
    int16_t RailheadDemand(int16_t commodity) const {
        return IsCommodity(commodity) ? fRailheadDemand[static_cast<size_t>(commodity)] : int16_t{0};
    }
    void SetRailheadDemand(int16_t commodity, int16_t value) {
        if (IsCommodity(commodity)) fRailheadDemand[static_cast<size_t>(commodity)] = value;
    }
    int16_t Potential(int16_t commodity) const {
        return IsCommodity(commodity) ? fPotential[static_cast<size_t>(commodity)] : int16_t{0};
    }
    int16_t HardwareShare() const { return fHardwareShare; }
    int16_t ExpansionCursor() const { return fExpansionCursor; }
    const TLongList& IndustryPriorities() const { return fIndustry; }
    const TLongList& ExpansionPriorities() const { return fExpansion; }
    const TLongList& Requests() const { return fRequests; }
    const TFuzzySet* Treasury() const { return fTreasury; }
    // The treasury reserve for the cash balance: the term the set draws (none counts as
    // 0).
    int16_t TreasuryReserve();

protected:
    explicit TCityInteriorMinister(int16_t personality) : TInteriorMinister(personality) {}
    // Replaces a priority list's values.
    static void FillList(TLongList& list, std::initializer_list<int32_t> values);
    // Adds to a 16-bit counter without wrapping.
    static void AddTo(int16_t& counter, int32_t amount);

    TCity* City() const;
    bool Monitored() const;
    bool TechApplied(int16_t tech) const;
    int16_t Level(int16_t building) const;
    // Allots `units` more of the commodity's transport and pays them out at once.
    void Allot(int16_t commodity, int16_t units);
    int16_t FreeTransport() const;
    TForeignMinister* Foreign() const;

    TLongList fIndustry;
    TLongList fExpansion;
    int16_t fExpansionCursor = 1;
    int16_t fMerchantRequest = 0;
    int16_t fReserved = 0;
    int16_t fCivilianRequest = kNoRequest;
    int16_t fMilitaryRequest = kNoRequest;
    int16_t fHardwareShare = 50;
    int16_t fRailTarget = -1;
    int16_t fTransportRequest = 0;
    std::array<int16_t, kOrderKindCount> fWanted{};
    std::array<int16_t, kBuildingCount> fLaborTally{}; // not saved
    int16_t fLaborShortage = 0;
    std::array<int16_t, kBuildingCount> fCapacityShortfall{};
    std::array<int16_t, kCommodityCount> fRailheadDemand{};
    std::array<int16_t, kCommodityCount> fDevelopmentDemand{};
    std::array<int16_t, kCommodityCount> fUnmetTurns{};
    int16_t fArmsHeldBack = 0;
    TFuzzySet* fTreasury = nullptr; // owned
    TLongList fRequests;
    std::array<int16_t, kCommodityCount> fPotential{};
    int16_t fLumberSetAside = 0; // within one turn; not saved

private:
    // The flood of RailDistanceMap and PortDistanceMap from the seeds already set to 1.
    void FloodDistances(const TTileList& tiles, TDistanceMap& map) const;
    bool RailTerrain(int16_t tile) const;
    // The rail target is given up; the reason goes to the computer players' log.
    void DropRailTarget(const char* why);
    void TallyLabor();
    void PlaceRequestedUnit(int16_t type, bool canRecruit);
    // Puts 1 in wanted[kind], places the order and clears the wish again.
    void PlaceOnce(int16_t kind);
};

class TSteelCityMinister : public TCityInteriorMinister {
    KV_DECLARE_CLASS(TSteelCityMinister)
public:
    TSteelCityMinister() : TCityInteriorMinister(0) {}
    void BuildPriorities() override;
};

class TRailCityMinister : public TCityInteriorMinister {
    KV_DECLARE_CLASS(TRailCityMinister)
public:
    TRailCityMinister() : TCityInteriorMinister(1) {}
    void BuildPriorities() override;
};

class TShipBuilderCityMinister : public TCityInteriorMinister {
    KV_DECLARE_CLASS(TShipBuilderCityMinister)
public:
    TShipBuilderCityMinister() : TCityInteriorMinister(2) {}
    void BuildPriorities() override;
};

class TEvenCityMinister : public TCityInteriorMinister {
    KV_DECLARE_CLASS(TEvenCityMinister)
public:
    TEvenCityMinister() : TCityInteriorMinister(3) {}
    void BuildPriorities() override;
};

// The city interior minister of personality 0..3 (not yet initialised); null outside.
TCityInteriorMinister* NewCityInteriorMinister(int16_t personality);
