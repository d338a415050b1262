// The newspaper page: a fixture paper of three columns laid out in styled text views, and
// the composed page pinned as a golden image.

#include "screens/NewspaperView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/DeluxeText.h"
#include "framework/TextStyles.h"
#include "framework/ViewTestSupport.h"
#include "gfx/QuickDraw.h"

namespace newspaper_view_test {

namespace {

// Column 0 holds three stories (a big headline first), column 1 two general stories and
// column 2 one story with an empty position above it.
std::vector<NewsStory> FixturePaper() {
    std::vector<NewsStory> stories(kNewsStoriesPerPaper);
    stories[0] = {"War in the North", "Armies of Avalon crossed the border at dawn, and the capital prepares for a long siege.", false};
    stories[1] = {"Harvest", "Grain is plentiful this year.", true};
    stories[2] = {"Ships", "A new fleet sails.", true};
    stories[3] = {"Letters", "Readers write of the weather, the price of coal and the new bridge over the river.", true};
    stories[4] = {"Opera", "The season opens.", true};
    stories[7] = {"Treaty Signed", "Peace at last between Avalon and Borea.", false};
    return stories;
}

class NewspaperViewTest : public ViewFixture {
protected:
    NewspaperViewTest() {
        fWindow = MakeWindow({0, 0}, {640, 480});
        fPage = new TNewspaperView;
        fPage->IPicture(fWindow, {0, 0}, {640, 480}, 0, 0, -1);
        fWindow->Open();
        fHeadless.drain();
    }
    TDeluxeText* Text(std::size_t n) { return fPage->GetTexts().at(n); }

    TWindow* fWindow;
    TNewspaperView* fPage;
};

TEST_F(NewspaperViewTest, StoriesStackDownTheirColumnsInTheirStyles) {
    const std::vector<NewsStory> paper = FixturePaper();
    fPage->DrawStories(paper);
    // Six stories: a headline and a body each.
    ASSERT_EQ(fPage->GetTexts().size(), 12u);
    struct Probe {
        std::size_t text;
        std::int32_t left;
        std::int16_t size;
        std::int16_t face;
        std::int16_t justification;
    };
    const Probe probes[] = {
        {0, 24, 20, kFaceBold, 1},  {1, 24, 12, 0, -2},  {2, 24, 16, 0, 1},
        {6, 226, 16, 0, 1},         {7, 226, 12, 0, -2}, {10, 428, 20, kFaceBold, 1},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.text);
        TDeluxeText* text = Text(p.text);
        EXPECT_EQ(text->GetLocation().h, p.left);
        EXPECT_EQ(text->GetSize().h, TNewspaperView::kColumnWidth);
        EXPECT_EQ(text->GetTextStyle().size, p.size);
        EXPECT_EQ(text->GetTextStyle().face, p.face);
        EXPECT_EQ(text->GetTextStyle().font, kBookAntiquaFont);
        EXPECT_EQ(text->GetJustification(), p.justification);
        EXPECT_EQ(text->GetTextInset().left, 4);
        EXPECT_EQ(text->GetTextHeight() + 8, text->GetSize().v) << "the text's height and its margins";
    }
    // Each column starts at 80, and each text starts where the one above it ends; the
    // empty position of column 2 takes no room.
    for (std::size_t first : {std::size_t{0}, std::size_t{6}, std::size_t{10}}) EXPECT_EQ(Text(first)->GetLocation().v, 80);
    for (std::size_t n : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 11u})
        EXPECT_EQ(Text(n)->GetLocation().v, Text(n - 1)->GetLocation().v + Text(n - 1)->GetSize().v) << n;
    EXPECT_EQ(Text(0)->Text(), "War in the North");

    // Laid out again, the page holds the new paper only.
    std::vector<NewsStory> single(kNewsStoriesPerPaper);
    single[4] = {"Alone", "One story.", true};
    fPage->DrawStories(single);
    ASSERT_EQ(fPage->GetTexts().size(), 2u);
    EXPECT_EQ(Text(0)->GetLocation().h, 226);
    EXPECT_EQ(Text(0)->GetLocation().v, 80);
    EXPECT_EQ(fPage->CountSubViews(), 2);
}

// The faces the golden page was composed in, and its hash.
constexpr const char* kGoldenFaces = "P052-Roman.otf P052-Bold.otf";
constexpr std::uint64_t kGoldenPage = 1544404854829998885ull;

// FNV-1a over the canvas.
std::uint64_t CanvasHash(const pixel::SurfaceBuffer& canvas) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            hash ^= canvas.surface().pixel(x, y);
            hash *= 0x100000001b3ull;
        }
    return hash;
}

TEST_F(NewspaperViewTest, TheComposedPageMatchesItsGoldenImage) {
    // The image is pinned for the page's faces as this machine's font set gives them.
    TextStyle body;
    SetTextStyleFull(body, 0, 12, 0, kBookAntiquaFont);
    TextStyle bold = body;
    bold.face = kFaceBold;
    const std::string faces = std::filesystem::path(GetStyleFont(&body).file()).filename().string() + " " +
                              std::filesystem::path(GetStyleFont(&bold).file()).filename().string();
    if (faces != kGoldenFaces) GTEST_SKIP() << "the golden page was made with " << kGoldenFaces << ", not " << faces;
    fPage->DrawStories(FixturePaper());
    fWindow->ForceRedraw();
    fHeadless.drain();
    EXPECT_EQ(CanvasHash(fCanvas), kGoldenPage) << std::hex << CanvasHash(fCanvas);
}

} // namespace

} // namespace newspaper_view_test
