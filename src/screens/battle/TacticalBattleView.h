#pragma once
// The battlefield of the tactical battle screen: the hexagonal field of a running battle,
// scrolled sideways, on which the person whose side is to move clicks cells to deploy,
// move, attack, build or rally.
//
// TTacticalBattleView is the common view: the cell geometry, clicks, the cursor and the
// hovered cell's outline, scrolling, and the animations the battle waits for.
// TTacArmyView draws the land field: terrain, earthworks, walls and units.
//
// Geometry (columns C, cell w x h, scroll s): cell i stands in column i mod C and row
// i / C; its rectangle's left is column x w - s, plus w / 2 on odd rows, its top row x h
// (less the downward scroll of a field that scrolls down, the sea).
// A unit is drawn into its cell's rectangle extended 20 pixels upward; its sprite
// rectangle for redrawing reaches 24 pixels above the cell.

#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/View.h"
#include "gfx/QDTypes.h"
#include "military/TacticalView.h"

class TTacticalBattle;
class TTacticalToolbar;
class TTacticalUnit;
class TInfoBarText;

// The geometry of a field, without the view: what clicks, scrolling and drawing share.
struct TacticalFieldGeometry {
    int columns = 29;
    int usableColumns = 29;
    int rows = 15;
    int cellWidth = 50;
    int cellHeight = 30;
    int scroll = 0;
    // The field scrolled upward by this many pixels (the sea field scrolls down and up).
    int scrollDown = 0;

    // The cell's rectangle in view coordinates.
    Rect CellRect(int cell) const;
    // The cell under a point of the view: row and column clamped to the field (the left
    // half of an odd row's first cell is column 0).
    int CellAt(Point point) const;
};

// How far a unit's figure moves when it stands in earthworks: by unit type, earthwork
// piece 0..6 and side. Only types 0 and 1 have offsets; the figures of our unit sheet stand
// with their feet at the bottom of their frame, so the vertical offsets are taken less
// kEarthworksFootRoom, which keeps the feet inside the cell.
struct SpriteOffset {
    int dx = 0;
    int dy = 0;
};
SpriteOffset EarthworksSpriteOffset(int unitType, int piece, int side);
inline constexpr int kEarthworksFootRoom = 15;

// The earthwork piece of a cell from its neighbours' earthworks: on an odd row
// 2 x upper-left + lower-left, on an even row 4 + 2 x upper-right + lower-right, looked up
// in 6, 3, 5, 1, 6, 0, 2, 4.
int EarthworksPiece(bool oddRow, bool upper, bool lower);
// The frame of the segment sheet for the works bits of a cell; -1 when it has none. With a
// single first segment (bit 7) the frame over the turned earth (frame 0).
int SegmentFrame(std::uint8_t worksBits);

class TTacticalBattleView : public TView, public ITacticalView {
    KV_DECLARE_CLASS(TTacticalBattleView)

public:
    // The picture of the unit sheet and the works sheets.
    static constexpr std::int16_t kUnitSheet = 3810;
    static constexpr std::int16_t kWorksSheetBase = 3814;
    static constexpr std::int16_t kSegmentSheet = 3819;
    static constexpr std::int16_t kFieldPictureBase = 3850;
    // The arrow, and the battle's "no cursor".
    static constexpr std::int16_t kNoCursorCode = 999;

    TTacticalBattleView() = default;
    // A copy holds no battle, no pictures and no animation.
    TTacticalBattleView(const TTacticalBattleView& other);

    // --- the view --------------------------------------------------------------------------
    // Finds the screen's info bar "curs" and makes it the one hover texts are shown in.
    void FinishCreate(std::int32_t context) override;
    // Lets go of the battle (the battle forgets this view) and frees the pictures.
    void Free() override;
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
    // The space bar cycles the current unit's target.
    void DoKeyDown(InputEventRecord* event) override;
    void HandleCursor(Point point, RgnHandle region) override;
    void DoSetCursor(Point point, RgnHandle region) override;
    // Drawn within its own frame: the figures of units on cells at its edges, and a moving
    // one, reach past it and would paint over the tool bar beside it.
    void DrawContents(const Rect& area, CDC* dc) override;
    void Draw(const Rect& area) override;

    // --- the field's operations -----------------------------------------------------------
    virtual void RedrawHex(int cell);
    virtual void RedrawUnit(const TTacticalUnit& unit);
    // Empty for a unit off the field.
    virtual void GetUnitRect(const TTacticalUnit& unit, Rect& out) const;
    // 8 one cell left, 4 one cell right; any other code does nothing. Not while an
    // animation plays.
    virtual void ScrollStep(std::int32_t direction);
    // Draws one cell (nothing here).
    virtual void DrawField(int cell, const Rect& area);
    // Plays the picture's frames over the rectangle and waits for them; input is off
    // meanwhile. The wait also ends when the program quits or this view goes.
    virtual void PlayAnimation(const Rect& rect, std::int16_t picture, int frames, int cell);
    virtual void AnimateAtHex(int cell, std::int16_t picture, int frames);
    // One step of a move from cell to cell, only with animated moves on (preference 5).
    virtual void BeginMove(const TTacticalUnit& unit, int from, int to);
    virtual void AnimateMove();
    // Centres the cell's column in whole cells unless it already stands two cells inside.
    void ScrollToHex(int cell);
    void ValidateExtent();
    void ShowCoatOfArms(int side);

    // --- ITacticalView ----------------------------------------------------------------------
    // The battle's Redraw() beside the view's Redraw(dc).
    using TView::Redraw;
    void Redraw() override { ForceRedraw(); }
    void RedrawCell(int cell) override { RedrawHex(cell); }
    void ShowUnit(const TTacticalUnit* unit) override;
    void ShowSide(int side) override { ShowCoatOfArms(side); }
    void ScrollToCell(int cell) override { ScrollToHex(cell); }
    void ScrollToColumn(int column) override { ScrollToHex(column); }
    void HighlightCell(int cell) override;
    void AnimateStep(const TTacticalUnit& unit, int from, int to) override;
    void PlayAnimation(std::int16_t picture, int frames, int cell) override { AnimateAtHex(cell, picture, frames); }
    void PlaySound(std::int16_t sound) override;
    void ShowBattleEnd(const TBattleEndTexts& texts) override;
    void ShowMessage(std::string_view text) override;
    // The hint becomes the field's hover help and is shown in the info bar now.
    void ShowHint(std::string_view text) override;
    // Lets go of the battle; its hint goes with it.
    void ReleaseBattle() override;

    // --- state -------------------------------------------------------------------------------
    TTacticalBattle* Battle() const { return fBattle; }
    const TacticalFieldGeometry& Geometry() const { return fGeometry; }
    int FieldWidth() const { return fFieldWidth; }
    int HoverCell() const { return fHoverCell; }
    bool InputEnabled() const { return fInputEnabled != 0; }
    bool MoveShown() const { return fMoveUnit != nullptr; }
    std::int16_t CursorCode() const { return fCursorCode; }
    TTacticalToolbar* Toolbar() const { return fToolbar; }
    GWorldPtr UnitSheet() const { return fUnitSheet; }

protected:
    // Finds the screen's tool bar "tool" among the holders and takes `battle` on; false (a
    // "Nil Pointer" report, the battle not taken) when the screen has no tool bar.
    bool TakeBattle(TTacticalBattle& battle);
    // The battle's cursor code of the cell (0 without a battle).
    std::int16_t CursorCodeAt(int cell) const;
    void ShowCursorCode(std::int16_t code);
    // The view's width in pixels.
    int ViewWidth() const { return fSize.h; }
    void DisposeWorlds();
    // A picture drawn into a new world of its own size; null when the picture is missing.
    static GWorldPtr WorldOfPicture(std::int16_t number);
    // The row of the unit sheet that holds the side's figures.
    virtual int SheetRow(int side) const { return side & 1; }
    // The unit's sprite from the unit sheet into the rectangle.
    void DrawUnitSprite(const TTacticalUnit& unit, const Rect& rect);
    // The moving unit's sprite, facing the way it moves, into the rectangle.
    void DrawMovingSprite(const Rect& rect);
    // The sprite of the sheet's column and row into the rectangle.
    void DrawSpriteCell(int column, int row, const Rect& rect);
    // The current frame of the animation this view plays.
    void DrawAnimationFrame();
    // The white outline with cut corners of the hovered cell.
    void DrawOutline(int cell);

    TTacticalBattle* fBattle = nullptr; // not owned
    GWorldPtr fField = nullptr;
    GWorldPtr fUnitSheet = nullptr;
    GWorldPtr fWorksSheet = nullptr;
    GWorldPtr fSegmentSheet = nullptr;
    TacticalFieldGeometry fGeometry;
    int fFieldWidth = 0;
    int fHoverCell = -1;
    int fSpriteWidth = 50;
    int fSpriteHeight = 50;
    std::int32_t fInputEnabled = 1;
    // The move being shown: the unit, its sprite's rectangle at the start and the step.
    const TTacticalUnit* fMoveUnit = nullptr;
    Rect fMoveRect{0, 0, 0, 0};
    Point fMoveStep{0, 0};
    int fMoveFrom = -1;
    // The moving figure faces right (side 0's figures) or left (side 1's).
    bool fMoveFacesRight = true;
    std::int16_t fCursorCode = 0;
    int fAnimationCell = -1;
    TTacticalToolbar* fToolbar = nullptr;
    TInfoBarText* fInfoBar = nullptr;
    // Set while this view exists: a wait inside PlayAnimation sees it go.
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};

class TTacArmyView : public TTacticalBattleView {
    KV_DECLARE_CLASS(TTacArmyView)

public:
    TTacArmyView() = default;
    TTacArmyView(const TTacArmyView& other) = default;

    // Takes the battle: the field picture 3850 + terrain kind, the unit, works (3814 + the
    // fortification level, 3815 at level 0) and segment sheets; the tool bar gets the battle
    // and the unit sheet and shows the current unit; the coat of arms of the side to move.
    // A screen without its tool bar is a failure ("Nil Pointer").
    void BeginBattle(TTacticalBattle& battle, std::int16_t terrainKind) override;
    void Draw(const Rect& area) override;
    void DrawField(int cell, const Rect& area) override;

    // Where the used columns begin in the field picture.
    int FieldOffset() const { return fFieldOffset; }

private:
    bool HasEarthworks(int cell) const;
    // The unit of the cell, with its earthworks offset (nothing for an empty cell or an
    // engineer at work on a segment).
    void DrawUnitOf(int cell);
    void DrawDot(int cell, std::int16_t colourCode);
    void DrawBars(int cell, const TTacticalUnit& unit);
    // The unit's strength in percent of a full unit on a small paper plate over the right
    // end of its bars.
    void DrawStrengthPlate(int cell, const TTacticalUnit& unit);
    void DrawWorksFrame(GWorldPtr sheet, int frame, int cell);

    int fFieldOffset = 0;
};
