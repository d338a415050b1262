// The two small views beside the diplomacy panels that no shipped screen places, each in a
// window of the canvas: the framed radio view (its frame shows while it is on; the events
// that turn it on and off, only while it is enabled) and the score graph (each great power's
// three scores as bars over their shadow, the window's tabs helped).

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "../city/CityScreenFixture.h"
#include "economy/City.h"
#include "economy/DiplomacyMgr.h"
#include "economy/Population.h"
#include "framework/Picture.h"
#include "framework/TextStyles.h"
#include "framework/Window.h"
#include "gfx/QuickDraw.h"
#include "screens/diplomacy/DiplomacyPanels.h"
#include "services/GameObjects.h"
#include "services/StringSource.h"

namespace frame_radio_and_score_graph_test {

namespace {

constexpr std::uint8_t kWhite = 0;
constexpr std::uint8_t kBlack = 255;

class DiplomacyExtras : public city_screen_test::CityScreenFixture {
protected:
    DiplomacyExtras() {
        fWindow = new TWindow();
        fWindow->IView(0, nullptr, Point{0, 0}, Point{640, 480}, 0, 0, 1);
        fWindow->Open();
    }
    ~DiplomacyExtras() override { fWindow->CloseAndFree(); }

    // The view, made by class name as a template makes it, placed in the window and finished.
    template <class V>
    V* Place(const char* className, Point at, Point size, const char (&tag)[5]) {
        auto* view = dynamic_cast<V*>(CreateObjectByName(className));
        if (!view) return nullptr;
        view->IView(0, fWindow, at, size);
        view->SetId(MakeId(tag));
        view->FinishCreate(0);
        return view;
    }
    void Draw() {
        fWindow->ForceRedraw();
        fWindow->Update();
    }

    TWindow* fWindow = nullptr;
};

// On: a black frame one pixel in from the top left, a white one a pixel up and left of it;
// off: neither. Events 31 and 32 turn it on and off at once, 12 turns it on but leaves the
// drawing for later, a click turns it on; a disabled view keeps its state.
TEST_F(DiplomacyExtras, TheFramedRadioViewShowsItsFrameWhileOn) {
    constexpr Point kAt{100, 100}, kSize{40, 30};
    // The picture it stands on, drawn again under it when the frame goes.
    auto* ground = new TPicture();
    ground->IPicture(fWindow, kAt, kSize, 0, 0, 5011);
    auto* radio = Place<TFrameRadioView>("TFrameRadioView", kAt, kSize, "frad");
    ASSERT_NE(radio, nullptr);
    const auto framed = [&] {
        return Pixel(kAt.h, kAt.v) == kWhite && Pixel(kAt.h + kSize.h - 2, kAt.v + 5) == kWhite &&
               Pixel(kAt.h + kSize.h - 1, kAt.v + kSize.v - 1) == kBlack && Pixel(kAt.h + 5, kAt.v + kSize.v - 1) == kBlack &&
               Pixel(kAt.h + kSize.h - 1, kAt.v + 1) == kBlack;
    };
    Draw();
    ASSERT_FALSE(framed());

    const struct {
        const char* name;
        bool enabled;
        std::int32_t event;
        std::int32_t valueBefore;
        std::int32_t valueAfter;
        bool framedAfterUpdate; // what the next update shows, before a redraw of the window
    } cases[] = {
        {"31 turns it on, drawn", true, kEventTurnOn, 0, 1, true},
        {"32 turns it off, drawn", true, kEventTurnOff, 1, 0, false},
        {"12 turns it on, not drawn yet", true, kEventRadio, 0, 1, false},
        {"a click turns it on, drawn", true, kEventPicture, 0, 1, true},
        {"disabled, 31 does nothing", false, kEventTurnOn, 0, 0, false},
        {"disabled, 32 does nothing", false, kEventTurnOff, 1, 1, true},
        {"disabled, 12 does nothing", false, kEventRadio, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        radio->SetEnable(true, false);
        radio->SetValue(c.valueBefore, false);
        Draw();
        radio->SetEnable(c.enabled, false);
        radio->DoEvent(c.event, radio, nullptr);
        EXPECT_EQ(radio->GetValue(), c.valueAfter);
        fWindow->Update();
        EXPECT_EQ(framed(), c.framedAfterUpdate);
        Draw();
        EXPECT_EQ(framed(), c.valueAfter == 1) << "drawn again";
    }
}

// Each great power in the game has a row of 52 pixels: its military, relations and land and
// workforce scores as bars side by side from the left, 36 pixels high in colour codes 3, 4
// and 5, over a black shadow two pixels right and down. Made, it computes the scores afresh
// and gives the window's seven tabs their help.
TEST_F(DiplomacyExtras, TheScoreGraphDrawsEachPowersThreeScoresOverTheirShadow) {
    // Workers in the player's city give its land and workforce a score.
    ASSERT_NE(city->Population(), nullptr);
    city->Population()->fWorkers = 40;
    auto* diplomacy = new TDiplomacyMgr();
    diplomacy->Init();
    TObject* const previous = GameManager(GameManagerKind::kDiplomacy);
    SetGameManager(GameManagerKind::kDiplomacy, diplomacy);
    std::array<TView*, 7> tabs{};
    for (int k = 0; k < 7; ++k) {
        tabs[static_cast<std::size_t>(k)] = new TView();
        tabs[static_cast<std::size_t>(k)]->IView(0, fWindow, Point{static_cast<std::int16_t>(400 + 20 * k), 10}, Point{18, 18});
        tabs[static_cast<std::size_t>(k)]->SetId(MakeId("tab0") + k);
    }
    constexpr Point kAt{20, 50};
    auto* graph = Place<TScoreGraph>("TScoreGraph", kAt, Point{360, 400}, "grph");
    ASSERT_NE(graph, nullptr);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(tabs[static_cast<std::size_t>(k)]->GetHelpText(), GetGameString(10071, static_cast<std::int16_t>(9 + k))) << k;
    EXPECT_EQ(graph->GetHelpText(), "");
    Draw();

    std::int32_t top = kAt.v;
    int rows = 0;
    for (std::int16_t g = 0; g < kGreatPowerCount; ++g) {
        if (!GreatPowerObject(g)) continue;
        SCOPED_TRACE("great power " + std::to_string(g));
        ++rows;
        std::int32_t left = kAt.h, drawn = 0;
        for (int k = 0; k < 3; ++k) {
            const std::int32_t score = diplomacy->Score(g, k);
            if (score > 0) {
                ++drawn;
                EXPECT_EQ(Pixel(left + score / 2, top + 18), ColorIndex(ColorCodeValue(static_cast<std::int16_t>(3 + k)))) << "bar " << k;
            }
            left += score;
        }
        ASSERT_GT(drawn, 0) << "no score to draw";
        EXPECT_EQ(Pixel(left + 1, top + 36), kBlack) << "the shadow's corner";
        EXPECT_NE(Pixel(left + 2, top + 36), kBlack) << "past the shadow";
        top += TScoreGraph::kRowHeight;
    }
    EXPECT_GT(rows, 0);
    ReplaceGameManager(GameManagerKind::kDiplomacy, previous);
}

} // namespace

} // namespace frame_radio_and_score_graph_test
