// The invariants of a sound game, checked by HeadlessGame after every step of a soak run:
// money, ships and task forces, the links between forces and missions, the interest
// bytes, the caps and the cities' worker counts (the units' and provinces' checks are in
// HeadlessGame.cpp).

#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "ai/ArmyMission.h"
#include "ai/AutoGreatPower.h"
#include "ai/NavyMission.h"
#include "economy/City.h"
#include "economy/Country.h"
#include "economy/GreatPower.h"
#include "economy/Population.h"
#include "services/GameObjects.h"
#include "map/Unit.h"
#include "military/Ship.h"
#include "military/TaskForce.h"

namespace {

// Joins a label and an id with one space, so callers can build on it: Of("power", 3) + "'s cash"
// reads "power 3's cash".
std::string Of(const char* what, int id) { return std::string(what) + ' ' + std::to_string(id); }

// Treats a value resting exactly on either 32-bit limit as one that ran away: 2147483647 is
// reported, 2147483646 is not.
bool Saturated(int32_t value) {
    return value == std::numeric_limits<int32_t>::max() || value == std::numeric_limits<int32_t>::min();
}

// The ships on the running list, each once (a list that loops ends the walk).
std::vector<TShip*> ListedShips(std::vector<std::string>* problems) {
    // The ships come back in list order. Callers that need just the ships pass null, which leaves
    // the reporting of bad links to ShipProblems.
    std::vector<TShip*> ships;
    std::set<const TShip*> seen;
    const TShip* previous = nullptr;
    for (TShip* ship = gShipList; ship != nullptr; ship = ship->fNext) {
        // insert gives false for an address met before. A list A, B, A yields A and B plus one
        // problem, and without the break the walk would not end.
        if (!seen.insert(ship).second) {
            if (problems != nullptr) problems->push_back("the ship list loops");
            break;
        }
        // The first ship must have a null back link, since previous starts out null; a later one
        // must point at the ship just walked.
        if (problems != nullptr && ship->fPrev != previous) problems->push_back("ship " + ship->fName + " is linked back wrongly");
        ships.push_back(ship);
        previous = ship;
    }
    return ships;
}

// Each city's worker count is its total pool's, never below zero, and its exact copy (the
// float kept in saved games) is the same number.
std::vector<std::string> WorkerProblems() {
    std::vector<std::string> problems;
    for (int16_t id = 0; id < kGreatPowerCount; ++id) {
        const TGreatPower* power = GreatPowerCountry(id);
        const TCity* city = power != nullptr ? power->City() : nullptr;
        const TPopulationMgr* workers = city != nullptr ? city->Population() : nullptr;
        // A power that is absent, or has no city or no population, has nothing to compare and is
        // passed over.
        if (workers == nullptr) continue;
        // The float is compared for exact equality, so a count of 12 beside 12.5 is a problem even
        // though both would show 12 when cut to whole numbers.
        if (workers->fWorkers < 0 || workers->fWorkers != workers->fTotal.Workers() ||
            workers->fWorkersExact != static_cast<float>(workers->fWorkers)) {
            problems.push_back(Of("power", id) + " counts " + std::to_string(workers->fWorkers) + " workers (exactly " +
                               std::to_string(workers->fWorkersExact) + ") of " +
                               std::to_string(workers->fTotal.Workers()) + " in its pool");
        }
    }
    return problems;
}

// Every mission of the computer powers, with its owner's id.
std::map<const TMission*, int16_t> LiveMissions() {
    std::map<const TMission*, int16_t> missions;
    for (int16_t id = 0; id < kGreatPowerCount; ++id) {
        // The cast gives null both for an empty slot and for a great power of another class, so
        // one test skips both.
        const auto* power = dynamic_cast<const TAutoGreatPower*>(GreatPowerCountry(id));
        if (power == nullptr) continue;
        // These object lists count from 1, so the last valid index is GetCount() itself.
        for (int32_t i = 1; i <= power->Missions().GetCount(); ++i) {
            // emplace keeps the first entry for an address, so a mission met under two powers
            // stays with the lower id.
            missions.emplace(static_cast<const TMission*>(power->Missions().At(i)), id);
        }
    }
    return missions;
}

} // namespace

// Builds the prefix that places a failure in its run, for example "seed 7 (the fixed map) turn 12
// phase 3". On other maps the world's name stands in the brackets.
std::string HeadlessGame::Where(int32_t phase) const {
    return "seed " + std::to_string(fSeed) + " (" + (fFixedMap ? std::string("the fixed map") : fWorldName) +
           ") turn " + std::to_string(Turn()) + " phase " + std::to_string(phase);
}

void HeadlessGame::CheckInvariants(int32_t phase) {
    // All eight checks run while this array is filled, before any result is looked at. Their order
    // therefore decides which failure is reported, not which checks are made.
    const std::pair<const char*, std::vector<std::string>> checks[] = {
        {"money", MoneyProblems()},
        {"units", UnitOwnershipProblems()},
        {"ships", ShipProblems()},
        {"missions", MissionLinkProblems()},
        {"provinces", ProvinceProblems()},
        {"interest", InterestProblems()},
        {"caps", CapProblems(caps)},
        {"workers", WorkerProblems()},
    };
    for (const auto& [invariant, problems] : checks) {
        if (!problems.empty()) {
            // Just the first problem of the first failing check is kept: with both units and ships
            // broken, the message names the units. When nothing fails, fBroken is left as it was.
            fBroken = Where(phase) + ": " + invariant + ": " + problems.front();
            return;
        }
    }
}

std::vector<std::string> HeadlessGame::MoneyProblems() {
    std::vector<std::string> problems;
    for (int id = 0; id < kCountryCount; ++id) {
        auto* country = dynamic_cast<TCountry*>(CountryObject(id));
        if (country == nullptr) continue;
        // Cash is checked for every country present; the tests after the next cast apply to great
        // powers alone.
        if (Saturated(country->Cash())) problems.push_back(Of("country", id) + "'s cash ran to " + std::to_string(country->Cash()));
        auto* power = dynamic_cast<TGreatPower*>(country);
        if (power == nullptr) continue;
        if (Saturated(power->Credit())) problems.push_back(Of("power", id) + "'s credit ran to " + std::to_string(power->Credit()));
        // Both ends of the range are allowed values.
        if (power->InterestStep() < kLowestInterestStep || power->InterestStep() > kHighestInterestStep) {
            problems.push_back(Of("power", id) + "'s interest step is " + std::to_string(power->InterestStep()));
        }
        // Zero and kMostDebtTurns are both allowed.
        if (power->DebtTurns() < 0 || power->DebtTurns() > kMostDebtTurns) {
            problems.push_back(Of("power", id) + "'s debt counter is " + std::to_string(power->DebtTurns()));
        }
        for (int16_t c = 0; c < kCommodityCount; ++c) {
            // An empty stock is fine; only a negative one is a problem.
            if (power->GetStock(c) < 0) {
                problems.push_back(Of("power", id) + " holds " + std::to_string(power->GetStock(c)) + " of commodity " +
                                   std::to_string(c));
            }
        }
    }
    return problems;
}

std::vector<std::string> HeadlessGame::ShipProblems() {
    std::vector<std::string> problems;
    // Passing the problem list here puts faults of the list itself ahead of those of single ships.
    for (const TShip* ship : ListedShips(&problems)) {
        const std::string name = "ship " + ship->fName;
        // The range is tested first, so GreatPowerCountry is asked only about ids from 0 to
        // kGreatPowerCount - 1.
        if (ship->fOwner < 0 || ship->fOwner >= kGreatPowerCount || GreatPowerCountry(ship->fOwner) == nullptr) {
            problems.push_back(name + " is owned by " + std::to_string(ship->fOwner) + ", no great power in the game");
        }
        if (ship->fZone == nullptr) problems.push_back(name + " lies in no sea zone");
        const TTaskForce* force = ship->fTaskForce;
        // A ship may sail in no task force; the checks below need one.
        if (force == nullptr) continue;
        if (force->fOwner != ship->fOwner) {
            problems.push_back(name + " of " + std::to_string(ship->fOwner) + " sails in a task force of " +
                               std::to_string(force->fOwner));
        }
        // Counts the ship's own entries in its force. 0 means the force does not know a ship that
        // points to it, 2 means it is entered twice; 1 is the sound value.
        int inLine = 0;
        for (const ShipListNode& node : force->fShips) inLine += node.ship == ship ? 1 : 0;
        if (inLine != 1) problems.push_back(name + " is " + std::to_string(inLine) + " times in its task force's line");
        // The reverse direction: the ships the force lists must point back to it. This runs for
        // each ship pointing at the force, so one stray entry in a force of three such ships is
        // reported three times.
        for (const ShipListNode& node : force->fShips) {
            if (node.ship != nullptr && node.ship->fTaskForce != force) {
                problems.push_back("a task force of " + std::to_string(force->fOwner) + " lists ship " + node.ship->fName +
                                   " of another task force");
            }
        }
    }
    return problems;
}

std::vector<std::string> HeadlessGame::MissionLinkProblems() {
    std::vector<std::string> problems;
    const std::map<const TMission*, int16_t> missions = LiveMissions();
    // The army missions as the units see them (through the unit's side of the mission).
    std::map<const IUnitMission*, const TArmyMission*> armyMissions;
    // Keyed by the mission as a TObject, the address that a ship's fMission is looked up by and
    // compared with below.
    std::map<const TObject*, const TNavyMission*> navyMissions;
    for (const auto& [mission, owner] : missions) {
        // A mission of two parts (an invasion and its fleet) lists one of them; the forces
        // of the other serve the part, as the forces are handed out part by part.
        auto* listed = const_cast<TMission*>(mission);
        for (const TMission* part : {mission, static_cast<const TMission*>(listed->AsArmyMission()),
                                     static_cast<const TMission*>(listed->AsNavyMission())}) {
            // The key is converted to the IUnitMission side, whose address may differ from that of
            // the whole mission. A part that is null fails both casts, and one that turns up twice
            // is entered once.
            if (const auto* army = dynamic_cast<const TArmyMission*>(part)) armyMissions.emplace(army, army);
            if (const auto* navy = dynamic_cast<const TNavyMission*>(part)) navyMissions.emplace(navy, navy);
        }
        // The owner stored in the mission must agree with the power whose list it was found on.
        if (mission->Owner() != owner) {
            problems.push_back(Of("power", owner) + " lists a mission of " + std::to_string(mission->Owner()));
        }
    }
    // Forces to missions.
    std::set<const TMilitaryUnit*> listedUnits;
    for (int id = 0; id < kCountryCount; ++id) {
        const auto* country = dynamic_cast<const TCountry*>(CountryObject(id));
        if (country == nullptr) continue;
        for (int32_t i = 1; i <= country->Army().GetCount(); ++i) {
            const auto* unit = dynamic_cast<const TMilitaryUnit*>(country->Army().At(i));
            if (unit == nullptr) continue;
            // Entered before the mission test, so that units without a mission also count as
            // enlisted when the missions' own lists are checked below.
            listedUnits.insert(unit);
            if (unit->fMission == nullptr) continue;
            // The lookup compares addresses, and the mission is read through the entry found, so a
            // unit pointing at an unlisted mission is reported without that mission being read.
            const auto found = armyMissions.find(unit->fMission);
            if (found == armyMissions.end()) {
                problems.push_back(Of("a unit of", id) + " serves no mission of a great power");
            } else if (found->second->Owner() != id) {
                problems.push_back(Of("a unit of", id) + " serves a mission of " + std::to_string(found->second->Owner()));
            } else if (!found->second->HoldsUnit(unit)) {
                problems.push_back(Of("a unit of", id) + " serves a mission that does not list it");
            }
        }
    }
    // ShipProblems already reports faults in the links, so they are not collected again.
    const std::vector<TShip*> ships = ListedShips(nullptr);
    const std::set<const TShip*> listedShips(ships.begin(), ships.end());
    for (const TShip* ship : ships) {
        if (ship->fMission == nullptr) continue;
        // The same three tests as for units, in the same order: the mission is known, it has the
        // ship's owner, and it lists the ship.
        const auto found = navyMissions.find(ship->fMission);
        if (found == navyMissions.end()) {
            problems.push_back("ship " + ship->fName + " serves no mission of a great power");
        } else if (found->second->Owner() != ship->fOwner) {
            problems.push_back("ship " + ship->fName + " of " + std::to_string(ship->fOwner) + " serves a mission of " +
                               std::to_string(found->second->Owner()));
        } else if (!found->second->HoldsShip(ship)) {
            problems.push_back("ship " + ship->fName + " serves a mission that does not list it");
        }
    }
    // Missions to forces.
    for (const auto& [unitSide, army] : armyMissions) {
        for (const TMilitaryUnit* unit : army->Units()) {
            // Membership comes first because the next test reads the unit: one found in no army is
            // reported without being touched.
            if (listedUnits.count(unit) == 0) {
                problems.push_back(Of("a mission of", army->Owner()) + " holds a unit in no army");
            } else if (unit->fMission != unitSide) {
                problems.push_back(Of("a mission of", army->Owner()) + " holds a unit serving another mission");
            }
        }
    }
    for (const auto& [object, navy] : navyMissions) {
        // ShipAt counts from 0, unlike the object lists above, which count from 1.
        for (int32_t i = 0; i < navy->ShipCount(); ++i) {
            const TShip* ship = navy->ShipAt(i);
            // As with the units, a ship missing from the running list is reported before anything
            // in it is read.
            if (listedShips.count(ship) == 0) {
                problems.push_back(Of("a mission of", navy->Owner()) + " holds a ship not on the ship list");
            } else if (ship->fMission != object) {
                problems.push_back(Of("a mission of", navy->Owner()) + " holds ship " + ship->fName +
                                   " serving another mission");
            }
        }
    }
    return problems;
}

std::vector<std::string> HeadlessGame::InterestProblems() {
    std::vector<std::string> problems;
    for (int16_t id = 0; id < kGreatPowerCount; ++id) {
        const auto* power = dynamic_cast<const TAutoGreatPower*>(GreatPowerCountry(id));
        if (power == nullptr) continue;
        for (int16_t p = 0; p < kInterestProvinces; ++p) {
            // Interest may be 0, 1 or 2; a 3 is reported with the province it was found in.
            if (power->ProvinceInterest(p) > 2) {
                problems.push_back(Of("power", id) + "'s interest in province " + std::to_string(p) + " is " +
                                   std::to_string(power->ProvinceInterest(p)));
            }
        }
        for (int16_t z = 0; z < kInterestZones; ++z) {
            // Zones keep the same upper limit of 2.
            if (power->ZoneInterest(z) > 2) {
                problems.push_back(Of("power", id) + "'s interest in zone " + std::to_string(z) + " is " +
                                   std::to_string(power->ZoneInterest(z)));
            }
        }
    }
    return problems;
}

std::vector<std::string> HeadlessGame::CapProblems(const HeadlessCaps& caps) {
    std::vector<std::string> problems;
    // A count equal to its cap passes: with a cap of 100, 100 is accepted and 101 reported.
    const auto over = [&](const std::string& what, int64_t count, int32_t cap) {
        if (count > cap) problems.push_back(what + " " + std::to_string(count) + " over the cap of " + std::to_string(cap));
    };
    for (int id = 0; id < kCountryCount; ++id) {
        auto* country = dynamic_cast<TCountry*>(CountryObject(id));
        if (country == nullptr) continue;
        int64_t units = country->Army().GetCount();
        auto* power = dynamic_cast<TGreatPower*>(country);
        // A great power's civilians share the cap with its army, so 40 army units and 5 civilians
        // count as 45. Other countries are measured by their army alone.
        if (power != nullptr) units += power->Civilians().GetCount();
        over(Of("units of", id), units, caps.unitsPerCountry);
        if (power == nullptr) continue;
        int64_t notices = power->Notices().GetCount();
        // Trade notices are kept per commodity, apart from the general ones, and the cap covers
        // the sum of both.
        for (int16_t c = 0; c < kTradedCommodityCount; ++c) notices += power->TradeNoticeCount(c);
        over(Of("notices of", id), notices, caps.noticesPerPower);
        if (const auto* computer = dynamic_cast<const TAutoGreatPower*>(power)) {
            over(Of("missions of", id), computer->Missions().GetCount(), caps.missionsPerPower);
        }
    }
    const std::vector<TShip*> ships = ListedShips(nullptr);
    over("ships", static_cast<int64_t>(ships.size()), caps.ships);
    // Forces are found through the ships that point to them. The set counts a force of three ships
    // once, and a force no listed ship points to is not counted.
    std::set<const TTaskForce*> forces;
    for (const TShip* ship : ships) {
        if (ship->fTaskForce != nullptr) forces.insert(ship->fTaskForce);
    }
    over("task forces", static_cast<int64_t>(forces.size()), caps.taskForces);
    return problems;
}
