#pragma once
// A great power's town: a depot, a port or both (or the capital itself) on one map tile.
// It gathers what its own tile and its six neighbours yield; the great power's transport
// supply adds up the towns that the railway joins to the capital.

#include <array>
#include <cstdint>

#include "economy/Tables.h"
#include "framework/Object.h"

class TStream;

inline constexpr int kTownNameBytes = 16;
inline constexpr int kTownNameMaxLength = kTownNameBytes - 1;
// Files from this version hold the depot flag; older towns all have a depot.
inline constexpr int32_t kTownRecordVersionDepot = 10;

class TTown : public TObject {
    KV_DECLARE_CLASS(TTown)

public:
    TTown() = default;

    // A new town on `tile` of great power `owner`: a port when `isPort`, else a depot,
    // founded on the current turn. The name is cut to 15 characters.
    void Init(const char* name, int16_t tile, bool isPort, int16_t owner);
    // The town has a port and the port is not blockaded.
    bool HasOpenPort() const;

    // What the town gathers now: its owner's tiles of its service area and the sea.
    virtual void ComputeTotals();
    // What it would gather with every mineral worked: the owner's tiles, unworked mines
    // counted at level 1.
    virtual void ComputeProspectTotals();
    // What it could gather at its owner's development limits.
    virtual void ComputeMaximumTotals();
    // Processing grows with the town's age (every second turn from its sixth year of
    // age, finished goods from its tenth).
    virtual void GrowWithAge();
    // False, changing nothing, when the text is longer than 15 characters.
    virtual bool SetName(const char* text);

    void WriteTo(TStream& stream) override;
    // A record with a tile outside the map, an owner that is no great power, a flag other
    // than 0 or 1 or a negative total is refused and the town keeps what it had.
    void ReadFrom(TStream& stream) override;

    const char* Name() const { return fName.data(); }
    int16_t Tile() const { return fTile; }
    int16_t Founded() const { return fFounded; }
    int16_t Owner() const { return fOwner; }
    int16_t Total(int commodity) const { return IsCommodity(commodity) ? fTotals[static_cast<size_t>(commodity)] : int16_t{0}; }
    void SetTotal(int commodity, int16_t amount) {
        if (IsCommodity(commodity)) fTotals[static_cast<size_t>(commodity)] = amount;
    }
    bool IsConnected() const { return fConnected != 0; }
    void SetConnected(bool connected) { fConnected = connected ? 1 : 0; }
    // The town moves (a new capital site chosen).
    void SetTile(int16_t tile) { fTile = tile; }
    bool HasPort() const { return fPort != 0; }
    bool HasDepot() const { return fDepot != 0; }
    bool HoldsCapital() const { return fHoldsCapital != 0; }
    void SetPort(bool port) { fPort = port ? 1 : 0; }
    void SetDepot(bool depot) { fDepot = depot ? 1 : 0; }
    // The great power whose list holds the town.
    void SetOwner(int16_t owner) { fOwner = owner; }

private:
    enum class TGather { kNow, kProspect, kMaximum };
    void Gather(TGather how);

    std::array<char, kTownNameBytes> fName{};
    int16_t fTile = 0;
    int16_t fSpare1 = 0; // kept in the record, not used
    int16_t fSpare2 = 0; // kept in the record, not used
    int16_t fFounded = 0;
    int16_t fOwner = 0;
    std::array<int16_t, kCommodityCount> fTotals{};
    int32_t fConnected = 0;
    int32_t fPort = 0;
    int32_t fHoldsCapital = 0;
    int32_t fDepot = 0;
};
