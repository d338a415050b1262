#pragma once
// What the computer great power pays for its forces at market prices, and which unit type
// or ship class gives the most of what its missions lack for the money.
//
// A unit type's fair value is its cash cost, its goods at the market price and the worth
// of the worker it takes; a ship class's value is its materials at the market price. The
// worth of a worker of each labour grade depends on the prices of the goods that keep him,
// so it is cached for one turn of one game (a game loaded or started anew has its own).

#include <cstdint>
#include <string>

#include "ai/Mission.h"

// The labour grades of the recruitment table.
inline constexpr int16_t kUntrainedGrade = 1;
inline constexpr int16_t kTrainedGrade = 2;
inline constexpr int16_t kExpertGrade = 4;

// Cash, plus each input at its price (horses only while the owner's transport supply of
// horses falls short of the amount), plus the worth of the labour grade. 0 for a type
// outside 0..29.
float UnitFairValue(int16_t owner, int16_t unitType);
// The worth of a worker: clothing, furniture and food for grade 1; with paper and 100 for
// grade 2; with three paper and 1100 for any other grade.
float LaborValue(int16_t grade);
// Σ material x price over the class's lumber, fabric, arms, steel, coal and fuel; 0 for a
// class outside 0..13.
float ShipClassValue(int16_t shipClass);

// The unit type the owner may raise (or the newest class of a ship line) whose stat
// percentages (ship attributes) cover the positive needs best for its value. Without a
// text the pick's attributes are taken from the needs and the answer is whether there was
// a pick; with a text every candidate is listed ("name value fair-value ratio") and the
// answer is false. `value` receives the pick's cover. A candidate whose value is 0 or less
// (free at the market's prices) is passed over: its ratio would mean nothing. With every
// need 0 or less nothing is picked.
bool ChooseUnitToBuild(int16_t owner, TNeedsVector& needs, bool& isShip, int16_t& choice, std::string* text,
                       float* value);
