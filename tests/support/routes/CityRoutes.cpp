#include "support/routes/CityRoutes.h"

#include <algorithm>
#include <numeric>

#include "framework/Ids.h"
#include "framework/McWindow.h"
#include "framework/NumberText.h"
#include "framework/Window.h"
#include "screens/city/BuildingViews.h"
#include "screens/city/CityProductionView.h"
#include "services/ScreenNumbers.h"
#include "support/CityWalkSupport.h"

namespace {

// The front-most window posed modally, or null.
TWindow* Posed() {
    for (TWindow* window : gWindowList)
        if (window->IsVisible() && window->IsModal() && window->IsPosed()) return window;
    return nullptr;
}

// The content of the posed window when it is of class V.
template <class V> V* PosedContent() {
    TWindow* window = Posed();
    return window ? dynamic_cast<V*>(window->FindSubView(MakeId("DLOG"))) : nullptr;
}

bool CityDialogPosed() {
    return PosedContent<TBuildingConstructionView>() != nullptr || PosedContent<TBuildingExpansionView>() != nullptr;
}

// A notice over the screen (not one of the city's dialogs) that waits for its "okay".
bool NoticeWaits() {
    TWindow* window = Posed();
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

// A click on the window's close box, in the caption above its client area.
void CloseByItsBox(ScreenPlayer& player, TWindow* window) {
    const WindowDecoration decoration = DecorationForKind(window->GetWindowKindValue(), window->HasCloseBox());
    const Rect box = CloseBoxRect(decoration, InsetsOf(decoration), window->GetSize().h);
    if (box.isEmpty()) player.Fail("the building's window has no close box");
    const Point at = window->GetLocation();
    player.Click(Point{at.h + (box.left + box.right) / 2, at.v + (box.top + box.bottom) / 2});
    player.WaitUntil("the building's window to close", [window] { return !Exists(window); }, 200);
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
    TWindow* dialog = Posed();
    TView* okay = ShownIn(dialog, MakeId("okay"));
    TView* cancel = ShownIn(dialog, MakeId("cncl"));
    if (!cancel) player.Fail("the city's dialog shows no cancel");
    TView* warning = dialog->FindSubView(MakeId("warn"));
    if (!okay && warning && warning->IsVisible()) log.unaffordable.push_back(building);
    const bool yes = take && okay;
    ClickMiddleOf(player, yes ? okay : cancel);
    player.WaitUntil("the city's dialog to close", [dialog] { return !Exists(dialog); }, 400);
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
            player.WaitUntil("the expansion dialog", [] { return PosedContent<TBuildingExpansionView>() != nullptr; }, 400);
            if (AnswerCityDialog(player, true, building, log)) log.expanded = building;
        }
        if (TBuildingView* still = WindowOf(building)) CloseByItsBox(player, still->GetWindow());
        if (log.expanded >= 0) break;
    }
    LeaveToMap(player);
}
