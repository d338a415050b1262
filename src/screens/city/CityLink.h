#pragma once
// What the city's views share: the local power's city and the four-letter tags that name
// the 23 commodities in the building windows.

#include <array>
#include <cstdint>
#include <string>

#include "economy/Tables.h"

class TCity;
class TGreatPower;

// The tags of the commodities in commodity order ("cott" .. "gold").
extern const std::array<std::int32_t, kCommodityCount> kCommodityTags;
// The commodity a tag names, -1 for none.
std::int16_t CommodityOfTag(std::int32_t tag);

// The great power the player plays and its city; null without a game.
TGreatPower* LocalGreatPowerObject();
TCity* LocalCity();

// The labour points the city's workforce gives this turn: untrained + 2 x trained + 4 x
// experts of the available pool, plus the power plant's bonus.
std::int16_t CityLaborPoints(const TCity& city);

// Entry `entry` (counted from 0) of a string list of the resource manager; empty without it.
std::string CityListText(std::int16_t list, std::int16_t entry);
