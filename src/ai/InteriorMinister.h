#pragma once
// The interior minister's base: the great power's wishes for more merchant ships and
// more rail transport, a few request fields, and the plain transport work: the first
// allotment when the capital is established and a turn that buys ships and rolling
// stock. Every great power gets the city interior minister (CityInteriorMinister.h),
// which overrides the turn; the rest it uses as it stands.
//
// Also here: the commodity-class tests the ministers share and the scored insertion into
// a best-N table.
//
// Saved record, after the personality (2 bytes, little-endian): cursor, request kind,
// merchant-ship wish, transport wish (4 x 2, little-endian); the seven turn shorts
// (7 x 2, big-endian). The city minister's record begins with exactly these bytes.

#include <array>
#include <cstdint>

#include "ai/Minister.h"

// Raw materials: cotton, wool, timber, coal, iron, horses, oil, and grain to gold.
inline constexpr bool IsRawMaterial(int commodity) {
    return (commodity >= 0 && commodity <= 6) || (commodity >= 17 && commodity <= 22);
}
// Finished goods: clothing, furniture, hardware, arms.
inline constexpr bool IsFinishedGood(int commodity) { return commodity >= 13 && commodity <= 16; }

// Keeps the best `count` candidates in two parallel tables sorted by score, highest
// first: the candidate goes at the first position whose score is lower than its own, or
// at one with an equal score when a fresh draw of the game's generator is odd; the
// entries from there move down, the last falling off. A candidate that finds no place is
// dropped. The caller sizes and fills both tables (scores 0, ids -1).
void InsertScoredCandidate(float score, int16_t id, float* scores, int16_t* ids, int32_t count);

// The commodity the round-robin raises lies in 0..4.
inline constexpr int16_t kRoundRobinCommodities = 5;
// Once the power's cargo (or transport) capacity reaches this, it never wishes for more.
inline constexpr int16_t kCapacityWanted = 50;
inline constexpr int kInteriorTurnShorts = 7;

class TInteriorMinister : public TMinister {
    KV_DECLARE_CLASS(TInteriorMinister)

public:
    TInteriorMinister() = default;
    explicit TInteriorMinister(int16_t personality) : TMinister(personality) {}
    int16_t Kind() const override { return kInteriorMinisterKind; }

    // TMinister::Init, then cursor, request kind and the turn shorts 0; the wishes keep
    // their values.
    void Init(TGreatPower* owner);

    void WriteFields(TStream& stream) override;
    // A cursor outside 0..4 is read as it stands: the round-robin starts again at 0.
    void ReadFields(TStream& stream) override;

    // g's transport capacity.
    int16_t Score(int16_t country) override;

    // Request kind := kind, cursor := value.
    virtual void SetRequest(int16_t kind, int16_t value);
    // Clears the seven turn shorts.
    virtual void ResetTurn();
    // The first allotment: grain, produce, livestock, fish, timber, coal, iron, cotton,
    // wool and horses in turn get the smaller of their supply and the free transport,
    // until no free transport is left.
    virtual void AllocateTransport();
    // Buys merchant ships while they are wished for, then, with the supply over the rail
    // capacity, rolling stock, each unit gained raising one commodity's allotment.
    virtual void DoTurn();
    // The wishes: each falls to 0 for good once the capacity reaches kCapacityWanted.
    virtual int16_t WantsTransportCapacity();
    virtual int16_t WantsMerchantShips();
    // With no cargo capacity left the power adds to its merchant marine.
    virtual void BuildMerchantShip();
    // The allotment of the commodity at the cursor rises by 1; the cursor moves on,
    // wrapping from 4 to 0.
    virtual void IncreaseTransportRoundRobin();
    // Requests recorded by the city minister; nothing here.
    virtual void RequestMerchantShip(int16_t /*shipClass*/) {}
    virtual void RequestShip(int16_t /*shipClass*/) {}
    virtual void RequestMilitaryUnit(int16_t /*type*/) {}
    // Here each returns its argument; the city minister answers for the commodity.
    virtual int16_t DevelopmentDemand(int16_t commodity) { return commodity; }
    virtual int16_t ShortageCount(int16_t commodity) { return commodity; }
    virtual void ClearShortage(int16_t /*commodity*/) {}

    int16_t Cursor() const { return fCursor; }
    int16_t RequestKind() const { return fRequestKind; }
    int16_t MerchantShipWish() const { return fShipWish; }
    int16_t TransportWish() const { return fTransportWish; }

protected:
    // The base's part of Init, which the city minister repeats itself.
    void ClearTurnState();

    int16_t fCursor = 0;
    int16_t fRequestKind = 0;
    int16_t fShipWish = 1;
    int16_t fTransportWish = 1;
    std::array<int16_t, kInteriorTurnShorts> fTurnShorts{};
};
