/*
 * Checks the drawing layer's colours, ports, pen, shapes, text and small helpers by what they
 * leave in global state and in pixels. The drawing tests use the shared fixture, whose palette and
 * background are known, and draw either into an off-screen world chosen with SetGWorld or through
 * a window context set with SetPortDC. A current world comes before the context, and the port
 * origin counts only outside worlds, so many tests switch between the two and compare. Text tests
 * bring a wider surface of their own when they look at pixels, and otherwise compare with widths
 * and heights taken from the font library. The helper tests at the end need no fixture.
 */
#include "gfx/QuickDraw.h"
#include "gfx/PortDC.h"

#include "QDTestSupport.h"
#include "port/pixel/Font.h"
#include "port/pixel/Palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace quick_draw_test {

using qdtest::DrawingTest;

namespace {

// Colour values come in two forms, a palette index and an RGB triple. Several calls below are told
// apart only by which form they store, so expectations name the form and not just the colour.
constexpr std::uint32_t Index(std::uint8_t i) { return pixel::PaletteIndexValue(i); }
constexpr std::uint32_t RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return pixel::RgbValue(pixel::Rgb{r, g, b});
}

// ---- Colours ----------------------------------------------------------------------------

TEST_F(DrawingTest, ColourValuesDrawInTheirPaletteIndexOrTheNearestEntry) {
    // Entry i of the test palette is the grey 255 - i, so RGB 100, 100, 100 is met exactly by
    // entry 155. The nearest match for 240, 10, 20 is red at 40, which is off by only 15, 10 and
    // 20.
    const struct {
        std::uint32_t value;
        std::uint8_t index;
    } cases[] = {
        {Index(40), 40},              // palette-index form, as it stands
        {Index(16), 16},              // even the key
        {RGB(255, 0, 0), 40},         // exact RGB
        {RGB(240, 10, 20), 40},       // nearest RGB
        {RGB(0, 0, 250), 41},
        {RGB(255, 255, 255), 0},      // white
        {RGB(0, 0, 0), 255},          // black
        {RGB(100, 100, 100), 155},    // a grey of the ramp
        {RGB(255, 0, 255), 16},       // the key's own colour matches it
    };
    for (const auto& c : cases) EXPECT_EQ(ColorIndex(c.value), c.index) << std::hex << c.value;

    // Drawing uses the same mapping.
    GWorldPtr world = MakeWorld(6, 4);
    SetGWorld(world, nullptr);
    RGBForeColor(RGB(240, 10, 20));
    // Right and bottom are exclusive: pixels (1, 1) and (2, 1) are painted, and (3, 1) is the
    // first one left alone.
    const Rect r{1, 1, 3, 2};
    PaintRect(&r);
    EXPECT_EQ(Pixels(world).pixel(1, 1), 40);
    EXPECT_EQ(Pixels(world).pixel(3, 1), kBackground);
    DisposeGWorld(world);
}

TEST_F(DrawingTest, ForeColourIsAlsoTheTextColourAndThePortsColour) {
    // The starting colours are black on white, given as palette indices 255 and 0.
    EXPECT_EQ(gForeColor, Index(255));
    EXPECT_EQ(gBackColor, Index(0));
    // The result is the colour just set, not the one it replaces.
    EXPECT_EQ(RGBForeColor(RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(gTextStyle.colour, RGB(1, 2, 3));
    EXPECT_EQ(GetScreenPort()->foreColor, RGB(1, 2, 3));
    RGBBackColor(Index(19));
    EXPECT_EQ(GetScreenPort()->backColor, Index(19));
    SetBackColorValue(Index(16));
    EXPECT_EQ(gBackColor, Index(16));
    EXPECT_EQ(GetScreenPort()->backColor, Index(19)) << "the value only";
}

TEST_F(DrawingTest, PmForeColorDependsOnTheCurrentPort) {
    // Zero and negative indices give white and 255 gives black on both kinds of port. Others stay
    // a palette index on the screen but become the entry's RGB in a world: index 100 turns into
    // the grey 255 - 100 = 155.
    const struct {
        short index;
        std::uint32_t onScreen;
        std::uint32_t inWorld;
    } cases[] = {
        {0, RGB(255, 255, 255), RGB(255, 255, 255)},
        {-3, RGB(255, 255, 255), RGB(255, 255, 255)},
        {255, RGB(0, 0, 0), RGB(0, 0, 0)},
        {16, Index(16), RGB(255, 0, 255)},
        {40, Index(40), RGB(255, 0, 0)},
        {100, Index(100), RGB(155, 155, 155)},
    };
    GWorldPtr world = MakeWorld(4, 4);
    for (const auto& c : cases) {
        PmForeColor(c.index);
        EXPECT_EQ(gForeColor, c.onScreen) << c.index;
        SetGWorld(world, nullptr);
        PmForeColor(c.index);
        EXPECT_EQ(gForeColor, c.inWorld) << c.index;
        EXPECT_EQ(gTextStyle.colour, c.inWorld) << c.index;
        // Back to the screen port, so that the next round's first call is again made outside a
        // world.
        SetGWorld(GetScreenPort(), nullptr);
    }
    // In a world the key's RGB paints the key index again.
    SetGWorld(world, nullptr);
    // The value stored here is the RGB 255, 0, 255; painting looks up its nearest entry, which is
    // the key itself at 16.
    PmForeColor(16);
    const Rect all{0, 0, 4, 4};
    PaintRect(&all);
    EXPECT_EQ(Pixels(world).pixel(2, 2), 16);
    DisposeGWorld(world);
}

TEST_F(DrawingTest, PmBackColorGivesPaletteIndexValuesAndMinusOneIsNearestWhite) {
    EXPECT_EQ(PmBackColor(16), Index(16));
    EXPECT_EQ(gBackColor, Index(16));
    EXPECT_EQ(PmBackColor(19), Index(19));
    // Entry 0 is exactly 255, 255, 255 in this palette, so the search for white ends there.
    EXPECT_EQ(PmBackColor(-1), Index(0));
    EXPECT_EQ(GetScreenPort()->backColor, 0u) << "the port record is not written";
}

// ---- Ports and the pen ------------------------------------------------------------------

TEST_F(DrawingTest, MoveToAddsThePortOriginOnlyOnTheScreenPort) {
    SetOrigin(100, 50);
    MoveTo(10, 20);
    // The origin is added when the pen is moved: 10 + 100 and 20 + 50. The stored location is
    // final and does not follow later changes of port.
    EXPECT_EQ(gPenState.pnLoc, (Point{110, 70}));
    GWorldPtr world = MakeWorld(4, 4);
    SetGWorld(world, nullptr);
    MoveTo(10, 20);
    EXPECT_EQ(gPenState.pnLoc, (Point{10, 20}));
    SetGWorld(GetScreenPort(), nullptr);
    DisposeGWorld(world);

    // The pen calls read the flag through the pointer each time, so changing the variable is
    // enough to switch them on again. As it is a local, the pointer has to be taken back before
    // the test ends.
    int drawing = 0;
    SetPenDrawingFlag(&drawing);
    MoveTo(1, 1);
    LineTo(2, 2);
    EXPECT_EQ(gPenState.pnLoc, (Point{10, 20})) << "the pen stays while drawing is disabled";
    drawing = 1;
    MoveTo(1, 1);
    SetPenDrawingFlag(nullptr);
    // The origin set at the start still holds for the screen port: 1 + 100 and 1 + 50.
    EXPECT_EQ(gPenState.pnLoc, (Point{101, 51})) << "and moves again once it is enabled";
}

TEST_F(DrawingTest, PenSizeWidensAndShiftsLinesAndTheEndPixelIsLeftOutOfThinOnes) {
    const struct {
        short width, height;
        short x0, y0, x1, y1;
        Rect inked;
    } cases[] = {
        {1, 1, 2, 5, 10, 5, Rect{2, 5, 10, 6}},   // thin: the end pixel is not drawn
        {1, 1, 4, 1, 4, 9, Rect{4, 1, 5, 9}},
        {3, 1, 2, 5, 10, 5, Rect{2, 4, 13, 7}},   // 3 rows, moved right by 1, round ends
        {1, 3, 5, 2, 5, 10, Rect{4, 2, 7, 13}},   // 3 columns, moved down by 1
        {2, 2, 3, 3, 3, 3, Rect{3, 3, 5, 5}},     // a dot of a 2 x 2 pen
    };
    for (const auto& c : cases) {
        // A fresh world for each case, so the inked rectangle belongs to one line only.
        GWorldPtr world = MakeWorld(20, 16);
        SetGWorld(world, nullptr);
        PenSize(c.width, c.height);
        MoveTo(c.x0, c.y0);
        LineTo(c.x1, c.y1);
        EXPECT_EQ(Inked(Pixels(world)), c.inked) << c.width << "x" << c.height;
        // Probed halfway down the left edge, since round ends leave the corners of the rectangle
        // bare.
        EXPECT_EQ(Pixels(world).pixel(c.inked.left, c.inked.top + c.inked.height() / 2), 255);
        // The pen ends at the point asked for, without the shift that a thick line gets.
        EXPECT_EQ(gPenState.pnLoc, (Point{c.x1, c.y1}));
        SetGWorld(GetScreenPort(), nullptr);
        DisposeGWorld(world);
    }
    PenNormal();
    PenState state;
    GetPenState(&state);
    EXPECT_EQ(state.pnSize, (Point{1, 1}));
    EXPECT_EQ(gPenChanged, 1);
}

TEST_F(DrawingTest, ScreenDrawingGoesThroughTheWindowContextWithBothOrigins) {
    // The host's client area starts at (8, 4) of the screen; the view at (3, 2) of it.
    CDC window(screen.surface(), pixel::Point{8, 4});
    EXPECT_EQ(SetPortDC(&window), 1);
    EXPECT_EQ(GetCurrentDC(), &window);
    SetOrigin(3, 2);
    RGBForeColor(Index(40));
    // Both origins add up: 8 + 3 across and 4 + 2 down put the local (0, 0) at (11, 6).
    const Rect r{0, 0, 2, 1};
    PaintRect(&r);
    EXPECT_EQ(Inked(screen.surface()), (Rect{11, 6, 13, 7}));

    ReleasePortDC();
    EXPECT_EQ(GetCurrentDC(), nullptr);
    EXPECT_EQ(SetPortDC(nullptr), 0) << "no host to draw into";
    PaintRect(&r);  // nothing to draw into: no effect
    EXPECT_EQ(Inked(screen.surface()), (Rect{11, 6, 13, 7}));
}

TEST_F(DrawingTest, AWorldTakesPrecedenceOverTheWindowContext) {
    CDC window(screen.surface());
    SetPortDC(&window);
    GWorldPtr world = MakeWorld(8, 8);
    SetGWorld(world, nullptr);
    EXPECT_NE(GetCurrentDC(), &window);
    EXPECT_EQ(GetCurrentGWorldDib(), world->dib);
    // Set to a non-zero value so that an origin wrongly applied in a world would move the pixel
    // away from (0, 0).
    SetOrigin(2, 2);
    const Rect r{0, 0, 1, 1};
    PaintRect(&r);
    EXPECT_EQ(Inked(Pixels(world)), (Rect{0, 0, 1, 1})) << "no origin in a world";
    EXPECT_EQ(Inked(screen.surface()), Rect{});
    SetGWorld(GetScreenPort(), nullptr);
    // The window context was only covered by the world; leaving the world brings it back without
    // another SetPortDC.
    EXPECT_EQ(GetCurrentDC(), &window);
    EXPECT_EQ(GetCurrentGWorldDib(), nullptr);
    DisposeGWorld(world);
}

TEST_F(DrawingTest, ShapesFrameOnePixelAndOvalsUseTheWiderPenSide) {
    GWorldPtr world = MakeWorld(12, 12);
    SetGWorld(world, nullptr);
    const Rect r{1, 1, 6, 5};
    PenSize(3, 3);
    FrameRect(&r);  // one pixel whatever the pen
    EXPECT_EQ(Inked(Pixels(world)), r);
    // The first pixel inside the frame, which a frame as thick as the 3 x 3 pen would have
    // covered.
    EXPECT_EQ(Pixels(world).pixel(2, 2), kBackground);
    const Rect oval{0, 0, 12, 12};
    // Clears the rectangle's ink, so the probes that follow see the oval alone.
    Fill(Pixels(world), kBackground);
    FrameOval(&oval);
    // The oval touches the top edge at its middle columns, so a stroke of three pixels covers rows
    // 0 to 2 there.
    EXPECT_EQ(Pixels(world).pixel(6, 1), 255);
    EXPECT_EQ(Pixels(world).pixel(6, 2), 255) << "three pixels wide";
    EXPECT_EQ(Pixels(world).pixel(6, 6), kBackground) << "not filled";
    PaintOval(&oval);
    EXPECT_EQ(Pixels(world).pixel(6, 6), 255);
    EXPECT_EQ(Pixels(world).pixel(0, 0), kBackground) << "corners stay outside";
    SetGWorld(GetScreenPort(), nullptr);
    DisposeGWorld(world);
}

// ---- Text -------------------------------------------------------------------------------

TEST_F(DrawingTest, APointSizeGivesItsCellHeight) {
    // Each height listed is the size times 5 / 4, rounded down: 14 gives 17.5 and so 17. Size 0 is
    // treated as 12.
    const struct {
        short size;
        int height;
    } cases[] = {{12, 15}, {0, 15}, {10, 12}, {14, 17}, {24, 30}};
    for (const auto& c : cases) {
        for (FontNumber font = 0; font < kFontCount; ++font) {
            const TextStyle style{font, 0, c.size, 0};
            EXPECT_EQ(MakeFontFromStyle(&style).height(), c.height) << "size " << c.size << " font " << font;
        }
        // Asks again through the current text style: TextSize changes it, and GetFontInfo must
        // report the same cell height.
        TextSize(c.size);
        FontInfo info;
        GetFontInfo(&info);
        EXPECT_EQ(info.ascent + info.descent, c.height) << c.size;
        EXPECT_GT(info.widMax, 0);
    }
}

TEST_F(DrawingTest, FaceBitsAndFontNumbersChooseTheFont) {
    const TextStyle plain{kBelweFont, 0, 12, 0};
    const TextStyle bold{kBelweFont, kFaceBold, 12, 0};
    // The extra 0x100 lies above the byte that holds the face bits and must not alter the style.
    const TextStyle styled{kBookAntiquaFont, kFaceItalic | kFaceUnderline | 0x100, 12, 0};
    EXPECT_FALSE(MakeFontFromStyle(&plain).style().bold);
    EXPECT_TRUE(MakeFontFromStyle(&bold).style().bold);
    const pixel::FontStyle s = MakeFontFromStyle(&styled).style();
    EXPECT_TRUE(s.italic && s.underline && !s.bold) << "only the low byte of the face is read";
    // Addresses are compared, not contents: the same face and height must yield the library's one
    // font object, here with 12 points turned into a cell of 15.
    EXPECT_EQ(&MakeFontFromStyle(&plain), &GetFontLibrary().font("Belwe", 15));
    EXPECT_STREQ(FontFaceName(kLightweFont), "Lightwe");

    // The style cache answers by font, face and size only.
    const TextStyle other{kBelweFont, 0, 12, 0x123456};
    EXPECT_EQ(&GetStyleFont(&plain), &GetStyleFont(&other));
    EXPECT_NE(&GetStyleFont(&plain), &GetStyleFont(&bold));
}

TEST_F(DrawingTest, AFontNumberOutsideTheTableUsesTheDefaultFace) {
    const pixel::Font& system = GetFontLibrary().font("System", 15);
    // Numbers on both sides of the table, up to the largest short, since a style may carry any
    // value and must still give a usable font.
    for (FontNumber font : {FontNumber{4}, FontNumber{12}, FontNumber{-1}, FontNumber{32767}}) {
        EXPECT_STREQ(FontFaceName(font), "System") << font;
        const TextStyle style{font, 0, 12, 0};
        EXPECT_EQ(&MakeFontFromStyle(&style), &system) << font;
    }
    // The number is accepted as it stands; the default face comes in when the text is measured.
    TextFont(99);
    EXPECT_EQ(StringWidth("Kalvenor"), system.textWidth("Kalvenor"));
}

TEST_F(DrawingTest, TheInitialTextStyleIsValid) {
    EXPECT_GE(gTextStyle.font, 0);
    EXPECT_LT(gTextStyle.font, kFontCount);
    EXPECT_EQ(gTextStyle.face, 0) << "plain";
    EXPECT_EQ(gTextStyle.size, 12);
    EXPECT_EQ(gTextStyle.colour, gForeColor);
    EXPECT_EQ(gDefaultTextStyle, (TextStyle{kBelweFont, 0, 12, 0}));
    // The starting style measures as System, whereas gDefaultTextStyle names Belwe, so the two are
    // not interchangeable.
    EXPECT_EQ(StringWidth("Kalvenor"), GetFontLibrary().font("System", 15).textWidth("Kalvenor"));
}

TEST_F(DrawingTest, WidthsAreMeasuredInTheTextStyleFontWithOrWithoutAContext) {
    TextFont(kBelweFont);
    TextSize(14);
    // 14 points make a cell of 17, so this is the font the calls below should measure with.
    const pixel::Font& belwe = GetFontLibrary().font("Belwe", 17);
    const int expected = belwe.textWidth("Council of ministers");
    EXPECT_EQ(StringWidth("Council of ministers"), expected);
    CDC window(screen.surface());
    SetPortDC(&window);
    EXPECT_EQ(StringWidth("Council of ministers"), expected);
    // The arguments are a start and a count: three characters from position 8 are "of ". A count
    // past the end is cut, and a start past the end or negative values measure 0.
    EXPECT_EQ(TextWidth("Council of ministers", 8, 3), belwe.textWidth("of "));
    EXPECT_EQ(TextWidth("Council", 5, 100), belwe.textWidth("il")) << "cut to the text";
    EXPECT_EQ(TextWidth("Council", 50, 2), 0);
    EXPECT_EQ(TextWidth("Council", -4, -2), 0);
    ReleasePortDC();
}

TEST_F(DrawingTest, DrawStringSitsOnThePenBaselineAndLeavesThePen) {
    // The fixture's screen is only 48 pixels wide, so text gets a surface of its own.
    pixel::SurfaceBuffer wide(160, 40, 8);
    Fill(wide.surface(), kBackground);
    CDC window(wide.surface());
    SetPortDC(&window);
    TextFont(kSystemFont);
    TextSize(12);
    RGBForeColor(Index(41));
    MoveTo(10, 20);
    DrawString("Hd");
    const Rect ink = Inked(wide.surface());
    const pixel::Font& font = GetFontLibrary().font("System", 15);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 10 + font.textWidth("Hd"));
    // The bottom of a rectangle is exclusive, so the lowest inked row is 19, just above the pen's
    // y of 20.
    EXPECT_EQ(ink.bottom, 20) << "no descenders: the ink ends on the baseline";
    EXPECT_GE(ink.top, 20 - font.ascent());
    EXPECT_EQ(wide.surface().pixel(ink.left, ink.bottom - 1), 41);
    // Drawing does not advance the pen; a second string would start at the same place unless
    // MoveTo or a measured width moves it.
    EXPECT_EQ(gPenState.pnLoc, (Point{10, 20}));
    ReleasePortDC();
}

TEST_F(DrawingTest, TETextBoxAlignsOneLineAtTheTopOfTheBox) {
    const Rect box{20, 5, 140, 35};
    // The justification 0 aligns left, as does the unlisted kind 7; -1 aligns right and 1 centres.
    // In the two columns after it, -1 means that this edge is not checked.
    const struct {
        short just;
        int left;
        int right;
    } cases[] = {{0, 20, -1}, {7, 20, -1}, {-1, -1, 140}, {1, -1, -1}};
    for (const auto& c : cases) {
        pixel::SurfaceBuffer wide(160, 40, 8);
        Fill(wide.surface(), kBackground);
        CDC window(wide.surface());
        SetPortDC(&window);
        SetOrigin(50, 50);  // boxes take no origin
        TETextBox("Mill Town", &box, c.just);
        const Rect ink = Inked(wide.surface());
        const int width = StringWidth("Mill Town");
        // Glyphs may leave a little blank space at their sides, so the ink may begin up to two
        // pixels inside the box.
        if (c.left >= 0) {
            EXPECT_LE(ink.left - c.left, 2) << c.just;
        }
        if (c.right >= 0) {
            EXPECT_LE(c.right - ink.right, 2) << c.just;
        }
        if (c.just == 1) {
            EXPECT_NEAR(ink.left - box.left, box.right - ink.right, 3);
        }
        EXPECT_LE(ink.right - ink.left, width);
        // The cell is 15 high, so one line from the top of the box ends by row 20; a second line
        // would pass this limit.
        EXPECT_LT(ink.bottom, box.top + 16) << "one line at the top";
        ReleasePortDC();
    }
}

// What is written is told to the reader installed, with the surface and the box it covers
// there (where the text is drawn: a run at its pen, a box's lines as they are laid out, the
// part the context may draw on); nothing is told of a text drawn outside the clip.
TEST_F(DrawingTest, TheTextReaderHearsEveryTextWithTheBoxItCovers) {
    pixel::SurfaceBuffer wide(160, 40, 8);
    Fill(wide.surface(), kBackground);
    CDC window(wide.surface(), pixel::Point{4, 2});
    struct Heard {
        const std::uint8_t* surface;
        std::string text;
        Rect box;
    };
    std::vector<Heard> heard;
    // The reader captures the local list by reference, so it must not stay installed after the
    // test. The call returns the earlier reader, which is put back below.
    const TextDrawnReader previous = SetTextDrawnReader([&](const pixel::Surface& surface, std::string_view text, const Rect& box) {
        heard.push_back(Heard{surface.bits(), std::string(text), box});
    });
    SetPortDC(&window);
    TextFont(kSystemFont);
    TextSize(12);
    const pixel::Font& font = GetFontLibrary().font("System", 15);
    MoveTo(10, 20);
    DrawString("Hd");
    const Rect box{20, 5, 140, 35};
    TETextBox("Mill Town", &box, 1);
    window.IntersectClipRect(Rect{0, 0, 5, 5});
    SetPortDC(&window);
    MoveTo(100, 30);
    DrawString("clipped away");
    ReleasePortDC();
    SetTextDrawnReader(previous);

    // Must stop the test on failure, as the entries are indexed next. The first box follows from
    // the pen: (10, 20) moved by the context's (4, 2) puts the baseline at 22, with the top one
    // ascent above it.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].surface, wide.surface().bits());
    EXPECT_EQ(heard[0].text, "Hd");
    // The context's (0, 0) lies at (4, 2) of the surface.
    EXPECT_EQ(heard[0].box, (Rect{14, 22 - font.ascent(), 14 + font.textWidth("Hd"), 22 - font.ascent() + font.height()}));
    EXPECT_EQ(heard[1].text, "Mill Town");
    const int width = font.textWidth("Mill Town");
    EXPECT_EQ(heard[1].box.right - heard[1].box.left, width);
    // The box spans 24 to 144 on the surface; an odd number of spare pixels cannot be split
    // evenly, hence the tolerance of 1.
    EXPECT_NEAR(heard[1].box.left - (box.left + 4), (box.right + 4) - heard[1].box.right, 1) << "centred in the box";
    EXPECT_EQ(heard[1].box.top, box.top + 2);
}

// ---- Rectangles, points and helpers -------------------------------------------------------

TEST(QuickDrawHelpersTest, RectanglesAndPoints) {
    const Rect a{0, 0, 10, 10}, b{5, 5, 20, 20}, c{30, 30, 40, 40};
    Rect out{1, 1, 1, 1};
    EXPECT_EQ(SectRect(&a, &b, &out), 1);
    EXPECT_EQ(out, (Rect{5, 5, 10, 10}));
    EXPECT_EQ(SectRect(&a, &c, &out), 0);
    EXPECT_EQ(out, Rect{});
    // Source and destination are the same rectangle here, so the result must not be written before
    // both inputs have been read.
    Rect self = a;
    SectRect(&self, &b, &self);
    EXPECT_EQ(self, (Rect{5, 5, 10, 10}));
    EXPECT_TRUE(EmptyRect(&out));
    EXPECT_FALSE(EmptyRect(&a));
    OffsetRect(&self, -5, 2);
    EXPECT_EQ(self, (Rect{0, 7, 5, 12}));

    // Only the sizes matter: the width grows from 100 to 200 and the height stays 100, so x
    // doubles and y is kept. The target's corner at (50, 50) is not added.
    const Rect from{0, 0, 100, 100}, to{50, 50, 250, 150};
    Point p{10, 10};
    MapPt(&p, &from, &to);
    EXPECT_EQ(p, (Point{20, 10})) << "scaled, not moved";
    Point q{-7, 9};
    MapPt(&q, &from, &to);
    EXPECT_EQ(q, (Point{-14, 9})) << "truncated toward zero";
}

TEST(QuickDrawHelpersTest, MapPtFromARectangleWithoutSizeLeavesThatCoordinate) {
    // With a width of 0 there is no ratio for x, so 3 is kept and no division by zero takes place;
    // y scales by 40 / 20, from 4 to 8.
    const Rect flat{5, 5, 5, 25}, to{0, 0, 40, 40};
    Point p{3, 4};
    MapPt(&p, &flat, &to);
    EXPECT_EQ(p, (Point{3, 8}));
}

TEST(QuickDrawHelpersTest, OSTypeToTextQuotesTheFourCharacters) {
    // The highest byte is the first character: 0x6D, 0x61, 0x69 and 0x6E spell m, a, i and n.
    EXPECT_STREQ(OSTypeToText(0x6D61696E), "'main'");
    const char* first = OSTypeToText(0x63757273);
    EXPECT_STREQ(first, "'curs'");
    // The result is dropped on purpose: the call is made for its effect on the buffer that the
    // earlier pointer still refers to. A caller who needs two texts at once has to copy the first.
    OSTypeToText(0x41424344);
    EXPECT_STREQ(first, "'ABCD'") << "one buffer, overwritten by the next call";
    EXPECT_EQ(GetCursor(128), nullptr);
}

} // namespace

} // namespace quick_draw_test
