#include "support/routes/CityRoutes.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>

#include "engine/SimMgr.h"
#include "framework/EditText.h"
#include "framework/Ids.h"
#include "framework/NumberText.h"
#include "framework/Window.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "screens/city/BuildingViews.h"
#include "screens/city/CityProductionView.h"
#include "screens/tech/CitySite.h"
#include "screens/ViewMgr.h"
#include "services/ScreenNumbers.h"
#include "support/CityWalkSupport.h"

namespace {

// The content of the posed window when it is of class V.
template <class V> V* PosedContent() {
    TWindow* window = PosedWindow();
    return window ? dynamic_cast<V*>(window->FindSubView(MakeId("DLOG"))) : nullptr;
}

bool CityDialogPosed() {
    return PosedContent<TBuildingConstructionView>() != nullptr || PosedContent<TBuildingExpansionView>() != nullptr;
}

// A notice over the screen (not one of the city's dialogs) that waits for its "okay".
bool NoticeWaits() {
    TWindow* window = PosedWindow();
    if (!window || CityDialogPosed()) return false;
    TView* okay = window->FindSubView(MakeId("okay"));
    return okay && okay->IsVisible() && okay->IsEnabled();
}

void AnswerNotices(ScreenPlayer& player) {
    for (int notices = 0; NoticeWaits(); ++notices) {
        if (notices >= 20) player.Fail("20 notices in a row in the city");
        player.AnswerNotice();
        player.Pass(2);
    }
}

bool Exists(const TWindow* window) {
    return std::find(gWindowList.begin(), gWindowList.end(), window) != gWindowList.end();
}

// The window of the building on show, or null.
TBuildingView* WindowOf(std::int16_t building) {
    for (TWindow* window : gWindowList) {
        if (!window->IsVisible()) continue;
        auto* panel = dynamic_cast<TBuildingView*>(window->FindSubView(MakeId("DLOG")));
        if (panel && panel->GetBuilding() == building) return panel;
    }
    return nullptr;
}

void ClickMiddleOf(ScreenPlayer& player, TView* view) {
    const Rect rect = ScreenPlayer::CanvasRect(view);
    player.Click(Point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

// The view of the window with this id where a person sees it and it takes a click.
TView* ShownIn(TView* within, std::int32_t id) {
    TView* view = within ? within->FindSubView(id) : nullptr;
    return view && view->IsVisible() && view->IsEnabled() ? view : nullptr;
}

// A click on the window's close box; the window goes.
void CloseByItsBox(ScreenPlayer& player, TWindow* window) {
    ClickCloseBox(player, window);
    player.WaitUntil("the building's window to close", [window] { return !Exists(window); });
}

TCityProductionView* CityPicture(ScreenPlayer& player) {
    auto* view = dynamic_cast<TCityProductionView*>(ScreenPlayer::Find(MakeId("main")));
    if (!view) player.Fail("the city screen shows no city picture");
    return view;
}

// A click on the building where the city picture shows it; what came of it.
BuildingClick ClickBuilding(ScreenPlayer& player, TCityProductionView* city, std::int16_t building) {
    const Point at = MiddleOfBuilding(*city, building);
    if (at.h < 0) return BuildingClick::kNothing;
    player.ClickAt(city, at);
    BuildingClick came = BuildingClick::kNothing;
    // A lot the power cannot build on answers nothing: the wait is short.
    for (int pass = 0; pass < 40 && came == BuildingClick::kNothing; ++pass) {
        AnswerNotices(player);
        if (PosedContent<TBuildingConstructionView>()) came = BuildingClick::kConstruction;
        else if (WindowOf(building)) came = BuildingClick::kWindow;
        else player.Pass();
    }
    return came;
}

// The construction or expansion dialog posed: its "okay" when the treasury allows and `take`,
// else its cancel. True when okay was clicked.
bool AnswerCityDialog(ScreenPlayer& player, bool take, std::int16_t building, CityRouteLog& log) {
    TWindow* dialog = PosedWindow();
    TView* okay = ShownIn(dialog, MakeId("okay"));
    TView* cancel = ShownIn(dialog, MakeId("cncl"));
    if (!cancel) player.Fail("the city's dialog shows no cancel");
    TView* warning = dialog->FindSubView(MakeId("warn"));
    if (!okay && warning && warning->IsVisible()) log.unaffordable.push_back(building);
    const bool yes = take && okay;
    ClickMiddleOf(player, yes ? okay : cancel);
    player.WaitUntil("the city's dialog to close", [dialog] { return !Exists(dialog); });
    AnswerNotices(player);
    return yes;
}

// The arrows that raise an order in the window: "rght" of an industry row, "plus" of a slot.
std::vector<TView*> RaisingArrows(TBuildingView* panel) {
    std::vector<TView*> arrows;
    std::vector<TView*> pending{panel};
    while (!pending.empty()) {
        TView* view = pending.back();
        pending.pop_back();
        TSubViewIterator each(view);
        for (TView* sub = each.First(); sub; sub = each.Next()) {
            if (!sub->IsShown()) continue;
            const bool raises = sub->GetId() == MakeId("rght") || sub->GetId() == MakeId("plus");
            if (raises && sub->IsEnabled()) arrows.push_back(sub);
            pending.push_back(sub);
        }
    }
    return arrows;
}

// The first number text under the view (tree order), or null.
TNumberText* NumberUnder(TView* view) {
    TSubViewIterator each(view);
    for (TView* sub = each.First(); sub; sub = each.Next()) {
        if (auto* number = dynamic_cast<TNumberText*>(sub)) return number;
        if (TNumberText* deeper = NumberUnder(sub)) return deeper;
    }
    return nullptr;
}

// The number the arrow's row shows (the number text beside it, or on the slot's picture),
// -1 when it shows none.
std::int32_t RowNumber(TView* arrow) {
    TNumberText* number = NumberUnder(arrow->GetSuperView());
    return number ? number->GetValue() : -1;
}

// One row of the window raised by one to three presses of its arrow, a moment between them.
void PlaceAnOrder(ScreenPlayer& player, PlayChoices& choices, TBuildingView* panel, CityRouteLog& log) {
    const std::vector<TView*> arrows = RaisingArrows(panel);
    if (arrows.empty()) return;
    TView* arrow = arrows[static_cast<std::size_t>(choices.Below(static_cast<int>(arrows.size())))];
    PlacedOrder order;
    order.building = panel->GetBuilding();
    order.row = arrow->GetSuperView()->GetId();
    order.presses = 1 + choices.Below(3);
    order.before = RowNumber(arrow);
    for (int press = 0; press < order.presses; ++press) {
        player.Pass(80); // the person's hand moves to the arrow again
        ClickMiddleOf(player, arrow);
        AnswerNotices(player);
    }
    player.Pass(5);
    order.after = RowNumber(arrow);
    log.orders.push_back(order);
}

std::vector<std::int16_t> Shuffled(PlayChoices& choices, std::vector<std::int16_t> items) {
    for (std::size_t i = items.size(); i > 1; --i)
        std::swap(items[i - 1], items[static_cast<std::size_t>(choices.Below(static_cast<int>(i)))]);
    return items;
}

void OpenTheCity(ScreenPlayer& player) {
    OpenFromMap(player, MakeId("city"), kScreenCity);
    AnswerNotices(player);
}

} // namespace

void VisitCityBuildings(ScreenPlayer& player, PlayChoices& choices, CityRouteLog& log) {
    OpenTheCity(player);
    std::vector<std::int16_t> buildings(kBuildingCount);
    std::iota(buildings.begin(), buildings.end(), std::int16_t{0});
    for (const std::int16_t building : Shuffled(choices, buildings)) {
        TCityProductionView* city = CityPicture(player);
        const BuildingClick came = ClickBuilding(player, city, building);
        log.clicks.emplace_back(building, came);
        if (came == BuildingClick::kConstruction) {
            if (AnswerCityDialog(player, log.built < 0, building, log)) log.built = building;
        } else if (came == BuildingClick::kWindow) {
            TBuildingView* panel = WindowOf(building);
            log.windows.push_back(static_cast<std::int16_t>(kBuildingWindowBase + building));
            PlaceAnOrder(player, choices, panel, log);
            CloseByItsBox(player, panel->GetWindow());
        }
    }
    LeaveToMap(player);
}

TBuildingView* OpenBuildingWindow(ScreenPlayer& player, std::int16_t building) {
    const BuildingClick came = ClickBuilding(player, CityPicture(player), building);
    if (came == BuildingClick::kConstruction) {
        CityRouteLog unused;
        AnswerCityDialog(player, false, building, unused);
    }
    return came == BuildingClick::kWindow ? WindowOf(building) : nullptr;
}

void CloseBuildingWindow(ScreenPlayer& player, TBuildingView* panel) { CloseByItsBox(player, panel->GetWindow()); }

void ExpandAFactory(ScreenPlayer& player, PlayChoices& choices, CityRouteLog& log) {
    OpenTheCity(player);
    std::vector<std::int16_t> factories;
    for (std::int16_t b = kTextileMill; b <= kOilRefinery; ++b)
        if (b != log.built) factories.push_back(b); // a lot ordered this turn shows its dialog again
    for (const std::int16_t building : Shuffled(choices, factories)) {
        if (ClickBuilding(player, CityPicture(player), building) != BuildingClick::kWindow) {
            // An empty lot: left as it is.
            if (PosedContent<TBuildingConstructionView>()) AnswerCityDialog(player, false, building, log);
            continue;
        }
        TBuildingView* panel = WindowOf(building);
        TView* expand = ShownIn(panel, MakeId("expa"));
        if (expand) {
            ClickMiddleOf(player, expand);
            player.WaitUntil("the expansion dialog", [] { return PosedContent<TBuildingExpansionView>() != nullptr; });
            if (AnswerCityDialog(player, true, building, log)) log.expanded = building;
        }
        if (TBuildingView* still = WindowOf(building)) CloseByItsBox(player, still->GetWindow());
        if (log.expanded >= 0) break;
    }
    LeaveToMap(player);
}

namespace {

constexpr std::array<const char*, 6> kWorldNames{"Orvale", "Tamsin", "Greyhollow", "Marrick", "Estwyn", "Calder"};

bool NewWorldReady() {
    return ScreenPlayer::Screen() == TViewMgr::kNewGameScreen && ScreenPlayer::Find(MakeId("coun"), true) &&
           ScreenPlayer::Find(MakeId("okay"), true) && !PosedWindow();
}

// The text query's field when it is posed.
TEditText* QueryField() {
    TWindow* window = PosedWindow();
    return window ? dynamic_cast<TEditText*>(window->FindSubView(MakeId("plan"))) : nullptr;
}

// The tile's square on the site map (the view's coordinates).
Rect SquareOf(TCitySiteView& site, std::int16_t tile) {
    std::int16_t top = 0;
    std::int16_t left = 0;
    site.TileToView(tile, site.fScroll, top, left, site.fZoomDivisor);
    return Rect{left, top, static_cast<std::int16_t>(left + site.fTileSize), static_cast<std::int16_t>(top + site.fTileSize)};
}

// The middle of the tile's square on the canvas.
Point CanvasPointOf(TCitySiteView& site, std::int16_t tile) {
    const Rect square = SquareOf(site, tile);
    const Rect area = ScreenPlayer::CanvasRect(&site);
    return Point{area.left + (square.left + square.right) / 2, area.top + (square.top + square.bottom) / 2};
}

// The tiles the site map draws whole.
std::vector<std::int16_t> WholeTilesInView(TCitySiteView& site) {
    std::vector<std::int16_t> tiles;
    const Point size = site.GetSize();
    for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
        if (!site.IsTileVisible(static_cast<std::int16_t>(tile))) continue;
        const Rect square = SquareOf(site, static_cast<std::int16_t>(tile));
        if (square.left >= 0 && square.top >= 0 && square.right <= size.h && square.bottom <= size.v)
            tiles.push_back(static_cast<std::int16_t>(tile));
    }
    return tiles;
}

// Tiles of the site map where the power's capital can stand, as the map draws them whole:
// its own land of a capital's terrain with its own way to the sea.
std::vector<std::int16_t> CapitalSitesInView(TCitySiteView& site) {
    std::vector<std::int16_t> tiles;
    const std::int16_t local = gSimMgr ? gSimMgr->fLocalPower : std::int16_t{-1};
    for (const std::int16_t tile : WholeTilesInView(site)) {
        const TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
        if (!rec || rec->fOwner != local || !gMapMgr->HasOwnSeaAccess(tile)) continue;
        if (rec->fTerrain == kTerrainOpen || rec->fTerrain == kTerrainForest || rec->fTerrain == kTerrainDesert ||
            rec->fTerrain == kTerrainFarmland)
            tiles.push_back(tile);
    }
    return tiles;
}

TCitySiteView* SiteMap() {
    return ScreenPlayer::Screen() == kScreenCountryIntro ? dynamic_cast<TCitySiteView*>(ScreenPlayer::Find(MakeId("DLOG")))
                                                        : nullptr;
}

} // namespace

void StartNewGameChoosingTheCapital(ScreenPlayer& player, PlayerHands& hands, PlayChoices& choices, int difficulty,
                                    CapitalRouteLog& log) {
    Await(player, "the title screen",
                  [] { return ScreenPlayer::Screen() == kScreenTitle && ScreenPlayer::Find(MakeId("rand"), true); });
    player.ClickView(MakeId("rand"));
    Await(player, "the new world", NewWorldReady);
    // A name for the world: the globe clicked with Shift held asks for one.
    if (!hands.Key(plat::kVkShift, true)) player.Fail("Shift could not be held");
    player.Pass();
    player.ClickView(MakeId("glob"));
    player.WaitUntil("the text query", [] { return QueryField() != nullptr; });
    if (!hands.Key(plat::kVkShift, false)) player.Fail("Shift could not be let go");
    player.Pass();
    // The offered name stands selected in the field: what is typed replaces it.
    log.world = kWorldNames[static_cast<std::size_t>(choices.Below(static_cast<int>(kWorldNames.size())))];
    player.Type(log.world);
    std::string shown;
    QueryField()->GetEditText(shown);
    if (shown != log.world) player.Fail("the text query shows \"" + shown + "\" after \"" + log.world + "\" was typed");
    TWindow* query = PosedWindow();
    ClickMiddleOf(player, ShownIn(query, MakeId("okay")));
    player.WaitUntil("the text query to close", [query] { return !Exists(query); });
    // The world made again under its name; the difficulty; the power the screen offers.
    Await(player, "the new world under its name", NewWorldReady);
    log.difficulty = static_cast<std::int16_t>(difficulty);
    player.ClickView(MakeId("dif0") + difficulty);
    player.ClickView(MakeId("okay"));
    ChooseTheCapitalsSite(player, choices, log);
}

void ChooseTheCapitalsSite(ScreenPlayer& player, PlayChoices& choices, CapitalRouteLog& log) {
    // The capital-site screen, its notice answered.
    Await(player, "the capital-site screen", [] { return SiteMap() && !PosedWindow(); });
    // The pointer resting on the map: the info bar says what a click does there.
    const Rect map = ScreenPlayer::CanvasRect(SiteMap());
    player.MoveTo(Point{(map.left + map.right) / 2, (map.top + map.bottom) / 2});
    const auto help = [] {
        auto* bar = dynamic_cast<TStaticText*>(ScreenPlayer::Find(MakeId("curs")));
        return bar ? bar->Text() : std::string();
    };
    player.WaitUntil("the info bar's help over the site map", [&help] { return !help().empty(); }, 400);
    log.help = help();
    // A whole tile in view that cannot carry the capital: refused with a notice saying why.
    if (TCitySiteView* site = SiteMap()) {
        const std::vector<std::int16_t> sites = CapitalSitesInView(*site);
        std::vector<std::int16_t> others;
        for (const std::int16_t tile : WholeTilesInView(*site))
            if (std::find(sites.begin(), sites.end(), tile) == sites.end()) others.push_back(tile);
        if (!others.empty()) {
            const std::int16_t tile = others[static_cast<std::size_t>(choices.Below(static_cast<int>(others.size())))];
            player.Click(CanvasPointOf(*site, tile));
            player.WaitUntil("the refusal of a tile that cannot carry the capital", NoticeWaits, 400);
            if (auto* text = dynamic_cast<TStaticText*>(PosedWindow()->FindSubView(MakeId("info")))) log.refusal = text->Text();
            AnswerNotices(player);
        }
    }
    // A site clicked on the map until the place-city dialog comes.
    for (;;) {
        TCitySiteView* site = SiteMap();
        if (!site) player.Fail("the capital-site screen went before a site was chosen");
        const std::vector<std::int16_t> tiles = CapitalSitesInView(*site);
        if (tiles.empty()) player.Fail("the site map shows no whole tile that can carry the capital");
        if (++log.siteAttempts > 5) player.Fail("five sites clicked without the place-city dialog");
        const std::int16_t tile = tiles[static_cast<std::size_t>(choices.Below(static_cast<int>(tiles.size())))];
        log.site = CanvasPointOf(*site, tile);
        log.tile = tile;
        player.Click(log.site);
        const auto dialog = [] { return PosedContent<TPlaceCityDialog>() != nullptr; };
        player.WaitUntil("the place-city dialog or a refusal", [&] { return dialog() || NoticeWaits(); });
        if (!dialog()) {
            AnswerNotices(player);
            continue;
        }
        TWindow* window = PosedWindow();
        if (auto* name = dynamic_cast<TEditText*>(window->FindSubView(MakeId("name")))) name->GetEditText(log.capitalName);
        ClickMiddleOf(player, ShownIn(window, MakeId("okay")));
        player.WaitUntil("the place-city dialog to close", [window] { return !Exists(window); });
        break;
    }
    Await(player, "the game to begin", [] {
        const std::int16_t screen = ScreenPlayer::Screen();
        return screen != kScreenCountryIntro && screen != TViewMgr::kNewGameScreen && screen != kScreenTitle;
    });
    log.placed = true;
}
