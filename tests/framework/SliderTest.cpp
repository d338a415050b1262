// Sliders and up-down arrows.

#include "framework/Slider.h"

#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "framework/NumberText.h"
#include "framework/UpDown.h"

namespace slider_test {

namespace {

using SliderTest = WidgetFixture;

// ThumbCentre and PositionAt must undo each other for all six positions. Places off either end of
// the track give the nearest end of the range, and SetPosition limits 9 to 5 and -3 to 0.
TEST_F(SliderTest, PositionsMapToTheirPlacesAndStayInTheRange) {
    TSlider* slider = Place(new TSlider(), 102, {6, 70}, {150, 22});
    slider->SetRange(0, 5, false);
    for (std::int32_t position = 0; position <= 5; ++position) {
        EXPECT_EQ(slider->PositionAt(slider->ThumbCentre(position)), position);
    }
    EXPECT_EQ(slider->PositionAt(-100), 0);
    EXPECT_EQ(slider->PositionAt(1000), 5);
    slider->SetPosition(9, false);
    EXPECT_EQ(slider->GetPosition(), 5);
    slider->SetPosition(-3, false);
    EXPECT_EQ(slider->GetPosition(), 0);
    // Narrowing the range pulls in a position that no longer fits: 4 becomes 2.
    slider->SetPosition(4, false);
    slider->SetRange(0, 2, false);
    EXPECT_EQ(slider->GetPosition(), 2);
}

TEST_F(SliderTest, AClickPutsTheThumbThereAndKeysMoveIt) {
    TSlider* slider = Place(new TSlider(), 102, {6, 70}, {150, 22});
    slider->SetRange(0, 9, false);
    // The click and the Return that closes the dialog are both given before Pose, so the position
    // is checked once the dialog has ended. The keys after that go straight to TakeKey.
    ClickAt(CanvasPoint(slider, Point{slider->ThumbCentre(4), 5}));
    Key(plat::kVkReturn);
    EXPECT_EQ(Pose(), kDialogOk);
    EXPECT_EQ(slider->GetPosition(), 4);
    EXPECT_TRUE(slider->TakeKey(plat::kVkRight));
    EXPECT_TRUE(slider->TakeKey(plat::kVkDown));
    EXPECT_EQ(slider->GetPosition(), 6);
    EXPECT_TRUE(slider->TakeKey(plat::kVkHome));
    EXPECT_EQ(slider->GetPosition(), 0);
    // A key that cannot move the thumb further still counts as taken; Return is not the slider's
    // and is left to others.
    EXPECT_TRUE(slider->TakeKey(plat::kVkLeft)); // stays at the minimum
    EXPECT_EQ(slider->GetPosition(), 0);
    EXPECT_FALSE(slider->TakeKey(plat::kVkReturn));
}

TEST_F(SliderTest, UpDownStepsItsFieldWithinTheRange) {
    auto* field = new TNumberText();
    field->INumberText(fWindow, {6, 70}, {45, 20}, 0, 0, 0);
    field->SetSingleLine(true);
    TUpDown* arrows = Place(new TUpDown(field), 104, {51, 70}, {14, 20});
    arrows->SetRange(0, 10);
    const Point up = CanvasPoint(arrows, Point{3, 2});
    const Point down = CanvasPoint(arrows, Point{3, arrows->GetSize().v - 3});
    struct Case {
        const char* start;
        std::vector<Point> clicks;
        std::string expected;
    };
    // Each click steps from the text in the field and stays within 0 to 10: "9" goes 10, 10, 10
    // and "5" goes 6, 5, 4. A text that is no number ends at 0 after one up, not at 1, and "50"
    // ends at 10 after one down, not at 49.
    const Case cases[] = {
        {"9", {up, up, up}, "10"},
        {"1", {down, down}, "0"},
        {"5", {up, down, down}, "4"},
        {"junk", {up}, "0"},
        {"50", {down}, "10"},
    };
    for (const Case& c : cases) {
        field->SetEditText(c.start, false);
        for (const Point& p : c.clicks) ClickAt(p);
        Key(plat::kVkEscape);
        EXPECT_EQ(Pose(), kDialogCancel);
        EXPECT_EQ(field->CurrentText(), c.expected) << c.start;
    }
}

} // namespace

} // namespace slider_test
