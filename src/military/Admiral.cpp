/*
 * Keeps the admirals on a linked list, ties each to at most one flagship and turns the ships in a
 * zone into a fuzzy report. Admiral and ship point at each other, and SetFlagship changes both
 * ends and then has the task forces concerned choose again; loading, choosing and freeing go
 * through it. For a report, SightingCounts draws an estimate for each ship and
 * DescribeSightedFleet words it, both taking their table row from the admiral's level.
 */
#include "military/Admiral.h"

#include <algorithm>
#include <new>

#include "economy/Country.h"
#include "economy/Tables.h"
#include "services/TurnEngine.h"
#include "framework/Failure.h"
#include "framework/Random.h"
#include "framework/Stream.h"
#include "map/Ocean.h"
#include "military/Ship.h"
#include "military/TaskForce.h"

KV_IMPLEMENT_CLASS(TAdmiral, TObject)

TAdmiral* gAdmiralList = nullptr;

// Each row holds two sets of percentages that sum to 100. The first three weigh counting a ship
// zero, one or two times; the last three weigh reporting its true line, an unknown type or a
// random line. Higher rows favour one count and the true line.
const std::array<std::array<int16_t, 6>, kSightingRows> kSightingTable = {{
    {50, 20, 30, 40, 30, 30},
    {50, 20, 30, 50, 30, 20},
    {40, 35, 25, 55, 30, 15},
    {30, 50, 20, 65, 20, 15},
    {20, 65, 15, 70, 20, 10},
    {10, 80, 10, 80, 10, 10},
}};

const std::array<const char*, kSightingRows> kSightingWords = {
    "Um, not sure. I guess somewhere around", "In the ballpark of", "Around about", "Approximately",
    "Not far from", "Precisely"};

namespace {

bool AdmiralNameTaken(const std::string& name, const TAdmiral* except) {
    for (const TAdmiral* a = gAdmiralList; a != nullptr; a = a->fNext) {
        if (a != except && a->fName == name) return true;
    }
    return false;
}

void RecomputeFlagshipOf(TShip* ship) {
    if (ship != nullptr && ship->fTaskForce != nullptr) ship->fTaskForce->RecomputeFlagship();
}

constexpr int kUnknownType = 4;

} // namespace

TAdmiral::TAdmiral() {
    fNext = gAdmiralList;
    gAdmiralList = this;
}

void TAdmiral::Free() {
    // Walking the links rather than the admirals lets the head be unlinked like any other entry.
    for (TAdmiral** link = &gAdmiralList; *link != nullptr; link = &(*link)->fNext) {
        if (*link == this) {
            *link = fNext;
            break;
        }
    }
    fNext = nullptr;
    // Must come before the delete, or the ship would keep a pointer to a freed admiral.
    SetFlagship(nullptr);
    delete this;
}

void TAdmiral::WriteTo(TStream& stream) { WriteRecord(stream, ShipIndex); }

void TAdmiral::WriteRecord(TStream& stream, const std::function<int32_t(const TShip*)>& position) const {
    stream.WriteShort(fCountry);
    stream.WriteCString(fName);
    stream.WriteShort(fValue);
    stream.WriteShort(static_cast<int16_t>(position(fFlagship)));
}

void TAdmiral::ReadFrom(TStream& stream) {
    const int16_t country = stream.ReadShort();
    std::string name;
    stream.ReadCString(name, kNavyNameLimit);
    const int16_t value = stream.ReadShort();
    const int16_t position = stream.ReadShort();
    // The whole record is read into locals and checked before it reaches the fields.
    if (country < 0 || country >= 7 || value < 0 || value > kMaxNavyExperience || position < 0) {
        KV_STREAM_FAILURE(kStreamParameterError);
    }
    fCountry = country;
    fName = std::move(name);
    fValue = value;
    // The position is looked up in the ship list as it stands now, so the ships must be in place
    // before the admirals are read.
    TShip* ship = ShipAtIndex(position);
    // One flagship carries one admiral: a second claim on it goes ashore.
    if (ship != nullptr && ship->fAdmiral != nullptr && ship->fAdmiral != this) ship = nullptr;
    SetFlagship(ship);
}

void TAdmiral::MakeUniqueName() {
    fName = UniqueNavyName(fCountry, [this](const std::string& name) { return AdmiralNameTaken(name, this); });
}

void TAdmiral::SetFlagship(TShip* ship) {
    TShip* old = fFlagship;
    if (old != nullptr) {
        // Both ends are cleared before the recomputation, so the old task force no longer sees
        // this admiral aboard.
        if (old->fAdmiral == this) old->fAdmiral = nullptr;
        fFlagship = nullptr;
        RecomputeFlagshipOf(old);
    }
    if (ship != nullptr) {
        // A displaced admiral only loses his pointer here; the ship's own end is overwritten next,
        // and one recomputation covers the change.
        if (ship->fAdmiral != nullptr && ship->fAdmiral != this) ship->fAdmiral->fFlagship = nullptr;
        ship->fAdmiral = this;
        fFlagship = ship;
        RecomputeFlagshipOf(ship);
    }
}

void TAdmiral::ChooseFlagship(const TZone* zone) {
    // Going ashore first makes his present ship count as free, so he can be given it again.
    SetFlagship(nullptr);
    TShip* best = nullptr;
    for (TShip* s = gShipList; s != nullptr; s = s->fNext) {
        if (s->fOwner == fCountry && s->fZone == zone) best = BetterFlagship(s, best, true);
    }
    if (best != nullptr && best->fAdmiral == nullptr) SetFlagship(best);
}

void TAdmiral::GainValue(int n) {
    // The sum is clamped as an int before narrowing: 495 plus 10 gives 499, and a loss stops at 0.
    fValue = static_cast<int16_t>(std::clamp(fValue + n, 0, static_cast<int>(kMaxNavyExperience)));
}

TAdmiral* NewAdmiral(int16_t country) {
    auto* admiral = new (std::nothrow) TAdmiral();
    if (admiral == nullptr) {
        KV_NIL_POINTER();
        return nullptr;
    }
    // The country must be set first, because the name is made for it.
    admiral->fCountry = country;
    admiral->MakeUniqueName();
    return admiral;
}

int32_t AdmiralIndex(const TAdmiral* admiral) {
    int32_t index = 0;
    for (const TAdmiral* a = gAdmiralList; a != nullptr; a = a->fNext, ++index) {
        if (a == admiral) return index;
    }
    return index;
}

TShip* BetterFlagship(TShip* x, TShip* y, bool avoid) {
    if (avoid && x != nullptr) {
        if (x->fAdmiral != nullptr) return y;
        if (y == nullptr || y->fAdmiral != nullptr) return x;
    }
    if (y == nullptr) return x;
    if (x == nullptr) return y;
    // Having no admiral counts as -1, so even an admiral of value 0 outranks none. Ties pass on to
    // class, then full hundreds of experience, then hull; 199 and 100 are equal in experience. A
    // complete tie keeps y, the best so far.
    const int xValue = x->fAdmiral != nullptr ? x->fAdmiral->fValue : -1;
    const int yValue = y->fAdmiral != nullptr ? y->fAdmiral->fValue : -1;
    if (xValue != yValue) return xValue > yValue ? x : y;
    if (x->fClass != y->fClass) return x->fClass > y->fClass ? x : y;
    if (x->fExperience / 100 != y->fExperience / 100) return x->fExperience / 100 > y->fExperience / 100 ? x : y;
    return x->fHull > y->fHull ? x : y;
}

void AdmiralTitle(const TTaskForce* force, std::string& text) {
    const TShip* flagship = force != nullptr ? force->fFlagship : nullptr;
    if (flagship == nullptr) text = "a democratically elected council of seamen";
    else if (flagship->fAdmiral != nullptr) text = "Adm. " + flagship->fAdmiral->fName + " of the " + flagship->fName;
    else text = "Captain of the " + flagship->fName;
}

// With 30, 50, 20 a value of 30 gives index 0, 31 gives 1 and 81 gives 2, so the first share also
// takes the value equal to its percentage.
int CumulativeIndex(const int16_t* percentages, int count, int value) {
    for (int i = 0; i < count; ++i) {
        value -= percentages[i];
        if (value <= 0) return i;
    }
    return count - 1;
}

int32_t SightingCounts(const TAdmiral* admiral, std::array<int32_t, 5>& counts, const TZone* zone, int16_t country) {
    const int row = admiral != nullptr ? std::clamp(admiral->Level(), 0, kSightingRows - 2) + 1 : 0;
    const auto& percentages = kSightingTable[static_cast<std::size_t>(row)];
    const uint32_t turn = TurnEngine() != nullptr ? static_cast<uint32_t>(TurnEngine()->TurnNumber()) : 0u;
    const auto place = static_cast<uint32_t>(AdmiralIndex(admiral));
    const auto zoneId = static_cast<uint32_t>(GetZoneId(zone));
    // Unsigned arithmetic lets the mixing wrap harmlessly. A missing admiral contributes the
    // list's length as his place.
    TRuntimeRandom random((((static_cast<uint32_t>(country) * 1009u + turn) * 1009u + place) * 1009u) + zoneId);
    counts.fill(0);
    int32_t total = 0;
    for (const TShip* s = gShipList; s != nullptr; s = s->fNext) {
        if (s->fOwner != country || s->fZone != zone) continue;
        const int times = CumulativeIndex(percentages.data(), 3, random.Next() % 100);
        const int kind = CumulativeIndex(percentages.data() + 3, 3, random.Next() % 100);
        // Kind 1 leaves this unknown index standing; only kind 2 takes a third draw, so the ships'
        // order in the list affects the result.
        int index = kUnknownType;
        if (kind == 0) index = std::clamp(s->GetLine(), 0, 3);
        else if (kind == 2) index = random.Next() % 4;
        counts[static_cast<std::size_t>(index)] += times;
        total += times;
    }
    return total;
}

void DescribeSightedFleet(const TAdmiral* admiral, std::string& text, const TZone* zone, int16_t country) {
    std::array<int32_t, 5> counts{};
    const int32_t total = SightingCounts(admiral, counts, zone, country);
    if (total == 0) {
        text = "Forces of unknown type, apparently few in number";
        return;
    }
    std::array<int16_t, 4> newest{};
    for (int16_t line = 0; line < 4; ++line) {
        newest[static_cast<std::size_t>(line)] = NewestShipClassOfLine(line);
        // A line without a class to name has its ships moved to the unknown type, which leaves the
        // total unchanged.
        if (newest[static_cast<std::size_t>(line)] == 0) {
            counts[kUnknownType] += counts[static_cast<std::size_t>(line)];
            counts[static_cast<std::size_t>(line)] = 0;
        }
    }
    std::string list;
    for (std::size_t line = 0; line < 4; ++line) {
        if (counts[line] <= 0) continue;
        std::string name;
        ShipClassNameByFlag(name, newest[line], counts[line] != 1);
        if (!list.empty()) list += ", ";
        list += std::to_string(counts[line]) + " " + name;
    }
    if (counts[kUnknownType] > 0) {
        if (!list.empty()) list += ", and ";
        list += std::to_string(counts[kUnknownType]) + " ship" + (counts[kUnknownType] > 1 ? "s" : "") + " of unknown type";
    }
    // The same row as in SightingCounts, so the opening words match the accuracy of the estimate.
    const int row = admiral != nullptr ? std::clamp(admiral->Level(), 0, kSightingRows - 2) + 1 : 0;
    text = std::string(kSightingWords[static_cast<std::size_t>(row)]) + " " + list;
}
