/*
 * Runs the strategic map screen: a close-up map and an overview, of which one is shown and the
 * other parked, with unit toolbars, a mini-map and the player's current selection around them.
 * fMode, fZoomedIn and fShownMap are the shared state; map requests go to the shown view, and
 * position changes also redraw the mini-map. Clicks and menu commands come in through DoEvent and
 * DoMenuCommand and end in SetMode, ZoomIn, ZoomOut or centring. FinishCreate registers the screen
 * with the application, animator and map service, and Free takes those registrations back.
 */
#include "screens/map/MapUberPicture.h"

#include "framework/Command.h"
#include "framework/Ids.h"

#include "economy/Country.h"
#include "framework/Failure.h"
#include "gfx/QuickDraw.h"
#include "host/ProgramCursors.h"
#include "map/CivMgr.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/WorldHooks.h"
#include "map/Ocean.h"
#include "map/Unit.h"
#include "military/ArmyMgr.h"
#include "military/TaskForce.h"
#include "net/MultiplayerMgr.h"
#include "port/plat/Keys.h"
#include "port/plat/Platform.h"
#include "screens/army/PlaceUnits.h"
#include "screens/map/MapDialog.h"
#include "screens/toolbar/NavyToolbar.h"
#include "screens/map/OceanDialog.h"
#include "screens/map/WorldView.h"
#include "screens/toolbar/UnitToolbars.h"
#include "services/GameObjects.h"
#include "services/Services.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "services/TurnEngine.h"

KV_IMPLEMENT_CLASS(TMapUberUberPicture, TOffLimitsPicture)
KV_IMPLEMENT_CLASS(TMapUberPicture, TMapUberUberPicture)

namespace {

// The world message: list 10047 entry 1, with the world's name.
constexpr std::int16_t kMapTextList = 10047;
constexpr std::int16_t kWorldMessageEntry = 1;

// The panel area the mini-map covered, relative to the panel.
constexpr Rect kMiniMapArea{5, 55, 118, 120};
constexpr std::int16_t kMiniMapButtonPicture = 1050;

// The map manager's view tile before any map view scrolled it.
constexpr std::int16_t kInitialViewTile = 1;

// The warship lines, one fleet row each.
constexpr int kFleetLines = 4;

// The developer's prospector: civilian kind 1 for great power 0.
constexpr std::int16_t kDeveloperProspectorKind = 1;

// Null both when no army manager is installed and when the installed one is another class, so
// callers test the result before each use.
TArmyMgr* Army() { return dynamic_cast<TArmyMgr*>(Services().armyMgr); }


// Takes a null view quietly, because the overview and the toolbars are looked up by id and may be
// absent from the screen's layout.
void Place(TView* view, Point where, bool redraw) {
    if (view) view->SetLocation(where, redraw);
}

} // namespace

// ---- the frame ----------------------------------------------------------------------------------

void TMapUberUberPicture::FinishCreate(std::int32_t context) {
    TOffLimitsPicture::FinishCreate(context);
    // Only one view can be the scroll target, so the screen created last takes the place over.
    if (gNorlaApplication) gNorlaApplication->fScrollTarget = this;
    for (std::int16_t i = 0; i < kMapCursorCount; ++i)
        fCursors[static_cast<std::size_t>(i)] = LookUpProgramCursor(static_cast<std::int16_t>(kFirstMapCursor + i));
}

void TMapUberUberPicture::Free() {
    // The target is cleared only if it is still this view. A newer screen may have registered
    // itself in the meantime, and its registration must survive this one's end.
    if (gNorlaApplication && gNorlaApplication->fScrollTarget == this) gNorlaApplication->fScrollTarget = nullptr;
    TOffLimitsPicture::Free();
}

// The bare frame has no map to move; TMapUberPicture overrides this with the scrolling of its
// shown map.
void TMapUberUberPicture::EdgeScroll(std::int32_t) {}

plat::CursorId TMapUberUberPicture::CursorFor(std::int16_t id) const {
    // Ids outside the table, such as -1, 0, 999 or 1026, give the arrow, which also keeps the
    // index below in range: 1000 reads entry 0 and 1025 reads entry 25.
    if (id < kFirstMapCursor || id >= kFirstMapCursor + kMapCursorCount) return plat::kArrowCursor;
    const plat::CursorId cursor = fCursors[static_cast<std::size_t>(id - kFirstMapCursor)];
    // An entry whose cursor was not found also becomes the arrow, so the caller gets something it
    // can show.
    return cursor == plat::kNoCursor ? plat::kArrowCursor : cursor;
}

// ---- the strategic map screen -------------------------------------------------------------------

void TMapUberPicture::FinishCreate(std::int32_t context) {
    TMapUberUberPicture::FinishCreate(context);
    fCloseUp = dynamic_cast<TMapDialog*>(FindSubView(MakeId("DLOG")));
    if (!fCloseUp) ReportNilPointer(__FILE__, __LINE__);
    // Unlike the close-up map, a missing overview is not reported. ZoomOut then refuses to leave
    // the close-up, and the other methods test fOverview before using it.
    fOverview = dynamic_cast<TOceanDialog*>(FindSubView(MakeId("DOOG")));
    fShownMap = fCloseUp;
    // The order must match the mode numbers 0 civilian, 1 army and 2 navy, since SetMode and
    // ShowTaskForce index this array with the mode. The last entry stays empty.
    fToolbars = {FindSubView(MakeId("uciv")), FindSubView(MakeId("uarm")), FindSubView(MakeId("unav")), nullptr};
    if (fCloseUp) {
        Rect frame;
        fCloseUp->GetFrame(frame);
        AddToOffLimits(frame);
        ShowCapitalOnFirstOpening();
    }
    if (gAnimator) gAnimator->SetBlinkView(this);
    SetMapScreenService(this);
    if (gOcean) gOcean->UpdateSeaZoneVisibility();
}

void TMapUberPicture::Free() {
    // As with the scroll target, the map service and the blink view are given up only while they
    // still point here, so that a screen opened later keeps its own registration.
    if (&MapScreenService() == static_cast<IMapScreen*>(this)) SetMapScreenService(nullptr);
    if (gAnimator && gAnimator->GetBlinkView() == this) gAnimator->SetBlinkView(nullptr);
    fMiniMap = nullptr;
    TMapUberUberPicture::Free();
}

// Uses fCloseUp without a test, so it may be called only once the close-up map has been found, as
// FinishCreate does.
void TMapUberPicture::ShowCapitalOnFirstOpening() {
    if (!gMapMgr || gMapMgr->fMapOpened != 0) return;
    // Set before the remaining tests, so the first opening counts even when nothing is centred,
    // and later openings leave the map where the player put it.
    gMapMgr->fMapOpened = 1;
    // A game whose map was scrolled before (a saved one) opens where it was left.
    if (gMapMgr->fViewTile != kInitialViewTile) return;
    const std::int16_t power = LocalGreatPower();
    if (power < 0) return;
    const TCountry* country = Country(power);
    int tile = country ? country->CapitalTile() : -1;
    // A power without a capital tile falls back to the centre of its country. If that gives no
    // valid tile either, the map stays where it is.
    if (tile < 0) tile = gMapMgr->GetCountryCenterTile(power);
    if (tile >= 0 && tile < HexGrid::kTiles) fCloseUp->CenterOnTile(static_cast<std::int16_t>(tile));
}

void TMapUberPicture::AddToOffLimits(const Rect& rect) {
    RgnHandle added = NewRgn();
    RectRgn(added, &rect);
    // The present region is merged into the new one first, so the region handed on covers both the
    // old areas and this rectangle. UnionRgn allows the destination to be one of its sources.
    if (fOffLimits) UnionRgn(fOffLimits, added, added);
    AddOffLimits(added);
    DisposeRgn(added);
}

// ---- the map shown ----------------------------------------------------------------------------

void TMapUberPicture::RedrawMap() {
    if (fShownMap) fShownMap->ForceRedraw();
}

void TMapUberPicture::CountryRegionsChanged() {
    if (fOverview) fOverview->BuildCountryRegions();
}

void TMapUberPicture::RedrawMapTile(std::int16_t tile) {
    // Only the map on show is told about the tile; RefreshTile is the call that also deals with
    // the parked close-up map.
    if (fZoomedIn) {
        if (fCloseUp) fCloseUp->InvalidateTile(tile);
    } else if (fOverview) {
        fOverview->RedrawTile(tile);
    }
}

void TMapUberPicture::RefreshTile(std::int16_t tile) {
    if (fShownMap) fShownMap->RedrawTile(tile);
    // While the overview is shown, the parked close-up map must let go of its slot for the tile,
    // or it could come back with the tile's old picture.
    if (!fZoomedIn && fCloseUp) fCloseUp->ReleaseTileSlot(tile);
}

void TMapUberPicture::CenterMapOn(std::int16_t tile) {
    if (fShownMap) fShownMap->CenterOnTile(tile);
    RedrawMiniMap();
}

void TMapUberPicture::ScrollMapTo(std::int16_t column, std::int16_t row) {
    if (fShownMap) fShownMap->ScrollTo(column, row);
    RedrawMiniMap();
}

void TMapUberPicture::ScrollMapClampedTo(std::int32_t column, std::int32_t row) {
    // The mini-map's rows run to 60; the close-up map's top row stops at 53.
    const std::int32_t lastRow = fZoomedIn ? TMapDialog::kMaxTopRow : TMiniMapView::kRows - 1;
    // The values are clamped while still 32 bits wide. Narrowed first, a column of 40000 would
    // turn into -25536 and end at column 0 instead of the last one. Row 58 becomes 53 in the
    // close-up but stays 58 in the overview.
    ScrollMapTo(static_cast<std::int16_t>(std::clamp<std::int32_t>(column, 0, TMiniMapView::kColumns - 1)),
                static_cast<std::int16_t>(std::clamp<std::int32_t>(row, 0, lastRow)));
}

void TMapUberPicture::RevealMapTile(std::int16_t tile) {
    // While automatic turns are running the map is not moved to show tiles.
    if (gAutoTurnCount > 0) return;
    if (fShownMap) fShownMap->RevealTile(tile);
}

void TMapUberPicture::RedrawMiniMap() {
    if (fMiniMap) fMiniMap->ForceRedraw();
}

bool TMapUberPicture::HasSelection() {
    switch (fMode) {
    case kMapModeCivilian: return CivMgr() && CivMgr()->Selected();
    // Province 0 is a valid selection; only a negative number means none.
    case kMapModeArmy: return Army() && Army()->SelectedProvince() >= 0;
    case kMapModeNavy: return GetSelectedTaskForce() != nullptr;
    default: return false;
    }
}

void TMapUberPicture::BlinkSelection(std::int32_t phase) {
    Focus();
    if (fShownMap) fShownMap->SetBlinkPhase(phase);
}

void TMapUberPicture::EdgeScroll(std::int32_t flags) {
    if (fZoomedIn) {
        if (fCloseUp) fCloseUp->ScrollByFlags(static_cast<std::int16_t>(flags));
    } else if (fOverview) {
        fOverview->ScrollByFlags(static_cast<std::int16_t>(flags));
    }
    RedrawMiniMap();
}

// ---- modes and zoom -----------------------------------------------------------------------------

void TMapUberPicture::SetMode(std::int16_t mode) {
    // Setting the present mode again does nothing, so SelectFleet and ShowTaskForce can both ask
    // for navy mode without losing the selected zone.
    if (mode == fMode) return;
    // The mode being left drops its own selection first, while fMode still names it. For a fleet,
    // the zone's tile must be redrawn before fSelectedZone is cleared, because SelectedZoneTile
    // reads that pointer.
    if (fMode == kMapModeCivilian) {
        if (TCivMgr* civ = CivMgr()) civ->SelectUnit(nullptr, false);
    } else if (fMode == kMapModeArmy) {
        if (TArmyMgr* army = Army()) army->SelectProvince(-1);
    } else if (fMode == kMapModeNavy) {
        // The fleet's ships go back to their zone, whose label selects them again.
        if (!fZoomedIn && fSelectedZone && fOverview) fOverview->RedrawTile(SelectedZoneTile());
        fSelectedZone = nullptr;
        if (gOcean) gOcean->SelectZoneFleet(nullptr);
    }
    // Civilian mode works only on the close-up map, so entering it leaves the overview. The null
    // makes ZoomIn look for the button itself.
    if (mode == kMapModeCivilian) ZoomIn(nullptr);
    // Only modes 0 to 2 have a toolbar. Going from army (1) to none (3) parks the army bar and
    // places nothing, and the range tests keep the other modes from being used as an index.
    if (fMode >= 0 && fMode <= 2) Place(fToolbars[static_cast<std::size_t>(fMode)], kParked, false);
    fMode = mode;
    if (mode >= 0 && mode <= 2) {
        TView* bar = fToolbars[static_cast<std::size_t>(mode)];
        Place(bar, kToolbarPlaces[static_cast<std::size_t>(mode)], false);
        if (bar) bar->ForceRedraw();
    }
}

void TMapUberPicture::ZoomIn(TView* button) {
    if (fZoomedIn) return;
    if (!button) button = FindSubView(MakeId("ZmIn"));
    // The one zoom button changes its id with the state, ZmIn in the overview and ZmOt in the
    // close-up. DoEvent chooses the direction by that id, so it must change together with
    // fZoomedIn.
    if (button) button->SetId(MakeId("ZmOt"));
    fZoomedIn = 1;
    // The two maps keep separate positions, so the close-up takes over the overview's centre
    // before it is placed and drawn. A caller that wants another tile has to centre after zooming.
    if (fCloseUp && fOverview) fCloseUp->CenterOnTile(fOverview->CentreTile());
    Place(fOverview, kParked, false);
    Place(fCloseUp, kShownMapPlace, true);
    fShownMap = fCloseUp;
    if (fMiniMap) fMiniMap->SetFrameHalfSize(TMiniMapView::kCloseUpFrame);
}

void TMapUberPicture::ZoomOut(TView* button) {
    // Without an overview there is nothing to change to, so the close-up stays and the button
    // keeps its id.
    if (!fZoomedIn || !fOverview) return;
    if (gAnimator) gAnimator->RemoveAllAnimations();
    if (!button) button = FindSubView(MakeId("ZmOt"));
    if (button) button->SetId(MakeId("ZmIn"));
    fZoomedIn = 0;
    if (fCloseUp) fOverview->CenterOnTile(fCloseUp->CentreTile());
    Place(fCloseUp, kParked, false);
    Place(fOverview, kShownMapPlace, true);
    fShownMap = fOverview;
    if (fMiniMap) fMiniMap->SetFrameHalfSize(TMiniMapView::kOverviewFrame);
}

// ---- fleets ---------------------------------------------------------------------------------------

TTaskForce* GetSelectedTaskForce() { return gOcean ? gOcean->fSelectedTaskForce : nullptr; }

std::int16_t TMapUberPicture::SelectedZoneTile() const {
    return fSelectedZone ? static_cast<std::int16_t>(fSelectedZone->FindMarkerTile()) : std::int16_t{-1};
}

void TMapUberPicture::SelectFleet(TZone* zone) {
    SetMode(kMapModeNavy);
    // The old zone's tile has to be asked for before the pointer changes and the new zone's after
    // it, since both come from fSelectedZone. Only the overview needs this.
    if (!fZoomedIn && fSelectedZone && fOverview) fOverview->RedrawTile(SelectedZoneTile());
    fSelectedZone = zone;
    if (!fZoomedIn && fSelectedZone && fOverview) fOverview->RedrawTile(SelectedZoneTile());
    if (zone && gOcean) {
        ShowTaskForce(gOcean->SelectZoneFleet(zone));
    } else {
        ShowTaskForce(nullptr);
    }
}

void TMapUberPicture::ShowTaskForce(TTaskForce* force) {
    SetMode(kMapModeNavy);
    // Marks from the fleet shown before go first, also when force is null, so that reaches of two
    // fleets never mix.
    if (gOcean) gOcean->ClearReachMarks();
    TView* navy = fToolbars[kMapModeNavy];
    const auto row = [navy](int line) {
        return navy ? dynamic_cast<TShipFractionCluster*>(navy->FindSubView(MakeId("cls0") + line)) : nullptr;
    };
    if (!force) {
        // With no fleet the rows are set to a count of 0 and a selected count of -1, and the
        // aggression buttons are left as they were.
        for (int line = 0; line < kFleetLines; ++line)
            if (TShipFractionCluster* cluster = row(line)) cluster->SetCounts(0, -1);
        return;
    }
    if (force->fZone) {
        // The zones the fleet reaches this turn, and the provinces on its own zone's coast,
        // where it may land an army.
        force->fZone->MarkReachable(force->SlowestSelectedSpeed(), true);
        if (force->fZone->fAnchorTile >= 0) CenterMapOn(static_cast<std::int16_t>(force->fZone->fAnchorTile));
    }
    for (int line = 0; line < kFleetLines; ++line)
        if (TShipFractionCluster* cluster = row(line))
            cluster->SetCounts(force->fLineCounts[static_cast<std::size_t>(line)],
                               static_cast<std::int16_t>(force->CountSelectedOfLine(line)));
    // The reverse of the radio handling in DoEvent: an aggression of 2 selects the button agr2.
    if (auto* bar = dynamic_cast<TCluster*>(navy)) bar->SelectById(MakeId("agr0") + force->fAggression);
}

// ---- the next unit ------------------------------------------------------------------------------

void TMapUberPicture::ShowProvinceUnits(std::int16_t province) {
    if (auto* bar = dynamic_cast<TArmyToolbar*>(FindSubView(MakeId("uarm")))) bar->SetProvince(province);
}

void TMapUberPicture::ShowCivilian(const TCivUnit* unit) {
    if (auto* bar = dynamic_cast<TCivToolbar*>(FindSubView(MakeId("uciv")))) bar->SetUnit(unit);
}

void TMapUberPicture::ScrollToTile(std::int16_t tile) {
    if (fShownMap) fShownMap->ScrollToTile(tile);
}

// Tries each kind of unit in turn until one has something to select, then returns with that unit
// or fleet selected. A kind with nothing left sets its bit in done, and the loop ends when all
// three bits are set.
void TMapUberPicture::SelectNextUnit() {
    const std::int16_t power = LocalGreatPower();
    const std::int16_t startMode = fMode;
    TCivMgr* civ = CivMgr();
    TArmyMgr* army = Army();
    constexpr int kCivilianDone = 1;
    constexpr int kArmyDone = 2;
    constexpr int kNavyDone = 4;
    int done = 0;
    // The kinds in the cycle civilian, army, navy, starting with the mode's (none: civilians).
    int kind = startMode == kMapModeArmy ? 1 : startMode == kMapModeNavy ? 2 : 0;
    bool firstStep = true;
    while (done != (kCivilianDone | kArmyDone | kNavyDone)) {
        if (kind == 0) {
            // The first try in the starting mode leaves out WakeLaterUnits, so units still waiting
            // in that mode come first and the other kinds follow before the later ones are woken.
            const bool wake = !(startMode == kMapModeCivilian && firstStep);
            if (wake && civ) civ->WakeLaterUnits(power);
            TCivUnit* next = nullptr;
            if (civ) {
                civ->SelectNextCivilian(power);
                next = civ->Selected();
            }
            if (next) {
                // The mode must change before the centring below, because entering civilian mode
                // may zoom in, and that moves the close-up to the overview's centre.
                if (fMode != kMapModeCivilian) SetMode(kMapModeCivilian); // zooms in
                civ->SelectUnit(next, true);
                if (fCloseUp) fCloseUp->CenterOnTile(next->Location());
                RedrawMiniMap();
                return;
            }
            // A try without waking does not finish the kind. Starting in army mode with nothing to
            // do, the steps are army, navy, civilians and army again, this time with waking, and
            // only then do all bits stand.
            if (wake || fMode != kMapModeCivilian) done |= kCivilianDone;
        } else if (kind == 1) {
            const bool wake = !(startMode == kMapModeArmy && firstStep);
            if (wake && army) army->WakeLaterUnits(power);
            const std::int16_t province = army ? army->NextProvinceWithIdleUnits(power) : std::int16_t{-1};
            if (province >= 0) {
                if (fMode != kMapModeArmy) SetMode(kMapModeArmy);
                // Selected after SetMode, which clears the selection of the mode being left.
                army->SelectProvince(province);
                const ProvinceRec* record = gMapMgr ? gMapMgr->GetProvince(province) : nullptr;
                if (record && record->fCapitalTile >= 0 && fCloseUp) fCloseUp->CenterOnTile(record->fCapitalTile);
                RedrawMiniMap();
                return;
            }
            if (wake || fMode != kMapModeArmy) done |= kArmyDone;
        } else {
            TZone* found = nullptr;
            if (gOcean) {
                const auto& zones = gOcean->fZones;
                std::size_t from = 0;
                // The search goes on behind the selected zone, so repeated calls walk through the
                // fleets: with zone 3 of 10 selected it starts at zone 4.
                for (std::size_t i = 0; i < zones.size(); ++i)
                    if (zones[i] == fSelectedZone && i + 1 < zones.size()) from = i + 1;
                for (std::size_t i = from; i < zones.size() && !found; ++i)
                    if (zones[i] && zones[i]->HasLooseShips(power)) found = zones[i];
            }
            if (found) {
                SelectFleet(found);
                return;
            }
            done |= kNavyDone;
            fSelectedZone = nullptr;
        }
        firstStep = false;
        // 0, 1, 2 and back to 0, so a start in navy mode goes on with the civilians.
        kind = (kind + 1) % 3;
    }
    // Nothing needs orders: no selection and no mode.
    if (fMode == kMapModeCivilian) {
        if (civ) civ->SelectUnit(nullptr, false);
    } else if (fMode == kMapModeArmy) {
        if (army) army->SelectProvince(-1);
    } else if (fMode == kMapModeNavy) {
        SelectFleet(nullptr);
    }
    SetMode(kMapModeNone);
}

// ---- the mini-map -----------------------------------------------------------------------------

TView* TMapUberPicture::Panel() {
    TView* panel = FindSubView(MakeId("tool"));
    if (!panel) ReportNilPointer(__FILE__, __LINE__);
    return panel;
}

void TMapUberPicture::ShowMiniMap() {
    TView* panel = Panel();
    if (!panel) return;
    // A second call keeps the present mini-map and does not enlarge the off-limits region again.
    if (fMiniMap) return;
    fMiniMap = TMiniMapView::MakeIn(panel, this);
    Rect area;
    fMiniMap->GetFrame(area);
    const Point panelPlace = panel->GetLocation();
    // The mini-map's frame is relative to the panel, while the off-limits region is kept in this
    // screen's coordinates, so the panel's place is added.
    OffsetRect(&area, panelPlace.h, panelPlace.v);
    AddToOffLimits(area);
    // ZoomIn and ZoomOut set the frame size only on a mini-map that exists, so one opened while
    // the overview is shown needs it here.
    if (!fZoomedIn) fMiniMap->SetFrameHalfSize(TMiniMapView::kOverviewFrame);
    ShowPanelTexts(false);
}

void TMapUberPicture::HideMiniMap() {
    TView* panel = Panel();
    if (!panel) return;
    if (fShownMap) {
        Rect frame;
        fShownMap->GetFrame(frame);
        RgnHandle region = NewRgn();
        // The region is built from the shown map's frame alone, without merging the present one,
        // so the mini-map's area is not part of it.
        RectRgn(region, &frame);
        AddOffLimits(region);
        DisposeRgn(region);
    }
    Rect area = kMiniMapArea;
    panel->InvalidateRect(&area);
    if (fMiniMap) {
        fMiniMap->Free();
        // Must be cleared with the free, since the redraw and zoom methods take a non-null pointer
        // as a live mini-map, and ShowMiniMap would otherwise refuse to make a new one.
        fMiniMap = nullptr;
    }
    // The button may carry either id at this point; whichever is found ends as mmap.
    TView* button = panel->FindSubView(MakeId("info"));
    if (!button) button = panel->FindSubView(MakeId("mmap"));
    if (!button) {
        ReportNilPointer(__FILE__, __LINE__);
    } else {
        if (auto* picture = dynamic_cast<TPicture*>(button)) picture->SetPicture(kMiniMapButtonPicture, false);
        button->SetId(MakeId("mmap"));
    }
    ShowPanelTexts(true);
}

void TMapUberPicture::ShowPanelTexts(bool show) {
    TView* panel = FindSubView(MakeId("tool"));
    if (!panel) return;
    for (const std::int32_t tag : {MakeId("seas"), MakeId("year"), MakeId("trea"), MakeId("tree")})
        if (TView* text = panel->FindSubView(tag)) text->SetShown(show, true);
}

// ---- events -----------------------------------------------------------------------------------

std::string TMapUberPicture::WorldMessage() const {
    const std::string world = gMapMgr ? gMapMgr->fWorldName : std::string();
    std::string message = ExpandTextTemplate(GetGameString(kMapTextList, kWorldMessageEntry), {world});
    const ITurnEngine* engine = TurnEngine();
    const auto* network = dynamic_cast<const TMultiplayerMgr*>(ProgramManager(ProgramManagerKind::kMultiplayer));
    // The network name is added only when the engine reports a network game and the multiplayer
    // manager is there to give it.
    if (engine && engine->IsNetworkGame() && network)
        message += "\n\nNetwork game name is \"" + network->GameName() + "\"";
    return message;
}

void TMapUberPicture::ShowWorldMessage() {
    if (IViewMgr* views = Services().viewMgr) views->ShowMessage(WorldMessage());
}

void TMapUberPicture::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    const std::int32_t id = source ? source->GetId() : 0;
    if (eventNumber == kEventPicture && (id == MakeId("ZmIn") || id == MakeId("ZmOt"))) {
        // With Control held, a click on the zoom button shows the world message in place of
        // zooming, and the zoom state stays unchanged.
        if (plat::IsKeyDown(plat::kVkControl)) {
            ShowWorldMessage();
        } else if (id == MakeId("ZmIn")) {
            ZoomIn(dynamic_cast<TView*>(source));
        } else {
            ZoomOut(dynamic_cast<TView*>(source));
        }
        return;
    }
    if (eventNumber == kEventRadio && (id == MakeId("agr0") || id == MakeId("agr1") || id == MakeId("agr2"))) {
        // The low byte of the id is its last character, so agr1 gives '1' - '0' = 1. The event
        // then still goes on to the base class.
        if (TTaskForce* force = GetSelectedTaskForce()) force->SetAggression((id & 0xFF) - '0');
    } else if (eventNumber == kDeveloperTileEvent) {
        if (auto* view = dynamic_cast<TWorldView*>(source)) DeveloperFunctions(*view);
        return;
    }
    TMapUberUberPicture::DoEvent(eventNumber, source, data);
}

void TMapUberPicture::DoMenuCommand(std::int32_t command) {
    if (command != kCentreOnSelectionCommand) {
        TMapUberUberPicture::DoMenuCommand(command);
        return;
    }
    // Stays -1 when the mode has no selection, or is one without a case below, and the map is then
    // left alone.
    std::int16_t tile = -1;
    switch (fMode) {
    case kMapModeCivilian:
        if (TCivMgr* civ = CivMgr(); civ && civ->Selected()) tile = civ->Selected()->Location();
        break;
    case kMapModeArmy:
        if (TArmyMgr* army = Army(); army && gMapMgr && army->SelectedProvince() >= 0)
            if (const ProvinceRec* record = gMapMgr->GetProvince(army->SelectedProvince())) tile = record->fCapitalTile;
        break;
    case kMapModeNavy:
        // Centring uses the zone's anchor tile, as ShowTaskForce does, not the marker tile that
        // SelectedZoneTile returns.
        if (fSelectedZone) tile = static_cast<std::int16_t>(fSelectedZone->fAnchorTile);
        break;
    case kMapModeNone:
        if (gMapMgr && LocalGreatPower() >= 0) tile = static_cast<std::int16_t>(gMapMgr->GetCountryCenterTile(LocalGreatPower()));
        break;
    default: break;
    }
    if (tile >= 0) CenterMapOn(tile);
}

void TMapUberPicture::DoKeyDown(InputEventRecord* event) {
    if (fShownMap) fShownMap->DoKeyDown(event);
}

// ---- developer functions ----------------------------------------------------------------------

void TMapUberPicture::DeveloperFunctions(TWorldView& view) {
    const std::int32_t developerTile = view.fDeveloperTile;
    if (developerTile < 0) return;
    // One number carries both the request and the tile: from kDeveloperRename upwards it is a
    // rename, with the tile as the remainder, and below that it is the tile itself.
    if (developerTile >= kDeveloperRename) {
        RenameAt(static_cast<std::int16_t>(developerTile - kDeveloperRename), view);
    } else if (fMode == kMapModeArmy) {
        PoseArmyUnitsWindow(static_cast<std::int16_t>(developerTile));
        RefreshTile(static_cast<std::int16_t>(developerTile));
    } else if (fMode == kMapModeNavy) {
        PoseShipsWindow(fSelectedZone);
        // Selecting the same zone again after the window rebuilds the toolbar's counts and the
        // reach marks from the zone's ships.
        SelectFleet(fSelectedZone);
    } else {
        CreateProspectorAt(static_cast<std::int16_t>(developerTile));
    }
}

void TMapUberPicture::RenameAt(std::int16_t tile, TWorldView& asker) {
    // The names are asked as the map's other developer questions are.
    TileRec* record = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (!record) return;
    // In army mode the tile stands for its province only. In the other modes the country and the
    // sea zone are each tried, and one that does not exist for the tile is passed over.
    if (fMode == kMapModeArmy) {
        ProvinceRec* province = record->fProvince >= 0 ? gMapMgr->GetProvince(record->fProvince) : nullptr;
        if (!province) return;
        std::string name = province->fName;
        asker.AskDeveloperText("Rename Province:", name);
        province->fName = name;
        return;
    }
    if (record->fOwner < kCountryCount) {
        if (TCountry* country = Country(record->fOwner)) {
            std::string name = country->GetName();
            asker.AskDeveloperText("Rename Country:", name);
            country->SetName(name);
        }
    }
    if (TZone* zone = gOcean ? gOcean->TileToSeaZone(tile) : nullptr) {
        std::string name = zone->fBaseName;
        asker.AskDeveloperText("Rename Sea Zone:", name);
        zone->fBaseName = name;
    }
}

void TMapUberPicture::CreateProspectorAt(std::int16_t tile) {
    TileRec* record = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    // DeveloperFunctions also comes here in modes that are neither army nor navy, so the mode is
    // tested again and only civilian mode creates a unit.
    if (fMode != kMapModeCivilian || !record) return;
    // Sets the lowest bit and keeps the others, ahead of RefreshTile, so the redraw finds the
    // tile's record up to date.
    record->fCivilianPresence = static_cast<std::uint8_t>(record->fCivilianPresence | 1u);
    auto* unit = new TCivUnit();
    unit->Init(kDeveloperProspectorKind, tile, 0);
    RefreshTile(tile);
}
