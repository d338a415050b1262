#pragma once
// Army stacks: the land units that move together into one province during the land phase,
// or that defend a province against such a move, and the automatic battle between two
// stacks with the retreat of beaten defenders and the return of beaten attackers.
//
// A stack holds references to units, never the units: their countries own them. A unit
// in a stack links back to it (TMilitaryUnit::fStack) so that a unit leaving the map
// leaves its stack; a stack that lets a unit go (RemoveUnit, or its own end) clears that
// link, so no unit is left pointing at a freed stack.
//
// The battle words of a unit live in two of its army fields: the battle flags in fAux
// (saved with the unit) and the strength at the start of the battle in fScratch (not
// saved; it only lives through one battle).

#include <cstdint>

#include "framework/Lists.h"
#include "framework/Object.h"
#include "map/Unit.h"

// Battle flags of a unit (TMilitaryUnit::fAux).
inline constexpr int16_t kBattleDugIn = 0x01;
inline constexpr int16_t kBattleRouted = 0x02;

// Experience: what a battle gives the winners and the losers, and the most a unit has.
inline constexpr int16_t kWinnerExperience = 35;
inline constexpr int16_t kLoserExperience = 20;
inline constexpr int16_t kMostExperience = 400;

// An automatic battle in which neither side can beat the other stops after this many
// volleys, and the defender holds.
inline constexpr int kMostVolleys = 100;

// The share of incoming fire that passes a province's fortifications, by its number of
// forts; a province with more than three forts counts as three.
int16_t FortificationFactor(int forts);
// The stack icon of the smallest and largest icon category of its units' types; 0 for a
// pair the table does not know (an empty stack's 3 and 1).
int16_t StackIconCode(int smallest, int largest);
// What a unit of the type fires in volley `volley` at full strength per point of attack:
// range weighs the first volleys, movement the later ones.
int32_t VolleyBase(int unitType, int volley);
// The percentage of its loss that a dug-in unit suffers in volley `volley`.
int16_t DugInShare(int volley);
// A unit that stays where it is over a land phase heals: 100 more strength, at most full
// strength.
void HealUnit(TMilitaryUnit& unit);

// The battle words.
inline int16_t StartStrength(const TMilitaryUnit& unit) { return static_cast<int16_t>(unit.fScratch); }
inline bool IsRouted(const TMilitaryUnit& unit) { return (unit.fAux & kBattleRouted) != 0; }
inline bool IsDugIn(const TMilitaryUnit& unit) { return (unit.fAux & kBattleDugIn) != 0; }
// Above half of its strength at the start of the battle (halved in whole numbers).
inline bool IsAboveHalf(const TMilitaryUnit& unit) { return unit.Strength() > StartStrength(unit) / 2; }
// Fires and counts for its side: above half strength and not routed.
inline bool IsActive(const TMilitaryUnit& unit) { return IsAboveHalf(unit) && !IsRouted(unit); }

class TArmyStack : public TObject, public IArmyStack {
    KV_DECLARE_CLASS(TArmyStack)

public:
    TArmyStack() = default;
    // The units link back to a stack by its address: it is never copied.
    TArmyStack(const TArmyStack&) = delete;
    TArmyStack& operator=(const TArmyStack&) = delete;
    // Lets every unit go (see RemoveAll).
    ~TArmyStack() override;

    // Owner, destination and origin set; no units, icon and sort key 0.
    void Init(int16_t owner, int16_t destination, int16_t origin);

    // Pushes a reference to the unit at the head of the list and links the unit to this
    // stack.
    void AddUnit(TMilitaryUnit& unit);
    // Takes out the unit's reference (nothing when it is not in the stack) and clears the
    // unit's link when it is to this stack. `flag` is 1 when the unit is leaving the map;
    // it goes the same way.
    void RemoveUnit(TMilitaryUnit& unit, int flag = 0) override;
    // Lets every unit go, clearing each link that is to this stack.
    void RemoveAll();

    // The icon code of the unit mix and the sort key: icon x 256 + a random 0..255.
    void ComputeIcon();
    // Each unit moves to its own destination and awaits orders (destination -1).
    void MoveAll();
    // The fortification factor of the province of the first unit; each unit's strength at
    // the start of the battle is its strength now, it is dug in when `defending` and its
    // type digs in, and it is not routed.
    void PrepareForBattle(bool defending);
    // The fire and siege points of the active units in volley `volley`.
    void FireValue(int32_t& fire, int32_t& siege, int volley) const;
    // Spreads the enemy's fire over the units still standing (a unit above half strength
    // takes two shares) through this stack's fortifications, less the enemy's siege points.
    void ApplyDamage(int32_t fire, int32_t siege, int volley);
    // Every unit with strength left gains the winner's or the loser's experience.
    void GainExperience(bool won);
    bool HasActiveUnit() const;

    // Walks the units, the most recently added first; null at the end. The walk holds
    // the following reference, so the unit handed out may leave the stack (and the map)
    // before the next step.
    TMilitaryUnit* FirstUnit();
    TMilitaryUnit* NextUnit();
    // The unit added last; null for an empty stack.
    TMilitaryUnit* HeadUnit() const { return fHead != nullptr ? fHead->unit : nullptr; }
    bool Contains(const TMilitaryUnit& unit) const;

    int16_t Icon() const { return fIcon; }
    int16_t SortKey() const { return fSortKey; }
    int16_t Owner() const { return fOwner; }
    int16_t Fortification() const { return fFortification; }
    int16_t Count() const { return fCount; }
    int16_t Destination() const { return fDestination; }
    int16_t Origin() const { return fOrigin; }
    void SetOrigin(int16_t origin) { fOrigin = origin; }

private:
    struct TUnitRef {
        TMilitaryUnit* unit;
        TUnitRef* next;
    };

    // Lets the unit of `ref` go and frees the reference.
    void Release(TUnitRef* ref);

    int16_t fIcon = 0;
    int16_t fSortKey = 0;
    int8_t fOwner = 0;
    int8_t fFortification = 100;
    int16_t fCount = 0;
    int16_t fDestination = -1;
    int16_t fOrigin = -1;
    TUnitRef* fHead = nullptr;
    TUnitRef* fIterator = nullptr; // the reference the walk hands out next
};

// The stacks of a land phase, resolved in ascending sort key.
class TArmyStackList : public TSortedList {
    KV_DECLARE_CLASS(TArmyStackList)

public:
    TArmyStackList() = default;

    // 1 when a's sort key is the greater, -1 when the smaller, 0 when equal.
    int16_t Compare(TObject* a, TObject* b) override;
    // The stack at position i (1 = first); null outside 1..count.
    TArmyStack* StackAt(int32_t i) const { return static_cast<TArmyStack*>(At(i)); }
};

// What the battle code asks of the land phase that runs it. The army manager answers from
// its own table of province owners; this default answers with the map.
class ILandPhase {
public:
    virtual ~ILandPhase() = default;
    // The owner the province will have at the end of the phase (changed when a stack
    // takes it); here its owner on the map, -1 for no province or an unowned one.
    virtual int16_t PhaseOwner(int16_t province) const;
};

// An automatic battle between two stacks (see the rules in ArmyStackBattle.cpp): 1 when
// the attacker won, 0 when the defender held.
int AutoResolveBattle(TArmyStack& attacker, TArmyStack& defender);
// Beaten defenders fall back to a neighbour of `province` that their owner holds in this
// phase; militia and every unit with no such neighbour are lost.
void RetreatDefenders(TArmyStack& defenders, int16_t province, const ILandPhase& phase);
// Beaten attackers go back to the stack's origin and await orders.
void ReturnAttackers(TArmyStack& attackers);
