// The screens' art where it must agree with something else: the backgrounds paint the
// released faces of their plain picture buttons exactly where the screens' layouts put
// them, and every cursor shows a pixel of its shape on its hot spot.

#include "Gen.h"
#include "art/ScreenParts.h"
#include "templates/TemplateData.h"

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
    bool shown;
};

// The views of each template of a layout source with their frames made absolute (each
// view's frame is relative to the nearest view above it of smaller depth).
std::vector<std::vector<PlacedView>> PlaceViews(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    std::vector<ViewTemplate> templates;
    std::string error;
    EXPECT_TRUE(ParseTemplateSource(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), templates, error))
        << path << ": " << error;
    std::vector<std::vector<PlacedView>> placed;
    for (const ViewTemplate& t : templates) {
        std::vector<PlacedView> views;
        std::vector<std::pair<int, int>> origin; // the absolute left, top of the last view at each depth
        for (const TemplateView& v : t.views) {
            origin.resize(static_cast<std::size_t>(v.depth));
            const auto parent = origin.empty() ? std::pair{0, 0} : origin.back();
            origin.push_back({parent.first + v.h, parent.second + v.v});
            views.push_back({v.className, parent.first + v.h, parent.second + v.v, v.width, v.height,
                             v.Has(kSettingPicture) ? v.picture : -1, v.shown != 0});
        }
        placed.push_back(std::move(views));
    }
    return placed;
}

// A background paints a released face exactly under each plain picture button standing on
// it (the button's picture is only its pushed-in look) and each hot spot it shows as a
// button, and none where no button stands.
TEST(ScreenArt, EveryBackgroundPaintsTheReleasedFaceUnderEachPlainPictureButtonOnItAndNoneElsewhere) {
    int backgrounds = 0;
    const auto check = [&](const std::string& file, const std::vector<PlacedView>& views) {
        const auto holds = [](const PlacedView& g, const PlacedView& v) {
            return v.x >= g.x && v.y >= g.y && v.x + v.w <= g.x + g.w && v.y + v.h <= g.y + g.h;
        };
        // The picture a view stands on: the last shown picture before it that holds its frame.
        const auto groundOf = [&](std::size_t i) -> const PlacedView* {
            const PlacedView* ground = nullptr;
            for (std::size_t j = 0; j < i; ++j)
                if (views[j].picture > 0 && views[j].shown && views[j].kind.find("Button") == std::string::npos && holds(views[j], views[i]))
                    ground = &views[j];
            return ground;
        };
        // A plain picture button on a background that paints no faces at all shows nothing
        // until pressed.
        for (std::size_t i = 0; i < views.size(); ++i) {
            const PlacedView* ground = views[i].kind == "TPictureButton" ? groundOf(i) : nullptr;
            if (ground && ground->x < 640 && art::screens::FacesOn(ground->picture).empty())
                ADD_FAILURE() << file << ", button picture " << views[i].picture << " on picture " << ground->picture
                              << ": a plain picture button on a background that paints no released faces";
        }
        for (std::size_t g = 0; g < views.size(); ++g) {
            const PlacedView& ground = views[g];
            const std::vector<art::screens::ToolSlot>& faces = art::screens::FacesOn(ground.picture);
            if (ground.kind.find("Button") != std::string::npos || faces.empty()) continue;
            ++backgrounds;
            std::vector<const PlacedView*> standing; // the buttons and hot spots on this ground
            for (std::size_t i = g + 1; i < views.size(); ++i)
                if ((views[i].kind == "TPictureButton" || views[i].kind == "TControl") && groundOf(i) == &ground) standing.push_back(&views[i]);
            const auto sameFrame = [&](const art::screens::ToolSlot& f, const PlacedView& v) {
                return f.x == v.x - ground.x && f.y == v.y - ground.y && f.w == v.w && f.h == v.h;
            };
            for (const PlacedView* v : standing) {
                if (v->kind != "TPictureButton") continue;
                const std::string where = file + ", button picture " + std::to_string(v->picture) + " on picture " + std::to_string(ground.picture);
                const auto face = std::find_if(faces.begin(), faces.end(), [&](const auto& f) { return f.picture == v->picture; });
                if (face == faces.end()) {
                    ADD_FAILURE() << where << ": a plain picture button with no released face";
                    continue;
                }
                EXPECT_TRUE(sameFrame(*face, *v)) << where << ": the face stands at (" << face->x << ", " << face->y << ") " << face->w
                                                  << " x " << face->h << ", the button at (" << v->x - ground.x << ", "
                                                  << v->y - ground.y << ") " << v->w << " x " << v->h;
            }
            for (const art::screens::ToolSlot& f : faces) {
                const bool stands = std::any_of(standing.begin(), standing.end(), [&](const PlacedView* v) {
                    if (f.picture == 0) return v->kind == "TControl" && sameFrame(f, *v);
                    return v->kind == "TPictureButton" && v->picture == f.picture;
                });
                EXPECT_TRUE(stands) << file << ": picture " << ground.picture << " paints a face at (" << f.x << ", " << f.y
                                    << ") where no button stands";
            }
        }
    };
    for (const auto& entry : std::filesystem::directory_iterator(Asset("templates"))) {
        if (entry.path().extension() != ".txt") continue;
        for (const std::vector<PlacedView>& views : PlaceViews(entry.path().string())) check(entry.path().filename().string(), views);
    }
    EXPECT_GT(backgrounds, 0);
}

// The plain picture views and buttons copy their picture whole, without a transparent key,
// so a picture one of them shows must cover its rectangle: one drawn on the key would show
// the key's colour around its shape.
TEST(ScreenArt, EveryPictureAPlainViewShowsCoversItsWholeFrame) {
    const std::vector<std::string> opaqueClasses = {"TPicture", "TPictureButton", "TUpDownPictureButton",
                                                    "TSidewaysArrow", "TRadioPictureButton"};
    std::map<int, std::string> kinds;
    for (const TsvRow& row : ReadTsv(Asset("pictures.tsv"), 4)) kinds[ToInt(row[0], row.where)] = row[3];
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Asset("templates"))) {
        if (entry.path().extension() != ".txt") continue;
        for (const std::vector<PlacedView>& views : PlaceViews(entry.path().string()))
            for (const PlacedView& v : views) {
                if (v.picture <= 0 || std::find(opaqueClasses.begin(), opaqueClasses.end(), v.kind) == opaqueClasses.end())
                    continue;
                const auto kind = kinds.find(v.picture);
                if (kind == kinds.end()) continue; // a picture of the program's own pack
                ++checked;
                EXPECT_FALSE(art::panel::KeyedKind(kind->second))
                    << entry.path().filename().string() << ": " << v.kind << " shows picture " << v.picture
                    << ", drawn on the transparent key (" << kind->second << ")";
            }
    }
    EXPECT_GT(checked, 0);
}

// A picture view or button draws its whole picture stretched into its frame on the screen
// (a colour-key picture its whole picture, composed over the window's ground), so a picture
// far larger than a frame it is shown in is squeezed there past reading: a window's ground
// shown in a button's frame, say. A picture may be at most twice as wide and twice as high
// as each frame of these views.
TEST(ScreenArt, NoPictureIsSqueezedIntoAFrameLessThanHalfItsSize) {
    const std::vector<std::string> stretching = {"TPicture",       "TNoHilitePicture",     "TBackgroundPicture",
                                                 "TPictureButton", "TUpDownPictureButton", "TRadioPictureButton",
                                                 "TColorKeyPicture", "TPageCorner"};
    // Known: the developer windows' and the small notices' grounds show the tall notice
    // picture 9420 in wide, low frames; the garrison book's lower page corner shows the
    // combat report's ground 3506.
    const std::vector<std::pair<std::string, int>> known = {
        {"954.txt", 9420}, {"965.txt", 9420}, {"15006.txt", 9420}, {"3500.txt", 3506}};
    std::map<int, std::pair<int, int>> sizes;
    for (const TsvRow& row : ReadTsv(Asset("pictures.tsv"), 4))
        sizes[ToInt(row[0], row.where)] = {ToInt(row[1], row.where), ToInt(row[2], row.where)};
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Asset("templates"))) {
        if (entry.path().extension() != ".txt") continue;
        const std::string file = entry.path().filename().string();
        for (const std::vector<PlacedView>& views : PlaceViews(entry.path().string()))
            for (const PlacedView& v : views) {
                if (v.picture <= 0 || std::find(stretching.begin(), stretching.end(), v.kind) == stretching.end()) continue;
                const auto size = sizes.find(v.picture);
                if (size == sizes.end()) continue; // a picture of the program's own pack
                if (std::find(known.begin(), known.end(), std::pair{file, v.picture}) != known.end()) continue;
                ++checked;
                EXPECT_TRUE(size->second.first <= 2 * v.w && size->second.second <= 2 * v.h)
                    << file << ": " << v.kind << " shows picture " << v.picture << " (" << size->second.first << " x "
                    << size->second.second << ") squeezed into " << v.w << " x " << v.h;
            }
    }
    EXPECT_GT(checked, 0);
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
