// A garrison line on the canvas: the unit's picture from the page's scratch picture (the
// checked piece one box width on), the strength cells from the row of their colour and the
// experience marks, each copied keyed from small hand-made pictures.

#include <gtest/gtest.h>

#include <vector>

#include "../../framework/ViewTestSupport.h"
#include "../BuiltTemplates.h"
#include "../BarStripFixture.h"
#include "../PaintedWorlds.h"
#include "../../map/WorldTestSupport.h"
#include "framework/WorldMaker.h"
#include "map/Unit.h"
#include "screens/MacViewMgr.h"
#include "screens/army/Garrison.h"
#include "screens/army/MilitaryPage.h"

namespace garrison_lines_test {

namespace {

constexpr std::uint8_t kKey = 16;
// The colours of the hand-made bar picture: marks, strong, middling and weak cells.
constexpr std::uint8_t kMarks = kBarMarks;
constexpr std::uint8_t kStrong = kBarStrong;
constexpr std::uint8_t kMiddling = kBarMiddling;
constexpr std::uint8_t kWeak = kBarWeak;

class GarrisonLines : public BarStripFixture {
protected:
    // The colours of the canvas from x0 on along row y, up to x1 (excluded).
    std::vector<std::uint8_t> Row(int x0, int x1, int y) {
        std::vector<std::uint8_t> row;
        for (int x = x0; x < x1; ++x) row.push_back(Pixel(x, y));
        return row;
    }
};

TEST_F(GarrisonLines, TheStrengthBarAndTheMarksShowTheUnitsStrengthAndExperience) {
    struct Case {
        std::int16_t strength;
        std::int16_t experience;
        int cells;
        std::uint8_t colour;
        int marksWidth;
    };
    const Case cases[] = {
        {500, 0, 20, kStrong, 0},
        {99, 150, 4, kWeak, 16},
        {250, 260, 11, kMiddling, 27},
    };
    for (const Case& c : cases) {
        TMilitaryUnit unit;
        unit.SetName("Guards");
        unit.SetStrength(c.strength);
        unit.SetExperience(c.experience);
        auto* view = MakeView<TArmyUnitView>(fWindow, {0, 0}, {236, 49}, 1);
        view->SetUnit(&unit);
        view->ForceRedraw();
        fHeadless.drain();
        // The bar's cells at (67, 38), 4 pixels each with the keyed gap left as it was.
        int cells = 0;
        for (int x = 67; x < 67 + 4 * 20; x += 4) {
            if (Pixel(x, 41) == c.colour) ++cells;
            EXPECT_NE(Pixel(x + 3, 41), c.colour) << "the gap stays keyed";
        }
        EXPECT_EQ(cells, c.cells) << c.strength;
        EXPECT_EQ(Pixel(65, 43), 255) << "the bracket";
        // The marks at (148, 24): the first marksWidth columns of the picture's rows 0..9.
        int markColumns = 0;
        for (int x = 148; x < 148 + 44; ++x)
            if (Pixel(x, 28) == kMarks) markColumns = x - 148 + 1;
        // The last marked column of the picture within the width copied.
        int expected = 0;
        for (int x = 0; x < c.marksWidth; ++x)
            if (x % 11 < 8) expected = x + 1;
        EXPECT_EQ(markColumns, expected) << c.experience;
        view->Free();
        fHeadless.drain();
    }
}

TEST_F(GarrisonLines, TheCheckBoxShowsItsPieceOfTheScratchPictureAndMovesOnWhenChecked) {
    // Every column of the scratch picture its own colour (x / 8 + 32) in rows 0..47; the
    // bottom row of each piece keyed.
    GWorldPtr scratch = PaintedWorld(512, 64, [](int x, int y) -> std::uint8_t {
        if (y == 47 || y >= 48) return kKey;
        return static_cast<std::uint8_t>(x / 8 + 32);
    });
    auto* box = MakeView<TArmyCheckBox>(fWindow, {10, 10}, {64, 49}, 1);
    box->FinishCreate(0);
    box->SetSource(scratch);
    box->SetPictureOffset(128);
    box->ForceRedraw();
    fHeadless.drain();
    EXPECT_EQ(Pixel(10, 20), 128 / 8 + 32) << "the released piece";
    EXPECT_EQ(Pixel(10 + 63, 20), (128 + 63) / 8 + 32);
    const std::uint8_t under = Pixel(10, 10 + 47);

    box->SetChecked(true, true);
    fHeadless.drain();
    EXPECT_EQ(box->GetPictureOffset(), 192);
    EXPECT_EQ(box->GetShownState(), 1);
    EXPECT_EQ(Pixel(10, 20), 192 / 8 + 32) << "the checked piece";
    EXPECT_EQ(Pixel(10, 10 + 47), under) << "the keyed row is not copied";

    box->SetChecked(true, true);
    EXPECT_EQ(box->GetPictureOffset(), 192) << "checking a checked box moves nothing";
    box->Toggle();
    EXPECT_EQ(box->GetPictureOffset(), 128);
    EXPECT_FALSE(box->IsChecked());
    box->ToggleFrom(true, true);
    EXPECT_FALSE(box->IsChecked()) << "toggled only from the state named";
    box->ToggleFrom(false, true);
    EXPECT_TRUE(box->IsChecked());
    box->Free();
    DisposeGWorld(scratch);
}

TEST_F(GarrisonLines, AProvinceOffTheMapGivesAnEmptyPageOnAScratchPictureOfItsOwn) {
    WorldFixture world;
    constexpr std::int16_t kProvince = 12;
    TMilitaryUnit unit;
    unit.MoveTo(kProvince);
    struct Case {
        std::int16_t province;
        std::size_t lines;
    };
    const Case cases[] = {
        {kProvince, 1},
        {-1, 0},
        {384, 0},
        {static_cast<std::int16_t>(kProvince | 0x8000), 0}, // bit 15 set
    };
    for (const Case& c : cases) {
        auto* page = MakeView<TGarrisonView>(fWindow, {0, 0}, {236, 98}, 1);
        page->FinishCreate(0);
        page->FillUnits(c.province);
        EXPECT_EQ(page->PageState(), TMilitaryPageView::kFilled) << c.province;
        EXPECT_EQ(page->GetPageCount(), 1) << c.province;
        EXPECT_EQ(Subviews(page).size(), c.lines) << c.province;
        EXPECT_NE(page->Scratch(), nullptr) << "without a map the page makes its own";
        page->Close();
        EXPECT_EQ(page->Scratch(), nullptr) << "and frees it when it closes";
        page->Free();
    }
    unit.LeaveMap();
}

} // namespace

} // namespace garrison_lines_test
