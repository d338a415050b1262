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
};

class TFoodProcessingOrder : public TProductionOrder {
    KV_DECLARE_CLASS(TFoodProcessingOrder)

public:
    virtual void InitFood(TCity* city);
    bool SetQuantity(int16_t n) override;
    int16_t GetMaxQuantity() override;
    void Complete() override;
    void GetRequirements(TRequirements& requirements, int16_t n) override;
};

class TTrainingOrder : public TProductionOrder {
    KV_DECLARE_CLASS(TTrainingOrder)

public:
    virtual void InitTraining(TCity* city, int16_t level);
    bool SetQuantity(int16_t n) override;
    int16_t GetMaxQuantity() override;
    void Complete() override;
    void GetRequirements(TRequirements& requirements, int16_t n) override;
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
};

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
    // None of the six ship materials held is negative.
    virtual bool FitsHeld();
    // The delivery: q ships of the class.
    virtual void BuildShips();

    int16_t ShipClass() const { return fProduct; }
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

    int16_t fStanding = 0;
};

class TPopGrowthOrder : public TProductionOrder {
    KV_DECLARE_CLASS(TPopGrowthOrder)

public:
    virtual void InitPopGrowth(TCity* city);
    bool SetQuantity(int16_t n) override;
    int16_t GetMaxQuantity() override;
    void Complete() override;
    void GetRequirements(TRequirements& requirements, int16_t n) override;
};

// Creates the order of `kind` for a new city (null for the kinds without an order).
TProductionOrder* MakeProductionOrder(TCity* city, int16_t kind);
