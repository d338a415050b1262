// The land unit reports: what the civilian report says for each order, the army report's
// composition line, and the windows built from their templates.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "../../engine/EngineTestSupport.h"
#include "../../map/WorldTestSupport.h"
#include "../BuiltTemplates.h"
#include "../../framework/ViewTestSupport.h"
#include "framework/DeluxeText.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "map/Unit.h"
#include "screens/army/Garrison.h"
#include "screens/army/UnitReports.h"
#include "services/StringSource.h"

namespace unit_reports_test {

namespace {

// Checks the wording and the bar geometry of the land unit reports, first through the functions
// that return them and then through the windows that show them. The fixture paints a patch of land
// into one province and installs its own strings, so each expected text follows from entries
// listed here. The window tests build a template, set up the content found under the tag DLOG,
// read the texts back by tag and free the tree. The unit bar test at the end needs neither world
// nor strings.
constexpr int kProvince = 12;

// A civilian placed on a tile with the kind, order and turns a test gives it, without an
// owner's list.
class PlacedCivilian : public TCivUnit {
public:
    // The fields are written directly, so no order has to be valid for the tile or the kind.
    // MoveTo comes last and takes a 16-bit tile number, which the given tile must fit.
    PlacedCivilian(std::int16_t kind, int tile, std::int32_t order, std::int16_t turns) {
        fType = kind;
        fOrder = order;
        fTurnsLeft = turns;
        MoveTo(static_cast<std::int16_t>(tile));
    }
};

class UnitReportsTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the map already exists when it is painted.
    // Tests put their units and specials on tiles (5, 5) and (6, 6), inside the painted patch;
    // that is where "Upland" in the expected texts comes from.
    UnitReportsTest() {
        PaintLand(fWorld.fMap, 4, 4, 8, 8, 2, kProvince);
        fWorld.fMap.SetProvinceName(kProvince, "Upland");
    }

    WorldFixture fWorld;
    // The entries of the report list all differ in wording, so a line built from the wrong entry
    // cannot pass by accident. [1] and [2] are the places the report fills in.
    TestStrings fStrings{{
        {GameStringId(10020, 0), "[1] in [2]"},
        {GameStringId(10020, 1), "rail"},
        {GameStringId(10020, 2), "depot"},
        {GameStringId(10020, 3), "port"},
        {GameStringId(10020, 4), "prospect"},
        {GameStringId(10020, 5), "land for [1]"},
        {GameStringId(10020, 6), "mine [1]+[2]"},
        {GameStringId(10020, 7), "work for [1]"},
        {GameStringId(10020, 8), "moving"},
        {GameStringId(10020, 9), "[1] months"},
        {GameStringId(10020, 10), "mine [1]"},
        {GameStringId(10008, kMinerKind), "Miner"},
        {GameStringId(10008, kFarmerKind), "Farmer"},
        {GameStringId(10008, kDeveloperKind), "Developer"},
        {GameStringId(10021, kFarmerKind), "grain"},
        {GameStringId(10021, kDeveloperKind), "timber"},
        {GameStringId(10001, 3), "Coal"},
        {GameStringId(10001, 4), "Iron"},
        {GameStringId(10001, 22), "Gold"},
        {GameStringId(10001, 1), "Wool"},
        {GameStringId(10022, 0), "Garrison"},
        {GameStringId(10022, 2), "Light"},
        {GameStringId(10022, 9), "General"},
        {GameStringId(10022, 11), "Garrisons"}, // the plurals, entry class + 11
        {GameStringId(10022, 13), "Lights"},
        {GameStringId(10069, 14), "Forest"}, // a forest's kind is 13, its name the next entry
    }};
};

TEST_F(UnitReportsTest, TheCivilianReportSaysWhatTheUnitDoesAndForHowLong) {
    struct Case {
        const char* name;
        std::int16_t kind;
        std::int32_t order;
        // A turn is reported as three months: 1 gives "3 months", 2 gives "6 months" and 0 gives
        // "0 months". A moving unit has no time line at all, even though its turns are 0 too.
        std::int16_t turns;
        // Only minerals reach the miner's line. {3, 22} takes the two-name entry and gives
        // "Coal+Gold", while {1, 4} passes over the wool and takes the one-name entry with "Iron".
        std::array<std::uint8_t, 2> specials;
        // This alone separates the two miner cases on coal and gold: with 0 the miner opens a mine
        // and its minerals are named, with 0x10 the line becomes the "work for" one. The strings
        // list no product for the miner, so nothing follows "for" there.
        std::uint8_t development;
        const char* text;
    };
    constexpr std::uint8_t kNone = kNoSpecial;
    const Case cases[] = {
        {"moving: the first line and no time", kFarmerKind, kCivMoved, 0, {kNone, kNone}, 0,
         "Farmer in Upland\nmoving"},
        {"building rail", kFarmerKind, kCivBuildRail, 1, {kNone, kNone}, 0, "Farmer in Upland\nrail\n3 months"},
        {"building a depot", kFarmerKind, kCivBuildDepot, 1, {kNone, kNone}, 0, "Farmer in Upland\ndepot\n3 months"},
        {"building a port", kFarmerKind, kCivBuildPort, 1, {kNone, kNone}, 0, "Farmer in Upland\nport\n3 months"},
        {"prospecting", kFarmerKind, kCivProspect, 1, {kNone, kNone}, 0, "Farmer in Upland\nprospect\n3 months"},
        {"a miner opening coal and gold", kMinerKind, kCivDevelop, 2, {3, 22}, 0,
         "Miner in Upland\nmine Coal+Gold\n6 months"},
        {"a miner opening one mineral beside wool", kMinerKind, kCivDevelop, 2, {1, 4}, 0,
         "Miner in Upland\nmine Iron\n6 months"},
        {"a miner on an opened mine", kMinerKind, kCivDevelop, 2, {3, 22}, 0x10, "Miner in Upland\nwork for \n6 months"},
        {"a developer", kDeveloperKind, kCivDevelop, 1, {kNone, kNone}, 0, "Developer in Upland\nland for timber\n3 months"},
        {"a farmer developing", kFarmerKind, kCivDevelop, 2, {kNone, kNone}, 0, "Farmer in Upland\nwork for grain\n6 months"},
        {"holding: no middle line", kFarmerKind, kCivHoldOrder, 0, {kNone, kNone}, 0, "Farmer in Upland\n0 months"},
    };
    const int tile = TileIndex(5, 5);
    for (const Case& c : cases) {
        // All cases use the same tile record, so the specials and the development are written
        // every time; otherwise a case would inherit those of the one before it.
        TileRec& rec = fWorld.fMap.fTiles[static_cast<std::size_t>(tile)];
        rec.fSpecials[0] = c.specials[0];
        rec.fSpecials[1] = c.specials[1];
        rec.fDevelopment = c.development;
        PlacedCivilian unit(c.kind, tile, c.order, c.turns);
        EXPECT_EQ(CivilianReportText(unit), c.text) << c.name;
    }
}

// A count of one takes the class's singular, a larger one its plural ("3 Garrison" read as
// one garrison).
TEST_F(UnitReportsTest, TheArmyReportNamesEveryCountedClassButTheGenerals) {
    std::array<std::int16_t, 10> counts{};
    // With nothing counted the text is empty, not a list of zeros.
    EXPECT_EQ(ArmyCompositionText(counts), "");
    counts[0] = 3;
    counts[2] = 2;
    EXPECT_EQ(ArmyCompositionText(counts), "3 Garrisons, 2 Lights");
    // Entry 9, "General", is in the fixture's strings, so its absence from the line comes from the
    // class being left out and not from a missing name.
    counts[9] = 1;
    EXPECT_EQ(ArmyCompositionText(counts), "3 Garrisons, 2 Lights") << "class 9 is not listed";
    // Going from 3 to 1 switches the name from entry 11 back to entry 0, while class 2 keeps its
    // plural.
    counts[0] = 1;
    EXPECT_EQ(ArmyCompositionText(counts), "1 Garrison, 2 Lights");
}

// --- the templates -----------------------------------------------------------------------------

struct ViewRow {
    const char* tag;
    const char* className;
};

// The ASSERT leaves only this helper, not the test that called it, so the caller still goes on to
// free its window. Rows after a missing view are then not checked.
void ExpectViews(TView* root, std::initializer_list<ViewRow> rows) {
    for (const ViewRow& row : rows) {
        // The root is compared by its own id first, so a row may name the window itself as well as
        // a view inside it.
        TView* view = root->GetId() == IdOf(row.tag) ? root : root->FindSubView(IdOf(row.tag));
        ASSERT_NE(view, nullptr) << row.tag;
        // The name must match exactly; a dynamic_cast would also accept a class derived from the
        // expected one.
        EXPECT_STREQ(view->GetRuntimeClass()->name, row.className) << row.tag;
    }
}

TEST(LandUnitWindowTemplates, EachBuildsTheViewsOfItsTableRootFirst) {
    BuiltTemplates templates;
    struct Case {
        TemplateNumber number;
        const char* root;
        int views;
    };
    // Each row gives the template, the tag of its root and the number of views in the whole tree,
    // so a view added to or dropped from a template shows up here even if no tag below names it.
    for (const Case& c : {Case{3012, "main", 8}, Case{3100, "WIND", 10}, Case{3500, "WIND", 6},
                          Case{3508, "WIND", 6}, Case{7350, "WIND", 7}}) {
        TView* root = templates.Build(c.number);
        ASSERT_NE(dynamic_cast<TWindow*>(root), nullptr) << c.number;
        EXPECT_EQ(root->GetId(), IdOf(c.root)) << c.number;
        EXPECT_EQ(CountTemplateViews(root), c.views) << c.number;
        root->Free();
    }
    // The windows are built afresh for the checks by tag, since the loop has freed its own trees.
    // Only the views that matter to each window are listed, not the full count.
    TView* civilian = templates.Build(3012);
    ExpectViews(civilian, {{"DLOG", "TCivReport"}, {"info", "TDeluxeText"}, {"okay", "TPictureButton"},
                           {"canc", "TPictureButton"}, {"ttl2", "TStaticText"}});
    civilian->Free();
    TView* army = templates.Build(3100);
    ExpectViews(army, {{"DLOG", "TArmyInfoView"}, {"whom", "TStaticText"}, {"gene", "TStaticText"},
                       {"ords", "TStaticText"}, {"okay", "TUpDownPictureButton"}});
    army->Free();
    TView* garrison = templates.Build(3500);
    ExpectViews(garrison, {{"DLOG", "TBook"}, {"page", "TGarrisonView"}, {"lcor", "TPageCorner"}, {"rcor", "TPageCorner"}});
    garrison->Free();
    TView* rename = templates.Build(3508);
    ExpectViews(rename, {{"name", "TEditText"}, {"titl", "TStaticText"}, {"cncl", "TUpDownPictureButton"}});
    rename->Free();
    TView* tile = templates.Build(7350);
    ExpectViews(tile, {{"DLOG", "TTerrainInfoDialog"}, {"titl", "TStaticText"}, {"loca", "TStaticText"}});
    tile->Free();
}

TEST_F(UnitReportsTest, TheReportWindowsFillTheirTextsAndKeepTheirFixedLabels) {
    BuiltTemplates templates;
    TView* army = templates.Build(3100);
    // The content is reached through the interface, so the test depends on the tag and the set-up
    // call and not on the concrete class of the view.
    auto* content = dynamic_cast<IWindowContent*>(army->FindSubView(MakeId("DLOG")));
    ASSERT_NE(content, nullptr);
    std::array<std::int16_t, 10> counts{};
    counts[2] = 4;
    content->SetUpWithArmyCounts(counts);
    // A tag that is missing or is not a static text yields "<missing>", so the comparison fails
    // with a readable message instead of a null pointer being used.
    const auto text = [army](const char* tag) {
        std::string out = "<missing>";
        if (auto* view = dynamic_cast<TStaticText*>(army->FindSubView(IdOf(tag)))) view->GetText(out);
        return out;
    };
    EXPECT_EQ(text("whom"), "4 Lights");
    // None of these words is among the fixture's strings and no commander or order was handed
    // over; only the line under "whom" depends on the counts.
    EXPECT_EQ(text("gene"), "Commanded by some poor schmuck");
    EXPECT_EQ(text("ords"), "Step lively there");
    EXPECT_EQ(text("titl"), "Army Report");
    EXPECT_EQ(text("lab2"), "Composition");
    EXPECT_EQ(text("lab3"), "Orders");
    army->Free();

    TView* civilian = templates.Build(3012);
    auto* report = dynamic_cast<IWindowContent*>(civilian->FindSubView(MakeId("DLOG")));
    ASSERT_NE(report, nullptr);
    // The same kind, tile and order as the "moving" case above, so the window must show the very
    // text that CivilianReportText returned there.
    PlacedCivilian unit(kFarmerKind, TileIndex(5, 5), kCivMoved, 0);
    report->SetUpWithCivilian(unit);
    auto* info = dynamic_cast<TDeluxeText*>(civilian->FindSubView(MakeId("info")));
    ASSERT_NE(info, nullptr);
    std::string said;
    info->GetText(said);
    EXPECT_EQ(said, "Farmer in Upland\nmoving");
    civilian->Free();
}

TEST_F(UnitReportsTest, TheTileInformationNamesTheTerrainProvinceAndSpecials) {
    const int tile = TileIndex(6, 6);
    TileRec& rec = fWorld.fMap.fTiles[static_cast<std::size_t>(tile)];
    rec.fTerrain = kTerrainForest;
    // The numbers 3 and 22 are again coal and gold, but this window joins the names with a comma
    // where the miner's line uses a plus sign.
    rec.fSpecials[0] = 3;
    rec.fSpecials[1] = 22;
    BuiltTemplates templates;
    TView* window = templates.Build(7350);
    auto* content = dynamic_cast<IWindowContent*>(window->FindSubView(IdOf("DLOG")));
    ASSERT_NE(content, nullptr);
    content->SetUpWith(tile);
    const auto text = [window](const char* tag) {
        std::string out = "<missing>";
        if (auto* view = dynamic_cast<TStaticText*>(window->FindSubView(IdOf(tag)))) view->GetText(out);
        return out;
    };
    EXPECT_EQ(text("titl"), "Forest");
    EXPECT_EQ(text("loca"), "Upland");
    EXPECT_EQ(text("info"), "Coal, Gold");
    window->Free();
}

// --- the unit line's pieces --------------------------------------------------------------------

TEST(UnitBarPieces, StrengthCellsComeFromTheRowOfTheirColourAndExperienceElevenPixelsAHundred) {
    // The cells are strength / 25 + 1 in whole numbers, at most 20: 99 gives 3 + 1 = 4, 349 gives
    // 13 + 1 = 14, and 500 would give 21 but is held to 20. The row is 26 below 100, 18 from 100
    // to 349 and 10 from 350. The marks are experience * 11 / 100, cut down: 150 gives 16 and 250
    // gives 27, though 49 gives none instead of 5.
    struct Case {
        std::int16_t strength;
        std::int16_t experience;
        int cells;
        int row;
        int marks;
    };
    const Case cases[] = {
        {500, 0, 20, 10, 0},   // full strength: 20 cells, the strong row, no marks
        {99, 150, 4, 26, 16},  // 4 cells, the weak row; one mark and a half
        {100, 49, 5, 18, 0},   // the first middling strength; less than half a mark
        {349, 250, 14, 18, 27},
        {350, 100, 15, 10, 11},
        {0, 0, 1, 26, 0},
    };
    for (const Case& c : cases) {
        const UnitBarPieces pieces = UnitBarPiecesFor(c.strength, c.experience);
        // A cell takes four pixels and the last one drops its gap, so 20 cells are 79 wide and a
        // single cell is 3.
        EXPECT_EQ(pieces.barSource, (Rect{0, c.row, 4 * c.cells - 1, c.row + 7})) << c.strength;
        EXPECT_EQ(pieces.barDest.left, 67) << c.strength;
        EXPECT_EQ(pieces.barDest.width(), pieces.barSource.width()) << c.strength;
        EXPECT_EQ(pieces.marksSource.width(), c.marks) << c.experience;
        EXPECT_EQ(pieces.marksSource.isEmpty(), c.marks == 0) << c.experience;
        // Without marks only the empty source counts; where the destination then lies is left
        // open.
        if (c.marks > 0) {
            EXPECT_EQ(pieces.marksDest, (Rect{148, 24, 148 + c.marks, 34})) << c.experience;
        }
    }
}

} // namespace

} // namespace unit_reports_test
