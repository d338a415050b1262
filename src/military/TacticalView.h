#pragma once
// What a tactical battle shows while somebody watches it: the battle view of the battle
// screen. A battle between computer sides runs without one (its view is null); every
// operation here does nothing by default, so a view implements only what it draws.

#include <cstdint>
#include <string>
#include <string_view>

class TTacticalBattle;
class TTacticalUnit;

// The end-of-battle window: its picture, title, place line and the casualties of both
// sides.
struct TBattleEndTexts {
    int16_t picture = 0;
    std::string title;
    std::string location;
    std::string info;
};

class ITacticalView {
public:
    virtual ~ITacticalView() = default;
    // The view takes the battle and draws the field with its terrain kind (0 land).
    virtual void BeginBattle(TTacticalBattle& /*battle*/, int16_t /*terrainKind*/) {}
    virtual void Redraw() {}
    virtual void RedrawCell(int /*cell*/) {}
    // The toolbar shows the unit (the current one, or the next to place).
    virtual void ShowUnit(const TTacticalUnit* /*unit*/) {}
    // The coat of arms of the side to move.
    virtual void ShowSide(int /*side*/) {}
    virtual void ScrollToCell(int /*cell*/) {}
    virtual void ScrollToColumn(int /*column*/) {}
    virtual void HighlightCell(int /*cell*/) {}
    // One step of a move, animated from cell to cell.
    virtual void AnimateStep(const TTacticalUnit& /*unit*/, int /*from*/, int /*to*/) {}
    // `frames` frames of the pictures from `picture` on, over the cell.
    virtual void PlayAnimation(int16_t /*picture*/, int /*frames*/, int /*cell*/) {}
    virtual void PlaySound(int16_t /*sound*/) {}
    virtual void ShowBattleEnd(const TBattleEndTexts& /*texts*/) {}
    virtual void ShowMessage(std::string_view /*text*/) {}
    // What the person's side is to do next, in the screen's info bar (and there again while
    // the pointer rests on the field); empty takes it away.
    virtual void ShowHint(std::string_view /*text*/) {}
    // The battle is being freed: the view lets go of it.
    virtual void ReleaseBattle() {}
};
