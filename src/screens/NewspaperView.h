#pragma once
// TNewspaperView: the newspaper page of screen 8451. Over its picture it lays out one great
// power's paper: three columns of three stories, each story a headline and a body in
// styled text views (TDeluxeText) stacked from the column's top.
//
// Columns stand at x = 24, 226 and 428, start at y = 80 and are 188 pixels wide; a text is
// at most 396 pixels high, with 4-pixel margins. A headline is centred, 20 points bold for
// an event story and 16 points plain for a general one; a body is flush left at 12 points.
// All texts are in the page's serif face, colour code 0. Each text takes its laid-out
// height plus 8 pixels.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/NewsMgr.h"
#include "framework/Picture.h"

class TDeluxeText;

class TNewspaperView : public TPicture {
    KV_DECLARE_CLASS(TNewspaperView)

public:
    static constexpr std::int32_t kColumnLeft[kNewsColumns] = {24, 226, 428};
    static constexpr std::int32_t kColumnTop = 80;
    static constexpr std::int32_t kColumnWidth = 188;
    static constexpr std::int32_t kMaxTextHeight = 396;
    static constexpr std::int32_t kTextMargin = 4;
    static constexpr std::int16_t kBodySize = 12;
    static constexpr std::int16_t kBigHeadlineSize = 20;
    static constexpr std::int16_t kSmallHeadlineSize = 16;
    // The styled text view's justifications of headlines and bodies.
    static constexpr std::int16_t kHeadlineJustification = 1;
    static constexpr std::int16_t kBodyJustification = -2;

    TNewspaperView() = default;
    // The copy shows no paper (its texts are not copied).
    TNewspaperView(const TNewspaperView& other);

    // Lays out the power's paper from the newspaper manager's stories; the previous page's
    // texts go. Without a newspaper manager the page stays empty.
    void DrawPaper(std::int16_t power);
    // Lays out nine stories in column order (column 0 from the top, then 1, then 2); an
    // empty story (no headline and no body) takes no room.
    void DrawStories(std::span<const NewsStory> stories);

    std::int16_t GetPower() const { return fPower; }
    // The page's texts in the order they were laid out (headline, body, headline ...).
    const std::vector<TDeluxeText*>& GetTexts() const { return fTexts; }

private:
    // A text of the column at y; answers the height it takes.
    std::int32_t AddText(std::int32_t column, std::int32_t y, const std::string& text, const TextStyle& style,
                         std::int16_t justification);
    void FreeTexts();

    std::int16_t fPower = -1;
    std::vector<TDeluxeText*> fTexts;
};
