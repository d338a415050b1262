#pragma once
// Warships. Every ship of every great power is a TShip on one list, the running navy's
// (gShipList, newest first); ships are grouped into task forces and may carry an admiral.
// Merchant classes are never ships: a city counts its merchant fleet by class.
//
// The lists of ships and admirals belong to their game's navy manager; gShipList and
// gAdmiralList are the running navy's (see TNavyMgr), so a game read aside keeps its own.
//
// The class figures come from the constants module (economy/Tables.h); this file adds
// the measures of one ship and of a class that the battles and the computer players use.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/Object.h"

class TAdmiral;
class TStream;
class TTaskForce;
class TZone;

// The longest ship or admiral name a stream carries.
inline constexpr int32_t kNavyNameLimit = 32;
// Experience and an admiral's value stay within 0..499 (level = value / 100).
inline constexpr int16_t kMaxNavyExperience = 499;
// A scrapped ship's hull, below anything a battle leaves.
inline constexpr int16_t kScrappedHull = -666;
// TurnsToReach of a zone no sea route reaches.
inline constexpr int32_t kNeverReached = 0x7FFF;
// Draws of a random name before a number is appended to make it unique.
inline constexpr int kNameDraws = 50;

// A ship's mark for the navy toolbar: free for orders, done for this turn, defending.
enum TShipMark : int32_t { kShipFree = 0, kShipDone = 1, kShipDefending = 2 };

// The string lists of the class names: singular and plural, entry = class.
inline constexpr int16_t kShipClassNameList = 10006;
inline constexpr int16_t kShipClassPluralList = 10010;

// What the navy asks of the computer players' missions. Until they exist, nothing.
class TNavyMissionHooks {
public:
    virtual ~TNavyMissionHooks() = default;
    // The ship's mission lets it go (the ship is freed or changes hands).
    virtual void ReleaseShip(TObject* /*mission*/, class TShip& /*ship*/) {}
    // The owner's missions forget a task force that is being freed.
    virtual void ForgetTaskForce(int16_t /*owner*/, TTaskForce& /*force*/) {}
    // The country whose mission it is, -1 when unknown.
    virtual int16_t MissionOwner(const TObject* /*mission*/) { return -1; }
};
TNavyMissionHooks& NavyMissionHooks();
// Installs hooks (not owned); null puts the do-nothing ones back.
void SetNavyMissionHooks(TNavyMissionHooks* hooks);

class TShip : public TObject {
    KV_DECLARE_CLASS(TShip)

public:
    int16_t fClass = 0;
    TZone* fZone = nullptr;
    TTaskForce* fTaskForce = nullptr; // null: a loose ship
    int32_t fAggression = 1;          // 0..2
    int16_t fOwner = -1;              // a great power
    std::string fName;                // unique among all ships
    int16_t fHull = 0;                // 0 or less: sunk
    TAdmiral* fAdmiral = nullptr;     // aboard; this ship is then his flagship
    TShip* fNext = nullptr;           // the ship list
    TShip* fPrev = nullptr;
    TObject* fMission = nullptr;      // the computer player's mission using the ship
    int16_t fExperience = 0;          // 0..499
    int32_t fMark = kShipFree;

    // Goes to the head of the running ship list.
    TShip();
    TShip(const TShip&) = delete;
    TShip& operator=(const TShip&) = delete;

    // Leaves the list, its mission and its task force; its admiral is then aboard no ship.
    void Free() override;
    // Class, aggression, owner, name, hull, mark, experience, zone id. Reading refuses (a
    // stream failure) a class that is no warship, an owner that is no great power, a hull
    // outside 0..the class's maximum, experience outside 0..499, aggression outside 0..2, a
    // mark that is no mark and a zone id that names no zone.
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    // Sunk on the spot: a loose ship is freed; in a task force every ship of it at hull 0 or
    // less goes.
    void Scrap();
    // Leaves the current task force and joins `force` (null: loose).
    void SetTaskForce(TTaskForce* force);
    // Records the task force only; with one the ship takes its aggression and, unless its
    // order is patrol for this turn, is free for orders again.
    void AttachTaskForce(TTaskForce* force);
    // The ship's task force when it is alone in it, else a new one of its own (not listed).
    TTaskForce* SplitOffTaskForce();
    void SetOwner(int16_t country);
    void GainExperience(int n);
    void TakeDamage(int n) { fHull = static_cast<int16_t>(fHull - n); }
    // A quarter of the maximum hull back, up to the maximum.
    void Repair();
    bool IsInPort() const;
    // Turns to sail to the zone; kNeverReached when no sea route leads there.
    int32_t TurnsToReach(const TZone* zone) const;
    // Draws names in the owner's style until one no other ship has; after kNameDraws a
    // number is appended.
    void MakeUniqueName();

    int32_t GetLine() const;
    int32_t GetSpeed() const;
    int32_t MaxHull() const;
    int32_t GetRange() const;
    int32_t GetVulnerability() const;
    int32_t GetArms() const;
    // (level + 10 v + 5) / 10: what experience makes of a class figure.
    int32_t AdjustByExperience(int32_t value) const;
    int32_t GunPower() const;
    int32_t Manoeuvre() const;
    // What the ship is worth in a fight: (gun + 100 (manoeuvre + range) + hull) / vulnerability.
    int32_t FightingValue() const;

private:
    void Unlink();
    // Out of the task force (nodes, line counts, flagship), without joining another.
    void LeaveTaskForce();
};

// The running navy's lists (null when empty or when no navy runs).
extern TShip* gShipList;

// A name in the country's naming style that `taken` does not refuse: up to kNameDraws
// draws, then the last draw with the first number that makes it free (within the stream's
// limit of kNavyNameLimit characters).
std::string UniqueNavyName(int16_t country, const std::function<bool(const std::string&)>& taken);

// Ship attributes, in percent of the reference row: 0 firepower, 1 protection, 2 speed,
// 3 arms.
inline constexpr int kShipAttributeCount = 4;
int32_t ShipAttributeScale(int attribute);
int32_t ShipAttribute(const TShip& ship, int attribute);
int32_t ShipClassAttribute(int attribute, int shipClass);

// A new warship of the class for the owner in the zone, named `name` or a new unique name,
// at full hull; the zone records the owner's presence. Null for a merchant class (and any
// class that is no warship) or an owner that is no great power.
TShip* NewShip(int16_t shipClass, TZone* zone, int16_t owner, const char* name);

TShip* FirstShip();
// 0-based position in the ship list; the list's length for a ship not on it.
int32_t ShipIndex(const TShip* ship);
// Null past the end.
TShip* ShipAtIndex(int32_t index);
int32_t ShipListLength();

// The class name; with count >= 0 preceded by the count and a blank, plural for 2 or more.
void ShipClassName(std::string& text, int shipClass, int count);
void ShipClassNameByFlag(std::string& text, int shipClass, bool plural);
// The highest class of the line (13 down to 1) the technology manager has opened; 0 when none.
int16_t NewestShipClassOfLine(int16_t line);

// The classes 0..13 in descending order of gun power, manoeuvre and range (equal ones in
// class order); SortShipClasses fills them.
extern std::array<int16_t, 14> gClassesByGunPower;
extern std::array<int16_t, 14> gClassesByManoeuvre;
extern std::array<int16_t, 14> gClassesByRange;
void SortShipClasses();
