/*
 * Finds a font file for a face name and style, renders its characters as one-byte-per-pixel masks,
 * and lays out and draws text with them. FontLibrary::font is the way in: it caches fonts by name,
 * size and style, and asks choose for a file only when a name and style are new. A Font sizes its
 * face so that the whole cell fits the asked height, and renders each glyph on first use. Layout
 * and drawing add up the same glyph advances, so measured and drawn widths agree. Where no face
 * can be used, a blank cell font keeps layout working.
 */
#include "port/pixel/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sys/stat.h>

namespace pixel {

namespace {

// Code points of the Windows Latin-1 bytes 0x80..0x9F; the other bytes are Latin-1 as is.
constexpr std::uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

FT_ULong CodePoint(unsigned char c) {
    return (c >= 0x80 && c < 0xA0) ? kHighControls[c - 0x80] : c;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: std::tolower is undefined for the negative values that
    // bytes above 0x7F have where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int RoundDiv(std::int64_t num, std::int64_t den) {
    // Rounds to the nearest whole number for a non-negative num and a positive den: 7 / 4 gives 2
    // and 5 / 4 gives 1.
    return static_cast<int>((num + den / 2) / den);
}

struct Candidate {
    const char* family;
    int weight;
};

// The faces the program names, in order of preference; the last candidate is a generic
// family whose match is taken whatever it is.
struct FaceChoice {
    // In lower case, because choose lowers the asked name before it compares.
    const char* name;
    const char* ownFile;  // a file in the font folder that wins when present
    bool bold;            // the face itself is bold
    Candidate candidates[4];
};

// Candidate slots left empty have a null family, and choose skips them.
constexpr FaceChoice kKnownFaces[] = {
    {"system", nullptr, false, {{"DejaVu Sans", FC_WEIGHT_REGULAR}, {"sans-serif", FC_WEIGHT_REGULAR}, {}}},
    {"belwe", "Belwbb__.ttf", true,
     {{"URW Bookman", FC_WEIGHT_DEMIBOLD}, {"TeX Gyre Bonum", FC_WEIGHT_BOLD}, {"serif", FC_WEIGHT_BOLD}}},
    {"book antiqua", nullptr, false,
     {{"EB Garamond", FC_WEIGHT_REGULAR}, {"P052", FC_WEIGHT_REGULAR}, {"TeX Gyre Pagella", FC_WEIGHT_REGULAR},
      {"serif", FC_WEIGHT_REGULAR}}},
    {"lightwe", "Lightwe_.ttf", false,
     {{"EB Garamond", FC_WEIGHT_REGULAR}, {"URW Bookman", FC_WEIGHT_LIGHT}, {"Linux Libertine O", FC_WEIGHT_REGULAR},
      {"serif", FC_WEIGHT_REGULAR}}},
};

} // namespace

// Owns both library handles, and either may be null: without ft no face is opened, without config
// only the program's own files can be chosen.
struct FontLibrary::Engine {
    FT_Library ft = nullptr;
    FcConfig* config = nullptr;
    ~Engine() {
        if (config) FcConfigDestroy(config);
        if (ft) FT_Done_FreeType(ft);
    }
};

// Owns the FreeType face, which has to be released while the FreeType library is still alive. The
// two flags ask for a bold or slanted look to be made from the outlines, for files that lack it.
struct Font::Face {
    FT_Face face = nullptr;
    bool embolden = false;
    bool slant = false;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

struct Font::Glyph {
    int left = 0;   // from the pen position to the bitmap's left column
    int top = 0;    // from the baseline up to the bitmap's top row
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<std::uint8_t> mask;  // width x rows, one byte per pixel
};

Font::Font(std::unique_ptr<Face> face, std::string file, int pixelHeight, FontStyle style)
    : face_(std::move(face)), file_(std::move(file)), style_(style) {
    FT_Face f = face_ ? face_->face : nullptr;
    std::int64_t up = 0, down = 0;
    if (f) {
        // The cell's extent comes from the first source that gives a positive sum: the OS/2
        // Windows metrics, the face's ascender and descender, then its bounding box. FreeType
        // gives a version of 0xFFFF where the OS/2 table is missing, and counts depths below the
        // baseline as negative, hence the changed signs.
        if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
            os2 && os2->version != 0xFFFF) {
            up = os2->usWinAscent;
            down = os2->usWinDescent;
        }
        if (up + down <= 0) {
            up = f->ascender;
            down = -f->descender;
        }
        if (up + down <= 0) {
            up = f->bbox.yMax;
            down = -f->bbox.yMin;
        }
    }
    if (!f || up + down <= 0 || f->units_per_EM == 0) {
        // No usable face: the metrics of a plain cell, so that layout still works.
        ascent_ = (pixelHeight * 4 + 2) / 5;
        // The remainder, so the two add up to the height: 12 gives 10 and 2.
        descent_ = pixelHeight - ascent_;
        // Dropping the face sends glyph down its path for a missing face, which hands out blank
        // characters with a fixed advance.
        if (face_ && face_->face) {
            FT_Done_Face(face_->face);
            face_->face = nullptr;
        }
        return;
    }
    const std::int64_t upem = f->units_per_EM;
    // The asked height is that of the whole cell, not of the em. With 1000 units per em, 900 up
    // and 300 down, a height of 24 gives 20 pixels per em, an ascent of 18 and a descent of 6.
    const int ppem = std::max(1, RoundDiv(pixelHeight * upem, up + down));
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(ppem));
    ascent_ = RoundDiv(pixelHeight * up, up + down);
    // Taken as the remainder, not rounded by itself, so that ascent and descent add up to exactly
    // pixelHeight.
    descent_ = pixelHeight - ascent_;
    underlineThickness_ = std::max(1, RoundDiv(std::abs(f->underline_thickness) * std::int64_t{ppem}, upem));
    underlineOffset_ = std::max(1, RoundDiv(-std::int64_t{f->underline_position} * ppem, upem));
    // Pulls the underline up so that it stays inside the cell: a descent of 3 and a thickness of 1
    // allow an offset of at most 2.
    if (descent_ > underlineThickness_)
        underlineOffset_ = std::min(underlineOffset_, descent_ - underlineThickness_);
}

Font::~Font() = default;

namespace {

// The glyph for a character. Some book faces draw their default figures old-style, with
// descending 3, 5, 7 and 9 that at a dozen pixels read as other letters ("5" as a long s);
// where the face carries the lining figures under their usual glyph names, figures are drawn
// with those, so that every stock, price and date reads at a glance.
FT_UInt GlyphIndex(FT_Face f, unsigned char c) {
    static constexpr const char* kLiningFigures[] = {"zero.lnum", "one.lnum", "two.lnum",   "three.lnum",
                                                     "four.lnum", "five.lnum", "six.lnum", "seven.lnum",
                                                     "eight.lnum", "nine.lnum"};
    if (c >= '0' && c <= '9' && FT_HAS_GLYPH_NAMES(f)) {
        const FT_UInt lining = FT_Get_Name_Index(f, kLiningFigures[c - '0']);
        // Index 0 is FreeType's answer for an unknown name, so the face's default figure is used
        // instead.
        if (lining != 0) return lining;
    }
    return FT_Get_Char_Index(f, CodePoint(c));
}

} // namespace

const Font::Glyph& Font::glyph(unsigned char c) const {
    auto& slot = glyphs_[c];
    if (slot) return *slot;
    // The slot is filled before anything can fail, so a character that cannot be loaded is kept as
    // a blank glyph and not tried again at each use.
    slot = std::make_unique<Glyph>();
    Glyph& g = *slot;
    FT_Face f = face_ ? face_->face : nullptr;
    if (!f) {
        // Half the cell height for printable characters, nothing for control characters.
        g.advance = c >= 0x20 ? std::max(1, height() / 2) : 0;
        return g;
    }
    const FT_UInt index = GlyphIndex(f, c);
    // Slanting and emboldening work on outlines here, so a face's embedded bitmaps are refused
    // when either is wanted.
    const bool synth = face_->embolden || face_->slant;
    if (FT_Load_Glyph(f, index, FT_LOAD_TARGET_MONO | (synth ? FT_LOAD_NO_BITMAP : 0)) != 0) return g;
    FT_GlyphSlot s = f->glyph;
    if (face_->slant) FT_GlyphSlot_Oblique(s);
    if (face_->embolden) FT_GlyphSlot_Embolden(s);
    // Read after the emboldening, which can widen the advance. It is in 64ths of a pixel, and
    // adding 32 rounds it: 416, or 6.5 pixels, becomes 7.
    g.advance = static_cast<int>((s->advance.x + 32) >> 6);
    if (s->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(s, FT_RENDER_MODE_MONO) != 0) return g;
    const FT_Bitmap& bm = s->bitmap;
    // A glyph without a bitmap, such as a space, leaves here with its advance set and its mask
    // empty.
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO || !bm.buffer) return g;
    g.left = s->bitmap_left;
    g.top = s->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.mask.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows), 0);
    // Unpacks one bit per pixel, leftmost in the high bit, into the byte mask that fillMask takes:
    // x = 10 is bit 5 of byte 1. Rows are pitch bytes apart, which may be more than the pixels
    // need.
    for (int y = 0; y < g.rows; ++y) {
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < g.width; ++x)
            g.mask[static_cast<std::size_t>(y * g.width + x)] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
    return g;
}

int Font::charWidth(unsigned char c) const { return glyph(c).advance; }

int Font::textWidth(std::string_view text) const {
    int w = 0;
    for (char c : text) w += glyph(static_cast<unsigned char>(c)).advance;
    return w;
}

void Font::drawRun(const DrawContext& dc, int x, int baseline, std::string_view text, std::uint8_t index) const {
    int pen = x;
    for (char ch : text) {
        const Glyph& g = glyph(static_cast<unsigned char>(ch));
        // top counts upwards from the baseline while y grows downwards, hence the subtraction. The
        // pen moves on even when there is nothing to draw.
        if (!g.mask.empty()) dc.fillMask(pen + g.left, baseline - g.top, g.width, g.rows, g.mask.data(), index);
        pen += g.advance;
    }
    // The underline follows the pen, so it runs under spaces too; a run with no advance gets none.
    if (style_.underline && pen > x)
        dc.fillRect(Rect{x, baseline + underlineOffset_, pen, baseline + underlineOffset_ + underlineThickness_},
                    index);
}

FontLibrary::FontLibrary(std::string fontFolder, bool systemFonts)
    : folder_(std::move(fontFolder)), engine_(std::make_unique<Engine>()) {
    if (FT_Init_FreeType(&engine_->ft) != 0) engine_->ft = nullptr;
    if (systemFonts) engine_->config = FcInitLoadConfigAndFonts();
}

FontLibrary::~FontLibrary() {
    fonts_.clear();  // the faces go before the engine
}

FontLibrary::Choice FontLibrary::choose(std::string_view face, FontStyle style) {
    const std::string name = Lower(face);
    const FaceChoice* known = nullptr;
    for (const FaceChoice& f : kKnownFaces)
        if (name == f.name) known = &f;

    Choice choice;
    if (known && known->ownFile) {
        const std::string path = (folder_.empty() ? std::string(".") : folder_) + "/" + known->ownFile;
        if (IsFile(path)) {
            choice.file = path;
            choice.ownFile = true;
            return choice;
        }
    }
    // An empty choice has no file name, which makes font build the blank cell font.
    if (!engine_->config) return choice;

    std::vector<Candidate> candidates;
    if (known) {
        for (const Candidate& c : known->candidates)
            if (c.family) candidates.push_back(c);
    } else {
        // The null family stands for the name as the caller gave it; the generic family follows in
        // case no such font is installed.
        candidates = {{nullptr, FC_WEIGHT_REGULAR}, {"sans-serif", FC_WEIGHT_REGULAR}};
    }
    const bool wantBold = style.bold || (known && known->bold);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const bool last = i + 1 == candidates.size();
        const std::string family = candidates[i].family ? candidates[i].family : std::string(face);
        // Bold raises the candidate's weight to at least bold and leaves a heavier one alone.
        const int weight = wantBold ? std::max(candidates[i].weight, FC_WEIGHT_BOLD) : candidates[i].weight;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, weight);
        FcPatternAddInteger(pattern, FC_SLANT, style.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // Fontconfig expects both substitutions to be applied to a pattern before it is matched.
        FcConfigSubstitute(engine_->config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(engine_->config, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) continue;
        // FcFontMatch returns the closest font even when the family is not installed, so the match
        // counts only if one of its family names is the one asked for. The last candidate is
        // exempt, as there is nothing left to try.
        bool familyMatches = last;
        FcChar8* got = nullptr;
        for (int k = 0; !familyMatches && FcPatternGetString(match, FC_FAMILY, k, &got) == FcResultMatch; ++k)
            familyMatches = Lower(reinterpret_cast<const char*>(got)) == Lower(family);
        FcChar8* file = nullptr;
        if (familyMatches && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // Copied into the choice here, because the string belongs to match and goes when match
            // is destroyed.
            choice.file = reinterpret_cast<const char*>(file);
            int index = 0, gotWeight = FC_WEIGHT_REGULAR, gotSlant = FC_SLANT_ROMAN;
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            FcPatternGetInteger(match, FC_WEIGHT, 0, &gotWeight);
            FcPatternGetInteger(match, FC_SLANT, 0, &gotSlant);
            choice.index = index;
            // Bold is made up only when the match is lighter than demibold, and a slant only when
            // it is upright, so a real bold or italic file is not treated twice.
            choice.embolden = wantBold && gotWeight < FC_WEIGHT_DEMIBOLD;
            choice.slant = style.italic && gotSlant == FC_SLANT_ROMAN;
            FcPatternDestroy(match);
            return choice;
        }
        FcPatternDestroy(match);
    }
    return choice;
}

const Font& FontLibrary::font(std::string_view face, int pixelHeight, FontStyle style) {
    // Clamped before the key is made, so heights of 1024 and 5000 share one cached font.
    pixelHeight = std::clamp(pixelHeight, 1, 1024);
    auto key = std::make_tuple(Lower(face), pixelHeight, style.bold, style.italic, style.underline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return *it->second;

    // The face is chosen once per name and style; every size of it opens the same file.
    auto chosen = choices_.find(std::make_tuple(std::get<0>(key), style.bold, style.italic));
    if (chosen == choices_.end())
        chosen = choices_.emplace(std::make_tuple(std::get<0>(key), style.bold, style.italic), choose(face, style)).first;
    const Choice& choice = chosen->second;
    auto opened = std::make_unique<Font::Face>();
    std::string file;
    if (engine_->ft && !choice.file.empty() &&
        FT_New_Face(engine_->ft, choice.file.c_str(), choice.index, &opened->face) == 0) {
        file = choice.file;
        opened->embolden = choice.embolden;
        opened->slant = choice.slant;
        if (choice.ownFile) {
            // The program's own files carry their style; only a missing one is made up.
            opened->embolden = style.bold && !(opened->face->style_flags & FT_STYLE_FLAG_BOLD);
            opened->slant = style.italic && !(opened->face->style_flags & FT_STYLE_FLAG_ITALIC);
        }
    } else {
        // With a null face the Font constructor falls back to the plain cell, and the Face
        // destructor has nothing to release.
        opened->face = nullptr;
    }
    std::unique_ptr<Font> font(new Font(std::move(opened), file, pixelHeight, style));
    // Taken before the pointer is moved into the map. The font itself stays where it is on the
    // heap, so the reference holds for as long as the cache keeps the entry.
    const Font& ref = *font;
    fonts_.emplace(std::move(key), std::move(font));
    return ref;
}

// The lines are offsets into text, not copies, so the caller has to use them with the same text.
std::vector<TextLine> LayoutText(const Font& font, std::string_view text, int maxWidth, unsigned flags) {
    std::vector<TextLine> lines;
    auto add = [&](std::size_t start, std::size_t end) {
        lines.push_back(TextLine{start, end - start, font.textWidth(text.substr(start, end - start))});
    };
    if (flags & kTextSingleLine) {
        if (!text.empty()) add(0, text.size());
        return lines;
    }
    std::size_t pos = 0;
    // A newline ends a line and does not begin another: "a\n" gives one line, while "a\n\nb" gives
    // three, the middle one empty so that it still takes up height.
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        if (end > pos && text[end - 1] == '\r') --end;
        if (!(flags & kTextWordBreak)) {
            add(pos, end);
        } else if (end == pos) {
            add(pos, pos);
        } else {
            // Greedy fill: take words while the line still fits.
            std::size_t start = pos;
            // At 10 pixels a character and a maxWidth of 50, "aa bb cc" becomes "aa bb" and "cc";
            // the space at the break belongs to neither line.
            while (start < end) {
                std::size_t lineEnd = start;  // end of the last word that fits
                std::size_t scan = start;
                while (scan < end) {
                    std::size_t wordEnd = scan;
                    while (wordEnd < end && text[wordEnd] == ' ') ++wordEnd;
                    while (wordEnd < end && text[wordEnd] != ' ') ++wordEnd;
                    // The first word is taken without measuring, even if it is wider than
                    // maxWidth; otherwise lineEnd would stay at start and the loop would not
                    // advance.
                    if (lineEnd > start && font.textWidth(text.substr(start, wordEnd - start)) > maxWidth) break;
                    lineEnd = wordEnd;
                    scan = wordEnd;
                }
                add(start, lineEnd);
                start = lineEnd;
                while (start < end && text[start] == ' ') ++start;
            }
        }
        pos = next;
    }
    return lines;
}

int LineLeft(const TextLine& line, const Rect& box, unsigned flags) {
    // Centring is tested first and wins if both flags are set. A 40-pixel line in a 100-pixel box
    // starts 30 in; one wider than the box sticks out on both sides.
    if (flags & kTextCenter) return box.left + (box.width() - line.width) / 2;
    if (flags & kTextRight) return box.right - line.width;
    return box.left;
}

// Uses the same layout and line height as DrawTextInBox, so for equal text, width and flags it
// gives the height that function returns.
int MeasureTextHeight(const Font& font, std::string_view text, int maxWidth, unsigned flags) {
    return static_cast<int>(LayoutText(font, text, maxWidth, flags).size()) * font.height();
}

int DrawTextInBox(const DrawContext& dc, const Font& font, std::string_view text, const Rect& box,
                  unsigned flags, std::uint8_t index) {
    // Only the box's width limits the layout. Lines that run below its bottom are still drawn, cut
    // by nothing but the surface and clip of dc.
    const auto lines = LayoutText(font, text, box.width(), flags);
    int y = box.top;
    for (const TextLine& line : lines) {
        font.drawRun(dc, LineLeft(line, box, flags), y + font.ascent(), text.substr(line.start, line.length), index);
        y += font.height();
    }
    return y - box.top;
}

} // namespace pixel
