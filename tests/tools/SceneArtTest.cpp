// The pictures of the screens a player meets every turn show a scene, not a bare ground: the
// city's town before its factories are built, the notices' grounds, and the new-technology
// paintings. Each is probed in the built picture pack, as the game shows it.

#include "ContactSheet.h"
#include "gfx/Pack.h"
#include "gfx/PackFormat.h"
#include "templates/TemplateData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/paths/TestPaths.h"

namespace scene_art_test {

namespace {

struct Box {
    int left, top, right, bottom;
    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// A picture of the pack as 0xRRGGBB, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<int> pixels;
    int At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

Picture Load(const gfx::Pack& pack, int number) {
    Picture p;
    EXPECT_TRUE(kvtools::DecodePicture(pack.find(gfx::PackType::Bitmap, static_cast<std::uint32_t>(number)), p.width, p.height, p.pixels))
        << "picture " << number;
    return p;
}

double Luminance(int rgb) {
    const auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear((rgb >> 16) & 255) + 0.7152 * linear((rgb >> 8) & 255) + 0.0722 * linear(rgb & 255);
}

// The share of the box that the commonest colour takes, colours counted alike when each
// channel falls in the same band of 24: a bare ground of one colour takes most of its box.
double CommonestColourShare(const Picture& p, const Box& b) {
    std::map<int, int> bands;
    int all = 0, most = 0;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x, ++all) {
            const int c = p.At(x, y), key = ((c >> 16) & 255) / 24 * 10000 + ((c >> 8) & 255) / 24 * 100 + (c & 255) / 24;
            most = std::max(most, ++bands[key]);
        }
    return all ? static_cast<double>(most) / all : 1.0;
}

// The mean luminance of the 4 x 4 block at (x, y): the ordered dither's pattern averaged away.
double Block(const Picture& p, int x, int y) {
    double sum = 0;
    for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx) sum += Luminance(p.At(x + dx, y + dy));
    return sum / 16;
}

// How many regions of a grid over the box show something standing out: in each region, the
// share of 4 x 4 blocks that depart from the median of their row across the whole box (sky and
// plain ground change only from row to row; hills, trees, buildings and figures break the
// rows). Blocks inside `hidden` are left out, and a region wholly hidden counts for nothing.
struct Regions {
    int showing = 0, counted = 0;
};
Regions ShowingRegions(const Picture& p, const Box& b, const Box& hidden, int across, int down) {
    constexpr double kApart = 0.03, kShowing = 0.15;
    const int rw = (b.right - b.left) / across, rh = (b.bottom - b.top) / down;
    std::vector<int> apart(static_cast<std::size_t>(across * down)), blocks(apart.size());
    for (int y = b.top; y + 4 <= b.bottom; y += 4) {
        std::vector<std::pair<int, double>> row;
        for (int x = b.left; x + 4 <= b.right; x += 4)
            if (!hidden.Holds(x, y)) row.push_back({x, Block(p, x, y)});
        if (row.empty()) continue;
        std::vector<double> sorted;
        for (const auto& [x, l] : row) sorted.push_back(l);
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        for (const auto& [x, l] : row) {
            const std::size_t region = static_cast<std::size_t>(std::min(down - 1, (y - b.top) / rh) * across + std::min(across - 1, (x - b.left) / rw));
            ++blocks[region];
            if (std::abs(l - median) > kApart) ++apart[region];
        }
    }
    Regions r;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i] == 0) continue;
        ++r.counted;
        if (apart[i] > blocks[i] * kShowing) ++r.showing;
    }
    return r;
}

gfx::Pack OpenPictures() {
    gfx::Pack pack;
    EXPECT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    return pack;
}

} // namespace

// Before its factories stand the city is its streets, houses, gardens, fields and the staked
// lots still to be built on: no one colour of bare ground covers the town.
TEST(SceneArt, TheEmptyTownIsNoBareGround) {
    const gfx::Pack pack = OpenPictures();
    const Picture city = Load(pack, 6000);
    ASSERT_EQ(city.width, 640);
    EXPECT_LT(CommonestColourShare(city, {51, 40, 590, 480}), 0.35);
}

// A notice's ground is a painting of what its kind names, in its mount and frame: no field of
// one colour under the heading and the text.
TEST(SceneArt, ANoticesGroundIsNoFieldOfOneColour) {
    const gfx::Pack pack = OpenPictures();
    for (const int number : {9421, 9423, 9425, 9431}) {
        const Picture notice = Load(pack, number);
        ASSERT_EQ(notice.width, 390) << number;
        EXPECT_LT(CommonestColourShare(notice, {12, 12, 378, 270}), 0.4) << "picture " << number;
    }
}

// The boxes of the texts that a window template writes over its picture "DLOG", in the
// picture's pixels (the window's views stand at the picture's own corner).
std::vector<Box> TextBoxesOf(int templateNumber) {
    std::ifstream in(std::string(KV_SOURCE_DIR) + "/assets/templates/" + std::to_string(templateNumber) + ".txt");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<ViewTemplate> templates;
    std::string error;
    EXPECT_TRUE(ParseTemplateSource(text.str(), templates, error)) << templateNumber << ": " << error;
    std::vector<Box> boxes;
    for (const ViewTemplate& t : templates)
        for (const TemplateView& v : t.views)
            if (v.depth == 2 && v.className.find("Text") != std::string::npos) boxes.push_back({v.h, v.v, v.h + v.width, v.v + v.height});
    return boxes;
}

// The notice window writes its heading and its text in white over the painting, the
// end-of-turn warning its heading and the ministers' requests over the news's painting (9421):
// the painting is dark and quiet there. No lit window, lamp, fire or bright cloud lies under
// them: every pixel of the painting there sets off a white text at 4.5 to 1 (the foot of the
// warning's last box reaches onto the mount, below its text).
TEST(SceneArt, ANoticesPaintingIsDarkWhereTheWindowWrites) {
    const Box painting{12, 12, 378, 270};
    const gfx::Pack pack = OpenPictures();
    const std::vector<Box> notice = TextBoxesOf(2020), warning = TextBoxesOf(2021);
    ASSERT_EQ(notice.size(), 2u) << "the heading and the text";
    ASSERT_FALSE(warning.empty());
    for (const int number : {9421, 9423, 9425, 9431}) {
        const Picture picture = Load(pack, number);
        std::vector<Box> boxes = notice;
        if (number == 9421) boxes.insert(boxes.end(), warning.begin(), warning.end());
        for (const Box& b : boxes) {
            int bright = 0;
            for (int y = b.top; y < b.bottom; ++y)
                for (int x = b.left; x < b.right; ++x)
                    bright += painting.Holds(x, y) && (1.05 / (Luminance(picture.At(x, y)) + 0.05)) < 4.5;
            EXPECT_EQ(bright, 0) << "picture " << number << ": pixels too light for a white text in the box at (" << b.left << ", "
                                 << b.top << ")";
        }
    }
}

// Each new-technology picture paints its scene across the whole painting: at least eight of the
// ten regions the caption card leaves in sight (of a 4 x 3 grid) show something, where a lone
// machine on an empty sky and ground fills only the middle.
TEST(SceneArt, EachNewTechnologyPaintingShowsItsSceneAcrossThePainting) {
    const gfx::Pack pack = OpenPictures();
    const Box painting{52, 38, 588, 464}, card{297, 322, 640, 480};
    for (int number = 2199; number <= 2227; ++number) {
        const Picture p = Load(pack, number);
        ASSERT_EQ(p.width, 640) << number;
        const Regions r = ShowingRegions(p, painting, card, 4, 3);
        EXPECT_EQ(r.counted, 10) << number;
        EXPECT_GE(r.showing, 8) << "picture " << number;
    }
}

} // namespace scene_art_test
