/*
 * Does a power's plain transport work and keeps the state behind it. DoTurn first tries to buy
 * ships, then, when the power is over its transport capacity, buys rolling stock and passes each
 * gain to the round-robin. Asking for a wish can change it: the Wants methods store 0 once the
 * capacity is reached. SetRequest and the round-robin share fCursor.
 */
#include "ai/InteriorMinister.h"

#include <algorithm>

#include "economy/GreatPower.h"
#include "economy/RecordIo.h"
#include "framework/Random.h"
#include "framework/Stream.h"

KV_IMPLEMENT_CLASS(TInteriorMinister, TMinister)

void InsertScoredCandidate(float score, int16_t id, float* scores, int16_t* ids, int32_t count) {
    int32_t at = 0;
    for (; at < count; ++at) {
        if (scores[at] < score) break;
        // The generator is drawn on a tie alone, so the scores met decide how many draws are used
        // up.
        if (scores[at] == score && (GameRandom() & 1) != 0) break;
    }
    if (at >= count) return;
    // Moving from the end up copies each entry before it is overwritten. Scores 9, 5, 2 with a
    // candidate of 7 become 9, 7, 5.
    for (int32_t i = count - 1; i > at; --i) {
        scores[i] = scores[i - 1];
        ids[i] = ids[i - 1];
    }
    scores[at] = score;
    ids[at] = id;
}

void TInteriorMinister::Init(TGreatPower* owner) {
    TMinister::Init(owner);
    ClearTurnState();
}

void TInteriorMinister::ClearTurnState() {
    fCursor = 0;
    fRequestKind = 0;
    fTurnShorts.fill(0);
}

void TInteriorMinister::WriteFields(TStream& stream) {
    for (const int16_t value : {fCursor, fRequestKind, fShipWish, fTransportWish}) stream.WriteShort(value);
    WriteShortsBE(stream, fTurnShorts);
}

void TInteriorMinister::ReadFields(TStream& stream) {
    for (int16_t* value : {&fCursor, &fRequestKind, &fShipWish, &fTransportWish}) *value = stream.ReadShort();
    ReadShortsBE(stream, fTurnShorts);
}

int16_t TInteriorMinister::Score(int16_t country) {
    const TGreatPower* power = GreatPowerCountry(country);
    return power != nullptr ? power->TransportCapacity() : int16_t{0};
}

void TInteriorMinister::SetRequest(int16_t kind, int16_t value) {
    fRequestKind = kind;
    fCursor = value;
}

void TInteriorMinister::ResetTurn() { fTurnShorts.fill(0); }

void TInteriorMinister::AllocateTransport() {
    if (fOwner == nullptr) return;
    TGreatPower& power = *fOwner;
    for (const int16_t c : {kGrain, kProduce, kLivestock, kFish, kTimber, kCoal, kIron, kCotton, kWool, kHorses}) {
        // Read afresh for each commodity, since earlier allotments use up room: with 10 free,
        // supplies of 6 grain and 7 produce get 6 and 4.
        const int32_t free = power.TransportCapacity() - power.TransportUsed();
        if (free <= 0) break;
        power.SetTransport(c, static_cast<int16_t>(std::min<int32_t>(power.Supply(c), free)));
    }
}

int16_t TInteriorMinister::WantsMerchantShips() {
    if (fOwner != nullptr && fOwner->CargoTotal() >= kCapacityWanted) fShipWish = 0;
    return fShipWish;
}

int16_t TInteriorMinister::WantsTransportCapacity() {
    if (fOwner != nullptr && fOwner->TransportCapacity() >= kCapacityWanted) fTransportWish = 0;
    return fTransportWish;
}

void TInteriorMinister::BuildMerchantShip() {
    if (fOwner != nullptr && fOwner->GetCargoCapacityLeft() == 0) fOwner->IncreaseMerchantMarine();
}

void TInteriorMinister::IncreaseTransportRoundRobin() {
    // SetRequest and a loaded record can leave the cursor outside 0..4.
    if (fCursor < 0 || fCursor >= kRoundRobinCommodities) fCursor = 0;
    if (fOwner != nullptr) fOwner->IncreaseTransportOf(fCursor);
    fCursor = static_cast<int16_t>((fCursor + 1) % kRoundRobinCommodities);
}

void TInteriorMinister::DoTurn() {
    if (fOwner == nullptr) return;
    // The wish is asked again on each pass, so reaching the wanted capacity ends the buying at
    // once; the rolling stock count below is fixed beforehand.
    for (int16_t bought = 0; WantsMerchantShips() > bought; ++bought) BuildMerchantShip();
    if (!fOwner->TransportOverCapacity()) return;
    const int16_t wanted = WantsTransportCapacity();
    for (int16_t i = 0; i < wanted; ++i) {
        if (fOwner->IncreaseRollingStock()) IncreaseTransportRoundRobin();
    }
}
