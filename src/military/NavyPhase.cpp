// The naval step of the military phase, run on the host or in a single-player game.
//
// StartNavalPhase gathers the ships that are in no task force: damaged ones in a port form
// a task force that repairs, the others one that escorts the port's merchant shipping or,
// at sea, patrols for this turn. ResolveEncounters then walks its ten steps:
//   1. patrols against blockades in their zone,
//   2. blockades against task forces sailing into (or lying in) the blockaded zone,
//   3. sailing task forces reach their target zones,
//   4. patrols against everything else in their zone,
//   5. sailing task forces against everything but invasions in their zone,
//   6. invasions land and repairs are made,
//   7. merchant shipping is intercepted at the home ports (two passes),
//   8. one-turn task forces (and empty ones) are dissolved,
//   9. ships done for this turn are free again,
//  10. the sea zones' presence markers are rebuilt.
// In the encounter steps every task force A of the list meets every task force B of a
// power at war with it; a tactical battle stops the walk, and the call the battle's end
// makes goes on from the pair that fought, so no pair fights twice.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "economy/City.h"
#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "services/Countries.h"
#include "services/Services.h"
#include "services/TurnEngine.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "framework/Random.h"
#include "map/MapMgr.h"
#include "map/MapNews.h"
#include "map/Ocean.h"
#include "map/WorldHooks.h"
#include "military/Admiral.h"
#include "military/ArmyMgr.h"
#include "military/BattleReport.h"
#include "military/NavyMgr.h"
#include "military/Ship.h"
#include "military/TaskForce.h"

namespace {

constexpr int kFirstStep = 1;
constexpr int kLastStep = 10;
constexpr int kTradedCommodities = 17;

bool AtWar(int16_t a, int16_t b) { return CountriesAtWar(a, b); }

bool IsPatrol(const TTaskForce& f) { return f.fOrder == kOrderPatrol || f.fOrder == kOrderPatrolThisTurn; }

// Whether the pair (A outer, B inner) meets in the encounter step.
bool Qualifies(int step, const TTaskForce& a, const TTaskForce& b) {
    if (&a == &b || a.fHandled != 0 || !AtWar(a.fOwner, b.fOwner)) return false;
    switch (step) {
    case 1: return IsPatrol(a) && b.fZone == a.fZone && b.fOrder == kOrderBlockade;
    case 2:
        return a.fOrder == kOrderBlockade && b.fOrder == kOrderSail && a.fTargetZone != nullptr &&
               (b.fZone == a.fTargetZone || b.fTargetZone == a.fTargetZone);
    case 4: return IsPatrol(a) && b.fZone == a.fZone && b.fOrder != kOrderBlockade;
    case 5: return a.fOrder == kOrderSail && b.fZone == a.fZone && b.fOrder != kOrderInvade;
    default: return false;
    }
}

// The task forces of the list, head first.
std::vector<TTaskForce*> ListedForces(TTaskForce* head) {
    std::vector<TTaskForce*> forces;
    for (TTaskForce* f = head; f != nullptr; f = f->fNext) forces.push_back(f);
    return forces;
}

void SailToTarget(TTaskForce& force) {
    TZone* target = force.fTargetZone;
    if (target != nullptr) {
        for (const ShipListNode& node : force.fShips) node.ship->fZone = target;
        force.fZone = target;
        target->AddPresence(force.fOwner);
    }
    force.fHandled = 1;
}

void Land(const TTaskForce& force) {
    ProvinceRec* province = gMapMgr != nullptr ? gMapMgr->GetProvince(force.fTargetProvince) : nullptr;
    if (province != nullptr && force.fOwner >= 0 && force.fOwner < 8) {
        province->fMarks = static_cast<uint8_t>(province->fMarks | (1u << force.fOwner));
        // The landing is the army's to use at every machine.
        ShareProvince(force.fTargetProvince);
    }
}

std::string CountryName(int16_t id) {
    const TCountry* country = Country(id);
    return country != nullptr ? country->GetName() : std::string();
}

std::string Describe(const TTaskForce& force) {
    std::string text;
    force.Describe(text);
    return text;
}

void StoreReport(BattleReportRec& report) {
    if (auto* army = dynamic_cast<TArmyMgr*>(Services().armyMgr)) army->StoreBattleReport(report);
}

// The merchant ships lost, each class as "count name", joined by ", ".
std::string LostClasses(const std::array<int16_t, kShipClassCount>& losses) {
    std::string text;
    for (int c = 0; c < kShipClassCount; ++c) {
        if (losses[static_cast<std::size_t>(c)] <= 0) continue;
        std::string name;
        ShipClassName(name, c, losses[static_cast<std::size_t>(c)]);
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

} // namespace

// ---- the start ---------------------------------------------------------------------------

void TNavyMgr::StartNavalPhase(int16_t mode) {
    TNavyScope scope(*this);
    fPhaseMarker = mode;
    fStep = 0;
    fPaused = false;
    GatherLooseShips();
    for (TTaskForce* f = fTaskForces; f != nullptr; f = f->fNext) f->fHandled = 0;
}

void TNavyMgr::GatherLooseShips() {
    // The ships the player grouped without an order are loose again.
    if (gOcean != nullptr) gOcean->SelectZoneFleet(nullptr);
    for (TZone* zone = gZoneList; zone != nullptr; zone = zone->fNext) {
        for (int16_t power = 0; power < kGreatPowerCount; ++power) {
            if (GreatPowerCountry(power) == nullptr) continue;
            TTaskForce* force = zone->GatherTaskForce(power);
            if (zone->IsPortZone()) {
                if (force != nullptr) {
                    for (ShipListNode& node : force->fShips) node.selected = node.ship->fHull < node.ship->MaxHull() ? 1 : 0;
                    force->SetOrder(kOrderRepair, nullptr, -1);
                }
                force = zone->GatherTaskForce(power);
            }
            if (force == nullptr) continue;
            for (ShipListNode& node : force->fShips) node.selected = 1;
            if (zone->IsPortZone()) force->SetOrder(kOrderEscort, nullptr, -1);
            else force->OrderPatrol(true);
        }
    }
}

// ---- the passes --------------------------------------------------------------------------

int TNavyMgr::BeginTacticalBattle(TTaskForce* first, TTaskForce* second) {
    return fTacticalStarter ? fTacticalStarter(first, second) : StartTacticalBattle(first, second);
}

int TNavyMgr::ResolveEncounters() {
    TNavyScope scope(*this);
    FreeTacticalBattle();
    const bool resumed = fPaused;
    fPaused = false;
    if (fStep < kFirstStep) {
        fStep = kFirstStep;
        fOuter = 0;
        fInner = 0;
    }
    for (; fStep <= kLastStep; ++fStep, fOuter = 0, fInner = 0) {
        switch (fStep) {
        case 1:
        case 2:
        case 4:
        case 5:
            if (RunEncounterPass(fStep) != 0) {
                fPaused = true;
                return 1;
            }
            break;
        case 3:
        case 6: CarryOutOrders(fStep); break;
        case 7:
            InterceptMerchants(1);
            InterceptMerchants(2);
            break;
        case 8: DissolveOneTurnTaskForces(); break;
        case 9:
            for (TShip* s = gShipList; s != nullptr; s = s->fNext) {
                if (s->fMark == kShipDone) s->fMark = kShipFree;
            }
            break;
        default:
            if (gOcean != nullptr) gOcean->UpdateSeaZoneVisibility();
            break;
        }
    }
    fStep = 0;
    // The turn engine left phase 10 waiting for the battle; the phase is over now.
    if (resumed && TurnEngine() != nullptr) TurnEngine()->PostNextPhase();
    return 0;
}

int TNavyMgr::RunEncounterPass(int pass) {
    // No task force joins or leaves the list during these steps (an emptied one stays
    // until step 8), so positions in it stay good across a tactical battle.
    const std::vector<TTaskForce*> forces = ListedForces(fTaskForces);
    const auto count = static_cast<int32_t>(forces.size());
    for (; fOuter < count; ++fOuter, fInner = 0) {
        TTaskForce& a = *forces[static_cast<std::size_t>(fOuter)];
        for (; fInner < count && a.fHandled == 0; ++fInner) {
            TTaskForce& b = *forces[static_cast<std::size_t>(fInner)];
            if (!Qualifies(pass, a, b)) continue;
            if (TTaskForce::EncounterRoll(a, b) == 0 || TTaskForce::WillEngage(a, b) == 0) continue;
            if (TTaskForce::FightBattle(a, b) != 0) {
                ++fInner; // the resumed pass goes on with the next pair
                return 1;
            }
        }
    }
    return 0;
}

void TNavyMgr::CarryOutOrders(int step) {
    for (TTaskForce* f = fTaskForces; f != nullptr; f = f->fNext) {
        if (f->fHandled != 0) continue;
        if (step == 3) {
            if (f->fOrder == kOrderSail) SailToTarget(*f);
        } else if (f->fOrder == kOrderInvade) {
            Land(*f);
            f->fHandled = 1;
        } else if (f->fOrder == kOrderRepair) {
            for (const ShipListNode& node : f->fShips) node.ship->Repair();
            f->fHandled = 1;
        }
    }
}

void TNavyMgr::DissolveOneTurnTaskForces() {
    for (TTaskForce* f = fTaskForces; f != nullptr;) {
        TTaskForce* next = f->fNext;
        switch (f->fOrder) {
        case kOrderNone:
        case kOrderSail:
        case kOrderPatrolThisTurn:
        case kOrderEscort:
        case kOrderRepair: f->Free(); break;
        default:
            if (f->fShips.empty()) f->Free();
            break;
        }
        f = next;
    }
}

// ---- merchant shipping -------------------------------------------------------------------

void TNavyMgr::InterceptMerchants(int pass) {
    TNavyScope scope(*this);
    for (int16_t i = 0; i < kGreatPowerCount; ++i) {
        TGreatPower* power = GreatPowerCountry(i);
        if (power == nullptr || power->City() == nullptr) continue;
        for (int16_t j = 0; j < kTradedCommodities; ++j) {
            const int16_t notices = power->TradeNoticeCount(j);
            for (int16_t k = 1; k <= notices; ++k) {
                int16_t kind = 0;
                int16_t units = 0;
                int16_t partner = -1;
                int16_t price = 0;
                if (!power->GetTradeNotice(j, k, kind, units, partner, price) || units == 0) continue;
                InterceptShipment(pass, *power, j, kind, units, partner, price);
            }
        }
    }
}

void TNavyMgr::InterceptShipment(int pass, TGreatPower& shipper, int16_t commodity, int16_t kind, int16_t units,
                                 int16_t partner, int16_t price) {
    const int16_t i = shipper.Id();
    TZone* zone = gOcean != nullptr ? gOcean->HomePortZone(pass == 1 ? i : partner) : nullptr;
    RaidResult result;
    if (zone == nullptr || TryInterceptShipment(result, zone, i, units) == 0) return;
    TTaskForce& raider = *result.raider;
    const bool bought = kind == kTradeNoticeBought;
    const int16_t buyer = bought ? i : partner;
    const int16_t seller = bought ? partner : i;
    // The goods are at risk at the seller's home port.
    const bool atRisk = pass == 1 ? !bought : bought;

    BattleReportRec report;
    report.fSideA = static_cast<int8_t>(result.raiderOwner);
    report.fSideB = static_cast<int8_t>(i);
    report.fWinner = 0;
    report.fKind = kMerchantRaid;
    report.fLocation = static_cast<int16_t>(GetZoneId(raider.fZone));
    std::string title = CountryName(result.raiderOwner);
    if (raider.fFlagship != nullptr && raider.fFlagship->fAdmiral != nullptr) {
        std::string admiral;
        AdmiralTitle(&raider, admiral);
        title += " (" + admiral + ")";
    }
    report.fTitleA = CutText(title, kBattleTitleMax);
    report.fTitleB = CutText(CountryName(i) + " (Merchant Fleet)", kBattleTitleMax);
    report.fCasualtiesA = CutText(Describe(raider), kBattleCasualtyMax);
    const std::string unitsText = std::to_string(units);
    const std::string goods = GetCommodityName(commodity);
    std::string casualties =
        ExpandTextTemplate(GetGameString(kRaidTextList, 0), {unitsText, goods, CountryName(partner)});

    int32_t experience = units;
    bool goodsLost = false;
    int16_t cargoLost = 0;
    const bool captured = (result.flags & kRaidCaptured) != 0;
    if ((result.flags & (kRaidSunk | kRaidCaptured)) != 0) {
        std::array<int16_t, kShipClassCount> losses{};
        const int16_t lost = shipper.City()->LoseMerchantShips(units, losses.data());
        if (lost > 0) {
            cargoLost = lost;
            experience = units + 3 * lost;
            TGreatPower* buyerPower = GreatPowerCountry(buyer);
            if (atRisk && buyerPower != nullptr) {
                buyerPower->AddTradedAmount(commodity, static_cast<int16_t>(-lost));
                goodsLost = true;
            }
            for (int c = 0; c < kShipClassCount; ++c) {
                for (int n = 0; n < losses[static_cast<std::size_t>(c)]; ++n) {
                    report.fUnitsB.push_back(BattleUnitRec{static_cast<int16_t>(c), static_cast<int16_t>(captured ? 1 : 0),
                                                           std::string(), 0, kMerchantEntryTag});
                }
            }
            if (captured && atRisk) report.fUnitsB.push_back(BattleUnitRec{commodity, lost, std::string(), 0, kItemEntryTag});
            casualties.append(" ").append(GetGameString(kRaidTextList, captured ? 1 : 2));
            casualties.append(" ").append(LostClasses(losses));
            if (captured && atRisk) {
                casualties.append(". ").append(
                    ExpandTextTemplate(GetGameString(kRaidTextList, 3), {std::to_string(lost), goods}));
            }
            if (captured) {
                TGreatPower* raiderPower = GreatPowerCountry(result.raiderOwner);
                if (raiderPower != nullptr && raiderPower->City() != nullptr) {
                    for (int c = 0; c < kShipClassCount; ++c) {
                        int16_t& count = raiderPower->City()->fShipCounts[static_cast<std::size_t>(c)];
                        count = static_cast<int16_t>(count + losses[static_cast<std::size_t>(c)]);
                    }
                }
                if (atRisk && raiderPower != nullptr) raiderPower->AddTradedAmount(commodity, lost);
            }
        }
    }
    report.fCasualtiesB = CutText(casualties, kBattleCasualtyMax);

    AwardNavalExperience(raider, experience);
    for (const ShipListNode& node : raider.fShips) {
        const TShip& ship = *node.ship;
        report.fUnitsA.push_back(BattleUnitRec{ship.fClass, ship.fHull, CutText(ship.fName, kBattleUnitNameMax),
                                               static_cast<int16_t>(ship.fExperience / 100), kNavyEntryTag});
    }
    StoreReport(report);

    // The deal did not happen: the money goes back, and the seller has its goods again.
    const bool kept = atRisk && !goodsLost;
    if (pass == 1 || kept) {
        const int32_t cost = int32_t{price} * units;
        // A minor trades without cash: it has nothing to give back or be given back.
        if (TGreatPower* s = GreatPowerCountry(seller)) s->AddCash(-cost);
        if (TGreatPower* b = GreatPowerCountry(buyer)) b->AddCash(cost);
        if (TGreatPower* b = GreatPowerCountry(buyer)) b->UndoPurchase(cost);
        if (TGreatPower* s = GreatPowerCountry(seller)) s->UndoSale(cost);
    }
    if ((pass == 1 && bought) || kept) {
        // The goods go back as if the deal had not been made: the seller has what the raid
        // left of them (a minor's purchase at risk counts no loss of its own), and a buyer
        // that is a great power, which lost none of them, gives up what it was to receive.
        const int16_t taken = atRisk ? std::min(cargoLost, units) : int16_t{0};
        if (TGreatPower* s = GreatPowerCountry(seller)) s->AddTradedAmount(commodity, static_cast<int16_t>(units - taken));
        if (TGreatPower* b = GreatPowerCountry(buyer)) b->AddTradedAmount(commodity, static_cast<int16_t>(-units));
    }
}

int TNavyMgr::TryInterceptShipment(RaidResult& result, TZone* zone, int16_t shipper, int16_t units) {
    TNavyScope scope(*this);
    TGreatPower* power = GreatPowerCountry(shipper);
    if (zone == nullptr || power == nullptr) return 0;
    // The share of the merchant fleet's cargo this shipment takes, in percent.
    const int32_t used = power->CargoTotal() - power->GetCargoCapacityLeft();
    const int32_t share = used > 0 ? units * 100 / used : 0;

    TTaskForce* escort = nullptr;
    for (TTaskForce* f = fTaskForces; f != nullptr && escort == nullptr; f = f->fNext) {
        if (f->fOwner == shipper && f->fOrder == kOrderEscort) escort = f;
    }
    if (escort != nullptr) {
        for (ShipListNode& node : escort->fShips) {
            node.selected = node.ship->fHull == node.ship->MaxHull() && GameRandom() % 100 < share ? 1 : 0;
        }
    }
    const TZone* outside = zone->fNeighbourZones.empty() ? nullptr : zone->fNeighbourZones.front();
    const auto* port = dynamic_cast<const TPortZone*>(zone);
    const int portOwner = port != nullptr ? port->PortOwner() : -1;
    const TCity* city = power->City();
    const int32_t speed = city != nullptr ? city->MerchantFleetSpeed() : 0;
    const int32_t cargo = city != nullptr ? std::max(1, city->MerchantFleetCargo()) : 1;

    for (TTaskForce* r = fTaskForces; r != nullptr; r = r->fNext) {
        // A raider emptied by an earlier battle stays listed until the end of the phase.
        if (r->fShips.empty()) continue;
        const bool blockades = r->fOrder == kOrderBlockade && r->fTargetZone == zone;
        const bool patrols = r->fOrder == kOrderPatrol && outside != nullptr && r->fZone == outside;
        if (!blockades && !patrols) continue;
        const bool enemy = r->fOwner != shipper && AtWar(r->fOwner, shipper);
        const bool minorPort = portOwner >= kFirstMinorId && blockades && AtWar(static_cast<int16_t>(portOwner), r->fOwner);
        if (!enemy && !minorPort) continue;
        int32_t selected = 0;
        if (escort != nullptr) {
            selected = static_cast<int32_t>(std::count_if(escort->fShips.begin(), escort->fShips.end(),
                                                          [](const ShipListNode& n) { return n.selected != 0; }));
        }
        const int32_t chance = units / cargo + r->ShipCount() + selected + (blockades ? 50 : 20) +
                               r->AverageSelectedSpeed() - speed - 10;
        if (GameRandom() % 100 >= chance) continue;
        if (escort != nullptr && !escort->fShips.empty() && selected > 0) {
            if (AtWar(shipper, r->fOwner)) {
                if (int64_t{r->TotalFightingValue()} * 100 <
                    int64_t{escort->TotalFightingValue()} * WillingnessPercent(r->fAggression)) {
                    const int local = WorldHooks().LocalPlayer();
                    IViewMgr* view = Services().viewMgr;
                    if (view != nullptr && local == shipper) {
                        view->ShowMessage(Describe(*r) + " frightened off the enemy, " + Describe(*escort));
                    } else if (view != nullptr && local == r->fOwner) {
                        view->ShowMessage(Describe(*escort) + " frightened " + Describe(*r) + " off");
                    }
                    continue;
                }
                // A battle with the escort is always fought at once: the search goes on
                // after it, and a battle waited for would be overtaken by the next.
                AutoResolveBattle(r, escort);
                continue;
            }
            if (3 * int64_t{escort->TotalFightingValue()} >= r->TotalFightingValue()) continue;
        }
        result.raiderOwner = r->fOwner;
        result.raider = r;
        result.flags = 0;
        if (AtWar(shipper, r->fOwner)) {
            const int32_t roll = GameRandom() % 100;
            const int32_t t = r->ShipCount() + 10;
            if (roll < t) result.flags |= kRaidCaptured;
            else if (roll < 2 * t) result.flags |= kRaidSunk;
        }
        return 1;
    }
    return 0;
}
