#pragma once
// Admirals: named officers of the great powers, each aboard at most one ship, his
// flagship; the admiral of a task force's flagship commands it. His value (0..499) grows
// with battles; its level (value / 100) sharpens his reports of enemy fleets.
//
// The admirals hang on the running navy's list (gAdmiralList, newest first).

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/Object.h"

class TShip;
class TStream;
class TTaskForce;
class TZone;

class TAdmiral : public TObject {
    KV_DECLARE_CLASS(TAdmiral)

public:
    int16_t fCountry = -1;
    TShip* fFlagship = nullptr;
    std::string fName;
    int16_t fValue = 0; // 0..499
    TAdmiral* fNext = nullptr;

    // Goes to the head of the running admiral list.
    TAdmiral();
    TAdmiral(const TAdmiral&) = delete;
    TAdmiral& operator=(const TAdmiral&) = delete;

    // Leaves the list and his flagship.
    void Free() override;
    // Country, name, value, and the flagship's position in the ship list (the list's length
    // for none). Reading refuses a country that is no great power, a value outside 0..499
    // and a negative position; a position past the list means no flagship, and so does a
    // ship that carries another admiral already.
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;
    // The record with the flagship's position given by `position`.
    void WriteRecord(TStream& stream, const std::function<int32_t(const TShip*)>& position) const;

    int Level() const { return fValue / 100; }
    void MakeUniqueName();
    // Leaves the old flagship and boards `ship` (null: none); the task forces of both
    // recompute their flagships.
    void SetFlagship(TShip* ship);
    // Boards the best ship of his country in the zone, ships with an admiral avoided.
    void ChooseFlagship(const TZone* zone);
    void GainValue(int n);
};

extern TAdmiral* gAdmiralList;

// A new admiral of the country (value 0, no flagship, a unique name); null without memory.
TAdmiral* NewAdmiral(int16_t country);
// 0-based position in the admiral list; its length for one not on it.
int32_t AdmiralIndex(const TAdmiral* admiral);

// The better flagship of a candidate and the best so far (null: none yet). With `avoid`,
// a ship that carries an admiral loses to one that carries none.
TShip* BetterFlagship(TShip* candidate, TShip* best, bool avoid);
// "Adm. <name> of the <ship>", "Captain of the <ship>", or the council of seamen when the
// task force (or its flagship) is missing.
void AdmiralTitle(const TTaskForce* force, std::string& text);

// Rows of the sighting table: the admiral's level + 1, row 0 without one.
inline constexpr int kSightingRows = 6;
extern const std::array<std::array<int16_t, 6>, kSightingRows> kSightingTable;
extern const std::array<const char*, kSightingRows> kSightingWords;

// The first index at which `value` less the running sum of the percentages is no longer
// positive (the last index when it never gets there).
int CumulativeIndex(const int16_t* percentages, int count, int value);

// The estimated ships of the country in the zone: per line 0..3 and unknown type (4);
// answers the total. The draws come from a generator of their own, seeded from the
// country, the turn, the admiral's place in his list and the zone, so the same report
// in the same turn gives the same estimate and the game's generator is left alone.
int32_t SightingCounts(const TAdmiral* admiral, std::array<int32_t, 5>& counts, const TZone* zone, int16_t country);
void DescribeSightedFleet(const TAdmiral* admiral, std::string& text, const TZone* zone, int16_t country);
