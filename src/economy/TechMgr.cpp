/*
 * Keeps one record of which technologies the world has seen and which ones each power owns, and
 * turns owned technologies into development limits, civilian kinds and ship classes. A new game
 * starts from InitTechs, then DrawReleaseTurns fixes the schedule. ReleaseTechs compares that
 * schedule with the current turn and buys for computer powers, while people go through BuyTech and
 * UnbuyTech. A purchase only marks the technology as bought; ApplyNextPurchasedTech later hands it
 * to ApplyTech, which makes the changes and, for ships, reaches into the power's city and the
 * global ship list. Saving and loading work on the same record, which is replaced only after the
 * values read have been checked.
 */
#include "economy/TechMgr.h"

#include <algorithm>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/ProductionOrder.h"
#include "economy/RecordIo.h"
#include "framework/Stream.h"
#include "military/Ship.h"
#include "services/GameObjects.h"
#include "services/Services.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "services/TurnEngine.h"

KV_IMPLEMENT_CLASS(TTechMgr, TObject)

const std::array<TechInfo, kTechCount> kTechTable = {{
    {0, 0, 0, 0, 0},         {0, 0, 0, 0, 0},          {0, 0, 1000, 0, 0},       {1, 2, 1000, 0, 0},
    {6, 10, 1500, 0, 0},     {6, 10, 1500, 1, 0},      {6, 10, 1500, 1, 0},      {6, 10, 1500, 0, 0},
    {11, 15, 2000, 7, 3},    {11, 15, 2000, 0, 0},     {16, 20, 2000, 2, 0},     {21, 25, 3000, 0, 0},
    {21, 25, 3500, 6, 0},    {26, 30, 4500, 0, 0},     {26, 30, 4500, 11, 0},    {31, 35, 4500, 0, 0},
    {31, 35, 4500, 8, 0},    {36, 40, 4500, 10, 0},    {41, 45, 4500, 10, 0},    {41, 45, 6500, 0, 0},
    {46, 50, 6500, 7, 0},    {51, 55, 10000, 15, 0},   {56, 60, 10000, 13, 0},   {56, 60, 10000, 5, 12},
    {56, 60, 10000, 9, 10},  {61, 65, 15000, 14, 0},   {61, 65, 15000, 19, 0},   {66, 70, 15000, 24, 0},
    {66, 70, 15000, 26, 0},
}};

namespace {

// Class 0 marks a shipyard order with no class to build; UpgradeShips tests for it before moving a
// class down and stores it to empty an order.
constexpr int16_t kNoShipClass = 0;
constexpr int16_t kLastStartClass = 4;
constexpr int16_t kLastStartUnitType = 7;
constexpr int16_t kStartUnitType = 24;
constexpr std::array<int16_t, 5> kStartCivKinds = {0, 1, 2, 4, 7};
constexpr std::array<int16_t, kUnitSlotCount> kStartUnitSlots = {0, 1, 2, 3, 4, 5, 6, 7, 24, 27};
// GoodRecord refuses a larger limit on load, so a technology that sets a limit above 3 needs this
// raised too.
constexpr int16_t kHighestDevLimit = 3;
// The person's message when a new class retires ships: entry 2 while ships remain, entry 3
// when none does (the number scrapped filled in).
constexpr int16_t kShipMessageList = 10041;
constexpr int16_t kShipsLeftEntry = 2;
constexpr int16_t kNoShipLeftEntry = 3;

// At does no range checking, so public methods test ids with these two before they index the
// record.
bool IsTech(int t) { return t >= 0 && t < kTechCount; }
bool IsPower(int p) { return p >= 0 && p < kTechPowerCount; }

// Unchecked access that spares callers the cast to size_t; a negative index becomes a huge one, so
// the caller must have checked it.
template <class T, size_t N> T& At(std::array<T, N>& values, int i) { return values[static_cast<size_t>(i)]; }
template <class T, size_t N> const T& At(const std::array<T, N>& values, int i) {
    return values[static_cast<size_t>(i)];
}

// Clamped at 0 because GoodRecord accepts only years from 0 up; a negative year stored by Acquire
// would make the saved game unreadable. Without a turn engine the year is 0.
int16_t YearIndex() { return TurnEngine() != nullptr ? std::max<int16_t>(TurnEngine()->Year(), 0) : 0; }

// Null when the city's order of that kind is not a ship order, so each caller tests the result
// before using it.
TShipOrder* ShipOrder(TCity& city, int16_t kind) { return dynamic_cast<TShipOrder*>(city.Order(kind)); }

// Machine-order (little-endian) forms of the old record.
void ReadShortsLE(TStream& stream, std::span<int16_t> values) {
    for (int16_t& value : values) value = stream.ReadShort();
}
void ReadLongsLE(TStream& stream, std::span<int32_t> values) {
    for (int32_t& value : values) value = stream.ReadLong();
}

// A table of rows as one run of values, row after row.
template <class Rows> auto Flat(Rows& rows) {
    using Row = typename Rows::value_type;
    // Relies on the rows being std::arrays stored back to back: 7 rows of 29 states become one
    // span of 203 values, with power p's technology t at p * 29 + t.
    return std::span(rows.front().data(), rows.size() * std::tuple_size_v<Row>);
}

bool Flags(std::span<const int32_t> values) {
    return std::ranges::all_of(values, IsFlag);
}

// Checks the ranges of values that later serve as array indexes, enum states or flags, since most
// accessors read them without another test. A field added to TechRecord needs its test here as
// well.
bool GoodRecord(const TechRecord& r) {
    const auto inRange = [](auto values, int low, int high) {
        return std::ranges::all_of(values, [&](auto v) { return v >= low && v <= high; });
    };
    return inRange(std::span<const int16_t>(r.fReleaseTurn), 0, INT16_MAX) &&
           inRange(Flat(r.fDevLimit), 0, kHighestDevLimit) &&
           Flags(r.fTechReleased) && Flags(r.fShipClassOpen) && Flags(r.fUnitTypeOpen) &&
           Flags(r.fCivKindOpen) && IsShipClass(r.fNewestClassA) && IsShipClass(r.fNewestClassB) &&
           inRange(Flat(r.fUnitSlots), 0, kUnitTypeCount - 1) &&
           IsTech(r.fLastReleased) && inRange(Flat(r.fTechState), 0, kTechInEffect) &&
           Flags(Flat(r.fPowerShipClass)) && Flags(Flat(r.fPowerUnitType)) &&
           Flags(Flat(r.fPowerCivKind)) && inRange(Flat(r.fAcquiredYear), 0, INT16_MAX);
}

} // namespace

// Resets everything, the release turns included. These stay 0 until ScheduleTechs runs, so the
// schedule must be drawn before ReleaseTechs: on turn 0 an undrawn schedule would match for ids 3
// to 28 at once.
void TTechMgr::InitTechs() {
    TechRecord& r = fRecord;
    r = TechRecord{};
    for (int16_t t = 0; t < kFirstReleasedTech; ++t) At(r.fTechReleased, t) = 1;
    for (int c = 0; c <= kLastStartClass; ++c) At(r.fShipClassOpen, c) = 1;
    for (int u = 0; u <= kLastStartUnitType; ++u) At(r.fUnitTypeOpen, u) = 1;
    At(r.fUnitTypeOpen, kStartUnitType) = 1;
    for (int16_t k : kStartCivKinds) At(r.fCivKindOpen, k) = 1;
    // The powers copy the world's open classes, unit types and civilian kinds, so this loop has to
    // come after the ones that fill those arrays.
    for (int p = 0; p < kTechPowerCount; ++p) {
        for (TCommodity c : {kCoal, kIron, kGrain, kProduce, kGems, kGold}) At(At(r.fDevLimit, p), c) = 1;
        At(r.fUnitSlots, p) = kStartUnitSlots;
        for (int16_t t = 0; t < kFirstReleasedTech; ++t) At(At(r.fTechState, p), t) = kTechInEffect;
        At(r.fPowerShipClass, p) = r.fShipClassOpen;
        At(r.fPowerUnitType, p) = r.fUnitTypeOpen;
        At(r.fPowerCivKind, p) = r.fCivKindOpen;
    }
}

// Needs first <= last, as the window's size is the divisor. For the window 12..20 a random value
// of 31 gives 12 + 31 % 9 = 16.
int16_t DrawReleaseTurn(TSeedRandom& random, int first, int last, std::span<const int16_t> taken) {
    const auto isTaken = [&](int turn) { return std::ranges::find(taken, turn) != taken.end(); };
    const auto draw = [&] { return first + random.Next() % (last - first + 1); };
    int turn = draw();
    // The redraws are bounded because a full window would otherwise keep this loop going for ever.
    for (int redraw = 0; isTaken(turn) && redraw < kMaxReleaseRedraws; ++redraw) turn = draw();
    // Still taken: the nearest free turn inside the window, else the nearest one outside it.
    const int drawn = turn;
    // Searches outwards from the last draw, lower side first. If 16 is taken in the window 12..20,
    // it tries 15, 17, 14, 18 and so on; a distance of last - first reaches the far end even when
    // the draw lies on an edge.
    for (int distance = 1; isTaken(turn) && distance <= last - first; ++distance) {
        if (drawn - distance >= first && !isTaken(drawn - distance)) {
            turn = drawn - distance;
        } else if (drawn + distance <= last && !isTaken(drawn + distance)) {
            turn = drawn + distance;
        }
    }
    // Reached with a taken turn only when the whole window is full. For 12..20 it tries 11, 21,
    // 10, 22 and so on; the upper side has no bound, so a free turn turns up after finitely many
    // steps.
    for (int distance = 1; isTaken(turn); ++distance) {
        if (first - distance >= 0 && !isTaken(first - distance)) {
            turn = first - distance;
        } else if (!isTaken(last + distance)) {
            turn = last + distance;
        }
    }
    return static_cast<int16_t>(turn);
}

// The same seed gives the same schedule, since the draws run in id order from one generator.
// Changing that order or the number of draws changes the schedule a seed produces.
void TTechMgr::ScheduleTechs(uint32_t seed) {
    TSeedRandom random(seed);
    auto& turns = fRecord.fReleaseTurn;
    for (int16_t t = 0; t < kFirstReleasedTech; ++t) At(turns, t) = 0;
    for (int16_t t = kFirstReleasedTech; t < kTechCount; ++t) {
        const TechInfo& info = At(kTechTable, t);
        // Two turns make a year, so the years 6..10 become turns 12..20. Only the turns of lower
        // ids are passed as taken, because later entries are not drawn yet; the zeros of ids 0 to
        // 2 are among them, which keeps turn 0 from being handed out.
        At(turns, t) = DrawReleaseTurn(random, 2 * info.firstYear, 2 * info.lastYear,
                                       std::span<const int16_t>(turns.data(), static_cast<size_t>(t)));
    }
}

void TTechMgr::DrawReleaseTurns() {
    uint32_t seed = 0;
    if (TurnEngine() != nullptr && TurnEngine()->IsNetworkGame()) {
        if (IMultiplayerMgr* network = Services().multiplayerMgr) seed = static_cast<uint32_t>(network->GameId());
    }
    // A seed of 0 stands for no network id, so a network game whose id is 0 also falls back to the
    // clock.
    if (seed == 0) seed = CurrentSeconds();
    ScheduleTechs(seed);
}

// Makes no checks of its own: BuyTech tests release, ownership and prerequisites first, while
// ReleaseTechs calls it directly. A power without a country object pays nothing but still gets the
// technology.
void TTechMgr::Purchase(int16_t tech, int16_t power) {
    if (TGreatPower* country = GreatPowerCountry(power)) country->AddCash(-At(kTechTable, tech).price);
    Acquire(tech, power);
}

void TTechMgr::Acquire(int16_t tech, int16_t power) {
    At(At(fRecord.fTechState, power), tech) = kTechBought;
    At(At(fRecord.fAcquiredYear, power), tech) = YearIndex();
}

// Has to run on every turn, because a release turn is matched exactly and a technology whose turn
// was skipped would not be released later.
void TTechMgr::ReleaseTechs() {
    const int16_t turn = TurnEngine() != nullptr ? TurnEngine()->TurnNumber() : 0;
    for (int16_t t = kFirstReleasedTech; t < kTechCount; ++t) {
        if (At(fRecord.fReleaseTurn, t) != turn) continue;
        fRecord.fLastReleased = t;
        At(fRecord.fTechReleased, t) = 1;
        if (INewsMgr* news = Services().newsMgr) news->RecordMiscEvent(kTechReleasedNewsEvent, t + 100, true);
        for (int16_t p = 0; p < kTechPowerCount; ++p) {
            const TGreatPower* power = GreatPowerCountry(p);
            // People are left out here; their purchases come through BuyTech.
            if (power == nullptr || power->IsHuman()) continue;
            if (!power->IsRemote()) {
                Purchase(t, p);
            } else if (const IMultiplayerMgr* network = Services().multiplayerMgr; network != nullptr && network->SlotHolder(p) == 0) {
                // A client's copy of a power the host's computer plays takes the technology
                // as the host's does; the host charges for it. A copy of a power a person
                // plays elsewhere waits for that person's purchases.
                Acquire(t, p);
            }
        }
    }
}

// Applies at most one technology per call and returns its id, so the caller repeats the call until
// it gets -1. It moves on because ApplyTech changes the state from bought to in effect. The lowest
// id goes first, and as prerequisites in kTechTable have lower ids than the technologies that need
// them, they take effect before them.
int16_t TTechMgr::ApplyNextPurchasedTech(int16_t power) {
    if (!IsPower(power)) return -1;
    const auto& states = At(fRecord.fTechState, power);
    for (int16_t t = 0; t < kTechCount; ++t) {
        if (At(states, t) == kTechBought) {
            ApplyTech(t, power);
            return t;
        }
    }
    return -1;
}

bool TTechMgr::IsTechAvailable(int16_t tech) const { return IsTech(tech) && At(fRecord.fTechReleased, tech) != 0; }

// Assigns the limit rather than raising it, so the order of application matters: with technologies
// 3 and 8 both waiting, cotton goes to 1 and then to 2.
void TTechMgr::SetDevLimits(int16_t power, std::initializer_list<TCommodity> commodities, int16_t limit) {
    for (TCommodity c : commodities) At(At(fRecord.fDevLimit, power), c) = limit;
}

// Changes the power's own list only; the world's list of civilian kinds stays as InitTechs left
// it.
void TTechMgr::OpenCivKind(int16_t power, int16_t kind) { At(At(fRecord.fPowerCivKind, power), kind) = 1; }

// Does not ask whether the technology was bought or released; that is up to the caller.
void TTechMgr::ApplyTech(int16_t tech, int16_t power) {
    if (!IsTech(tech) || !IsPower(power)) return;
    uint8_t& state = At(At(fRecord.fTechState, power), tech);
    if (state == kTechInEffect) return;
    // Set before the effects, so a second call for the same technology returns above and cannot
    // move the shipyard classes down twice.
    state = kTechInEffect;
    switch (tech) {
    case 2: SetDevLimits(power, {kGrain}, 1); break;
    case 3: SetDevLimits(power, {kCotton}, 1); break;
    case 4: UpgradeShips(6, power); break;
    case 5: SetDevLimits(power, {kCoal, kIron, kGems, kGold}, 2); break;
    case 6:
        SetDevLimits(power, {kTimber}, 1);
        OpenCivKind(power, 3);
        break;
    case 7:
        SetDevLimits(power, {kWool, kLivestock}, 1);
        OpenCivKind(power, 5);
        break;
    case 8: SetDevLimits(power, {kCotton, kWool}, 2); break;
    case 9:
        // Class 7 belongs to slot 6 and class 5 to slot 2, so the two upgrades do not displace
        // each other. The newest class A follows slot 6 and B follows slot 7, and both are single
        // values shared by the powers.
        UpgradeShips(7, power);
        fRecord.fNewestClassA = 7;
        UpgradeShips(5, power);
        break;
    case 10: SetDevLimits(power, {kGrain, kProduce}, 2); break;
    case 12: SetDevLimits(power, {kTimber}, 2); break;
    case 15:
        UpgradeShips(8, power);
        fRecord.fNewestClassB = 8;
        break;
    case 16: SetDevLimits(power, {kCotton, kWool}, 3); break;
    case 17: SetDevLimits(power, {kGrain}, 3); break;
    case 18: SetDevLimits(power, {kProduce}, 3); break;
    case 19:
        SetDevLimits(power, {kOil}, 1);
        OpenCivKind(power, 8);
        break;
    case 20: SetDevLimits(power, {kLivestock}, 2); break;
    case 21:
        UpgradeShips(9, power);
        fRecord.fNewestClassB = 9;
        break;
    case 23: SetDevLimits(power, {kCoal, kIron, kGold, kGems, kTimber}, 3); break;
    case 24:
        // Class 11 takes slot 6, then class 10 takes slot 2 and rearranges the smaller slots 0, 1
        // and 3 as well.
        UpgradeShips(11, power);
        fRecord.fNewestClassA = 11;
        UpgradeShips(10, power);
        break;
    case 26:
        SetDevLimits(power, {kOil}, 2);
        SetDevLimits(power, {kLivestock}, 3);
        break;
    case 27:
        UpgradeShips(12, power);
        fRecord.fNewestClassB = 12;
        UpgradeShips(13, power);
        fRecord.fNewestClassA = 13;
        break;
    case 28: SetDevLimits(power, {kOil}, 3); break;
    default: break; // 0, 1, 11, 13, 14, 22 and 25 change nothing here
    }
}

void TTechMgr::OpenShipClass(int16_t power, int16_t shipClass) {
    At(fRecord.fShipClassOpen, shipClass) = 1;
    At(At(fRecord.fPowerShipClass, power), shipClass) = 1;
}

// The class is opened before the city is looked up, so a power without a city still gets it, but
// its shipyard and ships are left alone. Opening must also come before ScrapObsoleteShips, which
// would otherwise count ships of the new class as ones the power does not have.
void TTechMgr::UpgradeShips(int16_t shipClass, int16_t power) {
    if (!IsShipClass(shipClass) || !IsPower(power)) return;
    OpenShipClass(power, shipClass);
    const TGreatPower* country = GreatPowerCountry(power);
    TCity* city = country != nullptr ? country->City() : nullptr;
    if (city == nullptr) return;
    const int16_t slot = At(kShipClassSlot, shipClass);
    if (TShipOrder* order = ShipOrder(*city, static_cast<int16_t>(kFirstShipOrder + slot))) {
        // Read before the order is overwritten at the end, since the class held here may move to
        // another slot.
        const int16_t held = order->ShipClass();
        // When class 11 arrives while slot 6 holds class 7, class 7 moves to slot 4 and class 11
        // takes slot 6. An empty slot has nothing to hand down, so the new class simply fills it.
        if ((slot == 6 || slot == 7) && held != kNoShipClass) {
            // The older class moves two slots down, and the class it replaces there is closed.
            if (TShipOrder* lower = ShipOrder(*city, static_cast<int16_t>(kFirstShipOrder + slot - 2))) {
                if (IsShipClass(lower->ShipClass())) At(fRecord.fShipClassOpen, lower->ShipClass()) = 0;
                lower->fProduct = held;
            }
        } else if (shipClass == 10) {
            // Class 10 takes slot 2, the place of class 5. Class 5 therefore goes to slot 0, class
            // 6 goes from slot 3 to slot 1, and slot 3 is left empty.
            for (auto [kind, moved] : {std::pair<int16_t, int16_t>{kFirstShipOrder, 5},
                                       {kFirstShipOrder + 1, 6}, {kFirstShipOrder + 3, kNoShipClass}}) {
                if (TShipOrder* other = ShipOrder(*city, kind)) other->fProduct = moved;
            }
        }
        order->fProduct = shipClass;
    }
    ScrapObsoleteShips(power);
}

// Works in three steps: scrap and count, tell the person, then share the experience. The message
// comes before the return for an empty fleet, so that a person who lost the last ship is told too.
void TTechMgr::ScrapObsoleteShips(int16_t power) {
    int scrapped = 0;
    int levels = 0;
    // Scrapping a ship in a task force may free others of its force: the walk starts over.
    for (TShip* ship = FirstShip(); ship != nullptr;) {
        if (ship->fOwner != power || PowerHasShipClass(power, ship->fClass)) {
            ship = ship->fNext;
            continue;
        }
        ++scrapped;
        // Read before Scrap, while the ship is still there. Whole levels are counted for each
        // ship: experience of 250 and 320 gives 2 + 3 = 5, and the rest is dropped.
        levels += ship->fExperience / 100;
        ship->Scrap();
        // Starting over ends only because Scrap takes the ship off the list; a scrapped ship left
        // on it would be found again and again.
        ship = FirstShip();
    }
    if (scrapped == 0) return;
    // Collected only after the scrapping is finished, so the list holds no pointer to a ship that
    // went with its force.
    std::vector<TShip*> remaining;
    for (TShip* ship = FirstShip(); ship != nullptr; ship = ship->fNext) {
        if (ship->fOwner == power) remaining.push_back(ship);
    }
    // Only the power played on this machine gets the message; the scrapping and sharing happen for
    // the others as well.
    if (TurnEngine() != nullptr && TurnEngine()->LocalPlayerPower() == power) {
        if (IViewMgr* view = Services().viewMgr) {
            const int16_t entry = remaining.empty() ? kNoShipLeftEntry : kShipsLeftEntry;
            view->ShowMessage(ExpandTextTemplate(GetGameString(kShipMessageList, entry), {std::to_string(scrapped)}));
        }
    }
    // The crews of the scrapped ships bring their experience to the ships still in service.
    if (remaining.empty()) return;
    // Integer division, so a remainder is lost: 5 levels over 2 ships pass 2 to each, and 1 level
    // over 2 ships passes 0. The return above keeps the divisor from being 0.
    const int gain = levels / static_cast<int>(remaining.size());
    for (TShip* ship : remaining) ship->GainExperience(gain);
}

bool TTechMgr::HasPrerequisites(int16_t tech, int16_t power) const {
    if (!IsTech(tech) || !IsPower(power)) return false;
    const auto& states = At(fRecord.fTechState, power);
    const TechInfo& info = At(kTechTable, tech);
    return (info.requires1 == 0 || At(states, info.requires1) == kTechInEffect) &&
           (info.requires2 == 0 || At(states, info.requires2) == kTechInEffect);
}

// Fills `first` before `second`, so a caller can stop at a `first` of 0. Technology 8 needs 7 and
// 3: with both missing the answer is 7 and 3, with only 3 missing it is 3 and 0. An id out of
// range also answers 0 and 0, which does not mean that the technology can be bought.
void TTechMgr::MissingPrerequisites(int16_t tech, int16_t power, int16_t& first, int16_t& second) const {
    first = 0;
    second = 0;
    if (!IsTech(tech) || !IsPower(power)) return;
    const auto& states = At(fRecord.fTechState, power);
    const TechInfo& info = At(kTechTable, tech);
    const auto inEffect = [&](int16_t t) { return t == 0 || At(states, t) == kTechInEffect; };
    if (inEffect(info.requires1)) {
        first = inEffect(info.requires2) ? 0 : info.requires2;
    } else {
        first = info.requires1;
        second = inEffect(info.requires2) ? 0 : info.requires2;
    }
}

bool TTechMgr::BuyTech(int16_t tech, int16_t power) {
    // The range tests come first, but State also guards its own index and answers kTechNotOwned
    // for a bad id, so the state test alone would let one through.
    if (!IsTechAvailable(tech) || !IsPower(power) || State(tech, power) != kTechNotOwned ||
        !HasPrerequisites(tech, power)) {
        return false;
    }
    Purchase(tech, power);
    return true;
}

// Works only between the purchase and ApplyTech, whose effects are not undone here. The refund is
// the table price that Purchase charged, and the year goes back to 0 as for a technology that was
// not bought.
bool TTechMgr::UnbuyTech(int16_t tech, int16_t power) {
    if (!IsTech(tech) || !IsPower(power) || State(tech, power) != kTechBought) return false;
    if (TGreatPower* country = GreatPowerCountry(power)) country->AddCash(At(kTechTable, tech).price);
    At(At(fRecord.fTechState, power), tech) = kTechNotOwned;
    At(At(fRecord.fAcquiredYear, power), tech) = 0;
    return true;
}

int16_t TTechMgr::ReleaseTurn(int16_t tech) const { return IsTech(tech) ? At(fRecord.fReleaseTurn, tech) : 0; }

TTechState TTechMgr::State(int16_t tech, int16_t power) const {
    if (!IsTech(tech) || !IsPower(power)) return kTechNotOwned;
    return static_cast<TTechState>(At(At(fRecord.fTechState, power), tech));
}

int16_t TTechMgr::DevLimit(int16_t power, int16_t commodity) const {
    if (!IsPower(power) || !IsCommodity(commodity)) return 0;
    return At(At(fRecord.fDevLimit, power), commodity);
}

bool TTechMgr::ShipClassOpen(int16_t shipClass) const {
    return IsShipClass(shipClass) && At(fRecord.fShipClassOpen, shipClass) != 0;
}

bool TTechMgr::PowerHasShipClass(int16_t power, int16_t shipClass) const {
    return IsPower(power) && IsShipClass(shipClass) && At(At(fRecord.fPowerShipClass, power), shipClass) != 0;
}

bool TTechMgr::PowerHasUnitType(int16_t power, int16_t type) const {
    return IsPower(power) && type >= 0 && type < kUnitTypeCount && At(At(fRecord.fPowerUnitType, power), type) != 0;
}

bool TTechMgr::PowerHasCivKind(int16_t power, int16_t kind) const {
    return IsPower(power) && kind >= 0 && kind < kCivilianKindCount && At(At(fRecord.fPowerCivKind, power), kind) != 0;
}

// --- the saved record ---------------------------------------------------------------------

void TTechMgr::WriteTo(TStream& stream) {
    TechRecord& r = fRecord;
    WriteShortsBE(stream, r.fReleaseTurn);
    WriteShortsBE(stream, Flat(r.fDevLimit));
    stream.WriteShort(r.fNewestClassA);
    stream.WriteShort(r.fNewestClassB);
    WriteLongsBE(stream, r.fTechReleased);
    WriteLongsBE(stream, r.fShipClassOpen);
    WriteLongsBE(stream, r.fUnitTypeOpen);
    WriteLongsBE(stream, r.fCivKindOpen);
    WriteShortsBE(stream, Flat(r.fUnitSlots));
    const auto states = Flat(r.fTechState);
    stream.WriteBytes(states.data(), static_cast<int32_t>(states.size()));
    WriteLongsBE(stream, Flat(r.fPowerShipClass));
    WriteLongsBE(stream, Flat(r.fPowerUnitType));
    WriteLongsBE(stream, Flat(r.fPowerCivKind));
    WriteShortsBE(stream, Flat(r.fAcquiredYear));
    // Written a second time because the reader expects the limits both at their early place and
    // here; dropping either copy would shift what follows.
    WriteShortsBE(stream, Flat(r.fDevLimit));
    stream.WriteShort(r.fLastReleased);
}

// Reads into a local copy that starts as a new game's record, so fRecord is untouched until the
// last line.
void TTechMgr::ReadFrom(TStream& stream) {
    TTechMgr fresh;
    TechRecord r = fresh.fRecord; // fields older files lack keep their start values
    if (RecordHasField(kTechRecordVersionFields)) {
        ReadShortsBE(stream, r.fReleaseTurn);
        ReadShortsBE(stream, Flat(r.fDevLimit));
    } else {
        ReadShortsLE(stream, r.fReleaseTurn);
        // Older files hold one row of 23 limits, which is copied to the seven powers. In files
        // from version 25 the full table further down then replaces these rows.
        std::array<int16_t, kCommodityCount> limits{};
        ReadShortsLE(stream, limits);
        r.fDevLimit.fill(limits);
    }
    // Read the same way for old and new files, because these two values are in machine order in
    // both layouts.
    r.fNewestClassA = stream.ReadShort();
    r.fNewestClassB = stream.ReadShort();
    if (RecordHasField(kTechRecordVersionFields)) {
        ReadLongsBE(stream, r.fTechReleased);
        ReadLongsBE(stream, r.fShipClassOpen);
        ReadLongsBE(stream, r.fUnitTypeOpen);
        ReadLongsBE(stream, r.fCivKindOpen);
    } else {
        ReadLongsLE(stream, r.fTechReleased);
        ReadLongsLE(stream, r.fShipClassOpen);
        ReadLongsLE(stream, r.fUnitTypeOpen);
        ReadLongsLE(stream, r.fCivKindOpen);
    }
    if (RecordHasField(kTechRecordVersionSlots)) ReadShortsBE(stream, Flat(r.fUnitSlots));
    // The states, the three lists of each power and the years of purchase came in together, so one
    // version test covers the group. In an older file the powers keep the start lists, even where
    // the world's lists just read have more open.
    if (RecordHasField(kTechRecordVersionPowers)) {
        const auto states = Flat(r.fTechState);
        stream.ReadBytes(states.data(), static_cast<int32_t>(states.size()));
        ReadLongsBE(stream, Flat(r.fPowerShipClass));
        ReadLongsBE(stream, Flat(r.fPowerUnitType));
        ReadLongsBE(stream, Flat(r.fPowerCivKind));
        ReadShortsBE(stream, Flat(r.fAcquiredYear));
    }
    if (RecordHasField(kTechRecordVersionLimits)) ReadShortsBE(stream, Flat(r.fDevLimit));
    if (RecordHasField(kTechRecordVersionLast)) r.fLastReleased = stream.ReadShort();
    CheckRecord(GoodRecord(r));
    fRecord = r;
}

TTechMgr* TechMgr() { return KindCast<TTechMgr>(GameManager(GameManagerKind::kTech)); }
