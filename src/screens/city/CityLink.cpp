/*
 * Finds the local player's power and city and translates between commodity tags, numbers and list
 * texts for the city's views. Each lookup tolerates an absent manager or object and answers null,
 * 0, -1 or an empty string, so callers test the result.
 */
#include "screens/city/CityLink.h"

#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/Population.h"
#include "engine/SimMgr.h"
#include "framework/Ids.h"
#include "gfx/ResourceMgr.h"
#include "services/GameObjects.h"

const std::array<std::int32_t, kCommodityCount> kCommodityTags{
    MakeId("cott"), MakeId("wool"), MakeId("timb"), MakeId("coal"), MakeId("iron"), MakeId("hors"),
    MakeId("oil "), MakeId("food"), MakeId("fabr"), MakeId("lumb"), MakeId("pape"), MakeId("stee"),
    MakeId("fuel"), MakeId("clot"), MakeId("furn"), MakeId("hard"), MakeId("arma"), MakeId("grai"),
    MakeId("prod"), MakeId("fish"), MakeId("live"), MakeId("gems"), MakeId("gold"),
};

// The position in kCommodityTags is the commodity number, so the table's order must not change:
// "cott" gives 0 and "gold" 22.
std::int16_t CommodityOfTag(std::int32_t tag) {
    for (std::size_t i = 0; i < kCommodityTags.size(); ++i)
        if (kCommodityTags[i] == tag) return static_cast<std::int16_t>(i);
    return -1;
}

TGreatPower* LocalGreatPowerObject() {
    if (!gSimMgr) return nullptr;
    return dynamic_cast<TGreatPower*>(GreatPowerObject(gSimMgr->fLocalPower));
}

TCity* LocalCity() {
    TGreatPower* power = LocalGreatPowerObject();
    return power ? power->City() : nullptr;
}

std::int16_t CityLaborPoints(const TCity& city) {
    const TPopulationMgr* population = city.Population();
    if (!population) return 0;
    return static_cast<std::int16_t>(population->fAvailable.LaborPoints() + population->fPowerBonus);
}

// GetIndString counts from 1, hence the added 1: entry 0 asks for string 1.
std::string CityListText(std::int16_t list, std::int16_t entry) {
    std::string text;
    if (gResourceMgr) gResourceMgr->GetIndString(text, list, static_cast<std::int16_t>(entry + 1));
    return text;
}
