// The screens' art where it must agree with something else: the backgrounds paint the
// released faces of their plain picture buttons exactly where the screens' layouts put
// them, and every cursor shows a pixel of its shape on its hot spot.

#include "Gen.h"
#include "SourcePalette.h"
#include "art/Kit.h"
#include "art/Registry.h"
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
        std::vector<bool> shown;                 // whether the last view at each depth shows
        for (const TemplateView& v : t.views) {
            origin.resize(static_cast<std::size_t>(v.depth));
            shown.resize(static_cast<std::size_t>(v.depth));
            const auto parent = origin.empty() ? std::pair{0, 0} : origin.back();
            origin.push_back({parent.first + v.h, parent.second + v.v});
            // A view shows only while every view above it shows.
            shown.push_back(v.shown != 0 && (shown.empty() || shown.back()));
            views.push_back({v.className, parent.first + v.h, parent.second + v.v, v.width, v.height,
                             v.Has(kSettingPicture) ? v.picture : -1, shown.back()});
        }
        placed.push_back(std::move(views));
    }
    return placed;
}

// A view shows only while the views above it show: a picture in a hidden pane is no ground,
// however its own flag reads.
TEST(ScreenArt, AViewInAHiddenPaneDoesNotShow) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kv_screen_art_hidden_pane.txt";
    std::ofstream(file) << "template 1 BuildTemplatesGeneral\n"
                           "0 TView \"base\" 0 0 640 480 1 1 0\n"
                           "1 TView \"pane\" 10 20 300 200 1 0 0\n"
                           "2 TPicture \"back\" 5 5 100 50 1 1 0 control 10 0 0 0 0 picture 9420\n"
                           "1 TPicture \"open\" 0 0 100 50 1 1 0 control 10 0 0 0 0 picture 9420\n";
    const std::vector<std::vector<PlacedView>> placed = PlaceViews(file.string());
    std::filesystem::remove(file);
    ASSERT_EQ(placed.size(), 1u);
    ASSERT_EQ(placed[0].size(), 4u);
    const struct {
        std::size_t view;
        bool shown;
        int x, y;
    } cases[] = {{0, true, 0, 0}, {1, false, 10, 20}, {2, false, 15, 25}, {3, true, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(placed[0][c.view].shown, c.shown) << c.view;
        EXPECT_EQ(placed[0][c.view].x, c.x) << c.view;
        EXPECT_EQ(placed[0][c.view].y, c.y) << c.view;
    }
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

// Parts of strips that the program copies whole, without the key, into a view: each must be
// opaque to its corners. The civilian card copies the terrain strip's 20 x 20 cells.
TEST(ScreenArt, EveryStripCellTheProgramCopiesWithoutTheKeyIsOpaque) {
    const struct {
        int number, width, height;
        int firstX, cells, cellWidth, cellHeight;
    } strips[] = {{803, 241, 20, 0, 8, 20, 20}};
    const gfx::PaletteTable& palette = SourcePalette();
    for (const auto& s : strips) {
        Canvas c(s.width, s.height, art::kKeyIndex);
        const art::ArtFamily* family = art::FamilyFor(s.number);
        ASSERT_NE(family, nullptr) << s.number;
        ASSERT_TRUE(family->draw({palette, s.number, s.width, s.height, "", "", ""}, c)) << s.number;
        for (int cell = 0; cell < s.cells; ++cell) {
            int keyed = 0;
            for (int y = 0; y < s.cellHeight; ++y)
                for (int x = 0; x < s.cellWidth; ++x) keyed += c.get(s.firstX + cell * s.cellWidth + x, y) == art::kKeyIndex;
            EXPECT_EQ(keyed, 0) << "picture " << s.number << ", cell " << cell << " shows the key's colour";
        }
    }
}

// A battle plays an animation's frames over a rectangle of the field, copying that much of
// each frame: the frames must be that size. The rectangle is the unit's sprite rectangle (its
// cell extended 24 pixels upward) where a unit stands, else the cell's own. Cells are 50 x 30
// on land and 80 x 45 at sea; a sunk ship is lifted off its cell before it goes down.
TEST(ScreenArt, EveryBattleAnimationIsListedAtTheSizeOfTheRectangleItPlaysOn) {
    constexpr int kRise = 24;
    const struct {
        const char* what;
        int first, frames, width, height;
    } animations[] = {
        {"a splash beside a ship", 3900, 6, 80, 45 + kRise},
        {"a ship sinking on its emptied cell", 3906, 12, 80, 45},
        {"the muzzle flash of a ship", 3930, 8, 80, 45 + kRise},
        {"a unit hit", 3960, 3, 50, 30 + kRise},
        {"a unit routed", 3980, 10, 50, 30 + kRise},
    };
    std::map<int, std::pair<int, int>> sizes;
    for (const TsvRow& row : ReadTsv(Asset("pictures.tsv"), 4)) sizes[ToInt(row[0], row.where)] = {ToInt(row[1], row.where), ToInt(row[2], row.where)};
    for (const auto& a : animations)
        for (int number = a.first; number < a.first + a.frames; ++number) {
            const auto listed = sizes.find(number);
            ASSERT_NE(listed, sizes.end()) << a.what << ": picture " << number << " is not listed";
            EXPECT_EQ(listed->second, std::make_pair(a.width, a.height)) << a.what << ": picture " << number;
        }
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
