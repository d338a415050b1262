// The chronicle of a headless game (see HeadlessChronicle.h): the state it watches, read
// after each step, and the reports over one game and over many.

#include "HeadlessChronicle.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <sstream>

#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "map/MapMgr.h"
#include "military/ArmyMgr.h"
#include "military/Ship.h"

namespace {

// Turns the running game's global state into a GameChronicle by comparing snapshots, then formats
// one chronicle or many as text. Begin stores a baseline in State. Observe compares the live
// managers with that baseline after each step, adds the differences to fChronicle and moves the
// baseline forward. Finish makes one last comparison, then reads the closing figures and the kind
// of ending. Begin has to come first, since Observe and Finish return at once until it has run.
// The report functions read only finished structs and never touch the game.
constexpr size_t At(int i) { return static_cast<size_t>(i); }

// What tells one stored battle report from another.
struct ReportKey {
    // The values are copies, so a key can still be compared after the store has dropped the report
    // it came from.
    int32_t kind = 0;
    int8_t sideA = 0, sideB = 0, winner = 0;
    int16_t location = 0;
    std::string titleA, titleB, casualtiesA, casualtiesB;
    // Only the number of units on each side is kept, not the units themselves.
    size_t unitsA = 0, unitsB = 0;

    // The defaulted comparison covers every field, so two reports that differ only in one casualty
    // text or one unit count are different keys.
    bool operator==(const ReportKey&) const = default;
};

// The braces fill ReportKey in the order its fields are declared, so a field added or moved there
// has to be added or moved here as well.
ReportKey KeyOf(const BattleReportRec& report) {
    return {report.fKind,        report.fSideA,       report.fSideB,       report.fWinner,
            report.fLocation,    report.fTitleA,      report.fTitleB,      report.fCasualtiesA,
            report.fCasualtiesB, report.fUnitsA.size(), report.fUnitsB.size()};
}

// The id's range is checked before the country is looked up. With no simulation manager there is
// nobody to ask whether it is alive, and a country that exists counts as in the game.
bool InGame(int id) {
    if (!IsCountryId(id) || Country(id) == nullptr) return false;
    return gSimMgr == nullptr || gSimMgr->IsCountryAlive(static_cast<int16_t>(id));
}

// A pair with a missing country counts as not at war, and this is how Observe comes to close the
// wars of a country whose object is gone.
bool AtWar(const TDiplomacyMgr& diplomacy, int a, int b) {
    return Country(a) != nullptr && Country(b) != nullptr &&
           diplomacy.GetStatus(static_cast<int16_t>(a), static_cast<int16_t>(b)) == kStatusWar;
}

const TBattleReportStore* BattleReports() {
    const auto* army = dynamic_cast<const TArmyMgr*>(Services().armyMgr);
    return army != nullptr ? &army->Reports() : nullptr;
}

} // namespace

struct ChronicleKeeper::State {
    // Only cells with a < b are used. They hold indexes rather than pointers because the list of
    // wars grows, and growing may move its elements.
    std::vector<int> openWar;          // [a * kCountryCount + b]: index of the war going on, -1 none
    // The owner of each province at the last look, indexed like the map's province list.
    std::vector<uint8_t> owners;       // per province
    std::vector<ReportKey> reports;    // the battle reports counted of the stored list
    // The length of each great power's history at the last look; anything beyond that length is
    // new.
    std::array<int32_t, kGreatPowerCount> historySeen{};
    // The phase of the step before, which lets Observe notice the moment the trade phase is left.
    int32_t lastPhase = 0;
};

ChronicleKeeper::ChronicleKeeper() : fState(std::make_unique<State>()) {}
// Defined here, where State is a complete type: unique_ptr needs that to delete it, and the header
// only declares the name.
ChronicleKeeper::~ChronicleKeeper() = default;

// Clears everything from an earlier chronicle, so the same keeper can begin again. What a missing
// manager would have supplied stays empty or zero.
void ChronicleKeeper::Begin(uint32_t seed, bool fixedMap, const std::string& world) {
    fChronicle = GameChronicle{};
    fChronicle.seed = seed;
    fChronicle.fixedMap = fixedMap;
    fChronicle.world = world;
    fChronicle.powers.assign(kGreatPowerCount, ChroniclePower{});
    *fState = State{};
    State& s = *fState;
    s.openWar.assign(At(kCountryCount * kCountryCount), -1);
    // Wars already going on are not the game's doing: they are taken as they stand.
    if (const TDiplomacyMgr* diplomacy = DiplomacyMgr()) {
        for (int a = 0; a < kCountryCount; ++a) {
            // Starting at a + 1 visits each pair once and keeps the smaller id first.
            for (int b = a + 1; b < kCountryCount; ++b) {
                if (!AtWar(*diplomacy, a, b)) continue;
                // The index is taken before the push, when the size is still the position the new
                // entry will get.
                s.openWar[At(a * kCountryCount + b)] = static_cast<int>(fChronicle.wars.size());
                // A begin turn of 0 marks a war older than the chronicle, and an end turn of 0
                // means it is still going on.
                fChronicle.wars.push_back({static_cast<int16_t>(a), static_cast<int16_t>(b), 0, 0, false});
            }
        }
    }
    if (gMapMgr != nullptr) {
        for (const ProvinceRec& province : gMapMgr->fProvinces) s.owners.push_back(province.fOwner);
    }
    if (const TBattleReportStore* store = BattleReports()) {
        // The store counts from 1. Reports already in it are remembered as counted, so battles
        // fought before the start do not enter the totals.
        for (int32_t i = 1; i <= store->Count(); ++i) s.reports.push_back(KeyOf(*store->At(i)));
    }
    for (int g = 0; g < kGreatPowerCount; ++g) {
        // Events already in the history are taken as seen, so units built earlier are not credited
        // to this chronicle.
        if (const TGreatPower* power = GreatPowerCountry(g)) s.historySeen[At(g)] = power->History().GetCount();
    }
    s.lastPhase = gSimMgr != nullptr ? gSimMgr->fPhaseRunning : 0;
    // Has to be set before ReadPowers, which copies it as the turn of the lowest cash.
    fChronicle.lastTurn = gSimMgr != nullptr ? gSimMgr->TurnNumber() : int16_t{0};
    ReadPowers(true);
    fBegun = true;
}

// The opening call fills both the start and the end figures; the closing call rewrites only the
// end ones, so the start values survive for the differences in the reports.
void ChronicleKeeper::ReadPowers(bool atStart) {
    std::array<int32_t, kGreatPowerCount> ships{};
    for (const TShip* ship = gShipList; ship != nullptr; ship = ship->fNext) {
        // The check also protects the array, which has room only for great powers' ids.
        if (IsGreatPowerId(ship->fOwner)) ++ships[At(ship->fOwner)];
    }
    const TTechMgr* techs = TechMgr();
    for (int g = 0; g < kGreatPowerCount; ++g) {
        ChroniclePower& p = fChronicle.powers[At(g)];
        const TGreatPower* power = GreatPowerCountry(g);
        int32_t owned = 0;
        int64_t cost = 0;
        // With no technology manager or no power the loop does not run, and both the count and the
        // cost stay 0.
        for (int16_t t = 0; t < kTechCount && techs != nullptr && power != nullptr; ++t) {
            // Any state other than not owned counts as owned, however the technology was acquired.
            if (techs->State(t, static_cast<int16_t>(g)) == kTechNotOwned) continue;
            ++owned;
            // This adds up table prices, which need not be what the power actually paid.
            cost += kTechTable[At(t)].price;
        }
        const int32_t army = power != nullptr ? power->Army().GetCount() : 0;
        if (atStart) {
            p.present = power != nullptr;
            // The lowest cash starts at the opening cash rather than 0; otherwise a power that
            // stayed above 0 would show a low it never reached.
            p.startCash = p.endCash = p.lowestCash = power != nullptr ? power->Cash() : 0;
            p.lowestTurn = fChronicle.lastTurn;
            p.armyStart = army;
            p.shipsStart = ships[At(g)];
            p.techsStart = owned;
            p.techCostStart = cost;
        }
        p.alive = power != nullptr && InGame(g);
        p.armyEnd = army;
        p.shipsEnd = ships[At(g)];
        p.techsEnd = owned;
        p.techCostEnd = cost;
        if (power != nullptr) {
            p.endCash = power->Cash();
            p.endCredit = power->Credit();
        }
    }
}

// Sees only the difference between two looks, so a war that began and ended within one step leaves
// no trace. Finish calls this for the last step, so the caller should not observe that step as
// well.
void ChronicleKeeper::Observe(int32_t phase, int16_t turn) {
    if (!fBegun) return;
    State& s = *fState;
    fChronicle.lastTurn = turn;
    if (const TDiplomacyMgr* diplomacy = DiplomacyMgr()) {
        for (int a = 0; a < kCountryCount; ++a) {
            for (int b = a + 1; b < kCountryCount; ++b) {
                // A reference into the table, so assigning to it below updates what the next step
                // compares against.
                int& open = s.openWar[At(a * kCountryCount + b)];
                const bool war = AtWar(*diplomacy, a, b);
                // For example, countries 2 and 5 go to war in turn 12 when three wars are listed:
                // the cell becomes 3 and wars[3] begins at 12. Peace in turn 20 sets its end to 20
                // and the cell back to -1.
                if (war && open < 0) {
                    open = static_cast<int>(fChronicle.wars.size());
                    fChronicle.wars.push_back({static_cast<int16_t>(a), static_cast<int16_t>(b), turn, 0, false});
                } else if (!war && open >= 0) {
                    ChronicleWar& ended = fChronicle.wars[At(open)];
                    ended.ended = turn;
                    // The war is over either way; this only tells a peace from a war that stopped
                    // because one side left the game.
                    ended.peace = InGame(a) && InGame(b);
                    // Freeing the cell lets a later war between the same two countries get an
                    // entry of its own.
                    open = -1;
                }
            }
        }
    }
    if (gMapMgr != nullptr) {
        const auto& provinces = gMapMgr->fProvinces;
        // Provinces not known at the start are entered without an owner, so an owner they already
        // have counts as a claim, not as a change of hands.
        s.owners.resize(provinces.size(), kOwnerNone);
        for (size_t p = 0; p < provinces.size(); ++p) {
            const uint8_t was = s.owners[p], is = provinces[p].fOwner;
            if (was == is) continue;
            // Stored before the change is sorted, so that it is counted once. A change from a
            // country to no owner is noted here but not tallied.
            s.owners[p] = is;
            if (IsCountryId(was) && IsCountryId(is)) {
                fChronicle.provinces.push_back({turn, static_cast<int16_t>(p), was, is});
            } else if (IsCountryId(is)) {
                ++fChronicle.claims;
            }
        }
    }
    // The stored reports are those counted, and after them the new ones; when the list no
    // longer starts with those counted it was emptied, and every report in it is new.
    if (const TBattleReportStore* store = BattleReports()) {
        // A negative count would become a huge size_t, so it is raised to 0 before the conversion.
        const auto count = static_cast<size_t>(std::max(store->Count(), 0));
        // With A, B, C counted, a list of A, B, C, D, E adds only D and E. A list holding just D
        // is shorter, so it was emptied, and D is counted from a fresh start.
        bool kept = count >= s.reports.size();
        for (size_t i = 0; kept && i < s.reports.size(); ++i) kept = KeyOf(*store->At(static_cast<int32_t>(i + 1))) == s.reports[i];
        if (!kept) s.reports.clear();
        for (size_t i = s.reports.size(); i < count; ++i) {
            const BattleReportRec& report = *store->At(static_cast<int32_t>(i + 1));
            // The key is kept even for kinds not tallied below, because the comparison above
            // relies on keys and stored reports having the same positions.
            s.reports.push_back(KeyOf(report));
            switch (report.fKind) {
            case kLandBattle: ++fChronicle.landBattles; break;
            case kNavalBattle: ++fChronicle.navalBattles; break;
            case kMerchantRaid: ++fChronicle.raids; break;
            default: break;
            }
        }
    }
    for (int g = 0; g < kGreatPowerCount; ++g) {
        const TGreatPower* power = GreatPowerCountry(g);
        if (power == nullptr) continue;
        ChroniclePower& p = fChronicle.powers[At(g)];
        // The strict comparison keeps the first turn of a low that is reached again later.
        if (power->Cash() < p.lowestCash) {
            p.lowestCash = power->Cash();
            p.lowestTurn = turn;
        }
        p.mostDebtTurns = std::max(p.mostDebtTurns, power->DebtTurns());
        // The history is newest first: what came since the last look is in front. A history
        // that shrank was emptied (the power was dismantled).
        const TPtrList& history = power->History();
        int32_t& seen = s.historySeen[At(g)];
        if (history.GetCount() < seen) seen = 0;
        // With 7 events now and 5 seen before, the new ones are entries 1 and 2.
        for (int32_t i = 1; i <= history.GetCount() - seen; ++i) {
            THistoryEvent event;
            // The bytes are copied into a real THistoryEvent, so nothing is assumed about the
            // alignment or type of the list's storage.
            std::memcpy(&event, history.At(i), sizeof event);
            if (event.kind == kHistoryLandUnits) p.landUnitsBuilt += event.value2;
            if (event.kind == kHistoryWarships) p.warshipsBuilt += event.value2;
            if (event.kind == kHistoryMerchantShips) p.merchantShipsBuilt += event.value2;
        }
        seen = history.GetCount();
    }
    // A market round is read once it is over: its trade notices stay until the next round.
    if (s.lastPhase == kPhEverybodyDoTrade && phase != kPhEverybodyDoTrade) {
        int64_t units = 0;
        for (int g = 0; g < kGreatPowerCount; ++g) {
            const TGreatPower* power = GreatPowerCountry(g);
            if (power == nullptr) continue;
            ChroniclePower& p = fChronicle.powers[At(g)];
            for (int16_t c = 0; c < kTradedCommodityCount; ++c) {
                // The loop has no limit of its own: it ends when GetTradeNotice has no n-th notice
                // for this commodity.
                for (int32_t n = 1;; ++n) {
                    int16_t kind = 0, dealt = 0, partner = 0, price = 0;
                    if (!power->GetTradeNotice(c, n, kind, dealt, partner, price)) break;
                    if (dealt <= 0) continue;
                    if (kind == kTradeNoticeBought) {
                        p.bought += dealt;
                        // If power 1 buys 10 units from power 2, and power 2 also sells 4 to a
                        // minor country, the round's volume is 10 + 4 = 14, while bought is 10 and
                        // sold is 14.
                        units += dealt;
                    } else if (kind == kTradeNoticeSold) {
                        p.sold += dealt;
                        // A sale to a great power is that power's purchase, counted there.
                        if (!IsGreatPowerId(partner)) units += dealt;
                    }
                }
            }
        }
        // A round without deals is entered as 0, so it still counts in the number of rounds and in
        // the averages.
        fChronicle.tradedPerTurn.push_back(units);
    }
    // Set last, because the market check above needs the phase of the step before.
    s.lastPhase = phase;
}

// Observe runs first so that wars, battles and trade from the final step are included before the
// closing figures are read.
void ChronicleKeeper::Finish(int32_t phase, int16_t turn) {
    if (!fBegun) return;
    Observe(phase, turn);
    ReadPowers(false);
    fChronicle.endPhase = phase;
    fChronicle.endTurn = turn;
    fChronicle.end = EndingOf(phase);
}

// Never gives kRunning, so that value stays with chronicles that were not finished.
ChronicleEnd EndingOf(int32_t phase) {
    switch (phase) {
    case kPhStartTurn: return ChronicleEnd::kTurnLimit;
    case kPhElectionWon:
    case kPhElectionLost:
    case kPhCouncilVoting: return ChronicleEnd::kCouncil;
    default: return ChronicleEnd::kOther;
    }
}

// --- totals ---------------------------------------------------------------------------------

namespace {

// Adds in 64 bits whatever integer type the field has, so the total over the powers cannot
// overflow where 32-bit figures are summed.
template <typename F>
int64_t SumPowers(const GameChronicle& c, F field) {
    int64_t sum = 0;
    for (const ChroniclePower& p : c.powers) sum += field(p);
    return sum;
}

} // namespace

int64_t GameChronicle::LandUnitsBuilt() const { return SumPowers(*this, [](const ChroniclePower& p) { return p.landUnitsBuilt; }); }
int64_t GameChronicle::WarshipsBuilt() const { return SumPowers(*this, [](const ChroniclePower& p) { return p.warshipsBuilt; }); }
int64_t GameChronicle::Bought() const { return SumPowers(*this, [](const ChroniclePower& p) { return p.bought; }); }
int64_t GameChronicle::Sold() const { return SumPowers(*this, [](const ChroniclePower& p) { return p.sold; }); }

// --- reports --------------------------------------------------------------------------------

namespace {

// Id 3 becomes "P3" if it is a great power and "m3" if not.
std::string CountryTag(int id) {
    std::string tag(1, IsGreatPowerId(id) ? 'P' : 'm');
    tag += std::to_string(id);
    return tag;
}

// There is no default case, so the compiler can warn when an ending is added without a name.
const char* EndName(ChronicleEnd end) {
    switch (end) {
    case ChronicleEnd::kTurnLimit: return "turn limit";
    case ChronicleEnd::kCouncil: return "council vote";
    case ChronicleEnd::kOther: return "other";
    case ChronicleEnd::kRunning: break;
    }
    return "still running";
}

template <typename T>
std::string Row(const std::vector<ChroniclePower>& powers, T field) {
    std::string row;
    for (size_t g = 0; g < powers.size(); ++g) {
        // Powers absent at the start are left out of every row, so the columns of different rows
        // line up. A column's position is therefore not always the power's id.
        if (!powers[g].present) continue;
        if (!row.empty()) row += ' ';
        row += std::to_string(field(powers[g]));
    }
    return row;
}

// Minimum, mean and maximum of a set of figures: "min 1 / mean 2.5 / max 4".
std::string Spread(std::vector<double> values, int decimals = 1) {
    // An empty set has no first or last element to read and no count to divide by.
    if (values.empty()) return "none";
    // Sorting brings the minimum and maximum to the ends. The vector is a copy, so the caller's
    // order is not changed.
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (const double v : values) sum += v;
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(decimals);
    // With an even number of values the median is the upper of the middle two: 1, 2, 3, 10 gives
    // median 3 and mean 4.
    out << "min " << values.front() << " / median " << values[values.size() / 2] << " / mean "
        << sum / static_cast<double>(values.size()) << " / max " << values.back();
    return out.str();
}

// A whole of 0 gives "0.0%" instead of a division by zero; 1 of 3 gives "33.3%".
std::string Percent(size_t part, size_t whole) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(1);
    out << (whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole)) << "%";
    return out.str();
}

} // namespace

std::string ChronicleReport(const GameChronicle& c) {
    std::ostringstream out;
    out << "seed " << c.seed << " (" << (c.fixedMap ? "fixed map" : c.world) << "): ended by " << EndName(c.end)
        << " in turn " << c.endTurn << " (phase " << c.endPhase << ")\n";
    out << "  wars " << c.wars.size() << ":";
    for (const ChronicleWar& w : c.wars) {
        out << ' ' << CountryTag(w.a) << '-' << CountryTag(w.b) << " t" << w.begun;
        // A war still going on shows only its beginning. A finished one reads like "P1-P4 t12-t20
        // peace;".
        if (w.ended != 0) out << "-t" << w.ended << (w.peace ? " peace" : " gone");
        out << ';';
    }
    out << "\n  battles: land " << c.landBattles << ", naval " << c.navalBattles << ", raids " << c.raids
        << "; provinces changed hands " << c.provinces.size() << ", claimed " << c.claims << "\n";
    out << "  built land units " << c.LandUnitsBuilt() << " [" << Row(c.powers, [](auto& p) { return p.landUnitsBuilt; })
        << "], warships " << c.WarshipsBuilt() << " [" << Row(c.powers, [](auto& p) { return p.warshipsBuilt; })
        << "], merchant ships [" << Row(c.powers, [](auto& p) { return p.merchantShipsBuilt; }) << "]\n";
    out << "  army start [" << Row(c.powers, [](auto& p) { return p.armyStart; }) << "] end ["
        << Row(c.powers, [](auto& p) { return p.armyEnd; }) << "]; warships start ["
        << Row(c.powers, [](auto& p) { return p.shipsStart; }) << "] end [" << Row(c.powers, [](auto& p) { return p.shipsEnd; })
        << "]\n";
    out << "  cash end [" << Row(c.powers, [](auto& p) { return p.endCash; }) << "] lowest ["
        << Row(c.powers, [](auto& p) { return p.lowestCash; }) << "] at turns ["
        << Row(c.powers, [](auto& p) { return p.lowestTurn; }) << "]; most debt turns ["
        << Row(c.powers, [](auto& p) { return p.mostDebtTurns; }) << "]\n";
    out << "  techs end [" << Row(c.powers, [](auto& p) { return p.techsEnd; }) << "] cost ["
        << Row(c.powers, [](auto& p) { return p.techCostEnd; }) << "], bought in the game ["
        << Row(c.powers, [](auto& p) { return p.techsEnd - p.techsStart; }) << "] for ["
        << Row(c.powers, [](auto& p) { return p.techCostEnd - p.techCostStart; }) << "]\n";
    int64_t traded = 0;
    for (const int64_t units : c.tradedPerTurn) traded += units;
    out << "  market: " << traded << " units traded over " << c.tradedPerTurn.size() << " rounds; the powers bought "
        << c.Bought() << " and sold " << c.Sold() << "\n";
    return out.str();
}

// Goes over the games once, collecting counters and lists of figures, and formats them afterwards.
// Some lists get one value per game and others one per power present, so their spreads rest on
// different numbers of samples.
std::string ChronicleSummary(const std::vector<GameChronicle>& games, const std::string& title) {
    std::ostringstream out;
    const size_t n = games.size();
    out << title << ": " << n << " games\n";
    if (n == 0) return out.str();
    // These count games, at most one per game; the counters in the next line count single wars.
    size_t withWar = 0, withPowerWar = 0, withLand = 0, withNaval = 0, withRaid = 0, withProvince = 0;
    size_t wars = 0, powerWars = 0, peace = 0, gone = 0, running = 0;
    std::array<size_t, 5> warStarts{}; // turns 1-9, 10-19, 20-29, 30-39, 40 on
    std::vector<double> warsPer, land, naval, raids, provinces, units, ships, endCash, sumEndCash, lowest, techs, techCost, techsBought, techsPaid,
        perRound, bought, sold, debtTurns;
    size_t inDebt = 0, powersSeen = 0;
    // One slot for each ChronicleEnd value, indexed by the value itself, so a new ending needs a
    // larger array.
    std::array<size_t, 4> ends{};
    std::vector<double> endTurns;
    for (const GameChronicle& g : games) {
        withWar += g.wars.empty() ? 0 : 1;
        bool powerWar = false;
        for (const ChronicleWar& w : g.wars) {
            const bool between = IsGreatPowerId(w.a) && IsGreatPowerId(w.b);
            powerWar = powerWar || between;
            powerWars += between ? 1 : 0;
            // Integer division gives the decade: turn 9 falls in slot 0, turn 10 in slot 1, and
            // turn 47 in slot 4, as does anything later. Wars older than the chronicle, with turn
            // 0, land in slot 0.
            ++warStarts[At(std::clamp(w.begun / 10, 0, 4))];
            if (w.ended == 0) {
                ++running;
            } else {
                // The conditional picks one of the two counters itself, and the increment applies
                // to that counter.
                ++(w.peace ? peace : gone);
            }
        }
        wars += g.wars.size();
        withPowerWar += powerWar ? 1 : 0;
        withLand += g.landBattles > 0 ? 1 : 0;
        withNaval += g.navalBattles > 0 ? 1 : 0;
        withRaid += g.raids > 0 ? 1 : 0;
        withProvince += g.provinces.empty() ? 0 : 1;
        warsPer.push_back(static_cast<double>(g.wars.size()));
        land.push_back(g.landBattles);
        naval.push_back(g.navalBattles);
        raids.push_back(g.raids);
        provinces.push_back(static_cast<double>(g.provinces.size()));
        units.push_back(static_cast<double>(g.LandUnitsBuilt()));
        ships.push_back(static_cast<double>(g.WarshipsBuilt()));
        double sum = 0;
        for (const ChroniclePower& p : g.powers) {
            if (!p.present) continue;
            ++powersSeen;
            sum += p.endCash;
            endCash.push_back(p.endCash);
            lowest.push_back(p.lowestCash);
            debtTurns.push_back(p.mostDebtTurns);
            // Judged by the cash at the end alone; a power that was in debt earlier and recovered
            // is not counted here.
            inDebt += p.endCash < 0 ? 1 : 0;
            techs.push_back(p.techsEnd);
            techCost.push_back(static_cast<double>(p.techCostEnd));
            techsBought.push_back(p.techsEnd - p.techsStart);
            techsPaid.push_back(static_cast<double>(p.techCostEnd - p.techCostStart));
        }
        sumEndCash.push_back(sum);
        int64_t traded = 0;
        for (const int64_t u : g.tradedPerTurn) traded += u;
        // A game without a market round is left out, which avoids dividing by zero. Each remaining
        // game gives one average, however many rounds it had.
        if (!g.tradedPerTurn.empty()) perRound.push_back(static_cast<double>(traded) / static_cast<double>(g.tradedPerTurn.size()));
        bought.push_back(static_cast<double>(g.Bought()));
        sold.push_back(static_cast<double>(g.Sold()));
        ++ends[At(static_cast<int>(g.end))];
        endTurns.push_back(g.endTurn);
    }
    out << "  games with a war " << Percent(withWar, n) << " (between great powers " << Percent(withPowerWar, n)
        << "), a land battle " << Percent(withLand, n) << ", a naval battle " << Percent(withNaval, n)
        << ", a merchant raid " << Percent(withRaid, n) << ", a province changing hands " << Percent(withProvince, n) << "\n";
    out << "  wars " << wars << " (between great powers " << powerWars << "); per game " << Spread(warsPer, 2) << "\n";
    out << "  wars begun in turns 1-9: " << warStarts[0] << ", 10-19: " << warStarts[1] << ", 20-29: " << warStarts[2]
        << ", 30-39: " << warStarts[3] << ", 40+: " << warStarts[4] << "; ended in peace " << peace
        << ", with a country gone " << gone << ", still at war at the end " << running << "\n";
    out << "  per game: land battles " << Spread(land, 2) << "; naval " << Spread(naval, 2) << "; raids " << Spread(raids, 2)
        << "\n";
    out << "  per game: provinces changed hands " << Spread(provinces, 2) << "\n";
    out << "  per game (all powers): land units built " << Spread(units) << "; warships built " << Spread(ships) << "\n";
    // The share is taken of the powers seen in all the games, not of the games.
    out << "  cash at the end per power " << Spread(endCash, 0) << "; in debt " << Percent(inDebt, powersSeen)
        << " of powers\n";
    out << "  cash at the end summed over the powers " << Spread(sumEndCash, 0) << "\n";
    out << "  lowest cash per power " << Spread(lowest, 0) << "; most turns in debt " << Spread(debtTurns, 1) << "\n";
    out << "  technologies per power at the end " << Spread(techs) << "; their cost " << Spread(techCost, 0)
        << "\n  technologies bought in the game per power " << Spread(techsBought) << "; their cost " << Spread(techsPaid, 0) << "\n";
    out << "  market: units traded per round " << Spread(perRound) << "; the powers bought per game " << Spread(bought, 0)
        << ", sold per game " << Spread(sold, 0) << "\n";
    out << "  ended by the turn limit " << Percent(ends[At(static_cast<int>(ChronicleEnd::kTurnLimit))], n)
        << ", a council vote " << Percent(ends[At(static_cast<int>(ChronicleEnd::kCouncil))], n) << ", other "
        << Percent(ends[At(static_cast<int>(ChronicleEnd::kOther))], n) << ", not ended "
        << Percent(ends[At(static_cast<int>(ChronicleEnd::kRunning))], n) << "; end turn " << Spread(endTurns, 1) << "\n";
    return out.str();
}
