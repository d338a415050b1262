#pragma once
// The developer's map editor: the close-up map whose clicks change the world, and the tool
// palette that chooses what a click does.
//
// TMapEditView applies its current tool to a clicked tile (sea tiles take only rivers):
//   0 terrain: the tile's graphic variant becomes the value, its terrain follows from it;
//   1 province: the tile joins province `value`; its and its neighbours' borders are redrawn;
//   2 mineral: coal, iron, gold, gems or oil (value 0..4) into the first free special slot;
//   3 rail: the rail links become the value's direction bits;
//   4 capital seat: the tile becomes its province's capital, and window 965 asks for the
//     province's name and whether it is a city (then it is also the national capital);
//   5 river: no direction bit clears the river, one bit is a river's end, two a piece
//     through those sides, more are refused with a beep.
// A shift-click paints the value's terrain. The developer click clears the tiles' markers.
//
// TMapEditCluster is the editor's palette (in template 15002): "tera".."tero" terrain, "prov"
// with the number in "prnu", "min0".."min4" minerals, "rail" and "rive" with the exits
// "exi0".."exi5" (a group of their own inside it), "seat", and the pictures "done", "save" and "load" (the world written to
// and read back from the file "scenario" in the user data folder).

#include <cstdint>
#include <string>

#include "framework/Cluster.h"
#include "screens/map/MapDialog.h"

class TMapEditView : public TMapDialog {
    KV_DECLARE_CLASS(TMapEditView)

public:
    enum Tool : std::int32_t { kTerrain = 0, kProvince = 1, kMineral = 2, kRail = 3, kSeat = 4, kRiver = 5 };
    static constexpr std::int16_t kProvinceWindow = 965;
    static constexpr const char* kDefaultProvinceName = "Vivezad";

    TMapEditView() = default;
    TMapEditView(const TMapEditView& other) = default;

    void ClickTile(std::int16_t tile, std::int16_t quadrant) override;
    void ShiftClick(std::int16_t tile, std::int16_t quadrant) override;
    void DebugClick(std::int16_t tile, std::int16_t quadrant, bool rename) override;

    // The terrain a graphic variant (0..14) shows.
    static std::uint8_t TerrainOfVariant(std::int32_t variant);

    std::int32_t fTool = kTerrain;
    std::int32_t fValue = 0;
    std::int32_t fDone = 0;
    // Where "save" and "load" keep the world; empty: "scenario" in the user data folder.
    std::string fScenarioPath;

private:
    // Joins, coasts and borders of the tile and its six neighbours made again; the rivers
    // they carry stay as they are.
    void RecomputeAround(std::int16_t tile);
    void EditSeat(std::int16_t tile);
    void Changed(std::int16_t tile);
};

class TMapEditCluster : public TCluster {
    KV_DECLARE_CLASS(TMapEditCluster)

public:
    TMapEditCluster() = default;
    TMapEditCluster(const TMapEditCluster& other) = default;

    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;

    // The editor this palette works on: "DLOG" below its superview's superview; null when
    // there is none.
    TMapEditView* Editor();
    // The six exit boxes as direction bits.
    std::int32_t Exits();
};
