#pragma once
// The navy roster (window 9478) lists the ships of one task force, one line per ship: the
// ship's picture as a check box (checked ships sail with the next order), its class
// abbreviation and name, its admiral, a hull bar and a click zone on the name that
// renames the ship.
//
// TNavyRoster is the window's page "page"; TShipLine builds one line, a TShipView. The
// ship pictures come from picture 3514: one 160-pixel cell per battle kind, two 80-pixel
// halves (released, checked). The hull bar comes from the sprite-strip manager's picture
// world of picture 801, as the garrison's strength bar.
//
// The roster keeps the warship-line clusters "cls0".."cls3" of the map screen's navy tool
// bar in step with the ships picked here. They live on the map screen, not in the roster
// window; outside navy mode (or without a map screen) the roster goes on without them.

#include <array>
#include <cstdint>

#include "framework/Book.h"
#include "framework/View.h"
#include "gfx/QDTypes.h"
#include "screens/army/MilitaryPage.h"

class TShip;
class TShipFractionCluster;
class TTaskForce;

// The x of a ship class's cell in picture 3514 (0 for a class that has none).
std::int32_t ShipPictureOffset(std::int16_t shipClass);
// The abbreviation of the class's battle kind ("FF" .. "BC"); empty for a class with none.
const char* ShipKindAbbreviation(std::int16_t shipClass);

// The hull bar of a line: n = hull x 20 / maximum + 1 steps (1..20) of 4 pixels, from the
// strip row of its colour (10 for 15 steps or more, 18 for 5..14, 26 below 5).
struct HullBarPieces {
    int steps = 0;
    Rect source;
    Rect dest;
};
HullBarPieces HullBarPiecesFor(std::int32_t hull, std::int32_t maxHull);

// The warship-line cluster `line` (0..3) of the map screen's navy tool bar; null outside
// navy mode or when there is none.
TShipFractionCluster* NavyLineCluster(int line);

class TNavyRoster : public TMilitaryPageView {
    KV_DECLARE_CLASS(TNavyRoster)

public:
    static constexpr std::int16_t kShipPictures = 3514;
    static constexpr std::int16_t kLineWidth = 236;
    static constexpr std::int16_t kLineHeight = 49;

    TNavyRoster() = default;
    // The copy shows no task force.
    TNavyRoster(const TNavyRoster& other);

    // As the military page; the map screen no longer has a roster open.
    void Close() override;

    // A line for every ship of the task force, in list order; null gives an empty page.
    virtual void ShowTaskForce(TTaskForce* force);

    TTaskForce* GetTaskForce() const { return fTaskForce; }
    TShipFractionCluster* LineCluster(int line) const;

private:
    TTaskForce* fTaskForce = nullptr;                // not owned
    std::array<TShipFractionCluster*, 4> fClusters{}; // not owned; null outside navy mode
};

class TShipLine : public TLineData {
    KV_DECLARE_CLASS(TShipLine)

public:
    TShipLine() = default;
    TShipLine(const TShipLine& other) = default;

    void IShipLine(TShip* ship, TTaskForce* force);
    // The ship's view with its check box "chec" and its name zone "name".
    void MakeView(TView* superview, Point location) override;

    TShip* fShip = nullptr;       // not owned
    TTaskForce* fForce = nullptr; // not owned
};

class TShipView : public TView {
    KV_DECLARE_CLASS(TShipView)

public:
    TShipView() = default;
    TShipView(const TShipView& other) = default;

    // Abbreviation and name, the admiral, the hull bar.
    void Draw(const Rect& area) override;
    // "chec" picks or drops the ship for the next order, "name" renames it; then as a view.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // Window 3508 asks for a new name; "okay" stores it.
    virtual void Rename();

    void SetShip(TShip* ship, TTaskForce* force) {
        fShip = ship;
        fForce = force;
    }
    TShip* GetShip() const { return fShip; }

private:
    void ToggleShip();

    TShip* fShip = nullptr;       // not owned
    TTaskForce* fForce = nullptr; // not owned
};
