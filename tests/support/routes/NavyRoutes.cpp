#include "support/routes/NavyRoutes.h"

#include <algorithm>
#include <vector>

#include "economy/Country.h"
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
#include "military/NavyMgr.h"
#include "military/TaskForce.h"
#include "screens/ViewMgr.h"
#include "screens/army/NavyRoster.h"
#include "screens/city/BuildingViews.h"
#include "screens/map/MapDialog.h"
#include "screens/toolbar/NavyToolbar.h"
#include "services/ScreenNumbers.h"
#include "support/routes/BattleRoutes.h"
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

TWindow* AwaitPosedAs(ScreenPlayer& player, std::int16_t number, const std::string& what, NavyRouteLog& log) {
    player.WaitUntil(what, [&] { return PosedAs(player, number) != nullptr; });
    log.windows.insert(number);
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
    TWindow* report = AwaitPosedAs(player, TViewMgr::kTaskForceReportWindow, "the task force report", log);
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
    ClickMapTile(player, TheCloseUp(player), Pick(choices, log.foreignFleet ? flags : towns));
    TWindow* window = AwaitPosedAs(player, TViewMgr::kForeignFleetWindow, "the foreign forces window", log);
    log.foreignTitle = TextOf(window, MakeId("titl"));
    log.foreignWhat = TextOf(window, MakeId("zone")) + ": " + TextOf(window, MakeId("ship"));
    Dismiss(player, window, MakeId("okay"));
    return true;
}
