// What the map screens ask of the map manager: art offsets of tiles, rails, sites, units
// and labels, the map screen, labels, markers and the modifier keys.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "../support/PhaseHarness.h"
#include "WorldTestSupport.h"
#include "economy/GreatPower.h"
#include "services/GameObjects.h"
#include "engine/SimMgr.h"
#include "map/MapMgr.h"
#include "map/Town.h"
#include "map/Unit.h"
#include "port/plat/Keys.h"

namespace map_art_test {
namespace {

// Hooks that also record which tiles the map view was centred on.
class CentringHooks : public TestWorldHooks {
public:
    // Only records the call, so a test can read back which tiles were centred on, in call order.
    void CentreMapView(int tile) override { fCentred.push_back(tile); }
    std::vector<int> fCentred;
};

// The destructor body runs before the members are destroyed, so the countries made by a test are
// freed while the world and the harness still exist. `map` is a reference into `world` and must
// stay declared after it.
class MapArt : public ::testing::Test {
protected:
    ~MapArt() override {
        for (int id : fPowers) FreeCountryObject(id);
    }
    // The slot is emptied before the new power goes in, so an id that is already in use can be
    // made again. Recording the id is what gets the power freed at the end of the test.
    TGreatPower& MakePower(int id) {
        auto* made = new TGreatPower();
        made->Init(static_cast<int16_t>(id), 0);
        FreeCountryObject(id);
        SetCountryObject(id, made);
        fPowers.push_back(id);
        return *made;
    }
    // `at` checks the range: a negative tile turns into a huge index and throws instead of writing
    // outside the map.
    TileRec& At(int tile) { return map.fTiles.at(static_cast<size_t>(tile)); }

    PhaseHarness h;
    CentringHooks hooks;
    WorldFixture world;
    TMapMgr& map = world.fMap;

private:
    std::vector<int> fPowers;
};

// Each expected value is a multiple of 64. Variant 9 shows how the two inputs combine: art variant
// 0 gives terrain 192, art variant 1 gives 704, and art variant 5 falls back to terrain 192 while
// join and coast drop to 0.
TEST_F(MapArt, TileArtByVariantAndArtVariant) {
    struct Case {
        int variant, artVariant;
        int terrain, join, coast;
    };
    for (const Case c : {Case{0, 0, 320, 320, 0},   Case{1, 0, 0, 0, 0},        Case{5, 1, 448, 1664, 0},
                         Case{7, 1, 1792, 1856, 2048}, Case{8, 0, 128, 1088, 1152}, Case{9, 0, 192, 1216, 1280},
                         Case{9, 1, 704, 1920, 1984},  // the mountain's second look
                         Case{11, 3, 384, 896, 0},  Case{11, 4, 384, 3008, 0},  Case{12, 4, 2944, 1024, 0},
                         Case{12, 1, 2944, 0, 0},   Case{13, 0, 64, 1024, 0},   Case{14, 2, 0, 0, 0},
                         Case{9, 5, 192, 0, 0},     // art variants beyond the tables
                         Case{255, 0, 0, 0, 0}}) {  // not computed
        TileRec& tile = At(100);
        tile.fVariant = static_cast<uint8_t>(c.variant);
        tile.fArtVariant = static_cast<uint8_t>(c.artVariant);
        EXPECT_EQ(map.TerrainArtFrame(100), c.terrain) << c.variant << "/" << c.artVariant;
        EXPECT_EQ(map.JoinArtFrame(100), c.join) << c.variant << "/" << c.artVariant;
        EXPECT_EQ(map.CoastArtFrame(100), c.coast) << c.variant << "/" << c.artVariant;
    }
    // The sea: its decoration unless land lies beside it.
    const std::array<int, 5> decorations = {320, 2432, 2496, 2560, 2624};
    for (int d = 0; d < 5; ++d) {
        At(100).fArtVariant = static_cast<uint8_t>(d);
        // The previous pass leaves the west bit set, so it has to be cleared before the decoration
        // can show.
        At(100).fEdgeSides = 0;
        EXPECT_EQ(map.TerrainArtFrameAlt(100), decorations[static_cast<size_t>(d)]);
        // With land on one side each decoration gives 320, the same frame as decoration 0.
        At(100).fEdgeSides = HexDirectionBit(kHexW);
        EXPECT_EQ(map.TerrainArtFrameAlt(100), 320);
    }
    At(100).fEdgeSides = 0;
    At(100).fArtVariant = 5; // no such decoration
    EXPECT_EQ(map.TerrainArtFrameAlt(100), 0);
    // These are the nearest indices off either end of the map. The answer 0 is also what tiles on
    // the map give when they have no such art, so a caller cannot tell the two apart.
    for (const int outside : {-1, HexGrid::kTiles}) {
        EXPECT_EQ(map.TerrainArtFrame(outside), 0);
        EXPECT_EQ(map.TerrainArtFrameAlt(outside), 0);
        EXPECT_EQ(map.JoinArtFrame(outside), 0);
        EXPECT_EQ(map.CoastArtFrame(outside), 0);
        EXPECT_EQ(map.CitySpriteOffset(outside), 0);
        EXPECT_EQ(map.PortSpriteOffset(outside), 0);
        EXPECT_EQ(map.SiteLabelSpriteOffset(outside), 0);
    }
}

// A sea tile's corner d lies between two sides; which of them is land picks the shore
// piece, the surf bit its look; where a river meets the sea the mouth pieces are used.
TEST_F(MapArt, CoastCornerAndRiverMouthFrames) {
    // One side alone gives frame 1408 or 1472 and both give 1536; the surf flag adds 704, as in
    // 1408 + 704 = 2112 and 1536 + 704 = 2240. `joined` reaches only the coast frame and `river`
    // only the mouth.
    struct Case {
        int coast, corner;
        bool joined;
        int river, frame, mouth;
    };
    for (const Case c : {Case{0x20, 1, false, 0, 1408, 2688},  // corner 1, its first side only
                         Case{0x01, 1, false, 0, 1472, 2752},  // its second side only
                         Case{0x21, 1, true, 0, 2240, 2816},   // both, with surf
                         Case{0x02, 2, true, 51, 2112, 2688},  // upper right: E is its first side
                         Case{0x04, 3, false, 53, 1472, 2880}, // the second look of a mouth
                         Case{0x18, 5, false, 57, 1536, 2880},
                         Case{0x30, 6, false, 56, 1536, 2816},
                         Case{0x02, 1, false, 0, 0, 0},        // neither side of the corner
                         Case{0x3F, 0, false, 0, 0, 0},        // no such corner
                         Case{0x3F, 7, true, 0, 0, 0}}) {
        EXPECT_EQ(map.CoastCornerArtFrame(c.coast, c.corner, c.joined), c.frame) << c.coast << "/" << c.corner;
        EXPECT_EQ(map.RiverMouthArtFrame(c.coast, c.corner, c.river), c.mouth) << c.coast << "/" << c.corner;
    }
    // Corner k covers bits k - 1 and k - 2, modulo 6: corner 4 has bits 3 and 2, which is 0x0C,
    // and corner 1 has bits 0 and 5, which is 0x21. A corner outside 1 to 6 has no sides.
    EXPECT_EQ(TMapMgr::CornerSides(4), 0x0C);
    EXPECT_EQ(TMapMgr::CornerSides(9), 0);
}

// The piece at position k looks at pattern bits a = (k + 4) mod 6 and b = k - 1: none 0,
// both 1, one alone 2 or 3 by side and parity.
TEST_F(MapArt, RailPiecesOverEveryPosition) {
    // Position 0 returns the pattern itself. For 0b100001, position 1 looks at bits 5 and 0, both
    // set, giving 1; position 2 finds only bit 0, giving 2; position 6 finds only bit 5, giving 3.
    // A lone even bit thus gives 2 and a lone odd bit 3.
    struct Case {
        int pattern;
        std::array<int, 7> pieces;
    };
    for (const Case& c : {Case{0, {0, 0, 0, 0, 0, 0, 0}},
                          Case{0b000001, {1, 2, 2, 0, 0, 0, 0}},
                          Case{0b000010, {2, 0, 3, 3, 0, 0, 0}},
                          Case{0b000100, {4, 0, 0, 2, 2, 0, 0}},
                          Case{0b100000, {32, 3, 0, 0, 0, 0, 3}},
                          Case{0b100001, {33, 1, 2, 0, 0, 0, 3}},
                          Case{0b010010, {18, 0, 3, 3, 0, 2, 2}},
                          Case{0b111111, {63, 1, 1, 1, 1, 1, 1}}}) {
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(map.RailPiece(c.pattern, k), c.pieces[static_cast<size_t>(k)]) << c.pattern << " at " << k;
        EXPECT_EQ(map.RailPiece(c.pattern, 7), 0);
        EXPECT_EQ(map.RailPiece(c.pattern, -1), 0);
    }
    // The offset is piece * 64 plus a base, 1344 or 2048 by the flag. Piece 0 gives plain 0
    // without the base, as position 3 shows below.
    EXPECT_EQ(map.RailArtOffset(0b000001, 1, false), 2 * 64 + 1344);
    EXPECT_EQ(map.RailArtOffset(0b000001, 1, true), 2 * 64 + 2048);
    EXPECT_EQ(map.RailArtOffset(0b000001, 3, true), 0);
    EXPECT_EQ(map.RailArtOffset(5, 0, false), 5 * 64 + 1344);
    // Both calls draw piece 1; the last argument alone moves the base from 2816 to 2624.
    EXPECT_EQ(map.RailArtOffsetAlt(0b111111, 2, 54), 64 + 2816);
    EXPECT_EQ(map.RailArtOffsetAlt(0b111111, 2, 55), 64 + 2624);
    EXPECT_EQ(map.RailArtOffsetAlt(0b000010, 2, 54), 3 * 64 + 2624); // only piece 1 has the second look
    EXPECT_EQ(map.RailArtOffsetAlt(0, 2, 54), 0);
}

TEST_F(MapArt, CityPortAndLabelSprites) {
    // Power 3 must exist for the depot checks further down, which find the town through the
    // owner's town list.
    TGreatPower& power = MakePower(3);
    const int tile = TileIndex(30, 20);
    PaintLand(map, 20, 30, 21, 31, 3, 4);
    TileRec& rec = At(tile);
    ProvinceRec& province = map.fProvinces[4];

    // City sprites of a province capital step by 64 per town level from 1792, and level 3 is past
    // the end. Labels are picked by owner, with owners 9, 12 and 20 all sharing slot 7: (7 + 22) *
    // 16 = 464, 7 * 32 + 1024 = 1248 and (7 + 38) * 16 = 720. A province capital without the
    // capital city bit has no label.
    struct Case {
        std::int16_t site;
        int owner, townLevel;
        int city, label;
    };
    for (const Case c : {Case{0, 3, 0, 0, 0},
                         Case{kSiteNationalCapital | kSiteCapitalCity, 3, 2, 1728, (3 + 22) * 16},
                         Case{kSiteNationalCapital | kSiteCapitalCity, 9, 2, 1728, 464},
                         Case{kSiteProvinceCapital, 3, 0, 1792, 0},
                         Case{kSiteProvinceCapital | kSiteCapitalCity, 3, 1, 1856, 3 * 32 + 1024},
                         Case{kSiteProvinceCapital | kSiteCapitalCity, 12, 2, 1920, 1248},
                         Case{kSiteProvinceCapital, 3, 3, 0, 0}, // no such town level
                         Case{kSitePort, 3, 0, 0, (3 + 38) * 16},
                         Case{kSitePort | kSiteDepot, 20, 0, 0, 720}}) {
        rec.fSite = c.site;
        rec.fOwner = static_cast<uint8_t>(c.owner);
        // The town level is read from the tile's province, not from the tile, so this works only
        // because the tile was painted into province 4.
        province.fTownLevel = static_cast<uint8_t>(c.townLevel);
        EXPECT_EQ(map.CitySpriteOffset(tile), c.city) << c.site << " of " << c.owner;
        EXPECT_EQ(map.SiteLabelSpriteOffset(tile), c.label) << c.site << " of " << c.owner;
    }

    // Ports and depots; a depot shows whether its town is joined to the railway.
    rec.fOwner = 3;
    rec.fSite = kSitePort | kSiteDepot;
    EXPECT_EQ(map.PortSpriteOffset(tile), 2112);
    rec.fSite = kSitePort;
    EXPECT_EQ(map.PortSpriteOffset(tile), 2176);
    // A depot with no town looks the same as a connected one; only a town that is present but not
    // connected gives 2048.
    rec.fSite = kSiteDepot;
    EXPECT_EQ(map.PortSpriteOffset(tile), 1984) << "a depot without a town";
    auto* town = new TTown();
    // The town has to stand on the depot's own tile and be in the list of the tile's owner, power
    // 3, to affect the sprite.
    town->Init("", static_cast<int16_t>(tile), false, 3);
    power.Towns()->AddTail(town);
    EXPECT_EQ(map.PortSpriteOffset(tile), 2048);
    town->SetConnected(true);
    EXPECT_EQ(map.PortSpriteOffset(tile), 1984);
    rec.fSite = kSiteFort;
    EXPECT_EQ(map.PortSpriteOffset(tile), 0);
}

TEST_F(MapArt, UnitSpritesAndScales) {
    // The sprite slot for each unit kind, which does not follow the kind's number. The sprites of
    // units not at work lie 18 slots later, 18 * 64 = 1152.
    const std::array<int, 9> slots = {2, 3, 1, 6, 0, 7, 5, 4, 8};
    for (int kind = 0; kind < 9; ++kind) {
        EXPECT_EQ(map.UnitSpriteOffset(kind, false, true), slots[static_cast<size_t>(kind)] * 64);
        EXPECT_EQ(map.UnitSpriteOffset(kind, false, false), slots[static_cast<size_t>(kind)] * 64 + 1152);
    }
    EXPECT_EQ(map.UnitSpriteOffset(17, true, false), 1728);
    // Kind 9 is the first past the table and gives 0, but 0 is also the real offset of kind 4 at
    // work, so the value alone does not signal an error.
    EXPECT_EQ(map.UnitSpriteOffset(9, false, true), 0);

    MakePower(2);
    PaintLand(map, 10, 10, 11, 11, 2, 0);
    auto* civilian = new TCivUnit();
    civilian->Init(kEngineerKind, static_cast<int16_t>(TileIndex(10, 10)), 2);
    EXPECT_EQ(map.UnitSpriteOffsetOf(*civilian), 0 * 64 + 1152);
    civilian->SetOrder(5, -1); // building a railway
    // This 0 is the engineer's own working sprite in slot 0, not the answer for an unknown kind.
    EXPECT_EQ(map.UnitSpriteOffsetOf(*civilian), 0);
    civilian->SetOrder(2, -1); // holding is not work
    EXPECT_EQ(map.UnitSpriteOffsetOf(*civilian), 1152);

    EXPECT_EQ(map.FortSpriteOffset(0), 35 * 64);
    EXPECT_EQ(map.FortSpriteOffset(2), 37 * 64);
    EXPECT_EQ(map.ScaledBy36(7), 252);
    EXPECT_EQ(map.ScaledBy16(3), 48);
    // Read as a signed byte, 255 is -1, hence -16 and not 4080.
    EXPECT_EQ(map.ScaledBy16(255), -16); // a signed byte
    // Seven colours per country: 6 * 7 = 42. Country 22 gets the same base as country 7, so the
    // base stops at 49.
    EXPECT_EQ(map.CountryColorBase(6), 42);
    EXPECT_EQ(map.CountryColorBase(7), 49);
    EXPECT_EQ(map.CountryColorBase(22), 49);
}

TEST_F(MapArt, MapScreenLabelsMarkersAndKeys) {
    map.fWorldMade = 1;
    // Marked as not drawn so that opening the screen has to rebuild the drawing, which the rebuild
    // count below checks.
    map.fMiniMapDrawn = 0;
    h.Sim().fLocalPower = 4;
    // Drops whatever setup has logged, so the comparison below sees only the calls made by
    // OpenMapScreen.
    h.services.TakeLog();
    map.OpenMapScreen();
    EXPECT_EQ(h.services.TakeLog(), (CallLog{"ShowScreen 2013 4"}));
    EXPECT_EQ(hooks.fRebuilds, 1) << "the map drawing is made first";

    // Every label starts at a value other than 255, so a tile that the clearing misses would show
    // up.
    for (TileRec& tile : map.fTiles) tile.fLabel = 3;
    map.ClearTileLabels();
    for (const TileRec& tile : map.fTiles) ASSERT_EQ(tile.fLabel, 255);

    // Markers on the marker tiles and border tiles of a province go; others stay.
    ProvinceRec& province = map.fProvinces[200];
    province.fMarkerTiles[0] = 10;
    province.fMarkerTiles[1] = 11;
    // Border slots 0 and 5 are filled with a gap between them, so clearing must not stop at the
    // first slot that was left alone.
    province.fBorderTiles[0] = 12;
    province.fBorderTiles[5] = 13;
    // Tile 14 gets the same marker but is in neither list, which makes it the one that has to keep
    // it.
    for (int tile = 10; tile <= 14; ++tile) At(tile).fMarker = 7;
    map.ClearProvinceMarkers();
    for (int tile = 10; tile <= 13; ++tile) EXPECT_EQ(At(tile).fMarker, kMarkerNone) << tile;
    EXPECT_EQ(At(14).fMarker, 7);

    // Without an open map view the marker is still stored; only the centring is left out.
    map.SetTileMarker(14, 9);
    EXPECT_EQ(At(14).fMarker, 9);
    EXPECT_TRUE(hooks.fCentred.empty()) << "no map view open";
    hooks.fMapViewOpen = true;
    map.SetTileMarker(14, -16);
    EXPECT_EQ(At(14).fMarker, -16);
    EXPECT_EQ(hooks.fCentred, (std::vector<int>{14}));
    EXPECT_EQ(hooks.fShownTiles, (std::vector<int>{14})) << "the tile is redrawn with its new marker";
    // A tile off the map is ignored entirely: the counts stay at one although the view is open.
    map.SetTileMarker(-1, 3);
    EXPECT_EQ(hooks.fCentred.size(), 1u);
    EXPECT_EQ(hooks.fShownTiles.size(), 1u);

    EXPECT_FALSE(map.IsShiftDown());
    EXPECT_FALSE(map.IsAltDown());
    h.headless.backend().setKeyDown(plat::kVkShift, true);
    EXPECT_TRUE(map.IsShiftDown());
    // Checked while Shift is held, to show that the two keys are read separately.
    EXPECT_FALSE(map.IsAltDown());
    h.headless.backend().setKeyDown(plat::kVkMenu, true);
    EXPECT_TRUE(map.IsAltDown());
}

} // namespace
} // namespace map_art_test
