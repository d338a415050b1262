#include "UnitRoutes.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "economy/GreatPower.h"
#include "engine/SimMgr.h"
#include "framework/Ids.h"
#include "framework/Picture.h"
#include "framework/Window.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Unit.h"
#include "military/ArmyMgr.h"
#include "military/NavyMgr.h"
#include "military/Ship.h"
#include "military/TaskForce.h"
#include "screens/army/Garrison.h"
#include "screens/map/MapDialog.h"
#include "screens/map/MapUberPicture.h"
#include "screens/transport/TransportPicture.h"
#include "screens/toolbar/UnitToolbars.h"
#include "screens/ViewMgr.h"
#include "services/ScreenNumbers.h"

namespace {

constexpr std::int16_t kTerrainHelp = 3005;
constexpr std::int16_t kBriefing = 3000;
// The civilian tool bar's portrait shows picture 1080 + the civilian's kind.
constexpr std::int16_t kPortraitBase = 1080;
constexpr std::array<const char*, 6> kUnitNames{"Iron Guard", "Northern Rifles", "Old Brigade",
                                                "Coastal Watch", "Grey Lancers", "Hill Company"};

// The posed window holding a view with this id where a person sees it, or null.
TWindow* PosedWith(std::int32_t id) {
    TWindow* window = PosedWindow();
    return window && window->FindSubView(id) ? window : nullptr;
}

// Waits until a posed window shows the view `id`; fails naming `what`.
TWindow* AwaitPosed(ScreenPlayer& player, std::int32_t id, const std::string& what) {
    player.WaitUntil(what, [id] { return PosedWith(id) != nullptr; });
    return PosedWith(id);
}

void ClickIn(ScreenPlayer& player, TWindow* window, std::int32_t id) {
    TView* view = window ? window->FindSubView(id) : nullptr;
    if (!view) player.Fail("the window shows no button \"" + std::to_string(id) + "\"");
    const Point size = view->GetSize();
    player.ClickAt(view, Point{size.h / 2, size.v / 2});
}

// The "okay" of the posed window, if it takes clicks (a plain picture button shows itself
// only while pressed), else null.
TView* PosedOkay() {
    TWindow* posed = PosedWindow();
    TView* okay = posed ? posed->FindSubView(MakeId("okay")) : nullptr;
    return okay && okay->IsEnabled() ? okay : nullptr;
}

// Back on the map waiting for orders, answering with "okay" any notice on the way.
void BackToTheMap(ScreenPlayer& player) {
    for (int notices = 0;; ++notices) {
        player.WaitUntil("the map waiting for orders", [] { return MapWaits() || PosedOkay(); });
        if (MapWaits()) return;
        if (notices >= 20) player.Fail("20 notices on the way back to the map");
        TView* okay = PosedOkay();
        player.ClickAt(okay, Point{okay->GetSize().h / 2, okay->GetSize().v / 2});
    }
}

TGreatPower* LocalPower() { return gSimMgr ? dynamic_cast<TGreatPower*>(Country(gSimMgr->fLocalPower)) : nullptr; }

// The close-up map, shown by the zoom button when the overview stands in its place.
TMapDialog* CloseUp(ScreenPlayer& player) {
    if (ScreenPlayer::Find(MakeId("ZmIn"), true)) {
        player.ClickView(MakeId("ZmIn"));
        player.WaitUntil("the close-up map", [] { return ScreenPlayer::Find(MakeId("DLOG"), true) != nullptr; });
    }
    auto* map = dynamic_cast<TMapDialog*>(ScreenPlayer::Find(MakeId("DLOG"), true));
    if (!map) player.Fail("the map shows no close-up");
    return map;
}

// A click on the middle of a tile of the close-up map.
void ClickTileInView(ScreenPlayer& player, TMapDialog* map, std::int16_t tile) {
    if (!map->IsTileVisible(tile)) player.Fail("tile " + std::to_string(tile) + " is not on the close-up map");
    std::int16_t top = 0;
    std::int16_t left = 0;
    map->TileToView(tile, map->fScroll, top, left, map->fZoomDivisor);
    const std::int16_t half = static_cast<std::int16_t>(map->fTileSize / 2);
    player.ClickAt(map, Point{left + half, top + half});
}

// The tiles of the close-up map in view (whole tiles, off the edges where the map scrolls).
std::vector<std::int16_t> TilesInView(TMapDialog* map) {
    std::vector<std::int16_t> tiles;
    const Point size = map->GetSize();
    for (std::int16_t tile = 0; tile < HexGrid::kTiles; ++tile) {
        if (!map->IsTileVisible(tile)) continue;
        std::int16_t top = 0;
        std::int16_t left = 0;
        map->TileToView(tile, map->fScroll, top, left, map->fZoomDivisor);
        const int margin = map->fTileSize / 4;
        if (left < margin || top < margin || left + map->fTileSize > size.h - margin || top + map->fTileSize > size.v - margin)
            continue;
        tiles.push_back(tile);
    }
    return tiles;
}

int Distance(std::int16_t a, std::int16_t b) {
    return std::abs(a % HexGrid::kColumns - b % HexGrid::kColumns) + std::abs(a / HexGrid::kColumns - b / HexGrid::kColumns);
}

// A right click on a tile centres the close-up map on it: clicks on the tile in view nearest
// to `tile` until it is in view (false when it never comes).
bool BringIntoView(ScreenPlayer& player, TMapDialog* map, std::int16_t tile) {
    for (int step = 0; step < 12; ++step) {
        const std::vector<std::int16_t> view = TilesInView(map);
        if (std::find(view.begin(), view.end(), tile) != view.end()) return true;
        if (view.empty()) return false;
        const std::int16_t nearest = *std::min_element(view.begin(), view.end(), [tile](std::int16_t a, std::int16_t b) {
            return Distance(a, tile) < Distance(b, tile);
        });
        std::int16_t top = 0;
        std::int16_t left = 0;
        map->TileToView(nearest, map->fScroll, top, left, map->fZoomDivisor);
        const std::int16_t half = static_cast<std::int16_t>(map->fTileSize / 2);
        player.ClickAt(map, Point{left + half, top + half}, plat::MouseButton::Right);
        player.Pass(2);
    }
    return false;
}

// A click on a tile of the close-up map, scrolled to it first when it is out of view.
void ClickTile(ScreenPlayer& player, TMapDialog* map, std::int16_t tile) {
    if (!BringIntoView(player, map, tile)) player.Fail("the map did not scroll to tile " + std::to_string(tile));
    ClickTileInView(player, map, tile);
}

// The tile nearest to the middle of the close-up map among `tiles`, -1 none.
std::int16_t NearestToView(TMapDialog* map, const std::vector<std::int16_t>& tiles) {
    const std::vector<std::int16_t> view = TilesInView(map);
    if (tiles.empty() || view.empty()) return -1;
    const std::int16_t middle = view[view.size() / 2];
    return *std::min_element(tiles.begin(), tiles.end(), [middle](std::int16_t a, std::int16_t b) {
        return Distance(a, middle) < Distance(b, middle);
    });
}

// The kind of the civilian the civilian tool bar shows, -1 none.
int ShownCivilianKind() {
    if (!ScreenPlayer::Find(MakeId("uciv"))) return -1;
    auto* portrait = dynamic_cast<TPicture*>(ScreenPlayer::Find(MakeId("unit")));
    return portrait ? portrait->GetPictureId() - kPortraitBase : -1;
}

// The power's first civilian of one of these kinds standing in view and waiting for orders.
TCivUnit* IdleCivilianInView(TMapDialog* map, std::initializer_list<int> kinds) {
    TGreatPower* power = LocalPower();
    if (!power) return nullptr;
    const std::vector<std::int16_t> view = TilesInView(map);
    for (std::int32_t i = 1; i <= power->Civilians().GetCount(); ++i) {
        auto* unit = dynamic_cast<TCivUnit*>(power->Civilians().At(i));
        if (unit && unit->Order() == kCivAwaitingOrders &&
            std::find(kinds.begin(), kinds.end(), unit->Kind()) != kinds.end() &&
            std::find(view.begin(), view.end(), unit->Location()) != view.end())
            return unit;
    }
    return nullptr;
}

// The tool bar shows this civilian: its portrait, and its button of the tile's stack chosen.
bool ShowsCivilian(const TCivUnit& unit) {
    return ShownCivilianKind() == unit.Kind() && TheGameUnitManagers().SelectedCivilian() == &unit;
}

// Clicks the civilian's tile until the tool bar shows it (a click on a stack of civilians
// selects the next of them).
void SelectCivilian(ScreenPlayer& player, TMapDialog* map, const TCivUnit& unit) {
    for (int click = 0; click < 4 && !ShowsCivilian(unit); ++click) {
        ClickTile(player, map, unit.Location());
        player.Pass(3);
    }
    if (!ShowsCivilian(unit))
        player.Fail("a click on tile " + std::to_string(unit.Location()) + " did not select its civilian");
}

std::string Tag(std::int32_t id) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) text[static_cast<std::size_t>(i)] = static_cast<char>((id >> (24 - 8 * i)) & 0xFF);
    return text;
}


// The shown window (not posed) holding a view with this id, or null.
TWindow* OpenWith(std::int32_t id) {
    TView* view = ScreenPlayer::Find(id);
    return view ? view->GetWindow() : nullptr;
}

} // namespace

void VisitCivilianJobs(ScreenPlayer& player, PlayChoices& choices, UnitRouteLog& log) {
    TMapDialog* map = CloseUp(player);
    // A prospector or a farmer, sent to a tile the map marks open to it.
    if (TCivUnit* worker = IdleCivilianInView(map, {kProspectorKind, kFarmerKind})) {
        const std::int16_t from = worker->Location();
        SelectCivilian(player, map, *worker);
        // The tool bar's dismissal asks first (the notice with two answers): "cncl" keeps it.
        TView* bar = ScreenPlayer::Find(MakeId("uciv"));
        TView* dismiss = bar ? bar->FindSubView(MakeId("garr")) : nullptr;
        if (dismiss && dismiss->IsEnabled()) {
            const std::int32_t count = LocalPower()->Civilians().GetCount();
            player.ClickAt(dismiss, Point{dismiss->GetSize().h / 2, dismiss->GetSize().v / 2});
            TWindow* question = AwaitPosed(player, MakeId("info"), "the question before a civilian is dismissed");
            TView* cancel = question->FindSubView(MakeId("cncl"));
            if (!cancel || !cancel->IsShown() || !cancel->IsEnabled()) player.Fail("the question offers no \"cncl\"");
            log.windows.insert(TViewMgr::kNoticeWindow);
            ClickIn(player, question, MakeId("cncl"));
            BackToTheMap(player);
            if (LocalPower()->Civilians().GetCount() != count) player.Fail("\"cncl\" dismissed the civilian");
            log.Note("2020 cncl");
            if (!ShowsCivilian(*worker)) SelectCivilian(player, map, *worker);
        }
        // The tiles the map marks open to it, nearest first; the map is scrolled to one.
        std::vector<std::int16_t> open;
        for (std::int16_t tile = 0; tile < HexGrid::kTiles; ++tile) {
            const TileRec* rec = gMapMgr->GetTile(tile);
            if (tile != from && rec->fOrderMask == 0 && !rec->fCivilians) open.push_back(tile);
        }
        std::vector<std::int16_t> inView;
        for (const std::int16_t tile : TilesInView(map))
            if (std::find(open.begin(), open.end(), tile) != open.end()) inView.push_back(tile);
        if (inView.empty() && !open.empty()) {
            const std::int16_t nearest = NearestToView(map, open);
            if (BringIntoView(player, map, nearest)) inView.push_back(nearest);
        }
        open = inView;
        int anywhere = 0;
        for (std::int16_t t = 0; t < HexGrid::kTiles; ++t) anywhere += gMapMgr->GetTile(t)->fOrderMask == 0;
        if (open.empty() && anywhere > 0) {
            player.Fail("the map marks no tile open to the civilian at " + std::to_string(from) + " (kind shown " +
                        std::to_string(ShownCivilianKind()) + ", " + std::to_string(anywhere) + " open anywhere, " +
                        std::to_string(TilesInView(map).size()) + " in view)");
        }
        if (open.empty()) {
            // Nothing for it to do (a prospector whose land has no hills or mountains): it
            // waits for orders, and the route goes on without it.
            log.Note("no job for kind " + std::to_string(worker->Kind()) + " at " + std::to_string(from));
            BackToTheMap(player);
        } else {
            const std::int16_t target = open[static_cast<std::size_t>(choices.Below(static_cast<int>(open.size())))];
            ClickTile(player, map, target);
            player.WaitUntil("the civilian to go to work", [worker] { return worker->Order() != kCivAwaitingOrders; });
            log.Note("job " + std::to_string(worker->Kind()) + " " + std::to_string(from) + " -> " + std::to_string(target));
            BackToTheMap(player);
            // The civilian at work, clicked: its report, left with "okay" (the work goes on).
            const std::int32_t order = worker->Order();
            ClickTile(player, map, worker->Location());
            TWindow* report = AwaitPosed(player, MakeId("ttl0"), "the civilian report");
            log.windows.insert(TViewMgr::kCivilianReportWindow);
            ClickIn(player, report, MakeId("okay"));
            BackToTheMap(player);
            if (worker->Order() != order) player.Fail("\"okay\" on the civilian report ended the civilian's work");
            log.Note("3012 okay");
        }
    }
    // The engineer on its own tile: what it could build there.
    map = CloseUp(player);
    if (TCivUnit* engineer = IdleCivilianInView(map, {kEngineerKind})) {
        SelectCivilian(player, map, *engineer);
        ClickTile(player, map, engineer->Location());
        TWindow* options = AwaitPosed(player, MakeId("cncl"), "the construction options");
        if (!dynamic_cast<TPicture*>(options->FindSubView(MakeId("DLOG"))))
            player.Fail("the construction options have no picture");
        log.windows.insert(TViewMgr::kConstructionWindow);
        std::vector<std::int32_t> offered;
        for (const std::int32_t id : {MakeId("fort"), MakeId("rail"), MakeId("port"), MakeId("cncl")})
            if (TView* button = options->FindSubView(id); button && button->IsShown() && button->IsEnabled()) offered.push_back(id);
        const std::int32_t chosen = offered[static_cast<std::size_t>(choices.Below(static_cast<int>(offered.size())))];
        ClickIn(player, options, chosen);
        BackToTheMap(player);
        log.Note("7200 " + Tag(chosen));
        // Still waiting for orders: a railway toward a neighbouring tile the map marks open.
        if (engineer->Order() == kCivAwaitingOrders && ShownCivilianKind() == kEngineerKind) {
            std::vector<std::int16_t> open;
            for (const std::int16_t tile : HexNeighbours(engineer->Location()))
                if (tile >= 0 && gMapMgr->GetTile(tile)->fOrderMask == 0 && !gMapMgr->GetTile(tile)->fCivilians) open.push_back(tile);
            if (!open.empty()) {
                const std::int16_t from = engineer->Location();
                const std::int16_t to = open[static_cast<std::size_t>(choices.Below(static_cast<int>(open.size())))];
                if (BringIntoView(player, map, to)) {
                    ClickTile(player, map, to);
                    BackToTheMap(player);
                    log.Note("railway " + std::to_string(from) + " -> " + std::to_string(to) + (engineer->Order() == kCivAwaitingOrders ? " refused" : ""));
                }
            }
        }
    }
}

TCivUnit* SelectIdleCivilian(ScreenPlayer& player, std::initializer_list<int> kinds) {
    TMapDialog* map = CloseUp(player);
    TCivUnit* unit = IdleCivilianInView(map, kinds);
    if (unit) SelectCivilian(player, map, *unit);
    return unit;
}

void VisitTerrainHelp(ScreenPlayer& player, const HoldKey& hold, UnitRouteLog& log) {
    TMapDialog* map = CloseUp(player);
    const std::vector<std::int16_t> view = TilesInView(map);
    if (view.empty()) player.Fail("the close-up map shows no whole tile");
    const std::int16_t tile = view[view.size() / 2];
    hold(plat::kVkShift, true);
    ClickTile(player, map, tile);
    hold(plat::kVkShift, false);
    player.WaitUntil("the terrain help", [] { return ScreenPlayer::Find(MakeId("i00a")) != nullptr; });
    log.windows.insert(kTerrainHelp);
    log.Note("3005 tile " + std::to_string(tile));
    // It stays open beside the map until its close box is clicked.
    ClickCloseBox(player, OpenWith(MakeId("i00a")));
    player.WaitUntil("the terrain help to close", [] { return ScreenPlayer::Find(MakeId("i00a")) == nullptr; });
    BackToTheMap(player);
}

void LeaveNoCivilianOrFleetChosen(ScreenPlayer& player) {
    // The tool bar shown on the canvas (the others are parked off it): the civilians' with a
    // civilian, the navy's with a fleet.
    const auto shown = [](std::int32_t bar) -> TView* {
        TView* view = ScreenPlayer::Find(bar);
        return view && !ScreenPlayer::CanvasRect(view).intersect(Rect{0, 0, 640, 480}).isEmpty() ? view : nullptr;
    };
    const auto clickIn = [&player](TView* bar, std::int32_t id) {
        TView* button = bar->FindSubView(id);
        if (!button || !button->IsEnabled()) player.Fail("the unit's tool bar offers no button " + std::to_string(id));
        player.ClickAt(button, Point{static_cast<std::int16_t>(button->GetSize().h / 2), static_cast<std::int16_t>(button->GetSize().v / 2)});
    };
    std::vector<const TZone*> passed; // the fleets the tool bar's "next" went on from
    for (int step = 0;; ++step) {
        BackToTheMap(player);
        TView* civilianBar = shown(MakeId("uciv"));
        TView* fleetBar = shown(MakeId("unav"));
        const TCivUnit* civilian = civilianBar ? TheGameUnitManagers().SelectedCivilian() : nullptr;
        TTaskForce* fleet = fleetBar ? GetSelectedTaskForce() : nullptr;
        if (!civilian && !fleet) return;
        if (step >= 60) player.Fail("60 units done and the map still holds a civilian or a fleet");
        // A fleet is passed over with "next" (its ships stay free to sail this turn), and done
        // only when the map comes back to it.
        if (fleet && std::find(passed.begin(), passed.end(), fleet->fZone) == passed.end()) {
            passed.push_back(fleet->fZone);
            clickIn(fleetBar, MakeId("next"));
            player.Pass(2);
            continue;
        }
        // The map waits for orders all along: the click is taken when the unit is done (or the
        // selection has left it).
        std::vector<const TShip*> chosen;
        if (fleet)
            for (const ShipListNode& node : fleet->fShips)
                if (node.selected != 0) chosen.push_back(node.ship);
        clickIn(civilian ? civilianBar : fleetBar, MakeId("done"));
        player.WaitUntil("the unit done", [civilian, fleet, chosen] {
            if (civilian)
                return civilian->Order() == kCivDoneOrder || TheGameUnitManagers().SelectedCivilian() != civilian;
            return GetSelectedTaskForce() != fleet ||
                   std::all_of(chosen.begin(), chosen.end(), [](const TShip* ship) { return ship->fMark == kShipDone; });
        });
        BackToTheMap(player);
        // A civilian done stays chosen on its tool bar: the map shown again opens on the next
        // unit awaiting orders. The way there and back is the game menu's preferences, left
        // as they are (a visit to a screen of the turn would count as one: the advisor says
        // nothing of a screen visited).
        if (civilian && TheGameUnitManagers().SelectedCivilian() == civilian) {
            player.ClickView(MakeId("Flag"));
            Await(player, "the game menu", [] { return ScreenPlayer::Find(MakeId("pref"), true) != nullptr; });
            player.ClickView(MakeId("pref"));
            Await(player, "the preferences", [] { return ScreenPlayer::Screen() == kScreenPreferences && ScreenPlayer::Find(MakeId("okay"), true); });
            player.ClickView(MakeId("okay"));
        }
    }
}

void VisitArmy(ScreenPlayer& player, PlayChoices& choices, UnitRouteLog& log) {
    TGreatPower* power = LocalPower();
    if (!power) player.Fail("no power plays on this machine");
    // A civilian or a fleet chosen would take the click on the town: each is done for the turn.
    LeaveNoCivilianOrFleetChosen(player);
    TMapDialog* map = CloseUp(player);
    // A town of the power in view, with no civilian standing on it: a click selects its
    // province's army.
    std::vector<std::int16_t> towns;
    for (std::int16_t tile = 0; tile < HexGrid::kTiles; ++tile) {
        const TileRec* rec = gMapMgr->GetTile(tile);
        const ProvinceRec* province = rec->fProvince >= 0 ? gMapMgr->GetProvince(rec->fProvince) : nullptr;
        if (province && province->fCapitalTile == tile && province->fOwner == power->Id() && !rec->fCivilians &&
            gMapMgr->FirstUnitInProvince(rec->fProvince))
            towns.push_back(tile);
    }
    // The power's capital first, where its marching units stand.
    if (std::find(towns.begin(), towns.end(), static_cast<std::int16_t>(power->CapitalTile())) != towns.end())
        towns = {static_cast<std::int16_t>(power->CapitalTile())};
    if (towns.empty()) player.Fail("no town of the power without civilians");
    const std::int16_t town = NearestToView(map, towns);
    if (!BringIntoView(player, map, town)) player.Fail("the map did not scroll to the town at " + std::to_string(town));
    const std::int16_t home = gMapMgr->GetTile(town)->fProvince;
    const auto armyBar = [] { return ScreenPlayer::Find(MakeId("garr"), true) && ScreenPlayer::Find(MakeId("uarm")); };
    // Each fleet done hands the selection to the next unit waiting, which may be another of
    // the power's fleets, and a click on the map while one is chosen is its order, not the
    // army's: so at most one click for each fleet, and one more.
    int fleets = 0;
    for (TTaskForce* force = gNavyMgr ? gNavyMgr->fTaskForces : nullptr; force; force = force->fNext)
        fleets += force->fOwner == power->Id() ? 1 : 0;
    for (int attempt = 0; attempt < fleets + 3; ++attempt) {
        ClickTile(player, map, town);

        player.WaitUntil("a tool bar for the town", [&] { return armyBar() || ScreenPlayer::Find(MakeId("bomb"), true); });
        if (armyBar()) break;
        // The town's port holds the power's ships and the click took their fleet: done with
        // it (and with whatever the map goes on to), and the town once more.
        LeaveNoCivilianOrFleetChosen(player);
        map = CloseUp(player);
    }
    player.WaitUntil("the army tool bar", armyBar);
    // The map may have come back on this army already (the next unit awaiting orders): the
    // click on its own town then opens its garrison, closed with its "okay".
    if (TView* okay = PosedOkay(); okay && PosedWith(MakeId("lcor"))) {
        player.ClickAt(okay, Point{okay->GetSize().h / 2, okay->GetSize().v / 2});
        BackToTheMap(player);
    }
    // Where the town's army has no unit left to order (all on the march), the map goes on to
    // the next army that has one: the tool bar shows whose units it holds.
    const auto* bar = dynamic_cast<TArmyToolbar*>(ScreenPlayer::Find(MakeId("uarm")));
    const std::int16_t ordered = bar ? bar->GetProvince() : home;
    log.Note("army of province " + std::to_string(ordered));

    // The garrison, and a unit renamed from its line.
    player.ClickView(MakeId("garr"));
    TWindow* garrison = AwaitPosed(player, MakeId("lcor"), "the garrison");
    log.windows.insert(TViewMgr::kGarrisonWindow);
    TArmyUnitView* line = nullptr;
    {
        TSubViewIterator each(garrison->FindSubView(MakeId("page")));
        for (TView* sub = each.First(); each.More() && !line; sub = each.Next())
            if (auto* found = dynamic_cast<TArmyUnitView*>(sub); found && found->IsShown()) line = found;
    }
    if (!line || !line->GetUnit()) player.Fail("the garrison lists no unit");
    TMilitaryUnit* unit = line->GetUnit();
    const std::string name = kUnitNames[static_cast<std::size_t>(choices.Below(static_cast<int>(kUnitNames.size())))];
    TView* nameZone = line->FindSubView(MakeId("name"));
    player.ClickAt(nameZone, Point{20, 10});
    player.WaitUntil("the rename window", [garrison] { return PosedWindow() && PosedWindow() != garrison && PosedWindow()->FindSubView(MakeId("name")); });
    TWindow* rename = PosedWindow();
    log.windows.insert(TViewMgr::kRenameUnitWindow);
    const std::string before = unit->Name();
    // Into the field, the old name rubbed out, the new one typed.
    TView* field = rename->FindSubView(MakeId("name"));
    player.ClickAt(field, Point{field->GetSize().h - 4, field->GetSize().v / 2});
    player.PressKey(plat::kVkEnd);
    for (std::size_t i = 0; i < before.size(); ++i) player.PressKey(plat::kVkBack);
    player.Type(name);
    ClickIn(player, rename, MakeId("okay"));
    player.WaitUntil("the garrison again", [garrison] { return PosedWindow() == garrison; });
    if (unit->Name() != name) player.Fail("the unit renamed \"" + name + "\" is called \"" + unit->Name() + "\"");
    log.Note("3508 " + name);
    ClickIn(player, garrison, MakeId("okay"));
    BackToTheMap(player);

    if (ordered != home) {
        log.Note("no units to order in province " + std::to_string(home));
        return;
    }
    // Units that march: the tool bar shows an arrow for their class.
    bool movable = false;
    for (int k = 1; k < 10; ++k) movable = movable || ScreenPlayer::Find(MakeId("arr0") + k, true) != nullptr;
    if (!movable) {
        log.Note("no units that march in province " + std::to_string(home));
        return;
    }
    // The province's units released (the upper half of each class's arrow) and sent to a
    // neighbouring province of the power; the march's marker clicked: the army report.
    int released = 0;
    for (int k = 1; k < 10; ++k)
        if (TView* arrow = ScreenPlayer::Find(MakeId("arr0") + k, true)) {
            player.ClickAt(arrow, Point{5, 10});
            if (auto* numbered = dynamic_cast<TNumberedArrowButton*>(arrow)) released += numbered->GetNumber();
        }
    if (released == 0) {
        log.Note("no unit of province " + std::to_string(home) + " free to march");
        return;
    }
    const ProvinceRec* from = gMapMgr->GetProvince(home);
    std::vector<std::int16_t> targets;
    for (const std::int16_t tile : TilesInView(map)) {
        const TileRec* rec = gMapMgr->GetTile(tile);
        if (rec->fProvince < 0 || rec->fProvince == home || rec->fOwner != power->Id() || rec->fMarker != kMarkerNone ||
            (rec->fSite & kSiteCapitalCity) != 0 || rec->fCivilians)
            continue;
        if (std::find(from->fNeighbours, from->fNeighbours + from->fNeighbourCount, rec->fProvince) != from->fNeighbours + from->fNeighbourCount)
            targets.push_back(tile);
    }
    if (targets.empty()) {
        log.Note("no neighbouring province of the power in view");
        BackToTheMap(player);
        return;
    }
    const std::int16_t target = targets[static_cast<std::size_t>(choices.Below(static_cast<int>(targets.size())))];
    const std::int16_t to = gMapMgr->GetTile(target)->fProvince;
    // The march shows as a new marker on the map.
    std::vector<std::int16_t> marked;
    for (std::int16_t tile = 0; tile < HexGrid::kTiles; ++tile)
        if (gMapMgr->GetTile(tile)->fMarker >= 0) marked.push_back(tile);
    ClickTile(player, map, target);
    BackToTheMap(player);
    std::int16_t marker = -1;
    for (std::int16_t tile = 0; tile < HexGrid::kTiles && marker < 0; ++tile)
        if (gMapMgr->GetTile(tile)->fMarker >= 0 && std::find(marked.begin(), marked.end(), tile) == marked.end()) marker = tile;
    if (marker < 0) player.Fail("no march marker on the map after the army was sent to province " + std::to_string(to));
    log.Note("march " + std::to_string(home) + " -> " + std::to_string(to));
    const TTileMarker shown = gMapMgr->GetTile(marker)->fMarker;
    // The order went on to the next unit: a civilian or a fleet chosen would take the click.
    LeaveNoCivilianOrFleetChosen(player);
    map = CloseUp(player);
    if (!BringIntoView(player, map, marker)) player.Fail("the map did not scroll to the march's marker");
    // A civilian standing on the marker's tile takes the click there: the report stays unread.
    if (gMapMgr->GetTile(marker)->fCivilians) {
        log.Note("the march's marker lies under a civilian");
        return;
    }
    ClickTile(player, map, marker);
    TWindow* report = AwaitPosed(player, MakeId("whom"), "the army report");
    log.windows.insert(TViewMgr::kArmyReportWindow);
    ClickIn(player, report, MakeId("okay"));
    BackToTheMap(player);
    if (gMapMgr->GetTile(marker)->fMarker != shown) player.Fail("\"okay\" on the army report took the march back");
    log.Note("3100 okay");
}

void VisitTransportShare(ScreenPlayer& player, PlayChoices& choices, UnitRouteLog& log) {
    OpenFromMap(player, MakeId("tran"), kScreenTransport);
    TGreatPower* power = LocalPower();
    // The rows of the goods on offer whose right stepper takes a click.
    std::vector<TTransportPicture*> rows;
    int shownRows = 0;
    TView* root = ScreenPlayer::Find(MakeId("main"));
    if (root) {
        std::vector<TView*> open{root};
        while (!open.empty()) {
            TView* view = open.back();
            open.pop_back();
            if (auto* row = dynamic_cast<TTransportPicture*>(view); row && row->IsShown() && row->GetId() != MakeId("tota") &&
                ScreenPlayer::Find(MakeId("rght"), true) && row->FindSubView(MakeId("rght")) &&
                row->FindSubView(MakeId("rght"))->IsEnabled())
                rows.push_back(row);
            if (auto* row = dynamic_cast<TTransportPicture*>(view); row && row->IsShown() && row->GetId() != MakeId("tota"))
                ++shownRows;
            TSubViewIterator each(view);
            for (TView* sub = each.First(); each.More(); sub = each.Next())
                if (sub->IsShown()) open.push_back(sub);
        }
    }
    if (!power) player.Fail("the transport screen came with no power of the person's");
    if (rows.empty()) {
        // No commodity of the power has a supply to carry yet (a country that makes nothing on
        // its first turn): the screen shows only the total, and there is no share to set.
        if (shownRows > 0) player.Fail("the transport screen shows rows, none with a stepper");
        log.Note("2014 no rows");
        LeaveToMap(player);
        return;
    }
    TTransportPicture* row = rows[static_cast<std::size_t>(choices.Below(static_cast<int>(rows.size())))];
    const std::int16_t kind = row->fKind;
    // A row may stand for two goods (cotton with wool, fish with livestock): its share is theirs
    // together. A share below the good's supply is raised; one that carries all of it already
    // (the interior adviser's first allotment carries every supply it can) is lowered, and
    // the rail capacity it leaves unused is the advisor's topic at the end of the turn.
    const std::int16_t before = row->CurrentAmount(*power);
    const bool raise = before < row->CurrentSupply(*power) && power->TransportUsed() < power->TransportCapacity();
    if (raise || before > 0) {
        player.ClickAt(row->FindSubView(MakeId(raise ? "rght" : "left")), Point{5, 6});
        player.Pass(3);
    }
    const std::int16_t after = row->CurrentAmount(*power);
    if ((raise || before > 0) && after != before + (raise ? 1 : -1))
        player.Fail("the transport row's stepper did not move its share");
    if (row->fAmount != after) player.Fail("the transport row shows " + std::to_string(row->fAmount) + " of a share of " + std::to_string(after));
    log.Note("2014 commodity " + std::to_string(kind) + " " + std::to_string(before) + " -> " + std::to_string(after));
    LeaveToMap(player);
    const int partner = kind == kCotton ? power->GetTransport(kWool) : kind == kFish ? power->GetTransport(kLivestock) : 0;
    const auto kept = static_cast<std::int16_t>(power->GetTransport(kind) + partner);
    if (kept != after) player.Fail("the share changed on the way back to the map");
}

void VisitBriefing(ScreenPlayer& player, UnitRouteLog& log) {
    player.ClickView(MakeId("quer"));
    player.WaitUntil("the query window", [] { return ScreenPlayer::Find(MakeId("advi"), true) != nullptr; });
    player.ClickView(MakeId("advi"));
    player.WaitUntil("the briefing", [] { return ScreenPlayer::Find(MakeId("subj")) != nullptr; });
    log.windows.insert(kBriefing);
    log.Note("3000");
    ClickCloseBox(player, OpenWith(MakeId("subj")));
    player.WaitUntil("the briefing to close", [] { return ScreenPlayer::Find(MakeId("subj")) == nullptr; });
    BackToTheMap(player);
}

bool EndTurnAnsweringNotices(ScreenPlayer& player, UnitRouteLog& log) {
    const std::int16_t turn = gSimMgr->TurnNumber();
    const auto goneOn = [turn] { return gSimMgr->TurnNumber() != turn || gSimMgr->fPhase != kPhWaitingToEndTurn; };
    bool cancelled = false;
    player.ClickView(MakeId("DONE"));
    for (int notices = 0; notices < 20; ++notices) {
        // A notice of the advisor, or the turn's phases under way.
        player.WaitUntil("the turn to end or a notice", [&] { return PosedOkay() || goneOn(); });
        TView* okay = PosedOkay();
        if (!okay) return true;
        TWindow* notice = PosedWindow();
        TView* cancel = notice->FindSubView(MakeId("cncl"));
        const bool two = cancel && cancel->IsShown() && cancel->IsEnabled();
        log.windows.insert(TViewMgr::kNoticeWindow);
        TView* answer = two && !cancelled ? cancel : okay;
        cancelled = cancelled || answer == cancel;
        log.Note(std::string("2020 ") + (answer == cancel ? "cncl" : two ? "okay (of two)" : "okay"));
        player.ClickAt(answer, Point{answer->GetSize().h / 2, answer->GetSize().v / 2});
        player.WaitUntil("the notice answered", [&] { return PosedWindow() != notice; });
        // Held by the answer, the map waits on the same turn: "DONE" once more.
        player.WaitUntil("the map or the turn going on", [&] { return MapWaits() || PosedOkay() || goneOn(); });
        if (MapWaits()) {
            log.Note("held on turn " + std::to_string(turn));
            player.ClickView(MakeId("DONE"));
        }
    }
    player.Fail("20 notices at the end of turn " + std::to_string(turn));
}
