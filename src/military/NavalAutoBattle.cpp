// The automatic sea battle: two task forces fight round after round at a changing range.
// Each round both sides choose the range at which their guns do best against the other's,
// manoeuvre toward it (or away when no range is good enough), and fire at the range
// reached. The battle ends when a side has no ships left, when the range opens beyond the
// longest reach of any ship, or after kMaxNavalBattleRounds rounds (no winner). The report
// is filed with the army manager's reports.

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "economy/Tables.h"
#include "services/Services.h"
#include "framework/Random.h"
#include "map/Ocean.h"
#include "military/Admiral.h"
#include "military/ArmyMgr.h"
#include "military/BattleReport.h"
#include "military/NavyMgr.h"
#include "military/Ship.h"
#include "military/TaskForce.h"

namespace {

// The aggression's threshold of the best fire ratio below which a side wants out.
constexpr std::array<float, 3> kFightOnThreshold = {1.1f, 0.95f, 0.8f};

constexpr double kDamageScale = 1.0 / 300.0;
constexpr double kPercent = 0.01;

// One ship of a side as the battle knows it. The ship pointer is cleared when the ship
// sinks, before it is freed, so nothing ever looks at a freed ship.
struct BattleShip {
    TShip* ship = nullptr;
    BattleUnitRec* entry = nullptr;
};

struct Side {
    TTaskForce* force = nullptr;
    std::vector<BattleShip> ships;
    int32_t startCount = 0;
    float threshold = 1.0f;
    bool wantsOut = false;

    bool HasShips() const { return !force->fShips.empty(); }
    int32_t Count() const { return force->ShipCount(); }
};

int32_t AdmiralLevel(const TTaskForce& force) {
    const TShip* flagship = force.fFlagship;
    return flagship != nullptr && flagship->fAdmiral != nullptr ? flagship->fAdmiral->Level() : 0;
}

double FireFactor(const TTaskForce& force) { return 1.0 + 0.1 * AdmiralLevel(force); }

// The guns of the side's ships that reach `range`, each adjusted by its experience.
int32_t Guns(const TTaskForce& force, int32_t range) {
    int32_t sum = 0;
    for (const ShipListNode& node : force.fShips) {
        if (ShipClassReach(node.ship->fClass) >= range) sum += node.ship->AdjustByExperience(ShipClassGunPower(node.ship->fClass));
    }
    return sum;
}

int32_t ShipsInReach(const TTaskForce& force, int32_t range) {
    return static_cast<int32_t>(std::count_if(force.fShips.begin(), force.fShips.end(), [&](const ShipListNode& n) {
        return ShipClassReach(n.ship->fClass) >= range;
    }));
}

// The smallest range with the largest ratio of own fire to the enemy's (0 when no range
// has fire on either side), and that ratio.
struct BestRange {
    int32_t range = 0;
    double ratio = 0.0;
};

BestRange ChooseRange(const std::vector<double>& own, const std::vector<double>& enemy) {
    BestRange best;
    for (std::size_t i = 1; i < own.size(); ++i) {
        if (own[i] == 0.0 && enemy[i] == 0.0) continue;
        const double ratio = enemy[i] == 0.0 ? std::numeric_limits<double>::infinity() : own[i] / enemy[i];
        if (ratio > best.ratio) {
            best.ratio = ratio;
            best.range = static_cast<int32_t>(i);
        }
    }
    return best;
}

// -1 close, +1 open, 0 hold.
int32_t Direction(const BestRange& best, bool wantsOut, int32_t range) {
    if (best.range < range) return -1;
    if (wantsOut || best.range > range) return 1;
    return 0;
}

// The fire each ship of `target` receives from `shooter` at the range.
double FirePerShip(const TTaskForce& shooter, double fire, const TTaskForce& target, int32_t range) {
    const int32_t shooters = std::min(ShipsInReach(shooter, range), target.ShipCount());
    return shooters > 0 ? fire / shooters : 0.0;
}

void Hit(Side& side, double firePerShip) {
    if (firePerShip <= 0.0) return;
    for (const ShipListNode& node : side.force->fShips) {
        const int32_t roll = 150 + GameRandom() % 100 + GameRandom() % 100 + GameRandom() % 100;
        const double damage =
            0.5 + roll * kDamageScale * ShipClassVulnerability(node.ship->fClass) * firePerShip * kPercent;
        node.ship->TakeDamage(static_cast<int>(damage));
    }
}

void SinkShips(Side& side) {
    for (BattleShip& b : side.ships) {
        if (b.ship != nullptr && b.ship->fHull <= 0) b.ship = nullptr;
    }
    side.force->RemoveSunkShips(); // frees them, recomputes the flagship, handled when empty
}

void FillSide(Side& side, TTaskForce* force, std::vector<BattleUnitRec>& units) {
    side.force = force;
    side.startCount = force->ShipCount();
    side.threshold = kFightOnThreshold[static_cast<std::size_t>(std::clamp(force->fAggression, 0, 2))];
    units.clear();
    units.reserve(force->fShips.size());
    for (const ShipListNode& node : force->fShips) {
        const TShip& ship = *node.ship;
        units.push_back(BattleUnitRec{ship.fClass, ship.fHull, CutText(ship.fName, kBattleUnitNameMax),
                                      static_cast<int16_t>(ship.fExperience / 100), kNavyEntryTag});
    }
    for (std::size_t i = 0; i < force->fShips.size(); ++i) side.ships.push_back({force->fShips[i].ship, &units[i]});
}

void GainExperience(Side& winner, const Side& loser) {
    const int32_t left = loser.Count();
    AwardNavalExperience(*winner.force, 5 * (loser.startCount - left) + left);
}

void CompleteEntries(const Side& side) {
    for (const BattleShip& b : side.ships) {
        if (b.ship != nullptr) {
            b.entry->fStrength = b.ship->fHull;
            b.entry->fLevel = static_cast<int16_t>(b.ship->fExperience / 100);
        } else {
            b.entry->fStrength = 0;
        }
        b.entry->fTag = kNavyEntryTag;
    }
}

} // namespace

void AwardNavalExperience(TTaskForce& force, int32_t x) {
    if (TShip* flagship = force.fFlagship; flagship != nullptr && flagship->fAdmiral != nullptr) {
        flagship->fAdmiral->GainValue(x);
    }
    const int32_t ships = force.ShipCount();
    if (ships == 0) return;
    for (const ShipListNode& node : force.fShips) node.ship->GainExperience(3 * x / ships);
}

void TNavyMgr::AutoResolveBattle(TTaskForce* first, TTaskForce* second, int maxRounds) {
    if (first == nullptr || second == nullptr || first == second) return;
    BattleReportRec report;
    report.fSideA = static_cast<int8_t>(first->fOwner);
    report.fSideB = static_cast<int8_t>(second->fOwner);
    report.fKind = kNavalBattle;
    report.fLocation = static_cast<int16_t>(GetZoneId(first->fZone));
    std::string text;
    AdmiralTitle(first, text);
    report.fTitleA = CutText(text, kBattleTitleMax);
    AdmiralTitle(second, text);
    report.fTitleB = CutText(text, kBattleTitleMax);
    first->Describe(text);
    report.fCasualtiesA = CutText(text, kBattleCasualtyMax);
    second->Describe(text);
    report.fCasualtiesB = CutText(text, kBattleCasualtyMax);

    Side a;
    Side b;
    FillSide(a, first, report.fUnitsA);
    FillSide(b, second, report.fUnitsB);

    int32_t reach = 1;
    for (const Side* side : {&a, &b}) {
        for (const ShipListNode& node : side->force->fShips) reach = std::max(reach, ShipClassReach(node.ship->fClass));
    }
    int32_t range = reach;
    bool openedBeyondReach = false;
    std::vector<double> fireA(static_cast<std::size_t>(reach) + 1);
    std::vector<double> fireB(static_cast<std::size_t>(reach) + 1);

    for (int round = 0; round < maxRounds && a.HasShips() && b.HasShips(); ++round) {
        const double factorA = FireFactor(*a.force);
        const double factorB = FireFactor(*b.force);
        for (int32_t i = 1; i <= reach; ++i) {
            fireA[static_cast<std::size_t>(i)] = Guns(*a.force, i) * factorA;
            fireB[static_cast<std::size_t>(i)] = Guns(*b.force, i) * factorB;
        }
        const BestRange bestA = ChooseRange(fireA, fireB);
        const BestRange bestB = ChooseRange(fireB, fireA);
        a.wantsOut = bestA.ratio < static_cast<double>(a.threshold);
        b.wantsOut = bestB.ratio < static_cast<double>(b.threshold);
        const int32_t directionA = Direction(bestA, a.wantsOut, range);
        const int32_t directionB = Direction(bestB, b.wantsOut, range);

        // Whoever wins the draw moves; two task forces with nothing selected both stand.
        const int32_t weightA = (AdmiralLevel(*a.force) + 10) * a.force->AverageSelectedSpeed();
        const int32_t weightB = (AdmiralLevel(*b.force) + 10) * b.force->AverageSelectedSpeed();
        const int32_t total = weightA + weightB;
        if (total > 0) {
            if (GameRandom() % total < weightA) range = std::max(1, range + directionA);
            if (GameRandom() % total < weightB) range = std::max(1, range + directionB);
        }
        if (range > reach) {
            openedBeyondReach = true;
            break;
        }

        const double volleyA = Guns(*a.force, range) * factorA;
        const double volleyB = Guns(*b.force, range) * factorB;
        const double onEachOfA = FirePerShip(*b.force, volleyB, *a.force, range);
        const double onEachOfB = FirePerShip(*a.force, volleyA, *b.force, range);
        Hit(a, onEachOfA);
        Hit(b, onEachOfB);
        SinkShips(a);
        SinkShips(b);
    }

    int8_t winner = -1;
    if (!a.HasShips() || !b.HasShips()) {
        if (a.HasShips()) winner = 0;
        else if (b.HasShips()) winner = 1;
    } else if (openedBeyondReach) {
        if (a.wantsOut) winner = b.wantsOut ? -1 : 1;
        else winner = b.wantsOut ? 0 : -1;
    }
    report.fWinner = winner;
    if (winner == 0) GainExperience(a, b);
    else if (winner == 1) GainExperience(b, a);

    CompleteEntries(a);
    CompleteEntries(b);
    if (auto* army = dynamic_cast<TArmyMgr*>(Services().armyMgr)) army->StoreBattleReport(report);
}
