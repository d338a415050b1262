/*
 * Keeps a land stack as a linked list of references to units and works out the numbers by which
 * two stacks fight. PrepareForBattle notes each unit's starting strength, against which FireValue,
 * ApplyDamage and HasActiveUnit judge who still fights, so it has to run before them. In a volley,
 * FireValue turns the active units into fire and siege points, and the other stack's ApplyDamage
 * turns those into losses. FirstUnit and NextUnit share one iterator per stack, so a second walk
 * on the same stack upsets the first.
 */
#include "military/ArmyStack.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

#include "economy/ShortMath.h"
#include "economy/Tables.h"
#include "framework/Random.h"
#include "map/MapMgr.h"

KV_IMPLEMENT_CLASS(TArmyStack, TObject)
KV_IMPLEMENT_CLASS(TArmyStackList, TSortedList)

namespace {

// Fortification factor by forts 0..3.
constexpr std::array<int16_t, 4> kFortificationFactors = {100, 85, 75, 65};
// Weights of range and movement by volley (from the fourth volley on, the last column).
constexpr std::array<int32_t, 4> kRangeWeight = {100, 75, 50, 25};
// VolleyBase divides these by 1000 but the range weights by 100, so 75 here adds 7.5% of the
// movement.
constexpr std::array<int32_t, 4> kMoveWeight = {0, 25, 50, 75};
// The share of its loss that a dug-in unit suffers, by volley.
constexpr std::array<int16_t, 4> kDugInShares = {70, 80, 90, 90};

constexpr int16_t kHealing = 100;

std::size_t VolleyColumn(int volley) { return static_cast<std::size_t>(std::clamp(volley, 0, 3)); }

const TUnitType& TypeOf(const TMilitaryUnit& unit) {
    // A loaded unit's type was checked to be 0..29.
    return kUnitTypes[static_cast<std::size_t>(std::clamp<int>(unit.Type(), 0, kUnitTypeCount - 1))];
}

int16_t ProvinceForts(int16_t province) {
    const ProvinceRec* rec = gMapMgr != nullptr ? gMapMgr->GetProvince(province) : nullptr;
    return rec != nullptr ? rec->fForts : int16_t{0};
}

} // namespace

int16_t FortificationFactor(int forts) {
    return kFortificationFactors[static_cast<std::size_t>(std::clamp(forts, 0, 3))];
}

// For the pairs listed, the code equals smallest + largest - 1, so 2,2 and 1,3 share code 3. The
// order matters: 3 and 1 match no line and give 0.
int16_t StackIconCode(int smallest, int largest) {
    if (smallest == 1 && largest == 1) return 1;
    if (smallest == 1 && largest == 2) return 2;
    if ((smallest == 2 && largest == 2) || (smallest == 1 && largest == 3)) return 3;
    if (smallest == 2 && largest == 3) return 4;
    if (smallest == 3 && largest == 3) return 5;
    return 0;
}

int32_t VolleyBase(int unitType, int volley) {
    if (!IsUnitType(unitType)) return 0;
    const TUnitType& type = kUnitTypes[static_cast<std::size_t>(unitType)];
    const std::size_t k = VolleyColumn(volley);
    // Each part is cut to a whole number by itself: range 10 and movement 40 in volley 2 give 10 *
    // 50 / 100 = 5 plus 40 * 50 / 1000 = 2, so 7.
    return type.range * kRangeWeight[k] / 100 + type.movement * kMoveWeight[k] / 1000;
}

int16_t DugInShare(int volley) { return kDugInShares[VolleyColumn(volley)]; }

void HealUnit(TMilitaryUnit& unit) {
    // Added as an int, so the sum is capped before it is narrowed to 16 bits.
    const int healed = unit.Strength() + kHealing;
    unit.SetStrength(static_cast<int16_t>(std::min<int>(healed, kFullStrength)));
}

// ---------------------------------------------------------------------------------------
// TArmyStack

TArmyStack::~TArmyStack() { RemoveAll(); }

void TArmyStack::Init(int16_t owner, int16_t destination, int16_t origin) {
    RemoveAll();
    fOwner = static_cast<int8_t>(owner);
    fDestination = destination;
    fOrigin = origin;
    fIcon = 0;
    fSortKey = 0;
    fFortification = 100;
}

// The unit goes in at the head, so a walk already under way does not reach it. The list is not
// searched first: a unit added twice would have two references.
void TArmyStack::AddUnit(TMilitaryUnit& unit) {
    fHead = new TUnitRef{&unit, fHead};
    ++fCount;
    unit.fStack = this;
}

// The caller has already unlinked `ref` from the list. The unit may have joined another stack
// since; its link then belongs to that stack and stays.
void TArmyStack::Release(TUnitRef* ref) {
    if (ref->unit->fStack == this) ref->unit->fStack = nullptr;
    // Moves the walk past the reference about to be freed, or NextUnit would read freed memory.
    if (fIterator == ref) fIterator = ref->next;
    delete ref;
    --fCount;
}

void TArmyStack::RemoveUnit(TMilitaryUnit& unit, int /*flag*/) {
    // `link` points at the pointer that leads to the current reference, so the head and any later
    // reference are unlinked by the same assignment.
    TUnitRef** link = &fHead;
    while (*link != nullptr && (*link)->unit != &unit) link = &(*link)->next;
    if (*link == nullptr) return;
    TUnitRef* found = *link;
    *link = found->next;
    Release(found);
}

void TArmyStack::RemoveAll() {
    while (fHead != nullptr) {
        TUnitRef* ref = fHead;
        fHead = ref->next;
        Release(ref);
    }
    fIterator = nullptr;
    fCount = 0;
}

bool TArmyStack::Contains(const TMilitaryUnit& unit) const {
    for (const TUnitRef* ref = fHead; ref != nullptr; ref = ref->next) {
        if (ref->unit == &unit) return true;
    }
    return false;
}

TMilitaryUnit* TArmyStack::FirstUnit() {
    fIterator = fHead;
    return NextUnit();
}

TMilitaryUnit* TArmyStack::NextUnit() {
    TUnitRef* current = fIterator;
    if (current == nullptr) return nullptr;
    fIterator = current->next;
    return current->unit;
}

void TArmyStack::ComputeIcon() {
    // Starting at opposite ends lets the first unit set both; with no units they stay 3 and 1.
    int smallest = 3;
    int largest = 1;
    for (const TUnitRef* ref = fHead; ref != nullptr; ref = ref->next) {
        const int category = TypeOf(*ref->unit).iconCategory;
        smallest = std::min(smallest, category);
        largest = std::max(largest, category);
    }
    fIcon = StackIconCode(smallest, largest);
    // The random part stays below 256, so the icon decides first and chance orders stacks of equal
    // icon: icon 2 gives keys 512 to 767, icon 3 starts at 768.
    fSortKey = static_cast<int16_t>(fIcon * 256 + GameRandom() % 256);
}

void TArmyStack::MoveAll() {
    for (TMilitaryUnit* unit = FirstUnit(); unit != nullptr; unit = NextUnit()) {
        // The move has to come first, as the order given next replaces the target with -1.
        unit->MoveTo(unit->Target());
        unit->SetOrder(kUnitAwaitingOrders, -1);
    }
}

void TArmyStack::PrepareForBattle(bool defending) {
    fFortification = static_cast<int8_t>(
        FortificationFactor(fHead != nullptr ? ProvinceForts(fHead->unit->Location()) : 0));
    for (TUnitRef* ref = fHead; ref != nullptr; ref = ref->next) {
        TMilitaryUnit& unit = *ref->unit;
        unit.fScratch = unit.Strength();
        // Clears what an earlier battle left and keeps the other bits of fAux.
        unit.fAux = static_cast<int16_t>(unit.fAux & ~(kBattleDugIn | kBattleRouted));
        if (defending && TypeOf(unit).dugIn) unit.fAux = static_cast<int16_t>(unit.fAux | kBattleDugIn);
    }
}

void TArmyStack::FireValue(int32_t& fire, int32_t& siege, int volley) const {
    int64_t total = 0;
    int64_t points = 0;
    for (const TUnitRef* ref = fHead; ref != nullptr; ref = ref->next) {
        const TMilitaryUnit& unit = *ref->unit;
        if (!IsActive(unit)) continue;
        const TUnitType& type = TypeOf(unit);
        const int64_t attack = static_cast<int64_t>(type.attack);
        total += int64_t{VolleyBase(unit.Type(), volley)} * attack * unit.Strength() / kFullStrength;
        // Siege points count in full for an active unit, whatever its strength or the volley,
        // while its fire shrinks with its strength.
        points += type.siege;
    }
    fire = ClampLong(total);
    siege = ClampLong(points);
}

void TArmyStack::ApplyDamage(int32_t fire, int32_t siege, int volley) {
    int64_t shares = 0;
    for (const TUnitRef* ref = fHead; ref != nullptr; ref = ref->next) {
        const TMilitaryUnit& unit = *ref->unit;
        if (unit.Strength() > 0 && !IsRouted(unit)) shares += IsAboveHalf(unit) ? 2 : 1;
    }
    // Nobody is left to hit, and the division below needs at least one share.
    if (shares == 0) return;
    // The enemy's siege points let as many more percent of its fire through.
    const int64_t passes = std::min<int64_t>(int64_t{fFortification} + siege, 100);
    // Fire 1000 on two units above half strength and one below makes 5 shares of 200; factor 75
    // and 10 siege points let 85% through, so a share is 170 and a unit above half takes 340
    // before the random factor.
    const int64_t share = fire / shares * passes / 100;
    for (TUnitRef* ref = fHead; ref != nullptr; ref = ref->next) {
        TMilitaryUnit& unit = *ref->unit;
        if (unit.Strength() <= 0 || IsRouted(unit)) continue;
        const TUnitType& type = TypeOf(unit);
        int64_t damage = IsAboveHalf(unit) ? 2 * share : share;
        damage = damage * (GameRandom() % 7 + 7) / 10; // 70% to 130%
        if (type.artillery) damage /= 2;
        // Capped as a floating-point number, so that the conversion to a whole number stays in
        // range.
        int64_t loss = static_cast<int64_t>(std::min(static_cast<double>(type.defenceScale) * 100.0 * static_cast<double>(damage),
                                                     static_cast<double>(std::numeric_limits<int32_t>::max())));
        if (IsDugIn(unit)) loss = loss * DugInShare(volley) / 100;
        const int64_t left = std::max<int64_t>(int64_t{unit.Strength()} - loss, 0);
        unit.SetStrength(static_cast<int16_t>(left));
    }
}

void TArmyStack::GainExperience(bool won) {
    const int gain = won ? kWinnerExperience : kLoserExperience;
    for (TUnitRef* ref = fHead; ref != nullptr; ref = ref->next) {
        TMilitaryUnit& unit = *ref->unit;
        if (unit.Strength() <= 0) continue;
        // A winner at 380 would reach 415 and is held at 400.
        unit.SetExperience(static_cast<int16_t>(std::min<int>(unit.Experience() + gain, kMostExperience)));
    }
}

bool TArmyStack::HasActiveUnit() const {
    for (const TUnitRef* ref = fHead; ref != nullptr; ref = ref->next) {
        if (IsActive(*ref->unit)) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// TArmyStackList

int16_t TArmyStackList::Compare(TObject* a, TObject* b) {
    // The casts are unchecked: the list must hold nothing but TArmyStack objects.
    const int16_t keyA = static_cast<TArmyStack*>(a)->SortKey();
    const int16_t keyB = static_cast<TArmyStack*>(b)->SortKey();
    return keyA > keyB ? int16_t{1} : keyA < keyB ? int16_t{-1} : int16_t{0};
}

// ---------------------------------------------------------------------------------------
// ILandPhase

int16_t ILandPhase::PhaseOwner(int16_t province) const {
    const ProvinceRec* rec = gMapMgr != nullptr ? gMapMgr->GetProvince(province) : nullptr;
    return rec != nullptr && rec->fOwner != kOwnerNone ? int16_t{rec->fOwner} : int16_t{-1};
}
