// Fonts from text styles, and the text calls.

#include "gfx/QDState.h"
#include "gfx/QuickDraw.h"

#include "port/pixel/Font.h"
#include "port/plat/File.h"

#include <algorithm>
#include <memory>

namespace {

// Turns the current text style into a font from the font library, then draws or measures text with
// it. The style setters only mark the kept font as stale; the next call that needs it rebuilds it
// through CurrentTextFont. GetStyleFont has its own one-entry cache, so styles passed in by
// callers do not disturb the current font. Both keep plain pointers to fonts the library owns.
constexpr const char* kFaceNames[kFontCount] = {"System", "Belwe", "Book Antiqua", "Lightwe"};

std::unique_ptr<pixel::FontLibrary> gFontLibrary;

// The font of gTextStyle, rebuilt when a text call changed the style.
const pixel::Font* gTextFont = nullptr;
bool gTextFontOutOfDate = true;

// The font of the last style asked of GetStyleFont, with its key.
struct StyleFontCache {
    // Null marks the cache as empty, because a key of all zeros is itself a valid style.
    const pixel::Font* font = nullptr;
    FontNumber fontNumber = 0;
    std::int16_t face = 0;
    std::int16_t size = 0;
};
StyleFontCache gStyleFontCache;

const pixel::Font& CurrentTextFont() {
    if (gTextFontOutOfDate || !gTextFont) {
        gTextFont = &MakeFontFromStyle(&gTextStyle);
        gTextFontOutOfDate = false;
    }
    return *gTextFont;
}

// An equal value returns early, so repeating a setting does not cost a font lookup.
void SetStyleField(std::int16_t& field, std::int16_t value) {
    if (field == value) return;
    field = value;
    gTextFontOutOfDate = true;
}

// Keeps the low 16 bits, so 40000 comes back as -25536.
short Truncate16(int value) { return static_cast<short>(static_cast<std::uint16_t>(value)); }

} // namespace

namespace qd {

// Both font pointers are cleared along with the library, since its fonts go with it. The next
// GetFontLibrary call makes a new one.
void ResetTextState() {
    gTextFont = nullptr;
    gTextFontOutOfDate = true;
    gStyleFontCache = StyleFontCache{};
    gFontLibrary.reset();
}

} // namespace qd

pixel::FontLibrary& GetFontLibrary() {
    // The program's own font files lie with its other game data.
    if (!gFontLibrary) gFontLibrary = std::make_unique<pixel::FontLibrary>(plat::GameDataFolder());
    return *gFontLibrary;
}

const char* FontFaceName(FontNumber font) {
    return font >= 0 && font < kFontCount ? kFaceNames[font] : kFaceNames[kSystemFont];
}

const pixel::Font& MakeFontFromStyle(const TextStyle* style) {
    const TextStyle s = style ? *style : TextStyle{};
    const int points = s.size == 0 ? 12 : s.size;
    // This is 1.25 times the points, rounded to nearest with halves going down: 12 gives 123 / 8 =
    // 15, and 10 gives 103 / 8 = 12.
    const int cellHeight = (10 * points + 3) / 8;
    const unsigned face = static_cast<unsigned>(s.face) & 0xFFu;
    const pixel::FontStyle fontStyle{(face & kFaceBold) != 0, (face & kFaceItalic) != 0,
                                     (face & kFaceUnderline) != 0};
    return GetFontLibrary().font(FontFaceName(s.font), cellHeight, fontStyle);
}

const pixel::Font& GetStyleFont(const TextStyle* style) {
    const TextStyle s = style ? *style : TextStyle{};
    StyleFontCache& cache = gStyleFontCache;
    // The colour is not compared because MakeFontFromStyle does not use it.
    if (!cache.font || cache.fontNumber != s.font || cache.face != s.face || cache.size != s.size) {
        cache.font = &MakeFontFromStyle(&s);
        cache.fontNumber = s.font;
        cache.face = s.face;
        cache.size = s.size;
    }
    return *cache.font;
}

void TextFont(short font) { SetStyleField(gTextStyle.font, font); }

void TextFace(short face) { SetStyleField(gTextStyle.face, face); }

void TextSize(short size) { SetStyleField(gTextStyle.size, size); }

void DrawChar(char c) { DrawString(std::string_view(&c, 1)); }

void DrawString(std::string_view text) {
    const CDC* dc = GetCurrentDC();
    if (!dc) return;
    // MoveTo and LineTo have already added the port origin to pnLoc, so it must not be added
    // again.
    dc->DrawRun(CurrentTextFont(), gPenState.pnLoc.h, gPenState.pnLoc.v, text, qd::Ink(gTextStyle.colour));
}

void TETextBox(std::string_view text, const Rect* box, short just) {
    const CDC* dc = GetCurrentDC();
    if (!dc || !box) return;
    const unsigned align = just == 1 ? pixel::kTextCenter : just == -1 ? pixel::kTextRight : pixel::kTextLeft;
    dc->DrawTextBox(CurrentTextFont(), text, *box, pixel::kTextSingleLine | align, qd::Ink(gTextStyle.colour));
}

short TextWidth(std::string_view text, short first, short count) {
    // substr throws when the start lies past the end, hence the limit. With 5 characters, first 3
    // and count 10, the last 2 are measured.
    const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(std::max<short>(first, 0)), text.size());
    const std::size_t length = static_cast<std::size_t>(std::max<short>(count, 0));
    return Truncate16(CurrentTextFont().textWidth(text.substr(start, length)));
}

short StringWidth(std::string_view text) { return Truncate16(CurrentTextFont().textWidth(text)); }

void GetFontInfo(FontInfo* info) {
    if (!info) return;
    const pixel::Font& font = CurrentTextFont();
    int widest = 0;
    // The counter is an int because an unsigned char would wrap at 0xFF and the loop would not
    // end.
    for (int c = 0x20; c <= 0xFF; ++c) widest = std::max(widest, font.charWidth(static_cast<unsigned char>(c)));
    info->ascent = Truncate16(font.ascent());
    info->descent = Truncate16(font.descent());
    info->widMax = Truncate16(widest);
    info->leading = 0;
}
