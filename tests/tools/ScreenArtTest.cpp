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
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/SymbolShapes.h"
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

// The placed views of a template file that holds one template.
std::vector<PlacedView> ViewsOfTheOnlyTemplate(const std::string& path) {
    const std::vector<std::vector<PlacedView>> templates = PlaceViews(path);
    EXPECT_EQ(templates.size(), 1u) << path;
    return templates.empty() ? std::vector<PlacedView>{} : templates.front();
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
// it (the button's picture is only its pushed-in look; a two-picture button, available,
// is such a button too) and each hot spot it shows as a button, and none where no button
// stands.
TEST(ScreenArt, EveryBackgroundPaintsTheReleasedFaceUnderEachPlainPictureButtonOnItAndNoneElsewhere) {
    int backgrounds = 0;
    const auto plain = [](const PlacedView& v) { return v.kind == "TPictureButton" || v.kind == "T2PictureButton"; };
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
            const PlacedView* ground = plain(views[i]) ? groundOf(i) : nullptr;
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
                if ((plain(views[i]) || views[i].kind == "TControl") && groundOf(i) == &ground) standing.push_back(&views[i]);
            const auto sameFrame = [&](const art::screens::ToolSlot& f, const PlacedView& v) {
                return f.x == v.x - ground.x && f.y == v.y - ground.y && f.w == v.w && f.h == v.h;
            };
            for (const PlacedView* v : standing) {
                if (!plain(*v)) continue;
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
                    return plain(*v) && v->picture == f.picture;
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
    // picture 9420 in wide, low frames.
    const std::vector<std::pair<std::string, int>> known = {{"954.txt", 9420}, {"965.txt", 9420}, {"15006.txt", 9420}};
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

namespace kvtools {
namespace {

// The picture as its family draws it.
Canvas DrawButton(int number, const std::string& kind, int width = 25, int height = 25) {
    const art::ArtFamily* family = art::FamilyFor(number);
    Canvas c(width, height, art::kKeyIndex);
    if (!family) {
        ADD_FAILURE() << "picture " << number << " has no art";
        return c;
    }
    const art::ArtRequest request{SourcePalette(), number, width, height, kind, "", ""};
    EXPECT_TRUE(family->draw(request, c)) << "picture " << number;
    return c;
}

// A window's or screen's picture as its family draws it, with the layouts at hand (for the
// plates it lays under their texts).
Canvas DrawOpaque(int number, int width, int height) {
    const art::ArtFamily* family = art::FamilyFor(number);
    Canvas c(width, height, art::kKeyIndex);
    if (!family) {
        ADD_FAILURE() << "picture " << number << " has no art";
        return c;
    }
    EXPECT_TRUE(family->draw(art::ArtRequest{SourcePalette(), number, width, height, "opaque", "", Asset("")}, c)) << "picture " << number;
    return c;
}

// The engraved symbol of a button: the near-black pixels inside its frame and bevel (the
// faces, bright or plain, are far lighter).
std::vector<bool> InkOf(const Canvas& c) {
    std::vector<bool> ink;
    const int margin = c.width() < 20 ? 2 : 4;
    for (int y = margin; y < c.height() - margin; ++y)
        for (int x = margin; x < c.width() - margin; ++x) {
            const auto& colour = SourcePalette()[c.get(x, y)];
            ink.push_back(colour.r + colour.g + colour.b < 150);
        }
    return ink;
}

// How far apart two buttons' symbols are: the pixels that are ink in one and not in the
// other, against the ink of the first (the faces' colours shift a few edge pixels).
double SymbolDistance(const Canvas& a, const Canvas& b) {
    const std::vector<bool> inkA = InkOf(a), inkB = InkOf(b);
    int differ = 0, ink = 0;
    for (std::size_t i = 0; i < inkA.size(); ++i) {
        differ += inkA[i] != inkB[i];
        ink += inkA[i];
    }
    return ink ? static_cast<double>(differ) / ink : 1.0;
}

// The map's four screen switches show their screen's symbol whether that screen was visited
// this turn or not (the same pictures stand for the four open matters of the end-of-turn
// warning); only the face tells the two apart.
TEST(ScreenArt, ScreenSwitchesShowTheirScreensSymbolVisitedOrNot) {
    struct Switch {
        const char* screen;
        int templatePicture, visited, unvisited;
    };
    static constexpr Switch kSwitches[] = {
        {"diplomacy", 1108, 9433, 9441}, {"trade", 1109, 9435, 9443}, {"city", 1110, 9437, 9445}, {"transport", 1111, 9439, 9447},
    };
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.screen);
        const Canvas symbol = DrawButton(s.templatePicture, "button");
        EXPECT_LT(SymbolDistance(symbol, DrawButton(s.visited, "button")), 0.15) << "visited " << s.visited;
        EXPECT_LT(SymbolDistance(symbol, DrawButton(s.unvisited, "button")), 0.15) << "not visited " << s.unvisited;
        EXPECT_LT(SymbolDistance(DrawButton(s.visited + 1, "pressed"), DrawButton(s.unvisited + 1, "pressed")), 0.15) << "pressed";
        // Another screen's symbol is far from it.
        const int other = s.templatePicture == 1111 ? 1108 : s.templatePicture + 1;
        EXPECT_GT(SymbolDistance(symbol, DrawButton(other, "button")), 0.3) << "against " << other;
    }
}

// A symbol's ink, sampled on a 12 x 12 grid over the box the ink fills: the same symbol
// engraved at two sizes gives nearly the same samples.
std::vector<bool> InkShape(const Canvas& c) {
    const std::vector<bool> ink = InkOf(c);
    const int margin = c.width() < 20 ? 2 : 4, w = c.width() - 2 * margin, h = c.height() - 2 * margin;
    return symbol_shapes::InkShape(w, h, [&](int x, int y) { return ink[static_cast<std::size_t>(y * w + x)]; });
}

using symbol_shapes::ShapeDistance;

// The small switches (14 x 18) in the tool bars along the top of the screens stand for the
// same four screens as the map's: each carries its screen's symbol, released and pressed,
// its shape nearer to that of its screen's switch on the map than to any other's.
TEST(ScreenArt, SmallScreenSwitchesShowTheirScreensSymbol) {
    struct Switch {
        const char* screen;
        int mapSwitch, small;
    };
    static constexpr Switch kSwitches[] = {
        {"diplomacy", 1108, 9449}, {"trade", 1109, 9451}, {"city", 1110, 9453}, {"transport", 1111, 9455},
    };
    for (const Switch& s : kSwitches)
        for (const bool pressed : {false, true}) {
            SCOPED_TRACE(std::string(s.screen) + (pressed ? ", pressed" : ""));
            const std::vector<bool> shape =
                InkShape(DrawButton(s.small + (pressed ? 1 : 0), pressed ? "pressed" : "button", 14, 18));
            double own = 1.0, other = 1.0;
            for (const Switch& t : kSwitches) {
                const double d = ShapeDistance(shape, InkShape(DrawButton(t.mapSwitch, "button")));
                if (t.small == s.small) own = d;
                else other = std::min(other, d);
            }
            EXPECT_LT(own + 0.04, other) << "nearer another screen's symbol than its own";
        }
}

// The game menu's seven buttons stand beside their captions with no words of their own: each
// face, released on the menu's paper and pushed in, carries a symbol, and no two alike.
TEST(ScreenArt, TheGameMenusButtonsEachShowASymbolOfTheirOwn) {
    constexpr int kFirst = 1331, kCount = 7;
    std::vector<std::vector<bool>> shapes;
    for (int n = kFirst; n < kFirst + kCount; ++n) {
        SCOPED_TRACE("picture " + std::to_string(n));
        const std::vector<bool> shape = InkShape(DrawButton(n, "pressed", 65, 27));
        EXPECT_FALSE(shape.empty()) << "a blank face";
        for (const std::vector<bool>& other : shapes) {
            if (!shape.empty() && !other.empty()) {
                EXPECT_GT(ShapeDistance(shape, other), 0.04);
            }
        }
        shapes.push_back(shape);
    }
}

// The part of a drawn picture under a box.
Canvas Crop(const Canvas& from, int x, int y, int width, int height) {
    Canvas part(width, height, art::kKeyIndex);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) part.set(i, j, from.get(x + i, y + j));
    return part;
}

// The query window's seven buttons stand beside their captions with no words of their own:
// each carries the symbol of what it opens, released (on the window's picture, behind the
// hidden button) and pushed in, no two alike. The advice for the screen shows the question
// mark of the map's help button, the close the game menu's way back to the game.
TEST(ScreenArt, TheQueryWindowsButtonsEachShowTheSymbolOfWhatTheyOpen) {
    struct Button {
        const char* opens;
        int x, y, width, height;
        int pushed; // its picture: the pushed-in look
        int like;   // a button elsewhere with the same symbol (0 none), 25 x 35 or 65 x 27
    };
    static constexpr Button kButtons[] = {
        {"advice for the screen", 113, 65, 97, 37, 4123, 1307},
        {"newspaper briefing", 11, 150, 65, 27, 4124, 0},
        {"newspaper", 11, 187, 65, 27, 4125, 0},
        {"deal book", 11, 224, 65, 27, 4126, 0},
        {"battle report", 11, 261, 65, 27, 4127, 0},
        {"status report", 12, 298, 65, 27, 4128, 0},
        {"close", 10, 335, 65, 27, 4129, 1337},
    };
    const Canvas window = DrawOpaque(4122, 250, 375);
    std::vector<std::vector<bool>> released;
    for (const Button& b : kButtons) {
        released.push_back(InkShape(Crop(window, b.x, b.y, b.width, b.height)));
        EXPECT_FALSE(released.back().empty()) << b.opens << ": a blank plate on the window";
    }
    // The shape is nearer the released symbol of button `own` than that of any other.
    const auto nearestIs = [&](const std::vector<bool>& shape, std::size_t own) -> testing::AssertionResult {
        double mine = 1.0, other = 1.0;
        for (std::size_t i = 0; i < released.size(); ++i) {
            const double d = ShapeDistance(shape, released[i]);
            if (i == own) mine = d;
            else other = std::min(other, d);
        }
        if (mine + 0.04 < other) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "its own symbol at " << mine << ", another's at " << other;
    };
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        const Button& b = kButtons[i];
        SCOPED_TRACE(b.opens);
        EXPECT_TRUE(nearestIs(InkShape(DrawButton(b.pushed, "pressed", b.width, b.height)), i)) << "pushed in, picture " << b.pushed;
        if (b.like) {
            const bool tall = b.like == 1307;
            EXPECT_TRUE(nearestIs(InkShape(DrawButton(b.like, "pressed", tall ? 25 : 65, tall ? 35 : 27)), i)) << "as " << b.like;
        }
        for (std::size_t j = 0; j < i; ++j) EXPECT_GT(ShapeDistance(released[i], released[j]), 0.04) << "as " << kButtons[j].opens;
    }
}


// The civilian tool bar's disband ("garr", 1209) carries the cross of every cancel, and its
// hold ("dfnd", 1211) does not.
TEST(ScreenArt, TheCiviliansDisbandShowsTheCrossOfACancelAndItsHoldDoesNot) {
    const std::vector<bool> cancel = InkShape(DrawButton(9412, "button", 61, 24));
    const double disband = ShapeDistance(InkShape(DrawButton(1209, "button")), cancel);
    const double hold = ShapeDistance(InkShape(DrawButton(1211, "button")), cancel);
    EXPECT_LT(disband + 0.1, hold) << "disband " << disband << ", hold " << hold;
}

// The engineer's construction dialog offers a port and a way out on picture buttons with
// no caption of their own: the port's face carries the anchor the sea battle's buttons
// show, the way out the cross of every other cancel, each nearer its own than the other.
TEST(ScreenArt, TheEngineersPortAndCancelShowAnAnchorAndACross) {
    struct Choice {
        const char* what;
        int button, like, unlike;
    };
    static constexpr Choice kChoices[] = {{"port", 7214, 3940, 8402}, {"cancel", 7216, 8402, 3940}};
    const auto reference = [](int number) {
        return number == 8402 ? DrawButton(number, "pressed", 71, 68) : DrawButton(number, "button", 50, 25);
    };
    for (const Choice& c : kChoices) {
        SCOPED_TRACE(c.what);
        const std::vector<bool> shape = InkShape(DrawButton(c.button, "button", 31, 26));
        EXPECT_LT(ShapeDistance(shape, InkShape(reference(c.like))) + 0.04,
                  ShapeDistance(shape, InkShape(reference(c.unlike))));
    }
}

} // namespace
} // namespace kvtools

namespace kvtools {
namespace {

// The load and save screen's way back is an invisible hot spot: its picture shows it there,
// framed and marked, not as more of the ruled paper it stands on (the mirrored strip at
// the right edge shows that paper).
TEST(ScreenArt, TheLoadScreensWayBackShowsWhereItsHotSpotIs) {
    const std::vector<PlacedView> views = ViewsOfTheOnlyTemplate(Asset("templates/1502.txt"));
    const auto zone = std::find_if(views.begin(), views.end(), [](const PlacedView& v) { return v.kind == "TClickZone"; });
    const auto ground = std::find_if(views.begin(), views.end(), [](const PlacedView& v) { return v.picture > 0; });
    ASSERT_NE(zone, views.end());
    ASSERT_NE(ground, views.end());
    const art::ArtFamily* family = art::FamilyFor(ground->picture);
    ASSERT_NE(family, nullptr);
    Canvas picture(ground->w, ground->h, art::kKeyIndex);
    ASSERT_TRUE(family->draw(art::ArtRequest{SourcePalette(), ground->picture, ground->w, ground->h, "opaque", "", ""}, picture));
    // Pixels in the zone's inner part that are not plain paper: its frame, its mark and its word.
    const auto marked = [&](int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const auto& c = SourcePalette()[picture.get(x, y)];
                n += c.r + c.g + c.b < 150;
            }
        return n;
    };
    const int inZone = marked(zone->x + 10, zone->y + 10, zone->w - 20, zone->h - 20);
    // The same strip at the right edge, mirrored: the same ruled paper with nothing on it.
    const int beside = marked(ground->w - zone->x - zone->w + 10, zone->y + 10, zone->w - 20, zone->h - 20);
    EXPECT_GT(inZone, 4 * beside + 100) << "in the zone " << inZone << ", beside it " << beside;
}

// The new world's all-computer switch (at 217, 66, 65 by 41) shows only in the developer's
// mode: the picture lays no paper label for it, and the baize stays dark there. A player saw
// an empty white box beside the way back.
TEST(ScreenArt, TheNewWorldShowsNoLabelForTheDevelopersSwitch) {
    const art::ArtFamily* family = art::FamilyFor(4540);
    ASSERT_NE(family, nullptr);
    Canvas picture(640, 480, art::kKeyIndex);
    ASSERT_TRUE(family->draw(art::ArtRequest{SourcePalette(), 4540, 640, 480, "opaque", "", Asset("")}, picture));
    const auto meanLuminance = [&](int x0, int y0, int w, int h) {
        double sum = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const auto& c = SourcePalette()[picture.get(x, y)];
                sum += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
            }
        return sum / (w * h);
    };
    EXPECT_LT(meanLuminance(217, 66, 65, 41), 100.0) << "the baize, not a paper label";
    // The screen's info bar ("hot!", 36, 25) keeps its paper.
    EXPECT_GT(meanLuminance(40, 28, 230, 14), 150.0);
}

// The dialogs' parchment (9420, 328 by 426) is borrowed as a backdrop by the developer's
// larger windows, whose texts run past its right edge and over its foot. Their labels made
// the frame of every player's dialog on it (the engineer's, the capital's place) a row of
// boxes at the right and the foot: the frame is as plain at the right and the foot as at the
// left and the top.
TEST(ScreenArt, TheDialogsParchmentKeepsItsFrameWhereLargerWindowsBorrowIt) {
    const art::ArtFamily* family = art::FamilyFor(9420);
    ASSERT_NE(family, nullptr);
    constexpr int kW = 328, kH = 426;
    Canvas picture(kW, kH, art::kKeyIndex);
    ASSERT_TRUE(family->draw(art::ArtRequest{SourcePalette(), 9420, kW, kH, "opaque", "", Asset("")}, picture));
    const auto light = [&](int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const auto& c = SourcePalette()[picture.get(x, y)];
                n += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b > 190 ? 1 : 0;
            }
        return n;
    };
    // The outer frame, 8 pixels wide, from below the top corner to above the foot's corner.
    const int left = light(0, 40, 8, kH - 80);
    EXPECT_LE(light(kW - 8, 40, 8, kH - 80), left + 20) << "the right edge";
    const int top = light(40, 0, kW - 80, 8);
    EXPECT_LE(light(40, kH - 8, kW - 80, 8), top + 20) << "the foot";
}

// The technology page lists only the technologies released so far in its six rows of 63
// pixels (from y 64, x 104 to 598): the ground under the rows is one sheet, so the rows
// left empty show no plate of their own. Where two rows meet the ground is the row's.
TEST(ScreenArt, TheTechnologyPageShowsNoPlateForARowItDoesNotList) {
    const art::ArtFamily* family = art::FamilyFor(2300);
    ASSERT_NE(family, nullptr);
    Canvas picture(640, 480, art::kKeyIndex);
    ASSERT_TRUE(family->draw(art::ArtRequest{SourcePalette(), 2300, 640, 480, "opaque", "", ""}, picture));
    const auto meanLuminance = [&](int y0, int y1) {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 120; x < 580; ++x, ++n) {
                const auto& c = SourcePalette()[picture.get(x, y)];
                sum += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
            }
        return sum / n;
    };
    for (int row = 1; row < 6; ++row) {
        const int top = 64 + 63 * row;
        const double within = meanLuminance(top - 40, top - 20);
        const double between = meanLuminance(top - 3, top + 5);
        EXPECT_NEAR(between, within, 20.0) << "where row " << row - 1 << " meets row " << row;
    }
}

} // namespace
} // namespace kvtools

namespace kvtools {
namespace {

// The construction window writes its "or" (white, between its two texts) only for the
// textile mill, the factory and the lumber mill, moved to a place of its own for each, and
// hides it for the other buildings. Each building's picture lays the dark plate for the "or"
// where the window writes it and none where it does not: no empty plate between the texts.
TEST(ScreenArt, TheConstructionWindowLaysItsOrPlateOnlyWhereItWritesOr) {
    const struct {
        int picture, orLeft; // -1: the "or" is hidden
    } windows[] = {{9250, 152}, {9255, -1}, {9260, -1}, {9265, 205}, {9270, 208}, {9275, -1}, {9280, -1}, {9305, -1}};
    for (const auto& w : windows) {
        const art::ArtFamily* family = art::FamilyFor(w.picture);
        ASSERT_NE(family, nullptr);
        Canvas picture(320, 320, art::kKeyIndex);
        ASSERT_TRUE(family->draw(art::ArtRequest{SourcePalette(), w.picture, 320, 320, "opaque", "", Asset("")}, picture));
        // The share of dark pixels in the "or" box (30 x 15 from y 235) with its left at x.
        const auto darkShare = [&](int left) {
            int dark = 0, all = 0;
            for (int y = 235; y < 250; ++y)
                for (int x = left; x < left + 30; ++x, ++all) {
                    const auto& c = SourcePalette()[picture.get(x, y)];
                    dark += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b < 100 ? 1 : 0;
                }
            return static_cast<double>(dark) / all;
        };
        if (w.orLeft >= 0) {
            EXPECT_GT(darkShare(w.orLeft), 0.85) << "picture " << w.picture << ": the plate under the \"or\" at x " << w.orLeft;
        }
        for (const int left : {152, 205, 208})
            if (std::abs(left - w.orLeft) > 10) {
                EXPECT_LT(darkShare(left), 0.5) << "picture " << w.picture << ": a plate at x " << left << " where nothing is written";
            }
    }
}

// The offer desk's cargo figure (its "mCap", under the merchant marine's hover spot "mPic")
// stands in a box that names it, with an anchor over it; and the desk carries no brass
// medallion that reads as a mark left empty.
TEST(ScreenArt, TheOfferDeskNamesItsCargoFigureAndShowsNoEmptyMedallion) {
    const art::ArtFamily* family = art::FamilyFor(8530);
    ASSERT_NE(family, nullptr);
    Canvas picture(640, 480, art::kKeyIndex);
    ASSERT_TRUE(family->draw(art::ArtRequest{SourcePalette(), 8530, 640, 480, "opaque", "", ""}, picture));
    const auto count = [&](int x0, int y0, int x1, int y1, auto&& test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(SourcePalette()[picture.get(x, y)]) ? 1 : 0;
        return n;
    };
    const auto dark = [](const auto& c) { return c.r + c.g + c.b < 150; };
    // The words over the box (CARGO SPACE: 11 letters of the built-in font) and the anchor
    // where "mPic" stands (442, 326, 59 x 30).
    EXPECT_GT(count(436, 312, 508, 321, dark), 60) << "the caption";
    EXPECT_GT(count(450, 328, 494, 354, dark), 30) << "the anchor";
    const auto brass = [](const auto& c) {
        return std::abs(c.r - 186) + std::abs(c.g - 150) + std::abs(c.b - 78) < 60;
    };
    EXPECT_LT(count(250, 66, 306, 112, brass), 50) << "a brass medallion above the sheet";
}

// The title's choices are hot spots over its picture: each caption the picture carries lies
// inside its own choice's zone, and the quit caption on a plate of its own below the great
// seal, not over the seal's device.
TEST(ScreenArt, TheTitlesCaptionsLieInTheirZonesAndQuitsOnItsOwnPlate) {
    const std::vector<PlacedView> views = ViewsOfTheOnlyTemplate(Asset("templates/1500.txt"));
    const std::vector<art::screens::Caption> captions = art::screens::CaptionsOf(4500, 640, 480);
    ASSERT_FALSE(captions.empty());
    // The zones in template order: load, new world, network, high scores, scenario, quit.
    std::vector<PlacedView> zones;
    for (const PlacedView& v : views)
        if (v.kind == "TControl") zones.push_back(v);
    ASSERT_EQ(zones.size(), captions.size());
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const art::screens::Caption& c = captions[i];
        const PlacedView& z = zones[i];
        EXPECT_TRUE(c.x >= z.x && c.y >= z.y && c.x + c.w <= z.x + z.w && c.y + c.h <= z.y + z.h)
            << "\"" << c.words << "\" lies outside its zone";
    }
    const art::ArtFamily* family = art::FamilyFor(4500);
    ASSERT_NE(family, nullptr);
    Canvas picture(640, 480, art::kKeyIndex);
    ASSERT_TRUE(family->draw(art::ArtRequest{SourcePalette(), 4500, 640, 480, "opaque", "", ""}, picture));
    const art::screens::Caption& quit = captions.back();
    ASSERT_EQ(std::string(quit.words), "QUIT");
    int light = 0, red = 0, all = 0;
    for (int y = quit.y + 2; y < quit.y + quit.h - 2; ++y)
        for (int x = quit.x + 2; x < quit.x + quit.w - 2; ++x) {
            const auto& c = SourcePalette()[picture.get(x, y)];
            ++all;
            light += c.r + c.g + c.b > 540;
            red += c.r > c.g + 60;
        }
    EXPECT_GT(light * 10, all * 6) << "the quit caption's plate";
    EXPECT_EQ(red, 0) << "the seal shows under the quit caption";
}

// The garrison's and the navy roster's book (3500) writes its list on the left page, from the
// page view's left edge to the gutter: that page stays light paper, so the dark names and
// orders read on it; the right page carries a picture (many colours, not a faint device).
TEST(ScreenArt, TheRosterBookKeepsItsListPagePlainAndFillsTheOtherPage) {
    const art::ArtFamily* family = art::FamilyFor(3500);
    ASSERT_NE(family, nullptr);
    constexpr int kW = 480, kH = 400;
    Canvas picture(kW, kH, art::kKeyIndex);
    ASSERT_TRUE(family->draw(art::ArtRequest{SourcePalette(), 3500, kW, kH, "opaque", "", ""}, picture));
    const auto luminance = [&](int x, int y) {
        const auto& c = SourcePalette()[picture.get(x, y)];
        return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    };
    for (const char* layout : {"templates/3500.txt", "templates/9478.txt"}) {
        SCOPED_TRACE(layout);
        const std::vector<PlacedView> views = ViewsOfTheOnlyTemplate(Asset(layout));
        const auto page = std::find_if(views.begin(), views.end(), [](const PlacedView& v) { return v.kind == "TGarrisonView" || v.kind == "TNavyRoster"; });
        ASSERT_NE(page, views.end());
        // Within the window, the book's picture stands at the window's origin.
        const PlacedView& window = views.front();
        const int left = page->x - window.x, top = page->y - window.y, gutter = kW / 2 - 16;
        int dark = 0, all = 0;
        for (int y = top; y < top + page->h; ++y)
            for (int x = left; x < gutter; ++x, ++all) dark += luminance(x, y) < 190;
        EXPECT_LT(dark * 100, all) << "the list's page is light paper";
    }
    std::set<std::uint8_t> colours;
    for (int y = 40; y < 300; ++y)
        for (int x = kW / 2 + 20; x < kW - 20; ++x) colours.insert(picture.get(x, y));
    EXPECT_GT(colours.size(), 40u) << "the right page shows a picture";
}

// The message window's recipients: each plate shows its power's flag at the left and, when
// ticked, a check mark at the right, with paper between them (the two touched). The flag is
// where the seven powers' clear plates differ; the mark is where a ticked plate differs from
// its clear one.
TEST(ScreenArt, TheMessageWindowsCheckMarksStandClearOfTheirFlags) {
    constexpr int kW = 29, kH = 22, kPowers = 7, kFirst = 4651;
    const auto plate = [](int power, int state) { return DrawButton(kFirst + 5 * power + state, "button", kW, kH); };
    int flagRight = -1;
    for (int power = 1; power < kPowers; ++power) {
        const Canvas a = plate(0, 2), b = plate(power, 2);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (a.get(x, y) != b.get(x, y)) flagRight = std::max(flagRight, x);
    }
    ASSERT_GT(flagRight, 0) << "the plates show no flags";
    for (int power = 0; power < kPowers; ++power)
        for (const int ticked : {0, 1}) {
            SCOPED_TRACE("power " + std::to_string(power) + (ticked ? " pressed" : ""));
            const Canvas on = plate(power, ticked), off = plate(power, ticked + 2);
            int markLeft = kW;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    if (on.get(x, y) != off.get(x, y)) markLeft = std::min(markLeft, x);
            ASSERT_LT(markLeft, kW) << "no check mark";
            EXPECT_GE(markLeft - flagRight, 3) << "the mark begins at " << markLeft << ", the flags end at " << flagRight;
            EXPECT_LT(markLeft, kW - 8) << "the mark fits on the plate";
        }
}

// The transport screen's info bar writes its line right-justified to its frame's right end,
// in the frame's middle rows: no rule or flourish of the ledger's frame runs through that
// band, nor meets the line's end (a few pixels right of it stay clear too).
TEST(ScreenArt, TheTransportInfoBarsLineHasClearPaperToItsEnd) {
    const std::vector<PlacedView> views = ViewsOfTheOnlyTemplate(Asset("templates/2014.txt"));
    const auto bar = std::find_if(views.begin(), views.end(), [](const PlacedView& v) { return v.kind == "TInfoBarText"; });
    const auto ground = std::find_if(views.begin(), views.end(), [](const PlacedView& v) { return v.picture > 0; });
    ASSERT_NE(bar, views.end());
    ASSERT_NE(ground, views.end());
    const Canvas picture = DrawOpaque(ground->picture, ground->w, ground->h);
    // A 12-point line centred in the frame.
    const int middle = bar->y + bar->h / 2;
    int ink = 0;
    for (int y = middle - 6; y <= middle + 6; ++y)
        for (int x = bar->x; x < bar->x + bar->w + 3; ++x) {
            const auto& c = SourcePalette()[picture.get(x - ground->x, y - ground->y)];
            ink += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b < 140;
        }
    EXPECT_EQ(ink, 0);
}

// The warehouse's stocks as its window lays them out over a picture of the given height:
// the layout's own (9213, oil, fuel and power hidden), or, on the taller picture of the oil
// age, oil, fuel and power shown and the lower rows moved down by the difference in height.
struct WarehouseStock {
    std::string tag;
    int x0, y0, x1, y1; // the figure's view, in the picture's pixels
    bool shown;
};
std::vector<WarehouseStock> WarehouseStocks(bool oil, int height) {
    const std::vector<PlacedView> views = ViewsOfTheOnlyTemplate(Asset("templates/9213.txt"));
    std::vector<std::string> tags; // the tags of the layout, in order
    {
        std::ifstream in(Asset("templates/9213.txt"));
        std::string line;
        while (std::getline(in, line)) {
            const auto open = line.find('"');
            if (line.empty() || line[0] == '#' || line.rfind("template", 0) == 0 || open == std::string::npos) continue;
            tags.push_back(line.substr(open + 1, 4));
        }
    }
    EXPECT_EQ(tags.size(), views.size());
    if (views.empty() || tags.size() != views.size()) return {};
    const PlacedView& window = views.front();
    const std::set<std::string> moved = {"hors", "food", "labo", "grai", "prod", "live"};
    std::vector<WarehouseStock> stocks;
    for (std::size_t i = 0; i < views.size(); ++i) {
        const PlacedView& v = views[i];
        if (v.kind != "TPictureNumberText") continue;
        const int left = v.x - window.x, top = v.y - window.y + (oil && moved.count(tags[i]) ? height - window.h : 0);
        stocks.push_back({tags[i], left, top, left + v.w, top + v.h, oil || v.shown});
    }
    return stocks;
}

// The warehouse writes its stocks in white, centred in their views (inset by 3), the layout
// packing them close. Before oil (9213) and with it (9215), each stock the window shows
// stands on a dark plate of its own, where a figure of four digits will be written, with the
// picture of what it counts just left of it; the dark ground of one figure reaches no other
// figure (two plates laid over each other would join, a brass rim between them keeps them
// apart). A stock the window keeps hidden (oil, fuel and power before oil) has neither plate
// nor picture: where no other stock lies, its place shows the paper.
TEST(ScreenArt, TheWarehouseSetsEveryShownStockOnItsOwnPlateBesideItsPicture) {
    constexpr int kW = 176;
    const struct {
        int picture, height;
        bool oil;
    } cases[] = {{9213, 300, false}, {9215, 340, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("picture " + std::to_string(c.picture));
        const Canvas picture = DrawOpaque(c.picture, kW, c.height);
        const auto luminance = [&](int x, int y) {
            const auto& p = SourcePalette()[picture.get(x, y)];
            return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
        };
        const std::vector<WarehouseStock> stocks = WarehouseStocks(c.oil, c.height);
        ASSERT_EQ(stocks.size(), 22u); // 20 goods, the labour and the power
        // Where a stock's figure is written (four digits of the light face) and where its
        // picture stands.
        const auto figure = [](const WarehouseStock& s) {
            const int middle = (s.x0 + s.x1) / 2;
            return std::array<int, 4>{middle - 11, s.y0 + 4, middle + 11, s.y0 + 16};
        };
        const auto icon = [](const WarehouseStock& s) { return std::array<int, 4>{s.x0 - 14, s.y0 + 4, s.x0 - 2, s.y0 + 15}; };
        const auto holds = [](const std::array<int, 4>& box, int x, int y) {
            return x >= box[0] && x < box[2] && y >= box[1] && y < box[3];
        };
        std::vector<int> owner(static_cast<std::size_t>(kW * c.height), -1); // the stock whose figure a pixel is in
        for (std::size_t i = 0; i < stocks.size(); ++i) {
            if (!stocks[i].shown) continue;
            const auto box = figure(stocks[i]);
            for (int y = box[1]; y < box[3]; ++y)
                for (int x = box[0]; x < box[2]; ++x) owner[static_cast<std::size_t>(y * kW + x)] = static_cast<int>(i);
        }
        for (std::size_t i = 0; i < stocks.size(); ++i) {
            const WarehouseStock& s = stocks[i];
            SCOPED_TRACE("'" + s.tag + "' at " + std::to_string(s.x0) + "," + std::to_string(s.y0));
            if (!s.shown) {
                int plated = 0;
                for (int y = s.y0; y < s.y1; ++y)
                    for (int x = s.x0 - 15; x < std::min(s.x1, kW - 8); ++x) { // short of the frame's ruled line
                        bool elsewhere = false;
                        for (const WarehouseStock& other : stocks)
                            if (other.shown && x >= other.x0 - 16 && x <= other.x1 && y >= other.y0 && y <= other.y1 + 1)
                                elsewhere = true;
                        if (!elsewhere && luminance(x, y) < 110) ++plated;
                    }
                EXPECT_EQ(plated, 0) << "a hidden stock's place is drawn on";
                continue;
            }
            // The figure's ground: dark under all of it, against the white figure.
            const auto box = figure(s);
            int light = 0;
            for (int y = box[1]; y < box[3]; ++y)
                for (int x = box[0]; x < box[2]; ++x) light += luminance(x, y) >= 100;
            EXPECT_EQ(light, 0) << "pixels under the figure too light for a white figure";
            // The dark ground around it, followed pixel to pixel, holds no other figure.
            std::vector<bool> seen(owner.size(), false);
            std::vector<std::pair<int, int>> todo = {{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2}};
            std::set<int> met;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                if (x < 0 || y < 0 || x >= kW || y >= c.height) continue;
                const auto at = static_cast<std::size_t>(y * kW + x);
                if (seen[at] || luminance(x, y) >= 100) continue;
                seen[at] = true;
                if (owner[at] >= 0 && owner[at] != static_cast<int>(i)) met.insert(owner[at]);
                todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
            }
            for (const int other : met) ADD_FAILURE() << "its plate runs into that of '" << stocks[static_cast<std::size_t>(other)].tag << "'";
            // Its picture: outlined in ink, on paper, clear of the plates.
            const auto place = icon(s);
            int ink = 0, plate = 0;
            for (int y = place[1]; y < place[3]; ++y)
                for (int x = place[0]; x < place[2]; ++x) {
                    const auto at = static_cast<std::size_t>(y * kW + x);
                    ink += luminance(x, y) < 60;
                    plate += seen[at];
                    if (owner[at] >= 0) ADD_FAILURE() << "its picture lies under a figure at " << x << "," << y;
                }
            EXPECT_GT(ink, 15) << "no picture left of the figure";
            EXPECT_EQ(plate, 0) << "the figure's plate reaches into the place of its picture";
            EXPECT_FALSE(holds(place, box[0], box[1])) << "the picture where the figure is written";
        }
    }
}

// The luminance of a palette entry.
double EntryLuminance(std::uint8_t index) {
    const auto& c = SourcePalette()[index];
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

// The garrison book and the navy roster turn their pages with two corners, each taking
// clicks in its lower triangle (the left one where x < y, the right one where its height
// less y < x): each shows a picture of its own frame, drawn over that triangle, not the
// combat report's ground squeezed small (which showed there from the second page on).
TEST(ScreenArt, TheBooksPageCornersShowTheirFoldWhereTheyTakeClicks) {
    for (const char* file : {"templates/3500.txt", "templates/9478.txt"}) {
        std::vector<PlacedView> corners;
        for (const PlacedView& v : ViewsOfTheOnlyTemplate(Asset(file)))
            if (v.kind == "TPageCorner") corners.push_back(v);
        ASSERT_EQ(corners.size(), 2u) << file;
        EXPECT_NE(corners[0].picture, corners[1].picture) << file << ": one picture for both corners";
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const PlacedView& v = corners[i];
            const bool left = v.x < 240; // the window is 480 wide
            const Canvas c = DrawButton(v.picture, "keyed", v.w, v.h);
            int inside = 0, covered = 0;
            for (int y = 0; y < v.h; ++y)
                for (int x = 0; x < v.w; ++x) {
                    if (!(left ? x < y : v.h - y < x)) continue;
                    ++inside;
                    covered += c.get(x, y) != art::kKeyIndex;
                }
            EXPECT_GT(covered * 10, inside * 8) << file << ": corner " << i << " (picture " << v.picture << ") leaves its triangle bare";
        }
    }
}

// Until this machine holds a power, the lobby hides the coat of arms' picture: its frame on
// the lobby's ground shows a crest (light pewter and gilt on the niche's dark velvet), not
// an empty niche.
TEST(ScreenArt, TheLobbysCoatOfArmsFrameShowsACrestBeforeASlotIsHeld) {
    const std::vector<PlacedView> views = ViewsOfTheOnlyTemplate(Asset("templates/1508.txt"));
    const auto ground = std::find_if(views.begin(), views.end(), [](const PlacedView& v) { return v.picture > 0 && v.w == 640; });
    const auto coat = std::find_if(views.begin(), views.end(), [](const PlacedView& v) { return v.kind == "TPicture" && !v.shown; });
    ASSERT_NE(ground, views.end());
    ASSERT_NE(coat, views.end());
    const Canvas picture = DrawOpaque(ground->picture, ground->w, ground->h);
    int light = 0;
    for (int y = coat->y; y < coat->y + coat->h; ++y)
        for (int x = coat->x; x < coat->x + coat->w; ++x) light += EntryLuminance(picture.get(x, y)) > 130;
    EXPECT_GT(light * 4, coat->w * coat->h) << "the niche is empty";
}

// The transport screen shows rows only for the commodities a province carries; the slots of
// the others stay on its board, each with its own commodity's mark on its plate (the rows'
// plates, 32 x 26 at their left), so that no two empty slots look alike.
TEST(ScreenArt, EachEmptyTransportSlotShowsItsOwnCommodity) {
    const std::vector<PlacedView> views = ViewsOfTheOnlyTemplate(Asset("templates/2014.txt"));
    const auto ground = std::find_if(views.begin(), views.end(), [](const PlacedView& v) { return v.picture > 0 && v.w == 640; });
    ASSERT_NE(ground, views.end());
    const Canvas picture = DrawOpaque(ground->picture, ground->w, ground->h);
    std::vector<std::vector<std::uint8_t>> plates;
    for (const PlacedView& v : views) {
        if (v.kind != "TTransportPicture") continue;
        std::vector<std::uint8_t> plate;
        for (int y = v.y + 4; y < v.y + 26; ++y)
            for (int x = v.x + 5; x < v.x + 33; ++x) plate.push_back(picture.get(x, y));
        plates.push_back(std::move(plate));
    }
    ASSERT_EQ(plates.size(), 19u) << "eighteen commodity rows and the total";
    for (std::size_t a = 0; a < plates.size(); ++a)
        for (std::size_t b = a + 1; b < plates.size(); ++b) {
            int differ = 0;
            for (std::size_t i = 0; i < plates[a].size(); ++i) differ += std::abs(EntryLuminance(plates[a][i]) - EntryLuminance(plates[b][i])) > 25;
            EXPECT_GT(differ, 30) << "rows " << a << " and " << b << " leave alike slots";
        }
}

// The Board of Trade's four shortage markers show what runs short: each face carries its
// commodity's icon (700 + commodity), found on the face nearly pixel for pixel, far closer
// than any other marker's commodity; and the food marker is no anchor (the engineer's port
// button shows one).
TEST(ScreenArt, EachShortageMarkerShowsItsCommodity) {
    struct Marker {
        const char* what;
        int picture, commodity;
    };
    static constexpr Marker kMarkers[] = {
        {"clothing", 1321, 13}, {"furniture", 1322, 14}, {"hardware", 1323, 15}, {"food", 1324, 7}};
    constexpr int kWidth = 39, kHeight = 35, kIconWidth = 32, kIconHeight = 24;
    const auto icon = [](int commodity) {
        return DrawButton(700 + commodity, "commodity:" + std::to_string(commodity), kIconWidth, kIconHeight);
    };
    // The least, over the places the icon may stand on the face, of the mean difference in
    // luminance over the icon's own pixels; the icon's lower right, which the icon rows shade
    // for the count they write there, is left out.
    const auto distance = [](const Canvas& face, const Canvas& mark) {
        double best = 1e9;
        for (int dy = 0; dy + kIconHeight <= kHeight; ++dy)
            for (int dx = 0; dx + kIconWidth <= kWidth; ++dx) {
                double sum = 0;
                int n = 0;
                for (int y = 0; y < kIconHeight; ++y)
                    for (int x = 0; x < kIconWidth; ++x) {
                        if (mark.get(x, y) == art::kKeyIndex || (x >= kIconWidth - 16 && y >= kIconHeight - 17)) continue;
                        sum += std::abs(EntryLuminance(face.get(dx + x, dy + y)) - EntryLuminance(mark.get(x, y)));
                        ++n;
                    }
                if (n > 0) best = std::min(best, sum / n);
            }
        return best;
    };
    // The same face with an engraved anchor, as the picture buttons draw one.
    art::Image anchorImage(kWidth, kHeight);
    art::panel::ButtonFace(anchorImage, 0, 0, kWidth, kHeight, false, art::panel::Glyph::Anchor);
    Canvas anchor(kWidth, kHeight, art::kKeyIndex);
    art::panel::Finish(anchorImage, art::ArtRequest{SourcePalette(), 0, kWidth, kHeight, "opaque", "", ""}, anchor);
    for (const Marker& m : kMarkers) {
        SCOPED_TRACE(m.what);
        const Canvas face = DrawOpaque(m.picture, kWidth, kHeight);
        const double own = distance(face, icon(m.commodity));
        EXPECT_LT(own, 12.0) << "its commodity's icon is not on the face";
        for (const Marker& other : kMarkers) {
            if (other.commodity != m.commodity) {
                EXPECT_LT(own * 4, distance(face, icon(other.commodity))) << "as near " << other.what;
            }
        }
        double fromAnchor = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                fromAnchor += std::abs(EntryLuminance(face.get(x, y)) - EntryLuminance(anchor.get(x, y)));
        EXPECT_GT(fromAnchor / (kWidth * kHeight), 10.0) << "an anchor";
    }
}

// The diplomacy desk shows a proposal on the desk's own sheet and a waiting message on the
// waiting sheet, both at (55, 105): a message of a line or two left each a bare card. Both
// grounds carry the head of a letter of state (ink across its top band), and the text's
// block under it stays light paper for the message.
TEST(ScreenArt, TheDiplomacyDesksSheetsAreLettersWithRoomForTheirText) {
    const std::vector<PlacedView> views = ViewsOfTheOnlyTemplate(Asset("templates/8450.txt"));
    const auto desk = std::find_if(views.begin(), views.end(), [](const PlacedView& v) { return v.picture > 0 && v.w == 640; });
    const auto waiting = std::find_if(views.begin(), views.end(), [](const PlacedView& v) { return v.kind == "TPicture" && v.w > 200; });
    const auto proposal = std::find_if(views.begin(), views.end(), [](const PlacedView& v) { return v.kind == "TCluster"; });
    ASSERT_NE(desk, views.end());
    ASSERT_NE(waiting, views.end());
    ASSERT_NE(proposal, views.end());
    struct Sheet {
        const char* what;
        Canvas picture;
        int x, y, w; // the sheet's corner on the picture, and its width
    };
    const Sheet sheets[] = {{"the proposal's sheet on the desk", DrawOpaque(desk->picture, desk->w, desk->h), proposal->x, proposal->y, proposal->w},
                            {"the waiting sheet", DrawOpaque(waiting->picture, waiting->w, waiting->h), 0, 0, waiting->w}};
    for (const Sheet& s : sheets) {
        int ink = 0, block = 0, light = 0;
        for (int y = 14; y < 54; ++y)
            for (int x = 20; x < s.w - 20; ++x) ink += EntryLuminance(s.picture.get(s.x + x, s.y + y)) < 110;
        for (int y = 58; y < 180; ++y)
            for (int x = 18; x < s.w - 18; ++x, ++block) light += EntryLuminance(s.picture.get(s.x + x, s.y + y)) > 170;
        EXPECT_GT(ink, 80) << s.what << ": no letter's head";
        EXPECT_GT(light * 100, block * 97) << s.what << ": the text's block is not light paper";
    }
}

// A marker on the diplomacy map shows what the player chose there: each proposal's cell of the
// marker strip (and the consulate's and embassy's, pending and held) carries the symbol of the
// treaty button that makes it, nearer to that button's symbol than to any other treaty's.
TEST(ScreenArt, EachDiplomacyMarkerShowsTheSymbolOfTheTreatyButtonThatMakesIt) {
    struct Treaty {
        const char* what;
        int button;
        std::vector<int> cells; // proposed, then held
    };
    const Treaty kTreaties[] = {
        {"invitation", 5016, {4}}, {"alliance", 5018, {3}},       {"non-aggression", 5020, {2}},    {"peace", 5022, {0}},
        {"war", 5024, {1}},        {"consulate", 5026, {21, 23}}, {"embassy", 5028, {22, 24}},
    };
    constexpr int kCell = 16;
    const Canvas strip = DrawButton(804, "strip:16x16", 400, kCell);
    // The symbol of a cell: the ink inside the plate it is engraved on (InkShape leaves out
    // the cell's outer pixels, where the strip's outline runs).
    const auto cellShape = [&](int cell) {
        Canvas c(kCell, kCell, art::kKeyIndex);
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) c.set(x, y, strip.get(cell * kCell + x, y));
        return InkShape(c);
    };
    for (const Treaty& t : kTreaties)
        for (const int cell : t.cells) {
            SCOPED_TRACE(std::string(t.what) + ", cell " + std::to_string(cell));
            const std::vector<bool> shape = cellShape(cell);
            ASSERT_FALSE(shape.empty()) << "a blank marker";
            double own = 1.0, other = 1.0;
            const char* nearest = "";
            for (const Treaty& u : kTreaties) {
                const double d = ShapeDistance(shape, InkShape(DrawButton(u.button, "button", 75, 36)));
                if (u.button == t.button) own = d;
                else if (d < other) other = d, nearest = u.what;
            }
            EXPECT_LT(own + 0.04, other) << "the marker looks more like the " << nearest << " button than its own";
        }
}

// The casualty book hangs each side's banner by its page: the right-hand page's great powers
// (4086 + power) and minors (4041 + minor) hang from the right, the left-hand page's (4072 +
// country) from the left, each side's cord and tassel on the page's outer edge, and a
// country's banner shows the same cloth on either page.
TEST(ScreenArt, TheCasualtyBooksBannersHangByTheirPageAndShowTheirCountry) {
    constexpr int kWidth = 56, kHeight = 84;
    // Brass and gold (the cord and the tassel) against the paper: red well above blue.
    const auto brassIn = [](const Canvas& c, int x0, int x1) {
        int count = 0;
        for (int y = 12; y <= 45; ++y)
            for (int x = x0; x <= x1; ++x) {
                const auto& rgb = SourcePalette()[c.get(x, y)];
                count += rgb.r - rgb.b > 85 ? 1 : 0;
            }
        return count;
    };
    // The cloth between the cross-bar's ends, above the swallow-tail.
    const auto cloth = [](const Canvas& c) {
        std::vector<std::uint8_t> pixels;
        for (int y = 12; y <= 55; ++y)
            for (int x = 13; x <= 43; ++x) pixels.push_back(c.get(x, y));
        return pixels;
    };
    struct Banner {
        int country, right, left; // the two pictures, 0 where a page has none
    };
    std::vector<Banner> banners;
    for (int power = 0; power < 7; ++power) banners.push_back({power, 4086 + power, 4072 + power});
    for (int minor = 7; minor <= 13; ++minor) banners.push_back({minor, 4041 + minor, 4072 + minor});
    for (int minor = 14; minor <= 22; ++minor) banners.push_back({minor, 4041 + minor, 0});
    for (const Banner& b : banners) {
        SCOPED_TRACE("country " + std::to_string(b.country));
        const Canvas right = DrawButton(b.right, "opaque", kWidth, kHeight);
        EXPECT_GT(brassIn(right, 47, 55), 0) << b.right << ": the cord on the right";
        EXPECT_EQ(brassIn(right, 0, 8), 0) << b.right << ": nothing on the left";
        if (b.left == 0) continue;
        const Canvas left = DrawButton(b.left, "opaque", kWidth, kHeight);
        EXPECT_GT(brassIn(left, 0, 8), 0) << b.left << ": the cord on the left";
        EXPECT_EQ(brassIn(left, 47, 55), 0) << b.left << ": nothing on the right";
        EXPECT_EQ(cloth(right), cloth(left)) << b.right << " and " << b.left << " show one country";
    }
}

} // namespace
} // namespace kvtools
