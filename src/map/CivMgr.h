#pragma once
// The civilian commands: the local player's clicks on the strategic map become orders for
// civilians (selection, moves, railways, depots, ports, forts, prospecting, development and
// the purchase of land rights in minor nations). The manager picks the cursor over a tile,
// builds the order mask of the selected civilian, charges and refunds the work, carries out
// a timed order when its countdown runs out and settles competing land purchases each turn.
//
// The player is reached only through the view manager (sounds, notices, questions, the
// construction options and the civilian report); without one every question is declined
// and nothing is heard. The selection is not saved.

#include <cstdint>

#include "services/Services.h"
#include "framework/Object.h"
#include "map/Unit.h"

class TCivUnit;
class TGreatPower;

// What a click on a tile would do.
enum TCivClickCode : int16_t {
    kClickNothing = 0,
    kClickForbidden = 1,
    kClickSelect = 2,
    kClickMove = 3,
    kClickBuildHere = 4, // the engineer's own tile
    kClickRailA = 5,     // railway toward a tile of direction class 1 or 4
    kClickRailB = 6,     // class 0 or 3
    kClickRailC = 7,     // class 2 or 5
    kClickProspect = 8,
    kClickDevelop = 9,
    kClickBusy = 10, // a civilian at work: offer to cancel its order
    kClickBuyLand = 11,
};

// The game's sounds the civilian commands play.
namespace civ_sound {
inline constexpr int16_t kMove = 9000;
inline constexpr int16_t kRailway = 9001;
inline constexpr int16_t kDepot = 9002;
inline constexpr int16_t kPort = 9003;
inline constexpr int16_t kMiner = 9005;
inline constexpr int16_t kProspect = 9006;
inline constexpr int16_t kFoundMineral = 9007;
inline constexpr int16_t kFoundNothing = 9008;
inline constexpr int16_t kForester = 9009;
inline constexpr int16_t kFarmer = 9010;
inline constexpr int16_t kRancher = 9011;
inline constexpr int16_t kDeveloper = 9012;
inline constexpr int16_t kSelect = 9016; // 9016..9019 when a click on an idle map selects
inline constexpr int16_t kDriller = 9017;
} // namespace civ_sound

// The string lists of the civilian commands' messages.
inline constexpr int16_t kMapOrderMessageList = 10053; // entry 8: [1] the cost of the work
inline constexpr int16_t kCivilianQuestionList = 10061;

class TCivMgr : public TObject, public ICivilianMgr {
    KV_DECLARE_CLASS(TCivMgr)

public:
    TCivMgr() = default;

    // --- virtual operations ---------------------------------------------------------------
    // A click with no civilian selected: selects an idle civilian (one of the sounds
    // 9016..9019) or offers to cancel a busy one's order. True when the click was handled.
    virtual bool ClickTile(int16_t tile, int16_t kind);
    // A click with a civilian selected. True when an order was given (the map screen goes on
    // to the next civilian).
    virtual bool HandleCommand(int16_t tile, int16_t kind);
    // The unit moves to the tile; a great power's civilian marks its presence there. The old
    // and the new tile are redrawn.
    virtual void MoveUnit(int16_t tile, TCivUnit& unit);
    // The order mask of the unit's kind (no unit or a driller: an empty mask).
    virtual void BuildOrderMask(const TCivUnit* unit);

    // --- clicks and cursors -----------------------------------------------------------------
    int16_t ClassifyClick(int16_t tile, int16_t kind) const;
    int16_t CursorForTile(int16_t tile, int16_t kind) const;
    // With nothing selected: 1017 over a civilian that can be selected, 1011 over a busy one.
    int16_t IdleCursorForTile(int16_t tile, int16_t kind) const;
    // The selected civilian may move to the tile: another land tile, a national capital only
    // for an engineer, and its own country's tile or a minor's where its country has an
    // embassy.
    bool CanMoveTo(int16_t tile) const;

    // --- selection ----------------------------------------------------------------------------
    // The selected civilian; null when none is, or when it has left its power's list since.
    TCivUnit* Selected() const;
    // Selects the unit (null: none): its mask is built, it goes to the head of its tile's list
    // and the tile is redrawn.
    void SelectUnit(TCivUnit* unit, bool showCard);
    // Selects the power's first civilian awaiting orders (none: no selection) and plays the
    // report it had.
    void SelectNextCivilian(int16_t power);
    // Civilians told to wait ('latr') await orders again.
    void WakeLaterUnits(int16_t power);
    // The toolbar's hold, later and done orders for the selected civilian.
    void SetSelectedOrder(int32_t order);
    // Asks the player, then disbands the selected civilian. True when it was disbanded.
    bool DisbandSelected();

    // --- orders -----------------------------------------------------------------------------
    // The player decides over a busy civilian's order: unless the report window is closed
    // with "okay", the work is refunded, the order cleared and the civilian goes back to the
    // tile it came from.
    void CancelOrder(TCivUnit& unit);
    bool OrderDevelop(int16_t tile);
    bool OrderBuyLand(int16_t tile);
    // The selected engineer builds on its own tile (asking the player what) or lays a railway
    // toward a neighbouring tile. True when an order was given.
    bool EngineerBuild(int16_t tile);
    // The unit's timed order ran out: its work takes effect. A target tile that is not on
    // the map (a bad record or message) lays no railway.
    void CompleteOrder(TCivUnit& unit);
    // Competing bids for the same land: the power in the best standing with the tile's owner
    // keeps its order; every other bidder is refunded, and a human one hears of it at the
    // start of the next turn (a land-sale event naming the tile and the winner).
    void ResolveLandSales() override;

    // --- costs --------------------------------------------------------------------------------
    // A railway toward the tile; 0 outside the map or for a terrain without one.
    static int32_t RailwayCost(int16_t tile);
    // The next fort of the tile's province; 0 when it has three already (or none is there).
    static int32_t FortCost(int16_t tile);
    // What the order cost when it was given (the refund on cancelling it), 0 for an order
    // that costs nothing.
    static int32_t OrderCost(const TCivUnit& unit);
    // Cash plus a hundredth of the credit line.
    static int32_t AvailableMoney(const TGreatPower& power);

protected:
    // The great power played at this machine (-1 none).
    virtual int16_t LocalPower() const;
    virtual bool RightButtonDown() const;

private:
    void Select(TCivUnit& unit, int16_t sound);
    void ShowCostMessage(int32_t cost);
    void Charge(int16_t power, int32_t amount);

    TCivUnit* fSelected = nullptr;
};

// The running game's civilian commands; null when there are none.
TCivMgr* CivMgr();
