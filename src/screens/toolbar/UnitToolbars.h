#pragma once
// The map screen's unit panels and their small widgets, as the screen's template places
// them.
//
// TArmyToolbar ("uarm") shows the units of one province by class: the placards "pic0" ..
// "pic9" count the units present, the numbered arrows "arr1" .. "arr9" the idle ones and
// release or hold back one unit at a time; "dfnd", "latr" and "done" give every idle unit
// of the selected province that order and move on to the next unit, "garr" opens the
// province's garrison.
//
// TCivToolbar ("uciv") shows the selected civilian's portrait ("unit") and its card
// ("back", a TCivDescription) and gives the civilian manager the orders of its buttons.
//
// TCivDescription is the card of a civilian type: the terrain it works and how many such
// tiles its country has, what it yields, and for the engineer what it builds. A click on a
// terrain picture of the card scrolls the shown map to the next tile of that terrain.
//
// TArmyPlacard shows the picture of one unit class of the local power (greyed when none
// is present) with the count at its bottom right. TNumberedArrowButton is an up and a
// down arrow with a number between them: a release over the upper half sends event 100,
// over the lower half 101, to its superview.

#include <array>
#include <cstdint>
#include <string>

#include "framework/Cluster.h"
#include "framework/Control.h"
#include "framework/Picture.h"
#include "framework/View.h"
#include "screens/toolbar/ToolBarCluster.h"

class IMapScreenLink;
class TCivUnit;
class TMilitaryUnit;

// The nearest superview of the view that is a map screen; the do-nothing one without.
IMapScreenLink& MapScreenOf(TView& view);

// Events a numbered arrow sends to its superview: the upper and the lower half released.
inline constexpr std::int32_t kArrowUpEvent = 100;
inline constexpr std::int32_t kArrowDownEvent = 101;

// The picture offset of unit class `unitClass` for great power `power` from the technology
// manager's table; 0 for a power outside 0..6, a class outside 0..9 or no manager.
std::int16_t PlacardOffset(std::int16_t power, std::int16_t unitClass);

class TArmyToolbar : public TUnitToolbarCluster {
    KV_DECLARE_CLASS(TArmyToolbar)

public:
    static constexpr std::int16_t kClassCount = 10;

    TArmyToolbar() = default;
    TArmyToolbar(const TArmyToolbar& other) = default;

    // The arrows release or hold back a unit of their class; the order buttons order the
    // idle units and move on; "garr" opens the garrison. Nothing is passed on.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // Counts the province's units by class into the placards and arrows; -1 (or a province
    // outside 0..383) counts nothing.
    virtual void SetProvince(std::int16_t province);

    std::int16_t GetProvince() const { return fProvince; }

private:
    std::int16_t fProvince = -1;
};

class TCivDescription : public TView {
    KV_DECLARE_CLASS(TCivDescription)

public:
    static constexpr int kTerrainCodes = 8;
    static constexpr int kCountSlots = 4;

    TCivDescription() = default;
    TCivDescription(const TCivDescription& other) = default;

    void Draw(const Rect& area) override;
    // A click on a terrain picture scrolls the shown map to the next tile of that terrain.
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;

    virtual void DrawProspectorCard(const Rect& area);
    virtual void DrawEngineerCard(const Rect& area);
    virtual void DrawWorkerCard(const Rect& area);

    // The card's half of TCivToolbar::SetUnit: a unit of another type is shown (counted
    // again for the types that work tiles, and redrawn); none leaves the type -1.
    void SetUnit(const TCivUnit* unit);
    // The owner of the unit's tile and, per terrain the unit's type works, the tiles of that
    // owner's provinces with that terrain that the current order may reach.
    void CountTiles(const TCivUnit& unit);

    // The tile the n-th click on terrain `terrain` scrolls to (the click counters move on
    // as DoMouseCommand's do); -1 when this click scrolls nothing.
    std::int16_t NextTileOfTerrain(int terrain);

    std::int16_t GetUnitType() const { return fUnitType; }
    std::int16_t GetOwner() const { return fOwner; }
    const std::array<std::int16_t, kCountSlots>& GetTileCounts() const { return fTileCounts; }
    const std::array<Rect, kTerrainCodes>& GetHotRects() const { return fHotRects; }
    bool IsLaidOut() const { return fLaidOut != 0; }
    // The rows the prospector card draws (2, or 4 once the local power applied technology 19).
    static int ProspectorRows();
    // The output of one tile of the commodity at the local power's highest allowed level.
    static int CommodityAmount(std::int16_t commodity);

    // The click counters of every card, one per terrain code.
    static std::array<std::int16_t, kTerrainCodes> gCardClickCounters;

private:
    void RecordHotRect(int terrain, const Rect& rect);
    void DrawTerrainCell(int terrain, const Rect& local);

    std::int16_t fUnitType = -1;
    std::int16_t fOwner = -1;
    std::array<std::int16_t, kCountSlots> fTileCounts{};
    std::int32_t fLaidOut = 0;
    std::array<Rect, kTerrainCodes> fHotRects{};
};

class TCivToolbar : public TCluster {
    KV_DECLARE_CLASS(TCivToolbar)

public:
    static constexpr int kStackButtons = 6;

    TCivToolbar() = default;
    TCivToolbar(const TCivToolbar& other) = default;

    // The stack buttons select their unit; the order buttons order the selected civilian
    // ("garr" disbands it); then the cluster's own handling.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // The portrait and the card of the unit (null: none).
    void SetUnit(const TCivUnit* unit);
    // The civilians on the tile in the stack buttons "stk0".."stk5".
    void ShowStack(std::int16_t tile);

    std::int16_t GetUnitType() const { return fUnitType; }

private:
    std::int16_t fUnitType = -1;
};

class TArmyPlacard : public TPicture {
    KV_DECLARE_CLASS(TArmyPlacard)

public:
    static constexpr std::int16_t kFirstPicture = 1220;
    static constexpr std::int16_t kGreyedOffset = 30;

    TArmyPlacard() = default;
    TArmyPlacard(const TArmyPlacard& other) = default;

    // "plus" releases, "minu" holds back one unit of the class in the selected province.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    void Draw(const Rect& area) override;
    // The class's picture of the local power (greyed for 0 or less), then the count.
    virtual void SetCount(std::int16_t count, bool redraw);

    // The unit class of the tag "pic" k (0 when the last character is no digit).
    std::int16_t UnitClass() const;
    std::int16_t GetCount() const { return fCount; }

private:
    std::int16_t fCount = -1;
};

class TNumberedArrowButton : public TControl {
    KV_DECLARE_CLASS(TNumberedArrowButton)

public:
    // fPressedHalf values.
    static constexpr std::int16_t kNoHalf = 0;
    static constexpr std::int16_t kLowerHalf = 1;
    static constexpr std::int16_t kUpperHalf = 2;
    static constexpr std::int16_t kUpDownCursor = 256;

    TNumberedArrowButton() = default;
    TNumberedArrowButton(const TNumberedArrowButton& other) = default;

    // Cursor 256 over the upper half, none over the lower one; then the inherited handling.
    void HandleCursor(Point point, RgnHandle region) override;
    void DoSetCursor(Point point, RgnHandle region) override;
    void Draw(const Rect& area) override;
    // Follows the press by halves; a release over a half sends 100 (upper) or 101 (lower)
    // to the superview. The control's own event is never sent.
    void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) override;
    virtual void SetNumber(std::int16_t number, bool redraw);
    void SetPressedHalf(std::int16_t half, bool redraw);

    // The half under a local point: 2 upper, 1 lower, 0 none (the middle line, the top edge
    // and anything outside the button).
    std::int16_t HalfAt(Point point);
    std::int16_t GetNumber() const { return fNumber; }
    std::int16_t GetPressedHalf() const { return fPressedHalf; }

private:
    std::int16_t fNumber = 0;
    std::int16_t fPressedHalf = kNoHalf;
};
