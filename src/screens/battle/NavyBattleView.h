#pragma once
// The sea battle screen: the open-sea field and its tool bar.
//
// TTacNavyView draws the sea field of a naval battle: 6 columns of 80 x 45 cells over the
// sea picture, which is tiled down the view and scrolls with the field. Each ship stands in
// its cell with a hull bar and a box that tells whether it may still fire; while a side
// deploys, the edges of both sides' deployment rows are lined; the cells the current ship
// can reach carry a small mark. The field is taller than the view: it scrolls down and up
// a row at a time.
//
// TTacNavyToolbar is the land battle's tool bar without the unit pictures, plus the aim of
// the guns ("hull", "crew", "sail": the side to move aims at the hull, the crew or the
// sails) and the wind's picture.

#include <array>
#include <cstdint>

#include "screens/battle/TacticalBattleView.h"
#include "screens/battle/TacticalToolbar.h"

class TTacNavyView : public TTacticalBattleView {
    KV_DECLARE_CLASS(TTacNavyView)

public:
    static constexpr std::int16_t kShipSheet = 3811;
    static constexpr std::int16_t kSeaPicture = 3813;
    static constexpr std::int16_t kShipHitPicture = 3970;
    static constexpr int kShipHitFrames = 6;
    static constexpr int kShipHitWidth = 44;
    static constexpr int kShipHitHeight = 25;

    TTacNavyView() = default;
    TTacNavyView(const TTacNavyView& other) = default;

    // Takes the battle: 6 columns of 80 x 45 cells over all rows of the field, the sea and
    // the ship sheet; the tool bar gets the battle and shows the wind; the coat of arms of
    // the side to move. A screen without its tool bar is a failure ("Nil Pointer").
    void BeginBattle(TTacticalBattle& battle, std::int16_t terrainKind) override;
    void Draw(const Rect& area) override;
    void DrawField(int cell, const Rect& area) override;
    // 1 one row up, 2 one row down (the edge scroll's codes); the field's width fits the
    // view, so nothing scrolls sideways.
    void ScrollStep(std::int32_t direction) override;
    // A hit on a ship plays where the ship is struck (ShowShipHit); the rest as on land.
    void AnimateAtHex(int cell, std::int16_t picture, int frames) override;
    // Centres the cell's row in whole rows unless it already stands two rows inside.
    void ScrollToCell(int cell) override;
    void ScrollToColumn(int row) override;
    // The battle's side to move has changed: its coat of arms and its aim on the tool bar.
    void ShowSide(int side) override;

    // The ship-hit animation at the bow, the waist or the stern of the ship on the cell.
    void ShowShipHit(int cell);
    // Where a hit lands on a ship of the kind facing right (bow, waist, stern), from the
    // top left of its cell; 0 outside the kinds.
    static Point ShipHitOffset(int kind, int place);

    int FieldHeight() const { return fFieldHeight; }

protected:
    // Side 1 sails in the sheet's top row, side 0 in the second.
    int SheetRow(int side) const override { return (side & 1) ^ 1; }

private:
    void ScrollToRow(int row);
    void DrawEdge(const Rect& cell, bool lower);
    void DrawHull(const Rect& cell, const TTacticalUnit& unit);
    void DrawReachMark(const Rect& cell);

    int fFieldHeight = 0;
    // Draws which of the three places a hit shows at (the view's own, not the game's).
    std::uint32_t fHitDraw = 1;
};

class TTacNavyToolbar : public TTacticalToolbar {
    KV_DECLARE_CLASS(TTacNavyToolbar)

public:
    static constexpr std::int16_t kWindPictureBase = 3990;

    TTacNavyToolbar() = default;
    TTacNavyToolbar(const TTacNavyToolbar& other) = default;

    // As the land tool bar, then "hull" is on.
    void FinishCreate(std::int32_t context) override;
    // A chosen aim member (event 12): "hull", "crew", "sail" set the aim of the side to
    // move to 0, 1, 2 when a person plays it here (else the members show its aim again);
    // then as the land tool bar.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // The sea tool bar shows no unit pictures.
    void SetCurrentUnit(const TTacticalUnit* unit) override;
    void SetTargetUnit(const TTacticalUnit* unit) override;

    // "wind" shows the wind's picture, 3990 + its direction.
    void ShowWind(int direction);
    // The member of the aim on, the others off (no battle is told).
    void ShowAim(int aim);
    // The aim the members show: 0 hull, 1 crew, 2 sails, -1 none.
    int ShownAim() const;
};
