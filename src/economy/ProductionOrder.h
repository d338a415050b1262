#pragma once
// The production orders of a great power's city, one per order kind. An order holds this
// turn's quantity: setting it takes the inputs (goods, labour points, building capacity,
// workers, cash) out of the city at once and keeps the goods in the order; lowering it
// gives them back; at the end of the turn the order completes and delivers its product.
//
//   TItemOrder          kinds 9..16: one or two input commodities, a building's capacity
//   TOrItemOrder        kind 8 (fabric): two fibres, either one serving for the other
//   TCapacityOrder      kind 51: lumber and steel for rail transport capacity
//   TExpansionOrder     kinds 53..59: lumber and steel for levels of buildings 0..6
//   TFoodProcessingOrder kind 7: grain, produce and meat into canned food
//   TTrainingOrder      kinds 23, 24: workers trained to the next grade
//   TUnitOrder          kinds 25..32 land units, 34..42 civilians
//   TShipOrder          kinds 43..50: one ship class per shipyard slot (0 = none)
//   TPowerPlantOrder    kind 52: fuel into power units (labour next turn)
//   TPopGrowthOrder     kind 60: canned food, clothing, furniture and housing into workers
//
// Saved record (all little-endian): product, quantity, limit factor, product again,
// the 23 held goods (int16 each) and the total made (int32): 58 bytes. Item orders and
// their subclasses add standing quantity, input 1, input 2, building (4 x int16); unit
// orders add input 1, input 2, amount 1, amount 2, cash cost, labour grade (6 x int16) and
// the military flag (int32); the power-plant order adds its standing quantity (int16).

#include <array>
#include <cstdint>

#include "economy/City.h"
#include "economy/Tables.h"
#include "framework/Object.h"

class TStream;

// What limited an order's last maximum.
enum TLimitFactor : int16_t {
    kLimitMaterials = 0,
    kLimitLabor = 1,
    kLimitCapacity = 2,
    kLimitMoney = 3,
};

class TProductionOrder : public TObject {
    KV_DECLARE_CLASS(TProductionOrder)

public:
    TProductionOrder() = default;

    void WriteTo(TStream& stream) override;
    // Refuses (through the failure routine) a record whose product or counts cannot be the
    // order's.
    void ReadFrom(TStream& stream) override;

    virtual void Init(TCity* city, int16_t product);
    // False, changing nothing, when n < 0 or n > GetMaxQuantity().
    virtual bool SetQuantity(int16_t n);
    // The largest quantity the order can have now, counting what it holds; sets the limit
    // factor.
    virtual int16_t GetMaxQuantity();
    virtual void Complete() {}
    virtual void Reapply() {}
    virtual void ClearRequirements(TRequirements& requirements);
    // What a quantity n takes.
    virtual void GetRequirements(TRequirements& requirements, int16_t n);

    int16_t Quantity() const { return fQuantity; }
    int16_t Product() const { return fProduct; }
    int16_t LimitFactor() const { return fLimitFactor; }
    int16_t Held(int16_t commodity) const;

    int16_t fQuantity = 0;
    TCity* fCity = nullptr;
    TPopulationMgr* fPopulation = nullptr;
    std::array<int16_t, kCommodityCount> fHeld{};
    int16_t fHeldLabor = 0;
    int16_t fLimitFactor = kLimitMaterials;
    int32_t fTotalMade = 0;
    int16_t fProduct = 0;

protected:
    // The fields of the 58-byte record every order writes.
    struct TBaseRecord {
        int16_t product = 0;
        int16_t quantity = 0;
        int16_t limitFactor = 0;
        std::array<int16_t, kCommodityCount> held{};
        int32_t totalMade = 0;
    };
    void WriteBase(TStream& stream) const;
    // Reads the 58 bytes and refuses a record whose counts are negative, whose two product
    // fields differ or whose limit factor is unknown; whether the product fits the order
    // is the caller's check (FitsProduct).
    static TBaseRecord ReadBase(TStream& stream);
    void TakeBase(const TBaseRecord& record);
    // True when the order can make `product`.
    virtual bool FitsProduct(int16_t product) const;

    // Moves `amount` of a commodity from the warehouse into the goods held (a negative
    // amount gives them back).
    void HoldGoods(int16_t commodity, int16_t amount);
    // Gives every held good back to the warehouse.
    void ReturnHeldGoods();
    // The held goods and labour are spent.
    void ClearHeld();
    // Labour points free for work, without the power plant's bonus.
    int16_t WorkLabor() const;
    // How many of something costing `cost` the power's money pays for: (cash + credit/100)
    // / cost, not below 0; -1 when money sets no limit (a computer power, or no cost).
    int16_t MoneyLimit(int32_t cost) const;
    // The quantity changed: the city display refreshes.
    void QuantityChanged();
};

class TItemOrder : public TProductionOrder {
    KV_DECLARE_CLASS(TItemOrder)

public:
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    virtual void InitItem(TCity* city, int16_t product, int16_t input1, int16_t input2,
                          int16_t building);
    bool SetQuantity(int16_t n) override;
    int16_t GetMaxQuantity() override;
    void Complete() override;
    void Reapply() override;
    void GetRequirements(TRequirements& requirements, int16_t n) override;

    int16_t Standing() const { return fStanding; }

    int16_t fStanding = 0;
    int16_t fInput1 = kNoInput;
    int16_t fInput2 = kNoInput;
    int16_t fBuilding = 0;

protected:
    bool FitsProduct(int16_t product) const override;
    // The capacity and labour limits of GetMaxQuantity, with their limit factor.
    int16_t CapacityAndLaborLimit();
    // Labour and the building's capacity for a change d of quantity.
    void TakeLaborAndCapacity(int16_t d);
};

class TOrItemOrder : public TItemOrder {
    KV_DECLARE_CLASS(TOrItemOrder)

public:
    virtual void InitOrItem(TCity* city, int16_t product, int16_t input1, int16_t input2,
                            int16_t building);
    bool SetQuantity(int16_t n) override;
    int16_t GetMaxQuantity() override;
};

class TCapacityOrder : public TItemOrder {
    KV_DECLARE_CLASS(TCapacityOrder)

public:
    virtual void InitCapacity(TCity* city, int16_t product, int16_t input1, int16_t input2,
                              int16_t building);
    void Complete() override;

protected:
    bool FitsProduct(int16_t product) const override;
};

class TExpansionOrder : public TItemOrder {
    KV_DECLARE_CLASS(TExpansionOrder)

public:
    virtual void InitExpansion(TCity* city, int16_t product, int16_t input1, int16_t input2,
                               int16_t building);
    bool SetQuantity(int16_t n) override;
    int16_t GetMaxQuantity() override;
    void Complete() override;
    void Reapply() override {}
    void GetRequirements(TRequirements& requirements, int16_t n) override;

protected:
    bool FitsProduct(int16_t product) const override;
};

class TFoodProcessingOrder : public TProductionOrder {
    KV_DECLARE_CLASS(TFoodProcessingOrder)

public:
    virtual void InitFood(TCity* city);
    bool SetQuantity(int16_t n) override;
    int16_t GetMaxQuantity() override;
    void Complete() override;
    void GetRequirements(TRequirements& requirements, int16_t n) override;

protected:
    bool FitsProduct(int16_t product) const override;
};

class TTrainingOrder : public TProductionOrder {
    KV_DECLARE_CLASS(TTrainingOrder)

public:
    virtual void InitTraining(TCity* city, int16_t level);
    bool SetQuantity(int16_t n) override;
    int16_t GetMaxQuantity() override;
    void Complete() override;
    void GetRequirements(TRequirements& requirements, int16_t n) override;

    // The most workers one training order takes in a turn.
    static constexpr int16_t kMaxTrainees = 99;

protected:
    bool FitsProduct(int16_t product) const override;
};

class TUnitOrder : public TProductionOrder {
    KV_DECLARE_CLASS(TUnitOrder)

public:
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    virtual void InitUnit(TCity* city, int16_t type, int16_t input1, int16_t amount1,
                          int16_t input2, int16_t amount2, int16_t cash, int16_t grade,
                          int32_t military);
    // Re-targets the order at another row of the recruitment table, keeping its quantity.
    void SetUnitRow(int16_t type, int16_t input1, int16_t amount1, int16_t input2,
                    int16_t amount2, int16_t cash, int16_t grade);
    bool SetQuantity(int16_t n) override;
    int16_t GetMaxQuantity() override;
    void Complete() override;
    void GetRequirements(TRequirements& requirements, int16_t n) override;

    bool IsMilitary() const { return fMilitary != 0; }

    int16_t fInput1 = kNoInput;
    int16_t fInput2 = kNoInput;
    int16_t fAmount1 = 0;
    int16_t fAmount2 = 0;
    int16_t fCashCost = 0;
    int16_t fLaborGrade = 1;
    int32_t fMilitary = 0;

private:
    void CompleteCivilians();
    void CompleteMilitaryUnits();
};

// The band of reward 1 that a power's army strength earns: 1 for 10..24, then one more
// for every 25 up to 7 for 175..199 (125..149 and 150..174 both give 6); 0 (none) below
// 10 and from 200.
int16_t ArmyRewardBand(int32_t strength);

class TShipOrder : public TProductionOrder {
    KV_DECLARE_CLASS(TShipOrder)

public:
    void InitShip(TCity* city, int16_t shipClass);
    bool SetQuantity(int16_t n) override;
    int16_t GetMaxQuantity() override;
    void Complete() override;
    void GetRequirements(TRequirements& requirements, int16_t n) override;

    // The warehouse holds one ship's materials.
    virtual bool CanBuildOne();
    // The held goods cover one ship of the order's class.
    virtual bool FitsHeld();
    // The delivery: q ships of the class.
    virtual void BuildShips();

    int16_t ShipClass() const { return fProduct; }
    // What one ship of the order's class takes of ship material `row` (0..5, the rows of
    // kShipMaterials); 0 for a class outside the table.
    int16_t MaterialAmount(int row) const;

protected:
    bool FitsProduct(int16_t product) const override;
};

class TPowerPlantOrder : public TProductionOrder {
    KV_DECLARE_CLASS(TPowerPlantOrder)

public:
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    virtual void InitPower(TCity* city);
    bool SetQuantity(int16_t n) override;
    int16_t GetMaxQuantity() override;
    void Complete() override;
    void Reapply() override;
    void GetRequirements(TRequirements& requirements, int16_t n) override;

    int16_t Standing() const { return fStanding; }
    // One fuel makes this many power units; a quantity q holds ceil(q / 6) fuel.
    static constexpr int16_t kPowerPerFuel = 6;
    static int16_t FuelFor(int16_t quantity);

    int16_t fStanding = 0;

protected:
    bool FitsProduct(int16_t product) const override;
};

class TPopGrowthOrder : public TProductionOrder {
    KV_DECLARE_CLASS(TPopGrowthOrder)

public:
    virtual void InitPopGrowth(TCity* city);
    bool SetQuantity(int16_t n) override;
    int16_t GetMaxQuantity() override;
    void Complete() override;
    void GetRequirements(TRequirements& requirements, int16_t n) override;

protected:
    bool FitsProduct(int16_t product) const override;
};

// Creates the order of `kind` for a new city (null for the kinds without an order).
TProductionOrder* MakeProductionOrder(TCity* city, int16_t kind);
