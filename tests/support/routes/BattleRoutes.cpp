#include "BattleRoutes.h"

#include <algorithm>
#include <functional>

#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "engine/SimMgr.h"
#include "framework/Ids.h"
#include "framework/StaticText.h"
#include "framework/UpDownPictureButton.h"
#include "framework/Window.h"
#include "gfx/QuickDraw.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Unit.h"
#include "military/MilitaryTexts.h"
#include "military/TacticalBattle.h"
#include "military/TacticalUnit.h"
#include "screens/battle/BattleReport.h"
#include "screens/battle/TacticalBattleView.h"
#include "screens/diplomacy/DiplomacyMapView.h"
#include "screens/map/MapDialog.h"
#include "screens/map/MapScreenLink.h"
#include "screens/toolbar/UnitToolbars.h"
#include "screens/ViewMgr.h"
#include "services/ScreenNumbers.h"
#include "services/StringSource.h"
#include "support/DiplomacyWalkSupport.h"
#include "support/routes/Labels.h"
#include "support/routes/UnitRoutes.h"

namespace {

// Unit turns the person ends by hand, and the most actions played by hand, before the rest
// is fought out.
constexpr int kHandPlayedTurns = 3;
constexpr int kHandPlayedSteps = 40;
// A guard: more battles than this for the person in one land phase is a loop.
constexpr int kMostBattlesInAPhase = 20;
// The deployment notice's title: entry 14 of the battles' texts.
constexpr std::int16_t kDeployNoticeTitleEntry = 14;

std::int16_t Screen() { return ScreenPlayer::Screen(); }

// The front-most posed window, when it matches the template.
bool Posed(const ScreenPlayer& player, std::int16_t number) {
    for (const SeenWindow& window : player.Windows())
        if (window.modal) return window.templateNumber == number;
    return false;
}

TMapDialog* CloseUp() { return dynamic_cast<TMapDialog*>(ScreenPlayer::Find(MakeId("DLOG"), true)); }

const TileRec* Tile(std::int16_t tile) { return gMapMgr && TileOnMap(tile) ? gMapMgr->GetTile(tile) : nullptr; }

// The tile's square on the close-up map, in the map's coordinates.
Rect SquareOf(TMapDialog* map, std::int16_t tile) {
    std::int16_t top = 0;
    std::int16_t left = 0;
    map->TileToView(tile, map->fScroll, top, left, map->fZoomDivisor);
    return Rect{left, top, static_cast<std::int16_t>(left + map->fTileSize), static_cast<std::int16_t>(top + map->fTileSize)};
}

bool WhollyShown(TMapDialog* map, std::int16_t tile) {
    const Rect square = SquareOf(map, tile);
    const Point size = map->GetSize();
    return square.left >= 0 && square.top >= 0 && square.right <= size.h && square.bottom <= size.v;
}

// Right clicks on the close-up map (each centres the map on the tile clicked) toward the
// tile, the shorter way round the world, until the map shows it whole. A click within the
// map moves it by at most half its size less half a tile: the guard allows for a tile the
// world's height and half its width away, and two clicks more.
void BringIntoView(ScreenPlayer& player, TMapDialog* map, std::int16_t tile) {
    const Point size = map->GetSize();
    const int half = map->fTileSize / 2;
    const int most = HexGrid::kRows * map->fTileSize / std::max(1, size.v / 2 - half) +
                     HexGrid::kColumns * map->fTileSize / 2 / std::max(1, size.h / 2 - half) + 2;
    for (int clicks = 0; !WhollyShown(map, tile); ++clicks) {
        if (clicks >= most)
            player.Fail(std::to_string(most) + " right clicks and the map does not show tile " + std::to_string(tile));
        const Rect square = SquareOf(map, tile);
        const auto toward = [half](int at, int extent) { return static_cast<std::int16_t>(std::clamp(at, half, extent - half)); };
        // The world goes round: a tile drawn more than half the world to the east lies
        // nearer to the west.
        const int world = HexGrid::kColumns * map->fTileSize;
        int x = (square.left + square.right) / 2;
        if (x - size.h / 2 > world / 2) x -= world;
        player.ClickAt(map, Point{toward(x, size.h), toward((square.top + square.bottom) / 2, size.v)}, plat::MouseButton::Right);
        player.Pass(5);
    }
}

// A click inside the tile as the close-up map shows it (brought into view first), in its
// upper right quarter (a click on a city's upper left quarter is the civilians').
void ClickTile(ScreenPlayer& player, TMapDialog* map, std::int16_t tile) {
    player.ClickAt(map, TileClickPoint(player, map, tile));
    player.Pass(5);
}

} // namespace

Point TileClickPoint(ScreenPlayer& player, TMapDialog* map, std::int16_t tile) {
    BringIntoView(player, map, tile);
    const Rect square = SquareOf(map, tile);
    const auto quarter = static_cast<std::int16_t>(map->fTileSize / 4);
    return Point{static_cast<std::int16_t>(square.right - quarter), static_cast<std::int16_t>(square.top + quarter)};
}

std::int16_t PlainTileOf(std::int16_t province) {
    const ProvinceRec* rec = gMapMgr ? gMapMgr->GetProvince(province) : nullptr;
    for (int i = 0; rec && i < rec->fTileCount && i < kProvinceTileSlots; ++i) {
        const std::int16_t tile = rec->fTiles[i];
        const TileRec* t = Tile(tile);
        if (t && t->fTerrain != kTerrainSea && (t->fSite & kSiteCapitalCity) == 0 && !t->fCivilians &&
            t->fMarker < 0)
            return tile;
    }
    return -1;
}

namespace {

// A province of the person's that holds land units able to march, beside a province of
// another country with a plain tile to click: every such pair, in the map's order.
struct Front {
    std::int16_t from = -1;
    std::int16_t target = -1;
};
std::vector<Front> Fronts(std::int16_t enemy) {
    std::vector<Front> fronts;
    const std::int16_t local = gSimMgr ? gSimMgr->fLocalPower : -1;
    for (std::int16_t p = 0; gMapMgr && p < kProvinceCount; ++p) {
        const ProvinceRec* home = gMapMgr->GetProvince(p);
        if (!home || home->fOwner != local || !Tile(home->fCapitalTile)) continue;
        bool army = false;
        for (TMilitaryUnit* unit = gMapMgr->FirstUnitInProvince(p); unit && !army; unit = unit->NextInProvince())
            army = unit->Owner() == local && unit->GetClass() != 0;
        if (!army) continue;
        for (int i = 0; i < home->fNeighbourCount && i < kProvinceNeighbourSlots; ++i) {
            const std::int16_t n = home->fNeighbours[i];
            const ProvinceRec* rec = n >= 0 ? gMapMgr->GetProvince(n) : nullptr;
            if (!rec || rec->fOwner == local || !Country(rec->fOwner)) continue;
            if (enemy >= 0 && rec->fOwner != enemy) continue;
            if (PlainTileOf(n) >= 0) fronts.push_back({p, n});
        }
    }
    return fronts;
}

// The person's provinces beside another country's (of `enemy`, when not -1), each reached
// from a province of the person's holding an army through the person's own provinces: the
// way from the army to the border, and the foreign province beyond it.
struct Way {
    std::vector<std::int16_t> provinces; // the army's province first, the border province last
    std::int16_t target = -1;
};

bool HoldsAnArmy(std::int16_t province, std::int16_t local) {
    for (TMilitaryUnit* unit = gMapMgr->FirstUnitInProvince(province); unit; unit = unit->NextInProvince())
        if (unit->Owner() == local && unit->GetClass() != 0) return true;
    return false;
}

// The shortest ways from any army of the person's to the border, in the map's order: a
// search through the person's provinces from every one holding an army at once.
std::vector<Way> WaysToTheBorder(std::int16_t enemy) {
    std::vector<Way> ways;
    const std::int16_t local = gSimMgr ? gSimMgr->fLocalPower : -1;
    if (!gMapMgr || local < 0) return ways;
    const auto own = [local](std::int16_t p) {
        const ProvinceRec* rec = p >= 0 && p < kProvinceCount ? gMapMgr->GetProvince(p) : nullptr;
        return rec && rec->fOwner == local && Tile(rec->fCapitalTile);
    };
    std::vector<std::int16_t> cameFrom(kProvinceCount, -2);
    std::vector<std::int16_t> ring;
    for (std::int16_t p = 0; p < kProvinceCount; ++p)
        if (own(p) && HoldsAnArmy(p, local)) {
            cameFrom[static_cast<std::size_t>(p)] = -1;
            ring.push_back(p);
        }
    while (!ring.empty() && ways.empty()) {
        std::vector<std::int16_t> next;
        for (const std::int16_t p : ring) {
            const ProvinceRec* home = gMapMgr->GetProvince(p);
            for (int i = 0; i < home->fNeighbourCount && i < kProvinceNeighbourSlots; ++i) {
                const std::int16_t n = home->fNeighbours[i];
                const ProvinceRec* rec = n >= 0 && n < kProvinceCount ? gMapMgr->GetProvince(n) : nullptr;
                if (!rec) continue;
                if (own(n)) {
                    if (cameFrom[static_cast<std::size_t>(n)] == -2) {
                        cameFrom[static_cast<std::size_t>(n)] = p;
                        next.push_back(n);
                    }
                    continue;
                }
                if (rec->fOwner == local || !Country(rec->fOwner) || (enemy >= 0 && rec->fOwner != enemy) ||
                    PlainTileOf(n) < 0)
                    continue;
                Way way;
                way.target = n;
                for (std::int16_t at = p; at >= 0; at = cameFrom[static_cast<std::size_t>(at)])
                    way.provinces.insert(way.provinces.begin(), at);
                ways.push_back(std::move(way));
            }
        }
        ring = std::move(next);
    }
    return ways;
}

TTacticalBattleView* Field() { return dynamic_cast<TTacticalBattleView*>(ScreenPlayer::Find(MakeId("DLOG"), true)); }

// The cells of the field the view shows whole whose cursor is `cursor`.
std::vector<int> CellsShowing(TTacticalBattleView* field, std::int16_t cursor) {
    std::vector<int> cells;
    TTacticalBattle* battle = field ? field->Battle() : nullptr;
    if (!battle) return cells;
    const Point size = field->GetSize();
    for (int cell = 0; cell < battle->CellCount(); ++cell) {
        const Rect r = field->Geometry().CellRect(cell);
        if (r.left < 0 || r.top < 0 || r.right > size.h || r.bottom > size.v) continue;
        if (battle->CursorForCell(cell) == cursor) cells.push_back(cell);
    }
    return cells;
}

// Of the cells offered for a move, the one nearest to a unit of the other side as the field
// shows them.
int TowardTheEnemy(const TTacticalBattle& battle, const std::vector<int>& moves) {
    const TTacticalUnit* current = battle.CurrentUnit();
    int best = moves.front();
    int bestDistance = 1 << 30;
    for (const int cell : moves)
        for (int other = 0; other < battle.CellCount(); ++other) {
            const TTacticalUnit* there = battle.UnitAt(other);
            if (!there || !current || there->fSide == current->fSide) continue;
            if (const int d = battle.HexDistance(cell, other); d < bestDistance) {
                bestDistance = d;
                best = cell;
            }
        }
    return best;
}

void ClickCell(ScreenPlayer& player, TTacticalBattleView* field, int cell) {
    const Rect r = field->Geometry().CellRect(cell);
    player.ClickAt(field, Point{static_cast<std::int16_t>((r.left + r.right) / 2), static_cast<std::int16_t>((r.top + r.bottom) / 2)});
    player.Pass(5);
}

// The field waits for the person: it takes clicks, and not every cell shows the cursor of
// the other side's turn.
bool PersonToMove() {
    TTacticalBattleView* field = Field();
    TTacticalBattle* battle = field ? field->Battle() : nullptr;
    if (!battle || battle->Result() != kBattleRunning || !field->InputEnabled() || PosedWindow()) return false;
    for (int cell = 0; cell < battle->CellCount(); ++cell)
        if (battle->CursorForCell(cell) != kTacCursorNotYours) return true;
    return false;
}

// A click on a city where a civilian stands does not select the army there, so the
// civilians are sent off first: each chosen by a click on the city's upper left quarter (the
// civilians' part), then a click on a neighbouring tile of the person's land sends it there.
// A civilian at work there shows its report instead: its "canc" takes it off the work (the
// cost refunded) and selects it. False when a civilian can go nowhere but the city's tile.
bool SendCiviliansOffTheCity(ScreenPlayer& player, PlayChoices& choices, TMapDialog* map, std::int16_t city) {
    const std::int16_t local = gSimMgr->fLocalPower;
    std::vector<std::int16_t> beside;
    for (const std::int16_t t : HexNeighbours(city)) {
        const TileRec* rec = Tile(t);
        if (rec && rec->fOwner == local && rec->fTerrain != kTerrainSea && (rec->fSite & kSiteCapitalCity) == 0)
            beside.push_back(t);
    }
    if (beside.empty()) player.Fail("no land of the person's beside the city " + std::to_string(city));
    for (int sent = 0; Tile(city)->fCivilians; ++sent) {
        if (sent >= 12) player.Fail("12 civilians sent and the city still holds one");
        BringIntoView(player, map, city);
        const Rect square = SquareOf(map, city);
        const auto quarter = static_cast<std::int16_t>(map->fTileSize / 4);
        player.ClickAt(map, Point{static_cast<std::int16_t>(square.left + quarter), static_cast<std::int16_t>(square.top + quarter)});
        player.Pass(5);
        if (Posed(player, TViewMgr::kCivilianReportWindow)) {
            TView* cancel = PosedWindow()->FindSubView(MakeId("canc"));
            if (!cancel) player.Fail("the civilian report has no \"canc\"");
            player.ClickAt(cancel, Point{static_cast<std::int16_t>(cancel->GetSize().h / 2), static_cast<std::int16_t>(cancel->GetSize().v / 2)});
            player.WaitUntil("the civilian report to close", [] { return !PosedWindow(); });
        }
        // A tile next door the map marks open to the civilian selected (an engineer's work
        // lies only where a railway or a fort can go), else any of the person's land it marks.
        std::vector<std::int16_t> open;
        for (const std::int16_t t : beside)
            if (Tile(t)->fOrderMask == 0) open.push_back(t);
        for (std::int16_t t = 0; open.empty() && t < HexGrid::kTiles; ++t) {
            const TileRec* rec = Tile(t);
            if (t != city && rec->fOrderMask == 0 && rec->fOwner == local && rec->fTerrain != kTerrainSea) open.push_back(t);
        }
        // A civilian the map lets go nowhere but its own tile (an engineer with no railway or
        // fort to build next door) keeps the city: the army there cannot be chosen this way.
        if (open.empty()) return false;
        const TCivUnit* going = TheGameUnitManagers().SelectedCivilian();
        ClickTile(player, map, open[static_cast<std::size_t>(choices.Below(static_cast<int>(open.size())))]);
        // An engineer sent next door is asked what to build there: the first work it offers.
        Await(player, "the map after the civilian's order",
              [&] { return MapWaits() || Posed(player, TViewMgr::kConstructionWindow); });
        if (Posed(player, TViewMgr::kConstructionWindow)) {
            TView* chosen = nullptr;
            for (const std::int32_t id : {MakeId("fort"), MakeId("rail"), MakeId("port"), MakeId("cncl")})
                if (TView* button = PosedWindow()->FindSubView(id); !chosen && button && button->IsShown() && button->IsEnabled())
                    chosen = button;
            if (!chosen) player.Fail("the construction options offer nothing, not even \"cncl\"");
            player.ClickAt(chosen, Point{static_cast<std::int16_t>(chosen->GetSize().h / 2), static_cast<std::int16_t>(chosen->GetSize().v / 2)});
            Await(player, "the map after the engineer's order", MapWaits);
        }
        // An order refused (a railway the treasury cannot pay for, answered with a notice):
        // the civilian keeps the city.
        if (going && going->Location() == city && going->Order() == kCivAwaitingOrders) return false;
    }
    return true;
}

// A screen of the turn that waits for the person's answer before the game goes on: a
// resolution to accept or reject, or a screen with its "end ".
bool ChoiceWaits() {
    if (PosedWindow()) return false;
    const std::int16_t screen = Screen();
    if (screen == kScreenTradeResolution || screen == kScreenDiplomacyResolution)
        return ScreenPlayer::Find(MakeId("acce"), true) && ScreenPlayer::Find(MakeId("reje"), true);
    return screen != kScreenMap && screen != TViewMgr::kBattleScreen && ScreenPlayer::Find(MakeId("end "), true);
}

void AnswerChoice(ScreenPlayer& player, PlayChoices& choices) {
    if (ScreenPlayer::Find(MakeId("acce"), true)) {
        player.ClickView(choices.Below(2) == 0 ? MakeId("acce") : MakeId("reje"));
    } else {
        player.ClickView(MakeId("end "));
    }
    player.Pass(5);
}

// The army tool bar's placards: the upper arrow of each class shown releases one held unit
// of it, clicked until its number of units ready to march stops growing.
void ReleaseHeldUnits(ScreenPlayer& player) {
    player.WaitUntil("the army tool bar", [] { return ScreenPlayer::Find(MakeId("uarm")) != nullptr; });
    for (int k = 0; k < TArmyToolbar::kClassCount; ++k) {
        auto* arrow = dynamic_cast<TNumberedArrowButton*>(ScreenPlayer::Find(MakeId("arr0") + k, true));
        for (int clicks = 0; arrow && clicks < 8; ++clicks) {
            const std::int16_t ready = arrow->GetNumber();
            player.ClickAt(arrow, Point{5, 10});
            player.Pass(3);
            if (arrow->GetNumber() <= ready) break;
        }
    }
}

} // namespace

bool SelectTheArmyOf(ScreenPlayer& player, PlayChoices& choices, std::int16_t province) {
    TMapDialog* map = CloseUp();
    if (!map) player.Fail("the map shows no close-up");
    const std::int16_t city = gMapMgr->GetProvince(province)->fCapitalTile;
    if (!SendCiviliansOffTheCity(player, choices, map, city)) return false;
    for (int tries = 0;; ++tries) {
        // A civilian or a fleet still chosen would take the click on the city as its order.
        LeaveNoCivilianOrFleetChosen(player);
        map = CloseUp();
        if (!map) player.Fail("the map shows no close-up");
        ClickTile(player, map, city);
        // A click on the city of the army already selected opens its garrison: read, and
        // closed with its "okay", the army stays selected.
        if (Posed(player, TViewMgr::kGarrisonWindow)) {
            if (!player.AnswerNotice()) player.Fail("the garrison offers no \"okay\"");
            Await(player, "the map after the garrison", MapWaits);
        }
        auto* bar = dynamic_cast<TArmyToolbar*>(ScreenPlayer::Find(MakeId("uarm")));
        if (bar && bar->GetProvince() == province) break;
        // With another army chosen, the map goes on from the city's (whose units all hold,
        // none awaiting orders) to the next army that has units to order: that one is done
        // for the turn, until no other army takes the map's choice from the city's.
        if (tries >= 20) player.Fail("20 armies done and the city of province " + std::to_string(province) + " is not chosen");
        TView* done = bar ? bar->FindSubView(MakeId("done")) : nullptr;
        if (!done) player.Fail("a click on the city of province " + std::to_string(province) + " chose no army");
        player.ClickAt(done, Point{static_cast<std::int16_t>(done->GetSize().h / 2), static_cast<std::int16_t>(done->GetSize().v / 2)});
        Await(player, "the map after the army's done", MapWaits);
    }
    ReleaseHeldUnits(player);
    return true;
}

namespace {

int MarkedTiles() {
    int marked = 0;
    for (std::int16_t tile = 0; tile < HexGrid::kTiles; ++tile)
        if (gMapMgr->GetTile(tile)->fMarker >= 0) ++marked;
    return marked;
}

// The selected army sent by a click on a plain tile of the person's province; true when the
// march's marker came (a refusal comes as a notice, answered).
bool SendTheArmyTo(ScreenPlayer& player, TMapDialog* map, std::int16_t province) {
    const std::int16_t tile = PlainTileOf(province);
    if (tile < 0) return false;
    const int before = MarkedTiles();
    ClickTile(player, map, tile);
    Await(player, "the map after the march's order", MapWaits);
    return MarkedTiles() > before;
}

// The battle's end window: its heading read, its "okay" clicked.
void ReadTheBattleEnd(ScreenPlayer& player, BattleLog& log) {
    if (auto* title = dynamic_cast<TStaticText*>(ScreenPlayer::Find(MakeId("titl")))) title->GetText(log.endTitle);
    player.ClickView(MakeId("okay"));
}

// A battle on the field with the person's side to play: deployment by clicks where the
// cursor offers it, a few unit turns by hand, the rest fought out, up to its end window
// (read and closed).
void FightOnTheField(ScreenPlayer& player, PlayChoices& choices, BattleLog& log) {
    log.fought = true;
    ++log.battles;
    const int firedBefore = log.fired;
    const int endedBefore = log.ended;
    DeployByClicks(player, choices, log);
    TTacticalBattleView* field = Field();
    // Unit turns by hand until a shot has been fired and a few turns ended: a shot (or a
    // charge) where the cursor offers one, else one move toward the nearest enemy; then the
    // unit's turn ended with "done".
    const TTacticalUnit* movedLast = nullptr;
    for (int steps = 0; (log.fired == firedBefore || log.ended - endedBefore < kHandPlayedTurns) && steps < kHandPlayedSteps; ++steps) {
        player.WaitUntil("the person's unit to move", [] { return PersonToMove() || PosedWindow() || !Field(); });
        if (!PersonToMove()) break;
        field = Field();
        const TTacticalUnit* unit = field->Battle()->CurrentUnit();
        std::vector<int> shots = CellsShowing(field, kTacCursorFire);
        for (const int cell : CellsShowing(field, kTacCursorMelee)) shots.push_back(cell);
        const std::vector<int> moves = CellsShowing(field, kTacCursorMove);
        if (!shots.empty()) {
            ClickCell(player, field, shots[static_cast<std::size_t>(choices.Below(static_cast<int>(shots.size())))]);
            ++log.fired;
        } else if (!moves.empty() && unit != movedLast) {
            ClickCell(player, field, TowardTheEnemy(*field->Battle(), moves));
            movedLast = unit;
            ++log.moved;
        } else {
            player.ClickView(MakeId("done"));
            ++log.ended;
        }
        player.Pass(5);
    }
    // The rest fought out.
    player.WaitUntil("the auto button", [&] {
        return Posed(player, TViewMgr::kBattleEndWindow) || (PersonToMove() && ScreenPlayer::Find(MakeId("auto"), true));
    });
    if (!Posed(player, TViewMgr::kBattleEndWindow)) player.ClickView(MakeId("auto"));
    player.WaitUntil("the battle's end window", [&] { return Posed(player, TViewMgr::kBattleEndWindow); });
    ReadTheBattleEnd(player, log);
}

} // namespace

TMapDialog* CloseUpMap() { return CloseUp(); }

bool FieldWaitsForThePerson() { return PersonToMove(); }

void ClickMapTile(ScreenPlayer& player, TMapDialog* map, std::int16_t tile) { ClickTile(player, map, tile); }

bool ChooseLandBattlesOnScreen(ScreenPlayer& player) {
    player.ClickView(MakeId("Flag"));
    Await(player, "the game menu", [] { return ScreenPlayer::Find(MakeId("pref"), true) != nullptr; });
    player.ClickView(MakeId("pref"));
    Await(player, "the preferences", [] { return Screen() == kScreenPreferences && ScreenPlayer::Find(MakeId("opte"), true); });
    auto* box = dynamic_cast<TCzechBox*>(ScreenPlayer::Find(MakeId("opte"), true));
    const bool checked = box && !box->IsChecked();
    if (checked) {
        player.ClickView(MakeId("opte"));
        player.WaitUntil("the battles' box checked", [box] { return box->IsChecked(); });
    }
    player.ClickView(MakeId("okay"));
    Await(player, "the map after the preferences", MapWaits);
    return checked;
}

std::int16_t DeclareWarOnANeighbour(ScreenPlayer& player, PlayChoices& choices) {
    std::vector<std::int16_t> targets;
    if (const std::vector<Front> fronts = Fronts(-1); !fronts.empty()) {
        for (const Front& front : fronts) targets.push_back(front.target);
    } else {
        // No army stands on a border: the nearest countries an army can march to.
        for (const Way& way : WaysToTheBorder(-1)) targets.push_back(way.target);
    }
    if (targets.empty()) return -1;
    // The seeded one first; where the country refuses (a notice says why), the others in turn.
    const std::size_t first = static_cast<std::size_t>(choices.Below(static_cast<int>(targets.size())));
    std::vector<std::int16_t> tried;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const std::int16_t enemy = gMapMgr->GetProvince(targets[(first + i) % targets.size()])->fOwner;
        if (std::find(tried.begin(), tried.end(), enemy) != tried.end()) continue;
        tried.push_back(enemy);
        if (DeclareWarOn(player, enemy)) return enemy;
    }
    return -1;
}

bool DeclareWarOn(ScreenPlayer& player, std::int16_t enemy) {
    OpenFromMap(player, MakeId("dipl"), kScreenDiplomacy);
    player.ClickView(MakeId("trtt"));
    player.Pass(5);
    // The treaties' war button, clicked once its label says "War".
    TView* war = ScreenPlayer::Find(MakeId("scr4"), true);
    if (!war) player.Fail("the treaties show no war button");
    ClickLabelled(player, war, kScreenDiplomacy, "scr4");
    player.Pass(5);
    auto* map = dynamic_cast<TDiplomacyMapView*>(ScreenPlayer::Find(MakeId("main"), true));
    if (!map) player.Fail("the diplomacy screen shows no political map");
    PicHandle handle = GetPicture(static_cast<short>(TDiplomacyMapView::kFirstPattern));
    CDib* pattern = handle && *handle ? (*handle)->dib : nullptr;
    const Point at = pattern ? CountryPointToClick(*map, enemy, pattern) : Point{-1, -1};
    if (handle) DisposePicture(handle);
    if (at.h < 0) player.Fail("no point inside country " + std::to_string(enemy) + " on the political map");
    player.ClickAt(map, at);
    player.Pass(5);
    // A refusal comes as a notice: answered on the way back.
    Await(player, "the diplomacy screen", [] { return Screen() == kScreenDiplomacy && !PosedWindow(); });
    LeaveToMap(player);
    const std::int16_t local = gSimMgr ? gSimMgr->fLocalPower : -1;
    const auto* power = dynamic_cast<const TGreatPower*>(Country(local));
    return power && (power->DiplomacyPolicy(enemy) == kDeclareWar || CountriesAtWar(local, enemy));
}

bool MarchOnTheEnemy(ScreenPlayer& player, PlayChoices& choices, std::int16_t enemy, MarchLog& log) {
    const std::vector<Front> fronts = Fronts(enemy);
    if (fronts.empty()) return false;
    // The seeded front first; where a civilian keeps the city, the next.
    const std::size_t first = static_cast<std::size_t>(choices.Below(static_cast<int>(fronts.size())));
    std::size_t tried = 0;
    for (; tried < fronts.size(); ++tried)
        if (SelectTheArmyOf(player, choices, fronts[(first + tried) % fronts.size()].from)) break;
    if (tried == fronts.size()) return false;
    TMapDialog* map = CloseUp();
    const Front front = fronts[(first + tried) % fronts.size()];
    log.from = front.from;
    log.target = front.target;
    // The city selected its province's army; a tile of the enemy's province beside it orders
    // the attack, whose marker then stands on the border.
    ClickTile(player, map, PlainTileOf(front.target));

    Await(player, "the map after the attack's order", MapWaits);
    std::int16_t marker = -1;
    const ProvinceRec* home = gMapMgr->GetProvince(front.from);
    for (int i = 0; i < home->fNeighbourCount && i < kProvinceNeighbourSlots; ++i)
        if (home->fNeighbours[i] == front.target) marker = home->fBorderTiles[i];
    const TileRec* markerTile = Tile(marker);
    if (!markerTile || markerTile->fMarker < 0) player.Fail("no attack marker stands on the border after the order");
    // The marker opens the army report: its composition read, "okay" lets the army march. A
    // civilian standing on the marker's tile takes the click there: the march stands unread.
    if (markerTile->fCivilians) return true;
    // The order went on to the next unit: a civilian or a fleet chosen would take the click.
    LeaveNoCivilianOrFleetChosen(player);
    map = CloseUp();
    if (!map) player.Fail("the map shows no close-up");
    ClickTile(player, map, marker);
    player.WaitUntil("the army report", [&] { return Posed(player, TViewMgr::kArmyReportWindow); });
    if (auto* whom = dynamic_cast<TStaticText*>(ScreenPlayer::Find(MakeId("whom")))) whom->GetText(log.armyReport);
    player.ClickView(MakeId("okay"));
    Await(player, "the map after the army report", MapWaits);
    return true;
}

std::int16_t AttackANeighbourOnTheSecondTurn(ScreenPlayer& player, PlayChoices& choices, PlaythroughLog& log,
                                             MarchLog& march) {
    StartAGameToItsFirstMap(player, choices, log);
    ChooseLandBattlesOnScreen(player);
    const std::int16_t enemy = DeclareWarOnANeighbour(player, choices);
    if (enemy < 0) player.Fail("no foreign neighbour on the map");
    PlayOnToTheNextMap(player, choices, log);
    if (!MarchOnTheEnemy(player, choices, enemy, march)) player.Fail("no province beside the enemy on the map");
    return enemy;
}

Approach ApproachTheEnemy(ScreenPlayer& player, PlayChoices& choices, std::int16_t enemy, MarchLog& log) {
    if (!Fronts(enemy).empty()) return Approach::AtTheFront;
    const std::vector<Way> ways = WaysToTheBorder(enemy);
    if (ways.empty()) return Approach::NoWay;
    const Way& way = ways[static_cast<std::size_t>(choices.Below(static_cast<int>(ways.size())))];
    log.from = way.provinces.front();
    log.target = way.target;
    if (!SelectTheArmyOf(player, choices, way.provinces.front())) return Approach::NoWay;
    TMapDialog* map = CloseUp();
    // Straight to the border when the transport pays for it; else one province on.
    log.to = way.provinces.back();
    if (way.provinces.size() > 2 && SendTheArmyTo(player, map, log.to)) return Approach::OnTheWay;
    log.to = way.provinces[1];
    if (!SendTheArmyTo(player, map, log.to)) player.Fail("no march marker after the army was sent to province " + std::to_string(log.to));
    return Approach::OnTheWay;
}

void DeployByClicks(ScreenPlayer& player, PlayChoices& choices, BattleLog& log) {
    const int deployedBefore = log.deployed;
    for (std::vector<int> cells; !(cells = CellsShowing(Field(), kTacCursorDeploy)).empty();) {
        ClickCell(player, Field(), cells[static_cast<std::size_t>(choices.Below(static_cast<int>(cells.size())))]);
        ++log.deployed;
        if (log.deployed - deployedBefore > 40) player.Fail("40 deployments and the field still offers more");
        player.WaitUntil("the field after the deployment", [&] { return PersonToMove() || PosedWindow() || Field() == nullptr; });
    }
}

// The map's "DONE", then what the turn brings answered until the land battle's field waits
// for the person, its end window is up, or the turn went by without one (the map or the
// battle report waits).
void EndTurnToTheBattle(ScreenPlayer& player, PlayChoices& choices) {
    while (!EndTurn(player)) {
        Await(player, "the map after the advisor", MapWaits);
    }
    const auto there = [&] {
        return PersonToMove() || DeploymentNoticeWaits() || Posed(player, TViewMgr::kBattleEndWindow) || MapWaits() ||
               Screen() == kScreenBattleReport;
    };
    for (int answers = 0;; ++answers) {
        if (answers > 50) player.Fail("50 answers on the way to the battle screen");
        Await(player, "the battle screen", [&] { return there() || ChoiceWaits(); });
        if (there()) return;
        AnswerChoice(player, choices);
    }
}

bool EndTurnToTheBattleField(ScreenPlayer& player, PlayChoices& choices) {
    EndTurnToTheBattle(player, choices);
    return PersonToMove() || DeploymentNoticeWaits();
}

bool DeploymentNoticeWaits() {
    TWindow* posed = PosedWindow();
    if (!posed || Screen() != TViewMgr::kBattleScreen) return false;
    auto* title = dynamic_cast<TStaticText*>(posed->FindSubView(MakeId("titl")));
    TView* cancel = posed->FindSubView(MakeId("cncl"));
    if (!title || !cancel || !cancel->IsShown() || !cancel->IsEnabled()) return false;
    std::string words;
    title->GetText(words);
    return words.find(GetGameString(kBattleTextList, kDeployNoticeTitleEntry)) != std::string::npos;
}

void AnswerTheDeploymentNotice(ScreenPlayer& player, bool generals, BattleLog& log,
                               const std::function<void(const std::string&)>& snapshot) {
    if (!DeploymentNoticeWaits()) player.Fail("no deployment notice stands over the field");
    ++log.notices;
    if (auto* text = dynamic_cast<TStaticText*>(PosedWindow()->FindSubView(MakeId("info")))) text->GetText(log.noticeText);
    if (snapshot) snapshot("2020-deployment-notice");
    player.ClickView(MakeId(generals ? "okay" : "cncl"));
    Await(player, "the field after the deployment notice",
          [&] { return PersonToMove() || Posed(player, TViewMgr::kBattleEndWindow); });
}

bool FightTheLandBattle(ScreenPlayer& player, PlayChoices& choices, BattleLog& log, PlaythroughLog& played,
                        const std::function<void(const std::string&)>& snapshot) {
    // The turn's phases run; the land phase brings the battle screen. The screens that come
    // before it are answered on the way.
    EndTurnToTheBattle(player, choices);
    const auto battle = [&] {
        return PersonToMove() || DeploymentNoticeWaits() || Posed(player, TViewMgr::kBattleEndWindow);
    };
    // Every battle of the phase the person's side plays comes to the field in turn: its own
    // attack, and an attack on one of its provinces (a counter-attack among them). Each asks
    // first whether the generals deploy the person's side. A battle decided before anyone
    // moves shows only its end window.
    for (int battles = 0; battle();) {
        if (++battles > kMostBattlesInAPhase)
            player.Fail(std::to_string(kMostBattlesInAPhase) + " battles on the field in one phase");
        if (DeploymentNoticeWaits()) AnswerTheDeploymentNotice(player, log.letTheGeneralsDeploy, log, snapshot);
        if (PersonToMove()) {
            FightOnTheField(player, choices, log);
        } else {
            ReadTheBattleEnd(player, log);
        }
        Await(player, "the battle report", [&] {
            return battle() || (Screen() == kScreenBattleReport && ScreenPlayer::Find(MakeId("info"), true)) || MapWaits();
        });
    }
    // The battle report screen marks the battle.
    Await(player, "the battle report", [] {
        return (Screen() == kScreenBattleReport && ScreenPlayer::Find(MakeId("info"), true)) || MapWaits();
    });
    if (Screen() == kScreenBattleReport) {
        if (auto* reports = dynamic_cast<TBattleReportView*>(ScreenPlayer::Find(MakeId("main")))) {
            if (const BattleReportRec* shown = reports->Report(reports->ShownReport())) log.reportPlace = shown->fLocation;
        }
        player.ClickView(MakeId("info"));
        player.WaitUntil("the casualty book", [&] { return Posed(player, TBattleReportView::kDetailWindow); });
        log.bookOpened = true;
        player.ClickView(MakeId("okay"));
        player.WaitUntil("the battle report again", [] { return !PosedWindow(); });
        player.ClickView(MakeId("okay"));
    }
    // On to the next turn's map, what comes on the way answered.
    return PlayOnToTheMap(player, choices, played);
}
