// The battle's casualty book (1352): both pages turn together over one page count, and its
// rows draw a land unit's bar or "KIA", a warship's "SUNK", a merchant's "CAPTURED" and the
// seized cargo's icons, squeezed to fit the row.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../framework/ViewTestSupport.h"
#include "../BuiltTemplates.h"
#include "../BarStripFixture.h"
#include "../PaintedWorlds.h"
#include "economy/Tables.h"
#include "framework/TextStyles.h"
#include "framework/Window.h"
#include "screens/MacViewMgr.h"
#include "screens/battle/BattleDetailBook.h"

namespace battle_detail_book_test {

namespace {

// Fills the casualty book from hand-made battle reports and checks its paging, the kind of row
// each entry gets, the geometry of bars and icons, and the pixels the rows paint. FillDetailBook
// hands one report to both pages, and an event from the corner view then turns them. An entry's
// tag decides the class of its row, and its strength decides between a bar and a word. The
// geometry tests call the functions directly, while the pixel tests draw one row at a time and
// count colours in a box.
constexpr std::uint8_t kStrong = kBarStrong;
constexpr std::uint8_t kWeak = kBarWeak;
constexpr std::uint8_t kGround = 19;

// The tag is the first argument here but the last member of the record. A strength of 0 means a
// fallen land unit or a sunken ship in the rows below.
BattleUnitRec Unit(std::int32_t tag, std::int16_t type, std::int16_t strength, const char* name = "Guards") {
    return BattleUnitRec{type, strength, name, 0, tag};
}

// All entries carry the army tag, so each one makes a row and the row counts depend on the numbers
// of units alone.
BattleReportRec Report(int unitsA, int unitsB) {
    BattleReportRec report;
    report.fSideA = 1;
    report.fSideB = 3;
    for (int k = 0; k < unitsA; ++k) report.fUnitsA.push_back(Unit(kArmyEntryTag, 2, 300));
    for (int k = 0; k < unitsB; ++k) report.fUnitsB.push_back(Unit(kArmyEntryTag, 4, 0));
    return report;
}

// Only direct subviews that are rows count, so other views lying on the page do not disturb the
// totals.
int RowViews(TView* page) {
    int rows = 0;
    TSubViewIterator it(page);
    for (TView* sub = it.First(); it.More(); sub = it.Next())
        if (dynamic_cast<TBattleBoyView*>(sub)) ++rows;
    return rows;
}

// --- the book ------------------------------------------------------------------------------

class DetailBook : public ViewFixture {
protected:
    // The templates are declared before the tree and so are installed before Build runs; swapping
    // the two members would break that. A view of another class leaves its pointer null, which the
    // tests check first.
    DetailBook() : fTree(fTemplates.Build(1352)) {
        fBook = dynamic_cast<TBattleDetailBook*>(fTree.Find("DLOG"));
        fLeft = dynamic_cast<TBattleUnitsView*>(fTree.Find("page"));
        fRight = dynamic_cast<TBattleUnitsView*>(fTree.Find("pagf"));
    }
    InstalledTemplates fTemplates;
    Tree fTree;
    TBattleDetailBook* fBook = nullptr;
    TBattleUnitsView* fLeft = nullptr;
    TBattleUnitsView* fRight = nullptr;
};

TEST_F(DetailBook, BothPagesShareOneCountAndTurnTogether) {
    ASSERT_TRUE(fBook && fLeft && fRight);
    const struct {
        int unitsA, unitsB;
        // Six rows fit a page and the longer side sets the count for both: 8 needs 2 pages, 13
        // needs 3 (6 + 6 + 1), 6 needs 1, and an empty report still has 1.
        std::int16_t pages;
    } cases[] = {{8, 0, 2}, {0, 13, 3}, {6, 6, 1}, {0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unitsA << " and " << c.unitsB);
        const BattleReportRec report = Report(c.unitsA, c.unitsB);
        FillDetailBook(*fBook, *fLeft, *fRight, report);
        EXPECT_EQ(fLeft->GetPageCount(), c.pages);
        EXPECT_EQ(fRight->GetPageCount(), c.pages);
        EXPECT_EQ(RowViews(fLeft), std::min(c.unitsA, 6));
        EXPECT_EQ(RowViews(fRight), std::min(c.unitsB, 6));
        EXPECT_EQ(fTree.Find("rcor")->IsShown(), c.pages > 1);
        // The book is reused, and the first case leaves it on page 2, so in the second case this
        // also shows that filling starts again at page 1.
        EXPECT_FALSE(fTree.Find("lcor")->IsShown());
        if (c.pages < 2) continue;
        // The right corner turns both pages: the side with fewer rows shows an empty page.
        fBook->DoEvent(10, fTree.Find("rcor"), nullptr);
        EXPECT_EQ(fLeft->GetCurrentPage(), 2);
        EXPECT_EQ(fRight->GetCurrentPage(), 2);
        // With 8 against 0 the second page has 2 rows on the left and none on the right; with 0
        // against 13 it has none and 6.
        EXPECT_EQ(RowViews(fLeft), std::max(0, std::min(c.unitsA - 6, 6)));
        EXPECT_EQ(RowViews(fRight), std::max(0, std::min(c.unitsB - 6, 6)));
        EXPECT_TRUE(fTree.Find("lcor")->IsShown());
    }
}

TEST_F(DetailBook, EachEntryGetsTheRowOfItsTagAndPicture) {
    ASSERT_TRUE(fBook && fLeft && fRight);
    BattleReportRec report;
    report.fKind = kMerchantRaid;
    // The second entry carries a tag that belongs to no kind of row; it must be passed over
    // without upsetting its neighbours.
    report.fUnitsA = {Unit(kNavyEntryTag, 12, 40), Unit(0x61626364, 1, 1)};
    report.fUnitsB = {Unit(kMerchantEntryTag, 5, 1), Unit(kItemEntryTag, 3, 4)};
    FillDetailBook(*fBook, *fLeft, *fRight, report);
    EXPECT_EQ(RowViews(fLeft), 1) << "an unknown tag makes no row";
    EXPECT_EQ(RowViews(fRight), 2);
    std::vector<std::string> classes;
    // Left page before right page, in tree order, which fixes the order of the class names
    // compared at the end.
    for (TBattleUnitsView* page : {fLeft, fRight}) {
        TSubViewIterator it(page);
        for (TView* sub = it.First(); it.More(); sub = it.Next())
            if (dynamic_cast<TBattleBoyView*>(sub)) {
                classes.emplace_back(sub->GetRuntimeClass()->name);
                auto* box = dynamic_cast<TArmyCheckBox*>(sub->FindSubView(MakeId("chec")));
                if (classes.back() == "TItemBoyView") {
                    // A cargo row has no check box, so the picture offset below is checked for the
                    // ships only.
                    EXPECT_EQ(box, nullptr);
                    continue;
                }
                ASSERT_NE(box, nullptr);
                // A warship's picture is checked (one box on), a merchant's released.
                const std::int32_t offset = classes.back() == "TNavyBoyView" ? 960 + 80 : 160;
                EXPECT_EQ(box->GetPictureOffset(), offset) << classes.back();
            }
    }
    EXPECT_EQ(classes, (std::vector<std::string>{"TNavyBoyView", "TMerchantBoyView", "TItemBoyView"}));
}

// --- row geometry --------------------------------------------------------------------------

TEST(DetailRows, StrengthBarsGrowByTwentyFiveAndFillAtFiveHundred) {
    // The cells are strength / 25 + 1 in whole numbers, at most 20, so 1 still shows one cell, 99
    // shows 4, and 2000 shows no more than 500. The row changes at 100 and at 350.
    const struct {
        std::int16_t strength;
        int cells;
        int row;
    } cases[] = {{1, 1, 26}, {99, 4, 26}, {100, 5, 18}, {349, 14, 18}, {350, 15, 10}, {500, 20, 10}, {2000, 20, 10}};
    for (const auto& c : cases) {
        const DetailBarPiece bar = ArmyStrengthBar(c.strength);
        EXPECT_EQ(bar.source, (Rect{0, c.row, 4 * c.cells - 1, c.row + 7})) << c.strength;
        // The bar starts at 67 and is 4 * cells - 1 wide, so its right edge is 4 * cells + 66: for
        // 20 cells that is 146.
        EXPECT_EQ(bar.dest, (Rect{67, 31, 4 * c.cells + 66, 38})) << c.strength;
    }
    // Zero strength gives no bar here, unlike UnitBarPiecesFor, which still gives one cell for 0.
    EXPECT_TRUE(ArmyStrengthBar(0).source.isEmpty());
    const std::int16_t full = static_cast<std::int16_t>(kShipClasses[12].maxHull);
    EXPECT_EQ(NavyHullBar(12, full).dest, (Rect{82, 30, 4 * 20 + 81, 37}));
    // The hull bar is scaled to the class's own maximum, yet a single point left still shows one
    // cell; only 0 empties it.
    EXPECT_EQ(NavyHullBar(12, 1).dest, (Rect{82, 30, 4 * 1 + 81, 37}));
    EXPECT_TRUE(NavyHullBar(12, 0).source.isEmpty());
    EXPECT_EQ(LevelMarksWidth(0), 0);
    EXPECT_EQ(LevelMarksWidth(3), 33);
}

TEST(DetailRows, CargoIconsSqueezeToFitTheRowAndNoAmountDrawsNone) {
    // The icons start at 26 and step by (236 - 58) / amount, but by no more than 32. Three icons
    // would have 59 each and are held to 32.
    const struct {
        std::int16_t amount;
        std::vector<std::int32_t> lefts;
    } cases[] = {
        {0, {}},
        {-4, {}},
        {1, {26}},
        {3, {26, 58, 90}},         // room for 32 pixels each
        {10, {26, 43, 60, 77, 94, 111, 128, 145, 162, 179}}, // (236 - 58) / 10 = 17
    };
    for (const auto& c : cases) EXPECT_EQ(CargoIconLefts(c.amount, 236), c.lefts) << c.amount;
    // So many that they stand in one place: drawn once.
    EXPECT_EQ(CargoIconLefts(500, 236), (std::vector<std::int32_t>{26}));
}

// --- the rows on the canvas ----------------------------------------------------------------

class DetailRowPixels : public BarStripFixture {
protected:
    // Paints the row's area with a known ground, draws the row over it and copies the pixels to
    // fDrawn, so the counts afterwards need neither the view nor the canvas. The row holds a
    // pointer to the unit, often a temporary of the caller; it is freed before Draw returns, while
    // that temporary still lives.
    template <class V> void Draw(const BattleUnitRec& unit) {
        auto* view = MakeView<V>(fWindow, {0, 0}, {236, 49}, 1);
        view->SetUnit(&unit);
        for (int y = 0; y < 49; ++y)
            for (int x = 0; x < 236; ++x) fCanvas.surface().setPixel(x, y, kGround);
        view->ForceRedraw();
        // Draining comes before the pixels are read, so drawing that is still queued is in the
        // copy.
        fHeadless.drain();
        fDrawn.assign(236 * 49, 0);
        for (int y = 0; y < 49; ++y)
            for (int x = 0; x < 236; ++x) fDrawn[static_cast<std::size_t>(y * 236 + x)] = Pixel(x, y);
        view->Free();
        fHeadless.drain();
    }
    // Pixels of the colour inside the box.
    int Count(std::uint8_t colour, Rect box) const {
        // Right and bottom are exclusive, and the box must lie within 236 by 49, since the index
        // is not checked.
        int n = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) n += fDrawn[static_cast<std::size_t>(y * 236 + x)] == colour;
        return n;
    }
    static std::uint8_t Code(std::int16_t code) { return static_cast<std::uint8_t>(ColorCodeValue(code) & 0xFF); }

    std::vector<std::uint8_t> fDrawn;
};

TEST_F(DetailRowPixels, AFallenUnitSaysKiaWithoutABarAndAFullOneHasTwentyCells) {
    Draw<TArmyBoyView>(Unit(kArmyEntryTag, 2, 500));
    // One line through the bar is enough: 80 columns hold 20 cells of four, of which three are
    // coloured, so 60 pixels match.
    EXPECT_EQ(Count(kStrong, Rect{67, 34, 147, 35}), 20 * 3) << "twenty cells of three pixels";
    EXPECT_EQ(Count(Code(0), Rect{86, 26, 127, 40}), 0);
    EXPECT_EQ(Count(255, Rect{65, 33, 66, 40}), 7) << "the bracket";

    Draw<TArmyBoyView>(Unit(kArmyEntryTag, 2, 0));
    EXPECT_EQ(Count(kStrong, Rect{67, 31, 147, 38}) + Count(kWeak, Rect{67, 31, 147, 38}), 0) << "no bar";
    // A loose lower bound proves that a word was drawn without tying the test to the exact shapes
    // of the letters.
    EXPECT_GT(Count(Code(0), Rect{86, 26, 127, 40}), 10) << "KIA";
    EXPECT_GT(Count(255, Rect{86, 26, 128, 39}), 10) << "over its shadow (the bracket runs along row 39)";
}

TEST_F(DetailRowPixels, ShipsSaySunkOrCapturedInTheirColours) {
    const Rect sunkAt{110, 25, 163, 39};
    Draw<TNavyBoyView>(Unit(kNavyEntryTag, 12, 0, "Dauntless"));
    EXPECT_GT(Count(Code(0), sunkAt), 10) << "SUNK";
    Draw<TNavyBoyView>(Unit(kNavyEntryTag, 12, 30, "Dauntless"));
    // The same box with hull left must hold no pixel of the word's colour, which shows that the
    // count above came from the word and not from the row's frame.
    EXPECT_EQ(Count(Code(0), sunkAt), 0);

    const Rect wordAt{80, 26, 200, 40};
    // For a merchant 1 means captured and 0 sunk. Both words share the box, so each case also
    // checks that the other word's colour is absent.
    Draw<TMerchantBoyView>(Unit(kMerchantEntryTag, 5, 1));
    EXPECT_GT(Count(Code(2), wordAt), 10) << "CAPTURED";
    EXPECT_EQ(Count(Code(0), wordAt), 0);
    Draw<TMerchantBoyView>(Unit(kMerchantEntryTag, 5, 0));
    EXPECT_GT(Count(Code(0), wordAt), 10) << "SUNK";
    EXPECT_EQ(Count(Code(2), wordAt), 0);
}

} // namespace

} // namespace battle_detail_book_test
