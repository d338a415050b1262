// The developer windows that place units: window 9460's sixty tags and the pair that is
// read, window 9462's owner and fields, and what each places.

#include "screens/army/PlaceUnits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../engine/EngineTestSupport.h"
#include "../BuiltTemplates.h"
#include "framework/NumberText.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "map/MapRecords.h"
#include "map/Ocean.h"
#include "military/Ship.h"
#include "services/StringSource.h"

namespace place_units_test {

namespace {

// Builds the two placing windows from their templates, types numbers into their fields, and checks
// what the readers return and how many units the placing functions report. Fields and labels are
// found by tag from a unit type or ship class, so each test runs in the order build, fill, read,
// place. The army test places only on province numbers off the map and expects zero. The ship test
// needs an ocean with one zone and also measures the growth of the shared ship list.
std::string Letter(int index) { return std::string(1, static_cast<char>('a' + index)); }

// Every view of the tree with the tag, in tree order.
void Collect(TView* view, std::int32_t tag, std::vector<TView*>& found) {
    // The view is tested before its subviews, which makes found[0] the first match in the tree and
    // found[1] the one after it.
    if (view->GetId() == tag) found.push_back(view);
    for (TView* sub : Subviews(view)) Collect(sub, tag, found);
}

TEST(PlaceArmyUnitsWindow, HoldsAllSixtyTagsAndReadsTheFirstPairOfTwins) {
    BuiltTemplates templates;
    // The string entries count from 1 and the types from 0, so entry 30 is the label of type 29.
    TestStrings strings{{{GameStringId(10007, 1), "Militia"}, {GameStringId(10007, 30), "Siege Gun"}}};
    TView* root = templates.Build(kPlaceArmyUnitsWindow);
    ASSERT_NE(dynamic_cast<TWindow*>(root), nullptr);
    EXPECT_EQ(CountTemplateViews(root), 65);
    for (int type = 0; type < kUnitTypeCount; ++type) {
        // From type 26 on Letter runs past 'z', giving '{' for 26; that only touches the failure
        // message.
        EXPECT_NE(dynamic_cast<TStaticText*>(root->FindSubView(PlaceLabelTag(type))), nullptr) << "nam" << Letter(type);
        EXPECT_NE(dynamic_cast<TNumberText*>(root->FindSubView(PlaceFieldTag(type))), nullptr) << "num" << Letter(type);
    }
    LabelPlaceArmyUnits(root);
    EXPECT_EQ(dynamic_cast<TStaticText*>(root->FindSubView(PlaceLabelTag(0)))->Text(), "Militia");
    EXPECT_EQ(dynamic_cast<TStaticText*>(root->FindSubView(PlaceLabelTag(29)))->Text(), "Siege Gun");

    // "x" (type 23) stands twice: the first field in the tree is read, the second never.
    std::vector<TView*> twins;
    Collect(root, PlaceFieldTag(23), twins);
    ASSERT_EQ(twins.size(), 2u);
    dynamic_cast<TNumberText*>(twins[0])->SetValue(3, false);
    // The twins hold different numbers, so reading the second (9) or adding the two (12) would
    // fail the check for 3.
    dynamic_cast<TNumberText*>(twins[1])->SetValue(9, false);
    dynamic_cast<TNumberText*>(root->FindSubView(PlaceFieldTag(0)))->SetValue(1000, false);
    dynamic_cast<TNumberText*>(root->FindSubView(PlaceFieldTag(1)))->SetValue(-4, false);
    const UnitTypeCounts counts = ReadPlaceArmyUnits(root);
    EXPECT_EQ(counts[23], 3);
    EXPECT_EQ(counts[0], 255) << "at most 255 a field";
    EXPECT_EQ(counts[1], 0) << "never below 0";
    root->Free();
    EXPECT_EQ(PlaceArmyUnits(-1, counts), 0) << "a province off the map";
    // The valid provinces end at kProvinceCount - 1, so this and the -1 above are the nearest
    // numbers outside each end.
    EXPECT_EQ(PlaceArmyUnits(kProvinceCount, counts), 0);
}

TEST(PlaceShipsWindow, PlacesTheCountedShipsOnlyForAGreatPower) {
    BuiltTemplates templates;
    TOcean ocean;
    ocean.CreateZones(1);
    TZone* zone = ocean.fZones[0];
    TView* root = templates.Build(kPlaceShipsWindow);
    ASSERT_NE(dynamic_cast<TWindow*>(root), nullptr);
    EXPECT_EQ(CountTemplateViews(root), 18);
    // The classes with a field: 3, 4, 7, 8, 9, 11 and 12.
    for (const int shipClass : {3, 4, 7, 8, 9, 11, 12})
        EXPECT_NE(dynamic_cast<TNumberText*>(root->FindSubView(PlaceFieldTag(shipClass))), nullptr) << shipClass;
    // Two ships of class 3 and one of class 12 are the three ships the last case below expects.
    dynamic_cast<TNumberText*>(root->FindSubView(PlaceFieldTag(3)))->SetValue(2, false);
    dynamic_cast<TNumberText*>(root->FindSubView(PlaceFieldTag(12)))->SetValue(1, false);
    auto* owner = dynamic_cast<TNumberText*>(root->FindSubView(MakeId("owne")));
    ASSERT_NE(owner, nullptr);

    struct Case {
        std::int32_t typed;
        int made;
    };
    // Only owner 2 gets ships. The others must give 0 although the same three ships are counted in
    // the fields each time.
    for (const Case c : {Case{9, 0}, Case{7, 0}, Case{255, 0}, Case{-3, 0}, Case{2, 3}}) {
        owner->SetValue(c.typed, false);
        std::int16_t read = 0;
        ShipClassCounts counts{};
        ReadPlaceShips(root, read, counts);
        EXPECT_EQ(counts[3], 2);
        EXPECT_EQ(counts[12], 1);
        // The ship list is not owned by this test, so growth is compared rather than the length
        // itself.
        const std::int32_t before = ShipListLength();
        EXPECT_EQ(PlaceShips(read, zone, counts), c.made) << c.typed;
        EXPECT_EQ(ShipListLength() - before, c.made) << c.typed;
    }
    ShipClassCounts one{};
    one[3] = 1;
    // Owner 2 was accepted above with the same class, which leaves the null zone as the reason for
    // 0.
    EXPECT_EQ(PlaceShips(2, nullptr, one), 0) << "no zone";
    // Freeing the window leaves the placed ships in the list. The loop after it takes the first
    // ship until none is left, and ends only because a freed ship leaves the list.
    root->Free();
    while (TShip* ship = FirstShip()) ship->Free();
}

} // namespace

} // namespace place_units_test
