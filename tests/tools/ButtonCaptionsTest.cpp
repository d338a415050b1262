// The words the pictures carry for the buttons over them say what those buttons do: every
// template of assets/templates/ is read, and every picture it shows that the art letters
// (its captions) is laid where the template puts it; a caption on, under, over or right of a
// button is the button's label, and the table of support/ButtonLabels.h gives, for each such
// button, what its tag does and the words its label must read. Words moved to another
// button, a new caption the table does not know and a caption gone all fail.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Canvas.h"
#include "art/ScreenParts.h"
#include "support/ButtonLabels.h"
#include "support/paths/TestPaths.h"
#include "templates/TemplateData.h"

namespace button_captions_test {

namespace {

using button_labels::Box;
using button_labels::Row;

// The classes of the views a player clicks (a plain control is a click zone).
const std::set<std::string, std::less<>>& ButtonClasses() {
    static const std::set<std::string, std::less<>> classes = {
        "TControl", "TPictureButton", "T2PictureButton", "TAlwaysPictureButton", "TClickZone", "TUpDownPictureButton",
        "TRadioPictureButton", "TCzechBox", "TMadnessButton", "TToggleButton", "TButton", "TPageCorner",
        "TTwoPicSlider", "TSidewaysArrow", "TOverlayRadioButton", "TTextPictureButton", "TOnOffRadioButton",
        "TPictureRadioButton", "TNumberedArrowButton"};
    return classes;
}

std::string TagText(std::uint32_t tag) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((tag >> shift) & 0xFF);
    return s;
}

// A view where it stands in its template's root.
struct Placed {
    const TemplateView* view;
    Box box;
};

std::vector<Placed> Place(const ViewTemplate& t) {
    std::vector<Placed> placed;
    std::vector<std::pair<int, int>> origins; // of the views on the path, by depth
    for (const TemplateView& v : t.views) {
        origins.resize(static_cast<std::size_t>(v.depth));
        int h = 0, top = 0;
        for (const auto& [oh, ov] : origins) h += oh, top += ov;
        // The root stands at the origin: its own location is where its window opens.
        const int left = v.depth == 0 ? 0 : h + v.h, y = v.depth == 0 ? 0 : top + v.v;
        placed.push_back(Placed{&v, Box{left, y, left + v.width, y + v.height}});
        origins.emplace_back(v.depth == 0 ? 0 : v.h, v.depth == 0 ? 0 : v.v);
    }
    return placed;
}

std::vector<ViewTemplate> ReadTemplates() {
    std::vector<ViewTemplate> templates;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(KV_SOURCE_DIR) + "/assets/templates")) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        EXPECT_TRUE(ParseTemplateSource(text.str(), templates, error)) << entry.path() << ": " << error;
    }
    return templates;
}

TEST(ButtonCaptions, EveryCaptionedButtonOfEveryTemplateReadsWhatItsTagDoes) {
    std::set<const Row*> met;
    int captions = 0;
    for (const ViewTemplate& t : ReadTemplates()) {
        const std::vector<Placed> placed = Place(t);
        for (const Placed& p : placed) {
            if (p.view->picture <= 0) continue;
            for (const auto& c : kvtools::art::screens::CaptionsOf(p.view->picture, p.view->width, p.view->height)) {
                ++captions;
                // The words centred in the caption's box, in the art's letters.
                const int w = kvtools::Canvas::TextWidth(c.words), h = kvtools::Canvas::TextHeight();
                const int left = p.box.left + c.x + (c.w - w) / 2, top = p.box.top + c.y + (c.h - h) / 2;
                const Box words{left, top, left + w, top + h};
                // The button the words lie on, else the nearest they label.
                const Placed* labelled = nullptr;
                int nearest = 0;
                for (const Placed& b : placed) {
                    if (!ButtonClasses().count(b.view->className) || !button_labels::Labels(words, b.box)) continue;
                    const bool on = words.CentreH() >= b.box.left && words.CentreH() < b.box.right &&
                                    words.CentreV() >= b.box.top && words.CentreV() < b.box.bottom;
                    const int distance = on ? -1 : std::abs(words.CentreH() - b.box.CentreH()) + std::abs(words.CentreV() - b.box.CentreV());
                    if (!labelled || distance < nearest) labelled = &b, nearest = distance;
                }
                if (!labelled) continue;
                const std::string tag = TagText(labelled->view->tag);
                const Row* row = nullptr;
                for (const Row& r : button_labels::Table())
                    if (!row && !met.count(&r) && r.source == button_labels::Source::kPicture && r.templateNumber == t.number &&
                        tag == r.tag && std::string(r.label) == c.words)
                        row = &r;
                if (!row) {
                    ADD_FAILURE() << "template " << t.number << ", button '" << tag << "' carries \"" << c.words
                                  << "\" in picture " << p.view->picture << ", which the table does not know";
                    continue;
                }
                met.insert(row);
            }
        }
    }
    EXPECT_GT(captions, 0) << "the art letters some pictures";
    for (const Row& r : button_labels::Table())
        if (r.source == button_labels::Source::kPicture && !met.count(&r))
            ADD_FAILURE() << "template " << r.templateNumber << ", button '" << r.tag << "' (" << r.does
                          << ") carries no caption; the table says \"" << r.label << "\"";
}

} // namespace

} // namespace button_captions_test
