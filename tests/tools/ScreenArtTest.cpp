// The screens' art where it must agree with something else: the map screen's frame paints
// the released faces of its plain picture buttons exactly where the screen's layout puts
// them, and every cursor shows a pixel of its shape on its hot spot.

#include "Gen.h"
#include "art/ScreenParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/paths/TestPaths.h"

namespace kvtools {
namespace {

std::string Asset(const std::string& name) { return std::string(KV_SOURCE_DIR) + "/assets/" + name; }

struct PlacedView {
    std::string kind;
    int x, y, w, h, picture;
};

// The views of a layout source with their frames made absolute (each line's frame is
// relative to the nearest line above it of smaller depth).
std::vector<PlacedView> PlaceViews(const std::string& path) {
    std::ifstream in(path);
    std::vector<PlacedView> views;
    std::map<int, std::pair<int, int>> origin; // depth -> absolute left, top of the last view there
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        int depth = 0;
        if (!(s >> depth)) continue; // comments and the "template" line
        std::string kind, tag, word;
        int x = 0, y = 0, w = 0, h = 0;
        s >> kind >> tag >> x >> y >> w >> h;
        int picture = -1;
        while (s >> word)
            if (word == "picture") s >> picture;
        const auto parent = depth > 0 ? origin[depth - 1] : std::pair{0, 0};
        origin[depth] = {parent.first + x, parent.second + y};
        views.push_back({kind, parent.first + x, parent.second + y, w, h, picture});
    }
    return views;
}

TEST(ScreenArt, MapFramePaintsTheReleasedFaceUnderEveryPlainPictureButtonOfTheMapScreen) {
    const std::vector<PlacedView> views = PlaceViews(Asset("templates/2013.txt"));
    std::map<int, PlacedView> plainButtons; // picture -> where the screen shows it
    for (const PlacedView& v : views)
        if (v.kind == "TPictureButton" && v.x < 640) plainButtons.emplace(v.picture, v);
    ASSERT_FALSE(plainButtons.empty());
    const std::vector<art::screens::ToolSlot>& slots = art::screens::MapToolSlots();
    for (const auto& [picture, view] : plainButtons) {
        SCOPED_TRACE("picture " + std::to_string(picture));
        const auto slot = std::find_if(slots.begin(), slots.end(), [&](const auto& s) { return s.picture == picture; });
        ASSERT_NE(slot, slots.end()) << "a plain picture button with no released face on the frame";
        EXPECT_EQ(slot->x, view.x);
        EXPECT_EQ(slot->y, view.y);
        EXPECT_EQ(slot->w, view.w);
        EXPECT_EQ(slot->h, view.h);
    }
    EXPECT_EQ(slots.size(), plainButtons.size()) << "a face painted where the screen has no button";
}

TEST(ScreenArt, EveryCursorShowsItsShapeOnItsHotSpot) {
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "kv_screen_art_cursors";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    GenerateCursors(Asset("palette.tsv"), Asset("cursors.tsv"), out.string());
    const std::vector<TsvRow> rows = ReadTsv(Asset("cursors.tsv"), 4);
    ASSERT_FALSE(rows.empty());
    for (const TsvRow& row : rows) {
        SCOPED_TRACE(row.where);
        const std::vector<std::uint8_t> blob = ReadFile((out / (row[0] + ".kcur")).string());
        ASSERT_GE(blob.size(), 8u);
        const int w = blob[0] | blob[1] << 8, h = blob[2] | blob[3] << 8, hx = blob[4] | blob[5] << 8, hy = blob[6] | blob[7] << 8;
        ASSERT_EQ(blob.size(), 8u + static_cast<std::size_t>(w * h));
        EXPECT_EQ(hx, std::stoi(row[1]));
        EXPECT_EQ(hy, std::stoi(row[2]));
        EXPECT_NE(blob[8 + static_cast<std::size_t>(hy * w + hx)], 16) << "the hot spot falls on a see-through pixel";
    }
    std::filesystem::remove_all(out);
}

} // namespace
} // namespace kvtools
