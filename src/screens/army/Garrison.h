#pragma once
// The garrison window (3500) lists the land units of one province, one line per unit:
// the unit's picture as a check box (checked units march with the army, unchecked ones are
// held back), its name and order, a strength bar, experience marks, an upgrade button when
// the unit can be upgraded, and a click zone on the name that renames it.
//
// TGarrisonView is the window's page "page"; TArmyUnitLine builds one line, a
// TArmyUnitView. The bar and mark pieces come from the sprite-strip manager's picture
// world of picture 801: experience marks in rows 0..9 (11 pixels a mark), strength cells
// (4 pixels each, 7 high) in rows 10 (strong), 18 (middling) and 26 (weak).

#include <cstdint>

#include "framework/Book.h"
#include "framework/View.h"
#include "gfx/QDTypes.h"
#include "screens/army/MilitaryPage.h"

class TMilitaryUnit;

// The pieces of picture 801 a unit line shows, in the line's coordinates.
struct UnitBarPieces {
    Rect barSource;
    Rect barDest;
    Rect marksSource; // empty without experience
    Rect marksDest;
};
// Strength: n = strength / 25 + 1 cells, at most 20, from the row of its colour;
// experience: 11 pixels a hundred and 5 for a remaining half.
UnitBarPieces UnitBarPiecesFor(std::int16_t strength, std::int16_t experience);

class TGarrisonView : public TMilitaryPageView {
    KV_DECLARE_CLASS(TGarrisonView)

public:
    static constexpr std::int16_t kUnitPictures = 3512;
    static constexpr std::int16_t kLineWidth = 236;
    static constexpr std::int16_t kLineHeight = 49;

    TGarrisonView() = default;
    TGarrisonView(const TGarrisonView& other) = default;

    // A line for every land unit of the province that is not moving; a province outside
    // 0..383 gives an empty page.
    virtual void FillUnits(std::int16_t province);
};

class TArmyUnitLine : public TLineData {
    KV_DECLARE_CLASS(TArmyUnitLine)

public:
    TArmyUnitLine() = default;
    TArmyUnitLine(const TArmyUnitLine& other) = default;

    void IArmyUnitLine(TMilitaryUnit* unit);
    // The unit's view with its check box "chec", upgrade button "upgr" (when the unit can be
    // upgraded) and name zone "name".
    void MakeView(TView* superview, Point location) override;

    TMilitaryUnit* fUnit = nullptr; // not owned
};

class TArmyUnitView : public TView {
    KV_DECLARE_CLASS(TArmyUnitView)

public:
    TArmyUnitView() = default;
    TArmyUnitView(const TArmyUnitView& other) = default;

    // Name, order word, strength bar and experience marks.
    void Draw(const Rect& area) override;
    // "chec" releases or holds back the unit, "upgr" upgrades it, "name" renames it; then
    // as a view.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // Window 3508 asks for a new name; "okay" stores it.
    virtual void Rename();

    void SetUnit(TMilitaryUnit* unit) { fUnit = unit; }
    TMilitaryUnit* GetUnit() const { return fUnit; }

private:
    void ToggleUnit();
    void UpgradeUnit();

    TMilitaryUnit* fUnit = nullptr; // not owned
};
