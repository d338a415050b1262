// The overview map "DOOG" of the map screen, which for now shows only the sea.

#include "screens/map/OceanDialog.h"

#include <gtest/gtest.h>

#include "../framework/ViewTestSupport.h"
#include "screens/ViewMgr.h"

namespace {

class OceanDialog : public ViewFixture {};

TEST_F(OceanDialog, PaintsItsWholeExtentInTheSeasColourAndNothingElse) {
    TWindow* window = MakeWindow(Point{0, 0}, Point{640, 480});
    auto* ocean = new TOceanDialog();
    ocean->IView(0, window, Point{5, 27}, Point{512, 448});
    window->Open();
    fHeadless.drain();
    const auto sea = static_cast<std::uint8_t>(TViewMgr::NationColorIndex(TOceanDialog::kSeaColour));
    // Pinned as a number, because the pixel checks below would follow a changed colour mapping
    // without failing.
    EXPECT_EQ(sea, 26);
    // Two opposite corners and a middle point: 5 + 512 - 1 = 516 is the last column, 27 + 448 - 1
    // = 474 the last row.
    for (const Point p : {Point{5, 27}, Point{516, 474}, Point{260, 250}}) EXPECT_EQ(Pixel(p.h, p.v), sea) << At(p);
    // One pixel past the left, right, top and bottom edges in turn.
    for (const Point p : {Point{4, 27}, Point{517, 100}, Point{100, 26}, Point{100, 475}})
        EXPECT_NE(Pixel(p.h, p.v), sea) << At(p);
    window->Free();
}

} // namespace
