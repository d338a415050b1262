// The world view: cursor tracking, click routing, the selection marker, terrain help, the
// reveal pause and the developer keys that every map view shares.

#include "screens/map/WorldView.h"

#include "ai/CityInteriorMinister.h"
#include "engine/SimMgr.h"
#include "framework/Command.h"
#include "framework/HostWindow.h"
#include "gfx/QuickDraw.h"
#include "map/CivMgr.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "map/Unit.h"
#include "military/ArmyMgr.h"
#include "military/NavyMgr.h"
#include "port/plat/DebugLog.h"
#include "port/plat/Hosts.h"
#include "port/plat/Keys.h"
#include "port/plat/Platform.h"
#include "screens/ViewMgr.h"
#include "services/Services.h"

// Turns pointer movement, clicks and keys over a map into cursors, unit commands and selection
// markers, leaving geometry and marker drawing to overrides of the empty hooks. A point goes
// through ViewToTile to a tile and quadrant, and the map screen's mode, found by climbing the
// superviews, decides which unit managers are asked and in what order. Movement stores its result
// in fCursorId and the fLast fields, which DoSetCursor and the next movement read. Help and
// developer clicks store their tile in a field before raising an event. The managers are reached
// through small adapters that answer neutrally when a manager is absent.
KV_IMPLEMENT_CLASS(TWorldView, TView)

// ---- the game's managers ------------------------------------------------------------------

namespace {

// The cast gives null both for an empty service slot and for a manager of another type, so the
// adapters below test the pointer before each use.
TArmyMgr* Army() { return dynamic_cast<TArmyMgr*>(Services().armyMgr); }

} // namespace

// The click is only classified here, not carried out, and its class is then turned into a cursor
// id. An answer of 0 means no cursor, which lets CursorFor ask the next manager.
std::int16_t GameUnitManagers::ArmyCursorForTile(std::int16_t tile, std::int16_t quadrant) {
    TArmyMgr* army = Army();
    return army ? ArmyClickCursor(army->ClassifyArmyClick(tile, quadrant), false) : std::int16_t{0};
}
std::int16_t GameUnitManagers::ArmyCursor(std::int16_t tile, std::int16_t quadrant) {
    TArmyMgr* army = Army();
    return army ? army->ArmyCursor(tile, quadrant) : std::int16_t{0};
}
std::int16_t GameUnitManagers::SeaTileCursor(std::int16_t tile) {
    // Both navy cursor queries are static, so they need the map rather than a navy manager object;
    // the click handlers below need gNavyMgr itself.
    return gMapMgr ? TNavyMgr::SeaTileCursor(tile) : std::int16_t{0};
}
std::int16_t GameUnitManagers::NavyCursorForTile(std::int16_t tile) {
    return gMapMgr ? TNavyMgr::NavyCursorForTile(tile) : std::int16_t{0};
}
std::int16_t GameUnitManagers::CivCursorForTile(std::int16_t tile, std::int16_t quadrant) {
    TCivMgr* civ = CivMgr();
    return civ ? civ->CursorForTile(tile, quadrant) : std::int16_t{0};
}
std::int16_t GameUnitManagers::CivIdleCursorForTile(std::int16_t tile, std::int16_t quadrant) {
    TCivMgr* civ = CivMgr();
    return civ ? civ->IdleCursorForTile(tile, quadrant) : std::int16_t{0};
}
bool GameUnitManagers::ArmyClick(std::int16_t tile, std::int16_t quadrant) {
    TArmyMgr* army = Army();
    return army && army->HandleClick(tile, quadrant);
}
bool GameUnitManagers::ArmySelectionClick(std::int16_t tile, std::int16_t quadrant) {
    TArmyMgr* army = Army();
    return army && army->HandleSelectionClick(tile, quadrant);
}
bool GameUnitManagers::NavyClick(std::int16_t tile) { return gNavyMgr && gNavyMgr->HandleClick(tile) != 0; }
bool GameUnitManagers::NavySelectionClick(std::int16_t tile) {
    return gNavyMgr && gNavyMgr->HandleSelectionClick(tile) != 0;
}
bool GameUnitManagers::CivClickTile(std::int16_t tile, std::int16_t quadrant) {
    TCivMgr* civ = CivMgr();
    return civ && civ->ClickTile(tile, quadrant);
}
bool GameUnitManagers::CivCommand(std::int16_t tile, std::int16_t quadrant) {
    TCivMgr* civ = CivMgr();
    return civ && civ->HandleCommand(tile, quadrant);
}
TCivUnit* GameUnitManagers::SelectedCivilian() {
    TCivMgr* civ = CivMgr();
    return civ ? civ->Selected() : nullptr;
}
// Without an army manager the answer is -1, which DrawSelection hands to GetProvince like any
// other province number.
std::int16_t GameUnitManagers::SelectedProvince() {
    TArmyMgr* army = Army();
    return army ? army->SelectedProvince() : std::int16_t{-1};
}

// The adapter object is built on the first call and lives until the program ends, so the returned
// reference may be kept.
GameUnitManagers& TheGameUnitManagers() {
    static GameUnitManagers managers;
    return managers;
}

// ---- construction ---------------------------------------------------------------------------

TWorldView::TWorldView() = default;

// Only the view geometry and the managers are taken over. Cursor history and fAlive are left out:
// if two views shared that flag, destroying one would mark the other as gone too.
TWorldView::TWorldView(const TWorldView& other)
    : TView(other), fScroll(other.fScroll), fZoomDivisor(other.fZoomDivisor), fTileSize(other.fTileSize),
      fManagers(other.fManagers) {}

// Writes through the shared flag, so a RevealTile still waiting in its loop, which holds its own
// reference to it, learns that the view is gone.
TWorldView::~TWorldView() { *fAlive = false; }

void TWorldView::FinishCreate(std::int32_t context) { TView::FinishCreate(context); }

// The nearest enclosing view that implements the link wins. The search is repeated on each call,
// so it follows a view moved to another parent.
IMapScreenLink& TWorldView::MapScreen() const {
    for (TView* view = GetSuperView(); view != nullptr; view = view->GetSuperView()) {
        if (auto* link = dynamic_cast<IMapScreenLink*>(view)) return *link;
    }
    // A view outside any map screen gets this shared stand-by link, so callers can use the result
    // without a null test.
    static IMapScreenLink none;
    return none;
}

// The parameters are local copies that WrapColumnRow changes in place, so wrapping has to come
// before the index is computed.
std::int16_t TWorldView::WrappedTile(int column, int row) {
    WrapColumnRow(column, row);
    return static_cast<std::int16_t>(TileIndex(column, row));
}

// ---- empty operations of the base --------------------------------------------------------------

void TWorldView::DrawCivilianMarker(TCivUnit*, std::int16_t, std::int16_t, std::int16_t, std::int16_t) {}
void TWorldView::DrawArmyMarker(std::int16_t, const Rect&, std::int16_t) {}
void TWorldView::DrawFleetMarker(std::int16_t, const Rect&, std::int16_t) {}
void TWorldView::MarkTargets() {}
void TWorldView::TileToView(std::int16_t, Point, std::int16_t&, std::int16_t&, std::int16_t) {}
// The outputs stay untouched here and in TileToView, which is why callers set theirs to 0 before
// the call.
void TWorldView::ViewToTile(Point, std::int16_t&, std::int16_t&, std::int16_t&) {}
void TWorldView::CenterOnTile(std::int16_t) {}
void TWorldView::ScrollToTile(std::int16_t) {}
void TWorldView::ScrollTo(std::int16_t, std::int16_t) {}
void TWorldView::RedrawTile(std::int16_t) {}
// With this answer RevealTile takes its redraw and centring path for every tile until a subclass
// overrides the test.
bool TWorldView::IsTileVisible(std::int16_t) { return false; }

// ---- the cursor -------------------------------------------------------------------------------

std::int16_t TWorldView::CursorFor(std::int16_t tile, std::int16_t quadrant) {
    IMapUnitManagers& m = Managers();
    using Ask = std::int16_t (*)(IMapUnitManagers&, std::int16_t, std::int16_t);
    // These lambdas capture nothing, so they convert to one plain function pointer type and can
    // share the order table. The sea and navy ones drop the quadrant to fit the same signature.
    static constexpr Ask kArmyIdle = [](IMapUnitManagers& x, std::int16_t t, std::int16_t q) {
        return x.ArmyCursorForTile(t, q);
    };
    static constexpr Ask kArmy = [](IMapUnitManagers& x, std::int16_t t, std::int16_t q) { return x.ArmyCursor(t, q); };
    static constexpr Ask kSea = [](IMapUnitManagers& x, std::int16_t t, std::int16_t) { return x.SeaTileCursor(t); };
    static constexpr Ask kNavy = [](IMapUnitManagers& x, std::int16_t t, std::int16_t) {
        return x.NavyCursorForTile(t);
    };
    static constexpr Ask kCiv = [](IMapUnitManagers& x, std::int16_t t, std::int16_t q) {
        return x.CivCursorForTile(t, q);
    };
    static constexpr Ask kCivIdle = [](IMapUnitManagers& x, std::int16_t t, std::int16_t q) {
        return x.CivIdleCursorForTile(t, q);
    };
    const std::int16_t mode = MapScreen().Mode();
    if (mode == kMapModeCitySite) {
        // Choosing a city site bypasses the unit managers: a tile whose fOrderMask is 0 gets the
        // site cursor, while a set mask or a missing record gives the arrow.
        const TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
        return rec != nullptr && rec->fOrderMask == 0 ? kMapCursorCitySite : kMapCursorArrow;
    }
    // The other two kinds of unit show their select-me cursors first; the mode's command
    // cursor comes last.
    Ask order[3];
    switch (mode) {
    case kMapModeCivilian: order[0] = kArmyIdle, order[1] = kSea, order[2] = kCiv; break;
    case kMapModeArmy: order[0] = kCivIdle, order[1] = kSea, order[2] = kArmy; break;
    case kMapModeNavy: order[0] = kCivIdle, order[1] = kArmyIdle, order[2] = kNavy; break;
    default: order[0] = kCivIdle, order[1] = kArmyIdle, order[2] = kSea; break;
    }
    std::int16_t id = 0;
    // The first non-zero answer ends the search. In army mode, for example, civilian 0 and sea 5
    // give 5, and the army is not asked.
    for (Ask ask : order) {
        id = ask(m, tile, quadrant);
        if (id != 0) break;
    }
    return id == 0 || id == kMapCursorNone ? kMapCursorArrow : id;
}

// The arrow needs no lookup in the map screen. If the platform refuses the chosen cursor, the
// arrow replaces it, so a failed load does not leave the previous shape showing.
void TWorldView::ShowStoredCursor() {
    const plat::CursorId cursor = fCursorId == kMapCursorArrow ? plat::kArrowCursor : MapScreen().MapCursor(fCursorId);
    if (!plat::Current().cursors().set(cursor)) plat::Current().cursors().set(plat::kArrowCursor);
}

void TWorldView::HandleCursor(Point point, RgnHandle) {
    // A map with help of its own (the capital's site map) says in the info bar what a click
    // does there; any other shows its screen's (empty: the bar clears).
    ShowHelpInInfoBar();
    std::int16_t column = 0;
    std::int16_t row = 0;
    std::int16_t quadrant = 0;
    ViewToTile(point, column, row, quadrant);
    // Tiles are numbered row by row: on the 108-column map, column 5 of row 2 is 5 + 2 * 108 =
    // 221.
    const auto tile = static_cast<std::int16_t>(column + row * HexGrid::kColumns);
    // Movement within one quadrant stops here, which avoids asking the managers and redrawing
    // targets for every pixel. The quadrant counts as well because a cursor can differ between
    // parts of one tile.
    if (tile == fLastTile && quadrant == fLastQuadrant) return;
    fHoverTile = tile;
    fHoverQuadrant = quadrant;
    const TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    // A tile without a record has province -1, so no province from an earlier position lingers.
    fHoverProvince = rec ? rec->fProvince : std::int16_t{-1};
    fCursorId = CursorFor(tile, quadrant);
    ShowStoredCursor();
    // Targets depend on the tile alone, so a mere quadrant change skips them, and drawing needs
    // focus first. The call comes before fLastTile is updated, so an override can compare the old
    // tile with fHoverTile.
    if (tile != fLastTile && Focus()) MarkTargets();
    fLastTile = tile;
    fLastProvince = fHoverProvince;
    fLastQuadrant = quadrant;
}

// Shows the cursor HandleCursor last worked out without asking the managers again. A null or empty
// region counts as containing the point; a point outside a real region gets the arrow.
void TWorldView::DoSetCursor(Point point, RgnHandle region) {
    ShowHelpInInfoBar();
    if (fCursorId != kMapCursorArrow && (region == nullptr || EmptyRgn(region) || PtInRgn(&point, region))) {
        ShowStoredCursor();
        return;
    }
    plat::Current().cursors().set(plat::kArrowCursor);
}

// ---- clicks ----------------------------------------------------------------------------------

bool TWorldView::HandleMouseDown(Point point, InputEventRecord* event, std::int32_t, std::int32_t) {
    std::int16_t column = 0;
    std::int16_t row = 0;
    std::int16_t quadrant = 0;
    ViewToTile(point, column, row, quadrant);
    // The click is wrapped to a real map tile before any handler sees it, since the view can
    // extend across the east-west seam.
    const std::int16_t tile = WrappedTile(column, row);
    // A null event counts as a left click, because only a present event can report button 1.
    const bool right = event != nullptr && event->fMouseButton == 1;
    const bool windows = plat::IsKeyDown(plat::kVkRightWindows);
    const bool shift = plat::IsKeyDown(plat::kVkShift);
    // The order of these tests matters: Control or the right button overrides the other keys, and
    // Shift with the right Windows key must be tested before plain Shift, which would otherwise
    // take it as a help click.
    if (plat::IsKeyDown(plat::kVkControl) || right) {
        ControlClick(tile, quadrant);
    } else if (shift && windows) {
        DebugClick(tile, quadrant, true);
    } else if (plat::IsKeyDown(plat::kVkMenu) && windows) {
        DebugClick(tile, quadrant, false);
    } else if (shift) {
        ShiftClick(tile, quadrant);
    } else {
        ClickTile(tile, quadrant);
    }
    return true;
}

void TWorldView::ControlClick(std::int16_t tile, std::int16_t) {
    CenterOnTile(tile);
    ForceRedraw();
}

void TWorldView::DebugClick(std::int16_t tile, std::int16_t, bool rename) {
    const TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    // On a sea tile the zone's fleet is selected before the developer event is raised, so the
    // handler runs with that selection in place.
    if (rec != nullptr && rec->fTerrain == kTerrainSea && gOcean) MapScreen().SelectFleet(gOcean->TileToSeaZone(tile));
    // One field carries both the tile and the kind of request, with renaming marked by an added
    // offset. It is filled before the event because the event itself passes no data.
    fDeveloperTile = tile + (rename ? kDeveloperRename : 0);
    HandleEvent(kDeveloperTileEvent, this, nullptr);
}

void TWorldView::ShiftClick(std::int16_t tile, std::int16_t) {
    // DoEvent reads this field when the help event arrives, so it must be stored first.
    fPendingTile = tile;
    HandleEvent(kTerrainHelpEvent, this, nullptr);
}

// Units of the other kinds get the click before the current mode's command, so clicking one can
// switch to it. The || chains stop at the first manager that accepts, so one click is not handled
// twice.
void TWorldView::ClickTile(std::int16_t tile, std::int16_t quadrant) {
    IMapUnitManagers& m = Managers();
    bool taken = false;
    bool next = false;
    switch (MapScreen().Mode()) {
    case kMapModeCivilian:
        taken = m.ArmyClick(tile, quadrant) || m.NavyClick(tile);
        // A command is tried only when no other unit took the click. Its true result moves the
        // selection on to the next unit, whereas a taken click redraws the view.
        if (!taken) next = m.CivCommand(tile, quadrant);
        break;
    case kMapModeArmy:
        taken = m.CivClickTile(tile, quadrant) || m.NavyClick(tile);
        if (!taken) next = m.ArmySelectionClick(tile, quadrant);
        break;
    case kMapModeNavy:
        taken = m.ArmyClick(tile, quadrant) || m.CivClickTile(tile, quadrant);
        if (!taken) next = m.NavySelectionClick(tile);
        break;
    case kMapModeNone:
        // With no mode active the three managers are tried in turn, and neither the redraw nor the
        // next-unit step below follows.
        if (!m.ArmyClick(tile, quadrant) && !m.CivClickTile(tile, quadrant)) m.NavyClick(tile);
        break;
    // Other modes, city-site choice among them, do nothing with the click here.
    default: break;
    }
    if (taken) ForceRedraw();
    if (next) MapScreen().SelectNextUnit();
    // The next movement recomputes the cursor even within the same quadrant.
    fLastQuadrant = static_cast<std::int16_t>(fLastQuadrant >= 4 ? 1 : fLastQuadrant + 1);
}

// ---- the selection ------------------------------------------------------------------------------

Rect TWorldView::TileSquare(std::int16_t tile) {
    std::int16_t top = 0;
    std::int16_t left = 0;
    TileToView(tile, fScroll, top, left, fZoomDivisor);
    // TileToView reports top before left, while Rect takes left first. Top 32 and left 48 with a
    // tile size of 16 give {48, 32, 64, 48}.
    return Rect{left, top, left + fTileSize, top + fTileSize};
}

pixel::Region TWorldView::ScreenClip() const {
    pixel::Region clip(pixel::Rect::FromSize(fGlobalOrigin.h, fGlobalOrigin.v, fSize.h, fSize.v));
    CHostWindow* host = GetHostWindow();
    if (host && host->HasHandle()) {
        pixel::Region visible = plat::Hosts().visibleRegion(host->GetHostId());
        const Rect client = host->GetClientRect();
        // The visible region is moved into the window's client coordinates, those of
        // fGlobalOrigin, before intersecting. With the client area at (100, 50), the point (130,
        // 80) becomes (30, 30). Without a window handle the whole view rectangle is returned.
        visible.offset(-client.left, -client.top);
        clip.intersect(visible);
    }
    return clip;
}

void TWorldView::SetBlinkPhase(std::int32_t phase) {
    // The phase is stored before drawing, so a marker override that reads it sees the new value.
    fBlinkPhase = phase;
    DrawSelection();
}

void TWorldView::DrawSelection() {
    std::int16_t tile = -1;
    TCivUnit* unit = nullptr;
    const std::int16_t mode = MapScreen().Mode();
    if (mode == kMapModeCivilian) {
        unit = Managers().SelectedCivilian();
        if (unit != nullptr) tile = unit->Location();
    } else if (mode == kMapModeArmy) {
        const ProvinceRec* province = gMapMgr ? gMapMgr->GetProvince(Managers().SelectedProvince()) : nullptr;
        // A selected province is marked at its capital tile, which stands for the army there.
        if (province != nullptr) tile = province->fCapitalTile;
    } else if (mode == kMapModeNavy) {
        tile = MapScreen().SelectedZoneTile();
    }
    // The tile is still -1 when nothing is selected or the mode has no marker, and the function
    // ends here.
    if (!TileOnMap(tile)) return;
    const Rect square = TileSquare(tile);
    Rect extent;
    GetExtent(extent);
    // A marker wholly outside the view is dropped before Focus is called; one partly inside is
    // still drawn.
    if (square.intersect(extent).isEmpty() || !Focus()) return;
    if (mode == kMapModeCivilian) {
        DrawCivilianMarker(unit, static_cast<std::int16_t>(square.top), static_cast<std::int16_t>(square.left), 1, tile);
    } else if (mode == kMapModeArmy) {
        DrawArmyMarker(tile, square, 1);
    } else {
        // Only navy mode can get here, since the modes without a marker left the tile at -1.
        DrawFleetMarker(tile, square, 1);
    }
}

// ---- events and keys ------------------------------------------------------------------------------

void TWorldView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    // A pending tile of -1 means no help was asked for. The event goes on to TView either way.
    if (eventNumber == kTerrainHelpEvent && fPendingTile != -1) {
        if (auto* views = dynamic_cast<TViewMgr*>(Services().viewMgr)) views->ShowTerrainHelp(fPendingTile);
    }
    TView::DoEvent(eventNumber, source, data);
}

void TWorldView::DoKeyDown(InputEventRecord* event) {
    if (event == nullptr) return;
    // The typed character is preferred; the virtual key code serves only when there is none.
    const int key = event->fCharacter != 0 ? event->fCharacter : event->fVirtualKey;
    if (key >= '1' && key <= '7') {
        // Keys 1 to 7 map to indexes 0 to 6, and the log prints the index: pressing 3 toggles
        // entry 2 and reports Great Power 2.
        const int power = key - '1';
        // Taken by reference, so the toggle below changes the shared table and not a copy.
        bool& monitored = gMonitoredPowers[static_cast<std::size_t>(power)];
        monitored = !monitored;
        if (monitored) {
            plat::DebugLog("Now monitoring Great Power %d\n", power);
        } else {
            plat::DebugLog("No longer monitoring Great Power %d\n", power);
        }
    } else if (key == 'P' || key == 'p') {
        Locate("Locate Province:", "There is no province named '", ProvinceCapitalNamed);
    } else if (key == 'S' || key == 's') {
        Locate("Locate Sea Zone:", "There is no sea zone named '", SeaZoneAnchorNamed);
    } else if (key == 'T' || key == 't') {
        // One turn played by the computer from here.
        gAutoTurnCount = 1;
        if (gSimMgr != nullptr) {
            // The current phase is recorded before the next one is posted, while fPhase still
            // holds it.
            gSimMgr->fPrevPhase = gSimMgr->fPhase;
            gSimMgr->PostNextPhase();
        }
    }
}

void TWorldView::Locate(const std::string& prompt, const std::string& notFound,
                        std::int16_t (*find)(const std::string&)) {
    std::string name;
    AskDeveloperText(prompt, name);
    const std::int16_t tile = find(name);
    // Tile 0 is a valid find, so only negative results count as not found. The message is then
    // closed with a quote, as in: There is no province named 'Abc'.
    if (tile >= 0) {
        CenterOnTile(tile);
    } else {
        ShowDeveloperMessage(notFound + name + "'");
    }
}

std::int16_t TWorldView::ProvinceCapitalNamed(const std::string& name) {
    // An empty name is refused, as it would otherwise match the first province without a name.
    if (gMapMgr == nullptr || name.empty()) return -1;
    for (const ProvinceRec& province : gMapMgr->fProvinces) {
        // The match is exact, including upper and lower case. A namesake whose capital tile is off
        // the map is passed over and the search continues.
        if (province.fName == name && TileOnMap(province.fCapitalTile)) return province.fCapitalTile;
    }
    return -1;
}

std::int16_t TWorldView::SeaZoneAnchorNamed(const std::string& name) {
    if (gOcean == nullptr || name.empty()) return -1;
    for (TZone* zone : gOcean->fZones) {
        // The zone list can hold empty slots, which must be skipped before a name is asked for.
        if (zone == nullptr) continue;
        std::string zoneName;
        zone->GetName(zoneName);
        if (zoneName == name && TileOnMap(zone->fAnchorTile)) return static_cast<std::int16_t>(zone->fAnchorTile);
    }
    return -1;
}

// Without a view manager the text keeps the caller's value; Locate starts with an empty one, so
// its search then finds nothing.
void TWorldView::AskDeveloperText(const std::string& prompt, std::string& text) {
    if (auto* views = dynamic_cast<TViewMgr*>(Services().viewMgr)) views->AskForText(prompt, text);
}

void TWorldView::ShowDeveloperMessage(const std::string& text) {
    if (IViewMgr* views = Services().viewMgr) views->ShowMessage(text);
}

// ---- revealing a tile ---------------------------------------------------------------------------------

namespace {

// A one-shot timer that ends the reveal pause.
class PauseTimer : public plat::TimerTarget {
public:
    // Runs from inside the event loop and only raises the flag; the condition given to runUntil
    // then ends the wait.
    void onTimer(std::uint32_t) override { fDone = true; }
    bool fDone = false;
};

} // namespace

void TWorldView::RevealTile(std::int16_t tile) {
    // A tile already in view is not scrolled to, but the pause below still follows.
    if (!IsTileVisible(tile)) {
        MapScreen().RedrawMapTile(tile);
        CenterOnTile(tile);
        // Painting is brought forward here so that the tile is on screen before the pause begins.
        Update();
    }
    // The pause runs the loop, so the program stays answerable; it ends at the deadline,
    // when the program quits, or when this view is freed meanwhile.
    const std::shared_ptr<bool> alive = fAlive;
    PauseTimer timer;
    plat::EventLoop& loop = plat::Loop();
    // The tick count is scaled by 16 for the timer: 30 ticks would give 480.
    loop.setTimer(&timer, 1, static_cast<std::uint32_t>(kRevealPauseTicks * 16));
    // The flag is read through the local copy of the pointer because fAlive itself disappears with
    // the view. For the same reason no member may be used after this line.
    loop.runUntil([&] { return timer.fDone || !*alive; });
    // The timer lives on this stack frame, so the loop must forget it before the function returns,
    // even when the wait ended early.
    loop.killTimersOf(&timer);
}
