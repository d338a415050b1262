#pragma once
// TCity: the industrial city of a great power. It holds the power's warehouse of the 23
// commodities (each entry capped at 2000 at every end of turn), the levels of the sixteen
// buildings and the capacity of each not yet committed this turn, the 61 production
// orders (one per order kind; kinds 0..6, 17..22 and 33 have none), the workforce, the
// production tasks of a computer power and the power's ships by class.
//
// Every change of the warehouse is followed by StockChanged; every change of an order's
// quantity asks the city display to refresh.
//
// Saved record (LE = little-endian, BE = big-endian): power-plant purchase, mill slack and
// spare labour (3 x 4 LE); building notes (16 x 4 BE); substitute-fed, starved, miner
// batches, turn count, power supply (5 x 2 LE); unit tally (30 x 2 BE), civilians built
// (9 x 2 BE), ship counts (14 x 2 BE), warehouse (23 x 2 BE), building levels, capacity
// left (16 x 2 BE each), wanted, auto delivery (23 x 2 BE each), building notes A and B
// (16 x 2 BE each), incoming (23 x 2 BE); from version 40 the production index (4 LE).
// Then the population record, the records of the orders in kind order, the task list
// and the import pair list. Files before version 19 hold 15 entries in each 16-building
// array (housing did not exist) and orders of kinds 0..59 only.

#include <array>
#include <cstdint>

#include "economy/Population.h"
#include "economy/Tables.h"
#include "framework/Lists.h"
#include "framework/Object.h"

class TGreatPower;
class TProductionOrder;
class TTaskList;
class TTown;
class TStream;

inline constexpr int16_t kWarehouseCap = 2000;
inline constexpr int32_t kPowerPlantPrice = 5000;
// The requirement vector of an order: one entry per order kind and entry 61 for labour
// points (62 unused). Entries 23, 24 and 60 stand for trained workers, experts and
// untrained workers.
inline constexpr int kRequirementCount = 63;
inline constexpr int kRequirementLabor = 61;
using TRequirements = std::array<int16_t, kRequirementCount>;

// An import a production task asked for: commodity and amount.
struct TImportPair {
    int16_t commodity = 0;
    int16_t amount = 0;
};

// The imports asked for, kept in order of commodity and then amount, so the list reads
// back from a saved game in the order it was written.
class TImportPairList : public TPtrList {
public:
    TImportPairList() { SetRecordSize(sizeof(TImportPair)); }
    int16_t Compare(const void* a, const void* b) override;
    // The pair at position i (1-based); {0, 0} outside 1..count.
    TImportPair PairAt(int32_t i) const;
};

class TCity : public TObject {
    KV_DECLARE_CLASS(TCity)

public:
    TCity();
    ~TCity() override;

    void WriteTo(TStream& stream) override;
    // Every count, level and order record read is checked; a bad record is refused through
    // the failure routine and the city keeps what it had. The record is read into a new
    // city of the same power (orders made as Init makes them) and taken only when whole.
    void ReadFrom(TStream& stream) override;
    // Frees the population, the orders, the task list and the pairs, then the city.
    void Free() override;

    // A new game's city of `power`: empty warehouse, buildings at 0 (the easy difficulties
    // start with some mills and factories), the 61 orders, an empty task list.
    void Init(TGreatPower* power);

    // --- the city's operations --------------------------------------------------------------
    virtual void EndTurn();
    virtual void UpdateAdvice();
    // Completes the unit orders (kinds 25..42) and the ship orders, recording each ship
    // order with a quantity in the power's history.
    virtual void CompleteRecruitment();
    virtual void AddDeliveries(const int16_t* goods17);
    virtual void AddTransportedGoods();
    virtual void AddGoods(const int16_t* goods23);
    virtual void FoundFirstTown();
    virtual void SetCapitalTown(TTown* town);
    virtual void AddPair(int16_t commodity, int16_t amount);
    // Moves up to n units of commodity c from the rail supply into the warehouse, within
    // the supply not yet moved and the free transport capacity, and raises the power's
    // allotment of c by what moved; returns that. The units are this turn's: the end of
    // turn's delivery of the allotment leaves them out (TransportStillDue).
    virtual int16_t TransportIn(int16_t c, int16_t n);
    virtual void ClearPairs();
    virtual int16_t NextExpansionLevel(int16_t building);
    virtual int16_t ExpansionTier(int16_t building);
    virtual int16_t BuildingPictureStage(int16_t building);
    virtual void SetPowerPlantPurchase(bool on);
    virtual void SetBuildingNote(int16_t building, int32_t note, int16_t a, int16_t b);
    virtual int32_t GetBuildingNote(int16_t building, int16_t* a, int16_t* b);
    virtual int16_t GetTransportCapacity();
    virtual void SetTransportCapacity(int16_t capacity);
    virtual int16_t* FoodNeedsNet();
    virtual bool IsFactoryBuilding(int16_t building);
    virtual void UnusedHook() {}
    virtual void StockChanged() {}

    // The level of a building; housing's level follows the provinces the power owns.
    int16_t GetBuildingLevel(int16_t building) const;
    int MerchantFleetSpeed() const;
    int MerchantFleetCargo() const;
    // Enemy fleets sink merchant ships until `capacity` cargo is lost or no merchant ship
    // is left; `lossesByClass` (14 entries) counts the ships lost.
    int16_t LoseMerchantShips(int16_t capacity, int16_t* lossesByClass);

    // What the power's allotment of commodity c still brings this turn: the allotment less
    // what TransportIn already moved in this turn, never below 0.
    int16_t TransportStillDue(int16_t c) const;
    // The allotment was delivered: what TransportIn moves from now on counts afresh.
    void TransportDelivered();

    // --- access for the orders, the great power and the screens -----------------------------
    TGreatPower* Power() const { return fCountry; }
    // The city passes to the object that now plays its power (a takeover).
    void SetPower(TGreatPower* power) { fCountry = power; }
    TPopulationMgr* Population() const { return fPopulation; }
    // The order of `kind`, null when the kind has none or is out of range.
    TProductionOrder* Order(int16_t kind) const;
    int16_t Stock(int16_t commodity) const;
    void SetStock(int16_t commodity, int16_t amount); // then StockChanged
    void AddStock(int16_t commodity, int16_t amount); // then StockChanged
    int16_t CapacityLeft(int16_t building) const;
    void AddCapacityLeft(int16_t building, int16_t delta);
    // Changes a building's level and its capacity left by the same amount.
    void SetBuildingLevel(int16_t building, int16_t level);
    TTown* CapitalTown() const { return fCapitalTown; }
    // The tile of the capital town, -1 when there is none.
    int32_t CapitalTownTile() const;
    // The order quantities changed: the city display refreshes.
    void QuantityChanged();

    int32_t fPowerPlantPurchase = 0;
    int16_t fSubstituteFed = 0;
    int16_t fStarved = 0;
    int16_t fMinerBatches = 0;
    int16_t fTurnCount = 0;
    std::array<int16_t, kUnitTypeCount> fUnitTally{};
    std::array<int16_t, kCivilianKindCount> fCiviliansBuilt{};
    std::array<int16_t, kShipClassCount> fShipCounts{};
    int32_t fProductionIndex = 0;
    int32_t fMillSlack = 0;
    int32_t fSpareLabor = 0;
    std::array<int16_t, kCommodityCount> fAutoDelivery{};
    TGreatPower* fCountry = nullptr;
    TTown* fCapitalTown = nullptr;
    int16_t fPowerSupply = 0;
    std::array<int16_t, kCommodityCount> fWarehouse{};
    std::array<TProductionOrder*, kOrderKindCount> fOrders{};
    TPopulationMgr* fPopulation = nullptr;
    std::array<int16_t, kBuildingCount> fBuildingLevel{};
    std::array<int16_t, kBuildingCount> fCapacityLeft{};
    std::array<int32_t, kBuildingCount> fBuildingNote{};
    std::array<int16_t, kBuildingCount> fBuildingNoteA{};
    std::array<int16_t, kBuildingCount> fBuildingNoteB{};
    int16_t fGrowthBonus = 0; // not saved
    // The units of each commodity TransportIn moved in during turn fMovedInTurn (-1: none);
    // not saved.
    std::array<int16_t, kCommodityCount> fMovedIn{};
    int16_t fMovedInTurn = -1;
    TTaskList* fTasks = nullptr;
    TImportPairList fPairs;
    std::array<int16_t, kCommodityCount> fWanted{};
    std::array<int16_t, kCommodityCount> fIncoming{};
    // What FoodNeedsNet hands back.
    std::array<int16_t, kCommodityCount> fNetNeeds{};

private:
    // Reads the whole record into this city, checking it as it goes.
    void ReadRecord(TStream& stream);
    // Takes the saved state of `read` (a city whose record was read in full), leaving it
    // this city's old state to free.
    void TakeRecord(TCity& read);
};
