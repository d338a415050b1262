#pragma once
// TTechMgr: the 29 technologies (ids 0..28). Ids 0..2 are owned by every great power from
// the start; each other one is released to the world at a turn drawn at the start of a new
// game from its window of years, costs a fixed price and can be bought once its
// prerequisites are in effect. A computer power buys every technology the turn it is
// released; a person buys on the technology screen and may take the purchase back until the
// technology phase, when the bought technologies take effect: development limits of land
// resources, civilian kinds, and new ship classes in the city's shipyard orders.
//
// Saved record (files from version 39; BE big-endian, LE machine order): the release
// turns (29 x 2 BE), the development limits (161 x 2 BE), the newest classes A and B
// (2 LE each), the released flags (29 x 4 BE), the open ship classes (14 x 4 BE), unit
// types (30 x 4 BE) and civilian kinds (9 x 4 BE); from version 16 the unit slots
// (70 x 2 BE); from version 24 the states (203 bytes), each power's ship classes
// (98 x 4 BE), unit types (210 x 4 BE) and civilian kinds (63 x 4 BE), and the years of
// purchase (203 x 2 BE); from version 25 the development limits again (read over the
// first); from version 31 the last technology released (2 LE). Before version 39 the first
// eight items were in machine order and the development limits held one row of 23, which
// every power takes. Every value read is range-checked and the record is taken only when
// all of it is good.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "economy/Tables.h"
#include "services/Services.h"
#include "framework/Object.h"
#include "framework/Random.h"

class TStream;

inline constexpr int kTechCount = 29;
inline constexpr int kTechPowerCount = 7;
inline constexpr int kUnitSlotCount = 10;
// The technologies every power owns from the start.
inline constexpr int16_t kFirstReleasedTech = 3;

// A power's state of one technology.
enum TTechState : uint8_t {
    kTechNotOwned = 0,
    kTechBought = 1, // bought, takes effect in the next technology phase
    kTechInEffect = 2,
};

// One technology: its release window in years (release turns 2 x first .. 2 x last), its
// price and its prerequisites (0 = none).
struct TechInfo {
    int16_t firstYear;
    int16_t lastYear;
    int32_t price;
    int16_t requires1;
    int16_t requires2;
};

extern const std::array<TechInfo, kTechCount> kTechTable;

// The shipyard slot (order kind kFirstShipOrder + slot) of each ship class.
inline constexpr std::array<int16_t, kShipClassCount> kShipClassSlot = {0, 0, 1, 4, 5, 2, 3,
                                                                       6, 7, 7, 2, 6, 7, 6};

// Files from these versions hold the fields named.
inline constexpr int32_t kTechRecordVersionFields = 39; // big-endian, 161 development limits
inline constexpr int32_t kTechRecordVersionSlots = 16;
inline constexpr int32_t kTechRecordVersionPowers = 24;
inline constexpr int32_t kTechRecordVersionLimits = 25;
inline constexpr int32_t kTechRecordVersionLast = 31;

// Bounded redraws of a release turn already taken before the nearest free turn is taken.
inline constexpr int kMaxReleaseRedraws = 100;
// The news event of a technology released (value id + 100).
inline constexpr int16_t kTechReleasedNewsEvent = 999;

// A release turn in first..last (turns) that none of `taken` holds: drawn, drawn again up
// to kMaxReleaseRedraws times while taken, then the nearest free turn inside the window
// (the lower one on a tie), and when the window is full the nearest free turn outside it
// (the one before the window on a tie; never below 0).
int16_t DrawReleaseTurn(TSeedRandom& random, int first, int last, std::span<const int16_t> taken);

// Everything the manager saves.
struct TechRecord {
    std::array<int16_t, kTechCount> fReleaseTurn{};
    std::array<std::array<int16_t, kCommodityCount>, kTechPowerCount> fDevLimit{};
    std::array<int32_t, kTechCount> fTechReleased{};
    std::array<int32_t, kShipClassCount> fShipClassOpen{};
    std::array<int32_t, kUnitTypeCount> fUnitTypeOpen{};
    std::array<int32_t, kCivilianKindCount> fCivKindOpen{};
    int16_t fNewestClassA = 3;
    int16_t fNewestClassB = 4;
    std::array<std::array<int16_t, kUnitSlotCount>, kTechPowerCount> fUnitSlots{};
    int16_t fLastReleased = 2;
    std::array<std::array<uint8_t, kTechCount>, kTechPowerCount> fTechState{};
    std::array<std::array<int32_t, kShipClassCount>, kTechPowerCount> fPowerShipClass{};
    std::array<std::array<int32_t, kUnitTypeCount>, kTechPowerCount> fPowerUnitType{};
    std::array<std::array<int32_t, kCivilianKindCount>, kTechPowerCount> fPowerCivKind{};
    std::array<std::array<int16_t, kTechCount>, kTechPowerCount> fAcquiredYear{};

    bool operator==(const TechRecord&) const = default;
};

class TTechMgr : public TObject, public ITechMgr {
    KV_DECLARE_CLASS(TTechMgr)

public:
    TTechMgr() { InitTechs(); }

    // The start state: ids 0..2 released and in effect for every power, classes 0..4, unit
    // types 0..7 and 24, civilian kinds 0, 1, 2, 4 and 7 open; development limits 1 for
    // coal, iron, grain, produce, gems and gold, 0 for the others.
    void InitTechs();
    // Draws the release turns of ids 3..28 with the second random rule from `seed`.
    void ScheduleTechs(uint32_t seed);

    // --- ITechMgr ---------------------------------------------------------------------------
    void ReleaseTechs() override;
    int16_t ApplyNextPurchasedTech(int16_t power) override;
    // The technology has been released to the world.
    bool IsTechAvailable(int16_t tech) const override;
    // The seed: a network game's id when it has one, else the time in seconds.
    void DrawReleaseTurns() override;

    // Puts the technology into effect for the power (nothing when it already is).
    void ApplyTech(int16_t tech, int16_t power);
    // Opens a ship class to the world and the power and puts it into the power's shipyard;
    // the power's ships of classes it does not have are scrapped, their experience shared
    // among its other ships, and its person is told.
    void UpgradeShips(int16_t shipClass, int16_t power);
    // Both prerequisites are in effect for the power (an id of 0 always is).
    bool HasPrerequisites(int16_t tech, int16_t power) const;
    // The prerequisites still missing: `first` the first one missing, `second` the other
    // one when it is missing too (0 for none).
    void MissingPrerequisites(int16_t tech, int16_t power, int16_t& first, int16_t& second) const;
    // A person's purchase: the power pays the price and the technology waits for the next
    // technology phase. False, changing nothing, unless the technology is released, not
    // owned and its prerequisites are in effect.
    bool BuyTech(int16_t tech, int16_t power);
    // Takes a purchase back before it took effect: the price is refunded. False, changing
    // nothing, when the technology is not waiting.
    bool UnbuyTech(int16_t tech, int16_t power);

    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    // --- reading the state (ids out of range answer 0) -------------------------------------
    const TechRecord& Record() const { return fRecord; }
    int16_t ReleaseTurn(int16_t tech) const;
    TTechState State(int16_t tech, int16_t power) const;
    int16_t DevLimit(int16_t power, int16_t commodity) const;
    bool ShipClassOpen(int16_t shipClass) const;
    bool PowerHasShipClass(int16_t power, int16_t shipClass) const;
    bool PowerHasUnitType(int16_t power, int16_t type) const;
    bool PowerHasCivKind(int16_t power, int16_t kind) const;
    int16_t NewestClassA() const { return fRecord.fNewestClassA; }
    int16_t NewestClassB() const { return fRecord.fNewestClassB; }
    int16_t LastReleased() const { return fRecord.fLastReleased; }

private:
    // The power pays and the technology waits, in the current year.
    void Purchase(int16_t tech, int16_t power);
    // The technology waits for the power, in the current year, unpaid.
    void Acquire(int16_t tech, int16_t power);
    void SetDevLimits(int16_t power, std::initializer_list<TCommodity> commodities, int16_t limit);
    void OpenCivKind(int16_t power, int16_t kind);
    void OpenShipClass(int16_t power, int16_t shipClass);
    // Scraps the power's ships of classes it does not have; the ships it keeps share their
    // experience levels. A person playing the power here is told how many went.
    void ScrapObsoleteShips(int16_t power);

    TechRecord fRecord;
};

// The technologies of the running game; null when there are none.
TTechMgr* TechMgr();
