/*
 * Checks how FontLibrary picks a font file for a face, size and style, and how the resulting Font
 * measures, wraps and draws text. Results are compared between libraries, between measuring and
 * drawing, or with the rows that received ink, because exact glyph shapes depend on the installed
 * fonts. The tests that expect particular files need those fonts on the machine.
 */
#include "port/pixel/Font.h"

#include "PixelTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace font_test {

using namespace pixel;

namespace {

const char* const kFaces[] = {"System", "Belwe", "Book Antiqua", "Lightwe"};

// A fresh empty folder for one test.
std::filesystem::path TempFolder(const char* name) {
    // The process id keeps test runs at the same time apart, and name keeps tests within one run
    // apart.
    auto dir = std::filesystem::temp_directory_path() / ("kv-font-" + std::string(name) + "-" +
                                                         std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would otherwise bring old files into
    // the test.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Rows of the surface that hold any non-zero pixel: [first, last].
std::pair<int, int> InkedRows(const Surface& s) {
    // Both stay -1 when nothing was drawn, which callers use as the sign of a blank surface.
    int first = -1, last = -1;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y)) {
                // Rows are visited from the top, so first is set once while last moves down with
                // each inked row.
                if (first < 0) first = y;
                last = y;
            }
    return {first, last};
}

} // namespace

TEST(FontTest, EveryFaceHasStableMetricsForItsSize) {
    FontLibrary a, b;
    for (const char* face : kFaces)
        for (int height : {12, 15, 17}) {
            const Font& f = a.font(face, height);
            const Font& g = b.font(face, height);
            EXPECT_FALSE(f.file().empty()) << face;
            EXPECT_EQ(f.height(), height) << face;
            // Ascent and descent must fill the requested height exactly, since wrapped text is
            // stacked in steps of that height.
            EXPECT_EQ(f.ascent() + f.descent(), height) << face;
            EXPECT_GT(f.ascent(), f.descent()) << face;
            EXPECT_GT(f.descent(), 0) << face;
            const int w = f.textWidth("Kalvenor 1814");
            EXPECT_GT(w, 0) << face;
            // The parts must add up to the whole, so no kerning or rounding may change the width
            // at the split between "v" and "e".
            EXPECT_EQ(f.textWidth("Kalv") + f.textWidth("enor 1814"), w) << face;
            // Another library opens the same face with the same numbers.
            EXPECT_EQ(g.file(), f.file()) << face;
            EXPECT_EQ(g.ascent(), f.ascent()) << face;
            EXPECT_EQ(g.textWidth("Kalvenor 1814"), w) << face;
            // Comparing addresses shows that the same Font object comes back, not an equal one
            // opened again.
            EXPECT_EQ(&a.font(face, height), &f) << "a font is opened once";
        }
    EXPECT_NE(a.font("System", 15).file().find("DejaVuSans"), std::string::npos);
    EXPECT_NE(a.font("Book Antiqua", 15).file(), a.font("Belwe", 15).file());
    // The serif text faces prefer the period serif the setup script installs.
    for (const char* face : {"Book Antiqua", "Lightwe"})
        EXPECT_NE(a.font(face, 15).file().find("EBGaramond"), std::string::npos) << face;
    // For whole numbers this means that bold is at least as wide as plain; equal widths are
    // accepted.
    EXPECT_GT(a.font("System", 15, {.bold = true}).textWidth("Width"), a.font("System", 15).textWidth("Width") - 1);
}

// A face is chosen once for its name and style and kept for its other sizes: a library that
// opened the plain face first opens each style at a new size as a fresh library does.
TEST(FontTest, EachStyleOfAFaceIsChosenForItselfAtEverySize) {
    const FontStyle styles[] = {{}, {.bold = true}, {.italic = true}, {.bold = true, .italic = true}, {.underline = true}};
    for (const char* face : kFaces) {
        FontLibrary used;
        used.font(face, 12);
        // Plain and bold have now been chosen at other sizes, while italic and bold italic have
        // not. Size 19 is new for every style, so both paths are compared with a fresh library.
        used.font(face, 14, {.bold = true});
        for (const FontStyle& style : styles) {
            FontLibrary fresh;
            const Font& f = used.font(face, 19, style);
            const Font& g = fresh.font(face, 19, style);
            // The trace lasts until the end of the loop body, so it names the face and style in
            // each failure below.
            SCOPED_TRACE(std::string(face) + (style.bold ? " bold" : "") + (style.italic ? " italic" : "") +
                         (style.underline ? " underlined" : ""));
            EXPECT_EQ(f.file(), g.file());
            EXPECT_EQ(f.ascent(), g.ascent());
            EXPECT_EQ(f.textWidth("Kalvenor 1814"), g.textWidth("Kalvenor 1814"));
            SurfaceBuffer a(120, 24, 8), b(120, 24, 8);
            f.drawRun(DrawContext(a.surface()), 0, 18, "Kalvenor", 1);
            g.drawRun(DrawContext(b.surface()), 0, 18, "Kalvenor", 1);
            // std::equal takes its length from the first range alone; both surfaces must therefore
            // keep the same size.
            EXPECT_TRUE(std::equal(a.bytes().begin(), a.bytes().end(), b.bytes().begin())) << "drawn alike";
        }
    }
}

TEST(FontTest, TheProgramsOwnFileWinsAndMissingFontsFallBack) {
    FontLibrary system;
    const std::string sans = system.font("System", 15).file();
    // This has to stop the test, because copying from an empty path below would throw.
    ASSERT_FALSE(sans.empty());
    const auto dir = TempFolder("own");
    // The contents are the sans face, so it is the file name that ties this copy to "Belwe".
    std::filesystem::copy_file(sans, dir / "Belwbb__.ttf");
    FontLibrary own(dir.string());
    EXPECT_EQ(own.font("Belwe", 15).file(), (dir / "Belwbb__.ttf").string());
    EXPECT_NE(own.font("Lightwe", 15).file(), (dir / "Belwbb__.ttf").string());
    // An unknown face name still finds a face.
    EXPECT_FALSE(own.font("No Such Face At All", 15).file().empty());

    // Without any font: metrics of a plain cell, widths for layout, and nothing drawn.
    FontLibrary none(dir.string() + "/missing", false);
    const Font& f = none.font("Belwe", 15);
    EXPECT_TRUE(f.file().empty());
    EXPECT_EQ(f.height(), 15);
    // Each character counts as half the height rounded down: 15 / 2 = 7, and three of them make
    // 21.
    EXPECT_EQ(f.textWidth("abc"), 21);
    SurfaceBuffer b(40, 20, 8);
    f.drawRun(DrawContext(b.surface()), 0, 12, "abc", 1);
    EXPECT_EQ(InkedRows(b.surface()).first, -1);
    // "one two" takes 7 * 7 = 49 and fits into 50, but the full text needs 91, so "three" moves to
    // a second line.
    EXPECT_EQ(MeasureTextHeight(f, "one two three", 50, kTextWordBreak), 2 * 15);
    // A failed EXPECT does not end the test, so this cleanup is still reached.
    std::filesystem::remove_all(dir);
}

TEST(FontTest, WordWrapAlignmentAndLineBreaks) {
    FontLibrary lib;
    const Font& f = lib.font("Book Antiqua", 15);
    const std::string text = "alpha beta gamma";
    const int fits = f.textWidth("alpha beta");

    auto lines = LayoutText(f, text, fits, kTextWordBreak);
    ASSERT_EQ(lines.size(), 2u);
    // The space at the break belongs to neither line. If it were counted, the first line would be
    // wider than fits.
    EXPECT_EQ(text.substr(lines[0].start, lines[0].length), "alpha beta");
    EXPECT_EQ(lines[0].width, fits);
    EXPECT_EQ(text.substr(lines[1].start, lines[1].length), "gamma");

    // One unit less pushes "beta" down, and "beta gamma" is too wide to share a line as well.
    lines = LayoutText(f, text, fits - 1, kTextWordBreak);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(text.substr(lines[1].start, lines[1].length), "beta");

    // A word wider than the box stands alone; line breaks are obeyed unless single line.
    const std::string broken = "a\r\nverylongword b\n\nc";
    lines = LayoutText(f, broken, f.textWidth("verylong"), kTextWordBreak);
    // The lines are "a", "verylongword", "b", an empty one and "c". "\r\n" counts as one break,
    // and the empty line is kept so that it still takes up height.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(broken.substr(lines[0].start, lines[0].length), "a");
    EXPECT_EQ(broken.substr(lines[1].start, lines[1].length), "verylongword");
    EXPECT_EQ(broken.substr(lines[2].start, lines[2].length), "b");
    EXPECT_EQ(lines[3].length, 0u);
    // Without word breaking just the three line breaks count, giving four lines at any width.
    EXPECT_EQ(LayoutText(f, broken, 1000, kTextLeft).size(), 4u);
    EXPECT_EQ(LayoutText(f, broken, 10, kTextSingleLine | kTextWordBreak).size(), 1u);
    EXPECT_TRUE(LayoutText(f, "", 100, kTextWordBreak).empty());

    // The line is 40 wide in a box 100 wide, so 60 is left over: centring adds 30 to the left edge
    // and right alignment adds all 60.
    const TextLine line{0, 5, 40};
    const Rect box{10, 0, 110, 50};
    EXPECT_EQ(LineLeft(line, box, kTextLeft), 10);
    EXPECT_EQ(LineLeft(line, box, kTextCenter), 40);
    EXPECT_EQ(LineLeft(line, box, kTextRight), 70);
}

TEST(FontTest, WrappedTextDrawsWithinItsMeasuredHeight) {
    FontLibrary lib;
    for (const char* face : kFaces) {
        const Font& f = lib.font(face, 15);
        const std::string text = "The council of ministers votes every tenth year on the ruler";
        const Rect box{2, 3, 2 + f.textWidth("council of ministers"), 400};
        const int measured = MeasureTextHeight(f, text, box.width(), kTextWordBreak);
        EXPECT_GE(measured, 3 * f.height()) << face;
        // The surface must be tall enough for every wrapped line. The box reaches down to 400, but
        // ink below row 200 would be lost and the check on the last line would fail.
        SurfaceBuffer b(box.right + 4, 200, 8);
        const int drawn = DrawTextInBox(DrawContext(b.surface()), f, text, box, kTextWordBreak | kTextCenter, 1);
        // Measuring and drawing must break lines alike, or callers that reserve the measured
        // height would get overlapping text.
        EXPECT_EQ(drawn, measured) << face;
        const auto [first, last] = InkedRows(b.surface());
        EXPECT_GE(first, box.top) << face;
        EXPECT_LT(last, box.top + measured) << face;
        EXPECT_GE(last, box.top + measured - f.height()) << face << ": the last line is drawn";
    }
}

TEST(FontTest, UnderlineRunsUnderTheText) {
    FontLibrary lib;
    const Font& f = lib.font("System", 15, {.underline = true});
    SurfaceBuffer b(80, 20, 8);
    const int width = f.textWidth("Trade");
    // The y argument is the baseline, so passing the ascent puts the top of the text cell at row
    // 0.
    f.drawRun(DrawContext(b.surface()), 4, f.ascent(), "Trade", 1);
    bool found = false;
    for (int y = f.ascent(); y < f.height() && !found; ++y) {
        bool full = true;
        // Letters leave gaps between them, so a row filled from the first column to the full text
        // width must be the underline.
        for (int x = 4; x < 4 + width; ++x) full = full && b.surface().pixel(x, y) == 1;
        found = full;
    }
    EXPECT_TRUE(found);
}

// Figures stand on the baseline at one height in every face: a face whose default figures
// are old-style drew a descending "5" that read as another letter in the game's stocks.
TEST(FontTest, FiguresStandOnTheBaselineAtOneHeightInEveryFace) {
    FontLibrary lib;
    for (const char* face : kFaces)
        for (int height : {12, 15}) {
            const Font& f = lib.font(face, height);
            // Rows count downwards, so lowestTop is the smallest row number and belongs to the
            // tallest figure. The start values lie outside the surface, and the first digit
            // replaces both.
            int lowestTop = 3 * height, highestTop = -1;
            for (char digit = '0'; digit <= '9'; ++digit) {
                // The text cell sits in the middle third of the surface, which leaves room to
                // record ink that strays above or below it.
                SurfaceBuffer b(40, 3 * height, 8);
                f.drawRun(DrawContext(b.surface()), 4, height + f.ascent(), std::string(1, digit), 1);
                const auto [first, last] = InkedRows(b.surface());
                // A blank digit would return -1 and spoil the minimum, so the test stops here.
                ASSERT_GE(first, 0) << face << " " << height << ": '" << digit << "' draws";
                // The baseline row itself is allowed, which leaves round figures one row of
                // overshoot.
                EXPECT_LE(last, height + f.ascent()) << face << " " << height << ": '" << digit
                                                     << "' reaches below the baseline";
                lowestTop = std::min(lowestTop, first);
                highestTop = std::max(highestTop, first);
            }
            EXPECT_LE(highestTop - lowestTop, 1) << face << " " << height << ": the figures' heights differ";
        }
}

} // namespace font_test
