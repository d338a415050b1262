#pragma once
// The frame pictures of the map screens.
//
// TMapUberUberPicture is the frame every map-like screen shares: while it exists it is the
// application's edge-scroll target, and it holds the 26 map cursors (ids 1000..1025) from
// the program's cursor pack.
//
// TMapUberPicture is the strategic map screen "main" of template 2013: it holds the
// close-up map "DLOG", the overview "DOOG" (optional), the three mode tool bars "uciv",
// "uarm", "unav" and the mini-map in the panel "tool". It keeps the map mode, swaps the two
// maps when the player zooms (the shown one at (5, 27), the other parked at (-1000, -1000)),
// selects fleets, finds the next unit that needs orders, blinks the selection for the
// animator and serves the managers as their map screen (services/MapScreen.h).

#include <array>
#include <cstdint>
#include <string>

#include "engine/NorlaApplication.h"
#include "framework/Animator.h"
#include "framework/PictureViews.h"
#include "port/plat/Cursor.h"
#include "screens/map/MapScreenLink.h"
#include "screens/map/MiniMapView.h"
#include "services/MapScreen.h"

class TMapDialog;
class TOceanDialog;
class TWorldView;
class TTaskForce;
class TZone;

// The centre-on-selection command.
inline constexpr std::int32_t kCentreOnSelectionCommand = 1030;

class TMapUberUberPicture : public TOffLimitsPicture, public IEdgeScrollTarget {
    KV_DECLARE_CLASS(TMapUberUberPicture)

public:
    TMapUberUberPicture() = default;
    TMapUberUberPicture(const TMapUberUberPicture& other) = default;

    // As an off-limits picture; then the application's edge-scroll target and the cursors.
    void FinishCreate(std::int32_t context) override;
    // No longer the edge-scroll target; then as an off-limits picture.
    void Free() override;
    // Scrolls the map shown (1 up, 2 down, 4 right, 8 left); nothing here.
    void EdgeScroll(std::int32_t flags) override;

    // The cursor of a map cursor id 1000..1025; the arrow for any other id or a cursor the
    // pack lacks.
    plat::CursorId CursorFor(std::int16_t id) const;

protected:
    std::array<plat::CursorId, kMapCursorCount> fCursors{};
};

class TMapUberPicture : public TMapUberUberPicture,
                        public IMapScreenLink,
                        public IMiniMapOwner,
                        public IBlinkingView {
    KV_DECLARE_CLASS(TMapUberPicture)

public:
    // Where the shown map stands, and where hidden maps and tool bars are parked.
    static constexpr Point kShownMapPlace{5, 27};
    static constexpr Point kParked{-1000, -1000};
    // The tool bars' places when shown, by mode (civilian, army, navy).
    static constexpr std::array<Point, 3> kToolbarPlaces{Point{0, 143}, Point{0, 146}, Point{0, 144}};

    TMapUberPicture() = default;
    TMapUberPicture(const TMapUberPicture& other) = default;

    // --- framework ---------------------------------------------------------------------
    void FinishCreate(std::int32_t context) override;
    void Free() override;
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    void DoMenuCommand(std::int32_t command) override;
    void DoKeyDown(InputEventRecord* event) override;
    void EdgeScroll(std::int32_t flags) override;

    // --- the screen's operations --------------------------------------------------------
    void RedrawMap() override;
    void RedrawMapTile(std::int16_t tile) override;
    void RefreshTile(std::int16_t tile) override;
    void CenterMapOn(std::int16_t tile) override;
    void ScrollMapTo(std::int16_t column, std::int16_t row) override;
    void RevealMapTile(std::int16_t tile) override;
    bool HasSelection() override;
    void BlinkSelection(std::int32_t phase) override;
    virtual void ShowMiniMap();
    virtual void HideMiniMap();
    virtual void ShowPanelTexts(bool show);

    void SetMode(std::int16_t mode) override;
    void ZoomIn() override { ZoomIn(nullptr); }
    void ZoomIn(TView* button);
    void ZoomOut(TView* button);
    void SelectFleet(TZone* zone) override;
    void ShowTaskForce(TTaskForce* force);
    void SelectNextUnit() override;
    // The world's name (and a network game's name) as a message.
    void ShowWorldMessage();
    std::string WorldMessage() const;

    // --- IMapScreenLink, IMiniMapOwner -----------------------------------------------------
    plat::CursorId MapCursor(std::int16_t id) const override { return CursorFor(id); }
    void RedrawMiniMap() override;
    std::int16_t SelectedZoneTile() const override;
    void ScrollMapClampedTo(std::int32_t column, std::int32_t row) override;
    bool IsOpen() const override { return true; }
    void ShowProvinceUnits(std::int16_t province) override;
    void ShowCivilian(const TCivUnit* unit) override;
    void ScrollToTile(std::int16_t tile) override;
    // The overview rebuilds its country regions.
    void CountryRegionsChanged() override;
    std::int16_t Mode() const override { return fMode; }

    // --- fields ------------------------------------------------------------------------
    std::int32_t fZoomedIn = 1;
    std::int16_t fMode = 3;
    TZone* fSelectedZone = nullptr;
    TView* fNavyPage = nullptr;
    TOceanDialog* fOverview = nullptr;
    TMapDialog* fCloseUp = nullptr;
    TWorldView* fShownMap = nullptr;
    std::array<TView*, 4> fToolbars{};
    TMiniMapView* fMiniMap = nullptr;

private:
    // Event 121 from a map view: its developer tile, renamed or created at.
    void DeveloperFunctions(TWorldView& view);
    // New names for the tile's province (army mode), else its country and its sea zone,
    // each asked through the map view's developer question.
    void RenameAt(std::int16_t tile, TWorldView& asker);
    void CreateProspectorAt(std::int16_t tile);
    void AddToOffLimits(const Rect& rect);
    // The first time a game's close-up map opens (its view never scrolled), it is centred on
    // the local power's capital (its country's centre without one). The view's remembered
    // place starts at the world's top-left corner, the polar sea, where nothing of the
    // player's is to be seen.
    void ShowCapitalOnFirstOpening();
    // The panel "tool"; a missing one is reported ("Nil Pointer").
    TView* Panel();
};

// The ocean's current task force (the fleet formed or selected on the map); null none.
TTaskForce* GetSelectedTaskForce();
