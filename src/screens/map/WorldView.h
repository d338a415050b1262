#pragma once
// TWorldView: the base of every view that shows the strategic world map (the close-up map,
// the overview, the city-site and map-editor views). It owns what they share: the pointer's
// map cursor (asked of the unit managers in the order the map mode fixes), the routing of
// clicks by modifier keys and mode, the frame drawn around the current selection, the
// terrain-help event and the reveal pause. The geometry (tile <-> view) is the subclass's.
//
// The view reads its map screen (mode, cursors, selected zone, next unit) through
// IMapScreenLink, found among its superviews; see MapScreenLink.h.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/View.h"
#include "port/pixel/Region.h"
#include "screens/map/MapScreenLink.h"

class TCivUnit;

// Event a shift-click sends to the view: open the terrain help of the remembered tile.
inline constexpr std::int32_t kTerrainHelpEvent = 120;
// Event a developer click sends to the view; the map screen handles it.
inline constexpr std::int32_t kDeveloperTileEvent = 121;
// Added to the developer tile when the rename functions are asked for.
inline constexpr std::int32_t kDeveloperRename = 10000;
// The pause after RevealTile, in ticks (half a second).
inline constexpr std::int32_t kRevealPauseTicks = 30;

class TWorldView : public TView {
    KV_DECLARE_CLASS(TWorldView)

public:
    TWorldView();
    TWorldView(const TWorldView& other);
    ~TWorldView() override;

    // --- the world view's operations --------------------------------------------------
    // Stores the phase and draws the selection.
    virtual void SetBlinkPhase(std::int32_t phase);
    // Draws the current mode's selection marker straight to the screen, clipped to the
    // tile's square inside the view.
    virtual void DrawSelection();
    virtual void DrawCivilianMarker(TCivUnit* unit, std::int16_t top, std::int16_t left, std::int16_t highlight,
                                    std::int16_t tile);
    virtual void DrawArmyMarker(std::int16_t tile, const Rect& square, std::int16_t highlight);
    virtual void DrawFleetMarker(std::int16_t tile, const Rect& square, std::int16_t highlight);
    // The pointer entered another tile.
    virtual void MarkTargets();
    // Geometry; empty here.
    virtual void TileToView(std::int16_t tile, Point scroll, std::int16_t& top, std::int16_t& left,
                            std::int16_t divisor);
    virtual void ViewToTile(Point local, std::int16_t& column, std::int16_t& row, std::int16_t& quadrant);
    // CTRL or right button: centre on the tile and redraw.
    virtual void ControlClick(std::int16_t tile, std::int16_t quadrant);
    // Right Windows key: developer functions (rename with SHIFT, create with ALT).
    virtual void DebugClick(std::int16_t tile, std::int16_t quadrant, bool rename);
    // SHIFT: the terrain help of the tile.
    virtual void ShiftClick(std::int16_t tile, std::int16_t quadrant);
    // A plain click, routed by mode to the unit managers.
    virtual void ClickTile(std::int16_t tile, std::int16_t quadrant);
    virtual void CenterOnTile(std::int16_t tile);
    virtual void ScrollToTile(std::int16_t tile);
    virtual void ScrollTo(std::int16_t column, std::int16_t row);
    virtual void RedrawTile(std::int16_t tile);
    virtual bool IsTileVisible(std::int16_t tile);
    // Brings the tile into view, then pauses half a second on the platform clock, handling
    // the loop's items meanwhile; the pause ends early when the program quits or the view
    // goes.
    virtual void RevealTile(std::int16_t tile);

    // --- framework overrides ---------------------------------------------------------
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    void DoKeyDown(InputEventRecord* event) override;
    void DoSetCursor(Point point, RgnHandle region) override;
    // Cursor tracking (the map's cursor for the tile, and the view's help in the info bar
    // when it has one); the point is local.
    void HandleCursor(Point point, RgnHandle region) override;
    void FinishCreate(std::int32_t context) override;
    bool HandleMouseDown(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;

    // --- links -----------------------------------------------------------------------
    // The nearest superview that is a map screen; a screen with no mode when none is.
    IMapScreenLink& MapScreen() const;
    // The unit managers (the game's unless a test gave others; not owned).
    IMapUnitManagers& Managers() const { return fManagers ? *fManagers : TheGameUnitManagers(); }
    void SetManagers(IMapUnitManagers* managers) { fManagers = managers; }

    // Developer keys: the capital tile of the first province of that name, the anchor tile
    // of the first sea zone of that name; -1 when none has it.
    static std::int16_t ProvinceCapitalNamed(const std::string& name);
    static std::int16_t SeaZoneAnchorNamed(const std::string& name);
    // The developer's questions and answers: the view manager's text query and message.
    // Every developer question of the map (the locating keys, the map screen's renames)
    // goes through here. The query is a modal pose that ends only when its window is
    // dismissed: a headless run, where the loop's repeating timers keep it from ever
    // running dry, answers by overriding this instead of waiting on the window.
    virtual void AskDeveloperText(const std::string& prompt, std::string& text);
    virtual void ShowDeveloperMessage(const std::string& text);

    // The tile index of a column (wrapped into 0..107) and row (clamped into 0..59).
    static std::int16_t WrappedTile(int column, int row);

    // --- fields ----------------------------------------------------------------------
    Point fScroll;
    std::int16_t fHoverProvince = 0;
    std::int16_t fLastProvince = 0;
    std::int16_t fHoverTile = 0;
    std::int16_t fLastTile = 0;
    std::int16_t fHoverQuadrant = 0;
    std::int16_t fLastQuadrant = 0;
    std::int32_t fBlinkPhase = 0;
    std::int16_t fZoomDivisor = 1;
    std::int16_t fTileSize = 64;
    std::int16_t fPendingTile = -1;
    // The tile of the last developer click, plus kDeveloperRename for the rename functions.
    std::int32_t fDeveloperTile = -1;

protected:
    // The square of a tile in the view (TileToView with the view's scroll and divisor).
    Rect TileSquare(std::int16_t tile);
    // What of the view's rectangle on the screen no window in front of it covers. What a
    // map draws straight to the screen, outside the update cycle (the blinking selection,
    // the pointer's frame), keeps within it, so it never paints over a window standing over
    // the map.
    pixel::Region ScreenClip() const;

private:
    std::int16_t CursorFor(std::int16_t tile, std::int16_t quadrant);
    // Asks for a name and centres on the tile `find` gives, else says none has the name.
    void Locate(const std::string& prompt, const std::string& notFound, std::int16_t (*find)(const std::string&));
    void ShowStoredCursor();

    IMapUnitManagers* fManagers = nullptr;
    // Cleared when the view goes, so a pause running inside RevealTile ends.
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};
