// The mini-map of the map screen: the picture around the view tile (in two pieces across
// the east-west seam), the frame that moves instead of the picture near the top and bottom
// rows, and the press, drag and release that scroll the big map through its owner.

#include "screens/map/MiniMapView.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../framework/ViewTestSupport.h"
#include "framework/WorldMaker.h"
#include "gfx/QuickDraw.h"
#include "map/MapMgr.h"
#include "screens/MacViewMgr.h"

namespace mini_map_view_test {

namespace {

constexpr std::uint8_t kFrameWhite = 0;
constexpr std::uint8_t kBackdrop = 7;

// The map screen as the mini-map sees it: it records where it was asked to scroll.
struct RecordingOwner : IMiniMapOwner {
    void ScrollMapClampedTo(std::int32_t column, std::int32_t row) override { scrolls.emplace_back(column, row); }
    std::vector<std::pair<std::int32_t, std::int32_t>> scrolls;
};

class TBackdrop : public TView {
public:
    void Draw(const Rect&) override {
        PmForeColor(kBackdrop);
        Rect all;
        GetExtent(all);
        PaintRect(&all);
    }
};

class MiniMap : public ViewFixture {
protected:
    MiniMap() {
        fPreviousMap = gMapMgr;
        gMapMgr = &fMap;
        fPreviousSprites = gMacViewMgr;
        gMacViewMgr = &fSprites;
        fWindow = MakeWindow(Point{0, 0}, Point{640, 480});
        (new TBackdrop())->IView(0, fWindow, Point{0, 0}, Point{640, 480});
        fPanel = new TView();
        fPanel->IView(0, fWindow, kPanel, Point{123, 480});
        fView = TMiniMapView::MakeIn(fPanel, &fOwner);
    }
    ~MiniMap() override {
        fWindow->Free();
        gMacViewMgr = fPreviousSprites;
        gMapMgr = fPreviousMap;
    }

    // The sprite-strip manager's mini-map, each pixel painted by `colour` (column, row of
    // the tile it belongs to); the manager owns it.
    template <class F> void UseWorld(F colour) {
        GWorldPtr world = MakeOffscreenWorld(8, Rect{0, 0, TMiniMapView::kWorldWidth, 120});
        ASSERT_NE(world, nullptr);
        DrawInWorld(world, [&] {
            for (int row = 0; row < TMiniMapView::kRows; ++row)
                for (int column = 0; column < TMiniMapView::kColumns; ++column) {
                    PmForeColor(colour(column, row));
                    const Rect tile{2 * column, 2 * row, 2 * column + 2, 2 * row + 2};
                    PaintRect(&tile);
                }
        });
        fSprites.fMiniMapWorld = world;
    }
    void Show(int column, int row) {
        fMap.fViewTile = static_cast<std::int16_t>(row * TMiniMapView::kColumns + column);
        fWindow->ForceRedraw();
        fWindow->Open();
        fHeadless.drain();
    }
    // A pixel of the mini-map, in its own coordinates.
    std::uint8_t At(int x, int y) const { return Pixel(kPanel.h + 4 + x, kPanel.v + 49 + y); }
    static std::uint8_t ByColumn(int column, int) { return static_cast<std::uint8_t>(30 + column); }
    static std::uint8_t ByRow(int, int row) { return static_cast<std::uint8_t>(30 + row); }

    static constexpr Point kPanel{517, 0};
    TMapMgr fMap;
    TMacViewMgr fSprites;
    RecordingOwner fOwner;
    TMapMgr* fPreviousMap = nullptr;
    TMacViewMgr* fPreviousSprites = nullptr;
    TWindow* fWindow = nullptr;
    TView* fPanel = nullptr;
    TMiniMapView* fView = nullptr;
};

TEST_F(MiniMap, StandsInItsPanelWithTheCloseUpFrameCentred) {
    EXPECT_EQ(fView->GetLocation(), TMiniMapView::kLocation);
    EXPECT_EQ(fView->GetSize(), TMiniMapView::kSize);
    EXPECT_EQ(fView->fFrameLeft, 56 - 9);
    EXPECT_EQ(fView->fFrameTop, 32 - 8);
    fView->SetFrameHalfSize(TMiniMapView::kOverviewFrame);
    EXPECT_EQ(fView->fFrameLeft, 56 - 32);
    EXPECT_EQ(fView->fFrameTop, 32 - 28);
}

TEST_F(MiniMap, WithoutTheWorldPictureNothingIsDrawn) {
    Show(50, 30);
    EXPECT_EQ(At(0, 0), kBackdrop);
    EXPECT_EQ(At(47, 30), kBackdrop) << "no frame either";
}

TEST_F(MiniMap, ThePictureAroundTheViewTileIsCopiedInTwoAcrossTheSeam) {
    UseWorld(ByColumn);
    // Column 50: columns 24.. from the left edge, in one piece.
    Show(50, 30);
    EXPECT_EQ(fView->fFirstColumn, 24);
    EXPECT_EQ(At(0, 5), ByColumn(24, 0));
    EXPECT_EQ(At(112, 5), ByColumn(24 + 56, 0));

    // Column 105: the left edge is column 79; the world's last column (its one pixel, 214;
    // the picture ends at 215) stands beside column 0.
    Show(105, 30);
    EXPECT_EQ(fView->fFirstColumn, 79);
    EXPECT_EQ(At(0, 5), ByColumn(79, 0));
    EXPECT_EQ(At(55, 5), ByColumn(106, 0));
    EXPECT_EQ(At(56, 5), ByColumn(107, 0));
    EXPECT_EQ(At(57, 5), ByColumn(0, 0));
    EXPECT_EQ(At(58, 5), ByColumn(0, 0));
    EXPECT_EQ(At(59, 5), ByColumn(1, 0));
    EXPECT_EQ(At(112, 5), ByColumn(27, 0));

    // Column 10: the left edge wraps back to column 92.
    Show(10, 30);
    EXPECT_EQ(fView->fFirstColumn, 92);
    EXPECT_EQ(At(0, 5), ByColumn(92, 0));
    EXPECT_EQ(At(30, 5), ByColumn(107, 0));
    EXPECT_EQ(At(31, 5), ByColumn(0, 0));
}

TEST_F(MiniMap, NearTheTopAndBottomRowsTheFrameMovesInsteadOfThePicture) {
    UseWorld(ByRow);
    const struct {
        int row;
        int firstRow;
        int frameTop; // of the frame drawn: 24 plus the shift
        int firstRowShown;
    } cases[] = {
        {30, 16, 24, 16},
        {0, 0, 24 - 28, 0},      // the first row would be -14
        {14, 0, 24, 0},          // exactly at the top: no shift
        {59, 27, 24 + 36, 27},   // 45 + 33 rows would pass row 60
        {41, 27, 24, 27},        // exactly at the bottom: no shift
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Show(50, c.row);
        EXPECT_EQ(fView->fFirstRow, c.firstRow);
        EXPECT_EQ(At(60, 0), ByRow(0, c.firstRowShown)) << "the picture's top row";
        EXPECT_EQ(At(60, 64), ByRow(0, c.firstRowShown + 32)) << "its bottom row";
        // The frame's left edge runs from its top for 16 rows; above and below it the map.
        const int left = fView->fFrameLeft;
        for (int y = 0; y < 65; ++y) {
            const bool onEdge = y >= c.frameTop && y < c.frameTop + 16;
            EXPECT_EQ(At(left, y) == kFrameWhite, onEdge) << "row " << y;
        }
        if (c.frameTop >= 0) {
            EXPECT_EQ(At(left + 5, c.frameTop), kFrameWhite) << "the top edge";
        }
        if (c.frameTop + 15 < 65) {
            EXPECT_EQ(At(left + 5, c.frameTop + 15), kFrameWhite) << "the bottom edge";
        }
    }
}

TEST_F(MiniMap, PressingAndDraggingInsideMovesTheFrameOutsideNot) {
    UseWorld(ByColumn);
    Show(50, 30);
    fView->TrackMouse(0, nullptr, Point{20, 30}, Point{20, 30}, true);
    EXPECT_EQ(fView->fFrameLeft, 20 - 4);
    EXPECT_EQ(fView->fFrameTop, 30 - 4);
    fView->TrackMouse(1, nullptr, Point{20, 30}, Point{40, 10}, true);
    EXPECT_EQ(fView->fFrameLeft, 40 - 4);
    EXPECT_EQ(fView->fFrameTop, 10 - 4);
    fView->TrackMouse(1, nullptr, Point{40, 10}, Point{200, 10}, true);
    fView->TrackMouse(0, nullptr, Point{-5, 10}, Point{-5, 10}, true);
    EXPECT_EQ(fView->fFrameLeft, 40 - 4) << "outside the view the frame stays";
    EXPECT_TRUE(fOwner.scrolls.empty());
}

TEST_F(MiniMap, AReleaseScrollsTheMapThroughItsOwnerAndCentresTheFrame) {
    UseWorld(ByColumn);
    Show(50, 30); // first column 24, first row 16
    const Point origin{kPanel.h + 4, kPanel.v + 49};
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseDown, origin.h + 20, origin.v + 30));
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseMove, origin.h + 40, origin.v + 30));
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseUp, origin.h + 40, origin.v + 30));
    fHeadless.drain();
    ASSERT_EQ(fOwner.scrolls.size(), 1u);
    EXPECT_EQ(fOwner.scrolls[0], (std::pair<std::int32_t, std::int32_t>{20 + 24 - 4, 15 + 16 - 4}));
    EXPECT_EQ(fView->fFrameLeft, 56 - 9);
    EXPECT_EQ(fView->fFrameTop, 32 - 8);
}

TEST_F(MiniMap, AReleaseFarAwayStillLandsOnTheWorld) {
    UseWorld(ByColumn);
    Show(50, 30); // first column 24, first row 16
    const struct {
        Point point;
        std::int32_t column, row;
    } cases[] = {
        {{-500, 30}, 94, 27},    // -250 + 24 - 4 = -230: two worlds to the west
        {{600, 30}, 104, 27},    // 300 + 24 - 4 = 320: two worlds to the east
        {{-10, 30}, 15, 27},     // -5 + 24 - 4
        {{20, 200}, 30, 60},     // rows stop at 60
        {{20, -100}, 30, 0},     // and at 0
    };
    for (const auto& c : cases) {
        fOwner.scrolls.clear();
        fView->TrackMouse(2, nullptr, c.point, c.point, false);
        ASSERT_EQ(fOwner.scrolls.size(), 1u);
        EXPECT_EQ(fOwner.scrolls[0], (std::pair<std::int32_t, std::int32_t>{c.column, c.row})) << ::At(c.point);
    }
}

} // namespace

} // namespace mini_map_view_test
