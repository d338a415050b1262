#pragma once
// What a map view asks of the screen that holds it and of the unit managers.
//
// A map view (TWorldView and its subclasses) always stands inside a map screen, which keeps
// the map mode, the cursor table and the selected sea zone and reacts to the view's clicks.
// The view finds the screen as the nearest superview that implements IMapScreenLink; with
// none (a view built on its own, as in a test) it uses a screen with no mode (3), no
// cursors and no selection, whose operations do nothing.
//
// IMapScreenLink is the managers' map screen (services/MapScreen.h: the mode, the fleet
// selection, the tile redraws) plus what only the map views ask beyond it; each operation
// is declared once, in one of the two.
//
// The unit managers are reached through IMapUnitManagers, so that a test can record what
// the view asks; the game's implementation (GameUnitManagers) forwards to the running
// army, navy and civilian managers and answers 0 / false where one is missing.

#include <cstdint>

#include "port/plat/Cursor.h"
#include "services/MapScreen.h"

class TCivUnit;

// Map modes.
inline constexpr std::int16_t kMapModeCivilian = 0;
inline constexpr std::int16_t kMapModeArmy = 1;
inline constexpr std::int16_t kMapModeNavy = 2;
inline constexpr std::int16_t kMapModeNone = 3;
inline constexpr std::int16_t kMapModeCitySite = 4;
inline constexpr std::int16_t kMapModeEditor = 5;

// Map cursor ids 1000..1025; 999 and 0 from a manager mean "no special cursor".
inline constexpr std::int16_t kFirstMapCursor = 1000;
inline constexpr std::int16_t kMapCursorCount = 26;
inline constexpr std::int16_t kMapCursorNone = 999;
inline constexpr std::int16_t kMapCursorArrow = -1;
inline constexpr std::int16_t kMapCursorCitySite = 1003;
inline constexpr std::int16_t kMapCursorNotAllowed = 1008;

class IMapScreenLink : public IMapScreen {
public:
    // The platform cursor for a map cursor id 1000..1025; the arrow when the screen has none.
    virtual plat::CursorId MapCursor(std::int16_t /*id*/) const { return plat::kArrowCursor; }
    // Goes on to the next unit that needs orders.
    virtual void SelectNextUnit() {}
    // The mini-map follows the map's position.
    virtual void RedrawMiniMap() {}
    // The marker tile of the selected sea zone; -1 when no zone is selected.
    virtual std::int16_t SelectedZoneTile() const { return -1; }
};

class IMapUnitManagers {
public:
    virtual ~IMapUnitManagers() = default;
    // Cursors (tile, quadrant); 0 none.
    virtual std::int16_t ArmyCursorForTile(std::int16_t tile, std::int16_t quadrant) = 0; // nothing selected
    virtual std::int16_t ArmyCursor(std::int16_t tile, std::int16_t quadrant) = 0;        // army mode
    virtual std::int16_t SeaTileCursor(std::int16_t tile) = 0;
    virtual std::int16_t NavyCursorForTile(std::int16_t tile) = 0;
    virtual std::int16_t CivCursorForTile(std::int16_t tile, std::int16_t quadrant) = 0;
    virtual std::int16_t CivIdleCursorForTile(std::int16_t tile, std::int16_t quadrant) = 0;
    // Clicks; true when the manager took the click (or, for the command clicks, gave an
    // order after which the screen goes on to the next unit).
    virtual bool ArmyClick(std::int16_t tile, std::int16_t quadrant) = 0;
    virtual bool ArmySelectionClick(std::int16_t tile, std::int16_t quadrant) = 0;
    virtual bool NavyClick(std::int16_t tile) = 0;
    virtual bool NavySelectionClick(std::int16_t tile) = 0;
    virtual bool CivClickTile(std::int16_t tile, std::int16_t quadrant) = 0;
    virtual bool CivCommand(std::int16_t tile, std::int16_t quadrant) = 0;
    // Selections: the selected civilian (null none) and the army's selected province (-1).
    virtual TCivUnit* SelectedCivilian() = 0;
    virtual std::int16_t SelectedProvince() = 0;
};

// The running game's managers.
class GameUnitManagers : public IMapUnitManagers {
public:
    std::int16_t ArmyCursorForTile(std::int16_t tile, std::int16_t quadrant) override;
    std::int16_t ArmyCursor(std::int16_t tile, std::int16_t quadrant) override;
    std::int16_t SeaTileCursor(std::int16_t tile) override;
    std::int16_t NavyCursorForTile(std::int16_t tile) override;
    std::int16_t CivCursorForTile(std::int16_t tile, std::int16_t quadrant) override;
    std::int16_t CivIdleCursorForTile(std::int16_t tile, std::int16_t quadrant) override;
    bool ArmyClick(std::int16_t tile, std::int16_t quadrant) override;
    bool ArmySelectionClick(std::int16_t tile, std::int16_t quadrant) override;
    bool NavyClick(std::int16_t tile) override;
    bool NavySelectionClick(std::int16_t tile) override;
    bool CivClickTile(std::int16_t tile, std::int16_t quadrant) override;
    bool CivCommand(std::int16_t tile, std::int16_t quadrant) override;
    TCivUnit* SelectedCivilian() override;
    std::int16_t SelectedProvince() override;
};

// The game's managers, shared by every map view that was given no other.
GameUnitManagers& TheGameUnitManagers();
