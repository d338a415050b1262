#include "support/routes/NavyRoutes.h"

#include <algorithm>
#include <array>
#include <vector>

#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "engine/SimMgr.h"
#include "framework/Ids.h"
#include "framework/NumberText.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Ocean.h"
#include "map/Unit.h"
#include "military/BattleReport.h"
#include "military/NavyMgr.h"
#include "military/Ship.h"
#include "military/TaskForce.h"
#include "screens/ViewMgr.h"
#include "screens/army/NavyRoster.h"
#include "screens/battle/BattleReport.h"
#include "screens/city/BuildingViews.h"
#include "screens/map/MapDialog.h"
#include "screens/toolbar/NavyToolbar.h"
#include "screens/toolbar/UnitToolbars.h"
#include "services/ScreenNumbers.h"
#include "support/routes/BattleRoutes.h"
#include "support/routes/UnitRoutes.h"
#include "support/routes/CityRoutes.h"

namespace {

constexpr std::int16_t kShipyardSlots = 8;
constexpr int kPressesPerSlot = 2;
// The nearest sea tiles the fleet may be sent to, one of which is chosen.
constexpr std::size_t kNearestTargets = 4;

std::int16_t Local() { return gSimMgr ? gSimMgr->fLocalPower : std::int16_t{-1}; }

const TileRec* Tile(int tile) { return gMapMgr && TileOnMap(tile) ? gMapMgr->GetTile(tile) : nullptr; }

// The posed window when it matches the template, else null.
TWindow* PosedAs(const ScreenPlayer& player, std::int16_t number) {
    for (const SeenWindow& window : player.Windows())
        if (window.modal) return window.templateNumber == number ? window.window : nullptr;
    return nullptr;
}

TWindow* AwaitPosedAs(ScreenPlayer& player, std::int16_t number, const std::string& what, std::set<std::int16_t>& windows) {
    player.WaitUntil(what, [&] { return PosedAs(player, number) != nullptr; });
    windows.insert(number);
    return PosedAs(player, number);
}

// A click on the middle of the window's view `id`, shown or not (a plain picture button
// shows itself only while pressed).
void ClickIn(ScreenPlayer& player, TWindow* window, std::int32_t id) {
    TView* view = window ? window->FindSubView(id) : nullptr;
    if (!view) player.Fail("the window shows no \"" + std::to_string(id) + "\"");
    player.ClickAt(view, Point{static_cast<std::int16_t>(view->GetSize().h / 2), static_cast<std::int16_t>(view->GetSize().v / 2)});
}

std::string TextOf(TWindow* window, std::int32_t id) {
    std::string text;
    if (auto* view = dynamic_cast<TStaticText*>(window ? window->FindSubView(id) : nullptr)) view->GetText(text);
    return text;
}

// The window's button `id`, then the map waiting for orders again.
void Dismiss(ScreenPlayer& player, TWindow* window, std::int32_t id) {
    ClickIn(player, window, id);
    Await(player, "the map after the window", MapWaits);
}

TMapDialog* TheCloseUp(ScreenPlayer& player) {
    if (ScreenPlayer::Find(MakeId("ZmIn"), true)) {
        player.ClickView(MakeId("ZmIn"));
        player.WaitUntil("the close-up map", [] { return CloseUpMap() != nullptr; });
    }
    TMapDialog* map = CloseUpMap();
    if (!map) player.Fail("the map shows no close-up");
    return map;
}

std::int32_t CountIn(TView* row) {
    auto* number = dynamic_cast<TNumberText*>(row ? row->FindSubView(MakeId("numb")) : nullptr);
    return number ? number->GetValue() : -1;
}

// The tiles of the map whose marker is one of [first, last], in the map's order.
std::vector<std::int16_t> TilesMarked(int first, int last) {
    std::vector<std::int16_t> tiles;
    for (int tile = 0; gMapMgr && tile < HexGrid::kTiles; ++tile) {
        const TileRec* rec = Tile(tile);
        if (rec && rec->fMarker >= first && rec->fMarker <= last) tiles.push_back(static_cast<std::int16_t>(tile));
    }
    return tiles;
}

// The label tiles of sea zones where the power's loose ships lie.
std::vector<std::int16_t> OwnFleetLabels() {
    std::vector<std::int16_t> labels;
    for (const std::int16_t tile : TilesMarked(kMarkerPortZoneLabel, kMarkerSeaZoneLabelEast + 1)) {
        TZone* zone = gOcean ? gOcean->TileToSeaZone(tile) : nullptr;
        if (zone && zone->HasLooseShips(Local())) labels.push_back(tile);
    }
    return labels;
}

int FleetShipsOnTheToolBar() {
    int ships = 0;
    for (int line = 0; line < 4; ++line)
        if (auto* row = dynamic_cast<TShipFractionCluster*>(ScreenPlayer::Find(MakeId("cls0") + line)))
            ships += row->GetMaximum();
    return ships;
}

// The navy roster when it is posed, known by its page.
TWindow* PosedRoster() {
    TWindow* window = PosedWindow();
    return window && dynamic_cast<TNavyRoster*>(window->FindSubView(MakeId("page"))) ? window : nullptr;
}

int RosterLines(TWindow* roster) {
    int lines = 0;
    TView* page = roster->FindSubView(MakeId("page"));
    TSubViewIterator each(page);
    for (TView* sub = each.First(); each.More(); sub = each.Next())
        if (dynamic_cast<TShipView*>(sub) && sub->IsShown()) ++lines;
    return lines;
}

// Sea tiles a click sends the selected fleet to (the cursor a person would see there offers
// a voyage), nearest to where the fleet lies first.
std::vector<std::int16_t> VoyageTargets(const TTaskForce& force) {
    std::vector<std::int16_t> tiles;
    for (int tile = 0; gMapMgr && tile < HexGrid::kTiles; ++tile) {
        const TileRec* rec = Tile(tile);
        TZone* zone = gOcean->TileToSeaZone(tile);
        if (!rec || rec->fProvince >= 0 || rec->fMarker != kMarkerNone || !zone || zone == force.fZone) continue;
        const std::int16_t action = TNavyMgr::NavyTileAction(tile);
        if (action == kNavalSailToSea || action == kNavalSailIntoPort) tiles.push_back(static_cast<std::int16_t>(tile));
    }
    const int from = force.fZone ? force.fZone->fAnchorTile : 0;
    std::stable_sort(tiles.begin(), tiles.end(),
                     [from](std::int16_t a, std::int16_t b) { return HexDistance(from, a, MapIsFixed()) < HexDistance(from, b, MapIsFixed()); });
    if (tiles.size() > kNearestTargets) tiles.resize(kNearestTargets);
    return tiles;
}

TTaskForce* OrderedForceOf(std::int16_t power) {
    for (TTaskForce* force = gNavyMgr ? gNavyMgr->fTaskForces : nullptr; force; force = force->fNext)
        if (force->fOwner == power && force->fOrder != kOrderNone && Tile(force->fMarkerTile)) return force;
    return nullptr;
}

// Foreign towns beside one of the power's provinces, with nobody standing on them.
std::vector<std::int16_t> ForeignTownsNextDoor() {
    std::vector<std::int16_t> towns;
    const std::int16_t local = Local();
    for (std::int16_t p = 0; gMapMgr && p < kProvinceCount; ++p) {
        const ProvinceRec* province = gMapMgr->GetProvince(p);
        const TileRec* town = province ? Tile(province->fCapitalTile) : nullptr;
        if (!town || province->fOwner == local || !Country(province->fOwner) || town->fCivilians ||
            (town->fSite & kSiteCapitalCity) == 0)
            continue;
        bool nextDoor = false;
        for (int i = 0; i < province->fNeighbourCount && i < kProvinceNeighbourSlots && !nextDoor; ++i) {
            const ProvinceRec* neighbour = province->fNeighbours[i] >= 0 ? gMapMgr->GetProvince(province->fNeighbours[i]) : nullptr;
            nextDoor = neighbour && neighbour->fOwner == local;
        }
        if (nextDoor) towns.push_back(province->fCapitalTile);
    }
    return towns;
}

template <class T> T Pick(PlayChoices& choices, const std::vector<T>& items) {
    return items[static_cast<std::size_t>(choices.Below(static_cast<int>(items.size())))];
}

} // namespace

int OrderWarships(ScreenPlayer& player, PlayChoices& choices, NavyRouteLog& log) {
    OpenFromMap(player, MakeId("city"), kScreenCity);
    TBuildingView* panel = OpenBuildingWindow(player, kShipyard);
    auto* yard = dynamic_cast<TShipyardView*>(panel);
    if (!yard) player.Fail("the shipyard's window did not come from the city picture");
    log.windows.insert(static_cast<std::int16_t>(kBuildingWindowBase + kShipyard));
    std::vector<std::int16_t> slots;
    for (std::int16_t slot = 0; slot < kShipyardSlots; ++slot) {
        TView* row = yard->FindSubView(MakeId("clu0") + slot);
        if (row && row->IsShown() && IsWarshipClass(yard->RowClass(slot))) slots.push_back(slot);
    }
    // Slots in a seeded order until one takes an order.
    while (!slots.empty() && log.ordered == 0) {
        const std::size_t at = static_cast<std::size_t>(choices.Below(static_cast<int>(slots.size())));
        const std::int16_t slot = slots[at];
        slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(at));
        TView* row = yard->FindSubView(MakeId("clu0") + slot);
        TView* plus = row->FindSubView(MakeId("plus"));
        for (int press = 0; press < kPressesPerSlot; ++press) {
            const std::int32_t before = CountIn(row);
            player.Pass(20); // the person's hand moves to the arrow again
            player.ClickAt(plus, Point{10, 10});
            player.Pass(3);
            if (CountIn(row) <= before) break;
            ++log.ordered;
            log.shipClass = yard->RowClass(slot);
        }
    }
    CloseBuildingWindow(player, yard);
    LeaveToMap(player);
    return log.ordered;
}

namespace {

// A click on the label: the fleet there selected, shown on the navy tool bar.
TTaskForce* SelectTheFleetAt(ScreenPlayer& player, std::int16_t label) {
    ClickMapTile(player, TheCloseUp(player), label);
    player.WaitUntil("the navy tool bar with the fleet", [] {
        return ScreenPlayer::Find(MakeId("unav")) && gOcean->fSelectedTaskForce && FleetShipsOnTheToolBar() > 0;
    });
    return gOcean->fSelectedTaskForce;
}

// The ships the tool bar's lines pick for the next order.
int PickedOnTheToolBar() {
    int picked = 0;
    for (int line = 0; line < 4; ++line)
        if (auto* row = dynamic_cast<TShipFractionCluster*>(ScreenPlayer::Find(MakeId("cls0") + line)))
            picked += row->GetMaximum() > 0 ? row->GetCount() : 0;
    return picked;
}

// What the map shows for orders: the navy tool bar with a fleet (and its zone), the army's or
// the civilians' tool bar, or none.
bool OnShow(const char (&tag)[5]) {
    TView* view = ScreenPlayer::Find(MakeId(tag));
    return view && view->IsVisible() && !ScreenPlayer::CanvasRect(view).intersect(Rect{0, 0, 640, 480}).isEmpty();
}

std::string MapShows() {
    if (OnShow("unav"))
        return gOcean && gOcean->fSelectedTaskForce && gOcean->fSelectedTaskForce->fZone
                   ? "navy " + std::to_string(GetZoneId(gOcean->fSelectedTaskForce->fZone))
                   : "navy";
    if (OnShow("uarm")) return "army";
    if (OnShow("uciv")) return "civilians";
    return "none";
}

// The tool bar's button, then what the map shows once it waits again.
std::string Press(ScreenPlayer& player, const char (&button)[5]) {
    player.ClickView(MakeId(button));
    player.Pass(5);
    Await(player, std::string("the map after \"") + button + "\"", MapWaits);
    return MapShows();
}

} // namespace

TTaskForce* SelectAFleetByItsLabel(ScreenPlayer& player, PlayChoices& choices) {
    const std::vector<std::int16_t> labels = OwnFleetLabels();
    return labels.empty() ? nullptr : SelectTheFleetAt(player, Pick(choices, labels));
}

bool UseTheFleetsToolBar(ScreenPlayer& player, PlayChoices& choices, FleetCommandsLog& log) {
    // The fleet on show, else one chosen by its label.
    TTaskForce* shown = OnShow("unav") && FleetShipsOnTheToolBar() > 0 ? gOcean->fSelectedTaskForce : nullptr;
    const std::vector<std::int16_t> labels = OwnFleetLabels();
    if (!shown && labels.empty()) return false;
    TZone* zone = shown ? shown->fZone : SelectTheFleetAt(player, Pick(choices, labels))->fZone;
    log.zone = static_cast<std::int16_t>(GetZoneId(zone));
    // The fleet selected again: by its label, which the map shows while none of its ships is
    // on the tool bar. False when neither shows.
    const auto again = [&player, zone] {
        if (OnShow("unav") && gOcean->fSelectedTaskForce && gOcean->fSelectedTaskForce->fZone == zone)
            return true;
        for (const std::int16_t label : OwnFleetLabels())
            if (gOcean->TileToSeaZone(label) == zone) return SelectTheFleetAt(player, label) != nullptr;
        return false;
    };
    log.picked = PickedOnTheToolBar();
    log.afterNext = Press(player, "next");

    if (!again()) player.Fail("the fleet in zone " + std::to_string(log.zone) + " cannot be selected again");
    // One ship fewer: the lower half of the arrows of a line that picks one.
    if (PickedOnTheToolBar() > 1) {
        for (int line = 0; line < 4; ++line) {
            auto* row = dynamic_cast<TShipFractionCluster*>(ScreenPlayer::Find(MakeId("cls0") + line));
            TView* arrows = row && row->GetCount() > 0 ? row->FindSubView(MakeId("arro")) : nullptr;
            if (!arrows) continue;
            const int before = PickedOnTheToolBar();
            player.ClickAt(arrows, Point{5, static_cast<std::int16_t>(arrows->GetSize().v - 5)});
            player.WaitUntil("one ship fewer picked", [before] { return PickedOnTheToolBar() < before; });
            break;
        }
    }
    log.afterDefend = Press(player, "dfnd");
    if (!again()) player.Fail("the fleet in zone " + std::to_string(log.zone) + " cannot be selected after \"dfnd\"");
    log.pickedAfterDefend = PickedOnTheToolBar();
    log.afterDone = Press(player, "done");
    if (again()) log.pickedAfterDone = PickedOnTheToolBar();
    Await(player, "the map", MapWaits);
    return true;
}

bool CommandTheFleet(ScreenPlayer& player, PlayChoices& choices, NavyRouteLog& log, bool keep) {
    const std::vector<std::int16_t> labels = OwnFleetLabels();
    if (labels.empty()) return false;
    TTaskForce* force = SelectTheFleetAt(player, Pick(choices, labels));
    log.zone = static_cast<std::int16_t>(GetZoneId(force->fZone));
    log.fleetShips = FleetShipsOnTheToolBar();

    // The roster from the tool bar.
    player.ClickView(MakeId("bomb"));
    player.WaitUntil("the navy roster", [] { return PosedRoster() != nullptr; });
    TWindow* roster = PosedRoster();
    log.windows.insert(TViewMgr::kNavyRosterWindow);
    log.rosterLines = RosterLines(roster);
    ClickIn(player, roster, MakeId("okay"));
    player.WaitUntil("the roster to close", [] { return PosedRoster() == nullptr; });

    // How readily it fights.
    log.aggression = choices.Below(3);
    player.ClickView(MakeId("agr0") + log.aggression);
    player.Pass(3);

    // A voyage to a neighbouring zone.
    const std::vector<std::int16_t> targets = VoyageTargets(*force);
    if (targets.empty()) player.Fail("the fleet in zone " + std::to_string(log.zone) + " reaches no other zone");
    const std::int16_t target = Pick(choices, targets);
    log.target = static_cast<std::int16_t>(GetZoneId(gOcean->TileToSeaZone(target)));
    ClickMapTile(player, TheCloseUp(player), target);
    Await(player, "the map after the fleet's order", MapWaits);
    TTaskForce* ordered = OrderedForceOf(Local());
    if (!ordered) player.Fail("no order marker of the fleet stands on the map after the click on tile " + std::to_string(target));
    log.order = ordered->fOrder;

    // The order's marker opens the task force report.
    ClickMapTile(player, TheCloseUp(player), ordered->fMarkerTile);
    TWindow* report = AwaitPosedAs(player, TViewMgr::kTaskForceReportWindow, "the task force report", log.windows);
    log.reportZone = TextOf(report, MakeId("zone"));
    log.reportOrders = TextOf(report, MakeId("ords"));
    log.reportMotto = TextOf(report, MakeId("agro"));
    Dismiss(player, report, MakeId(keep ? "okay" : "canc"));
    return true;
}

bool SeeForeignForces(ScreenPlayer& player, PlayChoices& choices, NavyRouteLog& log) {
    std::vector<std::int16_t> flags;
    for (const std::int16_t tile : TilesMarked(kMarkerFirstFleetFlag, kMarkerLastFleetFlag))
        if (Tile(tile)->fMarker != kMarkerFirstFleetFlag + Local()) flags.push_back(tile);
    const std::vector<std::int16_t> towns = flags.empty() ? ForeignTownsNextDoor() : std::vector<std::int16_t>{};
    if (flags.empty() && towns.empty()) return false;
    log.foreignFleet = !flags.empty();
    // A town's click is the army's only while the map holds no civilian or fleet (else it is
    // that unit's order).
    if (!log.foreignFleet) LeaveNoCivilianOrFleetChosen(player);
    ClickMapTile(player, TheCloseUp(player), Pick(choices, log.foreignFleet ? flags : towns));
    TWindow* window = AwaitPosedAs(player, TViewMgr::kForeignFleetWindow, "the foreign forces window", log.windows);
    log.foreignTitle = TextOf(window, MakeId("titl"));
    log.foreignWhat = TextOf(window, MakeId("zone")) + ": " + TextOf(window, MakeId("ship"));
    Dismiss(player, window, MakeId("okay"));
    return true;
}

namespace {

// Enemies among which the war over the sea is declared, nearest first.
constexpr int kNearestEnemies = 3;
// Units held back one by one, at most, before the army's landing is given up.
constexpr int kMostHeldBack = 12;

// The power's own harbour, null when it has none.
TZone* HomePort() {
    for (TPortZone* port = FirstPortZone(); port; port = NextPortZone(port))
        if (port->PortOwner() == Local()) return port;
    return nullptr;
}

// A province of another country's on a coast, and the open-sea zone beside it nearest by sea.
struct Coast {
    std::int16_t province = -1;
    TZone* zone = nullptr;
    int distance = -1; // zone steps from where the search started
};

// The coastal provinces of other countries that answer for themselves (of `enemy`, when not
// -1), with a plain tile to click, each with its open-sea zone nearest to `from`, nearest
// first. A colony's or an empire member's province is left out: the war that opens it to an
// attack is its master's.
std::vector<Coast> CoastsByDistance(const TZone* from, std::int16_t enemy) {
    std::vector<Coast> coasts;
    for (std::int16_t p = 0; from && gMapMgr && p < kProvinceCount; ++p) {
        const ProvinceRec* rec = gMapMgr->GetProvince(p);
        const TCountry* owner = rec ? Country(rec->fOwner) : nullptr;
        if (!owner || rec->fOwner == Local() || owner->Master() != rec->fOwner || (enemy >= 0 && rec->fOwner != enemy) ||
            PlainTileOf(p) < 0)
            continue;
        Coast best;
        for (TZone* zone = gZoneList; zone; zone = zone->fNext) {
            if (zone->IsPortZone() || !zone->TouchesProvince(p)) continue;
            const int distance = from->DistanceTo(zone);
            if (distance >= 0 && (!best.zone || distance < best.distance)) best = Coast{p, zone, distance};
        }
        if (best.zone) coasts.push_back(best);
    }
    std::stable_sort(coasts.begin(), coasts.end(), [](const Coast& a, const Coast& b) { return a.distance < b.distance; });
    return coasts;
}

// The power's task force under orders to land, or null.
TTaskForce* InvadingForce() {
    for (TTaskForce* force = gNavyMgr ? gNavyMgr->fTaskForces : nullptr; force; force = force->fNext)
        if (force->fOwner == Local() && force->fOrder == kOrderInvade) return force;
    return nullptr;
}

// Every text the window's static texts show, joined by blanks.
std::string TextsIn(TView* view) {
    std::string texts;
    TSubViewIterator each(view);
    for (TView* sub = each.First(); each.More(); sub = each.Next()) {
        std::string text;
        if (auto* shown = dynamic_cast<TStaticText*>(sub); shown && sub->IsShown()) shown->GetText(text);
        const std::string deeper = TextsIn(sub);
        for (const std::string& part : {text, deeper})
            if (!part.empty()) texts += (texts.empty() ? "" : " ") + part;
    }
    return texts;
}

// The power's units under orders into the province.
int UnitsBoundFor(std::int16_t province) {
    int units = 0;
    const auto* power = dynamic_cast<const TGreatPower*>(Country(Local()));
    for (std::int32_t i = 1; power && i <= power->Army().GetCount(); ++i)
        if (auto* unit = dynamic_cast<const TMilitaryUnit*>(power->Army().At(i));
            unit && unit->Order() == kUnitMoving && unit->Target() == province)
            ++units;
    return units;
}

// One unit held back on the army tool bar: the lower half of the arrow of a class that has
// units ready, the last class first (class 0, the garrison, never sails). False when none has.
bool HoldBackAUnit(ScreenPlayer& player) {
    for (int k = TArmyToolbar::kClassCount - 1; k > 0; --k) {
        auto* arrow = dynamic_cast<TNumberedArrowButton*>(ScreenPlayer::Find(MakeId("arr0") + k, true));
        if (!arrow || arrow->GetNumber() <= 0) continue;
        const std::int16_t ready = arrow->GetNumber();
        player.ClickAt(arrow, Point{5, static_cast<std::int16_t>(arrow->GetSize().v - 5)});
        player.WaitUntil("one unit fewer ready", [arrow, ready] { return arrow->GetNumber() < ready; });
        return true;
    }
    return false;
}

// The army of a port of the power's (the capital's first) ordered ashore on the province the
// fleet has landed on.
Landing SendTheArmyAshore(ScreenPlayer& player, PlayChoices& choices, SeaRouteLog& log) {
    const auto* power = dynamic_cast<const TGreatPower*>(Country(Local()));
    const TileRec* capital = power ? Tile(power->CapitalTile()) : nullptr;
    if (!capital || capital->fProvince < 0 || !gMapMgr->ProvinceHasPort(capital->fProvince) ||
        !gMapMgr->FirstUnitInProvince(capital->fProvince))
        return Landing::NoWay;
    log.armyFrom = capital->fProvince;
    // A civilian that can go nowhere else keeps the city this turn: the army waits.
    if (!SelectTheArmyOf(player, choices, log.armyFrom)) {
        ++log.cityKept;
        Await(player, "the map", MapWaits);
        return Landing::Invading;
    }
    const std::int16_t tile = PlainTileOf(log.target);
    if (tile < 0) return Landing::NoWay;
    for (;;) {
        ClickMapTile(player, TheCloseUp(player), tile);
        player.WaitUntil("the landing's order or a message", [] { return MapWaits() || PosedWindow(); });
        if (TWindow* message = PosedWindow()) {
            if (log.refusals++ == 0) log.refusal = TextsIn(message);
            if (!player.AnswerNotice()) player.Fail("the message on the landing offers no \"okay\"");
            Await(player, "the map after the message", MapWaits);
        }
        log.landed = UnitsBoundFor(log.target);
        if (log.landed > 0) return Landing::ArmyOrdered;
        // The fleet carries too little for the whole army: one unit more held back than at the
        // last try (the map's turn to the next unit after the refusal lets the held ones go).
        const int holding = log.refusals;
        if (holding > kMostHeldBack) return Landing::NoWay;
        for (log.heldBack = 0; log.heldBack < holding; ++log.heldBack)
            if (!HoldBackAUnit(player)) return Landing::NoWay;
    }
}

// Of the sea tiles the map offers the selected fleet for a voyage (its sailing cursor), one
// of the zone nearest by sea to `goal`; -1 when none.
std::int16_t VoyageToward(const TTaskForce& force, const TZone* goal) {
    std::int16_t target = -1;
    int best = -1;
    for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
        const TileRec* rec = Tile(tile);
        TZone* zone = gOcean->TileToSeaZone(tile);
        if (!rec || rec->fProvince >= 0 || rec->fMarker != kMarkerNone || !zone || zone == force.fZone ||
            TNavyMgr::NavyTileAction(tile) != kNavalSailToSea)
            continue;
        const int distance = zone->DistanceTo(goal);
        if (distance >= 0 && (target < 0 || distance < best)) {
            target = static_cast<std::int16_t>(tile);
            best = distance;
        }
    }
    return target;
}

// The war not in force where the landing needs it (a peace made on the desks, or the
// declaration refused on the way): declared again, the landing waits a turn.
Landing DeclareTheWarAgain(ScreenPlayer& player, SeaRouteLog& log) {
    ++log.warsRedeclared;
    return DeclareWarOn(player, log.enemy) ? Landing::AwaitingWar : Landing::NoWay;
}

} // namespace

std::int16_t DeclareWarOverTheSea(ScreenPlayer& player, PlayChoices& choices, SeaRouteLog& log) {
    std::vector<std::int16_t> enemies;
    for (const Coast& coast : CoastsByDistance(HomePort(), -1)) {
        const std::int16_t owner = gMapMgr->GetProvince(coast.province)->fOwner;
        if (std::find(enemies.begin(), enemies.end(), owner) == enemies.end()) enemies.push_back(owner);
    }
    if (enemies.empty()) return -1;
    const auto first = static_cast<std::size_t>(choices.Below(std::min(kNearestEnemies, static_cast<int>(enemies.size()))));
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const std::int16_t enemy = enemies[(first + i) % enemies.size()];
        if (DeclareWarOn(player, enemy)) return log.enemy = enemy;
    }
    return -1;
}

Landing GoOnWithTheLanding(ScreenPlayer& player, PlayChoices& choices, SeaRouteLog& log) {
    if (log.enemy < 0) return Landing::NoWay;
    if (log.landed > 0) return Landing::ArmyOrdered;
    // The enemy has come under another power (a colony, an empire's member): the war goes on
    // against that power, which answers for its land.
    if (const TCountry* enemy = Country(log.enemy); enemy && enemy->Master() != log.enemy) {
        if (enemy->Master() == Local() || !Country(enemy->Master())) return Landing::NoWay;
        log.enemy = enemy->Master();
        return DeclareTheWarAgain(player, log);
    }
    // The fleet lies off the coast under orders to land; a turn later the landing is marked.
    if (const TTaskForce* invading = InvadingForce()) {
        log.target = invading->fTargetProvince;
        const ProvinceRec* target = gMapMgr->GetProvince(log.target);
        if (!target || (target->fMarks & (1u << Local())) == 0) return Landing::Invading;
        if (!CountriesAtWar(Local(), log.enemy)) return DeclareTheWarAgain(player, log);
        return SendTheArmyAshore(player, choices, log);
    }
    // The fleet nearest to the enemy's coast.
    std::int16_t label = -1;
    int nearest = -1;
    for (const std::int16_t tile : OwnFleetLabels()) {
        const std::vector<Coast> coasts = CoastsByDistance(gOcean->TileToSeaZone(tile), log.enemy);
        if (!coasts.empty() && (label < 0 || coasts.front().distance < nearest)) {
            label = tile;
            nearest = coasts.front().distance;
        }
    }
    if (label < 0) return OwnFleetLabels().empty() ? Landing::NoFleet : Landing::NoWay;
    TTaskForce* force = SelectTheFleetAt(player, label);
    const Coast coast = CoastsByDistance(force->fZone, log.enemy).front();
    log.target = coast.province;
    log.coast = static_cast<std::int16_t>(GetZoneId(coast.zone));
    if (coast.distance == 0) {
        // Off the coast: the map offers the landing (its invasion cursor) on the province.
        const std::int16_t tile = PlainTileOf(coast.province);
        if (!CountriesAtWar(Local(), log.enemy)) return DeclareTheWarAgain(player, log);
        if (TNavyMgr::NavyTileAction(tile) != kNavalInvade)
            player.Fail("the map offers no landing on province " + std::to_string(coast.province) + " from zone " +
                        std::to_string(log.coast));
        ClickMapTile(player, TheCloseUp(player), tile);
        Await(player, "the map after the landing's order", MapWaits);
        TTaskForce* ordered = InvadingForce();
        if (!ordered || !Tile(ordered->fMarkerTile))
            player.Fail("no landing marker of the fleet stands on the map after the click on tile " + std::to_string(tile));
        // The marker opens the task force report. Where it stands on a town (the first tile
        // without a marker after the sea tile beside the province), the town takes the click:
        // the report stays unread.
        if ((Tile(ordered->fMarkerTile)->fSite & kSiteCapitalCity) != 0 || Tile(ordered->fMarkerTile)->fCivilians) {
            log.invasionOrders = "marker on tile " + std::to_string(ordered->fMarkerTile) + " under a town or civilian";
            return Landing::Invading;
        }
        ClickMapTile(player, TheCloseUp(player), ordered->fMarkerTile);
        TWindow* report = AwaitPosedAs(player, TViewMgr::kTaskForceReportWindow, "the task force report", log.windows);
        log.invasionOrders = TextOf(report, MakeId("ords"));
        Dismiss(player, report, MakeId("okay"));
        return Landing::Invading;
    }
    // On toward the coast.
    const std::int16_t target = VoyageToward(*force, coast.zone);
    if (target < 0) return Landing::NoWay;
    ClickMapTile(player, TheCloseUp(player), target);
    Await(player, "the map after the fleet's order", MapWaits);
    if (!OrderedForceOf(Local())) player.Fail("no order marker of the fleet stands on the map after the click on tile " + std::to_string(target));
    log.voyage.push_back(static_cast<std::int16_t>(GetZoneId(gOcean->TileToSeaZone(target))));
    return Landing::Sailing;
}

namespace {

// The sea tile of the zone without a marker whose click the map answers with the action,
// -1 when none.
std::int16_t TileOfZoneFor(const TZone* zone, std::int16_t action) {
    for (int tile = 0; zone && tile < HexGrid::kTiles; ++tile) {
        const TileRec* rec = Tile(tile);
        if (rec && rec->fProvince < 0 && rec->fMarker == kMarkerNone && gOcean->TileToSeaZone(tile) == zone &&
            TNavyMgr::NavyTileAction(tile) == action)
            return static_cast<std::int16_t>(tile);
    }
    return -1;
}

// The foreign great powers' fleet flags on the map, those of powers at war with the person's
// first.
std::vector<std::int16_t> ForeignFleetFlags() {
    std::vector<std::int16_t> atWar;
    std::vector<std::int16_t> others;
    for (const std::int16_t tile : TilesMarked(kMarkerFirstFleetFlag, kMarkerLastFleetFlag)) {
        const auto owner = static_cast<std::int16_t>(Tile(tile)->fMarker - kMarkerFirstFleetFlag);
        if (owner != Local()) (CountriesAtWar(Local(), owner) ? atWar : others).push_back(tile);
    }
    atWar.insert(atWar.end(), others.begin(), others.end());
    return atWar;
}

const char* ReportKind(std::int32_t kind) {
    switch (kind) {
    case kLandBattle: return "land";
    case kNavalBattle: return "sea";
    default: return "raid";
    }
}

} // namespace

namespace {

// The person's fleet nearest to `goal` by sea, selected on the map and set to fight at any
// odds; a fleet under orders to land gives them up first. Null when the power has no fleet
// on the map.
TTaskForce* TheFleetNearest(ScreenPlayer& player, const TZone* goal, SeaBattleLog& log) {
    std::vector<std::int16_t> labels = OwnFleetLabels();
    if (labels.empty()) {
        // Its report opens from the order's marker. Where the marker stands on a foreign coast
        // the land may take the click instead (what the scouts saw there): that window is
        // closed, and the fleet keeps its orders.
        TTaskForce* invading = InvadingForce();
        const TileRec* marker = invading ? Tile(invading->fMarkerTile) : nullptr;
        if (!marker || marker->fMarker != kMarkerInvade) return nullptr;
        ClickMapTile(player, TheCloseUp(player), invading->fMarkerTile);
        player.WaitUntil("a window from the landing's marker", [&player] { return PosedWindow() != nullptr && !player.Windows().empty(); });
        TWindow* report = PosedAs(player, TViewMgr::kTaskForceReportWindow);
        if (!report) {
            if (!player.AnswerNotice()) player.Fail("the window the landing's marker opened offers no \"okay\"");
            Await(player, "the map after the window", MapWaits);
            return nullptr;
        }
        Dismiss(player, report, MakeId("canc"));
        log.disbanded = true;
        labels = OwnFleetLabels();
        if (labels.empty() && !(OnShow("unav") && gOcean->fSelectedTaskForce)) return nullptr;
    }
    TTaskForce* force = OnShow("unav") && gOcean->fSelectedTaskForce && FleetShipsOnTheToolBar() > 0 ? gOcean->fSelectedTaskForce : nullptr;
    if (!force) {
        const auto nearer = [goal](std::int16_t a, std::int16_t b) {
            const int da = gOcean->TileToSeaZone(a)->DistanceTo(goal);
            const int db = gOcean->TileToSeaZone(b)->DistanceTo(goal);
            return (da < 0 ? 1 << 20 : da) < (db < 0 ? 1 << 20 : db);
        };
        force = SelectTheFleetAt(player, *std::min_element(labels.begin(), labels.end(), nearer));
    }
    player.ClickView(MakeId("agr2"));
    player.Pass(3);
    return force;
}

// The fleet's order by a click on the sea tile; the zone noted.
bool OrderTheFleetTo(ScreenPlayer& player, std::int16_t target, SeaBattleLog& log) {
    if (target < 0) return false;
    ClickMapTile(player, TheCloseUp(player), target);
    Await(player, "the map after the fleet's order", MapWaits);
    log.zone = static_cast<std::int16_t>(GetZoneId(gOcean->TileToSeaZone(target)));
    ++log.sorties;
    return true;
}

// The war on the foe when there is none yet (declared once); true when it is in force.
bool AtWarWith(ScreenPlayer& player, std::int16_t foe, SeaBattleLog& log) {
    if (CountriesAtWar(Local(), foe)) {
        log.foe = foe;
        return true;
    }
    // The war first; it holds from the next turn.
    if (!log.warDeclared && DeclareWarOn(player, foe)) {
        log.warDeclared = true;
        log.foe = foe;
    }
    return false;
}

} // namespace

bool SendTheFleetAgainstAForeignFleet(ScreenPlayer& player, PlayChoices& /*choices*/, SeaBattleLog& log) {
    const std::vector<std::int16_t> flags = ForeignFleetFlags();
    if (flags.empty()) return false;
    const std::int16_t flag = flags.front();
    const auto foe = static_cast<std::int16_t>(Tile(flag)->fMarker - kMarkerFirstFleetFlag);
    if (!AtWarWith(player, foe, log)) return false;
    TZone* foesZone = gOcean->TileToSeaZone(flag);
    TTaskForce* force = TheFleetNearest(player, foesZone, log);
    if (!force) return false;
    std::int16_t target = force->fZone == foesZone ? TileOfZoneFor(foesZone, kNavalPatrolHere)
                                                   : TileOfZoneFor(foesZone, kNavalSailToSea);
    // Out of reach this turn: on toward it.
    if (target < 0) target = VoyageToward(*force, foesZone);
    return OrderTheFleetTo(player, target, log);
}

bool SeekOutAForeignFleet(ScreenPlayer& player, PlayChoices& choices, SeaBattleLog& log) {
    if (!ForeignFleetFlags().empty()) return SendTheFleetAgainstAForeignFleet(player, choices, log);
    std::array<int, kGreatPowerCount> warships{};
    for (const TShip* ship = gShipList; ship; ship = ship->fNext)
        if (ship->fOwner >= 0 && ship->fOwner < kGreatPowerCount) ++warships[static_cast<std::size_t>(ship->fOwner)];
    // The foe of the last turns while it keeps a fleet; else a power with warships the person
    // is at war with, else the one with the most.
    std::int16_t foe = log.foe >= 0 && log.foe < kGreatPowerCount && warships[static_cast<std::size_t>(log.foe)] > 0 ? log.foe : -1;
    for (std::int16_t g = 0; foe < 0 && g < kGreatPowerCount; ++g)
        if (g != Local() && warships[static_cast<std::size_t>(g)] > 0 && CountriesAtWar(Local(), g)) foe = g;
    for (std::int16_t g = 0; g < kGreatPowerCount && (foe < 0 || !CountriesAtWar(Local(), foe)); ++g)
        if (g != Local() && warships[static_cast<std::size_t>(g)] > 0 &&
            (foe < 0 || warships[static_cast<std::size_t>(g)] > warships[static_cast<std::size_t>(foe)]))
            foe = g;
    if (foe < 0 || !AtWarWith(player, foe, log)) return false;
    // Its home waters: the sea before its harbour, where its fleet puts to sea; from there the
    // harbour is blockaded.
    TPortZone* harbour = gOcean->HomePortZone(foe);
    TZone* waters = harbour && !harbour->fNeighbourZones.empty() ? harbour->fNeighbourZones.front() : nullptr;
    if (!waters) return false;
    TTaskForce* force = TheFleetNearest(player, waters, log);
    if (!force) return false;
    log.seeking = true;
    std::int16_t target = -1;
    if (force->fZone == waters) {
        target = TileOfZoneFor(harbour, kNavalBlockadePort);
        if (target < 0) target = TileOfZoneFor(waters, kNavalPatrolHere);
    } else {
        target = TileOfZoneFor(waters, kNavalSailToSea);
        if (target < 0) target = VoyageToward(*force, waters);
    }
    return OrderTheFleetTo(player, target, log);
}

void ReadTheBattleReports(ScreenPlayer& player, std::vector<std::string>& lines) {
    auto* reports = dynamic_cast<TBattleReportView*>(ScreenPlayer::Find(MakeId("main")));
    if (!reports) return;
    const auto text = [](const char (&tag)[5]) {
        std::string read;
        if (auto* view = dynamic_cast<TStaticText*>(ScreenPlayer::Find(MakeId(tag)))) view->GetText(read);
        return read;
    };
    for (int read = 0; read < reports->ReportCount(); ++read) {
        const BattleReportRec* report = reports->Report(reports->ShownReport());
        if (!report) break;
        const bool land = report->fKind == kLandBattle;
        lines.push_back(std::string(ReportKind(report->fKind)) + (land ? " in province " : " in zone ") +
                        std::to_string(report->fLocation) + ": " + text("resu") + "; " + text("fadm") + " / " + text("eadm"));
        if (report->fKind == kNavalBattle) {
            player.ClickView(MakeId("info"));
            player.WaitUntil("the casualty book", [] { return PosedWindow() != nullptr; });
            if (!player.AnswerNotice()) player.Fail("the casualty book offers no \"okay\"");
            player.WaitUntil("the battle report again", [] { return !PosedWindow(); });
        }
        if (!ScreenPlayer::Find(MakeId("next"), true)) break;
        const std::int32_t shown = reports->ShownReport();
        player.ClickView(MakeId("next"));
        player.WaitUntil("the next report", [reports, shown] { return reports->ShownReport() != shown; });
    }
}
