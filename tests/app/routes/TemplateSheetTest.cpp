// The contact sheet of the templates: with KV_TEMPLATE_SHEET=<folder> in the environment, the
// program is started headless from the built game, a new game is played to its first map (the
// fixture game), and every numbered template of assets/templates is drawn over it: the screens
// shown by the view manager as the game shows them, the windows built from their templates and
// opened in the middle of the map. Each is written as <number>.png, and pages of them at half
// size, named under each, as sheet-<n>.png, for review by eye beside the title picture.
// Without the variable the test is skipped: it is a review tool run by the contact-sheet target.
//
// A template drawn out of its context shows what its template and pictures give it: a window
// whose view asks the game for what it shows (a city, a battle) before it is set up shows its
// frame and pictures and is noted on its page as drawn bare.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RoutesProgram.h"
#include "app/Screenshot.h"
#include "framework/Failure.h"
#include "framework/Window.h"
#include "gfx/PortDC.h"
#include "gfx/QuickDraw.h"
#include "host/AssetMgr.h"
#include "port/plat/Platform.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "support/Playthrough.h"

namespace template_sheet_test {

namespace {

// The templates the view manager shows as screens of the main window; the others are windows.
constexpr std::int16_t kScreens[] = {952,  1351, 1500, 1501, 1502, 1503, 1504, 1508, 1509, 2008, 2009, 2010, 2011, 2013,
                                     2014, 2016, 2200, 2300, 3800, 4150, 4175, 4300, 8450, 8451, 8500, 8800};

bool IsScreen(std::int16_t number) {
    for (const std::int16_t screen : kScreens)
        if (screen == number) return true;
    return false;
}

struct Shot {
    std::int16_t number;
    std::string note; // "" when drawn as in the game
    std::vector<std::uint8_t> pixels; // 640 x 480, top row first
};

std::vector<std::uint8_t> CanvasPixels() {
    const pixel::Surface& canvas = plat::Current().display().canvas();
    std::vector<std::uint8_t> pixels;
    pixels.reserve(640 * 480);
    for (int y = 0; y < 480; ++y) pixels.insert(pixels.end(), canvas.imageRow(y), canvas.imageRow(y) + 640);
    return pixels;
}

constexpr std::uint32_t kPageGround = 0x00202830u, kPageInk = 0x00D8F0F8u;

// Pages of 4 x 4 shots at half size, each named (and noted) under it, on a dark ground.
// Answers the colours the pages' ground and labels are written in (the game's nearest).
std::pair<std::uint32_t, std::uint32_t> WritePages(const std::string& folder, const std::vector<Shot>& shots) {
    constexpr int kColumns = 4, kRows = 4, kW = 320, kH = 240, kLabel = 16, kGap = 8;
    constexpr int kPageW = kColumns * (kW + kGap) + kGap, kPageH = kRows * (kH + kLabel + kGap) + kGap;
    const std::uint8_t ground = ColorIndex(kPageGround), ink = ColorIndex(kPageInk);
    TextStyle style;
    style.size = 10;
    const pixel::Font& font = GetStyleFont(&style);
    for (std::size_t first = 0, page = 1; first < shots.size(); first += kColumns * kRows, ++page) {
        const pixel::SurfaceBuffer buffer(kPageW, kPageH, 8, true);
        const pixel::Surface& sheet = buffer.surface();
        const CDC dc(sheet);
        dc.FillRect(Rect{0, 0, kPageW, kPageH}, ground);
        for (std::size_t i = first; i < std::min(shots.size(), first + kColumns * kRows); ++i) {
            const int cell = static_cast<int>(i - first), x = kGap + (cell % kColumns) * (kW + kGap),
                      y = kGap + (cell / kColumns) * (kH + kLabel + kGap);
            const pixel::Surface shot(const_cast<std::uint8_t*>(shots[i].pixels.data()), 640, 480, 8, true);
            pixel::StretchBlit(sheet, pixel::Rect{x, y, x + kW, y + kH}, shot, pixel::Rect{0, 0, 640, 480});
            const std::string name = std::to_string(shots[i].number) + (shots[i].note.empty() ? "" : " (" + shots[i].note + ")");
            dc.DrawTextBox(font, name, Rect{x, y + kH + 2, x + kW, y + kH + kLabel}, pixel::kTextSingleLine, ink);
        }
        WritePng(folder + "/sheet-" + std::to_string(page) + ".png", sheet, plat::Current().display().colourTable());
    }
    const auto& colours = plat::Current().display().colourTable();
    return {colours[ground], colours[ink]};
}

using TemplateSheet = RoutesProgram;

TEST_F(TemplateSheet, EveryTemplateOverAFixtureGame) {
    const char* folder = std::getenv("KV_TEMPLATE_SHEET");
    if (!folder) GTEST_SKIP() << "KV_TEMPLATE_SHEET names no folder";
    std::filesystem::create_directories(folder);
    std::vector<Shot> shots;
    std::pair<std::uint32_t, std::uint32_t> written; // the pages' ground and labels
    const std::string failure = Play([&](ScreenPlayer& player) {
        PlayChoices choices(3);
        PlaythroughLog log;
        StartAGameToItsFirstMap(player, choices, log);
        const std::int16_t power = log.power;
        const auto take = [&](std::int16_t number, std::string note) {
            player.Pass(4);
            shots.push_back({number, std::move(note), CanvasPixels()});
            WritePng(std::string(folder) + "/" + std::to_string(number) + ".png", plat::Current().display().canvas(),
                     plat::Current().display().colourTable());
        };
        // The game runs on the loop's thread, as in the program: a screen's set-up may pose a
        // notice (a country's introduction), which is answered as a person answers it.
        for (const std::int16_t number : fCatalogue.Numbers()) {
            if (!IsScreen(number)) continue;
            std::string note;
            try {
                player.OnLoop("screen " + std::to_string(number), [number, power] { Services().viewMgr->ShowScreen(number, power); });
            } catch (const TFailure&) {
                note = "its set-up failed";
            }
            // A screen that needs its context (a battle, a deal) is not shown without it: the
            // page says so rather than name the screen left on show after it.
            if (note.empty() && ScreenPlayer::Screen() != number)
                note = "not shown: screen " + std::to_string(ScreenPlayer::Screen()) + " stayed";
            take(number, note);
        }
        player.OnLoop("the map", [power] { Services().viewMgr->ShowScreen(kScreenMap, power); });
        player.Pass(4);
        for (const std::int16_t number : fCatalogue.Numbers()) {
            if (IsScreen(number)) continue;
            // Built, opened and closed on the loop; the window is null for a template that is a
            // part of a screen (drawn with its screen).
            auto window = std::make_shared<TWindow*>(nullptr);
            auto bare = std::make_shared<bool>(false);
            player.OnLoop("window " + std::to_string(number), [number, window, bare] {
                TView* root = nullptr;
                try {
                    root = gAssetMgr->NewViewFromTemplate(number);
                } catch (const TFailure&) {
                    root = nullptr;
                }
                *window = dynamic_cast<TWindow*>(root);
                if (!*window) {
                    if (root) root->Free();
                    return;
                }
                try {
                    (*window)->Center(1, 1, 0);
                    (*window)->Open();
                } catch (const TFailure&) {
                    *bare = true;
                }
            });
            if (!*window) continue;
            take(number, *bare ? "drawn bare" : "");
            player.OnLoop("closing window " + std::to_string(number), [window] { (*window)->CloseAndFree(); });
        }
        // The pages are drawn while the game's palette is loaded: their ground and labels are
        // indexes of it, and the PNGs go through the colours the canvas is shown with.
        player.OnLoop("the pages", [&shots, folder = std::string(folder), &written] { written = WritePages(folder, shots); });
        const auto brightness = [](std::uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF); };
        EXPECT_LT(brightness(written.first), 3u * 0x40) << "the pages' ground is not dark: " << std::hex << written.first;
        EXPECT_GT(brightness(written.second), 3u * 0xB0) << "the pages' labels are not light: " << std::hex << written.second;
    });
    EXPECT_EQ(failure, "");
    std::printf("[template sheet] %zu templates drawn into %s\n", shots.size(), folder);
}

} // namespace

} // namespace template_sheet_test
