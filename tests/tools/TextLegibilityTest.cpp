// Every text a screen writes over one of our pictures can be read there: the colour the text
// is drawn in stands out from the picture's pixels under the text's rectangle. The texts are
// those of the view templates, in the colour their template gives or, for the texts the
// program styles itself, in the colour code it gives them; the picture is the one drawn
// under the text (the last shown picture before it in the template that holds its middle).

#include "SourcePalette.h"
#include "art/Kit.h"
#include "art/ScreenParts.h"
#include "gfx/PackFormat.h"
#include "gfx/Pack.h"
#include "gfx/PaletteRoles.h"
#include "templates/TemplateData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "support/paths/TestPaths.h"

namespace text_legibility_test {

namespace {

// A picture of the pack as palette indices, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

std::optional<Picture> LoadPicture(const gfx::Pack& pack, int number) {
    const auto blob = pack.find(gfx::PackType::Bitmap, static_cast<std::uint32_t>(number));
    if (blob.size() < gfx::kBitmapInfoHeaderSize) return std::nullopt;
    const gfx::BitmapInfoHeader info = gfx::ReadBitmapInfoHeader(blob.data());
    if (info.bitCount != 8 || info.compression != 0 || info.width <= 0) return std::nullopt;
    Picture p;
    p.width = info.width;
    p.height = info.height < 0 ? -info.height : info.height;
    const std::size_t colours = info.clrUsed ? info.clrUsed : 256;
    const std::size_t stride = gfx::BitmapRowBytes(info.width, 8);
    const std::uint8_t* rows = blob.data() + info.headerSize + colours * 4;
    if (info.headerSize + colours * 4 + stride * static_cast<std::size_t>(p.height) > blob.size()) return std::nullopt;
    p.pixels.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
    for (int y = 0; y < p.height; ++y) {
        const int memoryRow = info.height < 0 ? y : p.height - 1 - y;
        std::copy_n(rows + static_cast<std::size_t>(memoryRow) * stride, p.width, p.pixels.begin() + static_cast<std::ptrdiff_t>(y) * p.width);
    }
    return p;
}

double Linear(double channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(double r, double g, double b) { return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b); }
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

double IndexLuminance(std::uint8_t index) {
    const gfx::PaletteColour& c = SourcePalette()[index];
    return Luminance(c.r, c.g, c.b);
}

// A template's text colour: a palette index (0x01000000 + index) or 0x00BBGGRR.
double ColourValueLuminance(std::uint32_t value) {
    if ((value & 0xFF000000u) == 0x01000000u) return IndexLuminance(static_cast<std::uint8_t>(value & 0xFF));
    return Luminance(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

struct Box {
    int left, top, right, bottom;
};

// A text to check: where it stands on the screen, the luminance of the colour a reader sees
// it in and, for a text with a shadow copy over it, of the colour left showing at its edge.
struct Text {
    std::string what;
    Box box;
    double luminance;
    std::optional<double> edge;
    std::size_t order; // its place in the template: pictures before it lie under it
};

// A shown picture of a template where it stands on the screen.
struct Placed {
    int number;
    Box box;
    std::size_t order;
};

std::string TagText(std::uint32_t tag) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((tag >> shift) & 0xFF);
    return s;
}

// The texts the program styles itself when it fills them, whatever their template says, by
// the class of the view that holds them and their tags ("*" any of either): a colour code, and the
// code of the copy drawn one pixel up and to the left over the text (-1 none). A later
// entry overrides an earlier one.
struct ProgramStyle {
    std::vector<std::string> holders;
    std::vector<std::string> tags;
    int code, shadow;
    std::string className = ""; // only texts of this class, when given
    int otherCode = -1;         // a second look the text takes (a chosen line), when given
    int templateNumber = 0;     // only in this template, when given
};
const std::vector<ProgramStyle>& ProgramStyles() {
    static const std::vector<ProgramStyle> styles = {
        // The tool bars' date and treasury.
        {{"TToolBarCluster"}, {"seas", "trea", "year", "word"}, 0, 5},
        // The building windows' marks of what is lacking (a red "X"), their captions, and the
        // warehouse's stocks.
        {{"TIndustryView", "TTradeSchoolView"}, {"*"}, 2, -1},
        {{"TWarehouseView"}, {"*"}, 0, -1, "TPictureNumberText"},
        {{"TIndustryView", "TTradeSchoolView", "TWarehouseView", "TBuildingConstructionView", "TBuildingExpansionView"},
         {"name", "capT", "cost", "tex1", "tex2", "or  ", "prov", "cos1", "cos2"},
         0,
         -1},
        {{"TBuildingConstructionView", "TBuildingExpansionView"}, {"warn"}, 2, -1},
        // The council's vote board and the nomination's headings.
        {{"TCouncilView"}, {"ttl0", "ttl1", "ttl2", "ttl3", "ttl8", "num0", "num1", "num2", "num3", "num4", "num5", "num6", "num7", "num8", "num9", "can0", "can1"}, 3, -1},
        {{"TNominationView"}, {"coun", "titl", "can0", "can1"}, 5, -1},
        // The game menu's captions.
        {{"TFlagOptionsPicture"}, {"txt0"}, 5, 4},
        {{"TFlagOptionsPicture"}, {"txt1", "txt2", "txt3", "txt4", "txt5", "txt6", "txt7"}, 3, 5},
        // The load and save screen's slots: dark, the chosen one pale.
        {{"TLoadSavePicture"}, {"slt0", "slt1", "slt2", "slt3", "slt4", "slt5", "slt6", "slt7"}, 5, -1, "", 1},
        // The query window's heading and captions.
        {{"TQueryFloater"}, {"titl"}, 3, -1},
        {{"TQueryFloater"}, {"tex0", "tex1", "tex2", "tex3", "tex4", "tex5", "tex6"}, 5, -1},
        // The end-of-turn warning's heading and requests.
        {{"TWarningView"}, {"*"}, 0, -1},
        // The civilian report's headings and account.
        {{"TCivReport"}, {"ttl0", "ttl1", "ttl2", "info"}, 3, -1},
        // The notice window's heading and text.
        {{"TPicture"}, {"titl", "info"}, 0, -1, "", -1, 2020},
        // Every screen's info bar: dark over a white copy one pixel down and to the right;
        // on the title screen sepia over the dark shadow colour.
        {{"*"}, {"curs"}, 0, 5, "TInfoBarText"},
        {{"*"}, {"curs"}, 5, 4, "TInfoBarText", -1, 1500},
        // The amount bars' counts of the order rows, white.
        {{"TIndustryCluster", "TRailCluster", "TShipyardCluster"}, {"move"}, 0, -1},
        // The reward window's text.
        {{"TPicture"}, {"info"}, 0, -1, "", -1, 9480},
        // The rename window's prompt.
        {{"TPicture"}, {"titl"}, 0, 3, "", -1, 3508},
        // The Board of Trade's column captions: the first three with a dark copy over white,
        // price, stock and quantity in the pale back colour.
        {{"TTradeScreenPicture"}, {"topT", "comT", "ordT"}, 0, 5},
        {{"TTradeScreenPicture"}, {"priT", "avaT", "qtyT"}, 1, -1},
        // Its cargo space left, white over a dark copy.
        {{"TTradeScreenPicture"}, {"mCap"}, 0, 5},
        // The briefing and help window's heading and subject, white.
        {{"THelpPicture"}, {"titl", "subj"}, 0, -1},
        // The terrain help's heading (the place) and the chosen feature's name, white.
        {{"TTerrainHelpPicture"}, {"titl", "item"}, 0, -1},
        // The end-of-battle window's heading, place and casualties.
        {{"TTacticalAdiosPicture"}, {"titl", "loca", "info"}, 4, -1},
        // The credits: pale letters (code 1) over a dark copy one pixel down and right.
        {{"TCreditsPicture"}, {"cred"}, 4, 1},
    };
    return styles;
}

double CodeLuminance(int code) { return IndexLuminance(gfx::palette_roles::kTextCodeIndex[static_cast<std::size_t>(code)]); }

// Texts a template leaves empty that nothing ever writes over its own picture: nothing to
// read there (the hall of fame's caption; the warehouse's oil, fuel and power, which it shows
// only once it has switched to the taller picture of the oil age, whose plates the screen art
// test probes where the window then lays them).
bool NeverWritten(int templateNumber, const std::string& tag) {
    return (templateNumber == 1504 && tag == "labl") || (templateNumber == 9213 && (tag == "oil " || tag == "fuel" || tag == "powe"));
}

// Texts the program places itself inside a view of a template, in a colour code or, where
// `colour` is given, in that colour value; `shadow` is the code of a copy drawn one pixel
// down and to the right under the text (-1 none).
struct PlacedTexts {
    std::string holder;
    std::vector<Box> frames; // in the holder's coordinates
    int code;
    int shadow = -1;
    std::uint32_t colour = 0;
    int templateNumber = 0; // only in this template, when given
    double Luminance() const { return colour ? ColourValueLuminance(colour) : CodeLuminance(code); }
};
Box Line(int left, int baseline, int right) { return {left, baseline - 10, right, baseline + 2}; } // a line of 12 points
const std::vector<PlacedTexts>& ProgramTexts() {
    static const std::vector<PlacedTexts> texts = [] {
        std::vector<PlacedTexts> all;
        // The technology page's rows of name, description and status, six rows of 63 pixels.
        PlacedTexts rows{"TTechStorePage", {}, 0};
        for (int row = 0; row < 6; ++row)
            for (const Box& column : {Box{70, 4, 196, 59}, Box{202, 4, 348, 59}, Box{354, 4, 556, 59}})
                rows.frames.push_back({column.left, column.top + 63 * row, column.right, column.bottom + 63 * row});
        all.push_back(rows);
        // The newspaper's three columns of stories from 80 pixels down.
        PlacedTexts news{"TNewspaperView", {}, 0};
        for (const int left : {24, 226, 428}) news.frames.push_back({left, 80, left + 188, 476});
        all.push_back(news);
        // The civilian card of the map's civilian tool bar: its lines and amounts, and the
        // kind's name over a pale copy of itself.
        PlacedTexts card{"TCivDescription", {}, 5};
        for (const int baseline : {96, 106, 150, 160, 228, 238}) card.frames.push_back(Line(11, baseline, 119));
        for (const int baseline : {179, 203})
            for (const int left : {53, 107}) card.frames.push_back(Line(left, baseline, left + 16));
        all.push_back(card);
        all.push_back({"TCivDescription", {Line(10, 70, 113)}, 5, 0});
        // The transport rows' figures and the value over the bar, white (the part that both
        // columns' rows share: their bars start 97 and 93 pixels in, 113 wide).
        all.push_back({"TTransportPicture", {{38, 9, 93 - 12, 23}, {97, 0, 93 + 113, 11}}, 0});
        // The garrison's unit lines, six a page, 49 pixels apart: the name and the order in olive.
        PlacedTexts garrison{"TGarrisonView", {}, -1, -1, 0x001C474Bu};
        for (int line = 0; line < 6; ++line) {
            garrison.frames.push_back(Line(64, 49 * line + 16, 64 + 128));
            garrison.frames.push_back(Line(64, 49 * line + 31, 196));
        }
        all.push_back(garrison);
        // The ministers' small books write in white (colour code 0): the powers' names of
        // 14 points and a line of 10 below each, three down the left page and four down the
        // right; the exports' country names; the deal book's commodity headings and notices
        // in two columns; the notes' title and ranking.
        PlacedTexts powers{"TMerchantMarineView", {}, 0};
        for (int g = 0; g < 7; ++g) {
            const int h = g < 3 ? 39 : 207, v = 36 + 56 * (g < 3 ? g : g - 3);
            powers.frames.push_back({h, v, h + 161, v + 18});
            powers.frames.push_back({h, v + 24, h + 161, v + 38});
        }
        all.push_back(powers);
        powers.holder = "TTreasuriesView";
        all.push_back(powers);
        PlacedTexts exports{"TExportsView", {}, 0};
        for (int line = 0; line < 7; ++line) {
            exports.frames.push_back({7, 36 + 32 * line, 71, 54 + 32 * line});
            // The counts at the foot of the icons that follow the name, 36 pixels apart.
            for (int x = 71; x + 36 <= 334; x += 36) exports.frames.push_back({x + 20, 36 + 32 * line + 11, x + 36, 36 + 32 * line + 23});
        }
        all.push_back(exports);
        PlacedTexts deals{"TMiniDealBookView", {}, 0};
        for (int line = 0; line < 6; ++line)
            for (int column = 0; column < 2; ++column) {
                deals.frames.push_back({column ? 207 : 39, 32 * line + 48, (column ? 207 : 39) + 150, 32 * line + 64});
                deals.frames.push_back({column ? 179 : 11, 32 * line + 40, (column ? 179 : 11) + 137, 32 * line + 54});
            }
        all.push_back(deals);
        // The Board of Trade writes beside each row the commodity's price and the power's
        // stock, in the pale back colour.
        all.push_back({"TTradeCluster", {{200, 3, 238, 17}, {282, 3, 300, 17}}, 1});
        // The capital-site dialog's numbered items, 44 x 32 from (16, 112), seven a row: each
        // count of up to two digits ends at its item's right edge, beside the icon, in dark ink.
        PlacedTexts site{"TPlaceCityDialog", {}, 6};
        for (int row = 0; row < 3; ++row)
            for (int item = 0; item < 7; ++item)
                site.frames.push_back(Line(16 + 44 * item + 28, 112 + 32 * row + 27, 16 + 44 * item + 44));
        all.push_back(site);
        // The trade school's name ("Training School"), written white in 24 points, is wider
        // than its frame (52, 13, 166 x 26): its second word wraps to a line below the frame.
        all.push_back({"TTradeSchoolView", {{62, 42, 208, 67}}, 0});
        // The engineer's choices: beside each choice's button (the first rows at 32 and 76) a
        // text of 256 x 38, in the heading's dark blue.
        all.push_back({"TEngineerDialog", {{84, 32, 84 + 256, 32 + 38}, {84, 76, 84 + 256, 76 + 38}}, 3});
        // A technology's history: its story, white, fills the scroll view (less its bar).
        all.push_back({"TScrollView", {{2, 2, 342 - 25 - 2, 175 - 2}}, 0, -1, 0, 2370});
        // The diplomacy screen's side panels write each caption pale (code 1) over a dark copy
        // one pixel down and right (code 4), at places on the screen, the shown panel standing
        // at (57, 354): each panel's title, in 14 points, and its captions and figures. A box
        // holds a text of `size` points on its baseline from its left, or round its middle for
        // a centred one, `width` pixels wide (about the width of the shortest that stands there).
        const auto caption = [](int x, int baseline, int size, int width, bool centred) {
            const int left = (centred ? x - width / 2 : x) - 57, top = baseline - size * 3 / 4 - 354;
            return Box{left, top, left + width, baseline + size / 5 - 354};
        };
        const Box title = caption(72, 367, 14, 56, false);
        PlacedTexts treaties{"TTreatiesView", {title}, 1, 4};
        for (const auto& [x, y] : {std::pair{131, 417}, {131, 468}, {324, 417}, {275, 468}, {382, 468}, {491, 468}, {443, 417}})
            treaties.frames.push_back(caption(x, y, 10, 24, true));
        all.push_back(treaties);
        PlacedTexts information{"TInfoPanelView", {title, caption(167, 367, 14, 60, false)}, 1, 4};
        for (const int y : {408, 425, 442, 459})
            for (const int x : {72, 167}) information.frames.push_back(caption(x, y, 12, 40, false));
        all.push_back(information);
        PlacedTexts grants{"TGrantsView", {title, caption(461, 391, 12, 20, false)}, 1, 4};
        for (const auto& [x, y] : {std::pair{231, 367}, {333, 367}, {505, 367}, {358, 391}, {94, 469}, {232, 469}, {371, 469}, {503, 469}})
            grants.frames.push_back(caption(x, y, 12, 26, false));
        all.push_back(grants);
        PlacedTexts trade{"TTradePanelView", {title}, 1, 4};
        for (const auto& [x, y] : {std::pair{82, 439}, {131, 388}, {182, 439}, {234, 388}, {285, 439}, {332, 388}})
            trade.frames.push_back(caption(x, y, 12, 20, false));
        for (const int x : {213, 437, 539}) trade.frames.push_back(caption(x, 462, 12, 30, true));
        all.push_back(trade);
        all.push_back({"TCouncilPanelView", {caption(316, 390, 18, 80, true)}, 1, 4});
        for (const char* notes : {"TForeignNotesView", "TDefenseNotesView", "TInteriorNotesView"}) {
            PlacedTexts ranking{notes, {{11, 36, 172, 54}}, 0};
            for (int line = 0; line < 7; ++line) ranking.frames.push_back({11, 68 + 24 * line, 172, 86 + 24 * line});
            all.push_back(ranking);
        }
        return all;
    }();
    return texts;
}

// Views the program moves into place when it shows them, to this place in their holder (or
// out of the way: the diplomacy desk's waiting sheet leaves the proposal on the desk), where
// a class is given only the view of that class; the view it takes the place of, where one is
// named, goes below the screen: the diplomacy screen's side panels take the information
// panel's place.
struct Moved {
    std::string tag;
    int h, v;
    std::string className = "";
    std::string replaces = "";
    bool Moves(const TemplateView& v) const { return TagText(v.tag) == tag && (className.empty() || className == v.className); }
};
const std::vector<Moved>& MovedViews() {
    static const std::vector<Moved> moved = {{"uciv", 0, 143},
                                             {"uarm", 0, 146},
                                             {"unav", 0, 144},
                                             {"wait", 2000, 2000},
                                             {"trty", 57, 354, "TTreatiesView", "info"},
                                             {"gran", 57, 354, "TGrantsView", "info"},
                                             {"trad", 57, 354, "TTradePanelView", "info"},
                                             {"coun", 57, 354, "TCouncilPanelView", "info"}};
    return moved;
}

// Pictures the program shows in a view of a template in place of the template's own: the
// notice window's ground by the notice's kind, the reward window's by the reward, the
// briefing window's by the phase's kind, the end-of-battle window's by the outcome and the power,
// the building windows' by the building.
struct Swapped {
    int templateNumber;
    std::string tag;
    std::vector<int> pictures;
};
const std::vector<Swapped>& SwappedPictures() {
    static const std::vector<Swapped> swapped = {
        {2020, "DLOG", {9423, 9425, 9431}},
        {9480, "DLOG", {9515, 9516}},
        {3000, "DLOG", {3001, 3002}},
        // The end-of-battle window: the victory or the defeat of the power that won or lost.
        {3821, "DLOG", {3821, 3822, 3823, 3824, 3825, 3826, 3827, 3835, 3836, 3837, 3838, 3839, 3840, 3841}},
        // The construction and expansion windows: the building's own picture (9250 + 5 x the
        // building, the power plant's 9305), and for an expansion the stage (1 to 4) added.
        {9220, "DLOG", {9250, 9255, 9260, 9265, 9275, 9280, 9305}},
        {9221, "DLOG", {9252, 9253, 9254, 9256, 9257, 9258, 9259, 9261, 9262, 9263, 9264, 9266, 9267, 9268, 9269,
                        9271, 9272, 9273, 9274, 9276, 9277, 9278, 9279, 9281, 9282, 9283, 9284}},
    };
    return swapped;
}

// Views the program places by the picture its window shows: the construction window writes
// its "or" only for the textile mill (9250), the factory (9265) and the lumber mill (9270, the
// template's own picture), each at its own place, and hides it for the other buildings.
struct PlacedByPicture {
    int templateNumber;
    std::string tag;
    std::map<int, int> leftByPicture; // a picture not listed: the view is hidden
};
const std::vector<PlacedByPicture>& PlacedByPictures() {
    static const std::vector<PlacedByPicture> placed = {{9220, "or  ", {{9250, 152}, {9265, 205}, {9270, 208}}}};
    return placed;
}

// One way a template is seen: which of its moved views stands in place (none: all parked
// where the template puts them) and which picture the program swapped in (0: none).
struct Look {
    std::string moved;
    int swapped = 0;
};

struct Screen {
    std::vector<Text> texts;
    std::vector<Placed> pictures;
    std::vector<Box> frames; // every view's, in template order
};

// The texts and shown pictures of one template, in screen coordinates.
Screen Lay(const ViewTemplate& t, const Look& look = {}) {
    Screen s;
    std::vector<Box> frames; // the frame of the view at each depth on the way down
    std::vector<std::string> classes;
    std::vector<bool> shown;
    int windowPicture = 0; // the picture its "DLOG" shows
    for (std::size_t i = 0; i < t.views.size(); ++i) {
        const TemplateView& v = t.views[i];
        const auto depth = static_cast<std::size_t>(v.depth);
        frames.resize(depth);
        classes.resize(depth);
        shown.resize(depth);
        int vh = v.h, vv = v.v;
        for (const Moved& m : MovedViews()) {
            if (m.Moves(v) && m.tag == look.moved) vh = m.h, vv = m.v;
            if (m.tag == look.moved && !m.replaces.empty() && TagText(v.tag) == m.replaces) vv = 800;
        }
        bool hidden = false;
        for (const PlacedByPicture& p : PlacedByPictures())
            if (p.templateNumber == t.number && p.tag == TagText(v.tag)) {
                const auto found = p.leftByPicture.find(windowPicture);
                if (found == p.leftByPicture.end()) hidden = true;
                else vh = found->second;
            }
        int picture = v.picture;
        for (const Swapped& w : SwappedPictures())
            if (look.swapped && w.templateNumber == t.number && w.tag == TagText(v.tag)) picture = look.swapped;
        if (TagText(v.tag) == "DLOG") windowPicture = picture;
        const int h = depth == 0 ? 0 : frames.back().left + vh, top = depth == 0 ? 0 : frames.back().top + vv;
        const Box box{h, top, h + v.width, top + v.height};
        const bool visible = v.shown != 0 && (depth == 0 || shown.back());
        const std::string parent = depth == 0 ? "" : classes.back();
        frames.push_back(box);
        s.frames.push_back(box);
        classes.push_back(v.className);
        shown.push_back(visible);
        if (v.Has(kSettingPicture) && visible && v.className.find("Button") == std::string::npos && picture > 0)
            s.pictures.push_back({picture, box, i});
        for (const PlacedTexts& placed : ProgramTexts())
            if (v.className == placed.holder && (placed.templateNumber == 0 || placed.templateNumber == t.number))
                for (const Box& f : placed.frames)
                    s.texts.push_back({"placed by " + v.className, {h + f.left, top + f.top, h + f.right, top + f.bottom},
                                       placed.Luminance(),
                                       placed.shadow >= 0 ? std::optional<double>(CodeLuminance(placed.shadow)) : std::nullopt,
                                       i + 1}); // over the holder's own picture
        const auto has = [](const std::vector<std::string>& list, const std::string& x) {
            return std::find(list.begin(), list.end(), x) != list.end();
        };
        // A text view that its template leaves empty is a text all the same where the program
        // fills it in a style of its own.
        const bool filled = v.className.find("Text") != std::string::npos &&
                            std::any_of(ProgramStyles().begin(), ProgramStyles().end(), [&](const ProgramStyle& p) {
                                return (has(p.holders, parent) || has(p.holders, "*")) && has(p.tags, TagText(v.tag)) &&
                                       (!p.templateNumber || p.templateNumber == t.number);
                            });
        if (!v.Has(kSettingText) && !filled) continue;
        if (NeverWritten(t.number, TagText(v.tag)) || hidden) continue;
        // The new world's switch to a game of computer players is hidden but in the
        // developer's mode: a player never reads it, and the picture lays no label for it.
        if (parent == "TSetupRandomMapPicture" && TagText(v.tag) == "auto") continue;
        Text text{"\"" + TagText(v.tag) + "\" " + v.className, box, ColourValueLuminance(v.text.colour), std::nullopt, i};
        // The class's own shadow copy is black, and black on black leaves nothing at the edge.
        if (v.className.find("DropShadow") != std::string::npos) text.edge = text.luminance, text.luminance = 0;
        std::optional<double> other;
        for (const ProgramStyle& p : ProgramStyles()) {
            if (!(has(p.holders, parent) || has(p.holders, "*")) || !(has(p.tags, TagText(v.tag)) || has(p.tags, "*"))) continue;
            if (!p.className.empty() && p.className != v.className) continue;
            if (p.templateNumber && p.templateNumber != t.number) continue;
            text.luminance = CodeLuminance(p.shadow >= 0 ? p.shadow : p.code);
            text.edge = p.shadow >= 0 ? std::optional<double>(CodeLuminance(p.code)) : std::nullopt;
            other = p.otherCode >= 0 ? std::optional<double>(CodeLuminance(p.otherCode)) : std::nullopt;
        }
        // A view's colour record, where the template gives one, colours its text whatever the style.
        if (v.Has(kSettingColor)) {
            (text.edge ? *text.edge : text.luminance) = ColourValueLuminance(v.textColour);
        }
        s.texts.push_back(text);
        if (other) {
            text.what += " (chosen)";
            text.luminance = *other;
            s.texts.push_back(text);
        }
    }
    return s;
}

// Every look of a template: as it stands, with each of its moved views in place, and with
// each picture the program swaps in.
std::vector<Look> LooksOf(const ViewTemplate& t) {
    std::vector<Look> looks{Look{}};
    for (const TemplateView& v : t.views)
        for (const Moved& m : MovedViews())
            if (m.Moves(v)) looks.push_back({m.tag, 0});
    for (const Swapped& w : SwappedPictures())
        if (w.templateNumber == t.number)
            for (const int picture : w.pictures) looks.push_back({"", picture});
    return looks;
}

std::vector<ViewTemplate> AllTemplates() {
    std::vector<ViewTemplate> all;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(KV_SOURCE_DIR) + "/assets/templates")) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::vector<ViewTemplate> templates;
        std::string error;
        EXPECT_TRUE(ParseTemplateSource(text.str(), templates, error)) << entry.path() << ": " << error;
        all.insert(all.end(), templates.begin(), templates.end());
    }
    std::sort(all.begin(), all.end(), [](const ViewTemplate& a, const ViewTemplate& b) { return a.number < b.number; });
    return all;
}

constexpr double kLeastContrast = 3.0; // large text on a picture
// A shadowed text's edge may show at most this contrast, lest it read as a second text.
constexpr double kMostEdgeContrast = 2.0;

// The contrasts of a colour with the picture's pixels under the text, in order; empty when
// less than half the text lies on the picture (or on its key).
std::vector<double> ContrastsUnder(const Picture& picture, const Box& at, const Box& text, double luminance) {
    std::vector<double> contrasts;
    int area = 0;
    for (int y = text.top; y < text.bottom; ++y)
        for (int x = text.left; x < text.right; ++x) {
            ++area;
            const int px = x - at.left, py = y - at.top;
            if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) continue;
            const std::uint8_t index = picture.at(px, py);
            if (index == kvtools::art::kKeyIndex) continue;
            contrasts.push_back(Contrast(luminance, IndexLuminance(index)));
        }
    if (area == 0 || static_cast<int>(contrasts.size()) * 2 < area) return {};
    std::sort(contrasts.begin(), contrasts.end());
    return contrasts;
}

} // namespace

TEST(TextLegibility, EveryTemplateTextStandsOutFromThePictureUnderIt) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    std::map<int, std::optional<Picture>> pictures;
    int checked = 0;
    const auto check = [&](const ViewTemplate& t, const Look& look) {
        const Screen screen = Lay(t, look);
        for (const Text& text : screen.texts) {
            // The last shown picture before the text that holds the text's middle.
            const int mx = (text.box.left + text.box.right) / 2, my = (text.box.top + text.box.bottom) / 2;
            if (mx < 0 || mx >= 640 || my < 0 || my >= 480) continue; // parked off the screen
            const Placed* under = nullptr;
            for (const Placed& p : screen.pictures)
                if (p.order < text.order && mx >= p.box.left && mx < p.box.right && my >= p.box.top && my < p.box.bottom) under = &p;
            if (!under) continue;
            auto& picture = pictures[under->number];
            if (!picture) picture = LoadPicture(pack, under->number);
            if (!picture) continue;
            const std::vector<double> contrasts = ContrastsUnder(*picture, under->box, text.box, text.luminance);
            if (contrasts.empty()) continue;
            ++checked;
            const std::string where = "template " + std::to_string(t.number) +
                                      (look.moved.empty() ? "" : " with \"" + look.moved + "\" in place") + ", text " + text.what +
                                      " at (" + std::to_string(text.box.left) + ", " + std::to_string(text.box.top) +
                                      ") on picture " + std::to_string(under->number);
            // Three quarters of the pixels under the text set it off.
            EXPECT_GE(contrasts[contrasts.size() / 4], kLeastContrast) << where;
            if (text.edge && Contrast(*text.edge, text.luminance) >= 1.5) {
                // The edge left showing below and right of the shadow copy melts into the ground.
                const std::vector<double> edge = ContrastsUnder(*picture, under->box, text.box, *text.edge);
                EXPECT_LE(edge[edge.size() * 3 / 4], kMostEdgeContrast) << where << ": its edge reads as a second text";
            }
        }
    };
    for (const ViewTemplate& t : AllTemplates())
        for (const Look& look : LooksOf(t)) check(t, look);
    EXPECT_GT(checked, 0);
}

// A sheet of a screen that holds a group of texts and buttons lies on paper in its picture,
// edge to edge: the offer desk's offer sheet (the offer, the amount, the answers, the title
// and the cargo space).
TEST(TextLegibility, EverySheetOfTextsLiesOnPaper) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    const struct {
        int picture;
        Box sheet;
    } sheets[] = {{8530, {45, 128, 545, 441}}};
    for (const auto& s : sheets) {
        const std::optional<Picture> picture = LoadPicture(pack, s.picture);
        ASSERT_TRUE(picture) << s.picture;
        int pale = 0, all = 0;
        for (int y = s.sheet.top; y < s.sheet.bottom; ++y)
            for (int x = s.sheet.left; x < s.sheet.right; ++x, ++all) pale += IndexLuminance(picture->at(x, y)) >= 0.4;
        EXPECT_GE(pale * 10, all * 9) << "picture " << s.picture << ": " << all - pale << " of " << all << " pixels under the sheet are not paper";
    }
}

// A picture in a hidden pane lies under no text, whatever its own flag says; one beside the
// pane does.
TEST(TextLegibility, APictureInAHiddenPaneIsNoGround) {
    std::vector<ViewTemplate> templates;
    std::string error;
    ASSERT_TRUE(ParseTemplateSource("template 1 BuildTemplatesGeneral\n"
                                    "0 TView \"base\" 0 0 640 480 1 1 0\n"
                                    "1 TView \"pane\" 10 20 300 200 1 0 0\n"
                                    "2 TPicture \"back\" 5 5 100 50 1 1 0 control 10 0 0 0 0 picture 9420\n"
                                    "1 TPicture \"open\" 0 0 100 50 1 1 0 control 10 0 0 0 0 picture 9421\n",
                                    templates, error))
        << error;
    ASSERT_EQ(templates.size(), 1u);
    const Screen screen = Lay(templates[0]);
    ASSERT_EQ(screen.pictures.size(), 1u);
    EXPECT_EQ(screen.pictures[0].number, 9421);
}

// Texts the program writes over a picture it draws itself, in the picture's own pixels: the
// count at the foot of a commodity icon of the icon rows (a number of up to two digits,
// white, ending at the icon's right edge; where the icon is see-through, the page under it
// shows, and is checked with the page).
struct OnPicture {
    std::string what;
    int first, last; // the pictures
    Box box;
    int code;
};
const std::vector<OnPicture>& TextsOnPictures() {
    static const std::vector<OnPicture> texts = {{"the count of the icon rows", 700, 722, {20, 11, 31, 23}, 0}};
    return texts;
}

TEST(TextLegibility, EveryCountTheProgramWritesOnAnIconStandsOut) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    for (const OnPicture& text : TextsOnPictures())
        for (int number = text.first; number <= text.last; ++number) {
            const std::optional<Picture> picture = LoadPicture(pack, number);
            ASSERT_TRUE(picture) << number;
            // The icon's own pixels under the count, wherever they show (a tenth of the box at least).
            std::vector<double> contrasts;
            const Box& b = text.box;
            for (int y = b.top; y < std::min(b.bottom, picture->height); ++y)
                for (int x = b.left; x < std::min(b.right, picture->width); ++x)
                    if (picture->at(x, y) != kvtools::art::kKeyIndex)
                        contrasts.push_back(Contrast(CodeLuminance(text.code), IndexLuminance(picture->at(x, y))));
            if (contrasts.size() * 10 < static_cast<std::size_t>((b.right - b.left) * (b.bottom - b.top))) continue;
            std::sort(contrasts.begin(), contrasts.end());
            EXPECT_GE(contrasts[contrasts.size() / 4], kLeastContrast) << text.what << " on picture " << number;
        }
}

// The political map writes each country's name over the country, filled from its pattern
// picture, wherever the country's middle falls: a great power's name in the pale back
// colour (code 1) over a sepia copy (code 4) one pixel down and right, a minor's the other
// way round. The name must stand out from every part of the pattern, and the copy's edge
// melt into it.
TEST(TextLegibility, EveryNameOfThePoliticalMapStandsOutFromItsCountrysPattern) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    const struct {
        int first, last; // the pattern pictures
        int code, shadow;
    } labels[] = {{600, 606, 1, 4}, {699, 699, 4, 1}};
    for (const auto& label : labels)
        for (int number = label.first; number <= label.last; ++number) {
            const std::optional<Picture> picture = LoadPicture(pack, number);
            ASSERT_TRUE(picture) << number;
            const Box all{0, 0, picture->width, picture->height};
            const std::vector<double> name = ContrastsUnder(*picture, all, all, CodeLuminance(label.code));
            const std::vector<double> edge = ContrastsUnder(*picture, all, all, CodeLuminance(label.shadow));
            ASSERT_FALSE(name.empty()) << number;
            EXPECT_GE(name[name.size() / 4], kLeastContrast) << "the names on pattern " << number;
            EXPECT_LE(edge[edge.size() * 3 / 4], kMostEdgeContrast) << "the names on pattern " << number << ": their edge reads as a second text";
        }
}

// Whether a button face (the box of a picture) carries a symbol or a word: enough pixels
// inside its edge, where a bevel or frame runs, stand out from the plate. None for a shape
// on the key rather than a plate.
namespace {
std::optional<bool> FaceMarked(const Picture& picture, const Box& face) {
    std::vector<double> middle;
    const int inset = std::max(3, std::min(face.right - face.left, face.bottom - face.top) / 8);
    for (int y = face.top + inset; y < face.bottom - inset; ++y)
        for (int x = face.left + inset; x < face.right - inset; ++x)
            if (picture.at(x, y) != kvtools::art::kKeyIndex) middle.push_back(IndexLuminance(picture.at(x, y)));
    if (middle.size() < 16) return std::nullopt;
    std::vector<double> sorted = middle;
    std::sort(sorted.begin(), sorted.end());
    const double plate = sorted[sorted.size() / 2];
    const auto marked = std::count_if(middle.begin(), middle.end(), [&](double l) { return Contrast(l, plate) >= 2.0; });
    return marked * 50 >= static_cast<long>(middle.size());
}
} // namespace

// A released face painted in a background carries a symbol wherever the button's pushed-in
// look does, so that the button says what it does before it is pressed.
TEST(ButtonFaces, EveryReleasedFaceInABackgroundIsMarkedLikeItsPushedInLook) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    int checked = 0;
    std::ifstream list(std::string(KV_SOURCE_DIR) + "/assets/pictures.tsv");
    std::string line;
    while (std::getline(list, line)) {
        const int background = std::atoi(line.c_str());
        const auto& faces = kvtools::art::screens::FacesOn(background);
        if (background <= 0 || faces.empty()) continue;
        const std::optional<Picture> ground = LoadPicture(pack, background);
        ASSERT_TRUE(ground) << background;
        for (const auto& f : faces) {
            const std::optional<Picture> pressed = f.picture > 0 ? LoadPicture(pack, f.picture) : std::nullopt;
            if (!pressed || !FaceMarked(*pressed, {0, 0, pressed->width, pressed->height}).value_or(false)) continue;
            ++checked;
            EXPECT_TRUE(FaceMarked(*ground, {f.x, f.y, f.x + f.w, f.y + f.h}).value_or(false))
                << "picture " << background << ": the released face of button picture " << f.picture << " is blank";
        }
    }
    EXPECT_GT(checked, 0);
}

// A picture button whose template gives it no words (no text of its own, no caption starting
// within 20 pixels right of it on its row or below it; a count is no caption) says what it does by its picture alone: its face
// carries a symbol or a word, never a blank plate. A face is blank when hardly any pixel
// inside its edge stands out from the plate.
TEST(ButtonFaces, EveryWordlessPictureButtonShowsWhatItDoes) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    int checked = 0;
    for (const ViewTemplate& t : AllTemplates()) {
        const Screen screen = Lay(t);
        for (std::size_t i = 0; i < t.views.size(); ++i) {
            const TemplateView& v = t.views[i];
            if (v.className.find("PictureButton") == std::string::npos || v.Has(kSettingText) || v.picture <= 0) continue;
            // A text picture button draws its own caption over its face.
            if (v.className == "TTextPictureButton") continue;
            const Box& b = screen.frames[i];
            const bool captioned = std::any_of(screen.texts.begin(), screen.texts.end(), [&](const Text& text) {
                if (text.what.find("NumberText") != std::string::npos) return false; // a count, not a caption
                const int middle = (text.box.top + text.box.bottom) / 2;
                const bool right = text.box.left >= b.right && text.box.left - b.right <= 20 && middle >= b.top && middle < b.bottom;
                const bool below = text.box.top >= b.bottom && text.box.top - b.bottom <= 20 && text.box.left < b.right &&
                                   text.box.right > b.left;
                return right || below;
            });
            if (captioned) continue;
            const std::optional<Picture> picture = LoadPicture(pack, v.picture);
            if (!picture) continue;
            const std::optional<bool> marked = FaceMarked(*picture, {0, 0, picture->width, picture->height});
            if (!marked) continue; // a shape on the key, not a plate
            ++checked;
            EXPECT_TRUE(*marked)
                << "template " << t.number << ", button \"" << TagText(v.tag) << "\" " << v.className << ": picture " << v.picture
                << " is a blank face";
        }
    }
    EXPECT_GT(checked, 0);
}

// The Board of Trade has no view for a row's commodity: its background names it, with an
// icon and the name, in the cell left of the row's bid card (82 by 20 from the row's corner).
// The two backgrounds stack the rows in different orders, so each commodity's cell must show
// the same marks in both, wherever its row stands; the rows the screen frees before oil show
// none.
namespace {

// The pixels of a cell that stand out from its ground (the cell's median) as ink does.
std::vector<bool> InkIn(const Picture& picture, const Box& cell) {
    std::vector<double> luminance;
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x) luminance.push_back(IndexLuminance(picture.at(x, y)));
    std::vector<double> sorted = luminance;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const double ground = sorted[sorted.size() / 2];
    std::vector<bool> ink;
    for (const double l : luminance) ink.push_back(Contrast(l, ground) >= 4.5);
    return ink;
}

} // namespace

TEST(TradeScreenArt, EachRowNamesItsCommodityWhereverTheTemplatePutsIt) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    const std::vector<std::string> tags = {"rs0 ", "rs1 ", "rs2 ", "rs3 ", "rs4 ", "rs5 ", "rs6 ", "ma0 ", "ma1 ",
                                           "ma2 ", "ma3 ", "ma4 ", "ma5 ", "gd0 ", "gd1 ", "gd2 ", "gd3 "};
    std::map<int, std::map<std::string, std::vector<bool>>> cells; // by template, by row tag
    for (const ViewTemplate& t : AllTemplates()) {
        if (t.number != 2009 && t.number != 2010) continue;
        const Screen screen = Lay(t);
        const auto main = std::find_if(screen.pictures.begin(), screen.pictures.end(),
                                       [](const Placed& p) { return p.number == 2101 || p.number == 2102; });
        ASSERT_NE(main, screen.pictures.end()) << t.number;
        const std::optional<Picture> picture = LoadPicture(pack, main->number);
        ASSERT_TRUE(picture) << main->number;
        for (std::size_t i = 0; i < t.views.size(); ++i) {
            const std::string tag = TagText(t.views[i].tag);
            if (t.views[i].className != "TTradeCluster") continue;
            ASSERT_NE(std::find(tags.begin(), tags.end(), tag), tags.end()) << tag;
            const Box& row = screen.frames[i];
            cells[t.number][tag] = InkIn(*picture, {row.left, row.top, row.left + 82, row.top + 20});
        }
    }
    ASSERT_EQ(cells[2009].size(), tags.size());
    ASSERT_EQ(cells[2010].size(), tags.size());
    const auto inked = [](const std::vector<bool>& cell) { return std::count(cell.begin(), cell.end(), true); };
    for (const std::string& tag : tags) {
        const bool freedBeforeOil = tag == "rs6 " || tag == "ma5 ";
        const std::vector<bool>& withOil = cells[2010][tag];
        EXPECT_GE(inked(withOil), 40) << "row \"" << tag << "\" of 2010 shows no name";
        if (freedBeforeOil) {
            EXPECT_LE(inked(cells[2009][tag]), 4) << "row \"" << tag << "\" of 2009 is freed: its cell stays blank";
            continue;
        }
        const std::vector<bool>& beforeOil = cells[2009][tag];
        EXPECT_GE(inked(beforeOil), 40) << "row \"" << tag << "\" of 2009 shows no name";
        long same = 0, either = 0;
        for (std::size_t k = 0; k < beforeOil.size(); ++k) {
            same += beforeOil[k] && withOil[k];
            either += beforeOil[k] || withOil[k];
        }
        EXPECT_GE(same * 5, either * 4) << "row \"" << tag << "\" shows other marks in 2009 than in 2010";
        for (const std::string& other : tags) {
            if (other == tag || other == "rs6 " || other == "ma5 ") continue;
            EXPECT_NE(cells[2009][other], beforeOil) << "rows \"" << tag << "\" and \"" << other << "\" look alike";
        }
    }
}

// Marks the screens rely on their backgrounds for, since no view draws them: the newspaper's
// name in its masthead, on the university window the expert and the paper left of the
// counts of what a training costs and what the city has, and on the Board of Trade the
// merchant marine over the cargo space left that the screen writes right of the board.
TEST(BackgroundMarks, EachMarkIsInkedWhereTheScreenWantsIt) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    struct Mark {
        int picture;
        Box where;
        long least;
        const char* what;
    };
    const Mark marks[] = {
        {8452, {150, 18, 490, 60}, 600, "the newspaper's name in the masthead"},
        {9900, {15, 186, 36, 207}, 25, "the expert left of the expert cost"},
        {9900, {73, 186, 95, 207}, 25, "the paper left of the paper cost"},
        {9900, {15, 229, 36, 250}, 25, "the expert left of the experts the city has"},
        {9900, {73, 229, 95, 250}, 25, "the paper left of the paper the city has"},
        {2101, {598, 108, 622, 130}, 40, "the merchant marine above the cargo space left, before oil"},
        {2102, {598, 108, 622, 130}, 40, "the merchant marine above the cargo space left, with oil"},
    };
    for (const Mark& mark : marks) {
        const std::optional<Picture> picture = LoadPicture(pack, mark.picture);
        ASSERT_TRUE(picture) << mark.picture;
        const std::vector<bool> ink = InkIn(*picture, mark.where);
        EXPECT_GE(std::count(ink.begin(), ink.end(), true), mark.least) << mark.picture << ": " << mark.what;
    }
}

// The political map's key (5011) shows, left of each line where the key writes a name, the
// fill the map lays over that country: the powers 0 to 3 down the left column and 4 to 6 down
// the right, then the minor nations' fill. Each swatch's commonest colour is its fill's.
TEST(BackgroundMarks, ThePoliticalKeysSwatchesAreTheMapsFills) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    const std::optional<Picture> key = LoadPicture(pack, 5011);
    ASSERT_TRUE(key);
    const auto commonest = [](const Picture& p, const Box& b) {
        std::map<std::uint8_t, int> counts;
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x) ++counts[p.at(x, y)];
        return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    };
    constexpr int kBaselines[4] = {34, 59, 83, 108};
    for (int entry = 0; entry < 8; ++entry) {
        const std::optional<Picture> fill = LoadPicture(pack, entry < 7 ? 600 + entry : 699);
        ASSERT_TRUE(fill) << entry;
        const int left = entry < 4 ? 22 : 131, base = kBaselines[entry % 4];
        EXPECT_EQ(commonest(*key, {left + 2, base - 8, left + 16, base - 1}), commonest(*fill, {0, 0, fill->width, fill->height}))
            << "swatch " << entry;
    }
}

// The treaties, relations and trade keys (5013-5015) stand under the information panel's map
// key, whose captions the program writes at fixed points of the screen: beside each caption
// the key shows what the map paints for that state, the fills the map gives the countries
// (relation levels 0-5, 6-7 and 8-17 take entries 200-202, 203 and 204-208; the treaty
// statuses 64-68) or the marker it puts on them (cells of strip 804: 5% better terms 5, free
// goods 10, a boycott 11, a consulate 23, an embassy 24), left of the caption or, where named,
// right of it. Normal and restricted trade are left unmarked on the map and in the key.
TEST(BackgroundMarks, TheMapKeysShowWhatTheMapPaintsBesideEachCaption) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    const std::optional<Picture> strip = LoadPicture(pack, 804);
    ASSERT_TRUE(strip);
    constexpr int kKeyLeft = 325, kKeyTop = 357; // the key's corner on the screen
    // The map's fills, to see that a swatch shows no state but its own.
    std::vector<std::uint8_t> mapFills;
    for (int i = 64; i <= 68; ++i) mapFills.push_back(static_cast<std::uint8_t>(i));
    for (int i = 200; i <= 208; ++i) mapFills.push_back(static_cast<std::uint8_t>(i));
    const struct {
        const char* what;
        int picture, h, v; // the caption's point on the screen
        std::vector<std::uint8_t> fills;
        int marker;
        int from, to; // the screen columns where the marker's left edge may lie
    } cases[] = {
        {"invite into empire", 5013, 361, 400, {64}, -1, 0, 0},
        {"alliance", 5013, 361, 419, {65}, -1, 0, 0},
        {"non-aggression pact", 5013, 361, 459, {66}, -1, 0, 0},
        {"peace", 5013, 485, 391, {67}, -1, 0, 0},
        {"declare war", 5013, 485, 408, {68}, -1, 0, 0},
        {"consulate: left of the caption", 5013, 485, 425, {}, 23, 463, 469},
        {"embassy: right of the word, left of the pact's caption", 5013, 485, 459, {}, 24, 535, 545},
        {"friendly", 5014, 363, 425, {204, 205, 206, 207, 208}, -1, 0, 0},
        {"neutral", 5014, 498, 425, {203}, -1, 0, 0},
        {"hostile", 5014, 363, 459, {200, 201, 202}, -1, 0, 0},
        {"favoured, 5% better: after the word", 5015, 339, 408, {}, 5, 391, 420},
        {"favoured, free goods: before the icons", 5015, 339, 408, {}, 10, 391, 420},
        {"boycott: left of the caption", 5015, 486, 459, {}, 11, 464, 470},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Picture> key = LoadPicture(pack, c.picture);
        ASSERT_TRUE(key);
        const int h = c.h - kKeyLeft, base = c.v - kKeyTop;
        if (!c.fills.empty()) {
            // The swatch: on the rows of the caption's letters, in the 28 pixels left of it.
            std::map<std::uint8_t, int> counts;
            for (int y = base - 9; y < base; ++y)
                for (int x = h - 30; x < h - 2; ++x) ++counts[key->at(x, y)];
            for (const std::uint8_t fill : mapFills) {
                const bool wanted = std::find(c.fills.begin(), c.fills.end(), fill) != c.fills.end();
                if (wanted) EXPECT_GE(counts[fill], 12) << "entry " << int(fill);
                else EXPECT_EQ(counts[fill], 0) << "entry " << int(fill);
            }
        }
        if (c.marker >= 0) {
            // The marker's inner pixels (those whose neighbours all belong to the cell's
            // marker too) found as they are in the strip, on the caption's line.
            const int cell = c.marker * 16;
            const auto inner = [&](int x, int y) {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= 16 || sy >= 16 || strip->at(cell + sx, sy) == 16) return false;
                    }
                return true;
            };
            int best = 0, total = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) total += inner(x, y) ? 1 : 0;
            ASSERT_GT(total, 40);
            for (int left = c.from - kKeyLeft; left <= c.to - kKeyLeft; ++left)
                for (int top = base - 16; top <= base - 8; ++top) {
                    int same = 0;
                    for (int y = 0; y < 16; ++y)
                        for (int x = 0; x < 16; ++x)
                            if (inner(x, y) && key->at(left + x, top + y) == strip->at(cell + x, y)) ++same;
                    best = std::max(best, same);
                }
            EXPECT_GE(best * 10, total * 9) << "marker cell " << c.marker;
        }
    }
}

// The grant markers (cells 13-16 made once, 17-20 every turn, for $1,000, $3,000, $5,000 and
// $10,000) count the amount in one to four dots across the middle, and a grant made every
// turn does not look like one made once.
TEST(BackgroundMarks, EachGrantMarkerCountsItsAmountAndShowsHowOften) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    const std::optional<Picture> strip = LoadPicture(pack, 804);
    ASSERT_TRUE(strip);
    for (int cell = 13; cell <= 20; ++cell) {
        int runs = 0;
        bool in = false;
        for (int x = 2; x < 14; ++x) {
            const bool dark = IndexLuminance(strip->at(cell * 16 + x, 8)) < 0.05;
            runs += dark && !in ? 1 : 0;
            in = dark;
        }
        EXPECT_EQ(runs, (cell - 13) % 4 + 1) << "cell " << cell;
    }
    for (int amount = 0; amount < 4; ++amount) {
        int differ = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                differ += strip->at((13 + amount) * 16 + x, y) != strip->at((17 + amount) * 16 + x, y) ? 1 : 0;
        EXPECT_GE(differ, 60) << "amount " << amount;
    }
}

// The end-of-battle window writes its outcome, place and casualties (colour code 4) over the
// power's victory or defeat picture from 163 pixels down to the button: all of that band is a
// ground the text stands out from, whatever the scene above it shows.
TEST(BackgroundMarks, TheBattleEndsTextsLieOnAGroundTheyStandOutFrom) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    const double ink = IndexLuminance(gfx::palette_roles::kTextCodeIndex[4]);
    for (const int first : {3821, 3835})
        for (int power = 0; power < 7; ++power) {
            const std::optional<Picture> picture = LoadPicture(pack, first + power);
            ASSERT_TRUE(picture) << first + power;
            long plain = 0, all = 0;
            for (int y = 163; y < 312; ++y)
                for (int x = 13; x < 223; ++x, ++all) plain += Contrast(IndexLuminance(picture->at(x, y)), ink) >= 4.5 ? 1 : 0;
            EXPECT_GE(plain * 100, all * 97) << "picture " << first + power;
        }
}

// The preferences screen's sliders carry no option of their own: the captions "txta" and
// "txtb" (the first two options' "on" texts) stand under them and name what each sets.
TEST(SliderCaptions, EachCaptionNamesTheSliderAboveIt) {
    gfx::Pack language;
    ASSERT_TRUE(language.open(std::string(KV_GAME_DIR) + "/english.klb")) << language.error();
    const auto text = [&](std::uint32_t id) {
        const auto s = language.find(gfx::PackType::String, id);
        return std::string(reinterpret_cast<const char*>(s.data()), s.size());
    };
    const ViewTemplate* screen = nullptr;
    const std::vector<ViewTemplate> all = AllTemplates();
    for (const ViewTemplate& t : all)
        if (t.number == 4150) screen = &t;
    ASSERT_NE(screen, nullptr);
    const auto find = [&](const char* tag) -> const TemplateView* {
        std::uint32_t wanted = 0;
        if (!TagFromText(tag, wanted)) return nullptr;
        for (const TemplateView& v : screen->views)
            if (v.tag == wanted) return &v;
        return nullptr;
    };
    // Option k's "on" text is entry 16 + 2k of the preferences' caption list.
    const struct {
        const char* caption;
        std::uint32_t string;
    } captions[] = {{"txta", 1005117}, {"txtb", 1005119}};
    const struct {
        const char* slider;
        const char* word;
    } sliders[] = {{"soun", "Sound"}, {"musi", "Music"}};
    for (const auto& s : sliders) {
        const TemplateView* slider = find(s.slider);
        ASSERT_NE(slider, nullptr) << s.slider;
        int under = 0;
        for (const auto& c : captions) {
            const TemplateView* caption = find(c.caption);
            ASSERT_NE(caption, nullptr) << c.caption;
            const bool below = caption->v >= slider->v + slider->height && caption->h < slider->h + slider->width &&
                               caption->h + caption->width > slider->h;
            if (!below) continue;
            ++under;
            EXPECT_NE(text(c.string).find(s.word), std::string::npos)
                << c.caption << " under slider " << s.slider << " reads \"" << text(c.string) << "\"";
        }
        EXPECT_EQ(under, 1) << "one caption stands under slider " << s.slider;
    }
}

// The status report shows only its chosen tab's picture; the other tabs are hidden views that
// still take clicks, so the report's ground shows each tab where it stands, marked with its
// statistic's symbol and set apart from the chosen look.
TEST(ButtonFaces, TheStatusReportsGroundShowsEveryTabApartFromTheChosenLook) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    const std::optional<Picture> ground = LoadPicture(pack, 4300);
    ASSERT_TRUE(ground);
    const std::vector<ViewTemplate> all = AllTemplates();
    const auto report = std::find_if(all.begin(), all.end(), [](const ViewTemplate& t) { return t.number == 4300; });
    ASSERT_NE(report, all.end());
    int tabs = 0;
    for (const TemplateView& v : report->views) {
        std::uint32_t first = 0, last = 0;
        ASSERT_TRUE(TagFromText("tab0", first) && TagFromText("tab9", last));
        if (v.tag < first || v.tag > last) continue;
        ++tabs;
        const std::string where = "tab " + std::to_string(v.tag - first) + " at (" + std::to_string(v.h) + ", " + std::to_string(v.v) + ")";
        const Box box{v.h, v.v, v.h + v.width, v.v + v.height};
        EXPECT_TRUE(FaceMarked(*ground, box).value_or(false)) << where << ": blank ground under a hidden tab";
        const std::optional<Picture> chosen = LoadPicture(pack, v.picture);
        ASSERT_TRUE(chosen) << v.picture;
        ASSERT_EQ(chosen->width, v.width);
        ASSERT_EQ(chosen->height, v.height);
        double difference = 0;
        for (int y = 0; y < v.height; ++y)
            for (int x = 0; x < v.width; ++x)
                difference += std::abs(IndexLuminance(chosen->at(x, y)) - IndexLuminance(ground->at(v.h + x, v.v + y)));
        EXPECT_GT(difference / (v.width * v.height), 0.03) << where << ": the ground's tab looks like the chosen one";
    }
    EXPECT_EQ(tabs, 10);
}

namespace {

// The small building windows (a content view that is a TIndustryView or TTradeSchoolView):
// the template laid out in the window's coordinates and the window's picture.
struct BuildingWindow {
    const ViewTemplate* t;
    Screen screen;
    Picture picture;
};
// The windows whose content view is of one of these classes: by default the small
// building windows.
std::vector<BuildingWindow> BuildingWindows(const gfx::Pack& pack, const std::vector<ViewTemplate>& all,
                                            const std::set<std::string>& classes = {"TIndustryView",
                                                                                    "TTradeSchoolView"}) {
    std::vector<BuildingWindow> windows;
    for (const ViewTemplate& t : all) {
        if (t.views.size() < 2) continue;
        const TemplateView& content = t.views[1];
        if (!classes.count(content.className)) continue;
        std::optional<Picture> picture = LoadPicture(pack, content.picture);
        EXPECT_TRUE(picture) << "picture " << content.picture << " of template " << t.number;
        if (picture) windows.push_back({&t, Lay(t), *picture});
    }
    return windows;
}

// A lack mark: a text of 14 by 14 that the window's content view holds itself.
bool IsLackMark(const TemplateView& v) { return v.depth == 2 && v.className == "TStaticText" && v.width == 14 && v.height == 14; }

} // namespace

// Every text a building window writes, with the plate laid under it (3 pixels wider on each
// side and 2 higher and lower, with its brass line one more), lies on the paper inside the
// window's frame, wherever the window puts it: the counts of the lowest order row came down
// onto the frame.
TEST(BuildingWindows, EveryTextAndItsPlateLieInsideTheFrame) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    const std::vector<ViewTemplate> all = AllTemplates();
    const std::vector<BuildingWindow> windows = BuildingWindows(pack, all);
    ASSERT_GE(windows.size(), 12u);
    for (const BuildingWindow& w : windows) {
        // The frame's width: the dark wood from the left edge in along the middle row.
        int frame = 0;
        while (frame < w.picture.width / 2 && IndexLuminance(w.picture.at(frame, w.picture.height / 2)) < 0.3) ++frame;
        ASSERT_GT(frame, 0) << "template " << w.t->number << " has no frame";
        for (const Text& text : w.screen.texts) {
            const Box& b = text.box;
            const std::string where = "template " + std::to_string(w.t->number) + ", text " + text.what + " at (" +
                                      std::to_string(b.left) + ", " + std::to_string(b.top) + ")";
            EXPECT_GE(b.left - 4, frame) << where;
            EXPECT_GE(b.top - 3, frame) << where;
            EXPECT_LE(b.right + 4, w.picture.width - frame) << where;
            EXPECT_LE(b.bottom + 3, w.picture.height - frame) << where;
        }
        // An order row moves its count under the end of its band: 2 pixels below the bar,
        // anywhere from 2 left of the bar's start to 2 left of its end.
        for (std::size_t i = 1; i < w.t->views.size(); ++i) {
            if (TagText(w.t->views[i].tag) != "bar " || TagText(w.t->views[i - 1].tag) != "move") continue;
            const Box& bar = w.screen.frames[i];
            const TemplateView& count = w.t->views[i - 1];
            const std::string where = "template " + std::to_string(w.t->number) + ", the count under the bar at (" +
                                      std::to_string(bar.left) + ", " + std::to_string(bar.top) + ")";
            EXPECT_GE(bar.left - 2 - 4, frame) << where;
            EXPECT_LE(bar.right - 2 + count.width + 4, w.picture.width - frame) << where;
            EXPECT_LE(bar.bottom + 2 + count.height + 2, w.picture.height - frame) << where; // its track may meet the frame
        }
    }
}

// A lack mark (a red "X" the window shows when the city lacks an input) lies on plain paper:
// no plate of a caption beside it, no picture and no ink under it; and the input it stands
// for is drawn just left of it, part of the building's equation. The money marks of the
// training school stand beside the cost the window writes instead.
TEST(BuildingWindows, EachLackMarkLiesOnPaperRightOfItsInput) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    const std::vector<ViewTemplate> all = AllTemplates();
    int marks = 0;
    for (const BuildingWindow& w : BuildingWindows(pack, all)) {
        for (std::size_t i = 0; i < w.t->views.size(); ++i) {
            const TemplateView& v = w.t->views[i];
            if (!IsLackMark(v)) continue;
            ++marks;
            const Box& b = w.screen.frames[i];
            const std::string where = "template " + std::to_string(w.t->number) + ", mark \"" + TagText(v.tag) + "\" at (" +
                                      std::to_string(b.left) + ", " + std::to_string(b.top) + ")";
            double darkest = 1;
            for (int y = b.top; y < b.bottom; ++y)
                for (int x = b.left; x < b.right; ++x) darkest = std::min(darkest, IndexLuminance(w.picture.at(x, y)));
            EXPECT_GT(darkest, 0.4) << where << ": something dark lies under the mark";
            if (TagText(v.tag).rfind("mon", 0) == 0) continue;
            // The input's outline and colours set it off from the paper under the mark.
            const double paper = IndexLuminance(w.picture.at(b.left + 1, b.top + 1));
            int inked = 0;
            for (int y = b.top - 16; y < b.top + 4; ++y)
                for (int x = b.left - 21; x < b.left - 1; ++x) inked += Contrast(IndexLuminance(w.picture.at(x, y)), paper) >= 3;
            EXPECT_GE(inked, 25) << where << ": no input drawn left of it";
        }
    }
    EXPECT_GE(marks, 20);
}

// The ground of a building window, small or large (the armory, the shipyard, the
// university), is plain paper: between the parts the window shows (its views and the
// plates under its texts) no picture shows through, such as a faint building.
TEST(BuildingWindows, TheGroundBetweenTheViewsIsPlainPaper) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    const std::vector<ViewTemplate> all = AllTemplates();
    const std::vector<BuildingWindow> windows = BuildingWindows(
        pack, all, {"TIndustryView", "TTradeSchoolView", "TArmoryView", "TShipyardView", "TUniversityView"});
    ASSERT_GE(windows.size(), 15u);
    for (const BuildingWindow& w : windows) {
        if (w.t->views[1].className == "TTradeSchoolView") continue; // its equations stand between its rows
        const int margin = 16; // the frame and the paper's shaded edge
        std::vector<double> ground;
        for (int y = margin; y < w.picture.height - margin; ++y)
            for (int x = margin; x < w.picture.width - margin; ++x) {
                bool free = true;
                for (std::size_t i = 2; i < w.screen.frames.size() && free; ++i) {
                    const Box& f = w.screen.frames[i];
                    free = x < f.left - 5 || x >= f.right + 5 || y < f.top - 4 || y >= f.bottom + 4;
                }
                if (free) ground.push_back(IndexLuminance(w.picture.at(x, y)));
            }
        ASSERT_GT(ground.size(), 100u) << "template " << w.t->number;
        std::sort(ground.begin(), ground.end());
        const double paper = ground[ground.size() / 2];
        // The darkest fiftieth of the ground stays close to the paper's own shade.
        EXPECT_LT(Contrast(paper, ground[ground.size() / 50]), 1.35)
            << "template " << w.t->number << ": a picture shows in the ground";
    }
}

// The armory writes a unit's statistics at the top of its plaque and the costs and stock
// across its lower half; the unit's figure stands in the upper right corner, clear of them
// (it stood in the middle, under the statistics), beside the names of the statistics (bare
// figures read as nothing). Every dark pixel inside the plaque's frame lies in that corner or
// among the cost columns' heads.
TEST(BuildingWindows, TheArmorysFigureStandsClearOfItsStatistics) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    // The figure and the statistics' names keep to the upper right corner; the heads of the
    // cost columns (a worker, the materials) to the band between the "Cost" caption and the
    // costs, left of the money.
    const Box corner{112, 0, 179, 95}, heads{0, 99, 127, 113};
    const auto in = [](const Box& b, int x, int y) { return x >= b.left && x < b.right && y >= b.top && y < b.bottom; };
    for (int number = 7580; number <= 7599; ++number) {
        const std::optional<Picture> plaque = LoadPicture(pack, number);
        ASSERT_TRUE(plaque) << number;
        int inCorner = 0, inHeads = 0, elsewhere = 0;
        for (int y = 6; y < plaque->height - 6; ++y)
            for (int x = 6; x < plaque->width - 6; ++x) {
                if (IndexLuminance(plaque->at(x, y)) >= 0.2) continue;
                ++(in(corner, x, y) ? inCorner : in(heads, x, y) ? inHeads : elsewhere);
            }
        EXPECT_GE(inCorner, 100) << "plaque " << number << ": no figure in its corner";
        EXPECT_GE(inHeads, 10) << "plaque " << number << ": no heads over its cost columns";
        // A name right of each of the first three statistics (the window writes them at 75, 3,
        // 19 and 34, 36 x 18 each; the fourth is a word of its own).
        for (const int top : {3, 19, 34}) {
            int name = 0;
            for (int y = top + 4; y < top + 14; ++y)
                for (int x = 113; x < 176; ++x) name += IndexLuminance(plaque->at(x, y)) < 0.2 ? 1 : 0;
            EXPECT_GE(name, 15) << "plaque " << number << ": no name beside the statistic at " << top;
        }
        EXPECT_EQ(elsewhere, 0) << "plaque " << number << ": something dark outside the figure's corner";
    }
}

// The new-technology screen writes the technology's name and account in its text view
// (305, 335; 296 x 122) over the announcement's picture: the view's lines lie on the plain
// paper of the picture's plate, clear of the engraving's frame and the plate's own edges
// (the plate began below the view's first line and ended left of its right end). The
// name and the longest account take six lines of 15 pixels: the view's last rows, where
// the paper shades into the window's brass frame, hold no text.
TEST(TechnologyAnnouncements, TheTextLiesOnThePlatesPlainPaper) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    const Box text{305, 335, 305 + 296, 335 + 6 * 15};
    int checked = 0;
    for (int number = 2199; number <= 2227; ++number) {
        const std::optional<Picture> picture = LoadPicture(pack, number);
        if (!picture || picture->width != 640 || picture->height != 480) continue;
        ++checked;
        std::vector<double> ground;
        for (int y = text.top; y < text.bottom; ++y)
            for (int x = text.left; x < text.right; ++x) ground.push_back(IndexLuminance(picture->at(x, y)));
        std::sort(ground.begin(), ground.end());
        const double paper = ground[ground.size() / 2];
        EXPECT_LT(Contrast(paper, ground[ground.size() / 200]), 1.35) << "picture " << number << ": a line crosses the text";
    }
    EXPECT_GE(checked, 20);
}

namespace {

// The spread of luminance over a box of a picture, between its lightest and darkest tenths:
// small on a bare ground, large where an object with its lights and shadows stands.
double LuminanceSpread(const Picture& picture, const Box& b) {
    std::vector<double> l;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x) l.push_back(IndexLuminance(picture.at(x, y)));
    std::sort(l.begin(), l.end());
    return l.empty() ? 0 : l[l.size() * 9 / 10] - l[l.size() / 10];
}

// The share of a box's pixels lighter than a luminance.
double LightShare(const Picture& picture, const Box& b, double luminance) {
    int light = 0, all = 0;
    for (int y = b.top; y < b.bottom; ++y)
        for (int x = b.left; x < b.right; ++x, ++all) light += IndexLuminance(picture.at(x, y)) > luminance;
    return all ? static_cast<double>(light) / all : 0;
}

} // namespace

// The ministers' windows answer clicks on the things on the minister's desk and shelves: each
// click zone of their templates shows a thing there (a volume, the globe, the gun, the train),
// where the bare back of a shelf would show an even dark.
TEST(BackgroundMarks, EveryClickZoneOfAMinistersWindowShowsAThing) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    constexpr double kThingSpread = 0.08;
    int zones = 0;
    for (const ViewTemplate& t : AllTemplates()) {
        if (t.number != 8900 && t.number != 9600 && t.number != 9700) continue;
        const std::optional<Picture> picture = LoadPicture(pack, t.number);
        ASSERT_TRUE(picture) << t.number;
        for (const TemplateView& v : t.views) {
            if (v.className != "TControl") continue;
            ++zones;
            const Box zone{v.h, v.v, v.h + v.width, v.v + v.height};
            ASSERT_TRUE(zone.left >= 0 && zone.top >= 0 && zone.right <= picture->width && zone.bottom <= picture->height);
            EXPECT_GE(LuminanceSpread(*picture, zone), kThingSpread) << "window " << t.number << ", zone " << TagText(v.tag);
        }
        // The probe tells a bare shelf from a thing: the interior minister's lower shelf is bare
        // on the left.
        if (t.number == 9700) {
            EXPECT_LT(LuminanceSpread(*picture, {222, 172, 320, 240}), kThingSpread) << "a bare shelf";
        }
    }
    EXPECT_EQ(zones, 6 + 3 + 3) << "the three windows' click zones";
}

// The credits are written in pale letters from (51, 19), the first lines down to about 140:
// the board under them is plain and dark, no gilt ornament or lamp reaching in.
TEST(BackgroundMarks, TheCreditsFirstLinesLieOnThePlainBoard) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    const std::optional<Picture> picture = LoadPicture(pack, 4590);
    ASSERT_TRUE(picture);
    EXPECT_EQ(LightShare(*picture, {51, 19, 566, 140}, 0.08), 0.0);
}

} // namespace text_legibility_test
