/*
 * Lays out a great power's newspaper as columns of text views placed on a picture. DrawPaper
 * fetches the stories and DrawStories replaces the old views with new ones, stacking each story's
 * headline and body down its column. AddText measures each text, and its returned height sets
 * where the next begins.
 */
#include "screens/NewspaperView.h"

#include <algorithm>
#include <string>

#include "services/Services.h"
#include "framework/DeluxeText.h"
#include "framework/TextStyles.h"

KV_IMPLEMENT_CLASS(TNewspaperView, TPicture)

namespace {


TextStyle PageStyle(std::int16_t size, std::int16_t face) {
    TextStyle style;
    SetTextStyleFull(style, face, size, 0, kBookAntiquaFont);
    return style;
}

} // namespace

// The text list is not copied, since two pages holding the same views would both free them.
TNewspaperView::TNewspaperView(const TNewspaperView& other) : TPicture(other), fPower(other.fPower) {}

void TNewspaperView::DrawPaper(std::int16_t power) {
    fPower = power;
    auto* news = dynamic_cast<TNewsMgr*>(Services().newsMgr);
    if (!news) {
        FreeTexts();
        return;
    }
    const std::vector<NewsStory> stories = news->PaperStories(power);
    DrawStories(stories);
}

void TNewspaperView::DrawStories(std::span<const NewsStory> stories) {
    FreeTexts();
    const TextStyle body = PageStyle(kBodySize, 0);
    const TextStyle bigHeadline = PageStyle(kBigHeadlineSize, kFaceBold);
    const TextStyle smallHeadline = PageStyle(kSmallHeadlineSize, 0);
    for (std::int32_t column = 0; column < kNewsColumns; ++column) {
        std::int32_t y = kColumnTop;
        for (std::int32_t row = 0; row < kNewsRows; ++row) {
            // Stories fill a column from top to bottom before the next: with three rows, column 1
            // row 2 takes story 5.
            const auto index = static_cast<std::size_t>(column * kNewsRows + row);
            if (index >= stories.size()) break;
            const NewsStory& story = stories[index];
            // A blank story uses up its row but no height, so the next one moves up.
            if (story.headline.empty() && story.body.empty()) continue;
            y += AddText(column, y, story.headline, story.smallHeadline ? smallHeadline : bigHeadline,
                         kHeadlineJustification);
            y += AddText(column, y, story.body, body, kBodyJustification);
        }
    }
    ForceRedraw();
}

std::int32_t TNewspaperView::AddText(std::int32_t column, std::int32_t y, const std::string& text,
                                     const TextStyle& style, std::int16_t justification) {
    auto* view = new TDeluxeText;
    const Rect inset{kTextMargin, kTextMargin, kTextMargin, kTextMargin};
    view->IDeluxeText(this, Point{kColumnLeft[column], y}, Point{kColumnWidth, kMaxTextHeight}, inset, style,
                      justification);
    // The text goes in at full column width and maximum height first, because the measured height
    // depends on it.
    view->SetTextQuiet(text);
    const std::int32_t height = view->GetTextHeight() + 2 * kTextMargin;
    view->SetSize(Point{kColumnWidth, std::min(height, kMaxTextHeight)}, false);
    fTexts.push_back(view);
    return height;
}

void TNewspaperView::FreeTexts() {
    // Each text leaves the page as it is freed.
    for (TDeluxeText* view : fTexts) view->Free();
    // Drops the freed pointers, so a repeated call does nothing.
    fTexts.clear();
}
