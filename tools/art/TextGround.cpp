#include "art/TextGround.h"

#include "Gen.h"
#include "art/Panels.h"
#include "templates/TemplateData.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>

namespace kvtools::art::ground {

namespace {

// Every template of the folder, read once per folder, in number order.
const std::vector<ViewTemplate>& Templates(const std::string& assets) {
    static std::mutex lock;
    static std::map<std::string, std::vector<ViewTemplate>> read;
    const std::lock_guard<std::mutex> hold(lock);
    auto found = read.find(assets);
    if (found != read.end()) return found->second;
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder = std::filesystem::path(assets) / "templates";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<ViewTemplate> all;
    for (const auto& file : files) {
        const std::vector<std::uint8_t> bytes = ReadFile(file.string());
        std::vector<ViewTemplate> templates;
        std::string error;
        if (!ParseTemplateSource(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), templates, error))
            throw GenError(file.string() + ": " + error);
        all.insert(all.end(), templates.begin(), templates.end());
    }
    std::sort(all.begin(), all.end(), [](const ViewTemplate& a, const ViewTemplate& b) { return a.number < b.number; });
    return read.emplace(assets, std::move(all)).first->second;
}

std::string TagText(std::uint32_t tag) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((tag >> shift) & 0xFF);
    return s;
}

struct Frame {
    int left, top, right, bottom;
    bool holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// A view shows its picture's own top-left corner unscaled. A frame larger than the picture
// borrows it as a backdrop (the developer's windows lay the dialogs' parchment over the whole
// window): the picture is shaped for the windows that show it whole, and a borrower's texts
// lay no labels on it.
void AddSpotsOf(const ViewTemplate& t, int picture, int width, int height, std::vector<TextSpot>& out,
                bool everyView = false) {
    std::vector<Frame> frames;
    std::vector<std::string> classes;
    std::vector<bool> shown;
    struct Placed {
        int number;
        Frame at;
    };
    std::vector<Placed> pictures;
    for (const TemplateView& v : t.views) {
        const auto depth = static_cast<std::size_t>(v.depth);
        frames.resize(depth);
        classes.resize(depth);
        shown.resize(depth);
        const int h = depth == 0 ? 0 : frames.back().left + v.h, top = depth == 0 ? 0 : frames.back().top + v.v;
        const Frame at{h, top, h + v.width, top + v.height};
        const bool visible = v.shown != 0 && (depth == 0 || shown.back());
        const std::string holder = depth == 0 ? "" : classes.back();
        frames.push_back(at);
        classes.push_back(v.className);
        shown.push_back(visible);
        // A picture button shows its picture only while pressed: no text lies on it.
        if (v.Has(kSettingPicture) && visible && v.picture > 0 && v.className.find("Button") == std::string::npos)
            pictures.push_back({v.picture, at});
        // A screen's info bar ("curs") has no text in its template, but the program writes
        // the help of whatever lies under the pointer in it.
        const bool infoBar = v.className == "TInfoBarText" && TagText(v.tag) == "curs";
        if (!v.Has(kSettingText) && !infoBar && !everyView) continue;
        const int mx = (at.left + at.right) / 2, my = (at.top + at.bottom) / 2;
        const Placed* under = nullptr;
        for (const Placed& p : pictures)
            if (p.at.holds(mx, my)) under = &p;
        if (!under || under->number != picture) continue;
        if (under->at.right - under->at.left > width || under->at.bottom - under->at.top > height) continue;
        out.push_back({TagText(v.tag), v.className, holder, static_cast<double>(at.left - under->at.left),
                       static_cast<double>(at.top - under->at.top), static_cast<double>(at.right - under->at.left),
                       static_cast<double>(at.bottom - under->at.top), visible});
    }
}

// The luminance that a share of the pixels under the box stays below.
double LuminanceAt(const Image& img, const TextSpot& s, double share) {
    std::vector<double> l;
    for (int y = static_cast<int>(s.y0); y < s.y1; ++y)
        for (int x = static_cast<int>(s.x0); x < s.x1; ++x)
            if (img.inside(x, y)) l.push_back(Luminance(img.at(x, y)));
    if (l.empty()) return 0.5;
    std::sort(l.begin(), l.end());
    return l[std::min(l.size() - 1, static_cast<std::size_t>(static_cast<double>(l.size()) * share))];
}

} // namespace

std::vector<TextSpot> TextSpotsOn(const ArtRequest& r) {
    std::vector<TextSpot> spots;
    if (r.assets.empty()) return spots;
    for (const ViewTemplate& t : Templates(r.assets)) AddSpotsOf(t, r.number, r.width, r.height, spots);
    return spots;
}

std::vector<TextSpot> ViewSpotsOn(const ArtRequest& r) {
    std::vector<TextSpot> spots;
    if (r.assets.empty()) return spots;
    for (const ViewTemplate& t : Templates(r.assets)) AddSpotsOf(t, r.number, r.width, r.height, spots, true);
    return spots;
}

void LightLabel(Image& img, double x0, double y0, double x1, double y1, int seed) {
    panel::PaperPanel(img, x0 - 3, y0 - 2, x1 + 3, y1 + 2, seed);
}

void DarkLabel(Image& img, double x0, double y0, double x1, double y1, int seed) {
    panel::Wood(img, x0 - 3, y0 - 2, x1 + 3, y1 + 2, seed, style::kWoodDark);
    panel::Bevel(img, x0 - 3, y0 - 2, x1 + 3, y1 + 2, 1, false);
    panel::InkBox(img, x0 - 4, y0 - 3, x1 + 4, y1 + 3, style::kBrass);
}

void MiddleLabel(Image& img, double x0, double y0, double x1, double y1) {
    // One flat tone that both a pale and a dark text stand out from.
    img.rect(x0 - 3, y0 - 2, x1 + 3, y1 + 2, Rgb{128, 118, 100});
    panel::InkBox(img, x0 - 4, y0 - 3, x1 + 4, y1 + 3, style::kInk);
}

void SetOffTexts(Image& img, const ArtRequest& r, const std::function<Ink(const TextSpot&)>& ink, int shownAs) {
    ArtRequest place = r;
    if (shownAs > 0) place.number = shownAs;
    SetOffSpots(img, TextSpotsOn(place), ink, r.number);
}

void SetOffSpots(Image& img, const std::vector<TextSpot>& spots, const std::function<Ink(const TextSpot&)>& ink, int seedBase) {
    // Where two plates overlap, the smaller is laid after the larger, and of two alike the
    // one of a text shown from the start after that of a text the program shows later: each
    // stands whole, a figure's plate not hidden under a caption's wider one. Each plate keeps
    // its grain (its seed) from its place in the layout.
    std::vector<std::size_t> order(spots.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto area = [&](std::size_t i) { return (spots[i].x1 - spots[i].x0) * (spots[i].y1 - spots[i].y0); };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (area(a) != area(b)) return area(a) > area(b);
        return !spots[a].shown && spots[b].shown;
    });
    for (const std::size_t i : order) {
        const TextSpot& s = spots[i];
        const int seed = seedBase + 1 + static_cast<int>(i);
        switch (ink(s)) {
        case Ink::Light: // the lightest quarter of the ground stays dark under a light text
            if (LuminanceAt(img, s, 0.75) > 0.16) DarkLabel(img, s.x0, s.y0, s.x1, s.y1, seed);
            break;
        case Ink::Dark: // and the darkest quarter light under a dark one
            if (LuminanceAt(img, s, 0.25) < 0.5) LightLabel(img, s.x0, s.y0, s.x1, s.y1, seed);
            break;
        case Ink::Either: MiddleLabel(img, s.x0, s.y0, s.x1, s.y1); break;
        case Ink::Own: break;
        }
    }
}

} // namespace kvtools::art::ground
