#pragma once
// Text: monochrome glyphs drawn in one palette index, fonts found by face name, and the
// layout of text in a box (word wrap, alignment, the height a text needs).
//
// Text is 8-bit, in the Windows Latin-1 code page the program's strings use.
//
// A FontLibrary owns everything text needs (the font engine, the font lookup and the open
// fonts); the caller owns the library. Fonts stay valid as long as their library.

#include "port/pixel/Draw.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace pixel {

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The cell: ascent above the baseline plus descent below it is the pixel height asked.
    int height() const { return ascent_ + descent_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    const FontStyle& style() const { return style_; }
    // The font file in use; empty when no font could be opened (text then has widths but
    // draws nothing).
    const std::string& file() const { return file_; }

    int charWidth(unsigned char c) const;
    int textWidth(std::string_view text) const;
    // Draws a run with its left end at x and its baseline at y; nothing else moves.
    void drawRun(const DrawContext& dc, int x, int baseline, std::string_view text, std::uint8_t index) const;

private:
    friend class FontLibrary;
    struct Glyph;
    struct Face;
    Font(std::unique_ptr<Face> face, std::string file, int pixelHeight, FontStyle style);
    const Glyph& glyph(unsigned char c) const;

    std::unique_ptr<Face> face_;
    std::string file_;
    FontStyle style_;
    int ascent_ = 0;
    int descent_ = 0;
    int underlineOffset_ = 1;  // rows below the baseline
    int underlineThickness_ = 1;
    mutable std::array<std::unique_ptr<Glyph>, 256> glyphs_;
};

class FontLibrary {
public:
    // `fontFolder` is where the program's own font files are looked for first (the working
    // folder). Without system fonts only those files are used.
    explicit FontLibrary(std::string fontFolder = ".", bool systemFonts = true);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font of that face name, cell height in pixels and style, opened on first use.
    // The names "System", "Belwe", "Book Antiqua" and "Lightwe" get their chosen faces; any
    // other name is looked up as it stands, and a missing face falls back to a sans face.
    const Font& font(std::string_view face, int pixelHeight, FontStyle style = {});

private:
    struct Engine;
    struct Choice {
        std::string file;
        int index = 0;
        bool embolden = false;
        bool slant = false;
        bool ownFile = false;
    };
    Choice choose(std::string_view face, FontStyle style);

    std::string folder_;
    std::unique_ptr<Engine> engine_;
    std::map<std::tuple<std::string, int, bool, bool, bool>, std::unique_ptr<Font>> fonts_;
    // The face chosen for a name (lower case), bold and italic: matching asks the font
    // configuration, which costs as much as opening the font.
    std::map<std::tuple<std::string, bool, bool>, Choice> choices_;
};

// Layout of text in a box, in the manner of the classic DrawText call.
enum TextFlags : unsigned {
    kTextLeft = 0,
    kTextCenter = 1,
    kTextRight = 2,
    kTextWordBreak = 0x10,   // break lines between words to fit the box's width
    kTextSingleLine = 0x20,  // one line; line breaks in the text are not obeyed
};

struct TextLine {
    std::size_t start = 0;   // offset in the text
    std::size_t length = 0;
    int width = 0;
};

// Splits the text into lines: at line breaks ("\n", "\r\n") unless kTextSingleLine, and,
// with kTextWordBreak, between words so that each line fits maxWidth (a word wider than
// that stands alone on its line). Spaces at a wrap are dropped.
std::vector<TextLine> LayoutText(const Font& font, std::string_view text, int maxWidth, unsigned flags);

// The left end of a laid-out line in the box, by the alignment flags.
int LineLeft(const TextLine& line, const Rect& box, unsigned flags);

// The height the text needs in a box of that width: its line count times the font height.
int MeasureTextHeight(const Font& font, std::string_view text, int maxWidth, unsigned flags);

// Draws the text from the top of the box, each line aligned by the flags, and returns the
// height drawn (the same as MeasureTextHeight). The box does not clip; the context does.
int DrawTextInBox(const DrawContext& dc, const Font& font, std::string_view text, const Rect& box,
                  unsigned flags, std::uint8_t index);

} // namespace pixel
